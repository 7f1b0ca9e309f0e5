/*
 * Works out how one verse shows the action stored for it: colour, bookmark, note and range label.
 * For a group of verses the colour and label go to each verse asked about, but the bookmark and
 * note marks only to the start verse. toMap() passes the same values on under string keys.
 */
#include "tessarine/app/VerseDecoration.h"

#include "tessarine/util/Log.h"

#include <QRegularExpression>
#include <QVariantList>

#include <algorithm>

namespace tessarine {

namespace {

// The palette's purple and green: a marker in its usual colour would vanish on them.
constexpr const char *kPurple = "#8b3bfc";
constexpr const char *kGreen = "#03c93e";

bool isColorText(const QString &color)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    return pattern.match(color).hasMatch();
}

} // namespace

VerseDecoration VerseDecoration::of(const std::optional<VerseAction> &action, int verse)
{
    VerseDecoration out;
    if (!action)
        return out;
    QString color = action->highlightColor().value_or(QString());
    // A malformed colour such as "#fff" is logged and dropped, while the bookmark and note are
    // still used.
    if (!color.isEmpty() && !isColorText(color)) {
        logLine(QStringLiteral("Error parsing highlight color: not a #RRGGBB colour: ") + color);
        color.clear();
    }
    out.verses = action->verses();
    std::sort(out.verses.begin(), out.verses.end());
    // A stored start verse wins, then the lowest verse of the group, then the verse itself. With
    // verses 7, 5, 6 and no stored start, sorting gives 5, 6, 7, so only verse 5 carries the marks
    // and the label reads "(5-7)". Both uses need the sort above.
    const bool isStart =
        action->groupStartVerse().value_or(out.verses.isEmpty() ? verse : out.verses.first()) == verse;
    out.highlightColor = color;
    out.isBookmarked = action->isBookmarked().value_or(false);
    out.note = action->note().value_or(QString());
    out.showBookmark = out.isBookmarked && isStart;
    out.showNote = !out.note.isEmpty() && isStart;
    if (out.verses.size() >= 2)
        out.rangeLabel = QStringLiteral("(%1-%2)").arg(out.verses.first()).arg(out.verses.last());
    out.bookmarkIconWhite = color == QLatin1String(kPurple);
    out.noteIconWhite = color == QLatin1String(kGreen);
    return out;
}

QVariantMap VerseDecoration::toMap() const
{
    QVariantList versesOut;
    for (int v : verses)
        versesOut.append(v);
    return {{QStringLiteral("highlightColor"), highlightColor},
            {QStringLiteral("isBookmarked"), isBookmarked},
            {QStringLiteral("note"), note},
            {QStringLiteral("verses"), versesOut},
            {QStringLiteral("showBookmark"), showBookmark},
            {QStringLiteral("showNote"), showNote},
            {QStringLiteral("rangeLabel"), rangeLabel},
            {QStringLiteral("bookmarkIconWhite"), bookmarkIconWhite},
            {QStringLiteral("noteIconWhite"), noteIconWhite}};
}

} // namespace tessarine
