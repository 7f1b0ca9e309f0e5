/*
 * Checks the numbers and words shown on a reader's journey page. The first tests call static
 * helpers directly; the fixture tests mark chapters through a ProgressService and read the outcome
 * back from JourneyLogic and its two models, one row per book and one entry per day. A ManualClock
 * supplies the time, so a test sets the clock first and marks chapters afterwards. Book numbers
 * count from zero and serve both as the service's book argument and as the row in the books model.
 */
#include "ShippedKjvTest.h"
#include "TestSupport.h"

#include "tessarine/app/JourneyLogic.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/Clock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <ostream>

// Argument-dependent lookup finds this overload only in QString's own namespace, the global one,
// so it must stay outside any namespace. Without it a failed comparison would not print the text
// as a plain quoted string.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tessarine;

TEST(JourneyQuotation, EachPercentageBandHasItsWords)
{
    const QString lamp = QStringLiteral("\"Your word is a lamp to my feet and a light to my path.\" \u2014 Psalm 119:105");
    struct Case { int percent; const char *reference; };
    // The cases sit on both edges of the bands: 0 to 5, 6 to 25, 26 to 50, 51 to 75, 76 to 99, and
    // 100 alone. Moving a limit by one breaks a row here.
    const Case cases[] = {
        {0, "Psalm 119:105"},  {5, "Psalm 119:105"},  {6, "2 Timothy 2:15"}, {25, "2 Timothy 2:15"},
        {26, "Revelation 1:3"}, {50, "Revelation 1:3"}, {51, "Psalm 119:11"},  {75, "Psalm 119:11"},
        {76, "Philippians 1:6"}, {99, "Philippians 1:6"}, {100, "James 1:12"},
    };
    // Matching the dash together with the reference ties the check to the whole reference, not
    // just to the tail of a longer one.
    for (const Case &c : cases)
        EXPECT_TRUE(JourneyLogic::quotationFor(c.percent).endsWith(QStringLiteral(" \u2014 ") + QString::fromUtf8(c.reference)))
            << c.percent << ": " << JourneyLogic::quotationFor(c.percent).toStdString();
    EXPECT_EQ(JourneyLogic::quotationFor(3), lamp);
    EXPECT_TRUE(JourneyLogic::quotationFor(60).startsWith(QStringLiteral("\"I have stored up your word in my heart...\"")));
}

TEST(JourneyBooks, LongNamesAreCutAndEmptyBooksReadZero)
{
    struct Case { const char *name; const char *shown; };
    const Case cases[] = {
        {"Genesis", "Genesis"},
        {"1 Thessalonian", "1 Thessalonian"},      // 14 characters stay
        {"Song of Solomon", "Song of Solom\u2026"}, // 15 are cut to 13 and "…"
    };
    for (const Case &c : cases)
        EXPECT_EQ(BookProgressModel::shortName(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown));
    // Three of four must give 75, which integer division would turn into 0. A book with no
    // chapters must give 0, since 0/0 in floating point is NaN and would fail the comparison.
    EXPECT_DOUBLE_EQ(BookProgressModel::percent(3, 4), 75.0);
    EXPECT_DOUBLE_EQ(BookProgressModel::percent(0, 0), 0.0);
}

// Progress over the shipped King James book names, on a clock the test moves.
class JourneyTest : public tessarine::testing::ShippedKjvTest
{
protected:
    // Counted from Genesis as 0, so Ruth, the eighth book, is 7 and Psalms below is 18.
    static constexpr int kRuth = 7;

    // Finds a book by its displayed name. A function that returns a value cannot use the fatal
    // ASSERT macros, so a missing name records a failure and yields a static empty book, which
    // keeps the returned reference valid.
    const BookProgressModel::Book &book(const JourneyLogic &logic, const QString &name) const
    {
        for (const auto &b : logic.books()->books()) {
            if (b.name == name)
                return b;
        }
        static const BookProgressModel::Book none;
        ADD_FAILURE() << "no book " << name.toStdString();
        return none;
    }

    // The order of these members matters: the store needs the directory, and the service needs the
    // store and the clock. Destruction runs in reverse, so the service goes first and the
    // directory last. Each test gets a new fixture and so starts with no chapters completed.
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    ManualClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
    ProgressService progress{store.open(QString::fromLatin1(ProgressService::kBoxName)), s_db, &clock};
};

