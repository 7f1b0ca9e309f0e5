/*
 * Records completed Bible chapters as one JSON object in a key-value box, from "book.chapter" keys
 * to completion dates, and derives per-day, per-book and total figures from it. The completion map
 * is not cached here: queries read and normalise it afresh, and marking, unmarking or importing
 * rewrites it whole. After a change is written, changed() tells listeners to query again. Book
 * indexes start at 0 and chapters at 1.
 */
#include "tessarine/progress/ProgressService.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace tessarine {
namespace {

// Chapters per book by canonical index, Genesis to Revelation.
constexpr std::array<int, ProgressService::kBookCount> kChapterCounts{
    50, 40, 27, 36, 34, 24, 21, 4,  31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
    66, 52, 5,  48, 12, 14, 3,  9,  1,  4,  7,  3,  3,  3,  2,  14, 4,  28,  16, 24, 21, 28,
    16, 16, 13, 6,  6,  4,  4,  5,  3,  6,  4,  3,  1,  13, 5,  5,  3,  5,   1,  1,  1,  22,
};
// A mistyped count stops the build: the whole table must add up to kTotalChapters and the first 39
// books to 929. Two errors that cancel out within one part would still pass.
static_assert(std::accumulate(kChapterCounts.begin(), kChapterCounts.end(), 0) == ProgressService::kTotalChapters);
static_assert(std::accumulate(kChapterCounts.begin(), kChapterCounts.begin() + 39, 0) == 929);

QString completedKey()
{
    return QString::fromLatin1(ProgressService::kCompletedKey);
}

// The value as compact JSON text, whatever its type.
QString rawText(const QJsonValue &value)
{
    // A QJsonDocument holds only an array or an object, so the value is wrapped in an array and
    // the brackets are cut off again: 5 becomes "[5]" and then "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

// db may be null, in which case getDisplayableProgress() returns no rows. The box is used without
// a check, so it must be valid.
ProgressService::ProgressService(KeyValueBox *chapterProgressBox, BibleDatabase *db, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_box(chapterProgressBox)
    , m_db(db)
    , m_clock(clock ? clock : &Clock::system())
{
}

// Returns 0 for an unknown book, so a caller's test of chapter against this count rejects each
// chapter from 1 up without a separate check of the index.
int ProgressService::chapterCount(int canonicalIndex)
{
    if (canonicalIndex < 0 || canonicalIndex >= kBookCount)
        return 0;
    return kChapterCounts[static_cast<size_t>(canonicalIndex)];
}

// Chapter 3 of the first book becomes "0.3". getFullProgressMap() splits keys at this dot, so the
// two must agree on the form.
QString ProgressService::makeKey(int canonicalIndex, int chapter)
{
    return QString::number(canonicalIndex) + QLatin1Char('.') + QString::number(chapter);
}

// A chapter counts once, on the date stored for it; values that are not a valid date are left out.
QMap<QDate, int> ProgressService::completionsPerDay() const
{
    QMap<QDate, int> days;
    const QMap<QString, QString> completed = readCompletedMap();
    for (const QString &stored : completed) {
        const QDate date = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            ++days[date];
    }
    return days;
}

QDate ProgressService::todayDate() const
{
    return m_clock->now().toLocalTime().date();
}

QString ProgressService::today() const
{
    return m_clock->now().toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QMap<QString, QString> ProgressService::readCompletedMap() const
{
    // Keys once written from numbers can read back as "12.0"; they name the
    // same thing as "12", so both forms collapse onto the short one.
    static const QRegularExpression trailingZeroFraction(QStringLiteral("\\.0+$"));

    const QJsonValue raw = m_box->read(completedKey());
    logLine(QStringLiteral("🔍 READ raw data: ") + rawText(raw));

    QMap<QString, QString> map;
    // A missing or unexpected value reads as no progress, and the next write then replaces it.
    if (!raw.isObject())
        return map;
    const QJsonObject stored = raw.toObject();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        // Entries skipped here are also gone from the box after the next mark or unmark, since
        // those write back what was read.
        if (!it.value().isString())
            continue;
        QString key = it.key();
        // "5.3.0" becomes "5.3", while "5.10" stays, as only zeros may follow the last dot. A key
        // for chapter 0 would be cut short, but chapters start at 1.
        key.remove(trailingZeroFraction);
        map.insert(key, it.value().toString());
    }
    return map;
}

// Replaces the stored object completely, so a caller changing one chapter must start from
// readCompletedMap() or lose the others.
void ProgressService::writeCompletedMap(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        object.insert(it.key(), it.value());
    m_box->write(completedKey(), object);
}

void ProgressService::markChapterCompleted(int canonicalIndex, int chapter)
{
    // Also turns away an unknown book, whose chapter count is 0. Marking a chapter again is
    // allowed and moves its date to today.
    if (chapter < 1 || chapter > chapterCount(canonicalIndex))
        return;
    QMap<QString, QString> map = readCompletedMap();
    const QString key = makeKey(canonicalIndex, chapter);
    map.insert(key, today());
    writeCompletedMap(map);
    logLine(QStringLiteral("✅ Marked %1 complete in 'chapter_progress'").arg(key));
    logLine(QStringLiteral("✅ Completed chapters now: %1").arg(map.size()));
    emit changed();
}

void ProgressService::unmarkChapter(int canonicalIndex, int chapter)
{
    QMap<QString, QString> map = readCompletedMap();
    // No range check is needed, as removing an absent key does nothing; the map is still written
    // and changed() still emitted.
    map.remove(makeKey(canonicalIndex, chapter));
    writeCompletedMap(map);
    emit changed();
}

// Each call reads and logs the whole map; for many chapters, getCanonicalProgress() does with a
// single read.
bool ProgressService::isChapterCompleted(int canonicalIndex, int chapter) const
{
    return readCompletedMap().contains(makeKey(canonicalIndex, chapter));
}

// Returns one count per book, in canonical order. It looks up valid chapters instead of counting
// keys, so stray keys in the box do not inflate a book.
QList<int> ProgressService::getCanonicalProgress() const
{
    const QMap<QString, QString> map = readCompletedMap();
    QList<int> progress;
    progress.reserve(kBookCount);
    for (int index = 0; index < kBookCount; ++index) {
        int done = 0;
        for (int chapter = 1; chapter <= chapterCount(index); ++chapter) {
            if (map.contains(makeKey(index, chapter)))
                ++done;
        }
        progress.append(done);
    }
    return progress;
}

int ProgressService::getCompletedBookCount() const
{
    const QList<int> progress = getCanonicalProgress();
    int complete = 0;
    for (int index = 0; index < kBookCount; ++index) {
        // Equality is enough, because the count covers only chapters from 1 to chapterCount(index)
        // and cannot exceed it.
        if (progress.at(index) == chapterCount(index))
            ++complete;
    }
    return complete;
}

// Counts all keys in the map, including any that getCanonicalProgress() would pass over.
int ProgressService::getTotalCompletedChapters() const
{
    return static_cast<int>(readCompletedMap().size());
}

QVariantList ProgressService::getDisplayableProgress() const
{
    QVariantList rows;
    if (!m_db)
        return rows;
    const QString translationKey = m_db->getActiveTranslationKey();
    const QList<int> progress = getCanonicalProgress();
    bool errorLogged = false;
    for (int index = 0; index < kBookCount; ++index) {
        const Result<std::optional<QString>> name = m_db->getBookNameAtCanonicalIndex(index, translationKey);
        if (!name) {
            // One line is enough: when the database cannot answer, it cannot for every book.
            if (!errorLogged)
                logLine(QStringLiteral("❌ Could not read book names of %1: %2").arg(translationKey, name.message()));
            errorLogged = true;
            continue;
        }
        // The lookup succeeded but gave no name for this index, so the book is left out. A row's
        // position can therefore differ from its canonicalIndex.
        if (!name->has_value())
            continue;
        rows.append(QVariantMap{
            {QStringLiteral("canonicalIndex"), index},
            {QStringLiteral("name"), **name},
            {QStringLiteral("completed"), progress.at(index)},
            {QStringLiteral("total"), chapterCount(index)},
        });
    }
    return rows;
}

// Groups the flat keys by book: "0.1", "0.3" and "1.2" become {"0": [1, 3], "1": [2]}. Dates are
// not part of the result, and keys without exactly two parts or with a chapter that is not a
// number are left out.
QJsonObject ProgressService::getFullProgressMap() const
{
    const QMap<QString, QString> map = readCompletedMap();
    QMap<QString, QList<int>> byBook;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char('.'));
        if (parts.size() != 2)
            continue;
        bool ok = false;
        const int chapter = parts.at(1).toInt(&ok, 10);
        if (!ok)
            continue;
        byBook[parts.at(0)].append(chapter);
    }

    QJsonObject result;
    for (auto it = byBook.begin(); it != byBook.end(); ++it) {
        // The map orders its keys as text, which puts "0.10" before "0.2", so the chapters need a
        // numeric sort.
        std::sort(it->begin(), it->end());
        QJsonArray chapters;
        for (int chapter : *it)
            chapters.append(chapter);
        result.insert(it.key(), chapters);
    }
    return result;
}

// Checks the shape only: each value must be a list of numbers. Unknown books and chapters out of
// range pass here and are skipped by importProgress().
Status ProgressService::validateProgressMap(const QJsonObject &fullProgressMap)
{
    for (auto it = fullProgressMap.constBegin(); it != fullProgressMap.constEnd(); ++it) {
        if (!it.value().isArray())
            return Status::error(QStringLiteral("progress of book \"%1\" is not a list").arg(it.key()));
        const QJsonArray chapters = it.value().toArray();
        for (const QJsonValue &element : chapters) {
            if (!element.isDouble())
                return Status::error(QStringLiteral("progress of book \"%1\" holds a value that is not a number")
                                         .arg(it.key()));
        }
    }
    return Status::ok();
}

Status ProgressService::importProgress(const QJsonObject &fullProgressMap)
{
    // Checked before anything is written, so a malformed map leaves the stored progress unchanged.
    if (Status s = validateProgressMap(fullProgressMap); !s)
        return s;
    // The incoming map has no dates, so all imported chapters count as completed today.
    const QString date = today();
    QMap<QString, QString> imported;
    for (auto it = fullProgressMap.constBegin(); it != fullProgressMap.constEnd(); ++it) {
        bool bookOk = false;
        const int index = it.key().toInt(&bookOk, 10);
        // bookOk must be tested as well, since a failed conversion yields 0, which is the index of
        // the first book.
        const bool bookKnown = bookOk && index >= 0 && index < kBookCount;
        for (const QJsonValue &element : it.value().toArray()) {
            // Range-test before converting: a huge number does not fit an int.
            const double chapter = std::trunc(element.toDouble());
            // Fractions were cut off above, so 3.7 counts as chapter 3 and 0.5 becomes 0 and is
            // skipped. For book 0, which has 50 chapters, 51 is skipped too.
            if (!bookKnown || chapter < 1 || chapter > chapterCount(index))
                continue;
            imported.insert(makeKey(index, static_cast<int>(chapter)), date);
        }
    }
    // Replaces earlier progress instead of merging with it; an empty map therefore clears the
    // completed chapters.
    writeCompletedMap(imported);
    emit changed();
    return Status::ok();
}

void ProgressService::clearAllProgress()
{
    m_box->erase();
    emit changed();
}

} // namespace tessarine
