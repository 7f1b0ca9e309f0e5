/*
 * Checks how a lexicon entry, passed as a map of strings, becomes the map that a sheet displays.
 * The gloss is split at its first line break: the first line is the short gloss, and the rest
 * becomes escaped HTML with its Strong's references linked. Optional fields turn into titled
 * sections only when they hold text.
 */
#include "tessarine/app/LexiconSheetContent.h"

#include <gtest/gtest.h>

using namespace tessarine;

TEST(LexiconSheetContent, SplitsTheGlossAndLinksItsReferences)
{
    // The number is in lower case, the gloss has three lines and the root is empty, so this one
    // entry exercises upper-casing, splitting, cleaning and the dropping of empty sections.
    const QVariantMap entry{{QStringLiteral("strongs"), QStringLiteral("g26")},
                            {QStringLiteral("word"), QStringLiteral("ἀγάπη")},
                            {QStringLiteral("language"), QStringLiteral("Greek")},
                            {QStringLiteral("gloss"), QStringLiteral("love\nbrotherly love, see G5360 <b>\n[note]")},
                            {QStringLiteral("occurrences"), QStringLiteral("116")},
                            {QStringLiteral("root"), QString()}};
    const QVariantMap sheet = LexiconSheetContent::fromEntry(entry, true);
    EXPECT_EQ(sheet.value(QStringLiteral("numberLabel")), QStringLiteral("G26"));
    EXPECT_EQ(sheet.value(QStringLiteral("language")), QStringLiteral("GREEK"));
    EXPECT_EQ(sheet.value(QStringLiteral("shortGloss")), QStringLiteral("love"));
    const QString html = sheet.value(QStringLiteral("glossHtml")).toString();
    // The text starts at the second line, since "love" has already gone to the short gloss. G5360
    // becomes a link whose target is "strongs:" followed by the number.
    EXPECT_TRUE(html.startsWith(QStringLiteral("brotherly love, see <a href=\"strongs:G5360\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;"))) << "gloss text is escaped";
    EXPECT_FALSE(html.contains(QStringLiteral("note"))) << "the bracketed line is cleaned away";

    // Only non-empty sections, in their fixed order.
    const QVariantList sections = sheet.value(QStringLiteral("sections")).toList();
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].toMap().value(QStringLiteral("title")), QStringLiteral("Occurrences"));
}

TEST(LexiconSheetContent, MissingFieldsTakeDefaults)
{
    // Only the gloss is given. A missing word or language gets a placeholder, the language again
    // in capitals, while a missing number stays empty.
    const QVariantMap sheet = LexiconSheetContent::fromEntry({{QStringLiteral("gloss"), QStringLiteral("one line")}}, false);
    EXPECT_EQ(sheet.value(QStringLiteral("word")), QStringLiteral("Unknown"));
    EXPECT_EQ(sheet.value(QStringLiteral("language")), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(sheet.value(QStringLiteral("numberLabel")), QString());
    EXPECT_EQ(sheet.value(QStringLiteral("shortGloss")), QStringLiteral("one line"));
    EXPECT_EQ(sheet.value(QStringLiteral("glossHtml")), QString()) << "one line gives no Gloss section";
    EXPECT_TRUE(sheet.value(QStringLiteral("sections")).toList().isEmpty());
}
