/*
 * Drives BibleDatabase through its public calls on real SQLite files, and opens those files with
 * plain sqlite3 where the stored form itself matters. The fixture writes a small translation as
 * the shipped asset; a database built on it imports that asset when its file is first created.
 * Tests then install, search or delete translations given as JSON, or change the file between two
 * openings. Where a file is reopened, the earlier database is closed first, so what is read back
 * comes from disk.
 */
#include "TestSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace tessarine;

namespace {

// Builds one entry of the flat "verses" list, in which each verse carries its own book name and
// chapter number.
QJsonObject verse(const char *book, int chapter, int verse, const char *text)
{
    return {{QStringLiteral("book_name"), QString::fromUtf8(book)},
            {QStringLiteral("chapter"), chapter},
            {QStringLiteral("verse"), verse},
            {QStringLiteral("text"), QString::fromUtf8(text)}};
}

// A small shipped asset: books deliberately not in alphabetical order and a
// chapter whose verses arrive out of order.
QJsonObject smallAsset()
{
    // Tests depend on these exact rows: eight verses, five books, three verses in Genesis 1, and
    // "love" in two books only. A row added or reworded here changes the counts they expect.
    QJsonArray verses{
        verse("Genesis", 1, 1, "In the beginning{H7225} God{H430} created{H1254} the heaven{H8064}."),
        verse("Genesis", 1, 3, "And God said, Let there be light: and there was light."),
        verse("Genesis", 1, 2, "And the earth was without form, and void; <FI>and<Fi> darkness"),
        verse("Genesis", 2, 1, "Thus the heavens and the earth were finished."),
        verse("Exodus", 1, 1, "Now these <FI>are<Fi> the names"),
        verse("I Samuel", 1, 1, "Now there was a certain man"),
        verse("Matthew", 5, 44, "But I say unto you, Love your enemies"),
        verse("John", 3, 16, "For God{G2316} so loved{G25} the world{G2889}, that he gave"),
    };
    return {{QStringLiteral("name"), QStringLiteral("King James Test")}, {QStringLiteral("verses"), verses}};
}

// Returns void because a failing ASSERT leaves the function with a plain return. Opening for
// writing truncates the file, so a second call replaces the asset that SetUp wrote.
void writeAsset(const QString &assetsDir, const QByteArray &json)
{
    QDir().mkpath(assetsDir + QStringLiteral("/bible"));
    QFile file(assetsDir + QStringLiteral("/bible/kjv_strongs.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
}

// Goes through JSON text so that the parser sees bytes, as it would from a file. A value is
// returned, which rules out ASSERT; on a parse error the failure is recorded and the test
// continues with an empty document.
TranslationDocument parse(const QJsonObject &obj)
{
    auto doc = BibleDatabase::parseTranslationDocument(QJsonDocument(obj).toJson());
    EXPECT_TRUE(doc.isOk()) << qPrintable(doc.message());
    return doc.isOk() ? *doc : TranslationDocument{};
}

// Digest of the whole content, for showing that a file was left alone or moved aside byte for
// byte.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// googletest makes a new fixture object for each test, so every test has its own folder, boxes and
// asset. A test that needs another asset, or none, must change it before the database is first
// opened, since the import happens then.
class BibleDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { writeAsset(assets(), QJsonDocument(smallAsset()).toJson()); }

    QString assets() const { return dir.path() + QStringLiteral("/assets"); }
    QString dbPath() const { return dir.path() + QStringLiteral("/tessarine.db"); }
    // Only constructs the object. Many tests never call open() and rely on the first query or
    // insert to open the file and import the asset.
    std::unique_ptr<BibleDatabase> makeDb() { return std::make_unique<BibleDatabase>(dbPath(), assets(), box); }

    // The order of these three members matters: the initialisers below use the ones above.
    // Destruction runs in reverse, so the store is gone before its folder is deleted.
    QTemporaryDir dir;
    BoxStore store{dir.path() + QStringLiteral("/boxes")};
    KeyValueBox *box = store.defaultBox();
};

TEST_F(BibleDatabaseTest, FreshInstallImportsTheShippedTranslation)
{
    auto db = makeDb();
    ASSERT_TRUE(db->open().isOk());
    EXPECT_EQ(db->state(), BibleDatabase::State::Open);

    // Books come back in the order in which the asset first names them. Sorting by name would put
    // Exodus ahead of Genesis.
    EXPECT_EQ(*db->getOrderedBooks(QStringLiteral("KJV")),
              (QStringList{QStringLiteral("Genesis"), QStringLiteral("Exodus"), QStringLiteral("I Samuel"),
                           QStringLiteral("Matthew"), QStringLiteral("John")}));
    const auto installed = *db->getInstalledTranslations();
    ASSERT_EQ(installed.size(), 1);
    EXPECT_EQ(installed[0].key, QStringLiteral("KJV"));
    // The display name is taken from the asset's own "name" member, while the key KJV does not
    // appear in the asset.
    EXPECT_EQ(installed[0].name, QStringLiteral("King James Test"));
    EXPECT_TRUE(installed[0].downloadUrl.isEmpty());
    // Creating the database also picks the active translation, and the choice lives in the box,
    // not in the SQLite file.
    EXPECT_EQ(box->read(QStringLiteral("active_translation")).toString(), QStringLiteral("KJV"));
    EXPECT_EQ(db->getActiveTranslationKey(), QStringLiteral("KJV"));

    // A second, independent connection reads the file while the database is still open, so these
    // checks do not depend on the class under test.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // 1 is the schema version the class writes into a new file. A file with a higher number is
    // refused, as a later test shows.
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_master WHERE name = 'idx_bible_lookup'", -1, &st, nullptr);
    // One returned row is enough to prove that the index exists; its columns are not checked here.
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST_F(BibleDatabaseTest, ChapterVerseAndBookQueries)
{
    auto db = makeDb();
    const QString kjv = QStringLiteral("KJV");
    // This call also opens the file and runs the import, because the test has not opened anything
    // itself.
    const auto chapter = *db->getChapterText(QStringLiteral("Genesis"), 1, kjv);
    ASSERT_EQ(chapter.size(), 3);
    // The asset lists these verses as 1, 3, 2, so the ascending order must come from the query and
    // not from the order of insertion.
    EXPECT_EQ(chapter[0].verse, 1);
    EXPECT_EQ(chapter[1].verse, 2);
    EXPECT_EQ(chapter[2].verse, 3);
    // Stored text keeps its markup; the tags are not stripped on the way in or out.
    EXPECT_EQ(chapter[1].text, QStringLiteral("And the earth was without form, and void; <FI>and<Fi> darkness"));
    EXPECT_EQ(chapter[0].translationKey, kjv);

    // An unknown chapter or translation is a successful answer with no rows. Errors are kept for a
    // database that cannot be used, so callers must test for empty separately.
    EXPECT_TRUE(db->getChapterText(QStringLiteral("Genesis"), 9, kjv)->isEmpty());
    EXPECT_TRUE(db->getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("WEB"))->isEmpty());
    EXPECT_EQ(*db->getVerseText(QStringLiteral("Exodus"), 1, 1, kjv), QStringLiteral("Now these <FI>are<Fi> the names"));
    // Exodus 1 has only verse 1 here. The missing verse gives success with an empty string.
    EXPECT_EQ(*db->getVerseText(QStringLiteral("Exodus"), 1, 2, kjv), QString());
    EXPECT_EQ(*db->getChaptersInBook(QStringLiteral("Genesis"), kjv), (QList<int>{1, 2}));

    const auto books = *db->getAllBooks(kjv);
    ASSERT_EQ(books.size(), 5);
    EXPECT_EQ(books[0].name, QStringLiteral("Genesis"));
    // This is the number of chapters present, 1 and 2, and not the full length of the book.
    EXPECT_EQ(books[0].chapters, 2);
    EXPECT_EQ(books[4].name, QStringLiteral("John"));

    // Positions count from zero over the books this translation holds: Genesis 0, Exodus 1, I
    // Samuel 2, Matthew 3, John 4. Index 5 is therefore just past the end, and like -1 it gives
    // success without a name.
    EXPECT_EQ(*db->getBookNameAtCanonicalIndex(2, kjv), QStringLiteral("I Samuel"));
    EXPECT_EQ(*db->getBookNameAtCanonicalIndex(5, kjv), std::nullopt);
    EXPECT_EQ(*db->getBookNameAtCanonicalIndex(-1, kjv), std::nullopt);
    EXPECT_EQ(*db->getBookNameAtCanonicalIndex(0, QStringLiteral("NONE")), std::nullopt);
}

TEST_F(BibleDatabaseTest, CanonicalPositionDoesNotInventBooksAndResolutionFallsBack)
{
    auto db = makeDb();
    // A New Testament only translation: position 39 does not exist.
    QJsonArray nt;
    nt.append(verse("Matthew", 1, 1, "The book of the generation"));
    nt.append(verse("Revelation", 1, 1, "The Revelation"));
    ASSERT_TRUE(db->insertTranslationData(QStringLiteral("NT"), QStringLiteral("New Testament"),
                                          parse({{QStringLiteral("verses"), nt}}))
                    .isOk());
    // In the usual 66-book order position 39 is Matthew, which this translation does hold, but as
    // its book 0. The lookup must not guess that and has to answer with nothing.
    EXPECT_EQ(*db->getBookNameAtCanonicalIndex(39, QStringLiteral("NT")), std::nullopt);

    QJsonArray arabic;
    for (const char *book : {"Genesis", "Exodus"})
        arabic.append(verse(book, 1, 1, "x"));
    ASSERT_TRUE(db->insertTranslationData(QStringLiteral("AR"), QStringLiteral("Arabic numbers"),
                                          parse({{QStringLiteral("verses"), arabic}}))
                    .isOk());
    // A name that the translation itself uses is returned as it is, with no detour through
    // positions.
    EXPECT_EQ(db->resolveBookNameForTranslation(QStringLiteral("Exodus"), QStringLiteral("AR")), QStringLiteral("Exodus"));
    // A name that is neither in the translation nor in the usual 66-book list has no position to
    // go by, so it is handed back.
    EXPECT_EQ(db->resolveBookNameForTranslation(QStringLiteral("Tobit"), QStringLiteral("AR")), QStringLiteral("Tobit"));
    // Index 8 has no book in a two-book translation: the name comes back unchanged.
    EXPECT_EQ(db->resolveBookNameForTranslation(QStringLiteral("I Samuel"), QStringLiteral("AR")),
              QStringLiteral("I Samuel"));

    QJsonArray full;
    // Sixty-six books put "Revelation" at index 65, its usual place. The temporary behind
    // qPrintable lives until the end of the whole expression, long enough for verse() to copy the
    // text.
    for (int i = 0; i < 66; ++i)
        full.append(verse(i == 65 ? "Revelation" : qPrintable(QStringLiteral("Book%1").arg(i)), 1, 1, "x"));
    ASSERT_TRUE(db->insertTranslationData(QStringLiteral("FULL"), QStringLiteral("Full"),
                                          parse({{QStringLiteral("verses"), full}}))
                    .isOk());
    // "Revelation of John" is not a book of this translation, so it is matched by position: it
    // stands for the last of 66 books, index 65, where this translation has "Revelation".
    EXPECT_EQ(db->resolveBookNameForTranslation(QStringLiteral("Revelation of John"), QStringLiteral("FULL")),
              QStringLiteral("Revelation"));
}

TEST_F(BibleDatabaseTest, BooksShapeInsertsAndRegistersWithItsAddress)
{
    auto db = makeDb();
    // The nested shape names the book and chapter once, above their verses. The parser has to
    // carry both down to each verse, which the chapter query below confirms.
    const QJsonObject doc{
        {QStringLiteral("books"),
         QJsonArray{QJsonObject{
             {QStringLiteral("name"), QStringLiteral("1 Samuel")},
             {QStringLiteral("chapters"),
              QJsonArray{QJsonObject{{QStringLiteral("chapter"), 3},
                                     {QStringLiteral("verses"),
                                      QJsonArray{QJsonObject{{QStringLiteral("verse"), 1},
                                                             {QStringLiteral("text"), QStringLiteral("And the child")}},
                                                 QJsonObject{{QStringLiteral("verse"), 2},
                                                             {QStringLiteral("text"), QStringLiteral("And it came")}}}}}}}}}}};
    ASSERT_TRUE(db->insertTranslationData(QStringLiteral("WEB"), QStringLiteral("World English"), parse(doc),
                                          QStringLiteral("http://127.0.0.1/web.json"))
                    .isOk());
    EXPECT_EQ(db->getChapterText(QStringLiteral("1 Samuel"), 3, QStringLiteral("WEB"))->size(), 2);
    const auto installed = *db->getInstalledTranslations();
    // The first insert also opened the database, so the shipped KJV is installed next to WEB.
    ASSERT_EQ(installed.size(), 2);
    EXPECT_EQ(installed[0].key, QStringLiteral("KJV"));  // "King James Test" < "World English"
    EXPECT_EQ(installed[1].downloadUrl, QStringLiteral("http://127.0.0.1/web.json"));
    auto keys = *db->getAvailableTranslationKeys();
    // Sorted here because this test makes no demand on the order in which keys are returned.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("KJV"), QStringLiteral("WEB")}));

    // Neither list member: registers the translation with no verses.
    ASSERT_TRUE(db->insertTranslationData(QStringLiteral("EMPTY"), QStringLiteral("Empty"),
                                          parse({{QStringLiteral("other"), 1}}))
                    .isOk());
    // KJV, WEB and EMPTY. A translation can thus be registered without having a single verse, and
    // its book list is then empty and not an error.
    EXPECT_EQ(db->getInstalledTranslations()->size(), 3);
    EXPECT_TRUE(db->getOrderedBooks(QStringLiteral("EMPTY"))->isEmpty());
}

TEST_F(BibleDatabaseTest, MalformedVerseIsRejectedWhole)
{
    // Each case breaks one rule of the format. In the first, a good verse comes before the bad
    // one, which makes it fit to show that nothing is kept. The huge chapter number is a whole
    // number but does not fit in 32 bits.
    const struct
    {
        const char *name;
        const char *json;
    } cases[] = {
        {"chapter as text", R"({"verses":[{"book_name":"A","chapter":1,"verse":1,"text":"ok"},)"
                            R"({"book_name":"A","chapter":"2","verse":1,"text":"bad"}]})"},
        {"fractional verse", R"({"verses":[{"book_name":"A","chapter":1,"verse":1.5,"text":"x"}]})"},
        {"null text", R"({"verses":[{"book_name":"A","chapter":1,"verse":1,"text":null}]})"},
        {"missing text", R"({"verses":[{"book_name":"A","chapter":1,"verse":1}]})"},
        {"numeric book", R"({"verses":[{"book_name":7,"chapter":1,"verse":1,"text":"x"}]})"},
        {"verse not an object", R"({"verses":[3]})"},
        {"huge chapter", R"({"verses":[{"book_name":"A","chapter":99999999999,"verse":1,"text":"x"}]})"},
        {"books: verse text number", R"({"books":[{"name":"A","chapters":[{"chapter":1,"verses":[{"verse":1,"text":2}]}]}]})"},
        {"not JSON", R"({"verses":[)"},
        {"not an object", R"([1,2])"},
    };
    for (const auto &c : cases) {
        const auto doc = BibleDatabase::parseTranslationDocument(QByteArray(c.json));
        EXPECT_FALSE(doc.isOk()) << c.name;
        // A refusal has to carry a message as well, so that the caller has something to show.
        EXPECT_FALSE(doc.message().isEmpty()) << c.name;
    }

    // Through the shipped-asset path: the whole import is rolled back, and
    // the store still opens (empty) rather than failing.
    writeAsset(assets(), QByteArray(cases[0].json));
    // The broken asset is already in place at this point, so the first open meets it during
    // creation.
    auto db = makeDb();
    ASSERT_TRUE(db->open().isOk());
    // The valid first verse of the asset must be absent too, and no translation may be registered
    // for it.
    EXPECT_TRUE(db->getOrderedBooks(QStringLiteral("KJV"))->isEmpty());
    EXPECT_TRUE(db->getInstalledTranslations()->isEmpty());
}

TEST_F(BibleDatabaseTest, MissingAssetLeavesAnEmptyStoreThatIsNotRebuilt)
{
    QFile::remove(assets() + QStringLiteral("/bible/kjv_strongs.json"));
    {
        // The inner block closes this database, leaving a file that has its tables but no
        // translation.
        auto db = makeDb();
        ASSERT_TRUE(db->open().isOk());
        EXPECT_TRUE(db->getAvailableTranslationKeys()->isEmpty());
    }
    // The asset is back, yet the second open does not import it: the import belongs to the
    // creation of the file and not to the finding of an empty one.
    writeAsset(assets(), QJsonDocument(smallAsset()).toJson());
    auto db = makeDb();
    ASSERT_TRUE(db->open().isOk());
    EXPECT_TRUE(db->getAvailableTranslationKeys()->isEmpty());
}

TEST_F(BibleDatabaseTest, ReopeningKeepsDataAndActiveTranslation)
{
    // The key is set before any database file exists, as when the settings have outlived the file.
    box->write(QStringLiteral("active_translation"), QStringLiteral("WEB"));
    {
        auto db = makeDb();
        ASSERT_TRUE(db->open().isOk());
        EXPECT_EQ(db->getActiveTranslationKey(), QStringLiteral("WEB"));  // not overwritten by creation
        db->setActiveTranslationKey(QStringLiteral("KJV"));
    }
    // A second store on the same folder has to read the key from disk, which shows that setting it
    // reached the files and not just the first store's memory.
    BoxStore reopenedBoxes(dir.path() + QStringLiteral("/boxes"));
    BibleDatabase db(dbPath(), assets(), reopenedBoxes.defaultBox());
    EXPECT_EQ(db.getActiveTranslationKey(), QStringLiteral("KJV"));
    EXPECT_EQ(db.getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("KJV"))->size(), 3);
    EXPECT_EQ(db.getInstalledTranslations()->size(), 1);  // imported once, not again
}

TEST_F(BibleDatabaseTest, DeletingTheActiveTranslationKeepsTheKey)
{
    auto db = makeDb();
    // Indexed first so that the deletion has search entries to remove as well as verses.
    ASSERT_TRUE(db->buildSearchIndex().isOk());
    ASSERT_TRUE(db->deleteTranslation(QStringLiteral("KJV")).isOk());
    EXPECT_TRUE(db->getOrderedBooks(QStringLiteral("KJV"))->isEmpty());
    EXPECT_TRUE(db->getInstalledTranslations()->isEmpty());
    EXPECT_TRUE(db->searchVerses(QStringLiteral("beginning"), QStringLiteral("KJV"))->isEmpty());
    EXPECT_FALSE(db->isSearchIndexed(QStringLiteral("KJV")));
    // The active key may therefore name a translation that is no longer installed. Code that reads
    // it has to cope with empty results.
    EXPECT_EQ(db->getActiveTranslationKey(), QStringLiteral("KJV"));
}

TEST_F(BibleDatabaseTest, NewerSchemaFileIsNeverModified)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().toUtf8().constData(), &raw), SQLITE_OK);
    // Version 2 is one above what this code writes, and the table is one it does not know, so the
    // file stands for one from a newer release.
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE future (x); PRAGMA user_version = 2;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    // Hashed only after the raw connection is closed, when its writes are complete.
    const QByteArray before = fileHash(dbPath());

    auto db = makeDb();
    EXPECT_FALSE(db->open().isOk());
    EXPECT_EQ(db->state(), BibleDatabase::State::Unavailable);
    // After a refused open, reads and writes return errors and not empty results, so callers can
    // tell an unusable store from an empty one.
    EXPECT_FALSE(db->getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("KJV")).isOk());
    EXPECT_FALSE(db->insertTranslationData(QStringLiteral("X"), QStringLiteral("X"), {}).isOk());
    EXPECT_EQ(fileHash(dbPath()), before);
    // A log file beside the database would mean that opening had switched it to write-ahead
    // logging or started to write.
    EXPECT_FALSE(QFile::exists(dbPath() + QStringLiteral("-wal")));
    // No import took place, so no active translation may be chosen either.
    EXPECT_FALSE(box->hasData(QStringLiteral("active_translation")));
}

