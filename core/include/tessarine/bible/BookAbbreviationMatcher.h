#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tessarine {

// Filters book lists as the user types in a book picker or search filter:
// a compact short form ("gn", "1co") selects its one book; otherwise every
// book whose normalised name starts with the normalised query is kept. A
// query that starts with 1, 2 or 3 also matches names spelt with I, II or
// III ("1 samuel" finds "I Samuel").
class BookAbbreviationMatcher
{
public:
    // Lower case with everything but a-z and 0-9 removed ("1 Samuel" -> "1samuel").
    static QString normalize(const QString &text);

    // The fixed table from short forms to the exact book name they stand for.
    static const QHash<QString, QString> &shortForms();

    // books: maps holding "name" (and "chapters"). Returns the input list for
    // an empty or blank query.
    static QList<QVariantMap> filterBooksByQuery(const QString &query, const QList<QVariantMap> &books);

    // The same on plain names.
    static QStringList filterBookNamesByQuery(const QString &query, const QStringList &names);
};

} // namespace tessarine
