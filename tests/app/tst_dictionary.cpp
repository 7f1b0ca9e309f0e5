/*
 * Checks a dictionary search from lexicon entries to the HTML of one entry's sheet.
 * DictionaryLogic takes an entry source and a job runner, loads in one job, filters in later ones
 * and puts the results into a Hebrew and a Greek DictionaryListModel, which reveal their rows in
 * pages. Most logic tests pass a runner that only stores jobs, so they choose the order in which
 * work finishes and when its answer is delivered. Job 0 is then the load, and filter passes can
 * only follow once its entries have been delivered. The sheet tests need none of this and call
 * static functions on plain maps and strings.
 */
#include "TestSupport.h"

#include "tessarine/app/DictionaryListModel.h"
#include "tessarine/app/DictionaryLogic.h"
#include "tessarine/app/DictionarySheetContent.h"
#include "tessarine/lexicon/Lexicon.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QThreadPool>

#include <memory>

using namespace tessarine;
using tessarine::testing::waitUntil;

namespace {

LexiconEntry entry(const QString &strongs, const QString &word, const QString &gloss, const QString &language)
{
    // Only these four fields are set; the others keep the defaults of LexiconEntry.
    LexiconEntry e;
    e.strongs = strongs;
    e.word = word;
    e.gloss = gloss;
    e.language = language;
    return e;
}

// A lexicon small enough to read whole, with one entry of each kind the
// filter has to tell apart.
QList<LexiconEntry> smallLexicon()
{
    // The order matters, since the expected lists compare codes in sequence: H1, A2, H430 in one
    // tab and G25, G26, G2316, G5360 in the other. Aramaic belongs to the Hebrew tab. A changed
    // gloss or an added entry shifts the results of several tests.
    return {
        entry("H1", QStringLiteral("אב"), "father\nfather in a literal and immediate application", "Hebrew"),
        entry("A2", QStringLiteral("אב"), "father (Aramaic)", "Aramaic"),
        entry("H430", QStringLiteral("אלהים"), QStringLiteral("gods\n'ĕlôhîym (pronounced el-o-heem')"), "Hebrew"),
        entry("G25", QStringLiteral("ἀγαπάω"), "to love one another", "Greek"),
        entry("G26", QStringLiteral("ἀγάπη"), QStringLiteral("love\nagápē (pronounced ag-ah'-pay)"), "Greek"),
        entry("G2316", QStringLiteral("θεός"), "God, a deity", "Greek"),
        entry("G5360", QStringLiteral("φιλαδελφία"), "brotherly love", "Greek"),
        // A language neither tab shows.
        entry("X9", "stray", "father of nothing", ""),
    };
}

// n Greek entries G1..Gn.
QList<LexiconEntry> greekEntries(int n)
{
    // Numbering starts at 1, so the entry at index i has code G(i+1), and index 20 holds G21. With
    // n = 0 the list is empty.
    QList<LexiconEntry> entries;
    for (int i = 1; i <= n; ++i)
        entries.append(entry(QStringLiteral("G%1").arg(i), "word", "gloss", "Greek"));
    return entries;
}

// Reads just the rows the model has revealed, so a long result gives its first page until
// seeMore() is called.
QStringList codesShown(const DictionaryListModel &model)
{
    QStringList codes;
    for (int row = 0; row < model.rowCount(); ++row)
        codes << model.data(model.index(row), DictionaryListModel::StrongsRole).toString();
    return codes;
}

// Every code the filter left, shown or not.
QStringList codesFiltered(DictionaryListModel &model)
{
    // This changes the model: its pages stay open afterwards. The loop ends because hasMore()
    // turns false once every filtered row is shown.
    while (model.hasMore())
        model.seeMore();
    return codesShown(model);
}

// Background work held until a test runs it, in the order the test picks.
struct HeldJobs
{
    // Shared, so that the runner copied into a DictionaryLogic and this struct append to and read
    // the same list. It also lets the const methods below reach jobs that are not const.
    std::shared_ptr<QList<std::function<void()>>> jobs = std::make_shared<QList<std::function<void()>>>();