// Each way the file can be found spoiled at launch: the reader must still
// get the shipped text, and whatever was there must survive beside it.
TEST_F(BibleDatabaseTest, DamagedFileIsKeptAsideAndReplaced)
{
    using Condition = BibleDatabase::OpenCondition;
    // Replaces the whole content of a file. The lambda returns nothing, as ASSERT requires.
    const auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const struct
    {
        const char *name;
        std::function<void(const QString &db)> spoil;
        Condition expected;
        const char *keptSuffix;  // what must lie beside it afterwards, "" for nothing
    } cases[] = {
        {"cut in half",
         [](const QString &db) {
             // The start of the file, with its SQLite header, stays intact while later pages are
             // missing. A check of the header alone would not notice the damage.
             QFile f(db);
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         Condition::Recreated, ""},
        {"random bytes",
         [&](const QString &db) {
             // The pattern looks random but is the same on each run: the first bytes are 13 and
             // 151. It does not begin with the SQLite header text, so the file is not recognisable
             // as a database.
             QByteArray noise(64 * 1024, Qt::Uninitialized);
             for (qsizetype i = 0; i < noise.size(); ++i)
                 noise[i] = char((i * 7919 + 13) % 251);
             writeFile(db, noise);
         },
         Condition::Recreated, ""},
        {"a folder in its place",
         [&](const QString &db) {
             // The file has to go first, because a folder cannot be created under a name that is
             // taken. The file put inside gives the later check some content to hash.
             QFile::remove(db);
             ASSERT_TRUE(QDir().mkpath(db));
             writeFile(db + QStringLiteral("/inside"), "kept");
         },
         Condition::Recreated, ""},
        {"zero bytes", [&](const QString &db) { writeFile(db, {}); }, Condition::Fine, nullptr},
        {"a write-ahead log of garbage", [&](const QString &db) { writeFile(db + "-wal", QByteArray(4096, 'g')); },
         Condition::Fine, "-wal"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that files set aside in one case are not counted in the
        // next.
        QTemporaryDir folder;
        const QString db = folder.filePath(QStringLiteral("tessarine.db"));
        {
            // Makes a sound database and closes it at the end of the block, so the damage is done
            // to a finished file that nobody holds open.
            BibleDatabase first(db, assets(), box);
            ASSERT_TRUE(first.open().isOk());
        }
        c.spoil(db);
        const QFileInfo spoiled(QFileInfo(db).isDir() ? db + QStringLiteral("/inside") : db);
        // Picks the piece that must survive: the file inside the folder, the companion file named
        // by the suffix, or the database itself. It is hashed before reopening, because opening
        // may move it.
        const QByteArray spoiledHash = QFileInfo(db).isDir() ? fileHash(db + QStringLiteral("/inside"))
                                       : c.keptSuffix && *c.keptSuffix ? fileHash(db + c.keptSuffix)
                                                                       : fileHash(db);

        BibleDatabase reopened(db, assets(), box);
        ASSERT_TRUE(reopened.open().isOk());
        EXPECT_EQ(reopened.openCondition(), c.expected);
        // Three verses are expected in every case, whether the old text was kept or the asset was
        // imported again.
        EXPECT_EQ(reopened.getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("KJV"))->size(), 3);

        // Folders are included in the listing because a folder found in place of the file is moved
        // aside as a whole.
        const QStringList aside =
            QDir(folder.path()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files | QDir::Dirs);
        if (c.expected == Condition::Recreated) {
            ASSERT_EQ(aside.size(), 1) << qPrintable(aside.join(u' '));
            // The path reported to the caller has to be the real one, so that the user can be told
            // where the old file went.
            EXPECT_EQ(reopened.movedAsideTo(), folder.filePath(aside[0]));
            const QString kept = folder.filePath(aside[0]);
            EXPECT_EQ(QFileInfo(kept).isDir() ? fileHash(kept + QStringLiteral("/inside")) : fileHash(kept),
                      spoiledHash);
        } else if (c.keptSuffix) {
            ASSERT_EQ(aside.size(), 1) << qPrintable(aside.join(u' '));
            // The name begins with "tessarine.db-wal", so it was the log that was moved. The
            // database beside it was sound and stayed in use.
            EXPECT_TRUE(aside[0].startsWith(QStringLiteral("tessarine.db") + c.keptSuffix));
            EXPECT_EQ(fileHash(folder.filePath(aside[0])), spoiledHash);
        } else {
            // A file of zero bytes counts as a new, empty database to SQLite. It is filled like a
            // fresh install, and there is nothing worth keeping.
            EXPECT_TRUE(aside.isEmpty()) << qPrintable(aside.join(u' '));
        }
    }
}

TEST_F(BibleDatabaseTest, ReadOnlyFileSystemStillReads)
{
    tessarine::testing::SmallMount mount(8 * 1024 * 1024);
    // Where the system does not allow such a mount the test is skipped with its reason, since a
    // failure would say nothing about the database.
    if (!mount.isMounted())
        GTEST_SKIP() << qPrintable(mount.reason());
    const QString db = mount.path() + QStringLiteral("/tessarine.db");
    {
        // Created and closed while the mount can still be written, which leaves a complete file
        // for the read-only part.
        BibleDatabase first(db, assets(), box);
        ASSERT_TRUE(first.open().isOk());
    }
    // A clean close leaves no -shm: reading must not need to make one.
    ASSERT_FALSE(QFile::exists(db + QStringLiteral("-shm")));
    ASSERT_TRUE(mount.makeReadOnly());

    BibleDatabase reopened(db, assets(), box);
    ASSERT_TRUE(reopened.open().isOk());
    // The open succeeds and reports the limit separately, so a caller can go on reading and still
    // know that changes will not be kept.
    EXPECT_EQ(reopened.openCondition(), BibleDatabase::OpenCondition::ReadOnly);
    EXPECT_EQ(reopened.getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("KJV"))->size(), 3);
    // A write comes back as an error result, while reading has just worked on the same object.
    EXPECT_FALSE(reopened.insertTranslationData(QStringLiteral("X"), QStringLiteral("X"), {}).isOk());
}

