#include "tessarine/bible/BibleDatabase.h"

#include "VerseSearch.h"
#include "storage/Sqlite.h"
#include "tessarine/bible/BookNames.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/text/VerseMarkup.h"
#include "tessarine/util/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <simdjson.h>

#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace tessarine {
namespace {

using sqlite::Connection;
using sqlite::Statement;

const QString kKjvKey = QStringLiteral("KJV");
const QString kKjvAsset = QStringLiteral("bible/kjv_strongs.json");
const QString kActiveTranslation = QStringLiteral("active_translation");

// The shipped translations, imported in this order into a new file.
struct PreInstalled
{
    QString key;
    QString assetPath;
};
const PreInstalled kPreInstalled[] = {{kKjvKey, kKjvAsset}};

const char *kCreateSchema = R"sql(
CREATE TABLE bible_text (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  book TEXT NOT NULL,
  chapter INTEGER NOT NULL,
  verse INTEGER NOT NULL,
  text TEXT NOT NULL,
  translation_key TEXT NOT NULL
);
CREATE TABLE translations (
  key TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  download_url TEXT
);
)sql";

// Built after the first import: one index build over sorted input beats
// maintaining it row by row. Unique, so a verse of a translation is stored
// once whatever a document or a repeated install holds.
const char *kCreateLookupIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_bible_lookup ON bible_text (translation_key, book, chapter, verse)";

// A translation's books in first-insertion order, read by jumping from book
// to book: the index holds each book's rows in row-id order, so its first
// row id is one lookup instead of a pass over every verse.
const char *kCreateBookOrderIndex =
    "CREATE INDEX IF NOT EXISTS idx_bible_book_order ON bible_text (translation_key, book)";
const char *kSelectOrderedBooks =
    "WITH RECURSIVE books(name) AS ("
    " SELECT (SELECT book FROM bible_text WHERE translation_key = ?1 ORDER BY book LIMIT 1)"
    " UNION ALL"
    " SELECT (SELECT book FROM bible_text WHERE translation_key = ?1 AND book > books.name ORDER BY book LIMIT 1)"
    " FROM books WHERE books.name IS NOT NULL)"
    "SELECT name FROM books WHERE name IS NOT NULL "
    "ORDER BY (SELECT MIN(id) FROM bible_text WHERE translation_key = ?1 AND book = books.name)";

// Files made before the lookup index was unique may hold a translation twice
// (every reinstall added its verses again). The latest install's row of
// each verse is the one kept.
const char *kSelectDuplicatedTranslations =
    "SELECT DISTINCT translation_key FROM (SELECT translation_key FROM bible_text "
    "GROUP BY translation_key, book, chapter, verse HAVING COUNT(*) > 1)";
const char *kDeleteDuplicateVerses =
    "DELETE FROM bible_text WHERE id NOT IN "
    "(SELECT MAX(id) FROM bible_text GROUP BY translation_key, book, chapter, verse)";

// The search index: which verses hold which three-character sequences, of
// both the stored text and the text a reader sees, so a phrase split by a
// tag or an italic marker is found and so is a Strong's number. It stores no
// text (the rows are in bible_text) and no positions: it only narrows a
// search to candidates, which are then tested exactly. search_indexed lists
// the translations it covers.
const char *kCreateSearchSchema = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS verse_trigrams USING fts5(visible, raw, tokenize='trigram', detail='none', content='');
CREATE TABLE IF NOT EXISTS search_indexed (translation_key TEXT PRIMARY KEY);
)sql";

// Removing rows from an index without stored text means handing it the
// text each row was indexed with.
const char *kUnindexTranslation =
    "INSERT INTO verse_trigrams (verse_trigrams, rowid, visible, raw) "
    "SELECT 'delete', id, visible_text(text), text FROM bible_text WHERE translation_key = ?1 "
    "AND EXISTS (SELECT 1 FROM search_indexed WHERE translation_key = ?1)";

// visible_text(text): what a reader sees of a verse; lets scans match it.
void visibleTextFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *raw = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!raw) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray visible =
        VerseMarkup::visibleText(QString::fromUtf8(raw, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, visible.constData(), static_cast<int>(visible.size()), SQLITE_TRANSIENT);
}

bool prepareConnection(Connection &conn)
{
    return conn.exec("PRAGMA synchronous=NORMAL")
           && sqlite3_create_function_v2(conn.handle(), "visible_text", 1,
                                         SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                         visibleTextFunction, nullptr, nullptr, nullptr)
                  == SQLITE_OK;
}

// The index query for a search: every three-character sequence of the
// query's stretches between wildcards, all required. Empty when no stretch
// is three characters long: the index cannot narrow such a search.
QString trigramQuery(const QString &query)
{
    QStringList trigrams;
    for (const QString &run : query.split(QRegularExpression(QStringLiteral("[%_]")), Qt::SkipEmptyParts)) {
        const QList<uint> chars = run.toUcs4();
        for (qsizetype i = 0; i + 3 <= chars.size(); ++i) {
            QString trigram = QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData() + i), 3);
            trigram.replace(u'"', QStringLiteral("\"\""));
            trigram = u'"' + trigram + u'"';
            if (!trigrams.contains(trigram))
                trigrams.append(trigram);
        }
    }
    return trigrams.join(QStringLiteral(" AND "));
}

bool tableExists(Connection &conn, const char *name)
{
    Statement st(conn, "SELECT 1 FROM sqlite_master WHERE name = ?");
    st.bind(1, std::string_view(name));
    return st.step() == SQLITE_ROW;
}

