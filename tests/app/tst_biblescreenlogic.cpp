/*
 * Exercises the reading screen's logic object against real storage and a real Bible database, with
 * a fake speech engine in place of audio, and checks its state, its saved position and the signals
 * it emits. A suite builds the database once from generated JSON, while a test gets its own
 * progress store, log list and signal recorders. `make` wires a logic object to those recorders
 * but leaves `init` to the caller, so that a test can connect or add services first. Translation
 * switches go through `key`, which the logic reads by callback. Scrolls and position saves happen
 * after a delay, so tests wait for them with a timeout, or wait a fixed time to show that nothing
 * came. The closing tests check the reader's rules alone, without a fixture.
 */
#include "TestSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/app/ReaderRules.h"
#include "tessarine/app/VerseListModel.h"
#include "tessarine/app/SpeechEngine.h"
#include "tessarine/app/TtsService.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookNames.h"
#include "tessarine/bible/ReadingProgress.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include "FakeSpeechEngine.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <ostream>

// GoogleTest finds `PrintTo` by argument-dependent lookup, so this overload sits in the global
// namespace, where QString lives. Inside the unnamed namespace below it would not be found and
// failures would print QString as raw bytes or characters.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tessarine;
using tessarine::testing::waitUntil;

namespace {

using FakeEngine = tessarine::testing::FakeSpeechEngine;

// The 66 books, spelled with Roman numerals ("I Samuel") or Arabic ones ("1 Samuel").
QStringList bookNames(bool roman)
{
    // The list is pre-sized with empty strings, so that a name can be stored by canonical index in
    // whatever order the table yields it, and an empty slot means "not filled yet".
    QStringList names(BookNames::kBookCount);
    for (const auto &[name, index] : BookNames::allNames()) {
        // The trailing space in each prefix matters: without it "Isaiah" would count as a Roman
        // numeral name.
        const bool isRoman = name.startsWith(QLatin1String("I ")) || name.startsWith(QLatin1String("II ")) ||
                             name.startsWith(QLatin1String("III "));
        // The first spelling met fills the slot. In Roman mode a numeral spelling then replaces
        // one that does not start with "I", so "1 Samuel" gives way to "I Samuel" but "I Samuel"
        // stays. In the other mode nothing is replaced, so the Arabic result relies on the table
        // yielding "1 Samuel" before "I Samuel".
        if (names[index].isEmpty() || (roman && isRoman && !names[index].startsWith(QLatin1Char('I'))))
            names[index] = name;
    }
    return names;
}

// The text depends on book, chapter and verse but not on the translation, so tests tell
// translations apart by `translation_key` or by the book's spelling. The spelling is part of the
// plain text as well: the same verse reads "I Samuel 2:1 text." or "1 Samuel 2:1 text.".
QString verseText(const QString &book, int chapter, int verse)
{
    // Two verses carry markup, number tags in braces here and a font tag pair in the next. The
    // copy and read-aloud tests expect both to be gone from their output.
    if (book == QLatin1String("Genesis") && chapter == 1 && verse == 1)
        return QStringLiteral("In the beginning{H7225} God{H430} created the heaven.");
    if (book == QLatin1String("Genesis") && chapter == 1 && verse == 2)
        return QStringLiteral("And the earth was <FI>without<Fi> form.");
    return QStringLiteral("%1 %2:%3 text.").arg(book).arg(chapter).arg(verse);
}

// Every book has chapters 1 and 2 of three verses, except Genesis 1 (25
// verses), Malachi (4 chapters) and Revelation (22 chapters).
QJsonObject translation(const QStringList &books, int bookCount)
{
    // `books` must be in canonical order, because the position picks the chapter count: 38 is
    // Malachi and 65 is Revelation. With `bookCount` 2 the result has 34 verses: 25 + 3 for
    // Genesis and 3 + 3 for Exodus.
    QJsonArray verses;
    for (int b = 0; b < bookCount; ++b) {
        const QString &book = books[b];
        const int chapters = b == 38 ? 4 : b == 65 ? 22 : 2;
        for (int c = 1; c <= chapters; ++c) {
            const int count = (b == 0 && c == 1) ? 25 : 3;
            for (int v = 1; v <= count; ++v)
                verses.append(QJsonObject{{QStringLiteral("book_name"), book},
                                          {QStringLiteral("chapter"), c},
                                          {QStringLiteral("verse"), v},
                                          {QStringLiteral("text"), verseText(book, c, v)}});
        }
    }
    return {{QStringLiteral("name"), QStringLiteral("Test")}, {QStringLiteral("verses"), verses}};
}

// One recorded scroll request. `index` is the zero-based row, so verse 3 of a chapter is index 2.
// Equality compares the doubles exactly, which works because the expected alignments are stored or
// passed on without arithmetic.
struct Scroll
{
    int index;
    double alignment;
    bool animate;
    bool operator==(const Scroll &) const = default;
};

void PrintTo(const Scroll &s, std::ostream *os)
{
    *os << "{" << s.index << ", " << s.alignment << ", " << (s.animate ? "animated" : "jump") << "}";
}

// Waits for about `ms` milliseconds by giving `waitUntil` a condition that turns true with time;
// the extra second is just its upper limit. Tests use it where they must show that a delayed
// scroll or save did not happen, since there is no event to wait for.
void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    waitUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
}

} // namespace

