/*
 * Runs VerseActionProvider on real boxes and a real verse database in a temporary folder, with
 * just the reporter and the clock replaced. The fixture writes a small translation, opens a
 * Session on it and lets tests select verses and apply annotations. Results are checked in memory
 * through actions(), in the box through storedActions(), and on disk through reopen(), which
 * flushes and starts a new Session on the same folder. Records sit under keys of book, chapter and
 * sorted verses, and their order in the store is part of what is tested, so expected lists are
 * compared in order.
 */
#include "TestSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <mutex>
#include <ostream>

// Lives in the global namespace because QString does; that is where GoogleTest looks for the
// printer of a QString.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tessarine {
// Shows records in failed compares as JSON and has to share VerseAction's namespace to be found.
void PrintTo(const VerseAction &action, std::ostream *os)
{
    *os << QJsonDocument(action.toJson()).toJson(QJsonDocument::Compact).constData();
}
} // namespace tessarine

using namespace tessarine;
using Entry = VerseActionProvider::Entry;

namespace {

const QString kGenesis = QStringLiteral("Genesis");
const QString kExodus = QStringLiteral("Exodus");
const QString kKjv = QStringLiteral("KJV");
const QString kGreen = QStringLiteral("#03c93e");
const QString kGold = QStringLiteral("#e4b301");

// Used both to write the test translation and to state what is expected from it, so the two cannot
// drift apart.
QString text(int verse)
{
    return QStringLiteral("Text %1.").arg(verse);
}

// Genesis 1 has verses 1 to 60 whose text is "Text <n>."; a few other
// chapters exist so book and chapter matching can be told apart.
QByteArray assetJson()
{
    QJsonArray verses;
    auto add = [&](const QString &book, int chapter, int verse) {
        verses.append(QJsonObject{{QStringLiteral("book_name"), book},
                                  {QStringLiteral("chapter"), chapter},
                                  {QStringLiteral("verse"), verse},
                                  {QStringLiteral("text"), text(verse)}});
    };
    for (int v = 1; v <= 60; ++v)
        add(kGenesis, 1, v);
    add(kGenesis, 2, 4);
    add(kExodus, 1, 4);
    return QJsonDocument(QJsonObject{{QStringLiteral("name"), QStringLiteral("King James Test")},
                                     {QStringLiteral("verses"), verses}})
        .toJson();
}

// Most tests stay in Genesis 1, so rows give just verses and fields; the few that need another
// book or chapter build VerseAction directly.
VerseAction rec(QList<int> verses, VerseAction::Fields fields = {})
{
    return VerseAction(kGenesis, 1, std::move(verses), std::move(fields));
}

// What the provider stores for a verse it captured itself.
VerseAction::Fields captured(int verse)
{
    return {.savedVerseText = text(verse), .translationKey = kKjv};
}

// Stands in for the badge side: it keeps the reported ids in order and, if a badge name is set,
// unlocks it at once through the callback. With no name set it just records.
class FakeReporter : public ActionReporter
{
public:
    void markActionCompleted(const QString &actionId, const BadgeCallback &onUnlocked) override
    {
        calls.append(actionId);
        // The callback is optional for callers, so it is tested before use.
        if (onUnlocked && !badgeToUnlock.isEmpty())
            onUnlocked(badgeToUnlock);
    }
    bool hasCompletedAction(const QString &actionId) const override { return calls.contains(actionId); }

    QStringList calls;
    QString badgeToUnlock;
};

// One run of the application: its boxes, its database and its provider.
struct Session
{
    // Members are built in the order of their declaration: the store first, because the database
    // and the box are taken from it, then the provider, which uses both. They are destroyed in
    // reverse, so the provider goes while its box and database still exist. Moving a member
    // declaration breaks this.
    Session(const QString &root, ActionReporter *reporter, Clock *clock, const QString &dbPath)
        : store(root + QStringLiteral("/boxes")),
          db(dbPath, root + QStringLiteral("/assets"), store.defaultBox()),
          box(store.open(QStringLiteral("verse_actions"))),
          provider(box, &db, reporter, clock)
    {
    }

    BoxStore store;
    BibleDatabase db;
    // Belongs to the store; the session only borrows it.
    KeyValueBox *box;
    VerseActionProvider provider;
};

} // namespace

// Owns the folder, the log and the current Session. Tests go through the accessors and do not keep
// what they return across reopen(), because the provider, database and box are then new objects.
class VerseActionProviderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The translation has to be on disk before reopen() hands this folder to the database.
        QDir().mkpath(root() + QStringLiteral("/assets/bible"));
        QFile asset(root() + QStringLiteral("/assets/bible/kjv_strongs.json"));
        ASSERT_TRUE(asset.open(QIODevice::WriteOnly));
        asset.write(assetJson());
        asset.close();
        // Set before the session opens, so lines logged while it loads are caught as well.
        setLogSink([this](const QString &line) {
            std::lock_guard lock(m_logMutex);
            m_logs.append(line);
        });
        reopen();
    }

    void TearDown() override
    {
        // The sink uses this fixture, so it is removed first; whatever the session logs while it
        // shuts down no longer comes here.
        setLogSink(nullptr);
        m_session.reset();
    }

    QString root() const { return m_dir.path(); }

    // Ends the current run (every write reaches the disk) and starts a new
    // one on the same folder.
    void reopen(QString dbPath = {})
    {
        // Flushed while the session still exists, so that the next one finds the writes of this
        // one on disk.
        if (m_session)
            m_session->store.flushAll();
        // Done before the new session is made. Assigning alone would build the new one while the
        // old one still had the same files open.
        m_session.reset();
        if (dbPath.isEmpty())
            dbPath = root() + QStringLiteral("/tessarine.db");
        m_session = std::make_unique<Session>(root(), &reporter, &clock, dbPath);
        m_changes = 0;
        // Connected after construction, so signals sent during loading are not counted and each
        // run starts at 0.
        QObject::connect(&m_session->provider, &VerseActionProvider::changed, [this] { ++m_changes; });
    }

    VerseActionProvider &provider() { return m_session->provider; }
    BibleDatabase &db() { return m_session->db; }
    KeyValueBox *box() { return m_session->box; }
    int changes() const { return m_changes; }

    // Taps the verses in the given order. A tap toggles, so a verse that is already selected would
    // be dropped, and each tap counts as one change.
    void select(const QList<int> &verses, const QString &book = kGenesis, int chapter = 1)
    {
        for (int v : verses)
            provider().toggleVerseSelection(book, chapter, v);
    }

    // The keys in store order, unlike those of storedActions().
    QStringList keys()
    {
        QStringList result;
        for (const Entry &e : provider().actions())
            result.append(e.first);
        return result;
    }

    // Reads the box and not the provider's memory. QJsonObject sorts its keys, so this shows which
    // records were saved but not their order.
    QJsonObject storedActions() { return box()->read(QStringLiteral("actions")).toObject(); }

    QStringList logs()
    {
        std::lock_guard lock(m_logMutex);
        return m_logs;
    }
    void clearLogs()
    {
        std::lock_guard lock(m_logMutex);
        m_logs.clear();
    }
    bool logged(const QString &start)
    {
        const QStringList lines = logs();
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.startsWith(start); });
    }

    // Kept in the fixture and not in the session, so reported ids outlive a reopen(). Sessions
    // hold plain pointers to it and to the clock, and the session is destroyed before either.
    FakeReporter reporter;
    // Stands still unless a test moves it, which lets a stamped date be compared exactly.
    ManualClock clock{QDateTime(QDate(2025, 3, 1), QTime(14, 2, 11, 532))};

private:
    // Declared before the session so that the folder is removed after it has closed its files.
    QTemporaryDir m_dir;
    std::unique_ptr<Session> m_session;
    int m_changes = 0;
    std::mutex m_logMutex;
    QStringList m_logs;
};