using JsonField = simdjson::simdjson_result<simdjson::dom::element>;

std::string_view toView(JsonField el, bool &ok)
{
    std::string_view view;
    ok = el.get_string().get(view) == simdjson::SUCCESS;
    return view;
}

bool toInt(JsonField el, int &out)
{
    int64_t value = 0;
    if (el.get_int64().get(value) != simdjson::SUCCESS || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

JsonField member(simdjson::dom::object obj, std::string_view key)
{
    return obj[key];
}

} // namespace

namespace {

// One verse as it stands in a parsed document; the views point into the
// parser's buffer.
struct VerseView
{
    std::string_view book;
    int chapter = 0;
    int verse = 0;
    std::string_view text;
};

// Walks every verse of the first accepted shape of a translation document,
// checking each value's type; stops at the first malformed value or when
// onVerse returns false. name receives the top-level "name" when present.
Status visitTranslationDocument(const simdjson::dom::element &root, std::string_view *name,
                                const std::function<bool(const VerseView &)> &onVerse)
{
    simdjson::dom::object top;
    if (root.get_object().get(top))
        return Status::error(QStringLiteral("the document is not a JSON object"));
    if (std::string_view n; name && top["name"].get_string().get(n) == simdjson::SUCCESS)
        *name = n;

    auto text = [](simdjson::dom::object obj, std::string_view key, std::string_view &out) {
        bool ok = false;
        out = toView(member(obj, key), ok);
        return ok;
    };
    auto bad = [](qsizetype index, const char *field, const char *type) {
        return Status::error(QStringLiteral("verse %1: \"%2\" is not %3")
                                 .arg(index)
                                 .arg(QLatin1String(field), QLatin1String(type)));
    };
    const Status stopped = Status::error(QStringLiteral("stopped"));

    simdjson::dom::array verses;
    if (top["verses"].get_array().get(verses) == simdjson::SUCCESS) {
        qsizetype index = 0;
        for (simdjson::dom::element el : verses) {
            simdjson::dom::object v;
            if (el.get_object().get(v))
                return Status::error(QStringLiteral("verse %1 is not an object").arg(index));
            VerseView in;
            if (!text(v, "book_name", in.book))
                return bad(index, "book_name", "text");
            if (!toInt(member(v, "chapter"), in.chapter))
                return bad(index, "chapter", "an integer");
            if (!toInt(member(v, "verse"), in.verse))
                return bad(index, "verse", "an integer");
            if (!text(v, "text", in.text))
                return bad(index, "text", "text");
            if (!onVerse(in))
                return stopped;
            ++index;
        }
        return Status::ok();
    }

    simdjson::dom::array books;
    if (top["books"].get_array().get(books) == simdjson::SUCCESS) {
        qsizetype index = 0;
        for (simdjson::dom::element bookEl : books) {
            simdjson::dom::object book;
            std::string_view bookName;
            simdjson::dom::array chapters;
            if (bookEl.get_object().get(book) || !text(book, "name", bookName)
                || member(book, "chapters").get_array().get(chapters))
                return Status::error(QStringLiteral("book %1 is malformed").arg(index));
            for (simdjson::dom::element chapterEl : chapters) {
                simdjson::dom::object chapter;
                int chapterNumber = 0;
                simdjson::dom::array chapterVerses;
                if (chapterEl.get_object().get(chapter) || !toInt(member(chapter, "chapter"), chapterNumber)
                    || member(chapter, "verses").get_array().get(chapterVerses))
                    return Status::error(QStringLiteral("a chapter of book %1 is malformed").arg(index));
                for (simdjson::dom::element verseEl : chapterVerses) {
                    simdjson::dom::object v;
                    VerseView in{bookName, chapterNumber, 0, {}};
                    if (verseEl.get_object().get(v) || !toInt(member(v, "verse"), in.verse) || !text(v, "text", in.text))
                        return Status::error(QStringLiteral("a verse of %1 %2 is malformed")
                                                 .arg(QString::fromUtf8(bookName.data(), qsizetype(bookName.size())))
                                                 .arg(chapterNumber));
                    if (!onVerse(in))
                        return stopped;
                }
            }
            ++index;
        }
    }
    return Status::ok();
}

// A cheap look for damage at open: a file cut short, or tables whose last
// pages cannot be read. A full check would cost more than the launch.
Status probe(Connection &conn)
{
    const QString file = QString::fromUtf8(sqlite3_db_filename(conn.handle(), "main"));
    // Pages may still live in the write-ahead log after a crash, so only a
    // file without one must hold every page itself.
    const QFileInfo wal(file + QStringLiteral("-wal"));
    if (!wal.exists() || wal.size() == 0) {
        const qint64 expected = conn.queryInt("PRAGMA page_count", 0) * conn.queryInt("PRAGMA page_size", 0);
        if (expected > QFileInfo(file).size())
            return Status::error(QStringLiteral("%1 is shorter than its %2 bytes").arg(file).arg(expected));
    }
    for (const char *sql : {"SELECT max(id) FROM bible_text", "SELECT count(*) FROM translations",
                            "SELECT translation_key FROM bible_text INDEXED BY idx_bible_lookup "
                            "ORDER BY translation_key DESC, book DESC, chapter DESC, verse DESC LIMIT 1"}) {
        Statement st(conn, sql);
        const int rc = st.isValid() ? st.step() : SQLITE_CORRUPT;
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return Status::error(QStringLiteral("reading the tables: ") + conn.lastError());
    }
    return Status::ok();
}

} // namespace

class BibleDatabase::Impl
{
public:
    Impl(QString p, QString a, KeyValueBox *box) : path(std::move(p)), assetsDir(std::move(a)), defaultBox(box) {}

    // A connection borrowed for one operation by one thread.
    class Lease
    {
    public:
        Lease(Impl *impl, std::unique_ptr<Connection> conn) : m_impl(impl), m_conn(std::move(conn)) {}
        ~Lease()
        {
            if (m_conn)
                m_impl->giveBack(std::move(m_conn));
        }
        Lease(Lease &&) = default;
        bool isValid() const { return m_conn != nullptr; }
        Connection &operator*() { return *m_conn; }
        Connection *operator->() { return m_conn.get(); }

    private:
        Impl *m_impl;
        std::unique_ptr<Connection> m_conn;
    };

    Lease acquire()
    {
        {
            std::lock_guard lock(poolMutex);
            if (!pool.empty()) {
                auto conn = std::move(pool.back());
                pool.pop_back();
                return Lease(this, std::move(conn));
            }
        }
        auto conn = std::make_unique<Connection>();
        const bool opened = readOnly ? conn->openReadOnly(path) : conn->open(path, false);
        if (!opened || !prepareConnection(*conn)) {
            logLine(QStringLiteral("❌ Cannot open Bible database connection: ") + conn->lastError());
            return Lease(this, nullptr);
        }
        return Lease(this, std::move(conn));
    }

    void giveBack(std::unique_ptr<Connection> conn)
    {
        std::lock_guard lock(poolMutex);
        pool.push_back(std::move(conn));
    }

    Status openWithRecovery();
    Status doOpen();
    Status openReadOnly();
    Status failWith(const Connection &conn, const QString &what);
    bool moveAside(const QString &file, const QString &stamp, QString *movedTo);
    void keepAsideUnreadableWal(const QString &stamp);
    Status create(Connection &conn);
    Status makeVersesUnique(Connection &conn);
    Status importPreInstalled(Connection &conn);
    Status insertRows(Connection &conn, const QString &key, const QString &name, const TranslationDocument &doc,
                      const QString &downloadUrl, const InsertProgress &onProgress = {});
    Status insertVerses(Connection &conn, const QString &key, const simdjson::dom::element &root,
                        std::string_view *name);
    static Status unindexTranslation(Connection &conn, std::string_view key);
    static Status registerTranslation(Connection &conn, const QString &key, const QString &name,
                                      const QString &downloadUrl);

    const QString path;
    const QString assetsDir;
    KeyValueBox *const defaultBox;

    std::mutex openMutex;
    std::atomic<State> state{State::Closed};
    Status openStatus = Status::ok();
    // Written by open() under openMutex before state leaves Closed.
    OpenCondition condition = OpenCondition::Fine;
    QString movedAsideTo;
    bool readOnly = false;
    // What the last failing step of doOpen() met.
    int failureCode = SQLITE_OK;
    bool newerFile = false;

    // Each translation's id range, read once: searches bound their work by
    // it. Forgotten whenever rows are added or removed; a range read while
    // that happened is used for its own search only.
    Result<std::optional<VerseSearch::IdRange>> idRange(Connection &conn, const QString &key);
    void forgetIdRanges();
    std::mutex rangeMutex;
    std::map<QString, VerseSearch::IdRange> idRanges;
    quint64 rangeGeneration = 0;

    std::mutex poolMutex;
    std::vector<std::unique_ptr<Connection>> pool;

};

Result<std::optional<VerseSearch::IdRange>> BibleDatabase::Impl::idRange(Connection &conn, const QString &key)
{
    quint64 generation;
    {
        std::lock_guard lock(rangeMutex);
        if (const auto it = idRanges.find(key); it != idRanges.end())
            return std::optional(it->second);
        generation = rangeGeneration;
    }
    auto range = VerseSearch::idRange(conn, key);
    if (range && range->has_value()) {
        std::lock_guard lock(rangeMutex);
        if (generation == rangeGeneration)
            idRanges.insert_or_assign(key, **range);
    }
    return range;
}

void BibleDatabase::Impl::forgetIdRanges()
{
    std::lock_guard lock(rangeMutex);
    idRanges.clear();
    ++rangeGeneration;
}

Status BibleDatabase::Impl::failWith(const Connection &conn, const QString &what)
{
    failureCode = conn.lastCode();
    return Status::error(what + QStringLiteral(": ") + conn.lastError());
}

Status BibleDatabase::Impl::openWithRecovery()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    keepAsideUnreadableWal(stamp);
    Status status = doOpen();
    if (status) {
        condition = OpenCondition::Fine;
        return status;
    }
    if (newerFile) {
        condition = OpenCondition::Newer;
        return status;
    }
    int code = failureCode & 0xff;
    const bool damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB || QFileInfo(path).isDir();
    if (damaged) {
        logLine(QStringLiteral("⚠️ Bible database damaged (%1); moving it aside").arg(status.message()));
        if (!moveAside(path, stamp, &movedAsideTo)) {
            condition = OpenCondition::Failed;
            return Status::error(status.message() + QStringLiteral("; it could not be moved aside"));
        }
        for (const char *suffix : {"-wal", "-shm"})
            moveAside(path + QLatin1String(suffix), stamp, nullptr);
        failureCode = SQLITE_OK;
        status = doOpen();
        if (status) {
            condition = OpenCondition::Recreated;
            return status;
        }
        code = failureCode & 0xff;
    }
    if (code == SQLITE_FULL) {
        condition = OpenCondition::StorageFull;
        return status;
    }
    // A folder that cannot be written, or a disk with no room for the -shm
    // file: reading needs no write, so read what is there.
    if (!damaged && QFileInfo(path).isFile()
        && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_PERM)) {
        if (openReadOnly()) {
            logLine(QStringLiteral("⚠️ Bible database opened read-only: ") + status.message());
            condition = OpenCondition::ReadOnly;
            return Status::ok();
        }
    }
    condition = OpenCondition::Failed;
    return status;
}

