/*
 * Checks verse search from the stored text to the result cards. Plain tests cover the marked-up
 * HTML of a card and the sorting of hits; the fixture then runs SearchLogic against the shipped
 * King James database. Searches finish later through a signal, so those tests start one, wait for
 * searchFinished and only then read the query, header and rows. Exact hit counts tie the tests to
 * that database's text.
 */
#include "ShippedKjvTest.h"
#include "TestSupport.h"

#include "tessarine/app/SearchLogic.h"
#include "tessarine/app/SearchResultText.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/progress/ActionReporter.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tessarine;
using tessarine::testing::waitUntil;

namespace {

// The colour must equal the one passed to SearchResultText::html and setHighlightColour in the
// tests, or no expected mark would match.
const QString kMark = QStringLiteral("<span style=\"background-color:#ffe082\">");

// Waits out a fixed time through waitUntil, giving late search answers a chance to arrive. The
// timeout is a second longer than the wait, so the elapsed time and not the timeout normally ends
// it.
void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    waitUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
}

QString marked(const QString &text)
{
    return kMark + text + QStringLiteral("</span>");
}

// Stands in for the real reporter. It records every call, repeats included, and unlocks a badge at
// once, so a second report of the same action would show up as an extra entry or celebration.
struct FakeReporter : ActionReporter
{
    QStringList done;
    void markActionCompleted(const QString &id, const BadgeCallback &onUnlocked) override
    {
        done << id;
        if (onUnlocked)
            onUnlocked(QStringLiteral("badge_for_") + id);
    }
    bool hasCompletedAction(const QString &id) const override { return done.contains(id); }
};

} // namespace

// What a card shows: the verse's own styling, the query marked wherever it
// occurs in the text the reader sees, and nothing the text could inject.
TEST(SearchResultText, MarksTheQueryInTheVisibleText)
{
    // Matching works on the visible text: number tags are gone, so "G25" marks nothing while "God
    // so loved" matches across them. A match that crosses an italic run is split into several
    // spans, so the span and italic tags nest properly. In "aaaa" the query "aa" gives two marks,
    // not three, as each search resumes after the last match.
    struct Case
    {
        const char *name;
        const char *raw;
        const char *query;
        // Escaping must come after matching: the query "< y" is found in the plain text and then
        // shown as "&lt; y". Likewise "--" is matched as the dash the reader sees.
        QString expected;
    } cases[] = {
        {"every case", "the LORD said to my Lord, my lord", "lord",
         QStringLiteral("the %1 said to my %2, my %3").arg(marked("LORD"), marked("Lord"), marked("lord"))},
        {"across an italic word", "Thy word <FI>is<Fi> a lamp unto my feet", "word is a lamp",
         QStringLiteral("Thy %1<i>%2</i>%3 unto my feet").arg(marked("word "), marked("is"), marked(" a lamp"))},
        {"inside one italic run", "and <FI>it was<Fi> so", "was",
         QStringLiteral("and <i>it %1</i> so").arg(marked("was"))},
        {"only in a tag", "loved{G25} the world{G2889}", "G25", QStringLiteral("loved the world")},
        {"tags removed before matching", "God{H430} so{G3779} loved", "God so loved", marked("God so loved")},
        {"a wildcard marks nothing", "love one another", "lo_e", QStringLiteral("love one another")},
        {"a percent marks nothing", "love one another", "love%another", QStringLiteral("love one another")},
        {"no query", "love one another", "", QStringLiteral("love one another")},
        {"text is escaped", "a <b>bold</b> & \"quoted\" love", "love",
         QStringLiteral("a &lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot; %1").arg(marked("love"))},
        {"a query that looks like markup", "x < y", "< y", QStringLiteral("x %1").arg(marked("&lt; y"))},
        {"dashes", "this--that", "s—t", QStringLiteral("thi%1hat").arg(marked("s—t"))},
        {"matches do not overlap", "aaaa", "aa", marked("aa") + marked("aa")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SearchResultText::html(QString::fromUtf8(c.raw), QString::fromUtf8(c.query), QStringLiteral("#ffe082")),
                  c.expected)
            << c.name;
    }
}