TEST_F(VerseActionProviderTest, SelectionFollowsTaps)
{
    struct Tap
    {
        QString book;
        int chapter;
        int verse;
    };
    struct Case
    {
        const char *name;
        QList<Tap> taps;
        QString book;
        int chapter;
        QList<int> verses;
    };
    // A verse is toggled within one chapter; a tap in another chapter or book throws the old set
    // away and starts with that verse. Taking the last verse out leaves book and chapter set, so
    // only hasSelection() tells that nothing is selected.
    const Case cases[] = {
        {"two verses", {{kGenesis, 1, 3}, {kGenesis, 1, 5}}, kGenesis, 1, {3, 5}},
        {"tapping again removes", {{kGenesis, 1, 3}, {kGenesis, 1, 5}, {kGenesis, 1, 3}}, kGenesis, 1, {5}},
        {"tap order is kept", {{kGenesis, 1, 5}, {kGenesis, 1, 3}, {kGenesis, 1, 4}}, kGenesis, 1, {5, 3, 4}},
        {"emptied set keeps the chapter", {{kGenesis, 1, 3}, {kGenesis, 1, 3}}, kGenesis, 1, {}},
        {"another chapter starts over", {{kGenesis, 1, 3}, {kGenesis, 1, 4}, {kGenesis, 2, 3}}, kGenesis, 2, {3}},
        {"another book starts over", {{kGenesis, 1, 3}, {kExodus, 1, 4}}, kExodus, 1, {4}},
    };
    for (const Case &c : cases) {
        provider().clearSelection();
        // Taken after clearSelection(), which sends a change of its own.
        const int before = changes();
        for (const Tap &t : c.taps)
            provider().toggleVerseSelection(t.book, t.chapter, t.verse);
        EXPECT_EQ(changes() - before, c.taps.size()) << c.name;
        EXPECT_EQ(provider().selectedBook(), std::optional(c.book)) << c.name;
        EXPECT_EQ(provider().selectedChapter(), std::optional(c.chapter)) << c.name;
        EXPECT_TRUE(std::ranges::equal(provider().selectedVerses(), c.verses))
            << c.name << ": " << ::testing::PrintToString(provider().selectedVerses());
        EXPECT_EQ(provider().hasSelection(), !c.verses.isEmpty()) << c.name;
        // The same verse number one chapter on, or in a book of another name, must not count as
        // selected.
        for (int v : c.verses) {
            EXPECT_TRUE(provider().isVerseSelected(c.book, c.chapter, v)) << c.name;
            EXPECT_FALSE(provider().isVerseSelected(c.book, c.chapter + 1, v)) << c.name;
            EXPECT_FALSE(provider().isVerseSelected(c.book + QStringLiteral("x"), c.chapter, v)) << c.name;
        }
    }

    const int before = changes();
    provider().clearSelection();
    EXPECT_EQ(changes(), before + 1);
    EXPECT_EQ(provider().selectedBook(), std::nullopt);
    EXPECT_EQ(provider().selectedChapter(), std::nullopt);
    // The last row left Exodus 1:4 selected, so this asks about a verse that was selected until
    // the clear.
    EXPECT_FALSE(provider().isVerseSelected(kExodus, 1, 4));
}

TEST_F(VerseActionProviderTest, HighlightingTheSelectionMakesOneRecordPerVerse)
{
    // Tapped as 5, 3: the new records follow tap order and not verse order.
    select({5, 3});
    provider().applyHighlightToSelection(kGreen);

    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Genesis|1|5"), QStringLiteral("Genesis|1|3")}));
    // The record carries the verse text and translation of the moment it was made, and no date: a
    // highlight does not stamp updatedAt.
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|3")),
              rec({3}, {.highlightColor = kGreen, .savedVerseText = text(3), .translationKey = kKjv}));
    // Applying uses the selection up, book and chapter included.
    EXPECT_FALSE(provider().hasSelection());
    EXPECT_EQ(provider().selectedBook(), std::nullopt);
    EXPECT_EQ(changes(), 3); // two taps, one apply
    EXPECT_TRUE(storedActions().contains(QStringLiteral("Genesis|1|5")));
    EXPECT_TRUE(logged(QStringLiteral("SAVED VERSE ACTIONS JSON: {\"Genesis|1|5\":{\"book\":\"Genesis\",")));

    // Highlighting again refreshes the captured text and translation and
    // keeps whatever else the record holds.
    provider().applyNoteToVerse(kGenesis, 1, 3, QStringLiteral("Light"));
    // The database holds no such translation, so the next highlight finds no text. The record then
    // takes the new key and an empty text; it does not keep the old text beside the new key.
    db().setActiveTranslationKey(QStringLiteral("XYZ"));
    select({3});
    provider().applyHighlightToSelection(kGold);
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|3")),
              rec({3},
                  {.highlightColor = kGold,
                   .note = QStringLiteral("Light"),
                   .savedVerseText = QString(),
                   .translationKey = QStringLiteral("XYZ")}));
}

TEST_F(VerseActionProviderTest, RemovingTheHighlightDropsRecordsLeftEmpty)
{
    // A null colour and an empty one both mean removal and must end the same way.
    const std::optional<QString> removals[] = {std::nullopt, QString()};
    for (const std::optional<QString> &removal : removals) {
        provider().clearAllActions();
        select({3, 5, 7});
        provider().applyHighlightToSelection(kGreen);
        // The note moves the record of verse 3 to the end of the store, which is why 7 comes
        // before 3 in the expected keys.
        provider().applyNoteToVerse(kGenesis, 1, 3, QStringLiteral("Keep"));

        // Three outcomes at once: 3 keeps its record because of the note, 5 has nothing left and
        // is dropped, and 9 had no record and must not get one.
        select({3, 5, 9});
        provider().applyHighlightToSelection(removal);

        EXPECT_EQ(keys(), (QStringList{QStringLiteral("Genesis|1|7"), QStringLiteral("Genesis|1|3")}));
        EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|3")),
                  rec({3}, {.note = QStringLiteral("Keep"), .savedVerseText = text(3), .translationKey = kKjv}));
        EXPECT_FALSE(storedActions().contains(QStringLiteral("Genesis|1|5")));
        EXPECT_EQ(provider().getHighlightCount(), 1);
        EXPECT_FALSE(provider().hasSelection());
    }
}

TEST_F(VerseActionProviderTest, ApplyingWithoutASelectionDoesNothing)
{
    provider().toggleVerseSelection(kGenesis, 1, 3);
    // The second tap empties the set but leaves the chapter chosen, so a check for a chosen
    // chapter alone would let the calls below through.
    provider().toggleVerseSelection(kGenesis, 1, 3); // chapter selected, no verse
    const int before = changes();

    provider().applyHighlightToSelection(kGreen);
    provider().applyBookmarkToSelection();
    provider().applyNoteToSelection(QStringLiteral("note"));

    EXPECT_TRUE(provider().actions().isEmpty());
    EXPECT_EQ(changes(), before);
    EXPECT_TRUE(logs().contains(QStringLiteral("applyHighlightToSelection: No valid selection")));
    // Not even an empty object was written: a call that does nothing must not create the entry.
    EXPECT_FALSE(box()->hasData(QStringLiteral("actions")));
}