TEST_F(BibleDatabaseTest, FullDiskAtCreationSaysSoAndLeavesNothingHalfMade)
{
    tessarine::testing::SmallMount mount(256 * 1024);
    if (!mount.isMounted())
        GTEST_SKIP() << qPrintable(mount.reason());
    // The real shipped text cannot fit in 256 KiB.
    const QString db = mount.path() + QStringLiteral("/tessarine.db");
    BibleDatabase full(db, tessarine::testing::buildAssetsDir(), box);
    EXPECT_FALSE(full.open().isOk());
    // The cause has to be told apart from damage: a full disk calls for freeing space, and setting
    // the file aside would not help.
    EXPECT_EQ(full.openCondition(), BibleDatabase::OpenCondition::StorageFull);
    EXPECT_EQ(full.state(), BibleDatabase::State::Unavailable);
    // The active key must not be left naming a translation whose import never finished.
    EXPECT_FALSE(box->hasData(QStringLiteral("active_translation")));
    // Nothing was moved aside: the file was not damaged, only unfinished.
    EXPECT_TRUE(QDir(mount.path()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
}

TEST_F(BibleDatabaseTest, SearchFindsVisibleAndStoredTextInBookNameOrder)
{
    auto db = makeDb();
    const QString kjv = QStringLiteral("KJV");
    // The same queries run twice on one database, first by scanning and then through the index.
    // Building the index may change the speed but not the answers.
    for (bool indexed : {false, true}) {
        if (indexed) {
            ASSERT_TRUE(db->buildSearchIndex().isOk());
        }
        // Confirms which path the round is about to use; without this, both rounds could run the
        // same one unnoticed.
        ASSERT_EQ(db->isSearchIndexed(kjv), indexed);
        SCOPED_TRACE(indexed ? "indexed" : "scan");

        // Case is ignored and parts of words count: "LOVE" finds "loved" in John and "Love" in
        // Matthew.
        const auto love = *db->searchVerses(QStringLiteral("LOVE"), kjv);
        ASSERT_EQ(love.size(), 2);
        EXPECT_EQ(love[0].book, QStringLiteral("John"));  // text order of book names, not canonical
        EXPECT_EQ(love[1].book, QStringLiteral("Matthew"));

        // The stored text reads "God{G2316} so loved", so the phrase matches only once the tag
        // between the words is left out.
        EXPECT_EQ(db->searchVerses(QStringLiteral("God so loved"), kjv)->size(), 1);  // across a tag
        EXPECT_EQ(db->searchVerses(QStringLiteral("{G25}"), kjv)->size(), 1);           // stored markup
        EXPECT_EQ(db->searchVerses(QStringLiteral("these are the"), kjv)->size(), 1);  // across italics
        // The underscore stands for any one character, as in SQL LIKE, so "l_ved" finds "loved". A
        // change that escapes it would fail here.
        EXPECT_EQ(db->searchVerses(QStringLiteral("l_ved"), kjv)->size(), 1);
        EXPECT_EQ(db->searchVerses(QStringLiteral("xyzzy"), kjv)->size(), 0);
        const auto genesis = *db->searchVerses(QStringLiteral("the"), kjv);
        // A lower bound is enough, because "the" also matches inside "these" and "there". The
        // order is what counts: Exodus sorts first by name.
        ASSERT_GE(genesis.size(), 4);
        EXPECT_EQ(genesis[0].book, QStringLiteral("Exodus"));
        // An empty term matches each of the eight verses instead of none.
        EXPECT_EQ(db->searchVerses(QString(), kjv)->size(), 8);
        EXPECT_TRUE(db->searchVerses(QStringLiteral("love"), QStringLiteral("WEB"))->isEmpty());
    }
}

TEST_F(BibleDatabaseTest, ReinstalledTranslationIsSearchedByItsNewText)
{
    auto db = makeDb();
    const QString key = QStringLiteral("WEB");
    // Both installs and the later one use the same two verse positions, so new rows meet the old
    // ones. The second verse never changes, which would show up as a duplicate if rows were added
    // and not replaced.
    auto install = [&](const char *text) {
        QJsonArray verses{verse("Genesis", 1, 1, text), verse("Genesis", 1, 2, "filler words here")};
        return db->insertTranslationData(key, QStringLiteral("Web"), parse({{QStringLiteral("verses"), verses}}));
    };
    ASSERT_TRUE(install("the original wording").isOk());
    ASSERT_TRUE(db->buildSearchIndex().isOk());
    ASSERT_EQ(db->searchVerses(QStringLiteral("original"), key)->size(), 1);

    // Installed again over itself, then deleted and installed once more:
    // the index must follow each time, never keep stale or lose new entries.
    ASSERT_TRUE(install("a revised wording").isOk());
    // Reinstalling has to withdraw the indexed mark, because the entries describe the old wording.
    // Until the next build the search falls back to reading the rows.
    EXPECT_FALSE(db->isSearchIndexed(key));
    EXPECT_EQ(db->searchVerses(QStringLiteral("revised"), key)->size(), 1);  // its new rows, before indexing
    const auto chapter = *db->getChapterText(QStringLiteral("Genesis"), 1, key);
    ASSERT_EQ(chapter.size(), 2) << "a reinstall replaces the verses, it does not add to them";
    EXPECT_EQ(chapter[0].text, QStringLiteral("a revised wording"));
    ASSERT_TRUE(db->buildSearchIndex().isOk());
    // Deleting is a different route from overwriting. Entries left behind by either one would
    // appear below as hits for "original" or "revised".
    ASSERT_TRUE(db->deleteTranslation(key).isOk());
    ASSERT_TRUE(install("the final wording").isOk());
    ASSERT_TRUE(db->buildSearchIndex().isOk());
    ASSERT_TRUE(db->isSearchIndexed(key));
    EXPECT_TRUE(db->searchVerses(QStringLiteral("original"), key)->isEmpty());
    EXPECT_TRUE(db->searchVerses(QStringLiteral("revised"), key)->isEmpty());
    const auto hits = *db->searchVerses(QStringLiteral("final wording"), key);
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].text, QStringLiteral("the final wording"));
    // The filler verse belongs to WEB, so a search in KJV must not return it although the index
    // has an entry for it.
    EXPECT_EQ(db->searchVerses(QStringLiteral("FILLER"), QStringLiteral("KJV"))->size(), 0);
}

