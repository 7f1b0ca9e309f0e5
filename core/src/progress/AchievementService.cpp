/*
 * Keeps a daily streak, one-time action flags and a list of unlocked badges in a key-value box,
 * and works out which badges are newly earned. Marking an action or updating the streak stores the
 * new state first and then runs one shared check, which compares the fixed badge rows with that
 * state and with book and annotation counts. New badges are stored before the callback or a signal
 * runs. Imports and clearing write state without a check, so badges due after them wait for the
 * next one.
 */
#include "tessarine/progress/AchievementService.h"

#include "tessarine/annotations/AnnotationCounts.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/JsonNumbers.h"
#include "tessarine/util/Log.h"

#include <QJsonArray>

#include <cmath>
#include <iterator>
#include <limits>

namespace tessarine {
namespace {

// Selects the value that a row's threshold is compared with. A new kind also needs a case in
// checkBadgeUnlocks(), or its rows are never earned.
enum class UnlockRule { Streak, ActionFlag, CompletedBooks, Notes, Bookmarks, Highlights };

struct BadgeRow
{
    // For ActionFlag rows the id is also the box key of the flag, so changing it disconnects the
    // badge from flags already stored.
    const char16_t *id;
    const char16_t *title;
    const char16_t *description;
    const char16_t *reference;
    UnlockRule rule;
    int threshold; // unused for ActionFlag
};

// Grouped by rule kind, and the check relies on it: the first badge a check
// unlocks is the one celebrated, so streaks outrank first-time actions,
// which outrank books and counts.
constexpr BadgeRow kBadgeRows[] = {
    {u"three_day_streak", u"Steadfast Start", u"3-day reading streak", u"Joshua 1:8", UnlockRule::Streak, 3},
    {u"weekly_streak", u"Faithful Reader", u"7-day reading streak", u"Psalm 119:15", UnlockRule::Streak, 7},
    {u"monthly_streak", u"Enduring Light", u"30-day reading streak", u"Hebrews 12:1", UnlockRule::Streak, 30},
    {u"60_streak", u"On Fire", u"60-day reading streak", u"Hebrews 12:29", UnlockRule::Streak, 60},
    {u"100_streak", u"Ablaze", u"100-day reading streak", u"Philippians 3:14", UnlockRule::Streak, 100},
    {u"200_streak", u"Inferno", u"200-day reading streak", u"Romans 12:11", UnlockRule::Streak, 200},
    {u"365_streak", u"Unstoppable", u"365-day reading streak", u"2 Timothy 4:7", UnlockRule::Streak, 365},
    {u"first_search", u"Seeker", u"Searched the Scriptures", u"Jeremiah 29:13", UnlockRule::ActionFlag, 0},
    {u"first_ai", u"Wisdom Seeker", u"Asked AI a question", u"James 1:5", UnlockRule::ActionFlag, 0},
    {u"first_note", u"Scribe", u"Wrote your first note", u"Habakkuk 2:2", UnlockRule::ActionFlag, 0},
    {u"first_bookmark", u"Treasure Finder", u"Bookmarked your first verse", u"Proverbs 2:4", UnlockRule::ActionFlag, 0},
    {u"first_highlight", u"Illuminated Path", u"Highlighted your first verse", u"Matthew 5:14",
     UnlockRule::ActionFlag, 0},
    {u"first_copy", u"Word Keeper", u"Copied a verse", u"Deuteronomy 6:6\u20137", UnlockRule::ActionFlag, 0},
    {u"first_split_view", u"Double Insight", u"Opened the Bible in split view", u"2 Timothy 2:15",
     UnlockRule::ActionFlag, 0},
    {u"first_tts", u"Voice of the Word", u"Listened to Scripture", u"Romans 10:17", UnlockRule::ActionFlag, 0},
    {u"first_translation_change", u"Word Explorer", u"Changed Bible translation for the first time",
     u"Nehemiah 8:8", UnlockRule::ActionFlag, 0},
    {u"book_1", u"Book Finisher", u"Completed your first book", u"2 Timothy 3:16", UnlockRule::CompletedBooks, 1},
    {u"book_5", u"Pentateuch Pilgrim", u"Completed 5 books", u"Psalm 1:2", UnlockRule::CompletedBooks, 5},
    {u"book_33", u"Halfway There", u"Completed 33 books", u"Psalm 119:11", UnlockRule::CompletedBooks, 33},
    {u"book_50", u"Bible Explorer", u"Completed 50 books", u"Acts 17:11", UnlockRule::CompletedBooks, 50},
    {u"book_all", u"The Living Word", u"Read the entire Bible", u"Matthew 4:4", UnlockRule::CompletedBooks, 66},
    {u"notes_50", u"Diligent Student", u"50 notes created", u"Ecclesiastes 12:11", UnlockRule::Notes, 50},
    {u"bookmarks_50", u"Keeper of Wisdom", u"50 bookmarks saved", u"Proverbs 7:2\u20133", UnlockRule::Bookmarks, 50},
    {u"highlights_50", u"Luminous", u"50 verses highlighted", u"Psalm 119:105", UnlockRule::Highlights, 50},
};
// Adding or removing a row stops the build until this count is changed too.
static_assert(std::size(kBadgeRows) == 24);

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The local calendar day, not the UTC one. Dates are compared as text, so both sides of a
// comparison must have this exact form.
QString dateText(const QDateTime &time)
{
    return time.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// progress and counts may be null, and their figures then count as 0. defaultBox is used without a
// check, so it must be valid for as long as the service is in use. Without a clock the system
// clock is used.
AchievementService::AchievementService(KeyValueBox *defaultBox, ProgressService *progress, AnnotationCounts *counts,
                                       Clock *clock, QObject *parent)
    : QObject(parent)
    , m_box(defaultBox)
    , m_progress(progress)
    , m_counts(counts)
    , m_clock(clock ? clock : &Clock::system())
{
}

// Converted once, on the first call, in the order of kBadgeRows. The reference stays valid until
// the program ends.
const QList<AchievementService::Badge> &AchievementService::badgeTable()
{
    static const QList<Badge> table = [] {
        QList<Badge> badges;
        for (const BadgeRow &row : kBadgeRows) {
            badges.append({QString::fromUtf16(row.id),
                           {QString::fromUtf16(row.title), QString::fromUtf16(row.description),
                            QString::fromUtf16(row.reference)}});
        }
        return badges;
    }();
    return table;
}

std::optional<BadgeConfig> AchievementService::getBadgeConfig(const QString &badgeId)
{
    for (const Badge &badge : badgeTable()) {
        if (badge.id == badgeId)
            return badge.config;
    }
    return std::nullopt;
}

// An unknown id gives an empty map rather than an error.
QVariantMap AchievementService::badgeConfig(const QString &badgeId) const
{
    const std::optional<BadgeConfig> config = getBadgeConfig(badgeId);
    return config ? config->toVariantMap() : QVariantMap();
}

// The flag has to be stored before the check, which reads it back. An actionId that equals a badge
// id, such as "first_note", unlocks that badge; repeating it unlocks nothing more, as the badge is
// by then in the stored list.
void AchievementService::markActionCompleted(const QString &actionId, const BadgeCallback &onUnlocked)
{
    m_box->write(actionId, true);
    checkBadgeUnlocks(onUnlocked);
}

// A missing value, or one that is not a boolean, counts as not done.
bool AchievementService::hasCompletedAction(const QString &actionId) const
{
    return m_box->read(actionId).toBool(false);
}

// Falls back to 1 when the box yields no whole number, the same value that a first opening or a
// clear stores.
int AchievementService::currentStreak() const
{
    return JsonNumbers::wholeNumber(m_box->read(key(kStreakKey))).value_or(1);
}

// A missing key and the JSON null written by a clear both read as no date.
std::optional<QString> AchievementService::lastOpenedDate() const
{
    const QJsonValue stored = m_box->read(key(kLastOpenedDateKey));
    if (!stored.isString())
        return std::nullopt;
    return stored.toString();
}

QString AchievementService::lastOpenedDateText() const
{
    return lastOpenedDate().value_or(QString());
}

// Tolerates damaged data: anything but an array gives an empty list, and elements that are not
// strings or are repeated are dropped. Ids unknown to the badge table are kept.
QStringList AchievementService::unlockedBadges() const
{
    QStringList ids;
    const QJsonValue stored = m_box->read(key(kUnlockedBadgesKey));
    if (!stored.isArray())
        return ids;
    for (const QJsonValue &element : stored.toArray()) {
        if (element.isString() && !ids.contains(element.toString()))
            ids.append(element.toString());
    }
    return ids;
}

int AchievementService::unlockedBadgeCount() const
{
    return static_cast<int>(unlockedBadges().size());
}

int AchievementService::totalBadgeCount()
{
    return static_cast<int>(badgeTable().size());
}

// Reads the unlocked list once for all rows and returns the badges in table order.
QList<AchievementService::BadgeStatus> AchievementService::badges() const
{
    const QStringList unlocked = unlockedBadges();
    QList<BadgeStatus> result;
    for (const Badge &badge : badgeTable())
        result.append({badge.id, badge.config, unlocked.contains(badge.id)});
    return result;
}

QVariantList AchievementService::allBadges() const
{
    QVariantList result;
    for (const BadgeStatus &badge : badges()) {
        result.append(QVariantMap{
            {QStringLiteral("id"), badge.id},
            {QStringLiteral("config"), badge.config.toVariantMap()},
            {QStringLiteral("unlocked"), badge.unlocked},
        });
    }
    return result;
}

void AchievementService::updateStreakWithCelebration(const BadgeCallback &onUnlocked)
{
    const QDateTime now = m_clock->now();
    const QString today = dateText(now);
    const std::optional<QString> last = lastOpenedDate();
    // A second opening on the same day ends here, with no write, no signal and no badge check.
    if (last == today)
        return;

    // "Yesterday" is the calendar date 24 hours ago, not the day before today:
    // around a daylight-saving change the two differ for an hour.
    const QString yesterday = dateText(now.addSecs(-24 * 60 * 60));
    // The value for a first opening or a broken run. With a stored streak of 6, opening on the
    // next day stores 7 and earns "weekly_streak", while a gap of two days stores 1.
    int streak = 1;
    if (last == yesterday) {
        const int current = currentStreak();
        // Stays at the largest int, because adding 1 there would be signed overflow.
        streak = current == std::numeric_limits<int>::max() ? current : current + 1;
    }
    // Both values are written before either signal goes out, so a listener that reads the streak
    // and the date sees a matching pair.
    m_box->write(key(kStreakKey), streak);
    m_box->write(key(kLastOpenedDateKey), today);
    emit currentStreakChanged();
    emit lastOpenedDateChanged();
    checkBadgeUnlocks(onUnlocked);
}

// Stores the streak as given, without a range check. Without a date, the next update cannot
// recognise yesterday and starts again at 1.
void AchievementService::importStreakData(int streak, const std::optional<QString> &lastOpenedDate)
{
    m_box->write(key(kStreakKey), streak);
    m_box->write(key(kLastOpenedDateKey), lastOpenedDate ? QJsonValue(*lastOpenedDate) : QJsonValue());
    emit currentStreakChanged();
    emit lastOpenedDateChanged();
}

// Replaces the stored list rather than adding to it. Unknown ids and repeats are dropped, and
// badgeUnlocked is not emitted, so an import sets off no celebration.
void AchievementService::importUnlockedBadges(const QStringList &ids)
{
    QStringList kept;
    for (const QString &id : ids) {
        if (getBadgeConfig(id) && !kept.contains(id))
            kept.append(id);
    }
    m_box->write(key(kUnlockedBadgesKey), QJsonArray::fromStringList(kept));
    emit unlockedBadgesChanged();
}

// Resets the streak, the date and the badge list; flags written by markActionCompleted() are not
// touched.
void AchievementService::clearAllAchievements()
{
    m_box->write(key(kStreakKey), 1);
    m_box->write(key(kLastOpenedDateKey), QJsonValue());
    m_box->write(key(kUnlockedBadgesKey), QJsonArray());
    emit currentStreakChanged();
    emit lastOpenedDateChanged();
    emit unlockedBadgesChanged();
}

void AchievementService::checkBadgeUnlocks(const BadgeCallback &onUnlocked)
{
    // The stored list, the streak and the counts are read once, so all rows are judged against the
    // same values.
    const QStringList unlocked = unlockedBadges();
    const int streak = currentStreak();
    const int books = m_progress ? m_progress->getCompletedBookCount() : 0;
    const int notes = m_counts ? m_counts->getNoteCount() : 0;
    const int bookmarks = m_counts ? m_counts->getBookmarkCount() : 0;
    const int highlights = m_counts ? m_counts->getHighlightCount() : 0;

    QStringList fresh;
    for (const BadgeRow &row : kBadgeRows) {
        const QString id = QString::fromUtf16(row.id);
        bool earned = false;
        switch (row.rule) {
        case UnlockRule::Streak:
            earned = streak >= row.threshold;
            break;
        case UnlockRule::ActionFlag:
            earned = hasCompletedAction(id);
            break;
        case UnlockRule::CompletedBooks:
            earned = books >= row.threshold;
            break;
        case UnlockRule::Notes:
            earned = notes >= row.threshold;
            break;
        case UnlockRule::Bookmarks:
            earned = bookmarks >= row.threshold;
            break;
        case UnlockRule::Highlights:
            earned = highlights >= row.threshold;
            break;
        }
        // A badge already stored is not announced again, and it stays unlocked even if its streak
        // or count later drops. A first check at a streak of 30 collects the 3, 7 and 30 day
        // badges together.
        if (earned && !unlocked.contains(id))
            fresh.append(id);
    }
    if (fresh.isEmpty())
        return;

    // Stored before the callback and the signals, so a check started from one of those handlers
    // already finds these badges unlocked and does not report them twice.
    m_box->write(key(kUnlockedBadgesKey), QJsonArray::fromStringList(unlocked + fresh));
    for (const QString &id : fresh)
        logLine(QStringLiteral("🎉 Badge unlocked: ") + id);
    emit unlockedBadgesChanged();
    // Only one celebration per check: several at once would stack overlays.
    if (onUnlocked)
        onUnlocked(fresh.first());
    // Unlike the callback, which gets just the first new badge, this signal goes out for each of
    // them.
    for (const QString &id : fresh)
        emit badgeUnlocked(id);
}

} // namespace tessarine