TEST_F(VerseActionProviderTest, BookmarkingSeveralVersesTogglesOneGroup)
{
    // Tapped out of order on purpose: key, verses and captured text all come out sorted, so the
    // same verses lead to the same group however they are tapped.
    select({5, 3, 4});
    provider().applyBookmarkToSelection();

    // Several verses make one record with the texts joined by blanks, in contrast to highlighting,
    // which makes a record for each verse.
    const VerseAction group = rec({3, 4, 5},
                                  {.isBookmarked = true,
                                   .groupStartVerse = 3,
                                   .savedVerseText = QStringLiteral("Text 3. Text 4. Text 5."),
                                   .translationKey = kKjv});
    EXPECT_EQ(provider().actions(), (QList<Entry>{{QStringLiteral("Genesis|1|3,4,5"), group}}));
    EXPECT_FALSE(provider().hasSelection());
    EXPECT_EQ(provider().getBookmarkCount(), 1);

    // A note on the same verses joins the group; the bookmark then toggles
    // off without losing the note.
    select({4, 5, 3});
    provider().applyNoteToSelection(QStringLiteral("Creation"));
    select({3, 4, 5});
    // Switching off stores false and does not clear the field; the note keeps the record alive.
    provider().applyBookmarkToSelection();
    EXPECT_EQ(provider().actions(),
              (QList<Entry>{{QStringLiteral("Genesis|1|3,4,5"),
                             group.withIsBookmarked(false).withNote(QStringLiteral("Creation"))}}));

    select({3, 5, 4});
    // An empty note clears the note. With the bookmark already false nothing is left, so the group
    // is removed from memory and box.
    provider().applyNoteToSelection(QString());
    EXPECT_TRUE(provider().actions().isEmpty());
    EXPECT_TRUE(storedActions().isEmpty());
    // Group annotations are not reported to the badge side.
    EXPECT_TRUE(reporter.calls.isEmpty());
}

TEST_F(VerseActionProviderTest, ANoteOnOneVerseTakesItOutOfItsGroups)
{
    // Verse 4 gets a record of its own first and then joins a group, so the note below has to deal
    // with both.
    select({4});
    provider().applyHighlightToSelection(kGreen);
    select({3, 4, 5});
    provider().applyBookmarkToSelection();

    provider().applyNoteToVerse(kGenesis, 1, 4, QStringLiteral("Mine"));

    // The group goes on as 3,5 under a new key and keeps the text captured for all three verses.
    // Verse 4 keeps its colour and gains the note, but does not inherit the group's bookmark. Both
    // records are appended, the rest of the group first.
    const QList<Entry> expected{
        {QStringLiteral("Genesis|1|3,5"),
         rec({3, 5},
             {.isBookmarked = true,
              .groupStartVerse = 3,
              .savedVerseText = QStringLiteral("Text 3. Text 4. Text 5."),
              .translationKey = kKjv})},
        {QStringLiteral("Genesis|1|4"),
         rec({4}, {.highlightColor = kGreen, .note = QStringLiteral("Mine"), .savedVerseText = text(4), .translationKey = kKjv})},
    };
    EXPECT_EQ(provider().actions(), expected);
    EXPECT_EQ(storedActions().keys(), (QStringList{QStringLiteral("Genesis|1|3,5"), QStringLiteral("Genesis|1|4")}));

    // A group losing its first verse starts at the next one.
    select({7, 8});
    provider().applyNoteToSelection(QStringLiteral("Pair"));
    // Takes 7 out of the pair: the rest becomes 8 with group start 8, still holding the note and
    // the text of both verses. Verse 7 starts a record with the bookmark alone, and the pair's
    // note does not follow it.
    provider().applyBookmarkToVerse(kGenesis, 1, 7, true);
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|8")),
              rec({8},
                  {.note = QStringLiteral("Pair"),
                   .groupStartVerse = 8,
                   .savedVerseText = QStringLiteral("Text 7. Text 8."),
                   .translationKey = kKjv}));
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|7")),
              rec({7}, {.isBookmarked = true, .savedVerseText = text(7), .translationKey = kKjv}));

    // Clearing only removes what the verse's own record held.
    provider().applyNoteToVerse(kGenesis, 1, 4, QString());
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|4")),
              rec({4}, {.highlightColor = kGreen, .savedVerseText = text(4), .translationKey = kKjv}));
    // The bookmark was all this record had, as the captured text does not count, so the record
    // goes.
    provider().applyBookmarkToVerse(kGenesis, 1, 7, false);
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|7")), std::nullopt);
}

TEST_F(VerseActionProviderTest, TogglingAVerseBookmarkedThroughAGroup)
{
    select({3, 4, 5});
    provider().applyBookmarkToSelection();

    select({4});
    // The toggle looks at the verse's own record and not at the group. Verse 4 has none yet, so
    // the first call leaves the group and sets a bookmark of its own, although the verse already
    // showed as bookmarked.
    provider().applyBookmarkToSelection();
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Genesis|1|3,5"), QStringLiteral("Genesis|1|4")}));
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|4")),
              rec({4}, {.isBookmarked = true, .savedVerseText = text(4), .translationKey = kKjv}));
    EXPECT_FALSE(provider().hasSelection());

    select({4});
    // Now its own bookmark is on, so it is switched off and the emptied record removed. The rest
    // of the group keeps its bookmark, which is the one counted below.
    provider().applyBookmarkToSelection();
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Genesis|1|3,5")}));
    EXPECT_EQ(provider().getBookmarkCount(), 1);
}

TEST_F(VerseActionProviderTest, MergedViewOfAVerse)
{
    const QDateTime early(QDate(2025, 1, 1), QTime(10, 0));
    const QDateTime late(QDate(2025, 1, 2), QTime(10, 0));
    struct Case
    {
        const char *name;
        QList<Entry> records;
        std::optional<VerseAction> expected; // for verse 4 of Genesis 1
    };
    // The view takes each field from the verse's own record first, then from the groups in store
    // order; an own false counts as set and hides a group's true. Verses are joined and sorted,
    // and the latest date wins. The group start is the earliest start among records with a
    // bookmark or note: 2 from {2,3,4} against 4 from the own note. With {3,4} just coloured and
    // {4,5} noted it is 4. Without such a record it is the smallest verse.
    const Case cases[] = {
        {"own highlight and a bookmarked group",
         {{QStringLiteral("Genesis|1|4"), rec({4}, {.highlightColor = kGreen})},
          {QStringLiteral("Genesis|1|3,4,5"), rec({3, 4, 5}, {.isBookmarked = true})}},
         rec({3, 4, 5}, {.highlightColor = kGreen, .isBookmarked = true, .groupStartVerse = 3})},
        {"own false hides the group's bookmark",
         {{QStringLiteral("Genesis|1|3,4,5"), rec({3, 4, 5}, {.isBookmarked = true})},
          {QStringLiteral("Genesis|1|4"), rec({4}, {.highlightColor = kGreen, .isBookmarked = false})}},
         rec({3, 4, 5}, {.highlightColor = kGreen, .isBookmarked = false, .groupStartVerse = 3})},
        {"own note wins, earliest marker",
         {{QStringLiteral("Genesis|1|2,3,4"), rec({2, 3, 4}, {.note = QStringLiteral("group")})},
          {QStringLiteral("Genesis|1|4"), rec({4}, {.note = QStringLiteral("own")})}},
         rec({2, 3, 4}, {.note = QStringLiteral("own"), .groupStartVerse = 2})},
        {"no own record: groups in store order",
         {{QStringLiteral("Genesis|1|3,4"), rec({3, 4}, {.highlightColor = kGold})},
          {QStringLiteral("Genesis|1|4,5"), rec({4, 5}, {.highlightColor = kGreen, .note = QStringLiteral("n")})}},
         rec({3, 4, 5}, {.highlightColor = kGold, .note = QStringLiteral("n"), .groupStartVerse = 4})},
        {"group start kept by a group whose marker is later",
         {{QStringLiteral("Genesis|1|3,4,5"), rec({3, 4, 5}, {.isBookmarked = true, .groupStartVerse = 5})}},
         rec({3, 4, 5}, {.isBookmarked = true, .groupStartVerse = 5})},
        {"no marker: smallest verse, no tags or captured text",
         {{QStringLiteral("Genesis|1|2,4"), rec({2, 4}, {.tags = QStringList{QStringLiteral("t")}})},
          {QStringLiteral("Genesis|1|4"), rec({4}, captured(4)).withHighlightColor(kGreen)}},
         rec({2, 4}, {.highlightColor = kGreen, .groupStartVerse = 2})},
        {"latest date",
         {{QStringLiteral("Genesis|1|4"), rec({4}, {.note = QStringLiteral("n"), .updatedAt = early})},
          {QStringLiteral("Genesis|1|4,5"), rec({4, 5}, {.updatedAt = late})},
          {QStringLiteral("Genesis|1|3,4"), rec({3, 4}, {.updatedAt = early})}},
         rec({3, 4, 5}, {.note = QStringLiteral("n"), .updatedAt = late, .groupStartVerse = 4})},
        {"other chapters and books do not count",
         {{QStringLiteral("Genesis|2|4"), VerseAction(kGenesis, 2, {4}, {.isBookmarked = true})},
          {QStringLiteral("Exodus|1|4"), VerseAction(kExodus, 1, {4}, {.isBookmarked = true})},
          {QStringLiteral("Genesis|1|5"), rec({5}, {.isBookmarked = true})}},
         std::nullopt},
    };
    for (const Case &c : cases) {
        // Importing replaces the records, so nothing of the previous row is left in the view.
        provider().importActions(c.records);
        EXPECT_EQ(provider().getActionForVerse(kGenesis, 1, 4), c.expected) << c.name;
    }
}

