#pragma once

#include "tessarine/progress/ActionReporter.h"
#include "tessarine/progress/BadgeConfig.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace tessarine {

class AnnotationCounts;
class Clock;
class KeyValueBox;
class ProgressService;

// The daily reading streak, the achievement actions the reader has done and
// the 24 badges decided from them. Holds nothing in memory: every operation
// reads the default box afresh ("streak", "last_opened_date",
// "unlocked_badges" and one boolean per reported action). Badges are only
// ever added by the badge check; clearAllAchievements() and
// importUnlockedBadges() are the only ways to lose one.
// Not thread-safe; use it from the thread that owns it.
class AchievementService : public QObject, public ActionReporter
{
    Q_OBJECT
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY currentStreakChanged)
    Q_PROPERTY(QString lastOpenedDate READ lastOpenedDateText NOTIFY lastOpenedDateChanged)
    Q_PROPERTY(QStringList unlockedBadges READ unlockedBadges NOTIFY unlockedBadgesChanged)
    Q_PROPERTY(int unlockedBadgeCount READ unlockedBadgeCount NOTIFY unlockedBadgesChanged)
    Q_PROPERTY(int totalBadgeCount READ totalBadgeCount CONSTANT)
    Q_PROPERTY(QVariantList allBadges READ allBadges NOTIFY unlockedBadgesChanged)

public:
    // One row of the badge table.
    struct Badge
    {
        QString id;
        BadgeConfig config;
    };
    // A badge with whether the reader has it.
    struct BadgeStatus
    {
        QString id;
        BadgeConfig config;
        bool unlocked = false;
    };

    static constexpr const char *kStreakKey = "streak";
    static constexpr const char *kLastOpenedDateKey = "last_opened_date";
    static constexpr const char *kUnlockedBadgesKey = "unlocked_badges";

    // defaultBox must outlive the service (not owned). progress and counts
    // may be null, reading as zero completed books and zero records; clock
    // null means the system clock.
    AchievementService(KeyValueBox *defaultBox, ProgressService *progress, AnnotationCounts *counts,
                       Clock *clock = nullptr, QObject *parent = nullptr);

    // The 24 badges in display order, which is also the order unlocks are decided in.
    static const QList<Badge> &badgeTable();
    // The table's config for id; absent for an id the table does not have.
    static std::optional<BadgeConfig> getBadgeConfig(const QString &badgeId);
    // getBadgeConfig() as {title, description, reference} for QML; empty when unknown.
    Q_INVOKABLE QVariantMap badgeConfig(const QString &badgeId) const;

    // Stores true under actionId, then runs the badge check. onUnlocked, when
    // set, is called once, with the first badge (in table order) the check
    // unlocked; badgeUnlocked() is emitted for every one of them.
    void markActionCompleted(const QString &actionId, const BadgeCallback &onUnlocked = {}) override;

    // Whether the stored value under actionId is boolean true.
    Q_INVOKABLE bool hasCompletedAction(const QString &actionId) const override;

    // Stored streak; 1 when absent or not an integer.
    int currentStreak() const;
    // Stored date text of the last counted day; absent when missing or not text.
    std::optional<QString> lastOpenedDate() const;
    // lastOpenedDate(), "" when absent.
    QString lastOpenedDateText() const;
    // Stored badge ids in unlock order, text entries only, repeats removed;
    // empty when absent or not a list.
    QStringList unlockedBadges() const;
    // unlockedBadges().size().
    int unlockedBadgeCount() const;
    // Entries in the badge table (24).
    static int totalBadgeCount();
    // Every badge of the table, in table order, with whether it is unlocked.
    QList<BadgeStatus> badges() const;
    // badges() for QML: maps {id, config: {title, description, reference}, unlocked}.
    QVariantList allBadges() const;

    // The daily streak update, once per local calendar day: the first call of
    // a day adds one to the streak when the last counted day was 24 hours ago
    // and resets it to 1 otherwise, then runs the badge check with
    // onUnlocked (see markActionCompleted). Later calls that day do nothing.
    void updateStreakWithCelebration(const BadgeCallback &onUnlocked = {});

    // Writes the streak and the last counted date (null when absent) as a
    // backup holds them; runs no badge check.
    void importStreakData(int streak, const std::optional<QString> &lastOpenedDate);

    // Stores the ids of ids that the badge table has, in their order and
    // without repeats, as the unlocked badges; runs no badge check.
    void importUnlockedBadges(const QStringList &ids);

    // Streak back to 1, no last counted date, no unlocked badges. Action flags
    // stay, so their badges come back at the next check.
    Q_INVOKABLE void clearAllAchievements();

signals:
    void currentStreakChanged();
    void lastOpenedDateChanged();
    void unlockedBadgesChanged();
    // Once per badge a check unlocks, in table order, after it is stored.
    void badgeUnlocked(const QString &badgeId);

private:
    void checkBadgeUnlocks(const BadgeCallback &onUnlocked);

    KeyValueBox *m_box;
    ProgressService *m_progress;
    AnnotationCounts *m_counts;
    Clock *m_clock;
};

} // namespace tessarine
