/*
 * Drives the streak and badge service against a real box store in a temporary folder, with a
 * hand-set clock and faked annotation counts. A test seeds raw values in the box, starts a reading
 * screen at a chosen time or reports an action, and then compares the box, the getters and two
 * recorders. One recorder holds the ids passed to the callback, the other those announced by the
 * signal, and both accumulate until a test clears them. A derived fixture repeats the streak
 * checks in a fixed daylight-saving zone, which has to be set before local times are built.
 */
#include "tessarine/annotations/AnnotationCounts.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <climits>
#include <ctime>
#include <optional>

using namespace tessarine;

namespace {

const QString kStreak = QStringLiteral("streak");
const QString kLast = QStringLiteral("last_opened_date");
const QString kUnlocked = QStringLiteral("unlocked_badges");

// Supplies annotation counts that a test sets by hand. The getters also tally their reads, so a
// test can tell how often one badge check asked for a number.
class FakeCounts : public AnnotationCounts
{
public:
    int getNoteCount() const override
    {
        ++noteReads;
        return notes;
    }
    int getBookmarkCount() const override
    {
        ++bookmarkReads;
        return bookmarks;
    }
    int getHighlightCount() const override
    {
        ++highlightReads;
        return highlights;
    }

    // The service holds a pointer to this object, so a new value here is seen by the next check
    // without any notification.
    int notes = 0;
    int bookmarks = 0;
    int highlights = 0;
    // Mutable because the getters that bump them are const.
    mutable int noteReads = 0;
    mutable int bookmarkReads = 0;
    mutable int highlightReads = 0;
};

// The result is in local time, so the instant it stands for depends on the zone in force. The
// daylight-saving fixture uses this to find out whether its zone took effect.
QDateTime at(int year, int month, int day, int hour = 9, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace

class AchievementServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This sink captures nothing, so it may stay installed after the fixture is gone.
        setLogSink([](const QString &) {});
        QObject::connect(&achievements, &AchievementService::badgeUnlocked,
                         [this](const QString &id) { signalled.append(id); });
    }

    // A callback that records what it is called with.
    BadgeCallback recorder() { return [this](const QString &id) { celebrated.append(id); }; }

    // One start of a reading screen at the given local time.
    void startAt(const QDateTime &time)
    {
        // The clock has to move first: the service takes "now" from it during the call below.
        clock.set(time);
        achievements.updateStreakWithCelebration(recorder());
    }

    // Reads the box directly and bypasses the service's own filtering, so repeats and stored order
    // stay visible. A non-text entry would show up as an empty string, and a missing or non-list
    // value as an empty list.
    QStringList storedBadges() const
    {
        QStringList ids;
        for (const QJsonValue &v : box->read(kUnlocked).toArray())
            ids.append(v.toString());
        return ids;
    }

    // Completes n one-chapter books (Obadiah, Philemon, 2 John, 3 John, Jude).
    void completeShortBooks(int n)
    {
        // Book numbers count from 0, so Obadiah, the 31st book, is 30. Since n indexes this array,
        // it must not exceed 5. The books are taken from the front, so a call with 4 followed by
        // one with 5 adds just Jude.
        const int shortBooks[] = {30, 56, 62, 63, 64};
        for (int i = 0; i < n; ++i)
            progress.markChapterCompleted(shortBooks[i], 1);
    }

    // Members are built in this order and destroyed in reverse. The folder must exist before the
    // store, and the store, clock and counts before the services that keep pointers to them.
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    KeyValueBox *box = store.defaultBox();
    ManualClock clock{at(2025, 3, 7)};
    ProgressService progress{store.open(QStringLiteral("chapter_progress")), nullptr, &clock};
    FakeCounts counts;
    AchievementService achievements{box, &progress, &counts, &clock};
    QStringList celebrated;
    QStringList signalled;
};