TEST_F(VerseActionProviderTest, RemovingFromAVerse)
{
    // Covers the places verse 4 can appear in, its own record and two groups, plus a group without
    // it that must stay untouched.
    const QList<Entry> records{
        {QStringLiteral("Genesis|1|4"),
         rec({4}, {.highlightColor = kGreen, .isBookmarked = true, .note = QStringLiteral("own")})},
        {QStringLiteral("Genesis|1|3,4,5"), rec({3, 4, 5}, {.isBookmarked = true, .note = QStringLiteral("group")})},
        {QStringLiteral("Genesis|1|4,5"), rec({4, 5}, {.highlightColor = kGold, .isBookmarked = true})},
        {QStringLiteral("Genesis|1|6,7"), rec({6, 7}, {.isBookmarked = true, .note = QStringLiteral("far")})},
    };
    // Pairs a changed record with the key it had: these operations edit in place and must keep
    // both key and position.
    auto with = [&](int index, const VerseAction &action) { return Entry{records[index].first, action}; };

    struct Case
    {
        const char *name;
        void (VerseActionProvider::*op)(const QString &, int, int);
        QList<Entry> expected;
    };
    // A bookmark or note is removed from each record that contains the verse, so a group loses it
    // for all its verses and is not split. A bookmark becomes false while a note is cleared. The
    // highlight goes from the verse's own record alone: the colour of the group 4,5 stays.
    const Case cases[] = {
        {"bookmark",
         &VerseActionProvider::removeBookmarkFromVerse,
         {with(0, records[0].second.withIsBookmarked(false)), with(1, records[1].second.withIsBookmarked(false)),
          with(2, records[2].second.withIsBookmarked(false)), records[3]}},
        {"note",
         &VerseActionProvider::removeNoteFromVerse,
         {with(0, records[0].second.withNote(std::nullopt)), with(1, records[1].second.withNote(std::nullopt)),
          records[2], records[3]}},
        {"highlight",
         &VerseActionProvider::removeHighlightFromVerse,
         {with(0, records[0].second.withHighlightColor(std::nullopt)), records[1], records[2], records[3]}},
    };
    for (const Case &c : cases) {
        provider().importActions(records);
        // Three records may change, yet one call sends one signal.
        const int before = changes();
        (provider().*c.op)(kGenesis, 1, 4);
        EXPECT_EQ(provider().actions(), c.expected) << c.name;
        EXPECT_EQ(changes(), before + 1) << c.name;
        EXPECT_EQ(storedActions().size(), c.expected.size()) << c.name;
    }

    // The note removal above left the group "Genesis|1|3,4,5" with only its
    // bookmark, so it stays; one holding nothing else goes.
    provider().importActions({{QStringLiteral("Genesis|1|3,4"), rec({3, 4}, {.note = QStringLiteral("n")})}});
    provider().removeNoteFromVerse(kGenesis, 1, 3);
    EXPECT_TRUE(provider().actions().isEmpty());
    EXPECT_TRUE(storedActions().isEmpty());
}

// Saving reuses each unchanged record's text; a record changed, grown or
// removed must still reach the box as it is in memory, in store order.
TEST_F(VerseActionProviderTest, TheStoredRecordsFollowEveryKindOfChange)
{
    // Starts from three saved records so that the steps below mix changed texts with unchanged
    // ones in one document.
    provider().importActions({
        {QStringLiteral("Genesis|1|1"), rec({1}, {.isBookmarked = true})},
        {QStringLiteral("Genesis|1|2"), rec({2}, {.highlightColor = kGreen})},
        {QStringLiteral("Genesis|1|3"), rec({3}, {.note = QStringLiteral("first")})},
    });
    provider().removeBookmarkFromVerse(kGenesis, 1, 1);            // emptied, so removed
    provider().updateAction(rec({2}, {.highlightColor = QStringLiteral("#fd35d5")})); // changed in place
    provider().updateAction(rec({4}, {.note = QStringLiteral("added")}));             // appended
    select({3});
    provider().applyHighlightToSelection(kGreen, {});                // grown by a colour
    // Compares the JSON text of each record, so that a stale saved text shows up after the reload
    // even where just one field differs.
    const auto inMemory = [](const VerseActionProvider &p) {
        QStringList lines;
        for (const Entry &e : p.actions())
            lines << e.first + QLatin1Char('=') + QString::fromUtf8(e.second.toJsonText());
        return lines;
    };
    const QStringList before = inMemory(provider());
    ASSERT_EQ(before.size(), 3);
    // Of the three records left, 2 and 3 have a colour, and 3 and 4 have a note.
    EXPECT_EQ(provider().getHighlightCount(), 2);
    EXPECT_EQ(provider().getNoteCount(), 2);
    reopen();
    EXPECT_EQ(inMemory(provider()), before);
}

TEST_F(VerseActionProviderTest, CountsReadTheStoredRecords)
{
    // Keys need not follow the book, chapter and verse form; an import takes them as they are, and
    // counting looks at the records alone.
    provider().importActions({
        {QStringLiteral("a"), rec({1}, {.highlightColor = kGreen})},
        {QStringLiteral("b"), rec({2}, {.highlightColor = QString()})},
        {QStringLiteral("c"), rec({3}, {.isBookmarked = true})},
        {QStringLiteral("d"), rec({4}, {.isBookmarked = false, .note = QStringLiteral("x")})},
        {QStringLiteral("e"), rec({5, 6, 7, 8, 9}, {.isBookmarked = true, .note = QStringLiteral("  ")})},
        {QStringLiteral("f"), rec({10}, {.note = QString()})},
    });
    EXPECT_EQ(provider().getHighlightCount(), 2); // a stored colour counts, even an empty one
    EXPECT_EQ(provider().getBookmarkCount(), 2);  // the group of five counts once
    EXPECT_EQ(provider().getNoteCount(), 1);      // blank notes do not count
    EXPECT_EQ(VerseActionProvider::countHighlights(box()), 2);
    EXPECT_EQ(VerseActionProvider::countBookmarks(box()), 2);
    EXPECT_EQ(VerseActionProvider::countNotes(box()), 1);

    // The counts follow the box, not the provider's memory.
    box()->write(QStringLiteral("actions"),
                 QJsonObject{{QStringLiteral("x"), 5},
                             {QStringLiteral("y"), QJsonObject{{QStringLiteral("highlightColor"), kGreen}}}});
    // The number under "x" is no record and is passed over; "y" counts although it has nothing but
    // a colour, since counting does not need a complete record.
    EXPECT_EQ(provider().getHighlightCount(), 1);
    EXPECT_EQ(provider().getBookmarkCount(), 0);
    // Null in place of the object counts as no records.
    box()->write(QStringLiteral("actions"), QJsonValue());
    EXPECT_EQ(provider().getHighlightCount(), 0);
    EXPECT_EQ(VerseActionProvider::countNotes(nullptr), 0);
}