Status BibleDatabase::Impl::openReadOnly()
{
    auto conn = std::make_unique<Connection>();
    if (!conn->openReadOnly(path) || !prepareConnection(*conn))
        return Status::error(conn->lastError());
    if (conn->queryInt("PRAGMA user_version", -1) != kSchemaVersion)
        return Status::error(QStringLiteral("not a database of this release"));
    if (conn->queryInt("SELECT count(*) FROM translations", -1) < 0)
        return Status::error(conn->lastError());
    readOnly = true;
    giveBack(std::move(conn));
    return Status::ok();
}

bool BibleDatabase::Impl::moveAside(const QString &file, const QString &stamp, QString *movedTo)
{
    if (!QFileInfo::exists(file))
        return movedTo == nullptr;
    QString target = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = file + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QDir().rename(file, target)) {
        logLine(QStringLiteral("❌ Could not move %1 aside").arg(file));
        return false;
    }
    logLine(QStringLiteral("📦 Kept %1 aside as %2").arg(file, target));
    if (movedTo)
        *movedTo = target;
    return true;
}

// SQLite quietly discards a write-ahead log whose header it cannot read and
// then overwrites it; keep such a file aside first, it may be all that is
// left of a change.
void BibleDatabase::Impl::keepAsideUnreadableWal(const QString &stamp)
{
    QFile wal(path + QStringLiteral("-wal"));
    if (wal.size() == 0 || !wal.open(QIODevice::ReadOnly))
        return;
    const QByteArray magic = wal.read(4);
    wal.close();
    if (magic != QByteArray::fromHex("377f0682") && magic != QByteArray::fromHex("377f0683"))
        moveAside(wal.fileName(), stamp, nullptr);
}