TEST(SearchLogic, SortsByTheTranslationsBookOrderThenChapterAndVerse)
{
    // Deliberately out of order, with one book that the list below lacks. Such a book sorts after
    // the known ones, and verse 2 must come before verse 31, which comparing them as text would
    // reverse.
    QList<SearchHit> rows{{"John", 3, 16, {}},   {"Genesis", 2, 1, {}}, {"Nowhere", 1, 1, {}},
                          {"Genesis", 1, 31, {}}, {"John", 1, 1, {}},    {"Genesis", 1, 2, {}}};
    SearchLogic::sortByReference(rows, {"Genesis", "Exodus", "John"});
    QStringList order;
    for (const SearchHit &r : rows)
        order << QStringLiteral("%1 %2:%3").arg(r.book).arg(r.chapter).arg(r.verse);
    EXPECT_EQ(order, (QStringList{"Genesis 1:2", "Genesis 1:31", "Genesis 2:1", "John 1:1", "John 3:16",
                                  "Nowhere 1:1"}));
}

class SearchLogicTest : public tessarine::testing::ShippedKjvTest
{
protected:
    void SetUp() override
    {
        // The translation key is read through a callback, so a test can change the member and
        // later searches see the new value without rebuilding the logic.
        logic = std::make_unique<SearchLogic>(s_db, [this] { return key; }, &reporter);
        logic->setHighlightColour(QStringLiteral("#ffe082"));
        QObject::connect(logic.get(), &SearchLogic::celebrationRequested, logic.get(),
                         [this](const QString &badge) { celebrations << badge; });
    }
    // Runs one search to its end. The connection is made before the search starts, so a signal
    // sent during the call itself is counted too.
    void searchAndWait(const QString &text)
    {
        int finished = 0;
        const auto connection =
            QObject::connect(logic.get(), &SearchLogic::searchFinished, logic.get(), [&] { ++finished; });
        logic->search(text);
        ASSERT_TRUE(waitUntil([&] { return finished > 0; }, 20000)) << qPrintable(text);
        // The lambda refers to the local counter, so it must be disconnected before this function
        // returns.
        QObject::disconnect(connection);
    }
    QString reference(int row) const
    {
        return logic->results()->data(logic->results()->index(row), SearchResultsModel::ReferenceRole).toString();
    }

    // Declared before the logic, which uses the key and the reporter and sends badges to the list.
    // Members are destroyed in reverse order, so the logic goes first while these still exist.
    QString key = QStringLiteral("KJV");
    FakeReporter reporter;
    QStringList celebrations;
    std::unique_ptr<SearchLogic> logic;
};


TEST_F(SearchLogicTest, FindsInBibleOrderWithItsHeaderAndReportsTheFirstSearchOnce)
{
    EXPECT_EQ(logic->body(), SearchLogic::Body::Prompt);
    // The surrounding spaces are trimmed: the stored query and the header both show "love" alone.
    searchAndWait(QStringLiteral("  love  "));
    EXPECT_EQ(logic->lastQuery(), QStringLiteral("love"));
    EXPECT_EQ(logic->results()->count(), 547);
    EXPECT_EQ(logic->header(), QStringLiteral("547 results found for \"love\""));
    EXPECT_EQ(logic->body(), SearchLogic::Body::Results);
    EXPECT_EQ(reference(0), QStringLiteral("Genesis 22:2"));
    // Rows count from 0, so 546 is the last of the 547. Book names are those of the database, such
    // as "Revelation of John" and "I John".
    EXPECT_EQ(reference(546), QStringLiteral("Revelation of John 22:15"));
    EXPECT_EQ(reporter.done, QStringList{"first_search"});
    EXPECT_EQ(celebrations, QStringList{"badge_for_first_search"});

    searchAndWait(QStringLiteral("God so loved"));
    // John 3:16, and 1 John 4:11 "if God so loved us".
    EXPECT_EQ(logic->header(), QStringLiteral("2 results found for \"God so loved\""));
    EXPECT_EQ(reference(0), QStringLiteral("John 3:16"));
    EXPECT_EQ(reference(1), QStringLiteral("I John 4:11"));
    EXPECT_TRUE(logic->results()->data(logic->results()->index(0), SearchResultsModel::TextRole)
                    .toString()
                    .contains(marked("God so loved")));
    // Two searches have run by now, but only the first was reported and celebrated.
    EXPECT_EQ(celebrations.size(), 1) << "reported once";

    searchAndWait(QStringLiteral("word is a lamp"));
    // A single hit takes the singular "result".
    EXPECT_EQ(logic->header(), QStringLiteral("1 result found for \"word is a lamp\""));

    // The number is in a tag: found, never shown.
    searchAndWait(QStringLiteral("{G25}"));
    // The search reads the stored text with its tags, whereas marking uses the visible text. The
    // 109 verses are therefore hits without a highlight.
    EXPECT_EQ(logic->results()->count(), 109);
    EXPECT_FALSE(logic->results()->data(logic->results()->index(0), SearchResultsModel::TextRole)
                     .toString()
                     .contains(kMark));

    // Blank text clears without searching; nothing matching says so.
    searchAndWait(QStringLiteral("   "));
    EXPECT_EQ(logic->body(), SearchLogic::Body::Prompt);
    EXPECT_EQ(logic->results()->count(), 0);
    searchAndWait(QStringLiteral("xyzzy"));
    EXPECT_EQ(logic->body(), SearchLogic::Body::NoResults);
}