TEST_F(VerseActionProviderTest, MilestonesAreReportedFromTheFiftiethRecord)
{
    // A badge id, the field the imported records have, and the call that adds one more of that
    // kind to a verse.
    struct Case
    {
        const char *action;
        VerseAction::Fields fields;
        std::function<void(VerseActionProvider &, int verse, const BadgeCallback &)> apply;
    };
    const Case cases[] = {
        {"highlights_50",
         {.highlightColor = kGold},
         [this](VerseActionProvider &p, int verse, const BadgeCallback &cb) {
             // The highlight clears the selection, so this selects the verse again on each call
             // and does not toggle it off.
             select({verse});
             p.applyHighlightToSelection(kGreen, cb);
         }},
        {"bookmarks_50",
         {.isBookmarked = true},
         [](VerseActionProvider &p, int verse, const BadgeCallback &cb) {
             p.applyBookmarkToVerse(kGenesis, 1, verse, true, cb);
         }},
        {"notes_50",
         {.note = QStringLiteral("n")},
         [](VerseActionProvider &p, int verse, const BadgeCallback &cb) {
             p.applyNoteToVerse(kGenesis, 1, verse, QStringLiteral("note"), cb);
         }},
    };
    reporter.badgeToUnlock = QStringLiteral("collector");
    for (const Case &c : cases) {
        QList<Entry> records;
        // 48 records leave room for both sides of the limit: verse 49 makes 49 and verse 50 makes
        // 50.
        for (int v = 1; v <= 48; ++v)
            records.append({QStringLiteral("Genesis|1|%1").arg(v), rec({v}, c.fields)});
        provider().importActions(records);
        reporter.calls.clear();
        QStringList celebrated;
        const BadgeCallback onUnlocked = [&](const QString &badge) { celebrated.append(badge); };

        c.apply(provider(), 49, onUnlocked);
        // The count is of records and not of calls, so repeating the call on the same verse does
        // not bring the limit nearer.
        c.apply(provider(), 49, onUnlocked); // the same record again: still 49
        EXPECT_TRUE(reporter.calls.isEmpty()) << c.action;

        c.apply(provider(), 50, onUnlocked);
        EXPECT_EQ(reporter.calls, QStringList{QString::fromLatin1(c.action)});
        // The callback given to the apply call is passed on to the reporter, and the badge comes
        // back through it.
        EXPECT_EQ(celebrated, QStringList{QStringLiteral("collector")}) << c.action;
    }

    // Highlight and note removals check again while the count stays at 50.
    for (int v = 1; v <= 51; ++v)
        select({v});
    // Raises the highlights to 51, so that one removal lands exactly on 50.
    provider().applyHighlightToSelection(kGreen);
    reporter.calls.clear();
    select({51});
    // 51 becomes 50, which still reaches the limit and reports once more.
    provider().applyHighlightToSelection(std::nullopt);
    EXPECT_EQ(reporter.calls, QStringList{QStringLiteral("highlights_50")});
    select({50});
    // 50 becomes 49, below the limit, so the list keeps its single entry.
    provider().applyHighlightToSelection(std::nullopt);
    EXPECT_EQ(reporter.calls, QStringList{QStringLiteral("highlights_50")});

    // Bookmarking and noting groups never report, however many there are.
    QList<Entry> records;
    for (int v = 1; v <= 50; ++v)
        records.append({QStringLiteral("Genesis|1|%1").arg(v), rec({v}, {.isBookmarked = true, .note = QStringLiteral("n")})});
    // Both counts already stand at 50, so the groups below raise them to 51; silence therefore
    // comes from the kind of call and not from a count that is too low.
    provider().importActions(records);
    reporter.calls.clear();
    select({55, 56});
    provider().applyBookmarkToSelection();
    select({57, 58});
    provider().applyNoteToSelection(QStringLiteral("group"));
    EXPECT_EQ(provider().getBookmarkCount(), 51);
    EXPECT_EQ(provider().getNoteCount(), 51);
    EXPECT_TRUE(reporter.calls.isEmpty());
}

TEST_F(VerseActionProviderTest, GlobalTags)
{
    provider().addGlobalTag(QStringLiteral("  Faith \t"));
    EXPECT_EQ(provider().globalTags(), QStringList{QStringLiteral("Faith")});
    EXPECT_EQ(changes(), 1);

    // A tag is compared after its blanks are cut, so " Faith" is a repeat; repeats and blanks are
    // ignored without a change signal.
    for (const char *ignored : {"Faith", " Faith", "", "   "})
        provider().addGlobalTag(QString::fromLatin1(ignored));
    EXPECT_EQ(changes(), 1);
    provider().addGlobalTag(QStringLiteral("Hope"));
    EXPECT_EQ(box()->read(QStringLiteral("all_tags")).toArray(),
              (QJsonArray{QStringLiteral("Faith"), QStringLiteral("Hope")}));

    const VerseAction tagged = rec({3}, {.tags = QStringList{QStringLiteral("Faith")}});
    provider().updateAction(tagged);
    provider().removeGlobalTag(QStringLiteral("faith")); // exact text only
    EXPECT_EQ(provider().globalTags(), (QStringList{QStringLiteral("Faith"), QStringLiteral("Hope")}));
    // Takes the tag out of the list of choices only: the record tagged with it keeps it, as the
    // last compare of this block shows.
    provider().removeGlobalTag(QStringLiteral("Faith"));
    EXPECT_EQ(provider().globalTags(), QStringList{QStringLiteral("Hope")});
    EXPECT_EQ(box()->read(QStringLiteral("all_tags")).toArray(), QJsonArray{QStringLiteral("Hope")});
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|3")), tagged);

    // Records are independent of the tag list, and the other way round.
    provider().clearAllActions();
    EXPECT_EQ(provider().globalTags(), QStringList{QStringLiteral("Hope")});
}

TEST_F(VerseActionProviderTest, StoredGlobalTagsAreReadBack)
{
    struct Case
    {
        const char *name;
        QJsonValue stored;
        QStringList expected;
        bool error;
    };
    // Repeats are dropped with the first place kept, so B, A, B loads as B, A. A value that is no
    // list loads as empty without an error, while one wrong element gives up the whole list and
    // logs it, unlike records, where just the bad one is skipped.
    const Case cases[] = {
        {"list", QJsonArray{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("B"), QStringLiteral("A")}, false},
        {"not a list", QStringLiteral("A"), {}, false},
        {"a non-text element", QJsonArray{QStringLiteral("A"), 3}, {}, true},
    };
    for (const Case &c : cases) {
        box()->write(QStringLiteral("all_tags"), c.stored);
        // The errors are logged while the provider loads, so the log has to be emptied before
        // reopen() and not after it.
        clearLogs();
        reopen();
        EXPECT_EQ(provider().globalTags(), c.expected) << c.name;
        EXPECT_EQ(logged(QStringLiteral("Error loading global tags: ")), c.error) << c.name;
    }
}