    DictionaryLogic::Runner runner() const
    {
        // The job is stored and not started, which lets a test look at the state between a request
        // and its result. Capturing the pointer by value keeps the list alive as long as the
        // runner.
        return [jobs = jobs](std::function<void()> job) { jobs->append(std::move(job)); };
    }
    // Jobs stay in the list after they have run, so the count only grows and an index keeps naming
    // the same job. The count taken before a call is therefore the index of the next job that call
    // queues.
    qsizetype count() const { return jobs->size(); }
    // Runs job i; what it hands back to the GUI thread waits there.
    void finish(qsizetype i) const { (*jobs)[i](); }
    // Runs job i and delivers everything handed back so far.
    void run(qsizetype i) const
    {
        // The job runs on the test's own thread, so a test controls order and not true parallel
        // work. Delivering a result can itself queue a job, as when a query was typed during the
        // load.
        finish(i);
        QCoreApplication::processEvents();
    }
};

DictionaryLogic::EntrySource sourceOf(QList<LexiconEntry> entries)
{
    // Each call returns a full copy wrapped in an optional. An empty optional is how a source
    // reports failure, which this one never does.
    return [entries] { return std::optional<QList<LexiconEntry>>(entries); };
}

// Counts filterApplied signals from the moment it is built, so a test that builds it after loading
// does not see the load's own signal.
struct Applied
{
    explicit Applied(DictionaryLogic &logic)
    {
        QObject::connect(&logic, &DictionaryLogic::filterApplied, &logic, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

TEST(DictionaryFilter, MatchesCodeWordOrGlossIgnoringCaseAndAccents)
{
    // One DictionaryLogic serves all cases in turn, so each query also follows on from the results
    // of those before it.
    HeldJobs held;
    DictionaryLogic logic(sourceOf(smallLexicon()), held.runner());
    logic.load();
    held.run(0);
    ASSERT_FALSE(logic.loading());

    // The glosses decide the white space cases. "love " finds G25 ("to love one another") but not
    // G26, where a line break follows the word, nor G5360, where the text ends. " love" finds G25
    // and G5360 but not G26, whose gloss starts with the word. "father" leaves out X9, which has
    // no tab.
    const struct
    {
        QString query;
        QStringList hebrew;
        QStringList greek;
    } cases[] = {
        {"LOVE", {}, {"G25", "G26", "G5360"}},
        // White space is part of the query: no trimming.
        {"love ", {}, {"G25"}},
        {" love", {}, {"G25", "G5360"}},
        {"g26", {}, {"G26"}},
        {"H430", {"H430"}, {}},
        {"father", {"H1", "A2"}, {}},
        // Without the accents the gloss carries ("agápē"), either way round.
        {"agape", {}, {"G26"}},
        {QStringLiteral("agápē"), {}, {"G26"}},
        {"elohiym", {"H430"}, {}},
        {QStringLiteral("AGÁPĒ"), {}, {"G26"}},
        // The Greek word itself, with its breathing and accent or without.
        {QStringLiteral("ἀγάπη"), {}, {"G26"}},
        {QStringLiteral("αγαπ"), {}, {"G25", "G26"}},
        {"zzz", {}, {}},
        {"", {"H1", "A2", "H430"}, {"G25", "G26", "G2316", "G5360"}},
        // Nothing but a combining accent folds to "", which must not
        // match everything.
        {QStringLiteral("\u0301"), {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        // If setQuery() queues a pass, this is its index.
        const qsizetype before = held.count();
        logic.setQuery(c.query);
        // The query is kept in lower case with its accents and spaces. "AGÁPĒ" becomes "agápē",
        // the same query as an earlier case.
        EXPECT_EQ(logic.query(), c.query.toLower());
        // A query found before comes back without a pass.
        if (held.count() > before)
            held.run(before);
        else
            QCoreApplication::processEvents();
        EXPECT_EQ(codesFiltered(*logic.hebrew()), c.hebrew);
        EXPECT_EQ(codesFiltered(*logic.greek()), c.greek);
    }
}

// Typing on narrows what was found; taking letters back finds it again
// without a pass; and either way the tabs hold what a fresh filter finds.
TEST(DictionaryFilter, TypingOnNarrowsAndTakingLettersBackReusesWhatWasFound)
{
    HeldJobs held;
    DictionaryLogic logic(sourceOf(smallLexicon()), held.runner());
    logic.load();
    held.run(0);
    // Builds a separate DictionaryLogic with no earlier results to narrow or reuse, as the
    // reference answer. Its job 0 is the load and job 1 the query. An empty query is what it
    // starts with, so no job 1 would exist to run.
    const auto filterFresh = [](const QString &query) {
        HeldJobs fresh;
        DictionaryLogic other(sourceOf(smallLexicon()), fresh.runner());
        other.load();
        fresh.run(0);
        if (!query.isEmpty()) {
            other.setQuery(query);
            fresh.run(1);
        }
        return codesFiltered(*other.hebrew()) + codesFiltered(*other.greek());
    };
    // pass tells whether the step has to queue work. A text seen for the first time does, even
    // when it only extends the last one; going back to "ag" or "a" does not. Clearing the query
    // costs a pass here, and "agap" is still remembered after it.
    const struct
    {
        const char *query;
        bool pass;
    } steps[] = {{"a", true}, {"ag", true}, {"aga", true}, {"ag", false}, {"a", false},
                 {"ag", false}, {"agap", true}, {"", true}, {"agap", false}};
    for (const auto &step : steps) {
        const QString query = QString::fromLatin1(step.query);
        SCOPED_TRACE(step.query);
        const qsizetype before = held.count();
        logic.setQuery(query);
        EXPECT_EQ(held.count() > before, step.pass);
        if (held.count() > before)
            held.run(before);
        else
            QCoreApplication::processEvents();
        // The lists are compared in order, so narrowing must keep the lexicon's order as well as
        // its matches.
        EXPECT_EQ(codesFiltered(*logic.hebrew()) + codesFiltered(*logic.greek()), filterFresh(query));
    }
}

TEST(DictionaryFilter, FoldDropsMarksOnlyAndMatchesKeepThePlainRule)
{
    // Folding lower-cases and drops combining marks but leaves quotes and repeated spaces alone.
    // U+1D167 takes two UTF-16 units, so handling the text unit by unit would miss it. U+1D400
    // must stay as it is, though Unicode has a compatibility mapping from it to a plain A.
    const struct
    {
        QString text;
        QString folded;
    } folds[] = {
        {QStringLiteral("Agápē"), "agape"},
        {QStringLiteral("ἀγάπη"), QStringLiteral("αγαπη")},
        {QStringLiteral("'ĕlôhîym"), "'elohiym"},
        {QStringLiteral("  Two  Words "), "  two  words "},
        // A mark outside the Basic Multilingual Plane (a musical
        // combining mark) goes as one character; a letter there stays.
        {QStringLiteral("a\U0001D167b\U0001D400"), QStringLiteral("ab\U0001D400")},
        {"", ""},
    };
    for (const auto &f : folds)
        EXPECT_EQ(DictionaryLogic::fold(f.text), f.folded) << f.text.toStdString();

    // Whatever the lower-case rule finds is still found, and folding also
    // bridges text stored decomposed and a query typed precomposed.
    const QString decomposed = QStringLiteral("cafe\u0301");
    // Both strings display alike but differ as QStrings: five UTF-16 units against four. A plain
    // substring search cannot find one in the other.
    const QString precomposed = QStringLiteral("caf\u00e9");
    // A match needs either the lower-cased query in the lower-cased text or the folded query in
    // the folded text. Precomposed against decomposed fails the first rule, but both fold to
    // "cafe" and pass the second. A query that folds to "" can succeed by the first rule alone.
    const struct
    {
        QString gloss;
        QString query;
        bool found;
    } cases[] = {
        {decomposed, QStringLiteral("\u0301"), true},   // only the plain rule sees it
        {decomposed, QStringLiteral("fe\u0301"), true},
        {decomposed, precomposed, true},
        {precomposed, decomposed, true},
        {precomposed, QStringLiteral("\u0301"), false},  // folds to "", matches nothing more
        {precomposed, "cafe", true},
        {precomposed, "cafes", false},
    };
    for (const auto &c : cases) {
        // The code "G1" and the word "x" contain none of the queries, so a match can only come
        // from the gloss.
        const DictionaryLogic::SearchKeys keys = DictionaryLogic::keysFor(entry("G1", "x", c.gloss, "Greek"));
        const QString query = c.query.toLower();
        // The caller passes the query already in lower case, together with its fold.
        EXPECT_EQ(DictionaryLogic::matches(keys, query, DictionaryLogic::fold(query)), c.found)
            << c.gloss.toStdString() << " / " << c.query.toStdString();
    }
}

TEST(DictionaryLogicTest, LoadsOffTheGuiThreadAndSplitsTheTabs)
{
    HeldJobs held;
    // 25 generated entries plus the four Greek ones of the small lexicon make 29. Three more go to
    // the Hebrew tab, and X9 goes to neither.
    DictionaryLogic logic(sourceOf(greekEntries(25) + smallLexicon()), held.runner());
    Applied applied(logic);
    logic.load();
    // loading() is true as soon as load() returns, before the job has run.
    EXPECT_TRUE(logic.loading());
    logic.load();
    EXPECT_EQ(held.count(), 1) << "a second load while one runs starts nothing";
    EXPECT_EQ(logic.hebrew()->filteredCount(), 0);

    held.run(0);
    EXPECT_FALSE(logic.loading());
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(codesShown(*logic.hebrew()), QStringList({"H1", "A2", "H430"}));
    EXPECT_EQ(logic.greek()->filteredCount(), 29);
    // Only the first page of the 29 is shown.
    EXPECT_EQ(logic.greek()->rowCount(), 20);
    EXPECT_EQ(codesShown(*logic.greek()).first(), "G1");

    logic.load();
    EXPECT_EQ(held.count(), 1) << "a loaded lexicon is not read again";
}

TEST(DictionaryLogicTest, AFailedLoadLeavesBothTabsEmptyAndCanBeRetried)
{
    HeldJobs held;
    // Declared before logic, so it outlives the source that holds a reference to it.
    int calls = 0;
    DictionaryLogic logic(
        [&calls]() -> std::optional<QList<LexiconEntry>> {
            if (++calls == 1)
                return std::nullopt;
            return smallLexicon();
        },
        held.runner());
    Applied applied(logic);
    logic.load();
    held.run(0);
    // A failure also ends the loading state and emits filterApplied once, so whoever waits for
    // either is released.
    EXPECT_FALSE(logic.loading());
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(logic.hebrew()->filteredCount(), 0);
    EXPECT_EQ(logic.greek()->filteredCount(), 0);

    // Typing into the empty screen starts no pass over a lexicon it lacks.
    logic.setQuery("love");
    EXPECT_EQ(held.count(), 1);

    logic.load();
    // An assertion that stops the test, because run(1) would otherwise index past the end of the
    // job list.
    ASSERT_EQ(held.count(), 2);
    // Job 1 is the second load. Delivering its entries queues the pass for "love", which was
    // remembered though it started nothing when typed, as job 2.
    held.run(1);
    held.run(2);  // the query typed meanwhile
    EXPECT_FALSE(logic.loading());
    EXPECT_EQ(codesShown(*logic.greek()), QStringList({"G25", "G26", "G5360"}));
}

TEST(DictionaryLogicTest, AQueryTypedWhileLoadingIsAppliedBeforeTheSpinnerGoes)
{
    HeldJobs held;
    DictionaryLogic logic(sourceOf(smallLexicon()), held.runner());
    Applied applied(logic);
    logic.load();
    logic.setQuery("Father");
    EXPECT_EQ(held.count(), 1) << "the filter waits for the lexicon";

    // Delivering the entries queues the waiting query as job 1, so loading spans two jobs here and
    // ends with the second.
    held.run(0);
    EXPECT_TRUE(logic.loading()) << "the unfiltered tabs never show";
    EXPECT_EQ(applied.count, 0);
    ASSERT_EQ(held.count(), 2);
    held.run(1);
    EXPECT_FALSE(logic.loading());
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(codesShown(*logic.hebrew()), QStringList({"H1", "A2"}));
    EXPECT_EQ(codesShown(*logic.greek()), QStringList());
}

TEST(DictionaryLogicTest, AnOlderPassNeverOverwritesANewerOne)
{
    HeldJobs held;
    DictionaryLogic logic(sourceOf(smallLexicon()), held.runner());
    Applied applied(logic);
    logic.load();
    held.run(0);
    // Forgets the signal that the load itself caused.
    applied.count = 0;

    logic.setQuery("love");
    logic.setQuery("father");
    logic.setQuery("father");
    // Job 0 is the load, 1 is "love" and 2 is "father".
    ASSERT_EQ(held.count(), 3) << "an unchanged query starts no pass";

    // The newer pass finishes first; the older one, slower, after it.
    held.run(2);
    held.run(1);
    // The late answer is dropped without a signal; a second one would make this 2.
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(codesShown(*logic.hebrew()), QStringList({"H1", "A2"}));
    EXPECT_EQ(codesShown(*logic.greek()), QStringList());

    // An older pass that had already finished when the newer query came:
    // its answer is on its way to the GUI thread and must be dropped there.
    applied.count = 0;
    // The dropped "love" pass left nothing to reuse, so asking again queues job 3, and "g26"
    // becomes job 4.
    logic.setQuery("love");
    held.finish(3);
    logic.setQuery("g26");
    // This delivers what job 3 left waiting along with the answer of job 4, and only the latter
    // may count.
    held.run(4);
    EXPECT_EQ(applied.count, 1);
    EXPECT_EQ(codesShown(*logic.greek()), QStringList({"G26"}));
}

TEST(DictionaryLogicTest, QueriesBackToBackOnThePoolEndOnTheLast)
{
    // Here the jobs run on real pool threads, with 3000 extra entries to give each pass some work.
    DictionaryLogic logic(sourceOf(greekEntries(3000) + smallLexicon()),
                          [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); });
    logic.load();
    ASSERT_TRUE(waitUntil([&] { return !logic.loading(); }));
    Applied applied(logic);
    // No events are processed between these calls, so no answer can be delivered before the last
    // query is set. That is why exactly one signal is expected below.
    for (const char *query : {"g1", "g12", "g", "love", "agape"})
        logic.setQuery(QString::fromLatin1(query));
    ASSERT_TRUE(waitUntil([&] { return applied.count > 0; }));
    // Let any straggler arrive before judging.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(applied.count, 1);
    // The generated entries hold only their code, "word" and "gloss", so "agape" leaves G26 alone.
    EXPECT_EQ(codesFiltered(*logic.greek()), QStringList({"G26"}));
}

TEST(DictionaryListModelTest, ShowsPagesOfTwentyNeverBeyondTheFilter)
{
    // The rows shown are the smaller of filtered and 20 × (1 + taps). For 45 filtered, one tap
    // gives 40, two give 45, and four still give 45.
    const struct
    {
        int filtered;
        int seeMoreTaps;
        int shown;
    } cases[] = {
        {0, 0, 0},   {0, 1, 0},   {19, 0, 19}, {20, 0, 20}, {20, 1, 20}, {21, 0, 20},
        {21, 1, 21}, {45, 1, 40}, {45, 2, 45}, {45, 4, 45}, {60, 2, 60},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.filtered << " filtered, " << c.seeMoreTaps << " taps");
        DictionaryListModel model;
        model.setEntries(greekEntries(c.filtered));
        int inserted = 0;
        // Connected after setEntries(), so only rows added by seeMore() are counted.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [&](const QModelIndex &, int first, int last) {
                             // rowsInserted comes after the insertion, so rowCount() already
                             // includes the new rows. For the second tap on 45, first is 40, last
                             // is 44 and 45 - 5 = 40.
                             EXPECT_EQ(first, model.rowCount() - (last - first + 1)) << "rows are added at the end";
                             inserted += last - first + 1;
                         });
        for (int i = 0; i < c.seeMoreTaps; ++i)
            model.seeMore();
        EXPECT_EQ(model.rowCount(), c.shown);
        // The first page is there without a tap. With 45 filtered and two taps, 45 - 20 = 25 rows
        // are inserted, 20 and then 5.
        EXPECT_EQ(inserted, c.shown - std::min(c.filtered, 20));
        EXPECT_EQ(model.hasMore(), c.shown < c.filtered);
        EXPECT_EQ(model.filteredCount(), c.filtered);
    }
}

TEST(DictionaryListModelTest, ANewFilterStartsAgainAtOnePage)
{
    DictionaryListModel model;
    model.setEntries(greekEntries(50));
    model.seeMore();
    ASSERT_EQ(model.rowCount(), 40);

    // Indexes into the list given to setEntries(), not row numbers. Prepending while counting down
    // leaves them ascending from 20 to 49, which is 30 entries.
    QList<int> rows;
    for (int i = 49; i >= 20; --i)
        rows.prepend(i);
    model.setFiltered(rows);
    EXPECT_EQ(model.rowCount(), 20);
    EXPECT_EQ(model.filteredCount(), 30);
    EXPECT_EQ(codesShown(model).first(), "G21");
    // entryAt() takes a row of the filtered list, so row 0 is the entry at index 20, G21. Row 20
    // exists in the filter but lies past the first page, and gives an empty map like a negative
    // row.
    EXPECT_EQ(model.entryAt(0).value("strongs"), "G21");
    EXPECT_TRUE(model.entryAt(20).isEmpty()) << "a row not shown yet";
    EXPECT_TRUE(model.entryAt(-1).isEmpty());
}

TEST(DictionaryListModelTest, TitleJoinsCodeAndWord)
{
    DictionaryListModel model;
    model.setEntries({entry("G26", QStringLiteral("ἀγάπη"), "love", "Greek"), entry("H9", "", "", "Hebrew")});
    EXPECT_EQ(model.data(model.index(0), DictionaryListModel::TitleRole), QStringLiteral("G26  •  ἀγάπη"));
    // The separator stays, with its spaces, when the word is empty.
    EXPECT_EQ(model.data(model.index(1), DictionaryListModel::TitleRole), QStringLiteral("H9  •  "));
    EXPECT_EQ(model.data(model.index(0), DictionaryListModel::LanguageRole), "Greek");
}

// The shipped lexicon, read once for the tests that need its real texts.
class DictionaryShippedLexicon : public ::testing::Test
{
protected:
    // Runs once for the whole suite, while SetUp() builds the tabs anew for each test from what
    // was loaded here.
    static void SetUpTestSuite() { ASSERT_TRUE(Lexicon::load(tessarine::testing::buildAssetsDir())); }

