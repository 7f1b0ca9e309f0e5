/*
 * Drives the secondary pane of the split view and its settings against a real database that holds
 * the King James text and a small invented translation, TST, with other spellings, missing books
 * and missing verses. The database is built once for the suite, while each fixture test gets its
 * own settings box, reader position and pane. Most tests write a state through the settings, build
 * a new pane on it, act, and then compare the pane's position, the rows it loaded, the values left
 * in the box and the collected signals and log lines. The reader is a plain variable that the
 * settings and pane query through callbacks, so moving the reader means assigning to it and asking
 * the pane to sync. A last test exercises the settings without a pane or a database.
 */
#include "TestSupport.h"

#include "tessarine/app/SecondaryPaneLogic.h"
#include "tessarine/app/SplittedViewSettings.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantMap>

#include <algorithm>
#include <memory>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of its argument. QString is a global type, so
// this overload has to stay outside the unnamed namespace for failed comparisons to print readable
// text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tessarine;
using tessarine::testing::waitUntil;

namespace {

// A small second translation beside the shipped King James text. It spells
// books with Arabic numerals and "Psalm" for "Psalms", stops after Psalm
// (so John and every later book are missing), and its Psalm 1 lacks verses
// 1, 2, 5 and 7. Genesis 1 holds the verses the copy tests need.
constexpr const char *kTst = "TST";

// tstDocument relies on this order: the first entry (Genesis) and the last (Psalm) get
// hand-written verses, and its loop fills in the entries between them. The book picker test also
// compares its number of cards with the size of this list.
const QStringList kTstBooks = {
    "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth", "1 Samuel", "2 Samuel",
    "1 Kings", "2 Kings", "1 Chronicles", "2 Chronicles", "Ezra", "Nehemiah", "Esther", "Job", "Psalm",
};

// Every markup rule at once, long enough for the snackbar to cut it.
const QString kMarkedVerse = QStringLiteral(
    "  In the beginning{H7225} God{H430} created <FI>the<Fi> heaven--and <fi>the</Fi> earth{H776}. "
    "And the earth was without form, and void; and darkness was upon the face of the deep.  ");
// Once cleaned, 83 characters: with "Genesis 1:2 TST\n\n" the snackbar
// message is exactly 100 characters, although the stored text is longer.
const QString kHundredVerse = QStringLiteral(
    "And God{H430} called{H7121} the light{H216} Day{H3117}, and the darkness he called Night. And the evening was");
// One character more.
const QString kHundredOneVerse =
    QStringLiteral("And God called the light Day, and the darkness he called Night. And the evening was.");

// Builds one verse entry with the same keys as the raw JSON in the removed-translation test; both
// go through parseTranslationDocument.
QJsonObject verse(const QString &book, int chapter, int number, const QString &text)
{
    return {{QStringLiteral("book_name"), book},
            {QStringLiteral("chapter"), chapter},
            {QStringLiteral("verse"), number},
            {QStringLiteral("text"), text}};
}

QJsonObject tstDocument()
{
    // The text repeats its own reference, for example "Psalm 2:1 in TST.", so an assertion on the
    // text also proves which verse was read. The chained arg calls fill the markers in order
    // because no book name contains a percent sign.
    const auto plain = [](const QString &book, int chapter, int number) {
        return verse(book, chapter, number, QStringLiteral("%1 %2:%3 in TST.").arg(book).arg(chapter).arg(number));
    };
    QJsonArray verses;
    verses.append(verse(QStringLiteral("Genesis"), 1, 1, kMarkedVerse));
    verses.append(verse(QStringLiteral("Genesis"), 1, 2, kHundredVerse));
    verses.append(verse(QStringLiteral("Genesis"), 1, 3, kHundredOneVerse));
    // Gives Genesis a second chapter, which the picker test expects as "2 Chapters" beside the
    // singular "1 Chapter" of Exodus.
    verses.append(plain(QStringLiteral("Genesis"), 2, 1));
    // Skips index 0 and the last index, so the 17 books from Exodus to Job get a single verse 1:1
    // each. Including either end would add a second Genesis 1:1 or a Psalm 1:1 that the gap tests
    // need to be absent.
    for (qsizetype b = 1; b < kTstBooks.size() - 1; ++b)
        verses.append(plain(kTstBooks[b], 1, 1));
    // The gaps are what the alignment test measures: these four verses become rows 0 to 3, so a
    // request for verse 5 has to settle on row 1.
    for (int v : {3, 4, 6, 8})
        verses.append(plain(QStringLiteral("Psalm"), 1, v));
    // Three verses here against twelve in the King James Psalm 2 let a row count tell which
    // translation was read.
    for (int v : {1, 2, 3})
        verses.append(plain(QStringLiteral("Psalm"), 2, v));
    for (int v : {1, 2})
        verses.append(plain(QStringLiteral("Psalm"), 3, v));
    return {{QStringLiteral("name"), QStringLiteral("Test")}, {QStringLiteral("verses"), verses}};
}

// A position to compare in one assertion. The defaulted equality covers all three members, so a
// value built without a verse matches only another whose verse is 0.
struct Place
{
    QString book;
    int chapter = 0;
    int verse = 0;
    bool operator==(const Place &) const = default;
};

void PrintTo(const Place &p, std::ostream *os)
{
    *os << p.book.toStdString() << ' ' << p.chapter << ':' << p.verse;
}

// Keeps the order of the rows, so comparing the result with a list checks sorting as well as
// content.
QList<int> verseNumbers(const SecondaryPaneLogic &pane)
{
    QList<int> out;
    for (const VerseRow &row : pane.paneRows())
        out << row.verse;
    return out;
}

// The book and chapter the loaded rows belong to; "" and 0 when none are loaded.
Place shown(const SecondaryPaneLogic &pane)
{
    const QList<VerseRow> rows = pane.paneRows();
    // The verse is left at 0 because the rows stand for a whole chapter, which is why expected
    // values for this helper are written as {"Psalm", 2, 0}. Only the first row is examined.
    return rows.isEmpty() ? Place{} : Place{rows.first().book, rows.first().chapter, 0};
}

// Waits through waitUntil, as the tests do for delayed reloads, so that a late reload has time to
// show itself. The extra 1000 ms keeps the time limit well behind the condition that is meant to
// end the wait.
void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    waitUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
}

} // namespace