Status BibleDatabase::Impl::doOpen()
{
    newerFile = false;
    auto conn = std::make_unique<Connection>();
    if (!conn->open(path, true))
        return failWith(*conn, QStringLiteral("cannot open ") + path);

    // Read the version before anything that could write: a file from a newer
    // release must stay exactly as it is.
    const qint64 version = conn->queryInt("PRAGMA user_version", -1);
    if (version < 0)
        return failWith(*conn, path + QStringLiteral(" is not a readable database"));
    if (version > kSchemaVersion) {
        newerFile = true;
        return Status::error(QStringLiteral("%1 has schema version %2, newer than this release's %3; left untouched")
                                 .arg(path)
                                 .arg(version)
                                 .arg(kSchemaVersion));
    }
    if (version == 0) {
        if (Status s = create(*conn); !s)
            return s;
    } else if (Status s = probe(*conn); !s) {
        failureCode = SQLITE_CORRUPT;
        return s;
    }
    // WAL lets a worker write while the GUI thread reads. Switched on after
    // creation: one big import writes faster through the rollback journal.
    if (!conn->exec("PRAGMA journal_mode=WAL") || !prepareConnection(*conn))
        return failWith(*conn, QStringLiteral("switching to write-ahead logging"));
    // A file that cannot be changed now works as it did before; installs
    // replace their rows either way, so nothing new is repeated.
    if (Status s = makeVersesUnique(*conn); !s)
        logLine(QStringLiteral("⚠️ Could not make the verses of %1 unique: %2").arg(path, s.message()));
    giveBack(std::move(conn));
    return Status::ok();
}

Status BibleDatabase::Impl::create(Connection &conn)
{
    sqlite::Transaction tx(conn, true);
    if (!tx.isActive())
        return failWith(conn, QStringLiteral("starting the creation"));
    // Another process may have created it between our check and our lock.
    if (conn.queryInt("PRAGMA user_version", -1) != 0)
        return Status::ok();

    if (!conn.exec(kCreateSchema))
        return failWith(conn, QStringLiteral("creating tables"));
    logLine(QStringLiteral("📥 Populating Bible database with pre-installed translations..."));
    if (Status s = importPreInstalled(conn); !s)
        return s;
    // Repeated verses in the shipped files are only looked for when the
    // index refuses them: the search costs as much as the whole import.
    if (!conn.exec(kCreateLookupIndex) && (!conn.exec(kDeleteDuplicateVerses) || !conn.exec(kCreateLookupIndex)))
        return failWith(conn, QStringLiteral("creating index"));
    if (!conn.exec("PRAGMA user_version = 1") || !tx.commit())
        return failWith(conn, QStringLiteral("committing"));
    // Only once the file holds it: a failed creation leaves no setting behind.
    if (defaultBox && defaultBox->writeIfNull(kActiveTranslation, kKjvKey))
        logLine(QStringLiteral("📥 Set initial active translation to: KJV"));
    logLine(QStringLiteral("🎉 Bible database ready with pre-installed translations!"));
    return Status::ok();
}

