/*
 * Reads the whole verse document once and answers lookups from nested maps, one per canonical
 * book. load does the parsing and checking and returns either a filled object or an error. The
 * lookups never touch the file, and verse goes through chapter, so one bounds check covers both.
 */
#include "KjvText.h"

#include "tessarine/bible/BookNames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessarine::devsite {

Result<KjvText> KjvText::load(const QString &assetsDir)
{
    using R = Result<KjvText>;
    const QString path = assetsDir + QStringLiteral("/bible/kjv_strongs.json");
    QFile file(path);
    // With an empty assetsDir the path would point at /bible in the file system root, so it is
    // refused before opening.
    if (assetsDir.isEmpty() || !file.open(QIODevice::ReadOnly))
        return R::error(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Broken JSON, a root that is not an object and a missing array all end as an empty array
    // here, so one check catches them.
    const QJsonArray verses = document.object().value(QStringLiteral("verses")).toArray();
    if (verses.isEmpty())
        return R::error(QStringLiteral("%1 holds no verses (%2)").arg(path, error.errorString()));

    KjvText text;
    for (const QJsonValue &value : verses) {
        const QJsonObject o = value.toObject();
        const QString book = o.value(QStringLiteral("book_name")).toString();
        const std::optional<int> index = BookNames::canonicalIndex(book);
        if (!index)
            return R::error(QStringLiteral("%1: unknown book \"%2\"").arg(path, book));
        // A repeated verse overwrites the earlier one.
        text.m_books[size_t(*index)][o.value(QStringLiteral("chapter")).toInt()][o.value(QStringLiteral("verse")).toInt()] =
            o.value(QStringLiteral("text")).toString();
    }
    return text;
}

QString KjvText::verse(int bookIndex, int chapterNumber, int verseNumber) const
{
    return chapter(bookIndex, chapterNumber).value(verseNumber);
}

QMap<int, QString> KjvText::chapter(int bookIndex, int chapterNumber) const
{
    if (bookIndex < 0 || bookIndex >= int(m_books.size()))
        return {};
    return m_books[size_t(bookIndex)].value(chapterNumber);
}

} // namespace tessarine::devsite