TEST_F(VerseActionProviderTest, ANewRunSeesTheSameOrderedRecords)
{
    // Store order here is not the keys' sorted order.
    for (int v : {10, 9, 2}) {
        select({v});
        provider().applyHighlightToSelection(kGreen);
    }
    // The pair is tapped as 21, 20 but stored under 20,21, the key used below.
    select({21, 20});
    provider().applyNoteToSelection(QStringLiteral("pair"));
    // Setting tags stamps updatedAt from the clock, which the compare with clock.now() relies on.
    provider().setActionTags(*provider().actionForKey(QStringLiteral("Genesis|1|20,21")),
                             {QStringLiteral("Faith")});
    // The colour was all this record had, so it disappears, and its place at the front of the
    // store with it.
    provider().removeHighlightFromVerse(kGenesis, 1, 10);
    select({10});
    provider().applyHighlightToSelection(kGold); // removed and added again: last
    provider().addGlobalTag(QStringLiteral("Faith"));
    provider().addGlobalTag(QStringLiteral("Charity"));

    const QList<Entry> before = provider().actions();
    ASSERT_EQ(keys(), (QStringList{QStringLiteral("Genesis|1|9"), QStringLiteral("Genesis|1|2"),
                                   QStringLiteral("Genesis|1|20,21"), QStringLiteral("Genesis|1|10")}));
    EXPECT_EQ(before[2].second.updatedAt(), std::optional(clock.now()));

    reopen();
    EXPECT_EQ(provider().actions(), before);
    EXPECT_EQ(provider().globalTags(), (QStringList{QStringLiteral("Faith"), QStringLiteral("Charity")}));
    // The selection belongs to a run and is not stored.
    EXPECT_FALSE(provider().hasSelection());
}

TEST_F(VerseActionProviderTest, RecordsReadAheadCountOnlyWhileTheBoxStillHoldsTheirText)
{
    select({1});
    provider().applyHighlightToSelection(kGreen);
    // The records are read from the box without a provider, so that they can be handed to one
    // later.
    const VerseActionProvider::StoredRecords ahead = VerseActionProvider::readStoredRecords(box());
    ASSERT_EQ(ahead.entries.size(), 1);

    // Another provider on the same box, given the records read ahead: it must end up with what the
    // first one holds.
    VerseActionProvider fromAhead(box(), &db(), nullptr, &clock, nullptr, ahead);
    EXPECT_EQ(fromAhead.actions(), provider().actions());

    // The box changed after the records were read: they are read again.
    select({2});
    provider().applyNoteToSelection(QStringLiteral("later"));
    // Still gets the old snapshot with one record. Taking it unchecked would lose verse 2 in
    // memory, and the next save would then drop it from the box.
    VerseActionProvider afterChange(box(), &db(), nullptr, &clock, nullptr, ahead);
    ASSERT_EQ(provider().actions().size(), 2);
    EXPECT_EQ(afterChange.actions(), provider().actions());
}

TEST_F(VerseActionProviderTest, LoadingSkipsOnlyTheRecordsThatCannotBeRead)
{
    const QJsonObject good1 = rec({1}, {.note = QStringLiteral("one")}).toJson();
    const QJsonObject good3 = rec({3}, {.note = QStringLiteral("three")}).toJson();
    QJsonObject noBook = good1;
    noBook.remove(QStringLiteral("book"));

    // What the box holds before the load, the keys that must come out in order, and how many
    // errors are logged on the way.
    struct Case
    {
        const char *name;
        QJsonObject actions;
        QJsonValue order;
        QStringList expectedKeys;
        int skipped;
    };
    // The stored order decides first: k4, k3, k2, k1 leaves k3, k1 once the number and the record
    // without a book are skipped. Repeats, unknown keys and non-text entries in the order do
    // nothing and are not errors. Keys the order does not list follow sorted, so without any order
    // a comes before b.
    const Case cases[] = {
        {"a record without its book is skipped, the rest load in order",
         {{QStringLiteral("k1"), good1}, {QStringLiteral("k2"), noBook}, {QStringLiteral("k3"), good3}, {QStringLiteral("k4"), 5}},
         QJsonArray{QStringLiteral("k4"), QStringLiteral("k3"), QStringLiteral("k2"), QStringLiteral("k1")},
         {QStringLiteral("k3"), QStringLiteral("k1")},
         2},
        {"unlisted keys follow, unknown ones are ignored",
         {{QStringLiteral("k1"), good1}, {QStringLiteral("k3"), good3}, {QStringLiteral("k5"), good1}},
         QJsonArray{QStringLiteral("k5"), QStringLiteral("gone"), QStringLiteral("k5"), 7},
         {QStringLiteral("k5"), QStringLiteral("k1"), QStringLiteral("k3")},
         0},
        {"no order stored", {{QStringLiteral("b"), good3}, {QStringLiteral("a"), good1}}, QJsonValue(), {QStringLiteral("a"), QStringLiteral("b")}, 0},
        {"not an object at all", {}, QJsonValue(), {}, 1},
    };
    for (const Case &c : cases) {
        // A row without actions stands for a damaged entry, so a plain text is written in place of
        // the object; it counts as one error.
        box()->write(QStringLiteral("actions"), c.actions.isEmpty() ? QJsonValue(QStringLiteral("garbled")) : QJsonValue(c.actions));
        box()->write(QStringLiteral("actions_order"), c.order);
        clearLogs();
        reopen();
        EXPECT_EQ(keys(), c.expectedKeys) << c.name;
        const QStringList lines = logs();
        const auto errors = std::count_if(lines.cbegin(), lines.cend(), [](const QString &l) {
            return l.startsWith(QStringLiteral("Error loading verse actions: "));
        });
        EXPECT_EQ(errors, c.skipped) << c.name;
    }
}

TEST_F(VerseActionProviderTest, OneBadRecordCostsNothingElseAndTheOriginalIsKept)
{
    QJsonObject bad = rec({2}, {.note = QStringLiteral("two")}).toJson();
    // Text where a boolean belongs makes this one record unreadable; its note is still there, and
    // that is what the copy has to save.
    bad.insert(QStringLiteral("isBookmarked"), QStringLiteral("true"));
    box()->write(QStringLiteral("actions"),
                 QJsonObject{{QStringLiteral("Genesis|1|1"), rec({1}, {.note = QStringLiteral("one")}).toJson()},
                             {QStringLiteral("Genesis|1|2"), bad},
                             {QStringLiteral("Genesis|1|3"), rec({3}, {.note = QStringLiteral("three")}).toJson()},
                             {QStringLiteral("Genesis|1|4"), rec({4}, {.isBookmarked = true}).toJson()}});
    reopen();
    const QDir boxes(root() + QStringLiteral("/boxes"));
    const QString path = boxes.filePath(QStringLiteral("verse_actions.json"));
    // Lists the copies afresh on each call, sorted by name so that two lists can be compared.
    const auto keptCopies = [&] {
        return boxes.entryList({QStringLiteral("verse_actions.json.kept-*")}, QDir::Files, QDir::Name);
    };
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read before the next save replaces the file; the copy has to match these bytes exactly.
    const QByteArray original = file.readAll();
    file.close();

    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Genesis|1|1"), QStringLiteral("Genesis|1|3"),
                                   QStringLiteral("Genesis|1|4")}));
    // The log names the key and the field, which is enough to find the record in the copy.
    EXPECT_TRUE(logged(QStringLiteral("Error loading verse actions: record Genesis|1|2: \"isBookmarked\"")));
    EXPECT_TRUE(keptCopies().isEmpty()) << "nothing is copied before anything is written";

    // The first save drops the bad record, so the document is copied first.
    select({5});
    provider().applyHighlightToSelection(kGreen);
    // Forces the write now, so that the copy and the new document can be looked at.
    ASSERT_TRUE(box()->flush());
    QStringList kept = keptCopies();
    ASSERT_EQ(kept.size(), 1);
    // A date of eight digits and a time of six, with room for a number at the end.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^verse_actions\\.json\\.kept-\\d{8}-\\d{6}(-\\d+)?$"))
                    .match(kept.front())
                    .hasMatch())
        << kept.front().toStdString();
    QFile copy(boxes.filePath(kept.front()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), original);
    // The new document has the three readable records and the new one; verse 2 now lives in the
    // copy alone.
    EXPECT_EQ(storedActions().keys(), (QStringList{QStringLiteral("Genesis|1|1"), QStringLiteral("Genesis|1|3"),
                                                   QStringLiteral("Genesis|1|4"), QStringLiteral("Genesis|1|5")}));

    // One copy per damaged load: later saves and later runs make none.
    provider().applyNoteToVerse(kGenesis, 1, 6, QStringLiteral("six"));
    reopen();
    // Saves in a later run. The document on disk is readable by now, so this load had nothing to
    // keep.
    provider().applyNoteToVerse(kGenesis, 1, 7, QStringLiteral("seven"));
    ASSERT_TRUE(box()->flush());
    EXPECT_EQ(keptCopies(), kept);
    // Verses 1, 3, 4, 5, 6 and 7.
    EXPECT_EQ(provider().actionCount(), 6);
}

