#include "tessarine/app/Contrast.h"
#include "tessarine/app/AppPalette.h"

#include <gtest/gtest.h>

#include <ostream>

using tessarine::Contrast;
using tessarine::AppPalette;

namespace {

double ratioOf(const QString &a, const QString &b)
{
    return Contrast::ratio(*Contrast::parse(a), *Contrast::parse(b));
}

TEST(Contrast, RatiosMatchTheGuidelinesReferenceValues)
{
    EXPECT_NEAR(ratioOf("#000000", "#ffffff"), 21.0, 1e-9);
    EXPECT_NEAR(ratioOf("#ffffff", "#ffffff"), 1.0, 1e-9);
    // Grey #767676 is the lightest grey that reads on white; #777777 is not.
    EXPECT_GE(ratioOf("#767676", "#ffffff"), 4.5);
    EXPECT_LT(ratioOf("#777777", "#ffffff"), 4.5);
    // Order does not matter.
    EXPECT_DOUBLE_EQ(ratioOf("#2196f3", "#1b1a27"), ratioOf("#1b1a27", "#2196f3"));
}

TEST(Contrast, ParsesOnlyHashColours)
{
    EXPECT_EQ(Contrast::toHex(*Contrast::parse("#E4B301")), "#e4b301");
    // An alpha in front is ignored: the colour is what is painted.
    EXPECT_EQ(Contrast::toHex(*Contrast::parse("#80e4b301")), "#e4b301");
    for (const char *bad : {"", "e4b301", "#e4b3", "#e4b30g", "#1234567"})
        EXPECT_FALSE(Contrast::parse(bad)) << bad;
}

TEST(Contrast, ReadableKeepsAReadableColourAndShadesAnUnreadableOne)
{
    const auto white = *Contrast::parse("#ffffff");
    const auto indigo = *Contrast::parse("#3f51b5");
    EXPECT_EQ(Contrast::readable(indigo, white), indigo);

    // Amber on white cannot be read: it is darkened, and stays amber-ish
    // (red above green above blue) rather than turning black.
    const auto amber = *Contrast::parse("#ffc107");
    const auto shaded = Contrast::readable(amber, white);
    EXPECT_GE(Contrast::ratio(shaded, white), 4.5);
    EXPECT_GT(shaded.r, shaded.g);
    EXPECT_GT(shaded.g, shaded.b);
    EXPECT_GT(shaded.r, 0.3);

    // On a dark background the same way leads up, towards white.
    const auto night = *Contrast::parse("#1b1a27");
    const auto navy = *Contrast::parse("#1a237e");
    const auto lifted = Contrast::readable(navy, night);
    EXPECT_GE(Contrast::ratio(lifted, night), 4.5);
    EXPECT_GT(Contrast::luminance(lifted), Contrast::luminance(navy));
}

struct Surface
{
    bool dark;
    const char *highlight;  // "" for none
    bool selected;
};

void PrintTo(const Surface &s, std::ostream *os)
{
    *os << (s.dark ? "dark" : "light") << " highlight '" << s.highlight << "'" << (s.selected ? " selected" : "");
}

class VerseSurface : public ::testing::TestWithParam<Surface>
{
};

// Everything drawn on a verse body reads at 4.5:1 on it, whatever the
// highlight, selection and theme, from the same colours the tiles paint.
TEST_P(VerseSurface, EverythingOnTheBodyReads)
{
    const Surface s = GetParam();
    const AppPalette palette(s.dark);
    const QString highlight = QString::fromLatin1(s.highlight);
    const QString body = palette.verseBody(highlight, s.selected);
    EXPECT_GE(ratioOf(palette.verseText(highlight, s.selected), body), 4.5) << "verse text";
    EXPECT_GE(ratioOf(palette.tagText(highlight, s.selected), body), 4.5) << "Strong's tag";
    EXPECT_GE(ratioOf(palette.bookmarkMarker(highlight, s.selected), body), 4.5) << "bookmark marker";
    EXPECT_GE(ratioOf(palette.noteMarker(highlight, s.selected), body), 4.5) << "note marker";
    EXPECT_GE(ratioOf(palette.paneBookmarkMarker(highlight, s.selected), body), 4.5) << "pane bookmark marker";
    EXPECT_GE(ratioOf(palette.paneNoteMarker(highlight, s.selected), body), 4.5) << "pane note marker";
}

std::vector<Surface> allSurfaces()
{
    std::vector<Surface> out;
    for (bool dark : {false, true}) {
        for (const char *h : {"", "#e4b301", "#03c93e", "#059fe1", "#fd35d5", "#fd631c", "#8b3bfc", "#fd4235",
                              "#nothex"}) {
            for (bool selected : {false, true})
                out.push_back({dark, h, selected});
        }
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllHighlightsBothThemes, VerseSurface, ::testing::ValuesIn(allSurfaces()));

// The annotation lists tint a highlight's card with its colour: the text on
// every such card, and the bookmark on a plain one, still read.
TEST(AppPalette, AnnotationCardsReadWhateverTheirHighlight)
{
    for (const Surface &s : allSurfaces()) {
        if (s.selected)
            continue;
        const AppPalette p(s.dark);
        SCOPED_TRACE(::testing::PrintToString(s));
        const QString card = p.annotationCard(QString::fromLatin1(s.highlight));
        EXPECT_GE(ratioOf(p.annotationText(QString::fromLatin1(s.highlight)), card), 4.5);
        EXPECT_GE(ratioOf(p.annotationMutedText(QString::fromLatin1(s.highlight)), card), 4.5);
        EXPECT_GE(ratioOf(p.bookmarkIcon(), p.raised()), 3.0);
    }
    EXPECT_EQ(AppPalette(false).annotationCard("#nothex"), AppPalette(false).raised());
    EXPECT_NE(AppPalette(false).annotationCard("#e4b301"), AppPalette(false).raised());
}

TEST(AppPalette, KeepsTheDesignedColoursWhereTheyRead)
{
    const AppPalette light(false);
    const AppPalette dark(true);
    // White text on the purple highlight reads; on amber it gives way to
    // the theme's dark text.
    EXPECT_EQ(light.verseText("#8b3bfc", false), "#ffffff");
    EXPECT_EQ(light.verseText("#e4b301", false), AppPalette::kDarkText);
    // Selected and highlighted: the pale selection blue takes dark text.
    EXPECT_EQ(light.verseText("#e4b301", true), AppPalette::kDarkText);
    EXPECT_EQ(light.verseText("", false), AppPalette::kDarkText);
    EXPECT_EQ(dark.verseText("#e4b301", false), "#ffffff");
    // Tags stay the design's blue in the dark theme, and the bookmark on
    // purple stays white.
    EXPECT_EQ(dark.tagText("", false), "#2196f3");
    EXPECT_EQ(light.bookmarkMarker("#8b3bfc", false), "#ffffff");
    // An unparsable highlight is drawn as none.
    EXPECT_EQ(light.verseBody("#zzzzzz", false), light.page());
}

TEST(AppPalette, ScreenTextReadsInBothThemes)
{
    for (bool isDark : {false, true}) {
        const AppPalette p(isDark);
        SCOPED_TRACE(isDark ? "dark" : "light");
        EXPECT_GE(ratioOf(p.text(), p.page()), 4.5);
        EXPECT_GE(ratioOf(p.mutedText(), p.page()), 4.5);
        EXPECT_GE(ratioOf(p.accent(), p.page()), 4.5);
        EXPECT_GE(ratioOf(p.verseNumber(false), p.page()), 4.5);
        EXPECT_GE(ratioOf(p.verseNumber(true), p.verseNumberCircle()), 4.5);
        EXPECT_GE(ratioOf(p.devotionalHeading(), p.devotionalPage()), 4.5);
        EXPECT_GE(ratioOf(p.text(), p.raised()), 4.5);
        // Badge tiles, earned and locked.
        EXPECT_GE(ratioOf(p.badgeEarnedText(), p.badgeEarned()), 4.5);
        EXPECT_GE(ratioOf(p.badgeEarnedReference(), p.badgeEarned()), 4.5);
        EXPECT_GE(ratioOf(p.badgeLockedText(), p.badgeLocked()), 4.5);
        // The AI screen: text over both ends of every gradient it sits on.
        for (const QString &back : {p.chatBackgroundTop(), p.chatBackgroundBottom()})
            EXPECT_GE(ratioOf(p.chatText(), back), 4.5);
        EXPECT_GE(ratioOf(p.chatText(), p.chatInputBar()), 4.5);
        EXPECT_GE(ratioOf(p.chatMutedText(), p.chatInputBar()), 4.5);
        for (const QString &back : {p.userBubbleStart(), p.userBubbleEnd()})
            EXPECT_GE(ratioOf(p.userBubbleText(), back), 4.5);
        for (const QString &back : {p.answerBubbleStart(), p.answerBubbleEnd()}) {
            EXPECT_GE(ratioOf(p.answerBubbleText(), back), 4.5);
            EXPECT_GE(ratioOf(p.answerItalic(), back), 4.5);
        }
        // The floating buttons stand apart from the page they float over
        // (3:1, as for any control boundary), and their icons on them.
        EXPECT_GE(ratioOf(p.fab(), p.page()), 3.0);
        EXPECT_GE(ratioOf(p.fabIcon(), p.fab()), 3.0);
    }
}

} // namespace
