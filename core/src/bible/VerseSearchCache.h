#pragma once

#include "tessarine/bible/BibleTypes.h"
#include "tessarine/util/Result.h"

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

    // The verses of translationKey among these row ids that scan() would
    // find, in result order, read from the database: a search the trigram
    // index narrows needs no cache in memory. Error on a database error.
    static Result<QList<SearchHit>> verifyRows(sqlite::Connection &conn, const std::vector<qint64> &ids,
                                               const QString &query, const QString &translationKey);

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
        bool operator()(const Entry &e) const { return test(e.rawLower, e.visibleLower); }
        bool test(std::string_view rawLower, std::string_view visibleLower) const;
        std::string needle;   // the query when it has no wildcards
        std::string pattern;  // "%" + query + "%" otherwise
    };

    SearchHit hit(const Entry &e) const { return {e.book, e.chapter, e.verse, e.text}; }

    std::vector<Entry> m_entries;
};

} // namespace tessarine
