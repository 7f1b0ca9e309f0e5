/*
 * Supplies a reading progress screen with badges, per-book counts, a calendar of recent days and
 * overall totals. JourneyLogic listens to the progress service and on each change recomputes its
 * totals, then pushes fresh rows into the book and day models it owns. BadgeListModel works
 * separately, refreshing itself from the achievement service. The models compare new rows with old
 * ones and announce plain data changes when the row count is unchanged, resetting only when it
 * differs, so views can keep their delegates and animate.
 */
#include "tessarine/app/JourneyLogic.h"

#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"

#include <algorithm>
#include <cmath>

namespace tessarine {

// --- BadgeListModel ---

BadgeListModel::BadgeListModel(AchievementService *achievements, QObject *parent)
    : QAbstractListModel(parent)
    , m_achievements(achievements)
{
    // The service is optional; without it reload returns at once and the model stays empty.
    if (m_achievements)
        connect(m_achievements, &AchievementService::unlockedBadgesChanged, this, &BadgeListModel::reload);
    reload();
}

int BadgeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BadgeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = m_rows.at(index.row());
    switch (role) {
    case IdRole: return r.id;
    case TitleRole: return r.title;
    case DescriptionRole: return r.description;
    case ReferenceRole: return r.reference;
    case UnlockedRole: return r.unlocked;
    default: return {};
    }
}

QHash<int, QByteArray> BadgeListModel::roleNames() const
{
    return {{IdRole, "badgeId"},
            {TitleRole, "title"},
            {DescriptionRole, "description"},
            {ReferenceRole, "reference"},
            {UnlockedRole, "unlocked"}};
}

int BadgeListModel::unlockedCount() const
{
    return int(std::count_if(m_rows.cbegin(), m_rows.cend(), [](const Row &r) { return r.unlocked; }));
}

void BadgeListModel::reload()
{
    if (!m_achievements)
        return;
    QList<Row> rows;
    for (const AchievementService::BadgeStatus &b : m_achievements->badges())
        rows.append({b.id, b.config.title, b.config.description, b.config.reference, b.unlocked});
    // Rows are matched by position, so this relies on the service listing badges in a stable
    // order.
    if (rows.size() == m_rows.size()) {
        // The same badges: only unlocks change, and the tiles animate to them.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).unlocked == m_rows.at(i).unlocked)
                continue;
            m_rows[i] = rows.at(i);
            // Naming the role tells views that the texts need not be read again.
            emit dataChanged(index(int(i)), index(int(i)), {UnlockedRole});
        }
    } else {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // Sent after every reload, even when the number came out the same.
    emit unlockedCountChanged();
}

// --- BookProgressModel ---

BookProgressModel::BookProgressModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int BookProgressModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_books.size());
}

QVariant BookProgressModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Book &b = m_books.at(index.row());
    switch (role) {
    case NameRole: return b.name;
    case ShortNameRole: return shortName(b.name);
    case CompletedRole: return b.completed;
    case TotalRole: return b.total;
    case PercentRole: return percent(b.completed, b.total);
    // The check on total keeps a book without chapters from counting as done through 0 == 0.
    case DoneRole: return b.total > 0 && b.completed == b.total;
    default: return {};
    }
}

QHash<int, QByteArray> BookProgressModel::roleNames() const
{
    return {{NameRole, "name"},   {ShortNameRole, "shortName"}, {CompletedRole, "completed"},
            {TotalRole, "total"}, {PercentRole, "percent"},     {DoneRole, "done"}};
}

void BookProgressModel::setBooks(QList<Book> books)
{
    if (books.size() == m_books.size()) {
        // The same books: only their counts move, so the rings animate.
        for (qsizetype i = 0; i < books.size(); ++i) {
            if (books.at(i) == m_books.at(i))
                continue;
            m_books[i] = books.at(i);
            emit dataChanged(index(int(i)), index(int(i)));
        }
        // The number of rows has not moved, so countChanged is left out on this path.
        return;
    }
    beginResetModel();
    m_books = std::move(books);
    endResetModel();
    emit countChanged();
}

QString BookProgressModel::shortName(const QString &name)
{
    // Names of up to 14 characters stay whole; longer ones become 13 plus the ellipsis, again 14.
    // "1 Thessalonians" has 15 and turns into "1 Thessalonia…".
    return name.size() > 14 ? name.left(13) + QChar(0x2026) : name;
}

double BookProgressModel::percent(int completed, int total)
{
    // Starting from 100.0 makes the whole expression floating point, so 1 of 3 gives about 33.3
    // rather than 33.
    return total > 0 ? 100.0 * completed / total : 0.0;
}

// --- ReadingDaysModel ---

ReadingDaysModel::ReadingDaysModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ReadingDaysModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_days.size());
}

QVariant ReadingDaysModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Day &d = m_days.at(index.row());
    switch (role) {
    case DateRole: return d.date;
    case CountRole: return d.chapters;
    case LevelRole: return level(d.chapters);
    case LabelRole:
        return QStringLiteral("%1: %2 chapter%3")
            .arg(d.date.toString(QStringLiteral("d MMM yyyy")))
            .arg(d.chapters)
            .arg(d.chapters == 1 ? QString() : QStringLiteral("s"));
    default: return {};
    }
}

QHash<int, QByteArray> ReadingDaysModel::roleNames() const
{
    return {{DateRole, "date"}, {CountRole, "chapters"}, {LevelRole, "level"}, {LabelRole, "label"}};
}

