#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace tessarine {

class ThemeController;

// The colours the views paint with, for the current theme, in one place.
// Every colour that carries text is checked against what lies behind it and
// darkened (or lightened) to the nearest shade that reads at 4.5:1, so a
// highlight, a tint or a theme never leaves text unreadable. Colours are
// "#rrggbb" text, which QML takes for its color properties.
class AppPalette : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(QString sheet READ sheet NOTIFY changed)
    Q_PROPERTY(QString raised READ raised NOTIFY changed)
    Q_PROPERTY(QString headerTop READ headerTop NOTIFY changed)
    Q_PROPERTY(QString headerBar READ headerBar NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString mutedText READ mutedText NOTIFY changed)
    Q_PROPERTY(QString accent READ accent NOTIFY changed)
    Q_PROPERTY(QString fab READ fab NOTIFY changed)
    Q_PROPERTY(QString fabIcon READ fabIcon NOTIFY changed)
    Q_PROPERTY(QString backdrop READ backdrop NOTIFY changed)
    Q_PROPERTY(QString primaryMark READ primaryMark NOTIFY changed)
    Q_PROPERTY(QString secondaryMark READ secondaryMark NOTIFY changed)
    Q_PROPERTY(QString danger READ danger NOTIFY changed)
    Q_PROPERTY(QString dangerText READ dangerText NOTIFY changed)
    Q_PROPERTY(QString devotionalPage READ devotionalPage NOTIFY changed)
    Q_PROPERTY(QString devotionalHeading READ devotionalHeading NOTIFY changed)
    Q_PROPERTY(QString verseNumberCircle READ verseNumberCircle NOTIFY changed)
    Q_PROPERTY(QString chatBackgroundTop READ chatBackgroundTop NOTIFY changed)
    Q_PROPERTY(QString chatBackgroundBottom READ chatBackgroundBottom NOTIFY changed)
    Q_PROPERTY(QString chatText READ chatText NOTIFY changed)
    Q_PROPERTY(QString chatMutedText READ chatMutedText NOTIFY changed)
    Q_PROPERTY(QString chatInputBar READ chatInputBar NOTIFY changed)
    Q_PROPERTY(QString userBubbleStart READ userBubbleStart NOTIFY changed)
    Q_PROPERTY(QString userBubbleEnd READ userBubbleEnd NOTIFY changed)
    Q_PROPERTY(QString userBubbleText READ userBubbleText NOTIFY changed)
    Q_PROPERTY(QString answerBubbleStart READ answerBubbleStart NOTIFY changed)
    Q_PROPERTY(QString answerBubbleEnd READ answerBubbleEnd NOTIFY changed)
    Q_PROPERTY(QString answerBubbleText READ answerBubbleText NOTIFY changed)
    Q_PROPERTY(QString answerItalic READ answerItalic NOTIFY changed)
    Q_PROPERTY(QString divider READ divider NOTIFY changed)
    Q_PROPERTY(QString badgeEarned READ badgeEarned NOTIFY changed)
    Q_PROPERTY(QString badgeEarnedBorder READ badgeEarnedBorder NOTIFY changed)
    Q_PROPERTY(QString badgeEarnedText READ badgeEarnedText NOTIFY changed)
    Q_PROPERTY(QString badgeEarnedReference READ badgeEarnedReference NOTIFY changed)
    Q_PROPERTY(QString badgeLocked READ badgeLocked NOTIFY changed)
    Q_PROPERTY(QString badgeLockedText READ badgeLockedText NOTIFY changed)
    Q_PROPERTY(QString progressStart READ progressStart NOTIFY changed)
    Q_PROPERTY(QString progressMiddle READ progressMiddle NOTIFY changed)
    Q_PROPERTY(QString progressEnd READ progressEnd NOTIFY changed)
    Q_PROPERTY(QString bookmarkIcon READ bookmarkIcon NOTIFY changed)

