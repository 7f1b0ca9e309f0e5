/*
 * Checks how verse text with lexicon tags in braces and italic markers becomes HTML. Formatting
 * depends on a style: by default tags vanish, while study mode turns them into links whose colour
 * and weight follow the theme and the highlight. The links are read back by tagFromLink(), so both
 * must agree on the "strongs:" prefix.
 */
#include "tessarine/app/VerseRichText.h"

#include <gtest/gtest.h>

using tessarine::VerseRichText;

TEST(VerseRichText, ReadingModeDropsTagsAndKeepsItalics)
{
    // The default style is the reading mode; the next test gets the same with {}.
    const VerseRichText::Style reading;
    const struct
    {
        const char *verse;
        const char *html;
    } cases[] = {
        {"In the beginning{H7225} God{H430} created{H1254}{(H8804)} the heaven",
         "In the beginning God created the heaven"},
        {"Thy word{H1697} <FI>is<Fi> a lamp", "Thy word <i>is</i> a lamp"},
        {"sin{H2403}--; and if not", "sin\u2014; and if not"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VerseRichText::format(QString::fromUtf8(c.verse), reading), QString::fromUtf8(c.html)) << c.verse;
}

TEST(VerseRichText, VerseTextCannotInjectMarkup)
{
    // A downloaded translation is data: angle brackets and entities must show as written.
    const QString html = VerseRichText::format(
        QStringLiteral("<img src=x onerror=alert(1)> & <b>bold</b> <FI><script>x</script><Fi>"), {});
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt; &amp; &lt;b&gt;bold&lt;/b&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<i>&lt;script&gt;x&lt;/script&gt;</i>")));
}

TEST(VerseRichText, StudyModeTurnsLexiconTagsIntoStyledLinks)
{
    VerseRichText::Style study;
    study.studyMode = true;
    const QString html = VerseRichText::format(QStringLiteral("God{H430} created{(H8804)}"), study);
    // H430 becomes a link set off by a space, while the parenthesised (H8804) is dropped even in
    // study mode.
    EXPECT_TRUE(html.startsWith(QStringLiteral("God <a href=\"strongs:H430\"")));
    EXPECT_TRUE(html.contains(QStringLiteral(">H430</a> created")));
    EXPECT_FALSE(html.contains(QStringLiteral("8804")));
    EXPECT_TRUE(html.contains(QStringLiteral("color:#2196F3")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight:700")));

    // The style object is changed step by step, so the dark check below runs with the highlight
    // still on.
    study.highlighted = true;  // light theme, highlighted verse: dark tags
    EXPECT_TRUE(VerseRichText::format(QStringLiteral("God{H430}"), study).contains(QStringLiteral("color:#212121")));
    study.dark = true;  // dark theme keeps the blue, not bold
    const QString dark = VerseRichText::format(QStringLiteral("God{H430}"), study);
    EXPECT_TRUE(dark.contains(QStringLiteral("color:#2196F3")));
    EXPECT_TRUE(dark.contains(QStringLiteral("font-weight:400")));
}

TEST(VerseRichText, LinksNameOnlyLexiconTags)
{
    // Anything but a plain tag gives an empty string: the parenthesised form, another scheme and a
    // prefix with nothing after it.
    EXPECT_EQ(VerseRichText::tagFromLink(QStringLiteral("strongs:G26")), QStringLiteral("G26"));
    EXPECT_EQ(VerseRichText::tagFromLink(QStringLiteral("strongs:(H8804)")), QString());
    EXPECT_EQ(VerseRichText::tagFromLink(QStringLiteral("https://example.org")), QString());
    EXPECT_EQ(VerseRichText::tagFromLink(QStringLiteral("strongs:")), QString());
}
