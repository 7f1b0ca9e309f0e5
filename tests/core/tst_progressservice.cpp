/*
 * Drives ProgressService over a real key-value box in a temporary directory, with a clock the
 * tests move by hand. Marks, unmarks and imports go in through the service, and the tests then
 * read both its answers and the raw map in the box, which pairs "book.chapter" keys with date
 * texts. Some tests write the box directly to plant maps the service would not produce itself,
 * which works because it reads the box again on later calls. A counter on the changed signal shows
 * which operations announce themselves.
 */
#include "TestSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookNames.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>

using namespace tessarine;

namespace {

const QString kCompleted = QStringLiteral("completed_chapters");

// Builds a local time, since QDateTime without a zone argument uses the local one. Stored dates
// are local dates too, so the expected day texts hold in whatever zone the tests run.
QDateTime at(int year, int month, int day, int hour = 10)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// QJsonObject returns its keys sorted as text, so expected lists must be written in that order:
// "12" comes before "7". A value that is not an object gives an empty list.
QStringList keysOf(const QJsonValue &value)
{
    return value.toObject().keys();
}

} // namespace

class ProgressServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every read logs the whole stored map; keep the test output readable.
        setLogSink([](const QString &) {});
        // Counts only signals of this fixture's service. Direct writes to the box, or marks made
        // through a second service, leave the counter alone.
        QObject::connect(&progress, &ProgressService::changed, [this] { ++changes; });
    }

    // Reads the box past the service, so a test sees the map as it was written and not the cleaned
    // form the service works on.
    QJsonValue stored() const { return box->read(kCompleted); }

    // Members are built in this order and destroyed in reverse: the directory must exist before
    // the store, the store before the box it opens, and the box and clock before the service that
    // is given their addresses.
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    KeyValueBox *box = store.open(QStringLiteral("chapter_progress"));
    ManualClock clock{at(2025, 3, 7)};
    // Runs without a Bible database. Marks and counts work without one; the displayable list needs
    // one and comes back empty here.
    ProgressService progress{box, nullptr, &clock};
    int changes = 0;
};

TEST_F(ProgressServiceTest, MarksOutsideTheChapterTableAreIgnoredWithoutWriting)
{
    struct Case
    {
        int index;
        int chapter;
        bool accepted;
    };
    // Book indexes start at 0 and chapters at 1, so 65 is the last book and chapter 0 is refused.
    // The pairs sit on the edges of the table: Genesis (0) takes 50 but not 51, Psalms (18) takes
    // 150 but not 151. Accepted pairs must differ from each other, because a repeated one would
    // raise the count here but not the number of stored keys.
    const Case cases[] = {
        {0, 51, false},  {66, 1, false},  {-1, 1, false},  {5, 0, false},   {5, -3, false},
        {30, 2, false},  {18, 151, false}, {65, 23, false}, {0, 50, true},   {18, 150, true},
        {30, 1, true},   {65, 22, true},  {56, 1, true},   {64, 1, true},   {0, 1, true},
    };
    int accepted = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.index).arg(c.chapter).toStdString());
        const int changesBefore = changes;
        const QJsonValue before = stored();
        progress.markChapterCompleted(c.index, c.chapter);
        EXPECT_EQ(progress.isChapterCompleted(c.index, c.chapter), c.accepted);
        if (c.accepted) {
            ++accepted;
            EXPECT_EQ(changes, changesBefore + 1);
        } else {
            // A refused mark must leave the stored value exactly as it was, and must not emit
            // changed either.
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(changes, changesBefore);
        }
    }
    EXPECT_EQ(progress.getTotalCompletedChapters(), accepted);
}

TEST_F(ProgressServiceTest, RemarkingKeepsOneKeyWithTheLaterLocalDate)
{
    progress.markChapterCompleted(18, 119);
    EXPECT_EQ(stored().toObject(), (QJsonObject{{QStringLiteral("18.119"), QStringLiteral("2025-03-07")}}));

    // Crosses a month end: 24 days reach 31 March and the other 8 give 8 April.
    clock.advanceDays(32);
    progress.markChapterCompleted(18, 119);
    EXPECT_EQ(stored().toObject(), (QJsonObject{{QStringLiteral("18.119"), QStringLiteral("2025-04-08")}}));
    EXPECT_EQ(progress.getTotalCompletedChapters(), 1);
}

