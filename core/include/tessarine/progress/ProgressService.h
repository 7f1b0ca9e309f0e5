#pragma once

#include "tessarine/util/Result.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantList>

namespace tessarine {

class BibleDatabase;
class Clock;
class KeyValueBox;

// Which chapters the reader has marked as read, named by canonical book
// index and chapter number so progress outlives a change of translation.
// Holds nothing in memory: every operation reads the "completed_chapters"
// map of the chapter_progress box afresh, so the box is the only truth.
// Not thread-safe; use it from the thread that owns it.
class ProgressService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int completedChapterCount READ getTotalCompletedChapters NOTIFY changed)
    Q_PROPERTY(int completedBookCount READ getCompletedBookCount NOTIFY changed)
    Q_PROPERTY(int totalChapterCount READ totalChapterCount CONSTANT)

public:
    static constexpr int kBookCount = 66;
    static constexpr int kTotalChapters = 1189;
    static constexpr const char *kBoxName = "chapter_progress";
    static constexpr const char *kCompletedKey = "completed_chapters";

    // chapterProgressBox must outlive the service (not owned); db is used only
    // for book names and may be null (no displayable rows then); clock null
    // means the system clock.
    explicit ProgressService(KeyValueBox *chapterProgressBox, BibleDatabase *db = nullptr, Clock *clock = nullptr,
                             QObject *parent = nullptr);

    // Chapters of the book at canonicalIndex; 0 outside 0..65.
    static int chapterCount(int canonicalIndex);
    // kTotalChapters, for QML.
    static int totalChapterCount() { return kTotalChapters; }
    // "index.chapter" in decimal, such as "18.119"; no range test.
    static QString makeKey(int canonicalIndex, int chapter);

    // Stores today's local date under the chapter's key and emits changed();
    // silently does nothing for a chapter outside the chapter-count table.
    Q_INVOKABLE void markChapterCompleted(int canonicalIndex, int chapter);

    // Removes the chapter's key (no range test) and rewrites the map even
    // when the key was absent; emits changed().
    Q_INVOKABLE void unmarkChapter(int canonicalIndex, int chapter);

    // Whether the chapter's key is stored.
    Q_INVOKABLE bool isChapterCompleted(int canonicalIndex, int chapter) const;

    // 66 counts by canonical index: stored chapters 1..chapterCount(index) of
    // each book. Keys outside the table are not counted.
    QList<int> getCanonicalProgress() const;

    // Books whose every chapter is stored.
    int getCompletedBookCount() const;

    // Every stored key, whatever its form (a key outside the table counts).
    int getTotalCompletedChapters() const;

    // One map {canonicalIndex, name, completed, total} per book the active
    // translation names, in canonical order; a book the database has no name
    // for (or cannot answer for) is left out. Empty without a database.
    Q_INVOKABLE QVariantList getDisplayableProgress() const;

    // The backup form: book index as stored (decimal text) to the ascending
    // array of its stored chapter numbers. Keys that are not
    // "book.chapter" with an integer chapter are left out.
    QJsonObject getFullProgressMap() const;

    // Replaces all progress with the chapters of a getFullProgressMap()
    // object, each dated today; out-of-range books and chapters are dropped.
    // An entry that is not an array, or an element that is not a number, is
    // an error and leaves the store untouched. Emits changed() on success.
    Status importProgress(const QJsonObject &fullProgressMap);

    // The check importProgress() makes before it writes anything, so a
    // caller replacing several stores can test every input first.
    static Status validateProgressMap(const QJsonObject &fullProgressMap);

    // Chapters completed on each local date, as the dates were stored (a
    // stored value that is not a date is left out).
    QMap<QDate, int> completionsPerDay() const;
    // Today's local date by the service's clock.
    QDate todayDate() const;

    // Erases every key of the chapter_progress box; emits changed().
    Q_INVOKABLE void clearAllProgress();

signals:
    // After every write to the box made through this service.
    void changed();

private:
    QMap<QString, QString> readCompletedMap() const;
    void writeCompletedMap(const QMap<QString, QString> &map);
    QString today() const;

    KeyValueBox *m_box;
    BibleDatabase *m_db;
    Clock *m_clock;
};

} // namespace tessarine