public:
    // The theme's own dark text, used where a lighter colour would not read.
    static constexpr const char *kDarkText = "#212121";
    // The selection's blue, painted at 20 % behind selected verses.
    static constexpr const char *kSelectionBlue = "#2196F3";

    // Follows theme (not owned; may be null: light theme).
    explicit AppPalette(ThemeController *theme = nullptr, QObject *parent = nullptr);
    // Without a theme controller: a fixed theme, for tests.
    explicit AppPalette(bool dark, QObject *parent = nullptr);

    bool dark() const;
    QString page() const;
    QString sheet() const;
    // Controls that float over a dimmed screen (the verse pop-up's items).
    QString raised() const;
    QString headerTop() const;
    QString headerBar() const;
    QString text() const;
    QString mutedText() const;
    QString accent() const;
    QString fab() const;
    QString fabIcon() const;
    // The colour laid over the page behind a modal dialog (with its opacity).
    QString backdrop() const;
    QString devotionalPage() const;
    QString devotionalHeading() const;
    // A list row's check marks: the primary translation green, the split
    // view's secondary blue, both readable on the sheet.
    QString primaryMark() const;
    QString secondaryMark() const;
    // The background a row shows while swiped towards deletion, and what
    // is drawn on it.
    QString danger() const;
    QString dangerText() const;

    // What a verse's body is painted with: the selection's blue tint when
    // selected, else its highlight (opaque in the light theme, a quarter
    // strength in the dark one), else the page. highlight is a stored
    // "#rrggbb" colour or "" (an unparsable one counts as none).
    Q_INVOKABLE QString verseBody(const QString &highlight, bool selected) const;
    // The verse text on that body.
    Q_INVOKABLE QString verseText(const QString &highlight, bool selected) const;
    // A Strong's tag on that body.
    Q_INVOKABLE QString tagText(const QString &highlight, bool selected) const;
    // The bookmark and note markers (icon and range label) on that body.
    Q_INVOKABLE QString bookmarkMarker(const QString &highlight, bool selected) const;
    Q_INVOKABLE QString noteMarker(const QString &highlight, bool selected) const;
    // The split view's panes draw their markers white on any highlight in
    // the light theme (the dark theme keeps its amber bookmark).
    Q_INVOKABLE QString paneBookmarkMarker(const QString &highlight, bool selected) const;
    Q_INVOKABLE QString paneNoteMarker(const QString &highlight, bool selected) const;
    // All of the above at once, for a tile: "body" ("transparent" when the
    // verse is neither selected nor highlighted), "text", "tag",
    // "bookmark" and "note".
    Q_INVOKABLE QVariantMap verseColours(const QString &highlight, bool selected, bool pane = false) const;
    // The verse number: on the page, or white on the filled circle when selected.
    Q_INVOKABLE QString verseNumber(bool selected) const;
    // The filled circle behind a selected verse's number, and the mark of a verse jumped to.
    QString verseNumberCircle() const;

    // The AI screen: its backdrop (top and bottom of a gradient), the text
    // over it, the question bar, and the bubbles (each a gradient from start
    // to end) with their text; an answer's italic runs.
    QString chatBackgroundTop() const;
    QString chatBackgroundBottom() const;
    QString chatText() const;
    QString chatMutedText() const;
    QString chatInputBar() const;
    QString userBubbleStart() const;
    QString userBubbleEnd() const;
    QString userBubbleText() const;
    QString answerBubbleStart() const;
    QString answerBubbleEnd() const;
    QString answerBubbleText() const;
    QString answerItalic() const;

    // Badge tiles: earned (indigo, its border, its texts, its verse) and locked.
    QString badgeEarned() const;
    QString badgeEarnedBorder() const;
    QString badgeEarnedText() const;
    QString badgeEarnedReference() const;
    QString badgeLocked() const;
    QString badgeLockedText() const;

    // The journey's bar and rings: a gradient in three stops.
    QString progressStart() const;
    QString progressMiddle() const;
    QString progressEnd() const;
    // A reading-calendar day shaded for level 0 (nothing read) to 4.
    Q_INVOKABLE QString calendarShade(int level) const;

    // Lines between cards and rows.
    QString divider() const;
    // The amber bookmark of the annotation lists, readable on a card.
    QString bookmarkIcon() const;
    // An annotation card: raised, or tinted with its highlight at 15 %.
    Q_INVOKABLE QString annotationCard(const QString &highlight) const;
    // The card's text and its quieter text (verse previews).
    Q_INVOKABLE QString annotationText(const QString &highlight) const;
    Q_INVOKABLE QString annotationMutedText(const QString &highlight) const;

    // foreground, or its nearest shade that reads on background.
    Q_INVOKABLE QString readableOn(const QString &foreground, const QString &background) const;
    // colour at opacity alpha over background, as an opaque colour.
    Q_INVOKABLE QString tint(const QString &colour, double alpha, const QString &background) const;

signals:
    void changed();

private:
    QString pick(const char *dark, const char *light) const;

    QPointer<ThemeController> m_theme;
    bool m_fixedDark = false;
};

} // namespace tessarine