Status BibleDatabase::Impl::makeVersesUnique(Connection &conn)
{
    if (conn.queryInt("SELECT COUNT(*) FROM pragma_index_list('bible_text') "
                      "WHERE name = 'idx_bible_lookup' AND \"unique\" = 1", -1) == 1)
        return Status::ok();
    sqlite::Transaction tx(conn, true);
    if (!tx.isActive())
        return Status::error(conn.lastError());
    QStringList duplicated;
    {
        Statement st(conn, kSelectDuplicatedTranslations);
        while (st.step() == SQLITE_ROW)
            duplicated.append(st.columnText(0));
    }
    // The search index forgets these before their rows go (it needs each
    // row's text to do so) and indexes them again on its next build.
    for (const QString &key : std::as_const(duplicated)) {
        const QByteArray keyUtf8 = key.toUtf8();
        if (Status s = unindexTranslation(conn, std::string_view(keyUtf8.constData(), size_t(keyUtf8.size()))); !s)
            return Status::error(QStringLiteral("unindexing %1: %2").arg(key, s.message()));
    }
    if (!conn.exec(kDeleteDuplicateVerses) || !conn.exec("DROP INDEX IF EXISTS idx_bible_lookup")
        || !conn.exec(kCreateLookupIndex) || !tx.commit())
        return Status::error(QStringLiteral("making verses unique: ") + conn.lastError());
    if (!duplicated.isEmpty())
        logLine(QStringLiteral("🧹 Removed repeated verses of: ") + duplicated.join(QStringLiteral(", ")));
    return Status::ok();
}

Status BibleDatabase::Impl::importPreInstalled(Connection &conn)
{
    for (const PreInstalled &entry : kPreInstalled) {
        const QString assetPath = QStringLiteral("assets/") + entry.assetPath;
        logLine(QStringLiteral("📥 Importing pre-installed translation: %1 from %2...").arg(entry.key, assetPath));
        // A failed import leaves the database without this translation but
        // does not stop its creation.
        sqlite::Savepoint savepoint(conn, "import_preinstalled");
        auto fail = [&](const QString &error) {
            logLine(QStringLiteral("❌ Error importing pre-installed translation %1 from %2: %3")
                        .arg(entry.key, assetPath, error));
        };
        // Straight from the parsed asset into the table: no copy of the verses.
        simdjson::padded_string json;
        const QByteArray fsPath = QFile::encodeName(assetsDir + u'/' + entry.assetPath);
        if (auto err = simdjson::padded_string::load(std::string_view(fsPath.constData(), size_t(fsPath.size())))
                           .get(json);
            err) {
            fail(QString::fromUtf8(simdjson::error_message(err)));
            continue;
        }
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (auto err = parser.parse(json).get(root); err) {
            fail(QStringLiteral("invalid JSON: ") + QString::fromUtf8(simdjson::error_message(err)));
            continue;
        }
        std::string_view assetName;
        // A full or failing disk stops the creation: a database made
        // without its shipped text would pass for a whole one next time.
        auto storageFailed = [&] {
            const int code = conn.lastCode() & 0xff;
            if (code != SQLITE_FULL && code != SQLITE_IOERR && code != SQLITE_READONLY)
                return false;
            failureCode = conn.lastCode();
            return true;
        };
        QString name;
        Status s = insertVerses(conn, entry.key, root, &assetName);
        if (s) {
            name = QString::fromUtf8(assetName.data(), qsizetype(assetName.size()));
            if (name.isEmpty())
                name = entry.key == kKjvKey ? QStringLiteral("King James Version") : entry.key;
            s = registerTranslation(conn, entry.key, name, {});
        }
        if (!s) {
            fail(s.message());
            if (storageFailed())
                return s;
            continue;
        }
        savepoint.release();
        logLine(QStringLiteral("✅ Pre-installed translation %1 imported!").arg(entry.key));
    }
    return Status::ok();
}

namespace {

// Adds verse rows of one translation through one prepared statement.
class VerseInserter
{
public:
    VerseInserter(Connection &conn, std::string_view key)
        : m_insert(conn, "INSERT OR IGNORE INTO bible_text (book, chapter, verse, text, translation_key) "
                         "VALUES (?, ?, ?, ?, ?)"),
          m_key(key)
    {
    }

    // The views must stay valid until the call returns.
    bool add(std::string_view book, int chapter, int verse, std::string_view text)
    {
        m_insert.bindStatic(1, book);
        m_insert.bind(2, chapter);
        m_insert.bind(3, verse);
        m_insert.bindStatic(4, text);
        m_insert.bindStatic(5, m_key);
        const bool ok = m_insert.step() == SQLITE_DONE;
        m_insert.rewind();
        return ok;
    }

    bool isValid() const { return m_insert.isValid(); }

private:
    Statement m_insert;
    std::string_view m_key;
};

} // namespace

Status BibleDatabase::Impl::unindexTranslation(Connection &conn, std::string_view key)
{
    // A translation installed again must be indexed again, whole.
    if (!tableExists(conn, "search_indexed"))
        return Status::ok();
    Statement dropRows(conn, kUnindexTranslation);
    dropRows.bindStatic(1, key);
    Statement unindex(conn, "DELETE FROM search_indexed WHERE translation_key = ?");
    unindex.bindStatic(1, key);
    if (!dropRows.run() || !unindex.run())
        return Status::error(conn.lastError());
    return Status::ok();
}

