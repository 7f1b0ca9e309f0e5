// searchVerses on the shipped King James text, compared with straightforward
// LIKE queries over the stored text and the visible text.
#include "TestSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace tessarine;

namespace {

// What a reader sees in a search result, written with regular expressions
// and independently of the product code.
QString referenceVisible(QString text)
{
    // Matches a brace pair with at least one character inside, up to the first closing brace, so
    // "loved{G25}" becomes "loved".
    static const QRegularExpression tag(QStringLiteral("\\{([^}]+)\\}"));
    // The lazy match ends at the nearest closing mark, so two italic spans in one verse are
    // unwrapped separately and the words between them stay untouched.
    static const QRegularExpression italic(QStringLiteral("<FI>(.+?)<Fi>"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Tags go before trimming, since removing one at the end of a verse can leave a space there.
    text = text.remove(tag).trimmed().replace(QStringLiteral("--"), QStringLiteral("—"));
    return text.replace(italic, QStringLiteral("\\1"));
}

// Sets the product's search against a plain in-memory table holding both forms of each verse.
// Loading the whole text is costly, so the database and the table are static and shared by the
// tests of this suite. An index built by one test is therefore still there for the next.
class KjvSearch : public ::testing::Test
{
protected:
    // A failed ASSERT returns from here at once and leaves the later pointers null. Teardown copes
    // with that, because delete and sqlite3_close do nothing on null.
    static void SetUpTestSuite()
    {
        setLogSink({});
        dir = new QTemporaryDir;
        boxes = new BoxStore(dir->path());
        db = new BibleDatabase(dir->path() + QStringLiteral("/tessarine.db"), tessarine::testing::buildAssetsDir(),
                               boxes->defaultBox());
        ASSERT_TRUE(db->open().isOk());

        // The reference: every verse with its stored and visible text in a plain table.
        QFile asset(tessarine::testing::buildAssetsDir() + QStringLiteral("/bible/kjv_strongs.json"));
        ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
        const auto doc = BibleDatabase::parseTranslationDocument(asset.readAll());
        ASSERT_TRUE(doc.isOk());
        sqlite3_open(":memory:", &reference);
        sqlite3_exec(reference, "CREATE TABLE v (book TEXT, chapter INT, verse INT, raw TEXT, visible TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(reference, "INSERT INTO v VALUES (?, ?, ?, ?, ?)", -1, &st, nullptr);
        for (const VerseInput &v : doc->verses) {
            const QByteArray visible = referenceVisible(QString::fromStdString(v.text)).toUtf8();
            // The verse belongs to doc, which outlives the statement, so SQLite may use its bytes
            // in place. The visible text dies at the end of each round while its binding remains,
            // so that one is copied.
            sqlite3_bind_text(st, 1, v.book.data(), int(v.book.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, v.chapter);
            sqlite3_bind_int(st, 3, v.verse);
            sqlite3_bind_text(st, 4, v.text.data(), int(v.text.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 5, visible.constData(), int(visible.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            // A stepped statement must be reset before new values can be bound for the next verse.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }

    static void TearDownTestSuite()
    {
        // The database goes before the store whose default box it was given, and the directory
        // goes last because deleting it removes the files.
        sqlite3_close(reference);
        delete db;
        delete boxes;
        delete dir;
    }

    // Gives the hits a search should return, in order of book name, chapter and verse. The term
    // goes into the LIKE pattern unescaped, so % and _ act as wildcards: "l_ve" finds "love". LIKE
    // also ignores case for ASCII letters. With rawOnly the visible text is left out, which shows
    // what a search of the stored text alone would find.
    static QList<SearchHit> expected(const QString &term, bool rawOnly = false)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(reference,
                           rawOnly ? "SELECT book, chapter, verse, raw FROM v WHERE raw LIKE ?1 "
                                     "ORDER BY book, chapter, verse"
                                   : "SELECT book, chapter, verse, raw FROM v WHERE raw LIKE ?1 OR visible LIKE ?1 "
                                     "ORDER BY book, chapter, verse",
                           -1, &st, nullptr);
        const QByteArray pattern = (QStringLiteral("%") + term + QStringLiteral("%")).toUtf8();
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        QList<SearchHit> hits;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The hit carries the stored text with its markup, even when only the visible text
            // matched.
            hits.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                         sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)))});
        }
        sqlite3_finalize(st);
        return hits;
    }

    static inline QTemporaryDir *dir = nullptr;
    static inline BoxStore *boxes = nullptr;
    static inline BibleDatabase *db = nullptr;
    static inline sqlite3 *reference = nullptr;
};

// Mixes plain words and phrases with wildcards, pieces of tags and italic marks, dashes and
// one-letter terms. "%" turns into the pattern "%%%" and so matches every verse.
const char *const kTerms[] = {
    "love", "LOVE", "beginning", "in the beginning", "God so loved", "word is a lamp", "Jesus wept",
    "xyzzy", "the", "{G25}", "G25", "h7225}", "l_ve", "lo%ed", "%", "_", "a", "be", "of", "--", "—", "¶",
    "<FI>", "fi", "Fi>was", "LORD", "and the earth",
};

} // namespace

TEST_F(KjvSearch, MatchesStoredOrVisibleTextExactlyWithAndWithoutTheIndex)
{
    // The scan has to come first, because the index stays in the shared database once it is built.
    for (bool indexed : {false, true}) {
        if (indexed) {
            ASSERT_TRUE(db->buildSearchIndex().isOk());
        }
        ASSERT_EQ(db->isSearchIndexed(QStringLiteral("KJV")), indexed);
        for (const char *term : kTerms) {
            const QString q = QString::fromUtf8(term);
            const auto actual = db->searchVerses(q, QStringLiteral("KJV"));
            ASSERT_TRUE(actual.isOk()) << term;
            // List equality also compares order, so the right verses in the wrong sequence fail
            // too.
            EXPECT_EQ(*actual, expected(q)) << "term: " << term << (indexed ? " (indexed)" : " (scan)");
        }
    }
}

TEST_F(KjvSearch, PhrasesSplitByMarkupAreFound)
{
    const auto has = [](const QList<SearchHit> &hits, const char *book, int chapter, int verse) {
        return std::any_of(hits.begin(), hits.end(), [&](const SearchHit &h) {
            return h.book == QLatin1String(book) && h.chapter == chapter && h.verse == verse;
        });
    };
    const QString kjv = QStringLiteral("KJV");
    EXPECT_TRUE(expected(QStringLiteral("God so loved"), true).isEmpty());  // the stored text alone misses it
    EXPECT_TRUE(has(*db->searchVerses(QStringLiteral("God so loved"), kjv), "John", 3, 16));
    EXPECT_TRUE(has(*db->searchVerses(QStringLiteral("word is a lamp"), kjv), "Psalms", 119, 105));

    const auto beginning = *db->searchVerses(QStringLiteral("in the beginning"), kjv);
    // More hits than the stored text alone gives means that some verses were found only through
    // their visible text.
    EXPECT_GT(beginning.size(), expected(QStringLiteral("in the beginning"), true).size());
    EXPECT_TRUE(has(beginning, "Genesis", 1, 1));
    EXPECT_TRUE(has(beginning, "John", 1, 1));

    // Book names in text order: John before Matthew.
    const auto love = *db->searchVerses(QStringLiteral("love"), kjv);
    // Position of a book's first hit, or the size of the list if the book has none.
    const auto firstOf = [&](const char *book) {
        return std::find_if(love.begin(), love.end(), [&](const SearchHit &h) { return h.book == QLatin1String(book); })
               - love.begin();
    };
    EXPECT_LT(firstOf("John"), firstOf("Matthew"));
}