TEST_F(VerseActionProviderTest, AFailedWriteIsReportedAndTheNextOneCarriesTheChange)
{
    QStringList failures;
    // Connected to the provider of this session, so the failures have to be collected before the
    // reopen() further down replaces it.
    QObject::connect(&provider(), &VerseActionProvider::saveFailed,
                     [&](const QString &reason) { failures.append(reason); });
    // A folder where the document goes: the box cannot replace it.
    const QString path = root() + QStringLiteral("/boxes/verse_actions.json");
    // Nothing has been saved in this test yet, so the path is still free for a folder.
    ASSERT_TRUE(QDir().mkpath(path));
    clearLogs();

    provider().applyNoteToVerse(kGenesis, 1, 1, QStringLiteral("kept in memory"));
    EXPECT_FALSE(box()->flush());
    // The flush reports its failure at once, but the provider's signal is waited for, since it
    // need not have arrived by then.
    ASSERT_TRUE(tessarine::testing::waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_FALSE(failures.front().isEmpty());
    EXPECT_EQ(provider().lastSaveError(), failures.front());
    EXPECT_TRUE(logged(QStringLiteral("Error saving verse actions: ")));
    // A failed write does not undo the change in memory; that is what lets the next save carry it.
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|1"))->note(), QStringLiteral("kept in memory"));

    // Once the folder is gone the next save writes both changes and clears the error.
    ASSERT_TRUE(QDir(path).removeRecursively());
    // The whole document is written again and not just the new note, so the first one is saved
    // along with it.
    provider().applyNoteToVerse(kGenesis, 1, 2, QStringLiteral("later"));
    EXPECT_TRUE(box()->flush());
    EXPECT_TRUE(tessarine::testing::waitUntil([&] { return provider().lastSaveError().isEmpty(); }));
    // The good write clears lastSaveError() without sending another signal.
    EXPECT_EQ(failures.size(), 1);
    reopen();
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("Genesis|1|1"), QStringLiteral("Genesis|1|2")}));
}

TEST_F(VerseActionProviderTest, TheStoredDocumentKeepsStoreOrderAndTheRecordKeyOrder)
{
    // The order in which each record must write its keys. QJsonObject would sort them, so this can
    // only be checked on the bytes of the file.
    const QStringList documented{"book",      "chapter",   "verses",          "highlightColor",
                                 "isBookmarked", "note",   "tags",            "updatedAt",
                                 "groupStartVerse", "savedVerseText", "translationKey"};
    const QString path = root() + QStringLiteral("/boxes/verse_actions.json");
    // The file's "actions" and each record in it, keys in the order written.
    const auto fileOrders = [&] {
        EXPECT_TRUE(box()->flush());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QMap<QString, QStringList> orders;
        for (const auto &[objectPath, keys] : tessarine::testing::objectKeyOrders(file.readAll()))
            orders.insert(objectPath, keys);
        return orders;
    };

    // A document of an earlier build: "actions" sorted, the store order beside it.
    const QStringList storeOrder{QStringLiteral("Genesis|1|9"), QStringLiteral("Genesis|1|10"),
                                 QStringLiteral("Genesis|1|2")};
    QJsonObject actions;
    for (int v : {9, 10, 2})
        actions.insert(QStringLiteral("Genesis|1|%1").arg(v), rec({v}, {.note = QStringLiteral("n")}).toJson());
    box()->write(QStringLiteral("actions"), actions);
    box()->write(QStringLiteral("actions_order"), QJsonArray::fromStringList(storeOrder));
    reopen();
    ASSERT_EQ(keys(), storeOrder);

    // The next save writes the store order itself and drops the list.
    provider().applyNoteToVerse(kGenesis, 1, 1, QStringLiteral("one"));
    QMap<QString, QStringList> orders = fileOrders();
    // "actions" is the sole entry left: the separate order list would be a second truth that could
    // disagree with the first.
    EXPECT_EQ(orders.value(QString()), (QStringList{QStringLiteral("actions")}));
    EXPECT_EQ(orders.value(QStringLiteral("/actions")), keys());
    // Makes sure the loop below has records to look at.
    ASSERT_EQ(keys().size(), 4);
    for (const QString &key : keys())
        EXPECT_EQ(orders.value(QStringLiteral("/actions/") + key), documented) << key.toStdString();

    // And a later run reads that order back from the document alone.
    reopen();
    EXPECT_EQ(keys(), storeOrder + QStringList{QStringLiteral("Genesis|1|1")});
    // Saves without touching a record; the order in the file has to survive that kind of save too.
    provider().addGlobalTag(QStringLiteral("Faith"));
    orders = fileOrders();
    EXPECT_EQ(orders.value(QStringLiteral("/actions")), keys());
}