Status BibleDatabase::Impl::registerTranslation(Connection &conn, const QString &key, const QString &name,
                                                const QString &downloadUrl)
{
    Statement reg(conn, "INSERT OR REPLACE INTO translations (key, name, download_url) VALUES (?, ?, ?)");
    reg.bind(1, key);
    reg.bind(2, name);
    if (downloadUrl.isEmpty())
        reg.bindNull(3);
    else
        reg.bind(3, downloadUrl);
    return reg.run() ? Status::ok() : Status::error(conn.lastError());
}

Status BibleDatabase::Impl::insertVerses(Connection &conn, const QString &key, const simdjson::dom::element &root,
                                         std::string_view *name)
{
    const QByteArray keyUtf8 = key.toUtf8();
    const std::string_view keyView(keyUtf8.constData(), size_t(keyUtf8.size()));
    if (Status s = unindexTranslation(conn, keyView); !s)
        return s;
    VerseInserter inserter(conn, keyView);
    if (!inserter.isValid())
        return Status::error(conn.lastError());
    bool insertFailed = false;
    const Status s = visitTranslationDocument(root, name, [&](const VerseView &v) {
        insertFailed = !inserter.add(v.book, v.chapter, v.verse, v.text);
        return !insertFailed;
    });
    if (insertFailed)
        return Status::error(conn.lastError());
    return s;
}

Status BibleDatabase::Impl::insertRows(Connection &conn, const QString &key, const QString &name,
                                       const TranslationDocument &doc, const QString &downloadUrl,
                                       const InsertProgress &onProgress)
{
    const QByteArray keyUtf8 = key.toUtf8();
    const std::string_view keyView(keyUtf8.constData(), size_t(keyUtf8.size()));
    if (Status s = unindexTranslation(conn, keyView); !s)
        return s;
    // An install replaces whatever an earlier one of the same key left, in
    // the caller's transaction: a failure keeps the old verses.
    Statement dropOld(conn, "DELETE FROM bible_text WHERE translation_key = ?");
    dropOld.bindStatic(1, keyView);
    if (!dropOld.run())
        return Status::error(conn.lastError());
    VerseInserter inserter(conn, keyView);
    if (!inserter.isValid())
        return Status::error(conn.lastError());
    const qsizetype total = qsizetype(doc.verses.size());
    for (qsizetype i = 0; i < total; ++i) {
        const VerseInput &v = doc.verses[size_t(i)];
        if (!inserter.add(v.book, v.chapter, v.verse, v.text))
            return Status::error(conn.lastError());
        if (onProgress)
            onProgress(i + 1, total);
    }
    return registerTranslation(conn, key, name, downloadUrl);
}

BibleDatabase::BibleDatabase(QString path, QString assetsDir, KeyValueBox *defaultBox)
    : d(std::make_unique<Impl>(std::move(path), std::move(assetsDir), defaultBox))
{
}

BibleDatabase::~BibleDatabase() = default;

Status BibleDatabase::open()
{
    if (d->state.load() == State::Open)
        return Status::ok();
    std::lock_guard lock(d->openMutex);
    if (d->state.load() == State::Closed) {
        d->openStatus = d->openWithRecovery();
        if (!d->openStatus)
            logLine(QStringLiteral("❌ Bible database unavailable: ") + d->openStatus.message());
        d->state = d->openStatus ? State::Open : State::Unavailable;
    }
    return d->openStatus;
}

BibleDatabase::State BibleDatabase::state() const
{
    return d->state.load();
}

BibleDatabase::OpenCondition BibleDatabase::openCondition() const
{
    std::lock_guard lock(d->openMutex);
    return d->condition;
}

QString BibleDatabase::movedAsideTo() const
{
    std::lock_guard lock(d->openMutex);
    return d->movedAsideTo;
}

QString BibleDatabase::path() const
{
    return d->path;
}

// Opens the store and borrows a connection, or returns the error from the
// enclosing function.
#define TESSARINE_LEASE(conn, ResultType)                                  \
    if (Status s_ = open(); !s_)                                           \
        return ResultType::error(s_.message());                           \
    auto conn = d->acquire();                                              \
    if (!conn.isValid())                                                   \
        return ResultType::error(QStringLiteral("no database connection"));

Result<QList<VerseRow>> BibleDatabase::getChapterText(const QString &book, int chapter,
                                                      const QString &translationKey)
{
    using R = Result<QList<VerseRow>>;
    TESSARINE_LEASE(conn, R)
    Statement st(*conn, "SELECT id, book, chapter, verse, text, translation_key FROM bible_text "
                        "WHERE book = ? AND chapter = ? AND translation_key = ? ORDER BY verse ASC", true);
    st.bind(1, book);
    st.bind(2, chapter);
    st.bind(3, translationKey);
    QList<VerseRow> rows;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        // book and translation_key equal the arguments: no need to decode them per row.
        rows.append({st.columnInt(0), book, chapter, int(st.columnInt(3)), st.columnText(4), translationKey});
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return rows;
}

Result<QString> BibleDatabase::getVerseText(const QString &book, int chapter, int verse,
                                            const QString &translationKey)
{
    using R = Result<QString>;
    TESSARINE_LEASE(conn, R)
    Statement st(*conn, "SELECT text FROM bible_text WHERE book = ? AND chapter = ? AND verse = ? "
                        "AND translation_key = ? LIMIT 1", true);
    st.bind(1, book);
    st.bind(2, chapter);
    st.bind(3, verse);
    st.bind(4, translationKey);
    const int rc = st.step();
    if (rc == SQLITE_ROW)
        return st.columnText(0);
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return QString();
}