// Suite-wide objects are static and shared, so a test that changes the database must restore it.
// All other members are new for each test, and the callbacks and signal handlers made here capture
// the fixture itself.
class SecondaryPaneTest : public ::testing::Test
{
protected:
    // One database for the suite: the shipped King James text and TST.
    static void SetUpTestSuite()
    {
        setLogSink([](const QString &) {});
        s_dir = new QTemporaryDir;
        s_boxes = new BoxStore(s_dir->path() + QStringLiteral("/dbboxes"));
        // The database is handed a box that belongs to s_boxes, and both keep their files in
        // s_dir, so each of these objects has to outlive the ones created after it.
        s_db = new BibleDatabase(s_dir->path() + QStringLiteral("/bible.db"), tessarine::testing::buildAssetsDir(),
                                 s_boxes->defaultBox());
        ASSERT_TRUE(s_db->open().isOk());
        // TST is turned into JSON bytes and parsed again, so it enters the database through the
        // document parser and insertTranslationData rather than by direct writes.
        const auto doc =
            BibleDatabase::parseTranslationDocument(QJsonDocument(tstDocument()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(doc.isOk()) << qPrintable(doc.message());
        ASSERT_TRUE(s_db->insertTranslationData(kTst, QStringLiteral("Test"), *doc).isOk());
    }
    static void TearDownTestSuite()
    {
        // Deletes in the reverse order of creation: the database first, then the boxes it uses,
        // then the directory that holds the files of both.
        delete s_db;
        delete s_boxes;
        delete s_dir;
    }

    void SetUp() override
    {
        // This sink writes into the fixture's own list, so TearDown has to replace it before the
        // fixture goes away.
        setLogSink([this](const QString &line) { logs << line; });
        box = store.open(QString::fromLatin1(SplittedViewSettings::kBoxName));
        settings = std::make_unique<SplittedViewSettings>(
            box,
            []() -> std::optional<QStringList> {
                // The database is queried on each call, so a translation that a test inserts or
                // deletes counts from the next call on. A failed query gives nullopt, which stays
                // distinct from an empty list of installed translations.
                const auto rows = s_db->getInstalledTranslations();
                if (!rows)
                    return std::nullopt;
                QStringList keys;
                for (const TranslationInfo &t : *rows)
                    keys << t.key;
                return keys;
            },
            [this] { return primary; });
        pane = makePane();
    }
    void TearDown() override
    {
        // The pane's signal handlers append to snackbars and clips, which are declared after it
        // and would therefore be destroyed before it. Resetting it here ends the connections while
        // those lists still exist.
        pane.reset();
        setLogSink([](const QString &) {});
    }

    // Every pane of the fixture is wired the same way, but not yet initialized, so a test can
    // attach its own handlers before the first read. The connections have no context object and
    // last as long as the pane that sends the signals.
    std::unique_ptr<SecondaryPaneLogic> makePane()
    {
        auto p = std::make_unique<SecondaryPaneLogic>(s_db, settings.get(), [this] { return primary; });
        p->setWebsiteUrl(QStringLiteral("https://tessarine.example"));
        // With no delay the tests need not sit out a pause, though they still wait for the rows
        // after a chapter step. The quick-step test raises this value to make the pause
        // observable.
        p->setReloadDelay(0);
        // Each message is kept as a pair of title and text, so one comparison covers both and also
        // the number of messages.
        QObject::connect(p.get(), &SecondaryPaneLogic::snackbarRequested,
                         [this](const QString &t, const QString &m) { snackbars.append(QStringList{t, m}); });
        QObject::connect(p.get(), &SecondaryPaneLogic::clipboardRequested, [this](const QString &t) { clips << t; });
        return p;
    }

    // Leaves the settings as a reader would have: split view on, the given
    // translation, the pane at book/chapter (locked panes get there by
    // following the reader), then starts a fresh pane on them.
    void start(const QString &translation, const QString &book, int chapter, bool locked = false, int verse = 1)
    {
        settings->loadSettings();
        // The settings offer toggles here, not setters, so the current state is checked first.
        // Tests call start repeatedly, and an unguarded second toggle would switch the split view
        // off again.
        if (!settings->isSplitViewEnabled())
            settings->toggleSplitView();
        settings->setSecondaryTranslation(translation);
        // A lock left by an earlier call is released first, because the reader's place is copied
        // at the moment of locking. Without this, a locked case after another locked case would
        // toggle the lock off.
        if (settings->isSecondaryPaneLocked())
            settings->toggleSecondaryPaneLock();
        if (locked) {
            // The reader has to be moved before the toggle, since locking stores whatever place
            // the callback reports at that moment.
            primary = {book, chapter, verse};
            settings->toggleSecondaryPaneLock();
        } else {
            settings->saveSecondaryState(book, chapter, verse);
        }
        pane = makePane();
        pane->initializeSecondaryState();
        // Drops what initialization may have emitted, so tests see the results of their own
        // actions. The log is not cleared, so logged also finds lines from earlier in the same
        // test.
        snackbars.clear();
        clips.clear();
    }

    // What the settings box holds now, as the next start would read it.
    Place stored() const
    {
        // Reads the raw box values instead of the settings' getters, so a change held only in
        // memory would not pass as saved.
        return {box->read(QStringLiteral("secondary_book")).toString(),
                box->read(QStringLiteral("secondary_chapter")).toInt(),
                box->read(QStringLiteral("secondary_verse")).toInt()};
    }
    // Where the pane says it is, as opposed to shown, which tells what rows it holds. The two
    // differ while a reload is pending, when a locked pane uses the reader's spelling, and when
    // the translation lacks the book.
    Place position() const { return {pane->paneBook(), pane->paneChapter(), pane->paneVerse()}; }

    bool logged(const QString &part) const
    {
        return std::any_of(logs.cbegin(), logs.cend(), [&](const QString &line) { return line.contains(part); });
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline BoxStore *s_boxes = nullptr;
    static inline BibleDatabase *s_db = nullptr;

    QTemporaryDir dir;
    // Opened on dir's path, so dir must be declared first; destruction then runs the other way and
    // closes the store before its directory is removed.
    BoxStore store{dir.path()};
    KeyValueBox *box = nullptr;
    // Ruth 2:5 differs from any default, so a pane that opens there must have taken the place from
    // the reader.
    SplittedViewSettings::Position primary{QStringLiteral("Ruth"), 2, 5};
    std::unique_ptr<SplittedViewSettings> settings;
    std::unique_ptr<SecondaryPaneLogic> pane;
    QStringList logs;
    QList<QStringList> snackbars;
    QStringList clips;
};

// Each case starts a new pane, takes one step and compares the chapter, the message and the stored
// position. A case counts as a move when the expected chapter differs from the starting one.
TEST_F(SecondaryPaneTest, ChapterStepsStopAtTheEdgesOfTheBookAndSaveOnlyWhenUnlocked)
{
    enum Step { Next, Previous };
    const struct
    {
        const char *translation;
        const char *book;
        int chapter;
        bool locked;
        Step step;
        int expectedChapter;
        QStringList snackbar;    // empty: the pane moves (or, for a missing book, nothing happens)
        const char *rowsBook;    // how the rows spell the book after a move
    } cases[] = {
        {"KJV", "Genesis", 50, false, Next, 50, {"That\u2019s all", "Genesis concludes here."}, nullptr},
        {"KJV", "Exodus", 1, false, Previous, 1, {"First Chapter", "Exodus begins here."}, nullptr},
        // A book of one chapter is at both edges at once.
        {"KJV", "Jude", 1, false, Next, 1, {"That\u2019s all", "Jude concludes here."}, nullptr},
        {"KJV", "Jude", 1, false, Previous, 1, {"First Chapter", "Jude begins here."}, nullptr},
        {"KJV", "Exodus", 39, false, Next, 40, {}, "Exodus"},
        {"KJV", "Exodus", 40, false, Previous, 39, {}, "Exodus"},
        {"KJV", "Exodus", 39, true, Next, 40, {}, "Exodus"},
        {"KJV", "Exodus", 40, true, Previous, 39, {}, "Exodus"},
        // The edge is the secondary translation's: TST ends Psalm at 3, not 150.
        {kTst, "Psalm", 3, false, Next, 3, {"That\u2019s all", "Psalm concludes here."}, nullptr},
        // Locked, the pane spells the book as the reader does ("Psalms"),
        // and still finds TST's chapters under its own spelling.
        {kTst, "Psalms", 2, true, Next, 3, {}, "Psalm"},
        // A book the translation lacks has no chapters to step through.
        {kTst, "John", 3, false, Next, 3, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.translation) + " " + c.book + " " + std::to_string(c.chapter)
                     + (c.locked ? " locked " : " unlocked ") + (c.step == Next ? "next" : "previous"));
        const QString book = QString::fromUtf8(c.book);
        start(QString::fromLatin1(c.translation), book, c.chapter, c.locked);
        // Taken after start, because start itself writes the position that a locked or stopped
        // pane is expected to leave alone.
        const Place before = stored();

        c.step == Next ? pane->goToSecondaryNextChapter() : pane->goToSecondaryPreviousChapter();

        EXPECT_EQ(pane->paneBook(), book);  // never into a neighbouring book
        EXPECT_EQ(pane->paneChapter(), c.expectedChapter);
        EXPECT_EQ(snackbars, c.snackbar.isEmpty() ? QList<QStringList>() : QList<QStringList>{c.snackbar});
        const bool moved = c.expectedChapter != c.chapter;
        // An unlocked step from Exodus 39 must leave Exodus 40:1 in the box, while the same step
        // on a locked pane leaves 39:1. A step stopped at an edge also changes nothing.
        EXPECT_EQ(stored(), (moved && !c.locked ? Place{book, c.expectedChapter, 1} : before));
        if (moved) {
            // The chapter number changes at once but the rows follow later, so the rows have to be
            // waited for.
            EXPECT_TRUE(waitUntil([&] { return shown(*pane).chapter == c.expectedChapter; }));
            EXPECT_EQ(shown(*pane).book, QString::fromUtf8(c.rowsBook));
        }
    }
}

TEST_F(SecondaryPaneTest, QuickStepsReadOnlyTheLastChapterAndAClosedPaneReadsNothing)
{
    start(QStringLiteral("KJV"), QStringLiteral("Psalms"), 23);
    // Long enough for three steps in a row to fall within one pause.
    pane->setReloadDelay(30);
    int reads = 0;
    QObject::connect(pane.get(), &SecondaryPaneLogic::paneVersesChanged, [&] { ++reads; });
    pane->goToSecondaryNextChapter();
    pane->goToSecondaryNextChapter();
    pane->goToSecondaryNextChapter();
    // Nothing is read until the pause is over.
    EXPECT_EQ(shown(*pane).chapter, 23);
    ASSERT_TRUE(waitUntil([&] { return shown(*pane).chapter == 26; }));
    // The wait is twice the reload delay, so a separate read left over from the first or second
    // step would arrive in time to raise the count above 1.
    spin(60);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(stored(), (Place{QStringLiteral("Psalms"), 26, 1}));

    // The split view closes between a step and its read.
    pane->goToSecondaryPreviousChapter();
    // Destroys the pane while a reload is still due, then waits past the delay. There is no
    // assertion to make: a reload that still reached the destroyed pane would have to show itself
    // as a crash.
    pane.reset();
    spin(60);
}

TEST_F(SecondaryPaneTest, LockedPaneFollowsTheReaderInItsOwnSpelling)
{
    start(kTst, QStringLiteral("Genesis"), 2);
    primary = {QStringLiteral("Psalms"), 1, 6};

    // Locking brings the pane to the reader at once.
    pane->toggleLock();
    ASSERT_TRUE(settings->isSecondaryPaneLocked());
    // The pane takes the reader's spelling and verse, while the rows below carry TST's "Psalm".
    // Verse 6 is kept as the position independently of which rows are loaded.
    EXPECT_EQ(position(), (Place{QStringLiteral("Psalms"), 1, 6}));
    EXPECT_EQ(shown(*pane), (Place{QStringLiteral("Psalm"), 1, 0}));
    EXPECT_EQ(verseNumbers(*pane), (QList<int>{3, 4, 6, 8}));

    // The same chapter again is no change: nothing is read.
    int reads = 0;
    QObject::connect(pane.get(), &SecondaryPaneLogic::paneVersesChanged, [&] { ++reads; });
    primary.verse = 8;
    pane->syncSecondaryStateWithPrimary();
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(pane->paneBook(), QStringLiteral("Psalms"));

    const struct
    {
        SplittedViewSettings::Position reader;
        Place rows;
        QList<int> verses;
    } moves[] = {
        {{QStringLiteral("Psalms"), 2, 1}, {QStringLiteral("Psalm"), 2, 0}, {1, 2, 3}},
        {{QStringLiteral("I Samuel"), 1, 1}, {QStringLiteral("1 Samuel"), 1, 0}, {1}},
        // TST has no John: the pane follows and shows nothing.
        {{QStringLiteral("John"), 3, 16}, {}, {}},
        {{QStringLiteral("Genesis"), 2, 1}, {QStringLiteral("Genesis"), 2, 0}, {1}},
    };
    // The moves run on one pane, so their order matters: John comes after a loaded chapter and
    // proves that old rows are dropped, and Genesis proves that the pane recovers from being
    // empty.
    for (const auto &m : moves) {
        SCOPED_TRACE(m.reader.book.toStdString() + " " + std::to_string(m.reader.chapter));
        primary = m.reader;
        pane->syncSecondaryStateWithPrimary();
        EXPECT_EQ(pane->paneBook(), m.reader.book);
        EXPECT_EQ(pane->paneChapter(), m.reader.chapter);
        EXPECT_EQ(shown(*pane), m.rows);
        EXPECT_EQ(verseNumbers(*pane), m.verses);
    }
    EXPECT_TRUE(logged(QStringLiteral("Error loading secondary verses for John 3 (TST)")));

    // Unlocked, the pane keeps what it shows and the settings keep the
    // position they held; the reader moving no longer moves the pane.
    const Place before = stored();
    pane->toggleLock();
    ASSERT_FALSE(settings->isSecondaryPaneLocked());
    EXPECT_EQ(shown(*pane), (Place{QStringLiteral("Genesis"), 2, 0}));
    EXPECT_EQ(stored(), before);
    // TST does have Exodus 1, so a pane that still followed the reader would visibly change here.
    primary = {QStringLiteral("Exodus"), 1, 1};
    pane->syncSecondaryStateWithPrimary();
    EXPECT_EQ(position().book, QStringLiteral("Genesis"));
    EXPECT_EQ(shown(*pane), (Place{QStringLiteral("Genesis"), 2, 0}));
}

TEST_F(SecondaryPaneTest, ChoosingATranslationRespellsTheBookAndKeepsTheChapter)
{
    start(QStringLiteral("KJV"), QStringLiteral("Psalms"), 2, false, 4);
    ASSERT_EQ(verseNumbers(*pane).size(), 12);

    const struct
    {
        const char *chosen;
        const char *expectedKey;
        const char *book;
        int verses;
    } choices[] = {
        {kTst, kTst, "Psalm", 3},
        {"KJV", "KJV", "Psalms", 12},
        {kTst, kTst, "Psalm", 3},
        // Not installed: back to the shipped text.
        {"GONE", "KJV", "Psalms", 12},
    };
    // Each choice starts from the state the previous one left. TST is chosen a second time so that
    // the fallback from the uninstalled key has to change the translation, the spelling and the
    // rows.
    for (const auto &c : choices) {
        SCOPED_TRACE(c.chosen);
        pane->chooseTranslation(QString::fromLatin1(c.chosen));
        EXPECT_EQ(pane->paneTranslationKey(), QString::fromLatin1(c.expectedKey));
        EXPECT_EQ(settings->secondaryTranslation(), QString::fromLatin1(c.expectedKey));
        // The verse stays 4 even in TST, whose Psalm 2 ends at verse 3: changing the translation
        // does not fit the verse to the chapter.
        EXPECT_EQ(position(), (Place{QString::fromLatin1(c.book), 2, 4}));
        EXPECT_EQ(shown(*pane), (Place{QString::fromLatin1(c.book), 2, 0}));
        EXPECT_EQ(verseNumbers(*pane).size(), c.verses);
        for (const VerseRow &row : pane->paneRows())
            EXPECT_EQ(row.translationKey, QString::fromLatin1(c.expectedKey));
    }

    // A book the translation lacks: its name stays and the pane is empty.
    start(QStringLiteral("KJV"), QStringLiteral("John"), 3);
    // Rows must be present first, or the empty pane expected below would prove nothing about the
    // switch.
    ASSERT_FALSE(pane->paneRows().isEmpty());
    pane->chooseTranslation(kTst);
    EXPECT_EQ(position(), (Place{QStringLiteral("John"), 3, 1}));
    EXPECT_TRUE(pane->paneVerses().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("Error loading secondary verses for John 3 (TST)")));
}

TEST_F(SecondaryPaneTest, StartPlacesThePaneFromTheSettingsOrTheReader)
{
    // Stored position and translation.
    start(kTst, QStringLiteral("Psalm"), 2, false, 3);
    EXPECT_EQ(position(), (Place{QStringLiteral("Psalm"), 2, 3}));
    EXPECT_EQ(pane->paneTranslationKey(), QString::fromLatin1(kTst));
    EXPECT_FALSE(pane->isLoadingPane());
    ASSERT_EQ(pane->paneVerses().size(), 3);
    // The id comes from the database and is copied from the matching row; the other five values
    // are spelled out. Comparing whole maps also fails on an added or missing key.
    EXPECT_EQ(pane->paneVerses().first().toMap(),
              (QVariantMap{{QStringLiteral("id"), pane->paneRows().first().id},
                           {QStringLiteral("book"), QStringLiteral("Psalm")},
                           {QStringLiteral("chapter"), 2},
                           {QStringLiteral("verse"), 1},
                           {QStringLiteral("text"), QStringLiteral("Psalm 2:1 in TST.")},
                           {QStringLiteral("translation_key"), QString::fromLatin1(kTst)}}));

    // A pane never placed opens where the reader is.
    {
        QTemporaryDir freshDir;
        BoxStore fresh(freshDir.path());
        // A separate, empty box is needed because start has already stored a position in the
        // fixture's box. No lookup of installed translations is passed, and the pane is still
        // expected to use KJV.
        SplittedViewSettings freshSettings(fresh.open(QString::fromLatin1(SplittedViewSettings::kBoxName)), {},
                                           [this] { return primary; });
        freshSettings.loadSettings();
        freshSettings.toggleSplitView();
        SecondaryPaneLogic freshPane(s_db, &freshSettings, [this] { return primary; });
        freshPane.initializeSecondaryState();
        EXPECT_EQ(freshPane.paneBook(), QStringLiteral("Ruth"));
        EXPECT_EQ(freshPane.paneChapter(), 2);
        EXPECT_EQ(freshPane.paneVerse(), 5);
        EXPECT_EQ(freshPane.paneTranslationKey(), QStringLiteral("KJV"));
        EXPECT_EQ(verseNumbers(freshPane).size(), 23);  // Ruth 2 in the King James text
    }

    // With the split view off the pane is placed but reads nothing until it is on.
    start(kTst, QStringLiteral("Genesis"), 2);
    settings->toggleSplitView();
    // The pane made by start has already loaded Genesis 2, so a new one is built after the split
    // view is off. Its handlers are attached before initialization to catch any read it makes.
    pane = makePane();
    QList<bool> loading;
    int reads = 0;
    QObject::connect(pane.get(), &SecondaryPaneLogic::isLoadingPaneChanged,
                     [&] { loading << pane->isLoadingPane(); });
    QObject::connect(pane.get(), &SecondaryPaneLogic::paneVersesChanged, [&] { ++reads; });
    pane->initializeSecondaryState();
    EXPECT_EQ(position(), (Place{QStringLiteral("Genesis"), 2, 1}));
    pane->maybeLoadSecondaryVerses(kTst);
    EXPECT_TRUE(pane->paneVerses().isEmpty());
    EXPECT_TRUE(loading.isEmpty());

    settings->toggleSplitView();
    pane->maybeLoadSecondaryVerses(kTst);
    EXPECT_EQ(shown(*pane), (Place{QStringLiteral("Genesis"), 2, 0}));
    // One complete read announces loading twice, on and then off. The repeated request below must
    // leave both this list and the read counter unchanged.
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    // Already showing that translation: nothing more is read.
    pane->maybeLoadSecondaryVerses(kTst);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(loading.size(), 2);
}

TEST_F(SecondaryPaneTest, ATranslationRemovedSinceTheSettingsWereReadFallsBackToKjv)
{
    const auto doc = BibleDatabase::parseTranslationDocument(
        R"({"verses":[{"book_name":"Genesis","chapter":1,"verse":1,"text":"Gone soon."}]})");
    ASSERT_TRUE(doc.isOk());
    // The translation must be installed before start, or the settings would reject the key and the
    // pane would never hold it.
    ASSERT_TRUE(s_db->insertTranslationData(QStringLiteral("GONE"), QStringLiteral("Gone"), *doc).isOk());
    start(QStringLiteral("GONE"), QStringLiteral("Genesis"), 1);
    ASSERT_EQ(pane->paneTranslationKey(), QStringLiteral("GONE"));
    // Removes the translation behind the settings' back, so the key they hold goes stale. It also
    // returns the shared database to two translations, which the test of choosing "GONE" as an
    // uninstalled key depends on.
    ASSERT_TRUE(s_db->deleteTranslation(QStringLiteral("GONE")).isOk());

    pane->validateAndLoadSecondaryTranslation();
    EXPECT_TRUE(logged(QStringLiteral("Invalid secondary translation 'GONE'. Falling back to KJV.")));
    EXPECT_EQ(settings->secondaryTranslation(), QStringLiteral("KJV"));
    EXPECT_EQ(pane->paneTranslationKey(), QStringLiteral("KJV"));
}

TEST_F(SecondaryPaneTest, PickersListTheSecondaryTranslationsBooksAndStoreTheChoice)
{
    start(kTst, QStringLiteral("Genesis"), 1);
    const QVariantList all = pane->bookCards({});
    ASSERT_EQ(all.size(), kTstBooks.size());
    EXPECT_EQ(all.first().toMap(), (QVariantMap{{"name", "Genesis"}, {"label", "2 Chapters"}}));
    EXPECT_EQ(all.at(1).toMap(), (QVariantMap{{"name", "Exodus"}, {"label", "1 Chapter"}}));
    // The filter ignores case: lower-case "ps" finds Psalm.
    EXPECT_EQ(pane->bookCards(QStringLiteral("ps")),
              (QVariantList{QVariantMap{{"name", "Psalm"}, {"label", "3 Chapters"}}}));
    EXPECT_TRUE(pane->bookCards(QStringLiteral("john")).isEmpty());

    pane->chooseBook(QStringLiteral("Psalm"));
    EXPECT_EQ(position(), (Place{QStringLiteral("Psalm"), 1, 1}));
    EXPECT_EQ(stored(), (Place{QStringLiteral("Psalm"), 1, 1}));
    // Checked without waiting, unlike a chapter step: after a choice in a picker the rows are
    // expected to be there when the call returns.
    EXPECT_EQ(verseNumbers(*pane), (QList<int>{3, 4, 6, 8}));

    pane->chooseChapter(3);
    EXPECT_EQ(position(), (Place{QStringLiteral("Psalm"), 3, 1}));
    EXPECT_EQ(stored(), (Place{QStringLiteral("Psalm"), 3, 1}));
    EXPECT_EQ(verseNumbers(*pane), (QList<int>{1, 2}));

    // A locked pane spells the book as the reader does; the chapter picker
    // asks the secondary translation under its own spelling.
    start(kTst, QStringLiteral("Psalms"), 2, true);
    EXPECT_EQ(pane->chapterNumbers(), (QVariantList{1, 2, 3}));
    // Asking for the chapter numbers also leaves the pane with TST's spelling. In the chapter-step
    // test a pane started the same way still says "Psalms" after a step.
    EXPECT_EQ(pane->paneBook(), QStringLiteral("Psalm"));
}

TEST_F(SecondaryPaneTest, CopyVerseCleansTheTextAndShortensTheSnackbar)
{
    const struct
    {
        const char *translation;
        const char *book;
        int chapter;
        bool locked;
        int verse;
        const char *body;       // header and cleaned text, as the clipboard starts
        // The limit applies to header and cleaned text together. The header takes 17 characters
        // with its two line breaks, so 83 more make 100 and stay whole, while 84 make 101 and are
        // cut to the first 100 plus "...". In verse 1 the two hyphens have already become one dash
        // when the characters are counted.
        const char *snackbar;
    } cases[] = {
        {kTst, "Genesis", 1, false, 1,
         "Genesis 1:1 TST\n\nIn the beginning God created the heaven\u2014and the earth. And the earth was without "
         "form, and void; and darkness was upon the face of the deep.",
         "Genesis 1:1 TST\n\nIn the beginning God created the heaven\u2014and the earth. And the earth was without "
         "fo..."},
        // Exactly 100 characters once cleaned: not cut.
        {kTst, "Genesis", 1, false, 2,
         "Genesis 1:2 TST\n\nAnd God called the light Day, and the darkness he called Night. And the evening was",
         "Genesis 1:2 TST\n\nAnd God called the light Day, and the darkness he called Night. And the evening was"},
        {kTst, "Genesis", 1, false, 3,
         "Genesis 1:3 TST\n\nAnd God called the light Day, and the darkness he called Night. And the evening was.",
         "Genesis 1:3 TST\n\nAnd God called the light Day, and the darkness he called Night. And the evening was..."},
        // Locked on the reader's "Psalms": read and named as TST spells it.
        {kTst, "Psalms", 1, true, 4, "Psalm 1:4 TST\n\nPsalm 1:4 in TST.", "Psalm 1:4 TST\n\nPsalm 1:4 in TST."},
        {"KJV", "John", 11, false, 35, "John 11:35 KJV\n\nJesus wept.", "John 11:35 KJV\n\nJesus wept."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.verse));
        start(QString::fromLatin1(c.translation), QString::fromLatin1(c.book), c.chapter, c.locked);
        pane->copyVerse(c.verse);
        const QString body = QString::fromUtf8(c.body);
        // The clipboard gets the full text even where the snackbar is shortened, followed by a
        // blank line and the website address.
        EXPECT_EQ(clips, QStringList{body + QStringLiteral("\n\nhttps://tessarine.example")});
        EXPECT_EQ(snackbars, (QList<QStringList>{{QStringLiteral("Copied!"), QString::fromUtf8(c.snackbar)}}));
    }