// The static database is shared by the tests of a suite, so a test must not change its contents.
// The other members belong to one test object and start fresh. Logic objects live in the test
// bodies and are therefore destroyed before the fixture members they point to.
class BibleScreenLogicTest : public ::testing::Test
{
protected:
    // One database for the suite: "KJV" (Roman numerals, shipped), "WEB"
    // (Arabic numerals) and "SHORT" (Genesis and Exodus only).
    static void SetUpTestSuite()
    {
        // These objects are on the heap so that the suite hooks control their lifetime. The
        // derived fixture inherits both hooks, so its suite builds its own database and assigns
        // the static pointers anew.
        s_dir = new QTemporaryDir;
        const QString assets = s_dir->path() + QStringLiteral("/assets");
        QDir().mkpath(assets + QStringLiteral("/bible"));
        // This file must exist before `open` runs below: "KJV" is never inserted by hand, so the
        // database has to take it from the assets folder.
        QFile file(assets + QStringLiteral("/bible/kjv_strongs.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(translation(bookNames(true), 66)).toJson(QJsonDocument::Compact));
        // Closing flushes the buffered JSON to disk; without it the database could read a
        // truncated file.
        file.close();
        s_boxes = new BoxStore(s_dir->path() + QStringLiteral("/dbboxes"));
        s_db = new BibleDatabase(s_dir->path() + QStringLiteral("/bible.db"), assets, s_boxes->defaultBox());
        ASSERT_TRUE(s_db->open().isOk());
        // These two go through the parse and insert path instead of the assets. They use the
        // Arabic spellings, and `count` cuts "SHORT" off after the second book.
        for (const auto &[key, count] : {std::pair{QStringLiteral("WEB"), 66}, std::pair{QStringLiteral("SHORT"), 2}}) {
            auto doc = BibleDatabase::parseTranslationDocument(
                QJsonDocument(translation(bookNames(false), count)).toJson(QJsonDocument::Compact));
            ASSERT_TRUE(doc.isOk());
            ASSERT_TRUE(s_db->insertTranslationData(key, key, *doc).isOk());
        }
    }
    static void TearDownTestSuite()
    {
        // The database goes first because it was given a box owned by `s_boxes`, and the directory
        // goes last because both keep their files in it.
        delete s_db;
        delete s_boxes;
        delete s_dir;
    }

    void SetUp() override
    {
        // Captures the fixture, so the sink must be replaced before the fixture is destroyed;
        // `TearDown` does that.
        setLogSink([this](const QString &line) { logs << line; });
    }
    void TearDown() override
    {
        logs.clear();
        // Leaves a sink that captures nothing. Otherwise a log line written after this test would
        // append to a destroyed list.
        setLogSink([](const QString &) {});
    }

    // Does not call `init`, so a test can connect more signals or set services before the first
    // load. Absent arguments stay absent, which lets the saved position decide. Readers made in
    // the same test share one progress box and one speech service.
    std::unique_ptr<BibleScreenLogic> make(std::optional<QString> book = {}, std::optional<int> chapter = {},
                                           std::optional<int> verse = {})
    {
        // The lambda returns the current value of `key` whenever it is called, so a test switches
        // translation by assigning `key`. The assignment alone tells the logic nothing; a reload
        // has to follow.
        auto logic = std::make_unique<BibleScreenLogic>(s_db, progress, [this] { return key; }, &tts, book, chapter,
                                                        verse);
        // No context object is given, so the connections last as long as the logic. That is sound
        // because the captured fixture outlives it.
        QObject::connect(logic.get(), &BibleScreenLogic::snackbarRequested,
                         [this](const QString &t, const QString &m) { snackbars.append(QStringList{t, m}); });
        QObject::connect(logic.get(), &BibleScreenLogic::toastRequested, [this](const QString &m) { toasts << m; });
        QObject::connect(logic.get(), &BibleScreenLogic::scrollToVerseRequested,
                         [this](int i, double a, bool anim) { scrolls.append(Scroll{i, a, anim}); });
        return logic;
    }

    // Counts writes by their log line instead of by the stored values, so a second write of the
    // same position is noticed too. A save made directly by a test is counted as well, which some
    // expectations allow for.
    int savesLogged() const
    {
        int n = 0;
        for (const QString &line : logs)
            n += line.startsWith(QStringLiteral("✅ Saved reading progress:")) ? 1 : 0;
        return n;
    }
    // Matches a whole log line exactly, not a part of one.
    bool logged(const QString &line) const { return logs.contains(line); }

    struct Saved
    {
        QString book;
        int chapter;
        int verse;
        double offset;
        bool operator==(const Saved &) const = default;
    };
    // Reads the raw keys instead of going through `ReadingProgress`, so the tests also pin the key
    // names on disk. The translation that is stored with a position is not compared.
    Saved saved() const
    {
        return {progress->read(QStringLiteral("last_book_name")).toString(),
                progress->read(QStringLiteral("last_chapter")).toInt(),
                progress->read(QStringLiteral("last_verse")).toInt(),
                progress->read(QStringLiteral("last_offset")).toDouble()};
    }

    // The row must exist, because `at` does not tolerate an index out of range. Callers check
    // first that the chapter has rows, or know its size.
    static QString rowBook(const BibleScreenLogic &l, int i)
    {
        return l.verses().at(i).toMap().value(QStringLiteral("book")).toString();
    }
    static int rowVerse(const BibleScreenLogic &l, int i)
    {
        return l.verses().at(i).toMap().value(QStringLiteral("verse")).toInt();
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline BoxStore *s_boxes = nullptr;
    static inline BibleDatabase *s_db = nullptr;

    // Declaration order is construction order here: the store needs the directory's path and the
    // box comes from the store. Further down, `engines` precedes `tts`, so the list the factory
    // appends to outlives the service.
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    KeyValueBox *progress = store.open(QStringLiteral("reading_progress"));
    QString key = QStringLiteral("KJV");
    std::vector<FakeEngine *> engines;
    TtsService tts{[this] {
        auto e = std::make_unique<FakeEngine>();
        // The service takes ownership of the engine, and the raw pointer kept here lets a test
        // inspect calls and inject failures. It is valid only as long as the service keeps that
        // engine.
        engines.push_back(e.get());
        return std::unique_ptr<SpeechEngine>(std::move(e));
    }};
    QStringList logs;
    QList<QStringList> snackbars;
    QStringList toasts;
    QList<Scroll> scrolls;
};

TEST_F(BibleScreenLogicTest, StartRestoresThePositionByTheseRules)
{
    // One start: what was stored, what the caller asked for, and the place that must open. An
    // absent `stored` means an empty progress box, and an absent `scroll` means that no scroll may
    // be requested.
    struct Case
    {
        const char *name;
        std::optional<Saved> stored;
        std::optional<QString> initialBook;
        std::optional<int> initialChapter;
        std::optional<int> initialVerse;
        const char *translation;
        QString book;
        int chapter;
        std::optional<Scroll> scroll;
    };
    const QString genesis = QStringLiteral("Genesis"), exodus = QStringLiteral("Exodus");
    // Fields fall back separately. Saved Exodus 9:1 opens chapter 1, since Exodus has two chapters
    // here, and still scrolls to row 0. Saved Exodus 0:2 opens chapter 1 but keeps verse 2, so row
    // 1. Saved verse 99 has no row and gives no scroll. An initial chapter without a verse keeps
    // saved verse 3, so row 2, and a full initial place ignores the saved offset 0.25.
    const Case cases[] = {
        {"first start", {}, {}, {}, {}, "KJV", genesis, 1, {}},
        {"saved verse and offset", Saved{exodus, 2, 3, 0.25}, {}, {}, {}, "KJV", exodus, 2, Scroll{2, 0.25, true}},
        {"saved book spelled by another translation", Saved{QStringLiteral("I Samuel"), 2, 1, 0.0}, {}, {}, {},
         "WEB", QStringLiteral("1 Samuel"), 2, Scroll{0, 0.0, true}},
        {"chapter past the book's end", Saved{exodus, 9, 1, 0.0}, {}, {}, {}, "KJV", exodus, 1,
         Scroll{0, 0.0, true}},
        {"chapter below the first", Saved{exodus, 0, 2, 0.0}, {}, {}, {}, "KJV", exodus, 1, Scroll{1, 0.0, true}},
        {"verse missing from the chapter", Saved{exodus, 1, 99, 0.5}, {}, {}, {}, "KJV", exodus, 1, {}},
        {"initial place wins", Saved{exodus, 2, 3, 0.25}, QStringLiteral("Malachi"), 3, 2, "KJV",
         QStringLiteral("Malachi"), 3, Scroll{1, 0.0, true}},
        {"empty initial book falls back", Saved{exodus, 2, 3, 0.0}, QString(), {}, {}, "KJV", exodus, 2,
         Scroll{2, 0.0, true}},
        {"initial chapter with saved book", Saved{exodus, 1, 3, 0.0}, {}, 2, {}, "KJV", exodus, 2,
         Scroll{2, 0.0, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The box and the recorders are shared by the cases of this loop, so leftovers from the
        // previous case must go before the next start.
        progress->erase();
        scrolls.clear();
        key = QString::fromLatin1(c.translation);
        // The position is stored as a "KJV" one even in the "WEB" case. That makes the saved "I
        // Samuel" a spelling the opened translation does not use.
        if (c.stored)
            ReadingProgress(progress).save(c.stored->book, c.stored->chapter, QStringLiteral("KJV"), c.stored->verse,
                                           c.stored->offset);
        auto logic = make(c.initialBook, c.initialChapter, c.initialVerse);
        logic->init();
        EXPECT_EQ(logic->currentBook(), c.book);
        EXPECT_EQ(logic->currentChapter(), c.chapter);
        ASSERT_FALSE(logic->verses().isEmpty());
        EXPECT_EQ(rowBook(*logic, 0), c.book);
        EXPECT_FALSE(logic->isLoading());

        // The view attaches after the first frame; only then may the scroll happen.
        EXPECT_TRUE(scrolls.isEmpty());
        logic->setListAttached(true);
        if (c.scroll) {
            ASSERT_TRUE(waitUntil([&] { return !scrolls.isEmpty(); }, 3000));
            EXPECT_EQ(scrolls.first(), *c.scroll);
        } else {
            // A missing scroll cannot be awaited, so the case waits a fixed time after attaching
            // and then checks that nothing was recorded.
            spin(250);
            EXPECT_TRUE(scrolls.isEmpty());
        }
        // The one expected line comes from this test's own `save` call above; `init` and the
        // scroll must add none.
        EXPECT_EQ(savesLogged(), c.stored ? 1 : 0) << "starting must not write the position";
        logs.clear();
    }
}

TEST_F(BibleScreenLogicTest, ReloadAfterTranslationSwitchAdoptsItsSpelling)
{
    auto logic = make(QStringLiteral("I Samuel"), 2);
    logic->init();
    ASSERT_EQ(logic->currentBook(), QStringLiteral("I Samuel"));

    // The assignment changes nothing on screen; the reload below is what asks for the key again.
    // The place stays the same, chapter 2 of the same canonical book, while the rows and the name
    // come from the new translation.
    key = QStringLiteral("WEB");
    logic->reloadCurrentChapter();
    EXPECT_EQ(logic->currentBook(), QStringLiteral("1 Samuel"));
    EXPECT_EQ(logic->currentChapter(), 2);
    ASSERT_EQ(logic->verses().size(), 3);
    EXPECT_EQ(rowBook(*logic, 0), QStringLiteral("1 Samuel"));
    EXPECT_EQ(logic->verses().at(0).toMap().value(QStringLiteral("translation_key")).toString(), QStringLiteral("WEB"));
    EXPECT_TRUE(logged(QStringLiteral("🔁 Book name updated to: 1 Samuel")));
    // The book list, which the pickers offer, takes the new spelling too.
    EXPECT_TRUE(logic->books().contains(QStringLiteral("1 Samuel")));
    // Shows that the list was replaced: appending the new names would also pass the check before
    // this one.
    EXPECT_FALSE(logic->books().contains(QStringLiteral("I Samuel")));
}

TEST_F(BibleScreenLogicTest, ReloadInATranslationWithoutTheBookOrStudyTextFallsBackSafely)
{
    auto logic = make(QStringLiteral("Malachi"), 4);
    logic->init();
    // A reader starts in reading mode, so one toggle enters study mode. The test needs that to be
    // on before the switch, or its loss could not be seen.
    logic->toggleReadMode();
    ASSERT_TRUE(logic->isStudyMode());

    // SHORT holds Genesis and Exodus only, and no Strong's numbers.
    key = QStringLiteral("SHORT");
    // Neither Malachi nor its chapter 4 can be kept, so both fall back: the reader lands on
    // Genesis 1 instead of Genesis 4, a chapter that does not exist here.
    logic->reloadCurrentChapter();
    EXPECT_FALSE(logic->isStudyMode());
    EXPECT_EQ(logic->currentBook(), QStringLiteral("Genesis"));
    EXPECT_EQ(logic->currentChapter(), 1);
    EXPECT_EQ(logic->books(), (QStringList{QStringLiteral("Genesis"), QStringLiteral("Exodus")}));
    ASSERT_EQ(logic->verses().size(), 25);
    EXPECT_EQ(logic->verses().at(0).toMap().value(QStringLiteral("translation_key")).toString(), QStringLiteral("SHORT"));

    // Back in the shipped text study mode is offered again, not forced on.
    key = QStringLiteral("KJV");
    logic->reloadCurrentChapter();
    EXPECT_FALSE(logic->isStudyMode());
    EXPECT_EQ(logic->books().size(), 66);
}

TEST_F(BibleScreenLogicTest, LoadingRepairsBookNamesThroughTheCanonicalTable)
{
    // A name the translation does not use is resolved; one outside the table leads to Genesis 1.
    key = QStringLiteral("WEB");
    // The chapter survives a renamed book. An unknown book below loses it: chapter 2 is asked for,
    // but chapter 1 opens.
    auto logic = make(QStringLiteral("II Kings"), 2);
    logic->init();
    EXPECT_EQ(logic->currentBook(), QStringLiteral("2 Kings"));
    EXPECT_TRUE(logged(QStringLiteral("✅ Resolved \"II Kings\" → \"2 Kings\"")));

    auto lost = make(QStringLiteral("Book of Jasher"), 2);
    lost->init();
    EXPECT_EQ(lost->currentBook(), QStringLiteral("Genesis"));
    EXPECT_EQ(lost->currentChapter(), 1);
    // Tells the chapters apart by size: Genesis 1 has 25 verses and Genesis 2 has three.
    EXPECT_EQ(lost->verses().size(), 25);
    EXPECT_TRUE(logged(QStringLiteral("❌ Failed to get canonical index for book: Book of Jasher")));

    // A canonical book the translation lacks keeps the rows already shown.
    key = QStringLiteral("SHORT");
    auto shortReader = make(QStringLiteral("Exodus"), 1);
    shortReader->init();
    const QVariantList before = shortReader->verses();
    shortReader->openBookChapterVerse(QStringLiteral("Exodus"), 2, 1, false);
    ASSERT_EQ(shortReader->currentChapter(), 2);
    // The two chapters of Exodus differ in text, so unequal rows prove that this call really
    // loads. That gives the refused call below its meaning.
    EXPECT_NE(shortReader->verses(), before);
    logs.clear();
    // Leviticus (index 2) is absent in SHORT: open does nothing at all.
    shortReader->openBookChapterVerse(QStringLiteral("Leviticus"), 1, 1, false);
    EXPECT_EQ(shortReader->currentBook(), QStringLiteral("Exodus"));
    EXPECT_TRUE(logged(QStringLiteral("❌ No book found at index 2 in current translation")));
}

TEST_F(BibleScreenLogicTest, NextAndPreviousCrossBooksAndStopAtTheEnds)
{
    // One step from a starting place. At most one of `snackbar` and `toast` is filled; both empty
    // means that the step must succeed and the wanted place differs from the start.
    struct Case
    {
        const char *translation;
        QString book;
        int chapter;
        bool next;
        QString wantBook;
        int wantChapter;
        QStringList snackbar; // empty when the move succeeds
        QString toast;
    };
    // Where a book ends follows the loaded text, not the canon: II Kings has two chapters here, so
    // chapter 2 leads on to I Chronicles 1. Stepping back enters a book at its last chapter, as in
    // Matthew 1 to Malachi 4. The ends of the Bible give a snackbar, while a next book missing
    // from the translation, as after Exodus in "SHORT", gives a toast.
    const Case cases[] = {
        {"KJV", QStringLiteral("Genesis"), 1, true, QStringLiteral("Genesis"), 2, {}, {}},
        {"KJV", QStringLiteral("Genesis"), 2, false, QStringLiteral("Genesis"), 1, {}, {}},
        {"KJV", QStringLiteral("Malachi"), 4, true, QStringLiteral("Matthew"), 1, {}, {}},
        {"KJV", QStringLiteral("Matthew"), 1, false, QStringLiteral("Malachi"), 4, {}, {}},
        {"KJV", QStringLiteral("II Kings"), 2, true, QStringLiteral("I Chronicles"), 1, {}, {}},
        {"WEB", QStringLiteral("2 Kings"), 1, false, QStringLiteral("1 Kings"), 2, {}, {}},
        {"KJV", QStringLiteral("Revelation"), 22, true, QStringLiteral("Revelation"), 22,
         {QStringLiteral("End of Bible"), QStringLiteral("Revelation concludes here.")}, {}},
        {"KJV", QStringLiteral("Genesis"), 1, false, QStringLiteral("Genesis"), 1,
         {QStringLiteral("First Chapter"), QStringLiteral("This is where Genesis begins.")}, {}},
        {"SHORT", QStringLiteral("Exodus"), 2, true, QStringLiteral("Exodus"), 2, {}, QStringLiteral("Next book not found.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.book.toStdString() + " " + std::to_string(c.chapter) + (c.next ? " next" : " prev"));
        snackbars.clear();
        toasts.clear();
        key = QString::fromLatin1(c.translation);
        // Seeds verse 7 and offset 0.4, values a successful step would not write. Afterwards the
        // stored position tells whether anything was saved: a step stores verse 1 and offset 0.0,
        // a refused one leaves the seed.
        ReadingProgress(progress).save(c.book, c.chapter, key, 7, 0.4);
        auto logic = make(c.book, c.chapter);
        logic->init();
        ASSERT_EQ(logic->currentBook(), c.book);
        const QVariantList shownBefore = logic->verses();

        c.next ? logic->goToNextChapter() : logic->goToPrevChapter();

        EXPECT_EQ(logic->currentBook(), c.wantBook);
        EXPECT_EQ(logic->currentChapter(), c.wantChapter);
        const bool moved = c.snackbar.isEmpty() && c.toast.isEmpty();
        if (moved) {
            EXPECT_TRUE(snackbars.isEmpty());
            EXPECT_TRUE(toasts.isEmpty());
            EXPECT_EQ(rowBook(*logic, 0), c.wantBook);
            EXPECT_EQ(logic->verses().at(0).toMap().value(QStringLiteral("chapter")).toInt(), c.wantChapter);
            // Checked without waiting, so a chapter step must store its position at once instead
            // of through the delayed save that scrolling uses.
            EXPECT_EQ(saved(), (Saved{c.wantBook, c.wantChapter, 1, 0.0}));
            EXPECT_EQ(logic->chapters().isEmpty(), false);
        } else {
            // `value(0)` yields an empty default when nothing was recorded. The two lines thus
            // also check that a snackbar case raised no toast and the other way round.
            EXPECT_EQ(snackbars.value(0), c.snackbar);
            EXPECT_EQ(toasts.value(0), c.toast);
            if (!c.snackbar.isEmpty()) {
                // The texts are readable as properties too, and must agree with what the signals
                // carried.
                EXPECT_EQ(logic->snackbarTitle(), c.snackbar[0]);
                EXPECT_EQ(logic->snackbarMessage(), c.snackbar[1]);
            } else {
                EXPECT_EQ(logic->toastMessage(), c.toast);
            }
            EXPECT_EQ(logic->verses(), shownBefore);
            EXPECT_EQ(saved(), (Saved{c.book, c.chapter, 7, 0.4})) << "a refused move saves nothing";
        }
    }
}

TEST_F(BibleScreenLogicTest, OnlyTheSettledTopVerseIsSaved)
{
    // Entries given to `setVisibleItems` below hold a row index, then where the row starts and
    // ends as fractions of the view. A negative start lies above the top edge. Row 11 holds verse
    // 12.
    auto logic = make(QStringLiteral("Genesis"), 1);
    logic->init();
    logic->setListAttached(true);
    ASSERT_EQ(savesLogged(), 0);

    // Rows above the top edge never count; with none starting inside, nothing happens.
    logic->setVisibleItems({{4, -0.2, 0.1}});
    // The one reported row starts at -0.2, above the edge, so there is no first row and the getter
    // returns a negative index.
    EXPECT_FALSE(logic->getFirstVisibleVerseIndex() >= 0);

    // A fling passes verses 10 and 11 and settles with verse 12 as the first row starting inside.
    logic->setVisibleItems({{9, 0.0, 0.1}, {10, 0.1, 0.2}});
    logic->setVisibleItems({{9, -0.1, 0.0}, {10, 0.0, 0.1}});
    // The rows are out of order on purpose. Row 10 starts above the edge, and of the other two row
    // 11 at 0.05 beats row 12 at 0.2, so the smallest start inside the view decides, not the first
    // entry.
    logic->setVisibleItems({{10, -0.3, -0.01}, {12, 0.2, 0.3}, {11, 0.05, 0.2}});
    EXPECT_EQ(logic->getFirstVisibleVerseIndex(), 11);
    EXPECT_EQ(logic->currentVerse(), 12);
    spin(100);
    EXPECT_EQ(savesLogged(), 0) << "saved before the list was still for 300 ms";

    ASSERT_TRUE(waitUntil([&] { return savesLogged() == 1; }, 3000));
    // The stored offset is the start of the row, 0.05, so a later launch can put the verse back at
    // the same height.
    EXPECT_EQ(saved(), (Saved{QStringLiteral("Genesis"), 1, 12, 0.05}));
    EXPECT_TRUE(logged(QStringLiteral("ON ITEMS CHANGED: Saved verse: 12")));

    // Moving within verse 12 writes nothing more.
    logic->setVisibleItems({{10, -0.5, -0.1}, {11, 0.02, 0.2}});
    logic->setVisibleItems({{11, 0.0, 0.2}});
    // Waits longer than the 300 ms of stillness, so a save that was wrongly scheduled would have
    // fired by now.
    spin(500);
    EXPECT_EQ(savesLogged(), 1);
}

TEST_F(BibleScreenLogicTest, JumpToAChosenVerseIsNotOverwrittenByTracking)
{
    auto logic = make(QStringLiteral("Genesis"), 1);
    logic->init();
    // The list is rebuilding: the scroll waits for it to attach.
    logic->setVisibleItems({{3, 0.0, 0.1}});
    logic->setListAttached(false);
    // Stands in for a view that takes 250 ms to rebuild. Passing the logic as context drops the
    // timer if the logic is destroyed first.
    QTimer::singleShot(250, logic.get(), [&] { logic->setListAttached(true); });

    // The caller may use another translation's spelling: "1 Samuel" resolves to the "I Samuel" of
    // this text. Verse 3 then becomes row 2 in the scroll.
    logic->openBookChapterVerse(QStringLiteral("1 Samuel"), 2, 3, false);
    EXPECT_EQ(logic->currentBook(), QStringLiteral("I Samuel"));
    EXPECT_EQ(logic->currentChapter(), 2);
    ASSERT_TRUE(waitUntil([&] { return !scrolls.isEmpty(); }, 3000));
    EXPECT_EQ(scrolls.first(), (Scroll{2, 0.0, true})) << "the verse lands wholly in view";
    EXPECT_EQ(logic->highlightedVerse(), 3);
    ASSERT_TRUE(waitUntil([&] { return savesLogged() >= 1; }, 3000));
    // Goes past the 300 ms delay again, so that a second save, from the old chapter or from the
    // jump itself, would show in the count.
    spin(400);
    EXPECT_EQ(savesLogged(), 1) << "the pending save of the old chapter must not fire";
    EXPECT_EQ(saved(), (Saved{QStringLiteral("I Samuel"), 2, 3, 0.0}));

    // Unknown book: nothing changes.
    logic->openBookChapterVerse(QStringLiteral("Hezekiah"), 1, 1, false);
    EXPECT_EQ(logic->currentBook(), QStringLiteral("I Samuel"));
    EXPECT_TRUE(logged(QStringLiteral("❌ Unknown book name: Hezekiah")));

    // A search result for a verse the chapter lacks opens the chapter at its top, saving nothing.
    scrolls.clear();
    // The chapter exists but verse 99 does not, so the book and rows change while no scroll
    // follows. The save count stays at 1 because there is no valid verse to store.
    logic->openBookChapterVerse(QStringLiteral("Exodus"), 2, 99, true);
    EXPECT_EQ(logic->currentBook(), QStringLiteral("Exodus"));
    EXPECT_EQ(rowBook(*logic, 0), QStringLiteral("Exodus"));
    spin(200);
    EXPECT_TRUE(scrolls.isEmpty());
    EXPECT_EQ(savesLogged(), 1);
}

TEST_F(BibleScreenLogicTest, StudyToggleKeepsTheTopVerseInView)
{
    auto logic = make(QStringLiteral("Genesis"), 1);
    logic->init();
    logic->setListAttached(true);
    // Row 18 starts above the edge, so row 19, verse 20, is the top verse that the toggle has to
    // keep.
    logic->setVisibleItems({{18, -0.4, 0.05}, {19, 0.05, 0.2}, {20, 0.2, 0.3}});
    int modeSignals = 0;
    QObject::connect(logic.get(), &BibleScreenLogic::readModeChanged, [&] { ++modeSignals; });

    logic->toggleReadMode();
    EXPECT_TRUE(logic->isStudyMode());
    EXPECT_EQ(modeSignals, 1);
    EXPECT_FALSE(logic->isListAttached()) << "the list is rebuilt with fresh controllers";

    // The rebuilt list attaches a little later; the scroll waits for it.
    spin(150);
    EXPECT_TRUE(scrolls.isEmpty());
    logic->setListAttached(true);
    ASSERT_TRUE(waitUntil([&] { return !scrolls.isEmpty(); }, 3000));
    // The row had started at 0.05 but is asked for at 0.0: the toggle keeps the verse, not its
    // exact height.
    EXPECT_EQ(scrolls.first(), (Scroll{19, 0.0, true})) << "the kept verse stays wholly in view";
    EXPECT_EQ(rowVerse(*logic, 19), 20);
    EXPECT_FALSE(logic->highlightedVerse().has_value());

    // Nothing reported since the rebuild: the tracked verse is kept.
    scrolls.clear();
    // No visible rows were reported after the first toggle, so row 19 can come only from what the
    // logic remembered. Forgetting it during the rebuild would send the reader elsewhere.
    logic->toggleReadMode();
    EXPECT_EQ(logic->readMode(), BibleScreenLogic::ReadMode::Reading);
    logic->setListAttached(true);
    ASSERT_TRUE(waitUntil([&] { return !scrolls.isEmpty(); }, 3000));
    EXPECT_EQ(scrolls.first().index, 19);
}

TEST_F(BibleScreenLogicTest, ReadAloudFollowsTheControls)
{
    auto logic = make(QStringLiteral("Genesis"), 1);
    // The engine becomes available during `init`, so the signal is connected before that call to
    // catch the change.
    EXPECT_FALSE(logic->isTtsAvailable());
    int availabilitySignals = 0;
    QObject::connect(logic.get(), &BibleScreenLogic::ttsStateChanged, [&] { ++availabilitySignals; });
    logic->init();
    EXPECT_TRUE(logic->isTtsAvailable());
    EXPECT_GE(availabilitySignals, 1) << "the controls learn that read-aloud is available";
    ASSERT_EQ(engines.size(), 1u);
    // The reference stays usable through the test because no second engine is made; the size check
    // above guards the count at this point.
    FakeEngine &engine = *engines.back();
    int ttsSignals = 0;
    // A second connection, made after `init`, starts from zero, so the count below covers just the
    // controls: one signal each for speak, pause and resume.
    QObject::connect(logic.get(), &BibleScreenLogic::ttsStateChanged, [&] { ++ttsSignals; });

    // The play control: speak, then pause, then resume.
    logic->speakCurrentChapter();
    ASSERT_EQ(engine.calls.size(), 1);
    // Speech is one string: the chapter announcement, then the verse texts without verse numbers
    // or markup. The number tags and font tags of the first two verses must not be read out.
    EXPECT_TRUE(engine.calls[0].startsWith(QStringLiteral(
        "say:Genesis Chapter 1. In the beginning God created the heaven. And the earth was without form. "
        "Genesis 1:3 text.")))
        << engine.calls[0].toStdString();
    EXPECT_TRUE(engine.calls[0].endsWith(QStringLiteral("Genesis 1:25 text.")));
    EXPECT_TRUE(logic->isSpeaking());
    logic->pauseTts();
    EXPECT_TRUE(logic->isPaused());
    logic->resumeTts();
    EXPECT_TRUE(logic->isSpeaking());
    EXPECT_EQ(ttsSignals, 3);
    EXPECT_TRUE(logged(QStringLiteral("BibleScreenLogic: TtsService notified of state change, calling notifyListeners")));

    // The next chapter while speaking restarts at its announcement, once.
    engine.calls.clear();
    logic->goToNextChapter();
    // Exactly two calls, stop and then one say. A chapter change that started speech from more
    // than one place would add a third.
    ASSERT_EQ(engine.calls.size(), 2);
    EXPECT_EQ(engine.calls[0], QStringLiteral("stop"));
    EXPECT_TRUE(engine.calls[1].startsWith(QStringLiteral("say:Genesis Chapter 2. Genesis 2:1 text.")));
    EXPECT_TRUE(logic->isSpeaking());

    // The previous chapter while paused stops.
    logic->pauseTts();
    engine.calls.clear();
    logic->goToPrevChapter();
    // Pausing counts as not speaking here: the old chapter's speech is dropped and the new chapter
    // does not start by itself.
    EXPECT_EQ(engine.calls, QStringList{QStringLiteral("stop")});
    EXPECT_FALSE(logic->isSpeaking());
    EXPECT_FALSE(logic->isPaused());

    // Stopping while idle still tells the controls to redraw.
    const int before = ttsSignals;
    logic->stopTts();
    EXPECT_EQ(ttsSignals, before + 1);
    EXPECT_FALSE(logic->isSpeaking());

    // Moving while silent speaks nothing.
    engine.calls.clear();
    logic->goToNextChapter();
    EXPECT_TRUE(engine.calls.isEmpty());
}

TEST_F(BibleScreenLogicTest, NotificationsCarryOnlyWhatChanged)
{
    // The counters are connected before `init`, so the signals of the first load are included. The
    // rows must be announced exactly once, although navigation may change more than once while
    // loading.
    auto logic = make(QStringLiteral("Genesis"), 1);
    int navigation = 0, verses = 0, fabs = 0, highlight = 0;
    QObject::connect(logic.get(), &BibleScreenLogic::navigationChanged, [&] { ++navigation; });
    QObject::connect(logic.get(), &BibleScreenLogic::versesChanged, [&] { ++verses; });
    QObject::connect(logic.get(), &BibleScreenLogic::fabsVisibleChanged, [&] { ++fabs; });
    QObject::connect(logic.get(), &BibleScreenLogic::highlightedVerseChanged, [&] { ++highlight; });
    logic->init();
    EXPECT_GE(navigation, 1);
    EXPECT_EQ(verses, 1);

    // The buttons start visible, so setting the same value is silent and the first signal comes
    // with the change to hidden.
    logic->setFabsVisibility(true);
    EXPECT_EQ(fabs, 0);
    logic->setFabsVisibility(false);
    EXPECT_EQ(fabs, 1);
    EXPECT_FALSE(logic->fabsVisible());

    // Clearing a highlight that is not set is silent; the repeated clear at the end checks the
    // same after a real one.
    logic->clearVerseHighlight();
    EXPECT_EQ(highlight, 0);
    logic->setListAttached(true);
    logic->openBookChapterVerse(QStringLiteral("Genesis"), 1, 5, false);
    // Read without waiting: the jump sets the highlight at once, even though the scroll may follow
    // later.
    ASSERT_EQ(logic->highlightedVerse(), 5);
    EXPECT_EQ(highlight, 1) << "the mark must reach bindings when it is set";
    logic->clearVerseHighlight();
    EXPECT_FALSE(logic->highlightedVerse().has_value());
    EXPECT_EQ(highlight, 2);
    logic->clearVerseHighlight();
    EXPECT_EQ(highlight, 2);
}

// The reader with its annotation, progress and badge services, as the
// reading screen uses it.
class ReaderActionsTest : public BibleScreenLogicTest
{
protected:
    // Services and signal connections are set before `init`, so the first load already sees them.
    // Book and chapter are always passed, so a saved position plays no part in these tests.
    std::unique_ptr<BibleScreenLogic> makeReader(const QString &book = QStringLiteral("Genesis"), int chapter = 1)
    {
        auto logic = make(book, chapter);
        logic->setServices(ReaderServices{&actions, &achievements, &chapterProgress, defaultBox, QStringLiteral("https://example.test")});
        QObject::connect(logic.get(), &BibleScreenLogic::clipboardRequested, [this](const QString &t) { clipboard << t; });
        QObject::connect(logic.get(), &BibleScreenLogic::celebrationRequested,
                         [this](const QString &id) { celebrations << id; });
        logic->init();
        return logic;
    }

    // The services are declared in the order they depend on one another: achievements take the
    // chapter progress, and the annotation provider takes the achievements. Base class members are
    // built first, so `store` is ready by then.
    KeyValueBox *defaultBox = store.defaultBox();
    ProgressService chapterProgress{store.open(QStringLiteral("chapter_progress")), s_db};
    AchievementService achievements{defaultBox, &chapterProgress, nullptr};
    VerseActionProvider actions{store.open(QStringLiteral("verse_actions")), s_db, &achievements};
    QStringList clipboard;
    QStringList celebrations;
};

TEST_F(ReaderActionsTest, TapsOpenAndCloseTheSelectionSheet)
{
    auto logic = makeReader();
    int sheetSignals = 0;
    QObject::connect(logic.get(), &BibleScreenLogic::selectionSheetChanged, [&] { ++sheetSignals; });

    // A tap toggles its verse. The first one opens the sheet; tapping the same verse again empties
    // the selection, which closes it, giving two signals in all.
    logic->onVerseTap(4);
    EXPECT_TRUE(logic->selectionSheetOpen());
    EXPECT_EQ(logic->selectionHeader(), QStringLiteral("Verse 4 selected"));
    EXPECT_EQ(logic->currentVerse(), 4);
    logic->onVerseTap(4);
    EXPECT_FALSE(logic->selectionSheetOpen());
    EXPECT_FALSE(actions.hasSelection());
    EXPECT_EQ(sheetSignals, 2);

    // The header spans first to last, whatever lies between.
    for (int v : {5, 1, 3})
        logic->onVerseTap(v);
    // Taps on 5, 1 and 3 give "1-5" although 2 and 4 are not selected. The header shows the outer
    // bounds, so `isVerseSelected` must be used to learn about a single verse.
    EXPECT_EQ(logic->selectionHeader(), QStringLiteral("Verses 1-5 selected"));
    EXPECT_TRUE(logic->isVerseSelected(3));
    EXPECT_FALSE(logic->isVerseSelected(2));

    // Another reader's sheet is closed through the shared reference.
    BibleScreenLogic::closeMostRecentSheet();
    EXPECT_FALSE(logic->selectionSheetOpen());
    EXPECT_FALSE(actions.hasSelection());

    // A reader dismissing the sheet clears the selection too.
    logic->onVerseTap(2);
    logic->selectionSheetDismissed();
    EXPECT_FALSE(logic->selectionSheetOpen());
    EXPECT_FALSE(actions.hasSelection());
}

// Every action that uses up the selection closes the sheet with it; one
// that leaves a selection (a blank note) keeps it open.
TEST_F(ReaderActionsTest, TheSheetClosesWhenItsSelectionIsUsedUp)
{
    auto logic = makeReader();
    // The actions capture `logic` by reference and run one after another on the same reader, so a
    // case must not leave a selection behind for the next.
    const struct
    {
        const char *name;
        std::function<void()> act;
        bool stillOpen;
    } cases[] = {
        {"copy", [&] { logic->copySelection(); }, false},
        {"bookmark", [&] { logic->bookmarkSelection(); }, false},
        {"note", [&] { logic->addNoteToSelection(QStringLiteral("kept"), true); }, false},
        {"clear button", [&] { logic->clearSelection(); }, false},
        {"blank note", [&] { logic->addNoteToSelection(QStringLiteral("  "), true); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        logic->onVerseTap(6);
        ASSERT_TRUE(logic->selectionSheetOpen());
        c.act();
        EXPECT_EQ(logic->selectionSheetOpen(), c.stillOpen);
        // Tidies up after a case that kept the sheet open. A verse 6 left selected would be
        // deselected by the next case's tap, and the sheet would not open.
        logic->closeSheet();
    }
}

TEST_F(ReaderActionsTest, AnAnnotationTheDiskRefusedIsShownAsNotSaved)
{
    auto logic = makeReader();
    // A folder where the annotations' document goes: it cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(store.pathFor(QStringLiteral("verse_actions"))));
    logic->onVerseTap(3);
    logic->bookmarkSelection();
    // The refusal may be reported later than the call that caused it, so the message is awaited.
    ASSERT_TRUE(waitUntil([&] { return !snackbars.isEmpty(); }));
    EXPECT_EQ(snackbars.last().first(), QStringLiteral("Not Saved"));
    // A failed write does not undo the annotation: the bookmark stays in memory, and the message
    // alone tells the reader that it is not on disk.
    EXPECT_TRUE(actions.getActionForVerse(QStringLiteral("Genesis"), 1, 3)->hasBookmark());
}

TEST_F(ReaderActionsTest, CopyWritesReferenceCleanVersesAndWebsite)
{
    auto logic = makeReader();
    // The taps are out of order, yet the text must be sorted. Neighbouring verses join into ranges
    // and gaps split them, so 1, 2, 3, 5, 7, 8 becomes "1-3, 5, 7-8".
    for (int v : {5, 1, 3, 2, 7, 8})
        logic->onVerseTap(v);
    const QString expected = QStringLiteral(
        "Genesis 1:1-3, 5, 7-8 KJV\n"
        "1: In the beginning God created the heaven.\n"
        "2: And the earth was without form.\n"
        "3: Genesis 1:3 text.\n"
        "5: Genesis 1:5 text.\n"
        "7: Genesis 1:7 text.\n"
        "8: Genesis 1:8 text.");
    EXPECT_EQ(logic->selectedVersesText(), expected);

    logic->copySelection();
    // The website is added to the clipboard text after a blank line, but it is not part of
    // `selectedVersesText`.
    EXPECT_EQ(clipboard, QStringList{expected + QStringLiteral("\n\nhttps://example.test")});
    ASSERT_EQ(snackbars.size(), 1);
    EXPECT_EQ(snackbars[0][0], QStringLiteral("Copied!"));
    // The message previews the first 100 characters of the verse text and adds dots when it is
    // longer. The single verse copied below has 36 characters and appears whole, without dots.
    EXPECT_EQ(snackbars[0][1], expected.left(100) + QStringLiteral("..."));
    EXPECT_FALSE(actions.hasSelection());
    EXPECT_EQ(celebrations, QStringList{QStringLiteral("first_copy")});

    // A short copy shows whole; the first copy is reported only once.
    logic->onVerseTap(3);
    logic->copySelection();
    EXPECT_EQ(snackbars[1][1], QStringLiteral("Genesis 1:3 KJV\n3: Genesis 1:3 text."));
    EXPECT_EQ(celebrations.size(), 1);

    // Nothing selected: nothing copied.
    logic->copySelection();
    EXPECT_EQ(clipboard.size(), 2);
}

TEST_F(ReaderActionsTest, HighlightBookmarkAndNoteReachTheTiles)
{
    auto logic = makeReader();
    int annotationSignals = 0;
    QObject::connect(logic.get(), &BibleScreenLogic::annotationsChanged, [&] { ++annotationSignals; });

    logic->onVerseTap(3);
    logic->onVerseTap(5);
    logic->highlightSelection(QStringLiteral("#03c93e"));
    EXPECT_FALSE(logic->selectionSheetOpen());
    EXPECT_GT(annotationSignals, 0);
    EXPECT_EQ(logic->verseDecoration(3).value(QStringLiteral("highlightColor")), QStringLiteral("#03c93e"));
    // Verse 4 lies between the two highlighted verses but was not tapped, so a highlight must
    // apply to the selected verses and not to their span.
    EXPECT_EQ(logic->verseDecoration(4).value(QStringLiteral("highlightColor")), QString());
    EXPECT_EQ(celebrations, QStringList{QStringLiteral("first_highlight")});

    // "None" removes the colour and reports nothing.
    logic->onVerseTap(5);
    logic->highlightSelection(QString());
    EXPECT_EQ(logic->verseDecoration(5).value(QStringLiteral("highlightColor")), QString());
    EXPECT_EQ(celebrations.size(), 1);

    // A group bookmark shows once, on its first verse, with its range.
    for (int v : {3, 4, 5})
        logic->onVerseTap(v);
    logic->bookmarkSelection();
    const QVariantMap start = logic->verseDecoration(3);
    EXPECT_TRUE(start.value(QStringLiteral("showBookmark")).toBool());
    EXPECT_EQ(start.value(QStringLiteral("rangeLabel")), QStringLiteral("(3-5)"));
    EXPECT_FALSE(logic->verseDecoration(4).value(QStringLiteral("showBookmark")).toBool());
    // Separates the two flags: verse 4 is bookmarked as part of the group, but the icon is drawn
    // on verse 3 alone.
    EXPECT_TRUE(logic->verseDecoration(4).value(QStringLiteral("isBookmarked")).toBool());
    EXPECT_TRUE(celebrations.contains(QStringLiteral("first_bookmark")));

    // Notes: blank text changes nothing; a keyboard submit reports nothing.
    logic->onVerseTap(8);
    logic->addNoteToSelection(QStringLiteral("   "), true);
    // A blank note leaves the selection in place, which is why the next call can add its note to
    // verse 8 without another tap.
    EXPECT_TRUE(actions.hasSelection());
    logic->addNoteToSelection(QStringLiteral("  Light first  "), false);
    // Spaces around the text are trimmed before storing, which is also how a text of spaces alone
    // comes out blank.
    EXPECT_EQ(logic->verseDecoration(8).value(QStringLiteral("note")), QStringLiteral("Light first"));
    // Passing false stores the note without counting it as the first one, so the group note below,
    // passed with true, is the one that completes "first_note".
    EXPECT_FALSE(achievements.hasCompletedAction(QStringLiteral("first_note")));

    // Editing a group note to blank removes it from every verse of the group.
    for (int v : {10, 11, 12})
        logic->onVerseTap(v);
    logic->addNoteToSelection(QStringLiteral("group"), true);
    EXPECT_TRUE(achievements.hasCompletedAction(QStringLiteral("first_note")));
    EXPECT_TRUE(logic->verseDecoration(10).value(QStringLiteral("showNote")).toBool());
    // Edits through verse 11, the middle of the group. The loop after it shows that any member
    // reaches the shared note, not just the first verse.
    logic->saveEditedNote(11, QStringLiteral(" "));
    for (int v : {10, 11, 12})
        EXPECT_EQ(logic->verseDecoration(v).value(QStringLiteral("note")), QString()) << v;

    // Removing at verse 4 must also clear verse 3, because the bookmark belongs to the whole group
    // from 3 to 5.
    logic->removeBookmarkAt(4);
    EXPECT_FALSE(logic->verseDecoration(3).value(QStringLiteral("isBookmarked")).toBool());
}

TEST_F(ReaderActionsTest, MarkerIconsStayVisibleOnTheirHighlights)
{
    auto logic = makeReader();
    struct Case
    {
        const char *color;
        bool bookmarkWhite;
        bool noteWhite;
    };
    // Incremented before use, so the three colours land on verses 15, 16 and 17 and no case sees
    // the highlight of another.
    int verse = 14;
    // The two icons have separate contrast rules: the first colour turns just the bookmark icon
    // white, the second just the note icon, and the third neither.
    for (const Case &c : {Case{"#8b3bfc", true, false}, Case{"#03c93e", false, true}, Case{"#e4b301", false, false}}) {
        ++verse;
        logic->onVerseTap(verse);
        logic->highlightSelection(QString::fromLatin1(c.color));
        actions.applyBookmarkToVerse(QStringLiteral("Genesis"), 1, verse, true);
        const QVariantMap d = logic->verseDecoration(verse);
        EXPECT_EQ(d.value(QStringLiteral("bookmarkIconWhite")).toBool(), c.bookmarkWhite) << c.color;
        EXPECT_EQ(d.value(QStringLiteral("noteIconWhite")).toBool(), c.noteWhite) << c.color;
        EXPECT_EQ(d.value(QStringLiteral("rangeLabel")), QString()) << "a single verse has no range";
    }

    // A stored colour that is not #RRGGBB draws as none, with a log line.
    VerseAction broken(QStringLiteral("Genesis"), 1, {20}, VerseAction::Fields{.highlightColor = QStringLiteral("green")});
    // Goes straight to the provider, since the point is how the tile copes with a bad value that
    // is already stored. It must draw without a highlight and not fail.
    actions.updateAction(broken);
    EXPECT_EQ(logic->verseDecoration(20).value(QStringLiteral("highlightColor")), QString());
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                            [](const QString &l) { return l.startsWith(QStringLiteral("Error parsing highlight color:")); }));
}

TEST_F(ReaderActionsTest, CompletingChaptersReportsBookMilestonesInOrder)
{
    // The test text gives Jude two chapters, yet one mark completes the book, so milestones are
    // measured against the canon and not against the loaded translation.
    auto logic = makeReader(QStringLiteral("Jude"), 1);
    ASSERT_TRUE(logic->chapterCompletionAvailable());
    EXPECT_FALSE(logic->currentChapterCompleted());
    int completionSignals = 0;
    QObject::connect(logic.get(), &BibleScreenLogic::completionChanged, [&] { ++completionSignals; });

    // Jude has one chapter in the canon, so marking it completes a book.
    logic->markCurrentChapterCompleted();
    EXPECT_TRUE(logic->currentChapterCompleted());
    EXPECT_GT(completionSignals, 0);
    ASSERT_FALSE(snackbars.isEmpty());
    // Checks the last message, because completing the book may raise others before it.
    EXPECT_EQ(snackbars.last(), (QStringList{QStringLiteral("Chapter Marked"), QStringLiteral("Progress updated")}));
    EXPECT_EQ(celebrations, QStringList{QStringLiteral("book_1")});

    logic->unmarkCurrentChapter();
    EXPECT_FALSE(logic->currentChapterCompleted());
}

TEST_F(ReaderActionsTest, PickersListBooksChaptersAndVerses)
{
    auto logic = makeReader();
    // An empty filter lists the whole translation. The labels count loaded chapters, so Genesis
    // shows 2.
    const QVariantList all = logic->bookCards(QString());
    ASSERT_EQ(all.size(), 66);
    EXPECT_EQ(all.first().toMap().value(QStringLiteral("label")), QStringLiteral("2 Chapters"));
    // The filter ignores case and accepts an Arabic abbreviation although this translation spells
    // the book with a Roman numeral. It must not match II Corinthians as well.
    const QVariantList corinthians = logic->bookCards(QStringLiteral("1co"));
    ASSERT_EQ(corinthians.size(), 1);
    EXPECT_EQ(corinthians.first().toMap().value(QStringLiteral("name")), QStringLiteral("I Corinthians"));
    EXPECT_EQ(logic->bookCards(QStringLiteral("mal")).first().toMap().value(QStringLiteral("label")),
              QStringLiteral("4 Chapters"));
    EXPECT_EQ(logic->chapterNumbers(QStringLiteral("Malachi")), (QVariantList{1, 2, 3, 4}));
    EXPECT_EQ(logic->verseNumbers(QStringLiteral("Exodus"), 2), (QVariantList{1, 2, 3}));
    // A chapter that does not exist gives an empty list, so a picker can show nothing without
    // checking first.
    EXPECT_TRUE(logic->verseNumbers(QStringLiteral("Exodus"), 9).isEmpty());
}

TEST_F(ReaderActionsTest, ReadAloudThatNeverStartsEarnsNothing)
{
    auto logic = makeReader();
    // Makes the fake engine fail when asked to speak. The achievement must hang on speech that
    // really starts, not on the press of the button, or a silent machine would earn it.
    engines.back()->failWith = QStringLiteral("no audio output device");
    logic->toggleReadAloud();
    EXPECT_FALSE(logic->isSpeaking());
    EXPECT_TRUE(celebrations.isEmpty());
    EXPECT_FALSE(achievements.hasCompletedAction(QStringLiteral("first_tts")));
    ASSERT_FALSE(snackbars.isEmpty());
    EXPECT_EQ(snackbars.back()[0], QStringLiteral("Error"));
    EXPECT_TRUE(logged(QStringLiteral("TTS Error: no audio output device")));

    // Once the device is back, the first reading that starts counts.
    engines.back()->failWith.clear();
    logic->toggleReadAloud();
    EXPECT_TRUE(logic->isSpeaking());
    EXPECT_EQ(celebrations, QStringList{QStringLiteral("first_tts")});
}

TEST_F(ReaderActionsTest, PlayControlCyclesAndIsReportedOnce)
{
    auto logic = makeReader();
    // One control cycles through three states: the first press speaks, the second pauses and the
    // third resumes. Resuming is not a new start, so the celebration count stays at 1.
    logic->toggleReadAloud();
    EXPECT_TRUE(logic->isSpeaking());
    EXPECT_EQ(celebrations, QStringList{QStringLiteral("first_tts")});
    logic->toggleReadAloud();
    EXPECT_TRUE(logic->isPaused());
    logic->toggleReadAloud();
    EXPECT_TRUE(logic->isSpeaking());
    EXPECT_EQ(celebrations.size(), 1);
    logic->stopReadAloud();
    EXPECT_FALSE(logic->isSpeaking());
    // Stop while idle sends nothing to the engine.
    engines.back()->calls.clear();
    // Drops the calls of the real stop just before, so that anything found afterwards comes from
    // the idle one.
    logic->stopReadAloud();
    EXPECT_TRUE(engines.back()->calls.isEmpty());
}

// The rows' roles carry the decorations, and a change announces only the
// rows whose look changed: a highlight touches its verses, a tap the
// tapped verse's selection.
TEST_F(ReaderActionsTest, TheVerseModelAnnouncesOnlyTheRowsAnAnnotationTouches)
{
    auto logic = makeReader();
    VerseListModel *model = logic->verseModel();
    ASSERT_EQ(model->rowCount(), 25);
    QList<int> changedRows;
    // Unfolds each announced range, whose end is inclusive, into single row numbers. A range that
    // is too wide then shows up as extra rows in the comparisons.
    QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                     [&](const QModelIndex &from, const QModelIndex &to) {
                         for (int r = from.row(); r <= to.row(); ++r)
                             changedRows << r;
                     });
    const auto role = [&](int row, VerseListModel::Roles r) { return model->data(model->index(row), r); };

    logic->onVerseTap(4);
    // Verse 4 is row 3, and it must be announced exactly once: this comparison, unlike the next,
    // does not remove duplicates.
    EXPECT_EQ(changedRows, QList<int>{3});
    EXPECT_TRUE(role(3, VerseListModel::SelectedRole).toBool());

    changedRows.clear();
    logic->onVerseTap(5);
    logic->highlightSelection(QStringLiteral("#8b3bfc"));
    // Sorting has to come first because `std::unique` drops only adjacent duplicates. Repeats are
    // allowed here: row 4 changes with the tap and again with the highlight.
    std::sort(changedRows.begin(), changedRows.end());
    changedRows.erase(std::unique(changedRows.begin(), changedRows.end()), changedRows.end());
    EXPECT_EQ(changedRows, (QList<int>{3, 4}));
    EXPECT_EQ(role(3, VerseListModel::HighlightColorRole).toString(), QStringLiteral("#8b3bfc"));
    // Highlighting uses up the selection, so the same rows also lose their selected look.
    EXPECT_FALSE(role(3, VerseListModel::SelectedRole).toBool());

    changedRows.clear();
    logic->onVerseTap(4);
    logic->onVerseTap(5);
    logic->bookmarkSelection();
    EXPECT_TRUE(role(3, VerseListModel::ShowBookmarkRole).toBool());
    EXPECT_FALSE(role(4, VerseListModel::ShowBookmarkRole).toBool());
    EXPECT_EQ(role(3, VerseListModel::RangeLabelRole).toString(), QStringLiteral("(4-5)"));
    // The white icon comes from the highlight set earlier in this test; the bookmark must add to
    // that record's look and not replace it.
    EXPECT_TRUE(role(3, VerseListModel::BookmarkIconWhiteRole).toBool());
    for (int row : changedRows)
        EXPECT_TRUE(row == 3 || row == 4) << row;

    // A record in another chapter leaves every row of this one alone.
    changedRows.clear();
    // The selection is made on the provider because the reader is showing Genesis 1. Matching by
    // verse number alone would wrongly announce row 0 here.
    actions.toggleVerseSelection(QStringLiteral("Exodus"), 1, 1);
    actions.applyHighlightToSelection(QStringLiteral("#03c93e"), {});
    EXPECT_TRUE(changedRows.isEmpty());
}

TEST(ReaderRules, StudyModeNeedsTheKingJamesTextInAShownPane)
{
    // The second translation counts only while the view is split: "WEB" beside "KJV" qualifies
    // when split and not otherwise. Keys are compared with their case, so "kjv" does not qualify,
    // and an empty key is no match.
    struct Case
    {
        const char *primary;
        bool split;
        const char *secondary;
        bool available;
    } cases[] = {
        {"KJV", false, "", true},      {"WEB", false, "KJV", false}, {"WEB", true, "KJV", true},
        {"WEB", true, "WEB", false},   {"KJV", true, "WEB", true},   {"", false, "", false},
        {"kjv", false, "", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReaderRules::studyModeAvailable(QString::fromLatin1(c.primary), c.split,
                                                  QString::fromLatin1(c.secondary)),
                  c.available)
            << c.primary << " split " << c.split << " " << c.secondary;
    }
}

TEST(ReaderRules, ButtonsHideWhenReadingOnAndReturnWhenScrollingBack)
{
    using Change = ReaderRules::AutoHide::Change;
    // One report of the top row. `top` is -1 when no row starts in view, `placing` marks a move
    // made by the list itself, and `split` marks the split view, where the buttons stay shown.
    struct Step
    {
        int top;
        bool placing;
        bool split;
        Change expected;
    } steps[] = {
        {0, false, false, Change::None},  // no move
        {1, false, false, Change::Hide},  // one verse down
        {3, false, false, Change::None},  // already hidden
        {2, false, false, Change::Show},  // one verse up
        {1, false, false, Change::None},  // already shown
        {-1, false, false, Change::None}, // nothing starts in view (inside one long verse)
        {6, true, false, Change::None},   // the list placing a verse is not reading on
        {7, false, false, Change::Hide},  // counted from where the placement left the list
        {9, false, true, Change::Show},   // the split view brings hidden buttons back
        {10, false, true, Change::None},  // and keeps them
        {6, false, false, Change::None},  // single again: up, with the buttons shown
        {9, false, false, Change::Hide},
    };
    // One rule object runs through the whole table and remembers the last row and whether the
    // buttons are hidden. The steps therefore depend on their order, and inserting or moving one
    // changes what the later ones mean.
    ReaderRules::AutoHide rule;
    int i = 0;
    for (const Step &s : steps) {
        EXPECT_EQ(rule.onTopRow(s.top, s.placing, s.split), s.expected) << "step " << i;
        ++i;
    }
}

TEST(ReaderRules, SteppingBackClosesTheSnackbarFirstThenTheTopPopup)
{
    using ReaderRules::StepBack;
    // The first argument says whether a snackbar is showing and the second counts open popups. The
    // snackbar wins whatever the count, so two popups stay open on this step and one more step
    // back is needed to close the top one.
    EXPECT_EQ(ReaderRules::stepBack(true, 2), StepBack::CloseSnackbar);
    EXPECT_EQ(ReaderRules::stepBack(true, 0), StepBack::CloseSnackbar);
    EXPECT_EQ(ReaderRules::stepBack(false, 1), StepBack::CloseTopPopup);
    // With neither open the rule reports that there is nothing to close and leaves the next move
    // to the caller.
    EXPECT_EQ(ReaderRules::stepBack(false, 0), StepBack::Nothing);
}