Result<QList<int>> BibleDatabase::getChaptersInBook(const QString &book, const QString &translationKey)
{
    using R = Result<QList<int>>;
    TESSARINE_LEASE(conn, R)
    Statement st(*conn, "SELECT DISTINCT chapter FROM bible_text WHERE book = ? AND translation_key = ? "
                        "ORDER BY chapter ASC", true);
    st.bind(1, book);
    st.bind(2, translationKey);
    QList<int> chapters;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        chapters.append(int(st.columnInt(0)));
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return chapters;
}

Result<QStringList> BibleDatabase::getOrderedBooks(const QString &translationKey)
{
    using R = Result<QStringList>;
    TESSARINE_LEASE(conn, R)
    Statement st(*conn, kSelectOrderedBooks, true);
    st.bind(1, translationKey);
    QStringList books;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        books.append(st.columnText(0));
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return books;
}

Result<QList<BookSummary>> BibleDatabase::getAllBooks(const QString &translationKey)
{
    using R = Result<QList<BookSummary>>;
    TESSARINE_LEASE(conn, R)
    Statement st(*conn, "SELECT book, COUNT(DISTINCT chapter) FROM bible_text WHERE translation_key = ? "
                        "GROUP BY book HAVING COUNT(*) > 0 ORDER BY MIN(id)", true);
    st.bind(1, translationKey);
    QList<BookSummary> books;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        if (st.columnIsNull(0) || st.columnText(0).isEmpty())
            continue;
        books.append({st.columnText(0), int(st.columnInt(1))});
    }
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return books;
}

Result<std::optional<QString>> BibleDatabase::getBookNameAtCanonicalIndex(int index, const QString &translationKey)
{
    using R = Result<std::optional<QString>>;
    const Result<QStringList> books = getOrderedBooks(translationKey);
    if (!books)
        return R::error(books.message());
    if (index < 0 || index >= books->size())
        return std::optional<QString>();
    return std::optional<QString>(books->at(index));
}

std::optional<int> BibleDatabase::getCanonicalIndex(const QString &bookName)
{
    return BookNames::canonicalIndex(bookName);
}

QString BibleDatabase::resolveBookNameForTranslation(const QString &bookName, const QString &translationKey)
{
    const std::optional<int> index = getCanonicalIndex(bookName);
    if (!index) {
        logLine(QStringLiteral("❌ Cannot resolve book \"%1\" to canonical index.").arg(bookName));
        return bookName;
    }
    const Result<std::optional<QString>> resolved = getBookNameAtCanonicalIndex(*index, translationKey);
    if (resolved && resolved->has_value()) {
        logLine(QStringLiteral("✅ Resolved \"%1\" → \"%2\" for %3").arg(bookName, **resolved, translationKey));
        return **resolved;
    }
    logLine(QStringLiteral("❌ No book found at canonical index %1 for translation %2").arg(*index).arg(translationKey));
    return bookName;
}

Result<QList<SearchHit>> BibleDatabase::searchVerses(const QString &query, const QString &translationKey)
{
    using R = Result<QList<SearchHit>>;
    TESSARINE_LEASE(conn, R)
    // The trigram index names the few verses a rare term can be in, and
    // only those rows are tested. A term too short for trigrams, or one in
    // very many verses, is tested against every verse of the translation.
    // Either way the verses are read from the file for each search: a copy
    // of a translation in memory would cost about 20 MB for the session.
    const auto range = d->idRange(*conn, translationKey);
    if (!range)
        return R::error(range.message());
    if (!range->has_value())
        return QList<SearchHit>();
    const VerseSearch::IdRange ids = **range;
    const QString trigrams = trigramQuery(query);
    if (!trigrams.isEmpty() && isSearchIndexed(translationKey)) {
        // Only this translation's rows count towards the limit.
        constexpr int kMaxCandidates = 2000;
        Statement st(*conn,
                     "SELECT rowid FROM verse_trigrams WHERE verse_trigrams MATCH ?1 AND rowid BETWEEN ?2 AND ?3 "
                     "LIMIT ?4",
                     true);
        st.bind(1, trigrams);
        st.bind(2, ids.first);
        st.bind(3, ids.last);
        st.bind(4, kMaxCandidates + 1);
        std::vector<qint64> candidates;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            candidates.push_back(st.columnInt(0));
        if (rc != SQLITE_DONE)
            return R::error(st.error());
        if (candidates.size() <= size_t(kMaxCandidates))
            return VerseSearch::verifyRows(*conn, candidates, query, translationKey);
    }
    auto helper = d->acquire();
    return VerseSearch::scan(*conn, helper.isValid() ? &*helper : nullptr, query, translationKey, ids);
}

Result<QList<TranslationInfo>> BibleDatabase::getInstalledTranslations()
{
    using R = Result<QList<TranslationInfo>>;
    TESSARINE_LEASE(conn, R)
    Statement st(*conn, "SELECT key, name, download_url FROM translations ORDER BY name ASC");
    QList<TranslationInfo> list;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        list.append({st.columnText(0), st.columnText(1), st.columnText(2)});
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return list;
}

Result<QStringList> BibleDatabase::getAvailableTranslationKeys()
{
    using R = Result<QStringList>;
    TESSARINE_LEASE(conn, R)
    Statement st(*conn, "SELECT DISTINCT translation_key FROM bible_text");
    QStringList keys;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        keys.append(st.columnText(0));
    if (rc != SQLITE_DONE)
        return R::error(st.error());
    return keys;
}

