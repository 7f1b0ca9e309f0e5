/*
 * Supplies the app's colours as hex strings, choosing a dark or a light variant at the moment of
 * each call, so nothing is cached and a view only has to read again when the changed signal
 * arrives. Many foreground colours pass through readableOn() together with the surface they lie
 * on, so editing a surface can also shift the text above it. The verse colours build on one
 * another: the stored highlight is validated, verseBody() turns it into a background, and the
 * text, tag and marker colours are then fitted to that background.
 */
#include "tessarine/app/AppPalette.h"

#include <algorithm>

#include "tessarine/app/Contrast.h"
#include "tessarine/app/ThemeController.h"

namespace tessarine {
namespace {

constexpr const char *kWhite = "#ffffff";
// The palette's purple and green: a marker on them is drawn white, as on
// no other highlight.
constexpr const char *kPurpleHighlight = "#8b3bfc";
constexpr const char *kGreenHighlight = "#03c93e";

// Unparsable text becomes a default-constructed colour instead of an error, so a caller that must
// tell the two apart has to validate first, as annotationCard() does.
Contrast::Rgb rgb(const QString &text)
{
    return Contrast::parse(text).value_or(Contrast::Rgb{});
}

Contrast::Rgb rgb(const char *text)
{
    return rgb(QString::fromLatin1(text));
}

// A stored highlight that parses; "" for none or an unparsable one.
QString validHighlight(const QString &highlight)
{
    // Seven characters means a hash sign and six digits; other lengths are refused even if they
    // parse. Lower case matters because the marker methods compare the result with lower-case
    // constants: "#8B3BFC" has to match "#8b3bfc".
    return highlight.size() == 7 && Contrast::parse(highlight) ? highlight.toLower() : QString();
}

} // namespace

AppPalette::AppPalette(ThemeController *theme, QObject *parent)
    : QObject(parent)
    , m_theme(theme)
{
    // A change of theme mode is passed on as changed, since the getters answer differently from
    // then on. With a null theme the fixed flag decides instead.
    if (theme)
        connect(theme, &ThemeController::themeModeChanged, this, &AppPalette::changed);
}

AppPalette::AppPalette(bool dark, QObject *parent)
    : QObject(parent)
    , m_fixedDark(dark)
{
}

bool AppPalette::dark() const
{
    // A theme, when there is one, wins over the flag given at construction.
    return m_theme ? m_theme->isDark() : m_fixedDark;
}

QString AppPalette::pick(const char *darkColour, const char *lightColour) const
{
    return QString::fromLatin1(dark() ? darkColour : lightColour);
}

QString AppPalette::page() const { return pick("#1b1a27", "#dedfee"); }
QString AppPalette::sheet() const { return pick("#1b1a27", "#eeeeee"); }
QString AppPalette::raised() const { return pick("#2c2a3e", "#ffffff"); }
QString AppPalette::headerTop() const { return pick("#0f0f16", "#9fa8da"); }
QString AppPalette::headerBar() const { return pick("#15141f", "#c5cae9"); }
QString AppPalette::text() const { return pick(kWhite, kDarkText); }
// Fitted to page(), so on another surface the contrast is not guaranteed; the chat, badge and
// annotation colours have their own muted variants for that reason.
QString AppPalette::mutedText() const { return readableOn(pick("#b0b0b0", "#757575"), page()); }
QString AppPalette::accent() const { return readableOn(pick("#9fa8da", "#3f51b5"), page()); }
// The floating buttons must stand out from the verses they float over.
QString AppPalette::fab() const { return pick("#6a67a0", "#5c6bc0"); }
QString AppPalette::fabIcon() const { return QString::fromLatin1(kWhite); }
QString AppPalette::primaryMark() const { return readableOn(pick("#81c784", "#2e7d32"), sheet()); }
QString AppPalette::secondaryMark() const { return readableOn(pick("#90caf9", "#1565c0"), sheet()); }
QString AppPalette::danger() const { return pick("#c62828", "#c62828"); }
QString AppPalette::dangerText() const { return QString::fromLatin1(kWhite); }
// Qt reads eight digits with alpha first: a6 is 166 of 255, about 65% black, and 73 is 115 of 255,
// about 45%.
QString AppPalette::backdrop() const { return pick("#a6000000", "#73000000"); }
QString AppPalette::devotionalPage() const { return pick("#1b1a27", "#9fa8da"); }
QString AppPalette::devotionalHeading() const { return readableOn(QString::fromLatin1(kWhite), devotionalPage()); }

QString AppPalette::verseBody(const QString &highlight, bool selected) const
{
    const QString colour = validHighlight(highlight);
    // Selection overrides the highlight: a selected verse gets the same blue tint whether or not
    // it is highlighted.
    if (selected)
        return tint(QString::fromLatin1(kSelectionBlue), 0.2, page());
    if (colour.isEmpty())
        return page();
    // The dark theme mixes only a quarter of the highlight into the page, while the light theme
    // paints it at full strength.
    return dark() ? tint(colour, 0.25, page()) : colour;
}

QString AppPalette::verseText(const QString &highlight, bool selected) const
{
    const QString body = verseBody(highlight, selected);
    const bool highlighted = !validHighlight(highlight).isEmpty();
    // The condition groups as (highlighted or dark), so plain dark text is the first choice only
    // for an unhighlighted verse in the light theme.
    const QString preferred = highlighted || dark() ? QString::fromLatin1(kWhite) : QString::fromLatin1(kDarkText);
    // White that does not read on a light colour gives way to the theme's
    // dark text before any other shade.
    if (Contrast::ratio(rgb(preferred), rgb(body)) < Contrast::kMinimumRatio
        && Contrast::ratio(rgb(kDarkText), rgb(body)) >= Contrast::kMinimumRatio)
        return QString::fromLatin1(kDarkText);
    // Reached when the preferred colour already reads, or when the dark text fails as well and
    // another shade has to be found.
    return readableOn(preferred, body);
}

QString AppPalette::tagText(const QString &highlight, bool selected) const
{
    const bool highlighted = !validHighlight(highlight).isEmpty();
    // The blue is the first choice except on a highlight in the light theme, where the body is the
    // full highlight colour.
    const char *preferred = !dark() && highlighted ? kDarkText : kSelectionBlue;
    return readableOn(QString::fromLatin1(preferred), verseBody(highlight, selected));
}

QString AppPalette::bookmarkMarker(const QString &highlight, bool selected) const
{
    const QString preferred = validHighlight(highlight) == QLatin1String(kPurpleHighlight)
                                  ? QString::fromLatin1(kWhite)
                                  : pick("#ffc107", "#3f51b5");
    return readableOn(preferred, verseBody(highlight, selected));
}

QString AppPalette::noteMarker(const QString &highlight, bool selected) const
{
    const QString preferred = validHighlight(highlight) == QLatin1String(kGreenHighlight)
                                  ? QString::fromLatin1(kWhite)
                                  : QStringLiteral("#4caf50");
    return readableOn(preferred, verseBody(highlight, selected));
}

QString AppPalette::paneBookmarkMarker(const QString &highlight, bool selected) const
{
    const bool painted = !validHighlight(highlight).isEmpty();
    // Amber in the dark theme; in the light theme white on any valid highlight and indigo without
    // one. bookmarkMarker() differs in turning white for the purple alone, but in both themes.
    const QString preferred = dark() ? QStringLiteral("#ffc107") : painted ? QString::fromLatin1(kWhite)
                                                                            : QStringLiteral("#3f51b5");
    return readableOn(preferred, verseBody(highlight, selected));
}

QString AppPalette::paneNoteMarker(const QString &highlight, bool selected) const
{
    const QString preferred =
        !validHighlight(highlight).isEmpty() ? QString::fromLatin1(kWhite) : QStringLiteral("#4caf50");
    return readableOn(preferred, verseBody(highlight, selected));
}

QVariantMap AppPalette::verseColours(const QString &highlight, bool selected, bool pane) const
{
    // Here painted includes selection. An unpainted body is transparent, yet the other four
    // colours are still fitted to page(), so the row has to lie on that colour for them to read.
    const bool painted = selected || !validHighlight(highlight).isEmpty();
    return {
        {QStringLiteral("body"), painted ? verseBody(highlight, selected) : QStringLiteral("transparent")},
        {QStringLiteral("text"), verseText(highlight, selected)},
        {QStringLiteral("tag"), tagText(highlight, selected)},
        {QStringLiteral("bookmark"), pane ? paneBookmarkMarker(highlight, selected) : bookmarkMarker(highlight, selected)},
        {QStringLiteral("note"), pane ? paneNoteMarker(highlight, selected) : noteMarker(highlight, selected)},
    };
}

QString AppPalette::verseNumber(bool selected) const
{
    if (selected)
        return QString::fromLatin1(kWhite);
    return mutedText();
}

QString AppPalette::verseNumberCircle() const
{
    // The darkest blue needed for a white number to read on it.
    return readableOn(QString::fromLatin1(kSelectionBlue), QString::fromLatin1(kWhite));
}

QString AppPalette::chatBackgroundTop() const { return pick("#1b1a27", "#dedfee"); }
QString AppPalette::chatBackgroundBottom() const { return pick("#0f0f16", "#c5cae9"); }
QString AppPalette::chatText() const { return readableOn(text(), chatBackgroundBottom()); }
QString AppPalette::chatMutedText() const { return readableOn(pick("#b0b0b0", "#616161"), chatInputBar()); }
QString AppPalette::chatInputBar() const { return pick("#25233a", "#f5f5fb"); }
QString AppPalette::userBubbleStart() const { return pick("#3f51b5", "#e8eaf6"); }
QString AppPalette::userBubbleEnd() const { return pick("#673ab7", "#f3e5f5"); }
// The bubble has two end colours and the text is fitted to the start colour only, so a change to
// the end colour needs its own check.
QString AppPalette::userBubbleText() const { return readableOn(pick(kWhite, kDarkText), userBubbleStart()); }
QString AppPalette::answerBubbleStart() const { return pick("#37474f", "#5c6bc0"); }
QString AppPalette::answerBubbleEnd() const { return pick("#263238", "#3f51b5"); }
QString AppPalette::answerBubbleText() const { return readableOn(kWhite, answerBubbleStart()); }
// Checked against the lighter end of the bubble, where blue reads worst.
QString AppPalette::answerItalic() const { return readableOn(pick("#90caf9", "#e3f2fd"), answerBubbleStart()); }

QString AppPalette::badgeEarned() const { return pick("#303f9f", "#3f51b5"); }
QString AppPalette::badgeEarnedBorder() const { return pick("#8c9eff", "#536dfe"); }
QString AppPalette::badgeEarnedText() const { return readableOn(kWhite, badgeEarned()); }
QString AppPalette::badgeEarnedReference() const { return readableOn(pick("#ffd740", "#ffeb3b"), badgeEarned()); }
QString AppPalette::badgeLocked() const { return pick("#2a2838", "#e0e0e0"); }
QString AppPalette::badgeLockedText() const { return readableOn(pick("#9e9e9e", "#616161"), badgeLocked()); }

QString AppPalette::progressStart() const { return QStringLiteral("#90caf9"); }
QString AppPalette::progressMiddle() const { return QStringLiteral("#7986cb"); }
QString AppPalette::progressEnd() const { return pick("#3f51b5", "#7986cb"); }

QString AppPalette::calendarShade(int level) const
{
    if (level <= 0)
        return divider();
    // Deeper with every level, towards the accent in the light theme and
    // towards the pale blue in the dark.
    static const double kStrength[] = {0.4, 0.6, 0.8, 1.0};
    // Level 1 takes index 0, strength 0.4; level 4 takes index 3, strength 1.0, and level 9 is
    // capped to the same. Levels of zero or less have already returned, so the index cannot be
    // negative.
    const double strength = kStrength[std::min(level, 4) - 1];
    return tint(pick("#90caf9", "#3f51b5"), strength, raised());
}

QString AppPalette::divider() const { return pick("#3a3850", "#d3d5e6"); }
QString AppPalette::bookmarkIcon() const { return readableOn(pick("#ffc107", "#ff8f00"), raised()); }

QString AppPalette::annotationCard(const QString &highlight) const
{
    // Tests the parse alone, without the seven-character rule that verse highlights must meet.
    if (!Contrast::parse(highlight))
        return raised();
    return tint(highlight, 0.15, raised());
}

QString AppPalette::annotationText(const QString &highlight) const
{
    // Fitted to the tinted card rather than to raised(), because each highlight gives a different
    // background.
    return readableOn(text(), annotationCard(highlight));
}

QString AppPalette::annotationMutedText(const QString &highlight) const
{
    return readableOn(pick("#b0b0b0", "#757575"), annotationCard(highlight));
}

QString AppPalette::readableOn(const QString &foreground, const QString &background) const
{
    // Only the foreground may change; the background is taken as given, so the surface must be
    // settled before its text.
    return Contrast::toHex(Contrast::readable(rgb(foreground), rgb(background)));
}

QString AppPalette::tint(const QString &colour, double alpha, const QString &background) const
{
    // The blend is flattened to a single colour, which lets the result serve as a background for
    // readableOn().
    return Contrast::toHex(Contrast::over(rgb(colour), alpha, rgb(background)));
}

} // namespace tessarine