TEST_F(BibleDatabaseTest, ALargeTranslationStoredOutOfOrderIsFoundInOrder)
{
    // Large enough for a whole-translation search to be read in two halves;
    // stored with later chapters and verses first, and its books mixed.
    auto db = makeDb();
    QJsonArray verses;
    // Adds 60 chapters of 50 verses in three books, 9000 rows, with the numbers running downwards.
    // Rows read in stored order would fail the ordering check at once.
    for (int c = 60; c >= 1; --c)
        for (int v = 50; v >= 1; --v)
            for (const char *book : {"Psalms", "Amos", "Zechariah"})
                verses.append(verse(book, c, v, v % 7 == 0 ? "a word{H1697} of the LORD" : "and they went"));
    const QString key = QStringLiteral("MIX");
    ASSERT_TRUE(db->insertTranslationData(key, QStringLiteral("Mixed"), parse({{QStringLiteral("verses"), verses}}))
                    .isOk());

    for (bool indexed : {false, true}) {
        if (indexed) {
            ASSERT_TRUE(db->buildSearchIndex().isOk());
        }
        SCOPED_TRACE(indexed ? "indexed" : "scan");
        // "a" is too short for the index, "word" rare enough for it to narrow.
        for (const char *term : {"a", "word", "d{h1697} o"}) {
            const auto hits = *db->searchVerses(QString::fromUtf8(term), key);
            // Both texts contain an "a", which gives all 9000 rows. The word itself stands in
            // verses 7, 14, up to 49, seven in each chapter: 3 * 60 * 7 = 1260.
            const qsizetype expected = QByteArrayView(term) == "a" ? 9000 : 3 * 60 * 7;
            ASSERT_EQ(hits.size(), expected) << term;
            for (qsizetype i = 1; i < hits.size(); ++i) {
                const SearchHit &a = hits[i - 1];
                const SearchHit &b = hits[i];
                // Strictly less also rules out duplicates. A row returned by both halves, or
                // halves joined in the wrong order, would break the chain where they meet.
                ASSERT_LT(std::tuple(a.book, a.chapter, a.verse), std::tuple(b.book, b.chapter, b.verse))
                    << term << " at " << i;
            }
            EXPECT_EQ(hits.first().book, QStringLiteral("Amos"));
            EXPECT_EQ(hits.last().book, QStringLiteral("Zechariah"));
        }
    }
}