Status BibleDatabase::insertTranslationData(const QString &key, const QString &name,
                                           const TranslationDocument &document, const QString &downloadUrl,
                                           const InsertProgress &onProgress)
{
    TESSARINE_LEASE(conn, Status)
    sqlite::Transaction tx(*conn, true);
    Status s = tx.isActive() ? d->insertRows(*conn, key, name, document, downloadUrl, onProgress)
                             : Status::error(conn->lastError());
    if (s && !tx.commit())
        s = Status::error(conn->lastError());
    d->forgetIdRanges();
    if (!s)
        logLine(QStringLiteral("❌ Error inserting data for %1: %2").arg(key, s.message()));
    return s;
}

Status BibleDatabase::deleteTranslation(const QString &key)
{
    TESSARINE_LEASE(conn, Status)
    sqlite::Transaction tx(*conn, true);
    if (!tx.isActive())
        return Status::error(conn->lastError());
    const bool hasIndex = tableExists(*conn, "search_indexed");
    const char *steps[] = {
        hasIndex ? kUnindexTranslation : nullptr,
        hasIndex ? "DELETE FROM search_indexed WHERE translation_key = ?" : nullptr,
        "DELETE FROM bible_text WHERE translation_key = ?",
        "DELETE FROM translations WHERE key = ?",
    };
    for (const char *sql : steps) {
        if (!sql)
            continue;
        Statement st(*conn, sql);
        st.bind(1, key);
        if (!st.run())
            return Status::error(conn->lastError());
    }
    const bool committed = tx.commit();
    d->forgetIdRanges();
    if (!committed)
        return Status::error(conn->lastError());
    logLine(QStringLiteral("🗑️ Deleted translation: ") + key);
    return Status::ok();
}

QString BibleDatabase::getActiveTranslationKey() const
{
    const QJsonValue value = d->defaultBox ? d->defaultBox->read(kActiveTranslation) : QJsonValue();
    return value.isString() ? value.toString() : kKjvKey;
}

void BibleDatabase::setActiveTranslationKey(const QString &key)
{
    if (!d->defaultBox)
        return;
    d->defaultBox->write(kActiveTranslation, key);
    d->defaultBox->flush();
    logLine(QStringLiteral("🔄 Active translation set to: ") + key);
}

void BibleDatabase::markAsInitialized()
{
    if (d->defaultBox)
        d->defaultBox->write(QStringLiteral("db_init_complete"), true);
}

Status BibleDatabase::buildSearchIndex()
{
    TESSARINE_LEASE(conn, Status)
    if (!conn->exec(kCreateSearchSchema))
        return Status::error(conn->lastError());
    // Here rather than at creation, which the first launch waits for;
    // without it the books are still read, only more slowly.
    if (!conn->exec(kCreateBookOrderIndex))
        return Status::error(QStringLiteral("adding the book-order index: ") + conn->lastError());
    QStringList pending;
    {
        Statement st(*conn, "SELECT DISTINCT translation_key FROM bible_text WHERE translation_key NOT IN "
                            "(SELECT translation_key FROM search_indexed)");
        while (st.step() == SQLITE_ROW)
            pending.append(st.columnText(0));
    }
    for (const QString &key : pending) {
        // One transaction per translation, so readers see it indexed whole or not at all.
        sqlite::Transaction tx(*conn, true);
        Statement fill(*conn, "INSERT INTO verse_trigrams (rowid, visible, raw) "
                              "SELECT id, visible_text(text), text FROM bible_text WHERE translation_key = ?1 "
                              "AND NOT EXISTS (SELECT 1 FROM search_indexed WHERE translation_key = ?1)");
        fill.bind(1, key);
        Statement mark(*conn, "INSERT OR IGNORE INTO search_indexed (translation_key) VALUES (?)");
        mark.bind(1, key);
        if (!tx.isActive() || !fill.run() || !mark.run() || !tx.commit())
            return Status::error(QStringLiteral("indexing %1: %2").arg(key, conn->lastError()));
        logLine(QStringLiteral("✅ Search index ready for ") + key);
    }
    return Status::ok();
}

bool BibleDatabase::isSearchIndexed(const QString &translationKey)
{
    if (!open())
        return false;
    auto conn = d->acquire();
    if (!conn.isValid() || !tableExists(*conn, "search_indexed"))
        return false;
    Statement st(*conn, "SELECT 1 FROM search_indexed WHERE translation_key = ?", true);
    st.bind(1, translationKey);
    return st.step() == SQLITE_ROW;
}

Result<TranslationDocument> BibleDatabase::parseTranslationDocument(const QByteArray &json)
{
    using R = Result<TranslationDocument>;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const simdjson::padded_string padded(json.constData(), size_t(json.size()));
    if (auto err = parser.parse(padded).get(root); err)
        return R::error(QStringLiteral("invalid JSON: ") + QString::fromUtf8(simdjson::error_message(err)));
    TranslationDocument doc;
    std::string_view name;
    const Status s = visitTranslationDocument(root, &name, [&](const VerseView &v) {
        doc.verses.push_back({std::string(v.book), v.chapter, v.verse, std::string(v.text)});
        return true;
    });
    if (!s)
        return R::error(s.message());
    doc.name = std::string(name);
    return doc;
}

} // namespace tessarine