TEST_F(ProgressServiceTest, UnmarkRemovesOnlyItsKeyAndRewritesACleanMap)
{
    // Planted directly, because markChapterCompleted would refuse book 70 and would not store the
    // number 7 as a date.
    box->write(kCompleted, QJsonObject{{QStringLiteral("0.1"), QStringLiteral("2025-01-01")},
                                       {QStringLiteral("0.2"), 7},
                                       {QStringLiteral("70.1"), QStringLiteral("2025-01-01")},
                                       {QStringLiteral("5.3"), QStringLiteral("2025-01-02")}});

    // Never marked: the keys stay, but the entry that is not text is gone
    // because the whole map is written back.
    progress.unmarkChapter(1, 1);
    EXPECT_EQ(keysOf(stored()), (QStringList{"0.1", "5.3", "70.1"}));
    // The direct write did not count; the one change comes from the unmark, which is announced
    // even though 1.1 was not in the map.
    EXPECT_EQ(changes, 1);

    // No range test on unmark, so a key outside the table can still be removed.
    progress.unmarkChapter(70, 1);
    progress.unmarkChapter(5, 3);
    EXPECT_EQ(keysOf(stored()), QStringList{"0.1"});
    EXPECT_FALSE(progress.isChapterCompleted(5, 3));
    EXPECT_TRUE(progress.isChapterCompleted(0, 1));
    EXPECT_EQ(changes, 3);
}

TEST_F(ProgressServiceTest, BookIsCompleteOnlyWhenEveryChapterIsMarked)
{
    progress.markChapterCompleted(30, 1);  // Obadiah has one chapter
    EXPECT_EQ(progress.getCompletedBookCount(), 1);

    // Leaves out chapter 14, so Leviticus has its last chapter marked but only 26 of 27 in all. A
    // check that looked at the highest chapter alone would wrongly call the book complete.
    for (int chapter = 1; chapter <= 27; ++chapter) {
        if (chapter != 14)
            progress.markChapterCompleted(2, chapter);
    }
    progress.markChapterCompleted(2, 28);  // ignored: Leviticus has 27
    EXPECT_EQ(progress.getCompletedBookCount(), 1);
    QList<int> counts = progress.getCanonicalProgress();
    ASSERT_EQ(counts.size(), 66);
    EXPECT_EQ(counts.at(2), 26);
    EXPECT_EQ(counts.at(30), 1);

    progress.markChapterCompleted(2, 14);
    EXPECT_EQ(progress.getCompletedBookCount(), 2);
    EXPECT_EQ(progress.getCanonicalProgress().at(2), 27);
    // 27 chapters of Leviticus and 1 of Obadiah; the ignored chapter 28 adds nothing.
    EXPECT_EQ(progress.getTotalCompletedChapters(), 28);

    progress.unmarkChapter(30, 1);
    EXPECT_EQ(progress.getCompletedBookCount(), 1);
}

TEST_F(ProgressServiceTest, EveryChapterOfTheBibleCompletesAllBooks)
{
    // Builds the full map from the service's own table and key format, then stores it in one
    // write. The totals of 1189 chapters and 66 books below are literals, so an error in the table
    // cannot hide by being used on both sides.
    QJsonObject all;
    for (int index = 0; index < ProgressService::kBookCount; ++index) {
        for (int chapter = 1; chapter <= ProgressService::chapterCount(index); ++chapter)
            all.insert(ProgressService::makeKey(index, chapter), QStringLiteral("2025-01-01"));
    }
    box->write(kCompleted, all);
    EXPECT_EQ(progress.getTotalCompletedChapters(), 1189);
    EXPECT_EQ(progress.getCompletedBookCount(), 66);

    // One missing chapter lowers both totals by one: 1189 to 1188 chapters and 66 to 65 books.
    progress.unmarkChapter(18, 150);
    EXPECT_EQ(progress.getCompletedBookCount(), 65);
    EXPECT_EQ(progress.getTotalCompletedChapters(), 1188);
}