    // A verse the chapter lacks copies nothing.
    start(kTst, QStringLiteral("Psalm"), 1);
    pane->copyVerse(5);
    EXPECT_TRUE(clips.isEmpty());
    EXPECT_TRUE(snackbars.isEmpty());
}

TEST_F(SecondaryPaneTest, AlignedRowIsThePrimaryVerseOrTheNearestEarlierOne)
{
    start(kTst, QStringLiteral("Psalms"), 1, true);
    ASSERT_EQ(verseNumbers(*pane), (QList<int>{3, 4, 6, 8}));
    const struct
    {
        int primaryVerse;
        int row;
    } cases[] = {
        {1, 0},   // before TST's first verse
        {3, 0},
        {4, 1},
        {5, 1},   // missing: verse 4's row
        {6, 2},
        {7, 2},
        {8, 3},
        {150, 3}, // past the chapter's end
    };
    // For primary verse 5 the rows 3, 4, 6, 8 give row 1, the last one not past 5. A verse before
    // the first row gives 0, so -1 is left to mean that there are no rows.
    for (const auto &c : cases)
        EXPECT_EQ(pane->alignedRowFor(c.primaryVerse), c.row) << "verse " << c.primaryVerse;

    primary = {QStringLiteral("John"), 1, 1};
    pane->syncSecondaryStateWithPrimary();
    ASSERT_TRUE(pane->paneRows().isEmpty());
    EXPECT_EQ(pane->alignedRowFor(1), -1);
}