TEST_F(BibleDatabaseTest, WorkerWritesWhileAnotherThreadReads)
{
    auto db = makeDb();
    // Opened before the thread starts, so that the two threads share a ready database and do not
    // race to create it.
    ASSERT_TRUE(db->open().isOk());
    QJsonArray many;
    for (int c = 1; c <= 50; ++c)
        for (int v = 1; v <= 40; ++v)
            many.append(verse("Psalms", c, v, "Praise ye the LORD{H3068}."));
    const TranslationDocument doc = parse({{QStringLiteral("verses"), many}});

    std::atomic<bool> done{false};
    // Both threads count into this one atomic, and it is checked once after the worker has ended.
    std::atomic<int> readErrors{0};
    std::thread worker([&] {
        // Each round installs 2000 verses under a new key and then indexes them, so both kinds of
        // long write overlap with the reads.
        for (int i = 0; i < 3; ++i) {
            if (!db->insertTranslationData(QStringLiteral("PS%1").arg(i), QStringLiteral("Psalms"), doc).isOk()
                || !db->buildSearchIndex().isOk())
                ++readErrors;
        }
        done = true;
    });
    int reads = 0;
    // Keeps reading while the worker runs, and makes at least ten passes even if the worker
    // finishes first.
    while (!done || reads < 10) {
        const auto rows = db->getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("KJV"));
        // Genesis is not touched by the worker, so any count other than three means that a reader
        // saw disturbed data.
        if (!rows.isOk() || rows->size() != 3)
            ++readErrors;
        // PS0 may not be installed yet, so an empty result is fine here and only an error is
        // counted.
        if (!db->searchVerses(QStringLiteral("praise"), QStringLiteral("PS0")).isOk())
            ++readErrors;
        ++reads;
    }
    worker.join();
    EXPECT_EQ(readErrors.load(), 0);
    // PS2 is the last translation installed. All 50 * 40 verses must be found, which shows that
    // the final write is complete.
    EXPECT_EQ(db->searchVerses(QStringLiteral("praise ye"), QStringLiteral("PS2"))->size(), 2000);
}

