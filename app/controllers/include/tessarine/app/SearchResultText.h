#pragma once

#include <QString>

namespace tessarine {

// A search hit's verse as the result card shows it: tags removed, "--" as
// "—", italic runs, and every occurrence of the query marked, also where it
// runs across an italic word ("word is a lamp" in "Thy word <FI>is<Fi> a
// lamp"), each piece keeping its own run's style. Verse text is data: it is
// escaped before any markup is added.
class SearchResultText
{
public:
    // The rich text of rawText with query highlighted in colour ("#rrggbb",
    // drawn at half strength). An empty query, or one holding the "%" or "_"
    // wildcards (which match more than their letters), highlights nothing.
    static QString html(const QString &rawText, const QString &query, const QString &colour);

    // Where query occurs in visible text: [start, end) pairs, left to right,
    // not overlapping, letter case ignored. Empty for an empty or wildcard query.
    static QList<std::pair<qsizetype, qsizetype>> matches(const QString &visible, const QString &query);
};

} // namespace tessarine
