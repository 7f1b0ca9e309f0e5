#pragma once

#include "tessarine/bible/BibleTypes.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace tessarine {

namespace sqlite {
class Connection;
}

// One translation's verses held in memory for search, in result order (book
// name, chapter, verse), each with its stored text and ASCII-lower-cased
// copies of the stored and the visible text. Immutable once loaded, so any
// number of threads may search it at once.
class VerseSearchCache
{
public:
    // Reads every verse of the translation; null on a database error.
    static std::shared_ptr<const VerseSearchCache> load(sqlite::Connection &conn, const QString &translationKey);

    // Verses whose stored or visible text matches LIKE "%" + query + "%",
    // as SQLite's LIKE does: ASCII case-insensitive, "%" any run, "_" one character.
    QList<SearchHit> scan(const QString &query) const;

    // Those of the verses with these row ids (candidates from the trigram
    // index) that scan() would find, in result order.
    QList<SearchHit> verify(const std::vector<qint64> &ids, const QString &query) const;

    qsizetype size() const { return qsizetype(m_entries.size()); }

    // Bytes held, roughly.
    qint64 memoryBytes() const;

    // SQLite's LIKE on UTF-8 text whose ASCII letters are already lower case.
    static bool likeMatch(std::string_view pattern, std::string_view text);

private:
    struct Entry
    {
        qint64 id;
        QString book;
        int chapter;
        int verse;
        QString text;
        std::string rawLower;
        std::string visibleLower;
    };

    // A query, lower-cased, ready to test entries against.
    struct Matcher
    {
        explicit Matcher(const QString &query);
        bool operator()(const Entry &e) const;
        std::string needle;   // the query when it has no wildcards
        std::string pattern;  // "%" + query + "%" otherwise
    };

    SearchHit hit(const Entry &e) const { return {e.book, e.chapter, e.verse, e.text}; }

    std::vector<Entry> m_entries;
    QHash<qint64, qsizetype> m_indexOfId;
};

} // namespace tessarine