namespace {

// Runs each statement on the file directly, as an earlier release would have.
void execRaw(const QString &path, std::initializer_list<const char *> statements)
{
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    // EXPECT lets the remaining statements run and the connection close after a failure, with
    // SQLite's own message in the output.
    for (const char *sql : statements)
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// Returns the first column of the first row as a number. If opening, preparing or stepping fails
// the result is -1, which differs from the values the tests expect.
qint64 queryRaw(const QString &path, const char *sql)
{
    sqlite3 *raw = nullptr;
    sqlite3_stmt *st = nullptr;
    qint64 value = -1;
    if (sqlite3_open(path.toUtf8().constData(), &raw) == SQLITE_OK
        && sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
    // The statement is finalized before the close, since sqlite3_close refuses while one is open.
    // Both calls accept null, so the failure paths need no branches.
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return value;
}

} // namespace

TEST_F(BibleDatabaseTest, AFileWithRepeatedVersesKeepsTheLatestInstallOfEach)
{
    {
        // Starts from a normal, indexed install of WEB, closed at the end of the block before the
        // file is altered directly.
        auto db = makeDb();
        QJsonArray verses{verse("Genesis", 1, 1, "first install"), verse("Genesis", 1, 2, "second verse")};
        ASSERT_TRUE(db->insertTranslationData(QStringLiteral("WEB"), QStringLiteral("Web"),
                                              parse({{QStringLiteral("verses"), verses}}))
                        .isOk());
        ASSERT_TRUE(db->buildSearchIndex().isOk());
    }
    // What an earlier release left after installing WEB again: the index
    // not unique, every verse added a second time.
    execRaw(dbPath(), {"DROP INDEX idx_bible_lookup",
                       "CREATE INDEX idx_bible_lookup ON bible_text (translation_key, book, chapter, verse)",
                       "INSERT INTO bible_text (book, chapter, verse, text, translation_key) "
                       "VALUES ('Genesis', 1, 1, 'reinstalled wording', 'WEB'), ('Genesis', 1, 2, 'second verse', 'WEB')"});

    auto db = makeDb();
    // Opening finds the repeated verses and removes the older row of each before the unique index
    // is put back; that index could not be created over duplicates.
    ASSERT_TRUE(db->open().isOk());
    const auto chapter = *db->getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("WEB"));
    ASSERT_EQ(chapter.size(), 2);
    // The later insert wins. Verse 2 has the same text in both rows, so it also has to be reduced
    // to one although nothing in its wording differs.
    EXPECT_EQ(chapter[0].text, QStringLiteral("reinstalled wording"));
    EXPECT_EQ(db->getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("KJV"))->size(), 3);
    // Search forgot the removed rows and indexes the kept ones again.
    EXPECT_FALSE(db->isSearchIndexed(QStringLiteral("WEB")));
    // Only the translation that lost rows has to be indexed again. KJV had no repeats and keeps
    // its finished index.
    EXPECT_TRUE(db->isSearchIndexed(QStringLiteral("KJV")));
    ASSERT_TRUE(db->buildSearchIndex().isOk());
    EXPECT_TRUE(db->searchVerses(QStringLiteral("first install"), QStringLiteral("WEB"))->isEmpty());
    EXPECT_EQ(db->searchVerses(QStringLiteral("reinstalled"), QStringLiteral("WEB"))->size(), 1);
    // Closes the database so that the raw queries below look at the file as it was left on disk.
    db.reset();