void ReadingDaysModel::setDays(QList<Day> days)
{
    if (days == m_days)
        return;
    if (days.size() == m_days.size()) {
        m_days = std::move(days);
        // Lists of equal size that still differ hold at least one day, so both indexes are valid
        // here.
        emit dataChanged(index(0), index(int(m_days.size()) - 1));
        return;
    }
    beginResetModel();
    m_days = std::move(days);
    endResetModel();
}

// Builds a gapless run of kDays days, oldest first and ending with today; dates absent from the
// map count as 0. Because the length is constant, setDays resets the model on the first filling
// and afterwards only announces changed data.
QList<ReadingDaysModel::Day> ReadingDaysModel::window(const QMap<QDate, int> &perDay, const QDate &today)
{
    QList<Day> days;
    days.reserve(kDays);
    for (int back = kDays - 1; back >= 0; --back) {
        const QDate date = today.addDays(-back);
        days.append({date, perDay.value(date, 0)});
    }
    return days;
}

// Maps a day's chapters to five steps: none is 0, one is 1, two or three are 2, four to six are 3,
// and seven or more are 4.
int ReadingDaysModel::level(int chapters)
{
    if (chapters <= 0)
        return 0;
    if (chapters == 1)
        return 1;
    if (chapters <= 3)
        return 2;
    if (chapters <= 6)
        return 3;
    return 4;
}

// --- JourneyLogic ---

JourneyLogic::JourneyLogic(ProgressService *progress, QObject *parent)
    : QObject(parent)
    , m_progress(progress)
    , m_books(new BookProgressModel(this))
    , m_days(new ReadingDaysModel(this))
{
    if (m_progress)
        connect(m_progress, &ProgressService::changed, this, &JourneyLogic::reload);
    // Fills the figures at once, so they do not have to wait for the first change signal.
    reload();
}

QString JourneyLogic::quotationFor(int percent)
{
    struct Quote
    {
        // Inclusive upper bound. The search takes the first row that fits, so rows must stay in
        // ascending order: 5 percent picks the first quotation, 6 the second.
        int upTo;
        const char *words;
        const char *reference;
    };
    static const Quote kQuotes[] = {
        {5, "Your word is a lamp to my feet and a light to my path.", "Psalm 119:105"},
        {25, "Do your best to present yourself to God as one approved...", "2 Timothy 2:15"},
        {50, "Blessed is the one who reads aloud the words of this prophecy...", "Revelation 1:3"},
        {75, "I have stored up your word in my heart...", "Psalm 119:11"},
        {99, "He who began a good work in you will bring it to completion...", "Philippians 1:6"},
        {100, "Blessed is the man who remains steadfast under trial...", "James 1:12"},
    };
    for (const Quote &q : kQuotes) {
        if (percent <= q.upTo)
            return QStringLiteral("\"%1\" \u2014 %2").arg(QString::fromUtf8(q.words), QString::fromUtf8(q.reference));
    }
    // Reached only above 100 percent, where the last row is reused. The index is written out, so
    // it has to follow if the table changes length.
    return QStringLiteral("\"%1\" \u2014 %2")
        .arg(QString::fromUtf8(kQuotes[5].words), QString::fromUtf8(kQuotes[5].reference));
}

void JourneyLogic::resetProgress()
{
    // The figures held here are not cleared directly; they are recomputed in reload when the
    // service signals a change.
    if (m_progress)
        m_progress->clearAllProgress();
}

void JourneyLogic::reload()
{
    if (!m_progress)
        return;
    const int total = m_progress->getTotalCompletedChapters();
    // Rounding down keeps 100 for full completion: 99.9 percent still shows as 99.
    m_percent = int(std::floor(100.0 * total / ProgressService::kTotalChapters));
    m_fraction = double(total) / ProgressService::kTotalChapters;
    m_summary = QStringLiteral("You\u2019ve completed %1 chapters\n& %2 books")
                    .arg(total)
                    .arg(m_progress->getCompletedBookCount());
    // The names take a database look-up per book: read once while the
    // screen lives, then only the counts are read again.
    if (m_bookIndexes.isEmpty()) {
        QList<BookProgressModel::Book> books;
        for (const QVariant &row : m_progress->getDisplayableProgress()) {
            const QVariantMap map = row.toMap();
            // Entry i of m_bookIndexes belongs to row i of the book model, and later reloads
            // depend on that pairing. If the service returns no rows, the list stays empty and the
            // next reload tries the full read again.
            m_bookIndexes.append(map.value(QStringLiteral("canonicalIndex")).toInt());
            books.append({map.value(QStringLiteral("name")).toString(), map.value(QStringLiteral("completed")).toInt(),
                          map.value(QStringLiteral("total")).toInt()});
        }
        m_books->setBooks(std::move(books));
    } else {
        const QList<int> counts = m_progress->getCanonicalProgress();
        QList<BookProgressModel::Book> books = m_books->books();
        // Counts are looked up by canonical index, not by row, since the displayed order may
        // differ. An index outside the list yields 0.
        for (qsizetype i = 0; i < books.size() && i < m_bookIndexes.size(); ++i)
            books[i].completed = counts.value(m_bookIndexes.at(i));
        m_books->setBooks(std::move(books));
    }
    // The window is rebuilt from the service's current date on each reload, so it moves forward
    // once the day has changed.
    m_days->setDays(ReadingDaysModel::window(m_progress->completionsPerDay(), m_progress->todayDate()));
    // Emitted last, so listeners find the totals and both models already up to date.
    emit changed();
}

} // namespace tessarine