TEST_F(VerseActionProviderTest, ASplitGroupMeetingAnExistingKeyLosesNothing)
{
    const QString own = QStringLiteral("Genesis|1|3");
    const QString pair = QStringLiteral("Genesis|1|3,4");
    // Records to start with, an operation that takes verse 4 out of its group, the store that must
    // result, and the start of a log line, or null where the log is not checked.
    struct Case
    {
        const char *name;
        QList<Entry> records;
        std::function<void(VerseActionProvider &)> op; // always on verse 4
        QList<Entry> expected;
        const char *logStart;
    };
    // What is left of a split group may already have a record, and the two are then joined in the
    // existing one's place. The existing record wins for colour, text and translation; a losing
    // colour is logged. Different notes are joined by a blank line, equal ones kept once. Tags are
    // added without repeats, the later date and the earlier group start win, and a bookmark fills
    // an unset one, false included. For example, starts 5 and 3 give 3.
    const Case cases[] = {
        {"the rest of a group meets the verse's own record",
         {{own,
           rec({3},
               {.highlightColor = kGreen,
                .note = QStringLiteral("own"),
                .tags = QStringList{QStringLiteral("t2")},
                .updatedAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0)),
                .savedVerseText = text(3),
                .translationKey = kKjv})},
          {pair,
           rec({3, 4},
               {.isBookmarked = true,
                .note = QStringLiteral("group"),
                .tags = QStringList{QStringLiteral("t1"), QStringLiteral("t2")},
                .updatedAt = QDateTime(QDate(2025, 2, 1), QTime(9, 0)),
                .savedVerseText = QStringLiteral("Text 3. Text 4."),
                .translationKey = QStringLiteral("ASV")})}},
         [](VerseActionProvider &p) { p.applyNoteToVerse(kGenesis, 1, 4, QStringLiteral("new")); },
         {{own,
           rec({3},
               {.highlightColor = kGreen,
                .isBookmarked = true,
                .note = QStringLiteral("own\n\ngroup"),
                .tags = QStringList{QStringLiteral("t2"), QStringLiteral("t1")},
                .updatedAt = QDateTime(QDate(2025, 2, 1), QTime(9, 0)),
                .savedVerseText = text(3),
                .translationKey = kKjv})},
          {QStringLiteral("Genesis|1|4"), rec({4}, {.note = QStringLiteral("new"), .savedVerseText = text(4), .translationKey = kKjv})}},
         nullptr},
        {"the rest of a group meets another group",
         {{QStringLiteral("Genesis|1|3,5"), rec({3, 5}, {.note = QStringLiteral("A"), .groupStartVerse = 5})},
          {QStringLiteral("Genesis|1|3,4,5"), rec({3, 4, 5}, {.highlightColor = kGold, .isBookmarked = true})}},
         [](VerseActionProvider &p) { p.applyBookmarkToVerse(kGenesis, 1, 4, true); },
         {{QStringLiteral("Genesis|1|3,5"),
           rec({3, 5}, {.highlightColor = kGold, .isBookmarked = true, .note = QStringLiteral("A"), .groupStartVerse = 3})},
          {QStringLiteral("Genesis|1|4"), rec({4}, {.isBookmarked = true, .savedVerseText = text(4), .translationKey = kKjv})}},
         nullptr},
        {"two colours: the existing one stays and the other is logged",
         {{own, rec({3}, {.highlightColor = kGreen})},
          {pair, rec({3, 4}, {.highlightColor = kGold, .note = QStringLiteral("g")})}},
         [](VerseActionProvider &p) { p.applyBookmarkToVerse(kGenesis, 1, 4, false); },
         {{own, rec({3}, {.highlightColor = kGreen, .note = QStringLiteral("g")})}},
         "⚠️ Records met under Genesis|1|3: kept highlight #03c93e, dropped #e4b301"},
        {"a record listing the verse twice is the verse's own record",
         {{QStringLiteral("Genesis|1|4,4"), rec({4, 4}, {.note = QStringLiteral("dup")})}},
         [](VerseActionProvider &p) { p.applyBookmarkToVerse(kGenesis, 1, 4, true); },
         {{QStringLiteral("Genesis|1|4"), rec({4}, {.isBookmarked = true, .note = QStringLiteral("dup")})}},
         nullptr},
        {"the same note once, a removed bookmark stays removed",
         {{own, rec({3}, {.note = QStringLiteral("same")})},
          {pair, rec({3, 4}, {.isBookmarked = false, .note = QStringLiteral("same")})}},
         [](VerseActionProvider &p) { p.applyNoteToVerse(kGenesis, 1, 4, QString()); },
         {{own, rec({3}, {.isBookmarked = false, .note = QStringLiteral("same")})}},
         nullptr},
    };
    for (const Case &c : cases) {
        provider().importActions(c.records);
        // Cleared after the import and before the operation, so the line looked for belongs to the
        // operation.
        clearLogs();
        c.op(provider());
        EXPECT_EQ(provider().actions(), c.expected) << c.name;
        if (c.logStart) {
            EXPECT_TRUE(logged(QString::fromUtf8(c.logStart))) << c.name;
        }
    }
}

TEST_F(VerseActionProviderTest, UpdateImportAndClear)
{
    provider().updateAction(rec({3}, {.highlightColor = kGreen}));
    // The key is built from sorted verses, so this lands under 5,6 while the record itself keeps
    // 6, 5.
    provider().updateAction(rec({6, 5}, {.note = QStringLiteral("n")}));
    // An update keeps the key's place and stores even an empty record.
    provider().updateAction(rec({3}));
    EXPECT_EQ(provider().actions(),
              (QList<Entry>{{QStringLiteral("Genesis|1|3"), rec({3})},
                            {QStringLiteral("Genesis|1|5,6"), rec({6, 5}, {.note = QStringLiteral("n")})}}));
    EXPECT_EQ(provider().actionCount(), 2);

    provider().addGlobalTag(QStringLiteral("Joy"));
    const int before = changes();
    // A key given twice keeps its first place and its last record, so "custom" stays in front and
    // holds verse 8.
    provider().importActions({{QStringLiteral("custom"), rec({7})},
                              {QStringLiteral("Genesis|1|2"), rec({2}, {.isBookmarked = true})},
                              {QStringLiteral("custom"), rec({8}, {.note = QStringLiteral("last")})}});
    EXPECT_EQ(changes(), before + 1);
    EXPECT_EQ(provider().actions(),
              (QList<Entry>{{QStringLiteral("custom"), rec({8}, {.note = QStringLiteral("last")})},
                            {QStringLiteral("Genesis|1|2"), rec({2}, {.isBookmarked = true})}}));
    EXPECT_EQ(storedActions().value(QStringLiteral("custom")).toObject(), rec({8}, {.note = QStringLiteral("last")}).toJson());
    // Neither importing nor clearing records touches the tag list.
    EXPECT_EQ(provider().globalTags(), QStringList{QStringLiteral("Joy")});

    provider().clearAllActions();
    EXPECT_TRUE(provider().actions().isEmpty());
    EXPECT_EQ(changes(), before + 2);
    // Clearing writes an empty object and does not leave the entry missing or null.
    EXPECT_TRUE(box()->read(QStringLiteral("actions")).isObject());
    EXPECT_TRUE(storedActions().isEmpty());
    EXPECT_EQ(provider().globalTags(), QStringList{QStringLiteral("Joy")});
}

TEST_F(VerseActionProviderTest, AVerseTextThatCannotBeReadIsStoredEmpty)
{
    // The folder of the database file does not exist, so verse texts cannot be fetched; the boxes
    // are where they were.
    reopen(root() + QStringLiteral("/missing-folder/tessarine.db"));
    provider().applyNoteToVerse(kGenesis, 1, 4, QStringLiteral("still kept"));
    select({5, 6});
    provider().applyBookmarkToSelection();

    // The annotation matters more than the text: it is saved with an empty one and with the
    // translation it was meant to have.
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|4")),
              rec({4}, {.note = QStringLiteral("still kept"), .savedVerseText = QString(), .translationKey = kKjv}));
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|5,6"))->savedVerseText(), QString());
    EXPECT_TRUE(logged(QStringLiteral("Failed to fetch verse text for action: ")));

    // A verse the translation lacks is not an error: its text is just empty.
    reopen();
    // The failure lines of the first half are still in the log and would spoil the last check.
    clearLogs();
    // The chapter ends at verse 60 in the test translation, so the search works but finds nothing.
    provider().applyNoteToVerse(kGenesis, 1, 99, QStringLiteral("beyond"));
    EXPECT_EQ(provider().actionForKey(QStringLiteral("Genesis|1|99"))->savedVerseText(), QString());
    EXPECT_FALSE(logged(QStringLiteral("Failed to fetch verse text for action: ")));
}

TEST_F(VerseActionProviderTest, WorksWithoutAReporter)
{
    // A second provider on the fixture's box, made without a reporter or clock. The calls below go
    // to it directly, because select() would work on the fixture's own provider.
    VerseActionProvider bare(box(), &db());
    QList<Entry> records;
    for (int v = 1; v <= 50; ++v)
        records.append({QStringLiteral("Genesis|1|%1").arg(v), rec({v}, {.highlightColor = kGold})});
    bare.importActions(records);
    bare.toggleVerseSelection(kGenesis, 1, 51);
    // Takes the count from 50 to 51, where a milestone would be reported; with no reporter the
    // highlight has to work all the same.
    bare.applyHighlightToSelection(kGreen);
    EXPECT_EQ(bare.getHighlightCount(), 51);
    EXPECT_TRUE(reporter.calls.isEmpty());
}
