#pragma once

#include "tessarine/bible/BibleTypes.h"
#include "tessarine/util/Result.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarine {

namespace sqlite {
class Connection;
}

// Tests a translation's verses against a search term, as SQLite's LIKE
// "%" + term + "%" would: ASCII case-insensitive, "%" any run, "_" one
// character, over the stored text or the text a reader sees. Everything is
// read from the file as it is needed; nothing stays in memory between
// searches.
class VerseSearch
{
public:
    // The verses of translationKey among these row ids that match, in
    // result order (book name, chapter, verse). Error on a database error.
    static Result<QList<SearchHit>> verifyRows(sqlite::Connection &conn, const std::vector<qint64> &ids,
                                               const QString &query, const QString &translationKey);

    // The first and last row id of a translation. It is installed in one
    // transaction, so its rows lie together between them; another's can
    // only lie among them in a file where two installs overlapped.
    struct IdRange
    {
        qint64 first;
        qint64 last;
    };
    // Nothing when the translation has no verses.
    static Result<std::optional<IdRange>> idRange(sqlite::Connection &conn, const QString &translationKey);

    // Every verse of translationKey, whose rows lie in ids, that matches,
    // in result order. With a helper connection, half the rows are read on
    // it by another thread at the same time.
    static Result<QList<SearchHit>> scan(sqlite::Connection &conn, sqlite::Connection *helper, const QString &query,
                                         const QString &translationKey, IdRange ids);

    // SQLite's LIKE on UTF-8 text whose ASCII letters are already lower case.
    static bool likeMatch(std::string_view pattern, std::string_view text);
};

} // namespace tessarine