TEST_F(SearchLogicTest, TheBookFilterNarrowsAndWidensAgain)
{
    logic->loadBooks();
    // The 66 books and the leading "All Books" entry.
    EXPECT_EQ(logic->books().size(), 67);
    EXPECT_EQ(logic->books().first(), QStringLiteral("All Books"));
    EXPECT_EQ(logic->filterLabel(), QStringLiteral("Filter"));
    // The typed text is matched without regard to case and from the start of the name, so "I John"
    // and "Revelation of John" are not offered.
    EXPECT_EQ(logic->filterOptions(QStringLiteral("joh")), QStringList{"John"});

    searchAndWait(QStringLiteral("love"));
    logic->chooseFilter(QStringLiteral("John"));
    EXPECT_EQ(logic->filterLabel(), QStringLiteral("John"));
    // Read straight after the choice, with no wait: the filter takes effect on the hits already
    // found.
    EXPECT_EQ(logic->results()->count(), 39);
    EXPECT_EQ(logic->header(), QStringLiteral("39 results found for \"love\""));
    // The trailing space requires the book to be John itself, and a name such as "I John" does not
    // start this way.
    for (int row = 0; row < logic->results()->count(); ++row)
        EXPECT_TRUE(reference(row).startsWith(QStringLiteral("John "))) << qPrintable(reference(row));

    // The filter stays for the next search; a book without hits says so.
    logic->chooseFilter(QStringLiteral("Obadiah"));
    // The new filter replaces John and does not narrow John's rows further.
    EXPECT_EQ(logic->body(), SearchLogic::Body::NoResults);
    logic->chooseFilter(QStringLiteral("All Books"));
    EXPECT_EQ(logic->filterLabel(), QStringLiteral("All Books"));
    EXPECT_EQ(logic->results()->count(), 547);
}

// A slow search finishing after a newer one must not replace its results,
// and nothing arrives once the screen has closed.
TEST_F(SearchLogicTest, ANewerSearchWinsAndAClosedScreenGetsNothing)
{
    int finished = 0;
    QObject::connect(logic.get(), &SearchLogic::searchFinished, logic.get(), [&] { ++finished; });
    // Started back to back, so the search for "the" has not yet delivered its answer when "love"
    // replaces it.
    logic->search(QStringLiteral("the"));
    logic->search(QStringLiteral("love"));
    ASSERT_TRUE(waitUntil([&] { return finished > 0; }, 20000));
    // Let the older search's answer arrive too, if it is going to.
    spin(300);
    // One signal in total: the overtaken search must not announce itself either.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(logic->lastQuery(), QStringLiteral("love"));
    EXPECT_EQ(logic->results()->count(), 547);

    logic->search(QStringLiteral("faith"));
    logic->close();
    spin(500);
    // The last query changes when an answer is accepted, not when a search starts, so after
    // closing it is still "love". Closing must also end the loading state, as no answer will do
    // so.
    EXPECT_EQ(logic->lastQuery(), QStringLiteral("love"));
    EXPECT_FALSE(logic->loading());
}

TEST_F(SearchLogicTest, AChangedTranslationRunsTheLastSearchAgain)
{
    searchAndWait(QStringLiteral("love"));
    int finished = 0;
    QObject::connect(logic.get(), &SearchLogic::searchFinished, logic.get(), [&] { ++finished; });
    // Changing the key alone starts nothing; translationChanged below is what repeats the search
    // for "love" under the new key.
    key = QStringLiteral("NONE");  // a translation with no verses
    logic->translationChanged();
    ASSERT_TRUE(waitUntil([&] { return finished > 0; }, 5000));
    EXPECT_EQ(logic->lastQuery(), QStringLiteral("love"));
    EXPECT_EQ(logic->body(), SearchLogic::Body::NoResults);
    // Without verses there are no book names to offer, which leaves just the entry for all books.
    EXPECT_EQ(logic->books(), QStringList{"All Books"});
}
