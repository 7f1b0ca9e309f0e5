/*
 * Builds the rich text of a search result, with italics kept and the matches given a background
 * colour. html joins the runs of the verse into the visible text, lets matches find the query in
 * it, and then writes run by run, so that a match may cross from plain into italic text.
 */
#include "tessarine/app/SearchResultText.h"

#include "tessarine/text/VerseMarkup.h"

#include <QList>

namespace tessarine {

QList<std::pair<qsizetype, qsizetype>> SearchResultText::matches(const QString &visible, const QString &query)
{
    QList<std::pair<qsizetype, qsizetype>> out;
    // In SQL LIKE patterns these characters are wildcards, so such a query need not occur
    // literally in the text; it gets no marks.
    if (query.isEmpty() || query.contains(QLatin1Char('%')) || query.contains(QLatin1Char('_')))
        return out;
    // Spans are half-open and do not overlap: "aa" in "aaaa" gives 0-2 and 2-4.
    for (qsizetype at = visible.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = visible.indexOf(query, at + query.size(), Qt::CaseInsensitive))
        out.append({at, at + query.size()});
    return out;
}

QString SearchResultText::html(const QString &rawText, const QString &query, const QString &colour)
{
    const QList<VerseMarkup::Span> runs = VerseMarkup::searchResultRuns(rawText);
    QString visible;
    for (const VerseMarkup::Span &run : runs)
        visible += run.text;
    const auto found = matches(visible, query);

    const QString open = QStringLiteral("<span style=\"background-color:%1\">").arg(colour);
    QString out;
    qsizetype runStart = 0;
    qsizetype next = 0;  // first match that may still reach into this run
    for (const VerseMarkup::Span &run : runs) {
        const qsizetype runEnd = runStart + run.text.size();
        const bool italic = run.kind == VerseMarkup::Span::Kind::Italic;
        if (italic)
            out += QStringLiteral("<i>");
        qsizetype at = runStart;
        // For the runs "In the " (0-7) and "beginning" (7-16), the query "the beg" matches 3-10.
        // The first run marks 3-7 and keeps the match, the second marks 7-10 and moves on. Closing
        // each mark within its run keeps the tags properly nested.
        while (next < found.size() && found[next].first < runEnd) {
            const auto [mStart, mEnd] = found[next];
            const qsizetype from = std::max(mStart, runStart);
            const qsizetype to = std::min(mEnd, runEnd);
            // Escaping waits until the pieces are cut, since match positions count unescaped
            // characters.
            out += visible.mid(at, from - at).toHtmlEscaped();
            out += open + visible.mid(from, to - from).toHtmlEscaped() + QStringLiteral("</span>");
            at = to;
            // A match that goes on past this run is finished in the next one.
            if (mEnd > runEnd)
                break;
            ++next;
        }
        out += visible.mid(at, runEnd - at).toHtmlEscaped();
        if (italic)
            out += QStringLiteral("</i>");
        runStart = runEnd;
    }
    return out;
}

} // namespace tessarine