TEST_F(AchievementServiceTest, DailyStreakRules)
{
    // An empty optional means the key is absent from the box, which is a different input from a
    // stored value of the wrong type.
    struct Case
    {
        const char *name;
        std::optional<QJsonValue> storedLast;
        std::optional<QJsonValue> storedStreak;
        QDateTime now;
        int expectedStreak;
    };
    // Has to name the same date as the morning below, or the same-day row would test something
    // else.
    const QString today = QStringLiteral("2025-03-07");
    const QDateTime morning = at(2025, 3, 7, 9);
    // The expected value is the stored streak plus one after yesterday, the stored streak itself
    // on the same day, and 1 otherwise. A missing or unusable streak counts as 1, so 1e300 with
    // yesterday's date gives 1 + 1 = 2. At INT_MAX the streak stays put, because one more would
    // overflow.
    const Case cases[] = {
        {"first start ever", std::nullopt, std::nullopt, morning, 1},
        {"same day changes nothing", QJsonValue(today), QJsonValue(5), morning, 5},
        {"yesterday adds one", QJsonValue("2025-03-06"), QJsonValue(4), morning, 5},
        {"yesterday, streak absent", QJsonValue("2025-03-06"), std::nullopt, morning, 2},
        {"yesterday across a month end", QJsonValue("2025-02-28"), QJsonValue(9), at(2025, 3, 1), 10},
        {"yesterday across a year end", QJsonValue("2024-12-31"), QJsonValue(9), at(2025, 1, 1), 10},
        {"two minutes after yesterday's start", QJsonValue("2025-03-06"), QJsonValue(2), at(2025, 3, 7, 0, 1), 3},
        {"late on the next day", QJsonValue("2025-03-06"), QJsonValue(2), at(2025, 3, 7, 23, 59), 3},
        {"one day missed", QJsonValue("2025-03-05"), QJsonValue(40), morning, 1},
        {"clock set back: stored date in the future", QJsonValue("2025-03-08"), QJsonValue(40), morning, 1},
        {"stored date in another format", QJsonValue("06/03/2025"), QJsonValue(4), morning, 1},
        {"stored date not text", QJsonValue(20250306), QJsonValue(4), morning, 1},
        {"stored streak is text", QJsonValue("2025-03-06"), QJsonValue("5"), morning, 2},
        {"stored streak not whole", QJsonValue("2025-03-06"), QJsonValue(2.5), morning, 2},
        {"stored streak beyond int", QJsonValue("2025-03-06"), QJsonValue(1e300), morning, 2},
        {"stored streak at int max stays", QJsonValue("2025-03-06"), QJsonValue(INT_MAX), morning, INT_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's start left a date and a streak behind. Without erasing them, the rows
        // that need an absent key would read those leftovers.
        box->erase();
        if (c.storedLast)
            box->write(kLast, *c.storedLast);
        if (c.storedStreak)
            box->write(kStreak, *c.storedStreak);
        startAt(c.now);
        EXPECT_EQ(achievements.currentStreak(), c.expectedStreak);
        // The date is brought up to today whatever was stored, so a malformed or future date does
        // not survive a start.
        EXPECT_EQ(achievements.lastOpenedDate(), c.now.date().toString(Qt::ISODate));
    }
}

TEST_F(AchievementServiceTest, SameDayStartWritesNothingAndRunsNoCheck)
{
    startAt(at(2025, 3, 7, 8));
    // A flag written behind the service's back would be picked up by any check.
    box->write(QStringLiteral("first_search"), true);
    // Taken after the flag is written, so any difference found later comes from the second start
    // alone.
    const QJsonObject before = box->snapshot();

    startAt(at(2025, 3, 7, 22));
    EXPECT_EQ(box->snapshot(), before);
    EXPECT_TRUE(celebrated.isEmpty());
    // The flag alone would have earned its badge in a check, so a count of 0 shows that no check
    // ran.
    EXPECT_EQ(achievements.unlockedBadgeCount(), 0);
}

TEST_F(AchievementServiceTest, ConsecutiveDaysUnlockTheStreakBadgeOnceAndAGapKeepsIt)
{
    int streakSignals = 0;
    QObject::connect(&achievements, &AchievementService::currentStreakChanged, [&] { ++streakSignals; });

    startAt(at(2025, 3, 7, 7));
    // A missing value would give 0 here, while the getter answers 1 in both cases.
    EXPECT_EQ(box->read(kStreak).toInt(), 1);  // written, not just defaulted
    EXPECT_TRUE(celebrated.isEmpty());
    startAt(at(2025, 3, 8, 21));
    EXPECT_TRUE(celebrated.isEmpty());
    startAt(at(2025, 3, 9, 6));
    EXPECT_EQ(achievements.currentStreak(), 3);
    EXPECT_EQ(celebrated, QStringList{"three_day_streak"});
    EXPECT_EQ(signalled, QStringList{"three_day_streak"});

    // More starts the same day: counted once, celebrated once.
    startAt(at(2025, 3, 9, 12));
    startAt(at(2025, 3, 9, 23, 59));
    EXPECT_EQ(achievements.currentStreak(), 3);
    EXPECT_EQ(celebrated, QStringList{"three_day_streak"});
    // The three signals belong to the starts that wrote 1, 2 and 3. The first one counts although
    // the getter already answered 1 before it, and the two repeated starts on the third day add
    // none.
    EXPECT_EQ(streakSignals, 3);

    // A day without a start breaks the streak; the badge stays.
    startAt(at(2025, 3, 11, 9));
    // The day in between had no start, so the stored date is two days back and the count begins
    // again at 1 instead of reaching 4.
    EXPECT_EQ(achievements.currentStreak(), 1);
    EXPECT_EQ(achievements.unlockedBadges(), QStringList{"three_day_streak"});

    // Integers come back from the document as doubles.
    store.flushAll();
    BoxStore reopened(dir.path());
    // Progress and counts are null here, and the streak must still work without them. The stored
    // streak of 1 from the day before becomes 2.
    AchievementService again(reopened.defaultBox(), nullptr, nullptr, &clock);
    clock.set(at(2025, 3, 12, 9));
    again.updateStreakWithCelebration();
    EXPECT_EQ(again.currentStreak(), 2);
    EXPECT_EQ(again.unlockedBadges(), QStringList{"three_day_streak"});
}

TEST_F(AchievementServiceTest, SeveralUnlocksInOneCheckCelebrateOnlyTheFirst)
{
    // A streak of 7 is planted without a check, so the next check finds the weekly badge due in
    // addition to the reported action.
    box->write(kStreak, 7);
    box->write(kUnlocked, QJsonArray{"three_day_streak"});

    achievements.markActionCompleted(QStringLiteral("first_copy"), recorder());
    // The callback gets the first new badge in table order. That is the weekly streak, not the
    // action the caller reported, while the signal fires for both.
    EXPECT_EQ(celebrated, QStringList{"weekly_streak"});
    EXPECT_EQ(signalled, (QStringList{"weekly_streak", "first_copy"}));
    EXPECT_EQ(storedBadges(), (QStringList{"three_day_streak", "weekly_streak", "first_copy"}));

    // Reporting again only rewrites the flag.
    achievements.markActionCompleted(QStringLiteral("first_copy"), recorder());
    EXPECT_EQ(celebrated, QStringList{"weekly_streak"});
    EXPECT_EQ(signalled.size(), 2);
    EXPECT_TRUE(achievements.hasCompletedAction(QStringLiteral("first_copy")));
}

TEST_F(AchievementServiceTest, CheckDecidesEveryRuleKindInTableOrder)
{
    // 30 meets the three streak thresholds at once, so one check has to unlock all three badges.
    box->write(kStreak, 30);
    box->write(QStringLiteral("first_tts"), true);
    box->write(QStringLiteral("first_ai"), QStringLiteral("true"));  // not a boolean: not done
    // Stored order is kept, repeats go, an id the table lacks stays.
    box->write(kUnlocked, QJsonArray{"first_tts", "retired_badge", "first_tts"});
    completeShortBooks(5);
    // The numbers sit at, just below and just above the threshold of 50, so two badges are due and
    // the bookmark badge is not.
    counts.notes = 50;
    counts.bookmarks = 49;
    counts.highlights = 51;

    achievements.markActionCompleted(QStringLiteral("first_search"), recorder());
    // These are in table order, not in the order the values were set up. first_tts is left out
    // because its badge is already stored, and first_ai because its flag is text.
    const QStringList fresh{"three_day_streak", "weekly_streak", "monthly_streak", "first_search",
                            "book_1",           "book_5",        "notes_50",       "highlights_50"};
    EXPECT_EQ(storedBadges(), QStringList({"first_tts", "retired_badge"}) + fresh);
    EXPECT_EQ(signalled, fresh);
    EXPECT_EQ(celebrated, QStringList{"three_day_streak"});
    // One check has run so far, and it read the three counts once each.
    EXPECT_EQ(counts.noteReads, 1);
    EXPECT_EQ(counts.bookmarkReads, 1);
    EXPECT_EQ(counts.highlightReads, 1);

    // The count that was short reaches its threshold: only its badge is new.
    counts.bookmarks = 50;
    // The call runs a fresh check, which reads the counts again and now finds 50 bookmarks.
    achievements.markActionCompleted(QStringLiteral("bookmarks_50"), recorder());
    EXPECT_EQ(celebrated, (QStringList{"three_day_streak", "bookmarks_50"}));
    EXPECT_EQ(storedBadges().last(), QStringLiteral("bookmarks_50"));

    // Badges are never taken back by a check.
    counts.notes = 0;
    // After these resets the book, note and longer streak rules no longer hold, yet the next check
    // must leave their badges in the list.
    progress.clearAllProgress();
    box->write(kStreak, 1);
    achievements.markActionCompleted(QStringLiteral("first_note"), recorder());
    const QStringList kept = QStringList({"first_tts", "retired_badge"}) + fresh + QStringList({"bookmarks_50"});
    EXPECT_EQ(storedBadges(), kept + QStringList({"first_note"}));
    // Two seeded ids once the repeat is gone, eight from the first check, then bookmarks_50 and
    // first_note make 12. The id unknown to the table is counted too.
    EXPECT_EQ(achievements.unlockedBadgeCount(), 12);
}

TEST_F(AchievementServiceTest, BookBadgesFollowTheLiveCompletedBookCount)
{
    // The reading screen reports book_5 whatever; the count decides.
    completeShortBooks(4);
    // Four completed books satisfy the threshold of 1 but not that of 5, so reporting book_5
    // unlocks book_1 instead.
    achievements.markActionCompleted(QStringLiteral("book_5"), recorder());
    EXPECT_EQ(celebrated, QStringList{"book_1"});
    EXPECT_FALSE(achievements.unlockedBadges().contains(QStringLiteral("book_5")));

    // The first four books are completed a second time and must not count twice. Jude brings the
    // number to exactly 5.
    completeShortBooks(5);
    achievements.markActionCompleted(QStringLiteral("book_5"), recorder());
    EXPECT_EQ(celebrated, (QStringList{"book_1", "book_5"}));
}

TEST_F(AchievementServiceTest, ClearKeepsActionFlagsSoTheirBadgesComeBack)
{
    startAt(at(2025, 3, 5));
    startAt(at(2025, 3, 6));
    startAt(at(2025, 3, 7));
    achievements.markActionCompleted(QStringLiteral("first_note"));
    achievements.markActionCompleted(QStringLiteral("first_highlight"));
    // Completing a book starts no badge check by itself, so book_1 is still missing from the list
    // below. It appears at the next start.
    completeShortBooks(1);
    EXPECT_EQ(achievements.unlockedBadges(), (QStringList{"three_day_streak", "first_note", "first_highlight"}));

    int badgeSignals = 0;
    QObject::connect(&achievements, &AchievementService::unlockedBadgesChanged, [&] { ++badgeSignals; });
    achievements.clearAllAchievements();
    EXPECT_EQ(badgeSignals, 1);
    EXPECT_EQ(achievements.currentStreak(), 1);
    EXPECT_EQ(achievements.lastOpenedDate(), std::nullopt);
    EXPECT_EQ(achievements.unlockedBadges(), QStringList());
    EXPECT_TRUE(achievements.hasCompletedAction(QStringLiteral("first_note")));

    // Drops the streak badge recorded by the third start, so the last expectation sees just what
    // follows the clearing.
    celebrated.clear();
    startAt(at(2025, 3, 8));  // last date cleared: streak starts over
    EXPECT_EQ(achievements.currentStreak(), 1);
    // The two action flags and the completed book outlived the clearing, so their rules hold again
    // at the next check. The streak is back at 1, which keeps the three-day badge out.
    EXPECT_EQ(achievements.unlockedBadges(), (QStringList{"first_note", "first_highlight", "book_1"}));
    EXPECT_EQ(celebrated, QStringList{"first_note"});
}

TEST_F(AchievementServiceTest, ImportedBadgesAreFilteredByTheTable)
{
    struct Case
    {
        const char *name;
        QStringList imported;
        QStringList stored;
    };
    // Ids must match the table exactly: a capital letter or a leading space is enough to have one
    // dropped.
    const Case cases[] = {
        {"unknown id dropped", {"book_1", "book_2"}, {"book_1"}},
        {"order kept, repeats dropped", {"first_ai", "", "60_streak", "first_ai"}, {"first_ai", "60_streak"}},
        {"nothing known", {"Book_1", " book_1"}, {}},
        {"empty list", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects this badge, so it shows that an import replaces the stored list and does
        // not merge into it.
        box->write(kUnlocked, QJsonArray{"weekly_streak"});
        achievements.importUnlockedBadges(c.imported);
        EXPECT_EQ(storedBadges(), c.stored);
        // The helper above also returns an empty list for a missing value, so this confirms that a
        // real list was written even when nothing was kept.
        EXPECT_TRUE(box->read(kUnlocked).isArray());
    }
    EXPECT_TRUE(signalled.isEmpty());  // an import is not an unlock
}

TEST_F(AchievementServiceTest, ImportedStreakContinuesOnTheNextDay)
{
    // The imported date is the day before the next start, so 12 becomes 13.
    achievements.importStreakData(12, QStringLiteral("2025-03-06"));
    EXPECT_EQ(achievements.currentStreak(), 12);
    EXPECT_EQ(achievements.lastOpenedDateText(), QStringLiteral("2025-03-06"));
    startAt(at(2025, 3, 7));
    EXPECT_EQ(achievements.currentStreak(), 13);
    // At 13 the weekly badge is due as well, but the callback hears just the first in table order.
    EXPECT_EQ(celebrated, QStringList{"three_day_streak"});

    // Without a date there is no yesterday to continue from, so the imported 5 is lost and the
    // next start gives 1.
    achievements.importStreakData(5, std::nullopt);
    EXPECT_TRUE(box->read(kLast).isNull());
    startAt(at(2025, 3, 8));
    EXPECT_EQ(achievements.currentStreak(), 1);
}

TEST_F(AchievementServiceTest, StoredValuesOfTheWrongTypeReadAsDefaults)
{
    struct Case
    {
        const char *name;
        QString key;
        QJsonValue value;
        QStringList badgesRead;
    };
    // Wrong types are not converted: true and [7] do not count as a streak, and the number 1 does
    // not count as a set flag. In a mixed list the text entries are kept and the others skipped.
    const Case cases[] = {
        {"badges as text", kUnlocked, QJsonValue("book_1"), {}},
        {"badges as map", kUnlocked, QJsonObject{{"book_1", true}}, {}},
        {"badges with non-text entries", kUnlocked, QJsonArray{1, QJsonValue(), "book_1", true}, {"book_1"}},
        {"streak as bool", kStreak, QJsonValue(true), {}},
        {"streak as list", kStreak, QJsonArray{7}, {}},
        {"flag as number", QStringLiteral("first_search"), QJsonValue(1), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->erase();
        box->write(c.key, c.value);
        EXPECT_EQ(achievements.unlockedBadges(), c.badgesRead);
        EXPECT_EQ(achievements.unlockedBadgeCount(), c.badgesRead.size());
        EXPECT_EQ(achievements.currentStreak(), 1);
        EXPECT_FALSE(achievements.hasCompletedAction(QStringLiteral("first_search")));

        // The next unlock replaces whatever was stored with a proper list.
        achievements.markActionCompleted(QStringLiteral("first_tts"));
        // Entries that were skipped on reading are gone from the rewritten list too. Had they been
        // carried over, they would show here as empty strings.
        EXPECT_EQ(storedBadges(), c.badgesRead + QStringList({"first_tts"}));
    }
}

TEST_F(AchievementServiceTest, AllBadgesShowsTheTableWithUnlockState)
{
    achievements.markActionCompleted(QStringLiteral("first_copy"));
    const QVariantList all = achievements.allBadges();
    ASSERT_EQ(all.size(), achievements.totalBadgeCount());
    // Pins the table size, so adding or removing a badge means changing this number.
    ASSERT_EQ(all.size(), 24);

    QStringList ids;
    int unlocked = 0;
    for (const QVariant &entry : all) {
        const QVariantMap map = entry.toMap();
        ids.append(map.value(QStringLiteral("id")).toString());
        unlocked += map.value(QStringLiteral("unlocked")).toBool() ? 1 : 0;
        const QVariantMap config = map.value(QStringLiteral("config")).toMap();
        EXPECT_FALSE(config.value(QStringLiteral("title")).toString().isEmpty());
        EXPECT_FALSE(config.value(QStringLiteral("description")).toString().isEmpty());
        EXPECT_FALSE(config.value(QStringLiteral("reference")).toString().isEmpty());
    }
    EXPECT_EQ(ids.first(), QStringLiteral("three_day_streak"));
    EXPECT_EQ(ids.last(), QStringLiteral("highlights_50"));
    // The call returns how many entries it removed. Zero proves the ids unique and also keeps
    // their positions in step with the full list, which the lookup below depends on.
    EXPECT_EQ(ids.removeDuplicates(), 0);
    EXPECT_EQ(unlocked, 1);

    const QVariantMap copy = all.at(ids.indexOf(QStringLiteral("first_copy"))).toMap();
    EXPECT_TRUE(copy.value(QStringLiteral("unlocked")).toBool());
    // The references of two badges carry an en dash, not a hyphen.
    EXPECT_EQ(copy.value(QStringLiteral("config")).toMap().value(QStringLiteral("reference")).toString(),
              QStringLiteral("Deuteronomy 6:6\u20137"));
    EXPECT_EQ(AchievementService::getBadgeConfig(QStringLiteral("bookmarks_50"))->reference,
              QStringLiteral("Proverbs 7:2\u20133"));
    // An unknown id gives an empty optional from the static lookup and an empty map from the
    // variant one.
    EXPECT_EQ(AchievementService::getBadgeConfig(QStringLiteral("book_2")), std::nullopt);
    EXPECT_TRUE(achievements.badgeConfig(QStringLiteral("book_2")).isEmpty());
}

// "Yesterday" is the date 24 hours before now, so on the days after a
// daylight-saving change the streak behaves differently for one hour.
class AchievementServiceDstTest : public AchievementServiceTest
{
protected:
    void SetUp() override
    {
        AchievementServiceTest::SetUp();
        // Whether the variable existed is kept apart from its value, because the value reads as
        // empty both when it is unset and when it is set to nothing.
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_oldTz = qgetenv("TZ");
        // A POSIX rule needs no zoneinfo files: Central European time.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // Makes the C library read the changed variable. Without it, local times could still
        // follow the old zone.
        tzset();
        // Winter has to be one hour and summer two hours ahead of UTC. Where the platform ignores
        // the variable, the test is skipped, and the cleanup below still runs.
        if (at(2025, 1, 15).offsetFromUtc() != 3600 || at(2025, 7, 15).offsetFromUtc() != 7200)
            GTEST_SKIP() << "local time does not follow TZ here";
    }
    // The variable belongs to the whole process, so later tests would inherit the zone if it were
    // not put back.
    void TearDown() override
    {
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_hadTz = false;
    QByteArray m_oldTz;
};

TEST_F(AchievementServiceDstTest, StreakAroundClockChanges)
{
    // Rows start from a streak of 4. At 00:30 after the 23-hour day, 24 hours back is 23:30 two
    // dates earlier, so the stored date is not "yesterday" and the result is 1; at 01:30 it is
    // 00:30 on the short day, giving 5. On the 25-hour day, 23:30 lies 24.5 hours after midnight,
    // so going back stays on the same date and gives 1, while 22:30 reaches the day before.
    struct Case
    {
        const char *name;
        const char *last;
        QDateTime now;
        int expectedStreak;
    };
    // 2025-03-30 has 23 hours, 2025-10-26 has 25.
    const Case cases[] = {
        {"after the short day, first hour: 24 h back is two dates ago", "2025-03-30", at(2025, 3, 31, 0, 30), 1},
        {"after the short day, second hour", "2025-03-30", at(2025, 3, 31, 1, 30), 5},
        {"on the long day, last hour: 24 h back is today", "2025-10-25", at(2025, 10, 26, 23, 30), 1},
        {"on the long day, an hour earlier", "2025-10-25", at(2025, 10, 26, 22, 30), 5},
        {"after the long day", "2025-10-26", at(2025, 10, 27, 0, 30), 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both streak keys are overwritten for each row, so nothing needs erasing. Badges pile up
        // across rows but are not compared.
        box->write(kLast, QString::fromLatin1(c.last));
        box->write(kStreak, 4);
        startAt(c.now);
        EXPECT_EQ(achievements.currentStreak(), c.expectedStreak);
    }
}

TEST_F(AchievementServiceDstTest, TheDayIsTheLocalDateOfTheClocksInstant)
{
    // This is also the UTC date of the instant used below. If the service went by UTC, it would
    // see a same-day start and leave the streak at 4.
    box->write(kLast, QStringLiteral("2025-03-07"));
    box->write(kStreak, 4);
    // 23:30 UTC is already the next day in Central Europe.
    startAt(QDateTime(QDate(2025, 3, 7), QTime(23, 30), Qt::UTC));
    EXPECT_EQ(achievements.lastOpenedDate(), QStringLiteral("2025-03-08"));
    EXPECT_EQ(achievements.currentStreak(), 5);
}