    void SetUp() override
    {
        m_logic.load();
        ASSERT_TRUE(waitUntil([&] { return !m_logic.loading(); }, 20000));
    }

    // Returns once the tabs hold the answer. The query must differ from the current one, since an
    // unchanged query starts no pass and the wait would time out.
    void search(const QString &query)
    {
        Applied applied(m_logic);
        m_logic.setQuery(query);
        ASSERT_TRUE(waitUntil([&] { return applied.count > 0; }));
    }

    DictionaryLogic m_logic;
};

TEST_F(DictionaryShippedLexicon, TabsHoldTheirLanguagesInTheLexiconsOrder)
{
    const QList<LexiconEntry> all = Lexicon::allEntries();
    // Unlike the small lexicon, the shipped one may hold no entry that falls outside both tabs.
    EXPECT_EQ(m_logic.hebrew()->filteredCount() + m_logic.greek()->filteredCount(), all.size());
    EXPECT_EQ(codesShown(*m_logic.hebrew()).first(), "H1");
    EXPECT_EQ(codesShown(*m_logic.greek()).first(), "G1");
    QSet<QString> hebrewLanguages;
    for (const LexiconEntry &e : m_logic.hebrew()->entries())
        hebrewLanguages.insert(e.language);
    // Compared as whole sets: both languages must occur, and no other may.
    EXPECT_EQ(hebrewLanguages, QSet<QString>({"Hebrew", "Aramaic"}));
}

TEST_F(DictionaryShippedLexicon, FindsEntriesAsAReaderTypesThem)
{
    const struct
    {
        QString query;
        // A pointer to a member function, so each case names the tab in which its code is
        // expected.
        DictionaryListModel *(DictionaryLogic::*tab)();
        QString code;
    } cases[] = {
        {"agape", &DictionaryLogic::greek, "G26"},
        {QStringLiteral("agápē"), &DictionaryLogic::greek, "G26"},
        {"g26", &DictionaryLogic::greek, "G26"},
        {"H430", &DictionaryLogic::hebrew, "H430"},
        {"elohiym", &DictionaryLogic::hebrew, "H430"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        search(c.query);
        // Only the presence of the code is checked, because other entries of the real lexicon may
        // match the same text.
        EXPECT_TRUE(codesFiltered(*(m_logic.*c.tab)()).contains(c.code));
    }
    search("qqqzzz");
    EXPECT_EQ(m_logic.hebrew()->filteredCount(), 0);
    EXPECT_EQ(m_logic.greek()->filteredCount(), 0);
}

TEST(DictionarySheetContentTest, SplitsTheGlossIntoShortGlossAndSection)
{
    // Brackets and braces are removed, and lines left blank are skipped. The first remaining line
    // is the short gloss and the rest are joined with <br>. In the fourth case "[]" shrinks to
    // nothing, so "only" becomes the short gloss and no section is left.
    const struct
    {
        QString gloss;
        QString shortGloss;
        QString glossSection;  // "" for none
    } cases[] = {
        {"love", "love", ""},
        {"love\nbrotherly love\nsee also", "love", "brotherly love<br>see also"},
        {"[love]\n{brotherly} love [x]\n\n   \nKJV: charity", "love", "brotherly love x<br>KJV: charity"},
        {"\n  \n[]\nonly", "only", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gloss.toStdString());
        // The map has no other keys, so the gloss is the only possible source of a section.
        const QVariantMap sheet = DictionarySheetContent::fromEntry({{"gloss", c.gloss}}, "#3f51b5");
        EXPECT_EQ(sheet.value("shortGloss"), c.shortGloss);
        const QVariantList sections = sheet.value("sections").toList();
        if (c.glossSection.isEmpty()) {
            EXPECT_TRUE(sections.isEmpty());
        } else {
            ASSERT_EQ(sections.size(), 1);
            EXPECT_EQ(sections[0].toMap().value("title"), "Gloss");
            EXPECT_EQ(sections[0].toMap().value("html"), c.glossSection);
        }
    }
}

TEST(DictionarySheetContentTest, ChipsWordAndSectionsInTheirOrder)
{
    const QVariantMap full{{"strongs", "g26"},       {"word", QStringLiteral("ἀγάπη")},
                           {"language", "Greek"},     {"gloss", "love\naffection\nfeast"},
                           {"partOfSpeech", "Noun"},  {"occurrences", "117"},
                           {"root", "from G25"}};
    QVariantMap sheet = DictionarySheetContent::fromEntry(full, "#3f51b5");
    EXPECT_EQ(sheet.value("word"), QStringLiteral("ἀγάπη"));
    EXPECT_EQ(sheet.value("codeChip"), "G26");
    EXPECT_EQ(sheet.value("languageChip"), "GREEK");
    QStringList titles;
    for (const QVariant &section : sheet.value("sections").toList())
        titles << section.toMap().value("title").toString();
    // A QVariantMap iterates in key order, which puts "occurrences" before "partOfSpeech". This
    // order therefore has to come from the sheet code and not from the map.
    EXPECT_EQ(titles, QStringList({"Gloss", "Part of Speech", "Occurrences", "Root"}));

    QVariantMap sparse = full;
    sparse.remove("word");
    sparse.remove("strongs");
    sparse.remove("language");
    sparse.remove("partOfSpeech");
    // Present but empty, unlike the removed keys. Both kinds must leave out their section.
    sparse["occurrences"] = "";
    sheet = DictionarySheetContent::fromEntry(sparse, "#3f51b5");
    EXPECT_EQ(sheet.value("word"), "Unknown");
    EXPECT_EQ(sheet.value("codeChip"), "");
    EXPECT_EQ(sheet.value("languageChip"), "");
    titles.clear();
    for (const QVariant &section : sheet.value("sections").toList())
        titles << section.toMap().value("title").toString();
    EXPECT_EQ(titles, QStringList({"Gloss", "Root"}));
}

TEST(DictionarySheetContentTest, SectionsLinkCodesAndEscapeTheRest)
{
    // The colour is expected in lower case although sectionHtml() gets "#3F51B5" below.
    const QString style = QStringLiteral("color:#3f51b5; font-weight:700; text-decoration:none");
    const auto link = [&](const QString &code) {
        return QStringLiteral("<a href=\"strongs:%1\" style=\"%2\">%1</a>").arg(code, style);
    };
    // A code is one letter and at most four digits, so "H12345" links H1234 and leaves the "5" as
    // text. The link keeps the case as written, as "g26" shows. Markup in the text is escaped,
    // while the links and <br> are real HTML.
    const struct
    {
        QString text;
        QString html;
    } cases[] = {
        {"from H1234 and g26", "from " + link("H1234") + " and " + link("g26")},
        {"a1", link("a1")},
        {"H12345", link("H1234") + "5"},
        {"<b>bold</b> & G7", "&lt;b&gt;bold&lt;/b&gt; &amp; " + link("G7")},
        {"one\ntwo", "one<br>two"},
        {"no codes", "no codes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DictionarySheetContent::sectionHtml(c.text, "#3F51B5"), c.html) << c.text.toStdString();

    const QVariantMap sheet = DictionarySheetContent::fromEntry(
        {{"gloss", "x"}, {"partOfSpeech", "<b>Noun</b>"}, {"root", "from H1234"}}, "#3f51b5");
    const QVariantList sections = sheet.value("sections").toList();
    // The one-line gloss is used up as the short gloss, so only the part of speech and the root
    // make sections.
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].toMap().value("html"), "&lt;b&gt;Noun&lt;/b&gt;");
    EXPECT_EQ(sections[1].toMap().value("html"), "from " + link("H1234"));
}

TEST(DictionarySheetContentTest, OnlyAColourReachesTheLinkStyle)
{
    // An empty string, a value that would end the style attribute, and a hex colour with too few
    // digits. In each case the color declaration is left out and the rest of the style stays.
    for (const QString &colour : {QStringLiteral(""), QStringLiteral("red\" onclick=\"x"), QStringLiteral("#12")}) {
        const QString html = DictionarySheetContent::sectionHtml("G1", colour);
        EXPECT_EQ(html, "<a href=\"strongs:G1\" style=\"font-weight:700; text-decoration:none\">G1</a>")
            << colour.toStdString();
    }
}

TEST(DictionarySheetContentTest, LinksNameTheirCode)
{
    // Everything after "strongs:" must be one code, returned in the case it was written. A
    // trailing letter, a missing code or another scheme gives an empty string.
    const struct
    {
        QString link;
        QString code;
    } cases[] = {
        {"strongs:G26", "G26"},
        {"strongs:h1234", "h1234"},
        {"strongs:", ""},
        {"strongs:G26x", ""},
        {"https://example.org/G26", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DictionarySheetContent::codeOfLink(c.link), c.code) << c.link.toStdString();
}