// The split settings on their own: the defaults go into the box in the
// documented order, unusable stored values fall back (and say so), and the
// lock copies the reader's place while unlocking keeps the stored one.
TEST(SplittedViewSettingsTest, DefaultsFallbacksAndTheLock)
{
    QTemporaryDir dir;
    BoxStore boxes(dir.path());
    KeyValueBox *box = boxes.open(QStringLiteral("splitted_view_settings"));
    QStringList written;
    // Records each key as it changes, so the test can check the order of the writes and that some
    // keys are written twice.
    QObject::connect(box, &KeyValueBox::changed, box, [&](const QString &key) { written << key; });
    QStringList lines;
    setLogSink([&](const QString &line) { lines << line; });
    SplittedViewSettings::Position reader{QStringLiteral("Ruth"), 2, 5};
    SplittedViewSettings settings(
        box, [] { return std::optional<QStringList>(QStringList{QStringLiteral("KJV"), QStringLiteral("WEB")}); },
        [&] { return reader; });

    settings.initialize();
    // The whole sequence is compared. The verse appears once, because the reader's book and
    // chapter replace the defaults here but the verse does not.
    EXPECT_EQ(written, (QStringList{"split_view_enabled", "split_view_orientation", "secondary_pane_locked",
                                    "secondary_book", "secondary_chapter", "secondary_verse",
                                    "secondary_translation",
                                    // A pane never placed takes the reader's book and chapter.
                                    "secondary_book", "secondary_chapter"}));
    EXPECT_EQ(settings.secondaryBook(), QStringLiteral("Ruth"));
    EXPECT_EQ(settings.secondaryChapter(), 2);

    // Three unusable values of different kinds: an unknown orientation, a chapter that is not a
    // number and a key outside the installed list. The valid split flag written with them shows
    // that one bad value does not discard the rest.
    box->write(QStringLiteral("split_view_orientation"), QStringLiteral("diagonal"));
    box->write(QStringLiteral("secondary_chapter"), QStringLiteral("three"));
    box->write(QStringLiteral("secondary_translation"), QStringLiteral("GONE"));
    box->write(QStringLiteral("split_view_enabled"), true);
    lines.clear();
    settings.loadSettings();
    EXPECT_TRUE(settings.isSplitViewEnabled());
    EXPECT_EQ(settings.splitViewOrientation(), SplittedViewSettings::Orientation::Vertical);
    // The unusable chapter becomes 1, not the reader's chapter 2.
    EXPECT_EQ(settings.secondaryChapter(), 1);
    EXPECT_EQ(settings.secondaryTranslation(), QStringLiteral("KJV"));
    // The replacement is also written back to the box, so the stale key is not met again on the
    // next load.
    EXPECT_EQ(box->read(QStringLiteral("secondary_translation")).toString(), QStringLiteral("KJV"));
    EXPECT_TRUE(lines.contains(QStringLiteral("DEBUG: Stored secondaryTranslation 'GONE' is invalid. Falling back to KJV.")))
        << lines.join(QLatin1Char('\n')).toStdString();

    lines.clear();
    settings.setSecondaryTranslation(QStringLiteral("NOPE"));
    // Comparing the full list requires exactly one line. The wording differs from the message on
    // loading, which shows which path rejected the key.
    EXPECT_EQ(lines, QStringList{QStringLiteral("DEBUG: Stored secondary translation key 'NOPE' is invalid. Falling back to KJV.")});
    settings.setSecondaryTranslation(QStringLiteral("WEB"));
    EXPECT_EQ(settings.secondaryTranslation(), QStringLiteral("WEB"));

    // Stores a place unlike the reader's, so the values found after locking can only have come
    // from the reader.
    settings.saveSecondaryState(QStringLiteral("Exodus"), 3, 4);
    reader = {QStringLiteral("Psalms"), 119, 105};
    settings.toggleSecondaryPaneLock();
    EXPECT_TRUE(settings.isSecondaryPaneLocked());
    EXPECT_EQ(settings.secondaryBook(), QStringLiteral("Psalms"));
    EXPECT_EQ(box->read(QStringLiteral("secondary_chapter")).toInt(), 119);
    EXPECT_EQ(box->read(QStringLiteral("secondary_verse")).toInt(), 105);
    // The reader moves before the unlock, so finding Psalms afterwards shows that unlocking does
    // not copy the reader's place.
    reader = {QStringLiteral("John"), 3, 16};
    settings.toggleSecondaryPaneLock();
    EXPECT_FALSE(settings.isSecondaryPaneLocked());
    EXPECT_EQ(settings.secondaryBook(), QStringLiteral("Psalms"));
    EXPECT_EQ(box->read(QStringLiteral("secondary_book")).toString(), QStringLiteral("Psalms"));
    // The sink refers to a local list, so it must be removed before this function returns.
    setLogSink({});
}