TEST_F(JourneyTest, RuthsRingAndTheTotalFollowEveryChapter)
{
    // Created before any chapter is marked, so the counts below are right only if later changes in
    // the service reach it.
    JourneyLogic logic(&progress);
    ASSERT_EQ(logic.books()->rowCount(), 66);
    EXPECT_EQ(logic.summary(), QStringLiteral("You\u2019ve completed 0 chapters\n& 0 books"));
    int changes = 0;
    QObject::connect(logic.books(), &QAbstractItemModel::dataChanged, [&] { ++changes; });

    for (int chapter = 1; chapter <= 3; ++chapter)
        progress.markChapterCompleted(kRuth, chapter);
    EXPECT_EQ(book(logic, QStringLiteral("Ruth")).completed, 3);
    EXPECT_EQ(book(logic, QStringLiteral("Ruth")).total, 4);
    EXPECT_EQ(changes, 3) << "one ring redrawn per chapter, no reset";
    // 3/1189 is about 0.25 per cent, so the whole number is 0 while the fraction still shows the
    // progress.
    EXPECT_EQ(logic.percent(), 0) << "3 of 1189 is under one per cent";
    EXPECT_NEAR(logic.fraction(), 3.0 / 1189, 1e-12);
    EXPECT_EQ(logic.summary(), QStringLiteral("You\u2019ve completed 3 chapters\n& 0 books"));

    // Ruth's fourth and last chapter completes the book, which sets its done flag and raises the
    // book count from 0 to 1.
    progress.markChapterCompleted(kRuth, 4);
    const QModelIndex ruth = logic.books()->index(kRuth);
    EXPECT_TRUE(logic.books()->data(ruth, BookProgressModel::DoneRole).toBool());
    EXPECT_EQ(logic.summary(), QStringLiteral("You\u2019ve completed 4 chapters\n& 1 books"));

    // Psalms' 150 chapters and Ruth's 4 make 154: 12 per cent.
    for (int chapter = 1; chapter <= 150; ++chapter)
        progress.markChapterCompleted(18, chapter);
    // 154/1189 is about 12.95 per cent, so 12 shows that the value is cut down and not rounded to
    // 13. It falls in the 6 to 25 band, hence the quotation checked next.
    EXPECT_EQ(logic.percent(), 12);
    EXPECT_TRUE(logic.quotation().endsWith(QStringLiteral("2 Timothy 2:15")));

    logic.resetProgress();
    EXPECT_EQ(logic.percent(), 0);
    EXPECT_EQ(book(logic, QStringLiteral("Ruth")).completed, 0);
    EXPECT_EQ(logic.summary(), QStringLiteral("You\u2019ve completed 0 chapters\n& 0 books"));
}

TEST_F(JourneyTest, TheCalendarCountsEachDayOfTheLastTwelveWeeks)
{
    // The window runs from 83 days ago to today, both included, which makes 84 entries: index 83
    // is today, 82 yesterday and 81 two days ago.
    const QDate today(2026, 12, 16);
    // The window's first day, and the day before it.
    clock.set(QDateTime(today.addDays(-83), QTime(9, 0)));
    progress.markChapterCompleted(1, 1);
    clock.set(QDateTime(today.addDays(-84), QTime(9, 0)));
    progress.markChapterCompleted(1, 2);
    // Eight chapters in one evening, two days ago.
    clock.set(QDateTime(today.addDays(-2), QTime(21, 0)));
    for (int chapter = 1; chapter <= 8; ++chapter)
        progress.markChapterCompleted(2, chapter);
    // The clock has to be back on today before the logic is built below, because the window ends
    // on the clock's date.
    clock.set(QDateTime(today, QTime(7, 30)));
    progress.markChapterCompleted(3, 1);

    JourneyLogic logic(&progress);
    const auto &days = logic.days()->days();
    ASSERT_EQ(days.size(), ReadingDaysModel::kDays);
    EXPECT_EQ(days.first().date, today.addDays(-83));
    EXPECT_EQ(days.first().chapters, 1) << "the window's first day counts";
    EXPECT_EQ(days.last().date, today);
    EXPECT_EQ(days.last().chapters, 1);
    EXPECT_EQ(days.at(81).chapters, 8);
    EXPECT_EQ(days.at(82).chapters, 0) << "a day with none";
    int counted = 0;
    for (const auto &d : days)
        counted += d.chapters;
    // Eleven chapters were marked; 1 + 8 + 1 fall inside the window.
    EXPECT_EQ(counted, 10) << "the day before the window is left out";

    struct Level { int chapters; int level; };
    // The samples pin the steps of the shading: 0 gives 0, 1 gives 1, 2 and 3 give 2, 4 and 6 give
    // 3, and 7 or 40 give 4.
    for (const Level l : {Level{0, 0}, Level{1, 1}, Level{2, 2}, Level{3, 2}, Level{4, 3}, Level{6, 3}, Level{7, 4},
                          Level{40, 4}})
        EXPECT_EQ(ReadingDaysModel::level(l.chapters), l.level) << l.chapters;
    EXPECT_EQ(logic.days()->data(logic.days()->index(81), ReadingDaysModel::LevelRole).toInt(), 4);
}

// The calendar's today is the reader's local date: an evening in UTC is
// already tomorrow in Tokyo, and a chapter marked then falls on that date.
TEST_F(JourneyTest, TodayIsTheLocalDateOfTheClock)
{
    // Kept so the zone can be put back for later tests in the same process. The checks are EXPECT
    // and not ASSERT, so a failing one does not leave the function before that happens.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    // Makes the C library read the changed TZ.
    tzset();
    // Tokyo is nine hours ahead of UTC, so 20:30 on the 16th is 05:30 on the 17th there.
    clock.set(QDateTime(QDate(2026, 12, 16), QTime(20, 30), Qt::UTC));
    progress.markChapterCompleted(1, 1);
    JourneyLogic logic(&progress);
    EXPECT_EQ(logic.days()->days().last().date, QDate(2026, 12, 17));
    EXPECT_EQ(logic.days()->days().last().chapters, 1);
    // Index 82 is the 16th, where the chapter would land if the UTC date were used.
    EXPECT_EQ(logic.days()->days().at(82).chapters, 0);
    // qgetenv returns an empty array for an unset variable, so that case is restored by removing
    // TZ.
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}
