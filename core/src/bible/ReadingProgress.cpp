/*
 * Stores the reader's last position in a key-value box and reads parts of it back. save() writes
 * six values, each under its own key, and a getter fetches a single key, so callers combine the
 * parts themselves. A value of the wrong JSON type comes back as an empty optional rather than an
 * error. Saves and reads are logged.
 */
#include "tessarine/bible/ReadingProgress.h"

#include "tessarine/bible/BookNames.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/JsonNumbers.h"
#include "tessarine/util/Log.h"

namespace tessarine {
namespace {

// These strings are the stored keys: changing one leaves earlier values under the old key, where
// the getters no longer look.
const QString kBookIndex = QStringLiteral("last_book_index");
const QString kBookName = QStringLiteral("last_book_name");
const QString kChapter = QStringLiteral("last_chapter");
const QString kVerse = QStringLiteral("last_verse");
const QString kOffset = QStringLiteral("last_offset");
const QString kTranslation = QStringLiteral("last_translation");

// Takes an optional; an empty one is logged as "null", so a missing value can be told from a zero.
QString describe(const auto &value)
{
    return value ? QVariant::fromValue(*value).toString() : QStringLiteral("null");
}

} // namespace

void ReadingProgress::save(const QString &bookName, int chapter, const QString &translationKey, int verse,
                           double offset)
{
    const std::optional<int> index = BookNames::canonicalIndex(bookName);
    // An unknown book name writes null here, so no index from an earlier book is left beside the
    // new name.
    m_box->write(kBookIndex, index ? QJsonValue(*index) : QJsonValue());
    m_box->write(kBookName, bookName);
    m_box->write(kChapter, chapter);
    m_box->write(kVerse, verse);
    m_box->write(kOffset, offset);
    m_box->write(kTranslation, translationKey);

    logLine(QStringList{QStringLiteral("✅ Saved reading progress:"),
                        QStringLiteral("   Translation: ") + translationKey,
                        QStringLiteral("   Canonical Index: ") + describe(index),
                        QStringLiteral("   Book (fallback): ") + bookName,
                        QStringLiteral("   Chapter: ") + QString::number(chapter),
                        QStringLiteral("   Verse: ") + QString::number(verse),
                        QStringLiteral("   Offset: ") + QString::number(offset)}
                .join(u'\n'));
}

std::optional<QString> ReadingProgress::getBookNameFallback() const
{
    const QJsonValue value = m_box->read(kBookName);
    const std::optional<QString> name = value.isString() ? std::optional(value.toString()) : std::nullopt;
    logLine(QStringLiteral("DEBUG: Read fallback book name: ") + describe(name));
    return name;
}

std::optional<int> ReadingProgress::getChapter() const
{
    const std::optional<int> chapter = JsonNumbers::wholeNumber(m_box->read(kChapter));
    logLine(QStringLiteral("DEBUG: Read chapter: ") + describe(chapter));
    return chapter;
}

std::optional<int> ReadingProgress::getVerse() const
{
    const std::optional<int> verse = JsonNumbers::wholeNumber(m_box->read(kVerse));
    logLine(QStringLiteral("DEBUG: Read verse: ") + describe(verse));
    return verse;
}

std::optional<double> ReadingProgress::getOffset() const
{
    const QJsonValue value = m_box->read(kOffset);
    // isDouble() is true for every JSON number, so an offset stored as a whole number such as 120
    // is read as well.
    const std::optional<double> offset = value.isDouble() ? std::optional(value.toDouble()) : std::nullopt;
    logLine(QStringLiteral("DEBUG: Read offset: ") + describe(offset));
    return offset;
}

} // namespace tessarine