    // SQLite's own index listing shows 1 for a unique index. The name is quoted because UNIQUE is
    // an SQL keyword.
    EXPECT_EQ(queryRaw(dbPath(), "SELECT \"unique\" FROM pragma_index_list('bible_text') "
                                 "WHERE name = 'idx_bible_lookup'"),
              1);
    // The repair does not raise the schema version, so the file still opens as version 1.
    EXPECT_EQ(queryRaw(dbPath(), "PRAGMA user_version"), 1);
}

TEST_F(BibleDatabaseTest, AShippedFileThatRepeatsAVerseStillMakesTheDatabase)
{
    QJsonObject asset = smallAsset();
    QJsonArray verses = asset.value(QStringLiteral("verses")).toArray();
    // A ninth entry with the position of an existing one and other wording. A plain insert of both
    // would violate the unique index and could fail the import.
    verses.append(verse("Genesis", 1, 3, "And God said it again."));
    asset.insert(QStringLiteral("verses"), verses);
    writeAsset(assets(), QJsonDocument(asset).toJson());

    auto db = makeDb();
    ASSERT_TRUE(db->open().isOk());
    const auto chapter = *db->getChapterText(QStringLiteral("Genesis"), 1, QStringLiteral("KJV"));
    // Three verses and not four: the repeat is absorbed and the rest of the asset is imported.
    // Which of the two wordings is kept is left open here.
    ASSERT_EQ(chapter.size(), 3);
    EXPECT_EQ(chapter[2].verse, 3);
}