// The table is typed in by hand; the shipped King James text is an
// independent witness of how many chapters each book has.
TEST_F(ProgressServiceTest, ChapterTableAgreesWithTheShippedKingJamesText)
{
    QFile file(tessarine::testing::buildAssetsDir() + QStringLiteral("/bible/kjv_strongs.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    const Result<TranslationDocument> doc = BibleDatabase::parseTranslationDocument(file.readAll());
    ASSERT_TRUE(doc.isOk()) << qPrintable(doc.message());

    // Holds the highest chapter number seen for each book. A book's first lookup creates its entry
    // as 0, so the maximum works from the first verse on.
    std::map<int, int> lastChapter;
    for (const VerseInput &verse : doc->verses) {
        const std::optional<int> index = BookNames::canonicalIndex(QString::fromStdString(verse.book));
        // Stops before the optional is dereferenced; a book name without a canonical index has no
        // place in the map.
        ASSERT_TRUE(index.has_value()) << verse.book;
        lastChapter[*index] = std::max(lastChapter[*index], verse.chapter);
    }
    // The loop below visits only books found in the text, so a book missing from it would go
    // unchecked without this count.
    ASSERT_EQ(lastChapter.size(), 66u);
    for (const auto &[index, chapters] : lastChapter)
        EXPECT_EQ(ProgressService::chapterCount(index), chapters) << "canonical index " << index;
}

TEST_F(ProgressServiceTest, StoredKeysAndValuesAreNormalisedOnReading)
{
    // A chapter part made only of zeros is cut off on reading, while zeros that belong to a number
    // such as 10 or 100 stay. Entries whose value is not text are dropped. The eight keys
    // therefore come down to five, with "12.00" and "12.0" falling together as "12".
    box->write(kCompleted, QJsonObject{
                               {QStringLiteral("7.0"), QStringLiteral("d")},     // reads as "7"
                               {QStringLiteral("12.00"), QStringLiteral("d")},   // also "12"
                               {QStringLiteral("12.0"), QStringLiteral("d")},    // the same key again
                               {QStringLiteral("12.10"), QStringLiteral("d")},   // stays: 1 Chronicles 10
                               {QStringLiteral("0.100"), QStringLiteral("d")},   // stays, beyond Genesis
                               {QStringLiteral("18.1"), 5},                      // not text: dropped
                               {QStringLiteral("18.2"), QJsonValue()},           // null: dropped
                               {QStringLiteral("18.3"), QStringLiteral("d")},
                           });
    EXPECT_EQ(progress.getTotalCompletedChapters(), 5);  // 7, 12, 12.10, 0.100, 18.3
    const QList<int> counts = progress.getCanonicalProgress();
    // The total counts keys, but the list per book counts only chapters that exist. "0.100" lies
    // beyond the 50 chapters of Genesis and "7" names no chapter, so both books stay at 0, and
    // book 12 gets 1 from "12.10" alone.
    EXPECT_EQ(counts.at(0), 0);
    EXPECT_EQ(counts.at(7), 0);
    EXPECT_EQ(counts.at(12), 1);
    EXPECT_EQ(counts.at(18), 1);
    EXPECT_TRUE(progress.isChapterCompleted(12, 10));
    EXPECT_FALSE(progress.isChapterCompleted(12, 1));
    EXPECT_FALSE(progress.isChapterCompleted(18, 1));

    // The next write replaces the stored map with its normalised form.
    progress.markChapterCompleted(18, 4);
    EXPECT_EQ(keysOf(stored()), (QStringList{"0.100", "12", "12.10", "18.3", "18.4", "7"}));
}

TEST_F(ProgressServiceTest, StoredValueThatIsNotAMapReadsAsNoProgress)
{
    const QJsonValue badValues[] = {QJsonValue(QStringLiteral("0.1")), QJsonValue(QJsonArray{"0.1"}),
                                    QJsonValue(3), QJsonValue(true), QJsonValue()};
    for (const QJsonValue &bad : badValues) {
        // A JSON document holds an object or an array at its root, so the bare value is wrapped in
        // an array to be printed.
        SCOPED_TRACE(QJsonDocument(QJsonArray{bad}).toJson(QJsonDocument::Compact).toStdString());
        // Also overwrites the mark left by the previous round, so each bad value starts from the
        // same state.
        box->write(kCompleted, bad);
        EXPECT_EQ(progress.getTotalCompletedChapters(), 0);
        EXPECT_EQ(progress.getCompletedBookCount(), 0);
        EXPECT_EQ(progress.getFullProgressMap(), QJsonObject());
        EXPECT_FALSE(progress.isChapterCompleted(0, 1));

        progress.markChapterCompleted(30, 1);
        // Marking replaces the unusable value with a new map that holds just this chapter.
        EXPECT_EQ(stored().toObject(), (QJsonObject{{QStringLiteral("30.1"), QStringLiteral("2025-03-07")}}));
    }
}

TEST_F(ProgressServiceTest, FullProgressMapGroupsChaptersByBookInNumericOrder)
{
    EXPECT_EQ(progress.getFullProgressMap(), QJsonObject());

    // Marked out of order on purpose: 23, 1, 119, 3. Sorted as text they would come out as 1, 119,
    // 23, 3, so the expected 1, 3, 23, 119 proves a numeric sort.
    progress.markChapterCompleted(18, 23);
    progress.markChapterCompleted(0, 2);
    progress.markChapterCompleted(18, 1);
    progress.markChapterCompleted(18, 119);
    progress.markChapterCompleted(18, 3);
    // The lambda runs at once: it copies the stored map, adds three keys that do not name a book
    // and a chapter, and the result is written back over the original.
    box->write(kCompleted, [&] {
        QJsonObject map = stored().toObject();
        map.insert(QStringLiteral("7.0"), QStringLiteral("d"));    // one part after reading: skipped
        map.insert(QStringLiteral("1.x"), QStringLiteral("d"));    // chapter not a number: skipped
        map.insert(QStringLiteral("1.2.3"), QStringLiteral("d"));  // three parts: skipped
        return map;
    }());

    const QJsonObject expected{{QStringLiteral("0"), QJsonArray{2}}, {QStringLiteral("18"), QJsonArray{1, 3, 23, 119}}};
    EXPECT_EQ(progress.getFullProgressMap(), expected);
    // What a backup file holds, byte for byte.
    EXPECT_EQ(QJsonDocument(progress.getFullProgressMap()).toJson(QJsonDocument::Compact),
              QByteArray(R"({"0":[2],"18":[1,3,23,119]})"));
}

TEST_F(ProgressServiceTest, ImportKeepsValidChaptersAndDatesThemWithTheImportDay)
{
    progress.markChapterCompleted(5, 3);
    clock.advanceDays(10);

    // Only five chapters pass. Chapter 51 of Genesis, book 66 and book "x" are outside the table,
    // and so are 0, -1 and 1e300, which is also far too large for an int. 150.0 counts as the
    // whole number 150, and the empty list for book 40 is allowed but adds no key. Such entries
    // are skipped without failing the import.
    const QJsonObject backup{
        {QStringLiteral("0"), QJsonArray{1, 2, 51}},
        {QStringLiteral("66"), QJsonArray{1}},
        {QStringLiteral("x"), QJsonArray{1}},
        {QStringLiteral("18"), QJsonArray{150.0, 0, -1, 1e300}},
        {QStringLiteral("30"), QJsonArray{1.9}},  // truncated to 1
        {QStringLiteral("05"), QJsonArray{4}},    // stored under the canonical key 5.4
        {QStringLiteral("40"), QJsonArray{}},
    };
    ASSERT_TRUE(progress.importProgress(backup).isOk());
    const QJsonObject day{{QStringLiteral("0.1"), QStringLiteral("2025-03-17")},
                          {QStringLiteral("0.2"), QStringLiteral("2025-03-17")},
                          {QStringLiteral("18.150"), QStringLiteral("2025-03-17")},
                          {QStringLiteral("30.1"), QStringLiteral("2025-03-17")},
                          {QStringLiteral("5.4"), QStringLiteral("2025-03-17")}};
    EXPECT_EQ(stored().toObject(), day);
    EXPECT_FALSE(progress.isChapterCompleted(5, 3));  // replaced, not merged
    // One change for the mark and one for the whole import, not one per imported chapter.
    EXPECT_EQ(changes, 2);
}

TEST_F(ProgressServiceTest, ImportRoundTripsTheFullProgressMap)
{
    for (auto [index, chapter] : {std::pair{0, 1}, {0, 50}, {18, 119}, {65, 22}, {30, 1}})
        progress.markChapterCompleted(index, chapter);
    const QJsonObject exported = progress.getFullProgressMap();
    // Without this, an import that did nothing would still leave the old marks in place and pass
    // the comparison.
    progress.clearAllProgress();
    ASSERT_TRUE(progress.importProgress(exported).isOk());
    EXPECT_EQ(progress.getFullProgressMap(), exported);
    // Only Obadiah, with its single chapter, is complete; the other books have one or two marks
    // each.
    EXPECT_EQ(progress.getCompletedBookCount(), 1);

    // An empty backup is valid and replaces the map like any other, so it wipes the progress.
    ASSERT_TRUE(progress.importProgress(QJsonObject()).isOk());
    EXPECT_EQ(progress.getTotalCompletedChapters(), 0);
}

TEST_F(ProgressServiceTest, MalformedImportFailsAndLeavesTheStoreUntouched)
{
    progress.markChapterCompleted(0, 1);
    const QJsonValue before = stored();

    // A wrong shape fails the whole import, unlike a number out of range, which is only skipped.
    // The first backup has a usable list for book 0 beside the bad value for book 18, so storing
    // entries before all are checked would show up as a changed map.
    const QJsonObject malformed[] = {
        {{QStringLiteral("0"), QJsonArray{2}}, {QStringLiteral("18"), 5}},
        {{QStringLiteral("0"), QJsonArray{2, QStringLiteral("3")}}},
        {{QStringLiteral("x"), QJsonArray{QJsonValue()}}},  // even for a book that would be dropped
        {{QStringLiteral("0"), QJsonObject{{QStringLiteral("1"), 1}}}},
    };
    for (const QJsonObject &backup : malformed) {
        SCOPED_TRACE(QJsonDocument(backup).toJson(QJsonDocument::Compact).toStdString());
        const Status status = progress.importProgress(backup);
        EXPECT_FALSE(status.isOk());
        EXPECT_FALSE(status.message().isEmpty());
        EXPECT_EQ(stored(), before);
    }
    // Only the mark made at the start; failed imports emit nothing.
    EXPECT_EQ(changes, 1);
}

TEST_F(ProgressServiceTest, ClearErasesTheWholeBoxAndPersists)
{
    // A key that has nothing to do with progress, to show that clearing empties the box and does
    // not just remove the chapter map.
    box->write(QStringLiteral("other"), 1);
    progress.markChapterCompleted(0, 1);
    progress.clearAllProgress();
    EXPECT_TRUE(box->snapshot().isEmpty());
    EXPECT_EQ(changes, 2);

    progress.markChapterCompleted(65, 22);
    // Brings the mark to disk before a second store opens the same directory; the first store is
    // still alive, so its destruction cannot be what saves it.
    store.flushAll();
    BoxStore reopened(dir.path());
    ProgressService again(reopened.open(QStringLiteral("chapter_progress")), nullptr, &clock);
    EXPECT_TRUE(again.isChapterCompleted(65, 22));
    EXPECT_EQ(again.getTotalCompletedChapters(), 1);
}

TEST_F(ProgressServiceTest, DisplayableProgressListsTheBooksTheTranslationNames)
{
    EXPECT_TRUE(progress.getDisplayableProgress().isEmpty());  // no database

    // A translation with only the first two books of the canon.
    const QString assets = dir.path() + QStringLiteral("/assets");
    QDir().mkpath(assets + QStringLiteral("/bible"));
    QJsonArray verses;
    // One verse per book is enough to make the translation name it. The totals of 50 and 40
    // expected below therefore come from the chapter table and not from the verses present.
    for (const char *book : {"Genesis", "Exodus"}) {
        verses.append(QJsonObject{{QStringLiteral("book_name"), QString::fromLatin1(book)},
                                  {QStringLiteral("chapter"), 1},
                                  {QStringLiteral("verse"), 1},
                                  {QStringLiteral("text"), QStringLiteral("text")}});
    }
    QFile asset(assets + QStringLiteral("/bible/kjv_strongs.json"));
    ASSERT_TRUE(asset.open(QIODevice::WriteOnly));
    asset.write(QJsonDocument(QJsonObject{{QStringLiteral("verses"), verses}}).toJson());
    // Closing flushes the buffered text, so the database finds the complete file when it opens.
    asset.close();

    BibleDatabase db(dir.path() + QStringLiteral("/bible.db"), assets, store.defaultBox());
    ASSERT_TRUE(db.open().isOk());
    // A second service on the same box: it shares the stored map with the fixture's service and
    // adds the database that supplies the book names.
    ProgressService withDb(box, &db, &clock);
    withDb.markChapterCompleted(1, 3);
    withDb.markChapterCompleted(1, 40);
    withDb.markChapterCompleted(2, 1);  // Leviticus: counted, but the translation has no name for it

    const QVariantList rows = withDb.getDisplayableProgress();
    // Genesis is listed although nothing in it is marked, and Leviticus is missing although it has
    // a mark: the translation's books decide the rows.
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap genesis = rows.at(0).toMap();
    const QVariantMap exodus = rows.at(1).toMap();
    EXPECT_EQ(genesis.value(QStringLiteral("canonicalIndex")).toInt(), 0);
    EXPECT_EQ(genesis.value(QStringLiteral("name")).toString(), QStringLiteral("Genesis"));
    EXPECT_EQ(genesis.value(QStringLiteral("completed")).toInt(), 0);
    EXPECT_EQ(genesis.value(QStringLiteral("total")).toInt(), 50);
    EXPECT_EQ(exodus.value(QStringLiteral("canonicalIndex")).toInt(), 1);
    EXPECT_EQ(exodus.value(QStringLiteral("name")).toString(), QStringLiteral("Exodus"));
    EXPECT_EQ(exodus.value(QStringLiteral("completed")).toInt(), 2);
    EXPECT_EQ(exodus.value(QStringLiteral("total")).toInt(), 40);
}
