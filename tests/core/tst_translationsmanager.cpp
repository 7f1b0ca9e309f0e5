// The catalogue, download and install against the local development site
// over loopback: real HTTP, real files in all four layouts, real database.
#include "DevSite.h"
#include "TestSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/translations/TranslationsManager.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <optional>

using namespace tessarine;
using tessarine::testing::DevSite;
using tessarine::testing::waitUntil;

namespace {

// Upper bound for waits that cover a whole download plus the database insert; the catalogue
// helpers wait at most 15000 ms.
constexpr int kInstallTimeoutMs = 60000;

// What the site publishes about one translation beyond the catalogue entry.
struct Published
{
    // Its versionRequired is left as nullopt by published(), so entries built from it carry no
    // version requirement.
    RawTranslation entry;
    QString layout;
    // Stays 0 when the site gives no number, which InstallEachLayout rejects before comparing row
    // counts.
    int verseCount = 0;
};

// Every line logged while alive.
class LogCapture
{
public:
    // The sink keeps a pointer to this object, so the object must stay in place while it is
    // installed; the mutex member already rules out copying. The lock is there because lines may
    // be logged from a thread other than the test's.
    LogCapture()
    {
        setLogSink([this](const QString &line) {
            std::lock_guard lock(m_mutex);
            m_lines.append(line);
        });
    }
    // The sink is replaced while m_mutex and m_lines still exist, since members are destroyed
    // after the destructor body has run.
    ~LogCapture() { setLogSink({}); }
    QStringList lines() const
    {
        // Hands out a copy taken under the lock, so callers can walk the list while logging goes
        // on.
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    bool contains(const QString &text) const
    {
        // Must not lock here: lines() takes the same mutex, which is not recursive. An empty
        // search text matches as soon as one line has been logged.
        const QStringList all = lines();
        return std::any_of(all.begin(), all.end(), [&](const QString &l) { return l.contains(text); });
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_lines;
};

// The outcome of one download as the caller and the bound screen see it.
struct DownloadRun
{
    QStringList statuses;  // every status reported, in order
    // Appended in the same slot as statuses, so index i means the same progressChanged signal in
    // both lists.
    QList<double> progress;
    // Empty until the completion callback runs, which is what download() waits for.
    std::optional<Status> outcome;
    QStringList finishedKeys;
    QStringList failures;
};

// One site serves the whole suite, while each test gets its own temporary directory, stores and
// manager, so installed translations do not carry over from one test to the next.
class TranslationsManagerTest : public ::testing::Test
{
protected:
    // Runs once per suite. InstallEachLayout inherits it and counts as a suite of its own, so the
    // site is started again for it and s_site is set anew after the earlier teardown.
    static void SetUpTestSuite() { s_site = new DevSite(); }
    static void TearDownTestSuite()
    {
        delete s_site;
        s_site = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here makes the test body be skipped, so the bodies can rely on the site,
        // the database and the manager being ready.
        ASSERT_TRUE(s_site->isRunning()) << "the development site did not start";
        ASSERT_TRUE(m_dir.isValid());
        // Created before the database, which is constructed with the default box of this store.
        m_boxes = std::make_unique<BoxStore>(m_dir.path() + QStringLiteral("/boxes"));
        // No shipped asset in this folder: the database starts without any
        // translation, so the site's KJV can be installed like the others.
        m_db = std::make_unique<BibleDatabase>(m_dir.path() + QStringLiteral("/bible.db"),
                                               m_dir.path() + QStringLiteral("/no-assets"), m_boxes->defaultBox());
        ASSERT_TRUE(m_db->open().isOk());
        m_manager = std::make_unique<TranslationsManager>(m_db.get(), s_site->baseUrl());
    }

    // Undoes SetUp in reverse. The manager holds a plain pointer to the database, and the database
    // was given a box from m_boxes, so each goes before what it depends on. This also runs after a
    // failed SetUp, where resetting an empty pointer does nothing.
    void TearDown() override
    {
        m_manager.reset();
        m_db.reset();
        m_boxes.reset();
    }

    // Turns the callback interface into a return value by running the wait until the list arrives.
    // A timeout records a failure and returns an empty list, so the test carries on to its own
    // checks.
    QList<RawTranslation> fetchRaw(TranslationsManager &manager)
    {
        // The optional separates "no answer yet" from an answer with an empty list, which is what
        // a broken catalogue gives.
        std::optional<QList<RawTranslation>> result;
        manager.fetchAvailableTranslations([&](QList<RawTranslation> list) { result = std::move(list); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 15000));
        return result.value_or(QList<RawTranslation>{});
    }

    // Same wait as fetchRaw, but through the call that also sets isInstalled and isCompatible and
    // may append the KJV entry.
    QList<BibleTranslation> fetchAll(TranslationsManager &manager)
    {
        std::optional<QList<BibleTranslation>> result;
        manager.getAllAvailableTranslations([&](QList<BibleTranslation> list) { result = std::move(list); });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 15000));
        return result.value_or(QList<BibleTranslation>{});
    }

    // The site's own view of its catalogue, read without the manager.
    static QList<Published> published()
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(s_site->url(QStringLiteral("/translations.json")))));
        waitUntil([reply] { return reply->isFinished(); }, 15000);
        QList<Published> list;
        // A failed request or invalid JSON falls through these conversions to an empty array, so
        // the result is an empty list and the callers' own checks report it.
        const QJsonArray array = QJsonDocument::fromJson(reply->readAll()).object().value(u"translations").toArray();
        for (const QJsonValue &v : array) {
            const QJsonObject o = v.toObject();
            Published p;
            // The requirement is not read from the site here; the catalogue test states the
            // expected ones by key.
            p.entry = {o.value(u"key").toString(), o.value(u"name").toString(), o.value(u"downloadUrl").toString(),
                       std::nullopt};
            p.layout = o.value(u"layout").toString();
            p.verseCount = o.value(u"verse_count").toInt();
            list.append(p);
        }
        // Deleted while the local network manager that created it is still alive.
        delete reply;
        return list;
    }

    // Fetches the catalogue again on each call. An unknown key records a non-fatal failure and
    // returns a default entry with verseCount 0.
    static Published publishedEntry(const QString &key)
    {
        for (const Published &p : published()) {
            if (p.entry.key == key)
                return p;
        }
        ADD_FAILURE() << "the site publishes no " << key.toStdString();
        return {};
    }

    // The two flags are fixed values, not computed from the database or the version, so a test can
    // hand over an entry without fetching the manager's catalogue first.
    static BibleTranslation toDownload(const RawTranslation &raw)
    {
        return {raw.key, raw.name, raw.downloadUrl, false, raw.versionRequired, true};
    }

    // Runs one download to its end and records what it reported. It works on m_manager unless
    // another manager is passed, and can be called repeatedly on the same one because its
    // connections last for a single call.
    DownloadRun download(const BibleTranslation &translation, TranslationsManager *manager = nullptr)
    {
        TranslationsManager &m = manager ? *manager : *m_manager;
        DownloadRun run;
        // Declared after run so that it is destroyed first. That cuts the three connections below,
        // whose lambdas write into run, while the manager lives on for the next call.
        QObject context;
        QObject::connect(&m, &TranslationsManager::progressChanged, &context, [&] {
            run.statuses.append(m.status());
            run.progress.append(m.progress());
        });
        QObject::connect(&m, &TranslationsManager::finished, &context,
                         [&](const QString &key) { run.finishedKeys.append(key); });
        QObject::connect(&m, &TranslationsManager::failed, &context,
                         [&](const QString &error) { run.failures.append(error); });
        m.downloadTranslation(translation, [&](Status s) { run.outcome = s; });
        // Checked right after the call, and for refused keys and addresses too: even those must
        // start as busy with "Starting..." and deliver their outcome later, from the event loop.
        EXPECT_TRUE(m.isBusy());
        EXPECT_EQ(m.status(), QStringLiteral("Starting..."));
        EXPECT_TRUE(waitUntil([&] { return run.outcome.has_value(); }, kInstallTimeoutMs));
        EXPECT_FALSE(m.isBusy());
        return run;
    }

    // Runs a one-parameter count over a separate read-only connection, so the result shows what is
    // in the file and not what m_db believes. The SQL must have a single placeholder, which takes
    // the key.
    qint64 count(const char *sql, const QString &key) const
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(m_db->path().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        const QByteArray k = key.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        // A query that cannot run yields -1, not 0, so it cannot pass for "nothing installed".
        const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
    qint64 verseRows(const QString &key) const
    {
        return count("SELECT COUNT(*) FROM bible_text WHERE translation_key = ?", key);
    }
    qint64 translationRows(const QString &key) const
    {
        return count("SELECT COUNT(*) FROM translations WHERE key = ?", key);
    }
    // COUNT over a column skips NULL, so a stored row without an address gives 0. Read it together
    // with translationRows, since a missing row gives 0 as well.
    qint64 storedUrls(const QString &key) const
    {
        return count("SELECT COUNT(download_url) FROM translations WHERE key = ?", key);
    }

    // Looks at both tables, because an install writes verses and a translation row and a leftover
    // in either one would be a partial install.
    void expectNothingInstalled(const QString &key) const
    {
        EXPECT_EQ(verseRows(key), 0) << key.toStdString();
        EXPECT_EQ(translationRows(key), 0) << key.toStdString();
    }

    static DevSite *s_site;
    // Declared before the stores, so the directory is removed after them even when they are
    // destroyed as members.
    QTemporaryDir m_dir;
    std::unique_ptr<BoxStore> m_boxes;
    std::unique_ptr<BibleDatabase> m_db;
    std::unique_ptr<TranslationsManager> m_manager;
};

DevSite *TranslationsManagerTest::s_site = nullptr;

// Takes raw and full catalogue lists alike. Order and duplicates are kept, so comparing two
// results compares the order as well.
QStringList keysOf(const auto &list)
{
    QStringList keys;
    for (const auto &t : list)
        keys.append(t.key);
    return keys;
}

// The pointer leads into the given list. Called on a temporary list, it is valid only until the
// end of that full expression, so use it there and do not store it.
const BibleTranslation *findKey(const QList<BibleTranslation> &list, const QString &key)
{
    for (const BibleTranslation &t : list) {
        if (t.key == key)
            return &t;
    }
    return nullptr;
}

// ---- Catalogue ----

TEST_F(TranslationsManagerTest, CatalogueIsReadInPublishedOrderWithRequiredVersions)
{
    const QList<RawTranslation> raw = fetchRaw(*m_manager);
    const QList<Published> site = published();
    ASSERT_FALSE(site.isEmpty());
    // Equal key lists also mean equal sizes, which keeps site[i] in range in the loop below. The
    // keys are gathered by hand because Published holds its key one level down, in entry.
    ASSERT_EQ(keysOf(raw), [&] {
        QStringList keys;
        for (const Published &p : site)
            keys.append(p.entry.key);
        return keys;
    }());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(raw[i].name, site[i].entry.name);
        EXPECT_EQ(raw[i].downloadUrl, site[i].entry.downloadUrl);
    }
    // A string requirement is kept; absent and null both read as none.
    const auto byKey = [&](const char *key) {
        return *std::find_if(raw.begin(), raw.end(), [&](const RawTranslation &r) { return r.key == key; });
    };
    EXPECT_EQ(byKey("WEB").versionRequired, QStringLiteral("0.1.0"));
    EXPECT_EQ(byKey("WEBNEXT").versionRequired, QStringLiteral("99.0.0"));
    EXPECT_EQ(byKey("RV1909").versionRequired, std::nullopt);
    EXPECT_EQ(byKey("KJV").versionRequired, std::nullopt);
}

TEST_F(TranslationsManagerTest, CatalogueMarksInstalledAndCompatibleEntries)
{
    m_manager->setVersionSource([] { return Result<QString>(QStringLiteral("0.1.0")); });
    TranslationDocument doc;
    doc.verses.push_back({"Genesis", 1, 1, "In the beginning"});
    // One verse written straight to the database is enough for WEB to count as installed, with no
    // download involved.
    ASSERT_TRUE(m_db->insertTranslationData(QStringLiteral("WEB"), QStringLiteral("World English Bible"), doc).isOk());

    const QList<BibleTranslation> all = fetchAll(*m_manager);
    ASSERT_EQ(keysOf(all), keysOf(fetchRaw(*m_manager)));  // KJV is published: nothing appended
    struct Expect
    {
        const char *key;
        bool installed;
        bool compatible;
    };
    // At 0.1.0 the WEB requirement of 0.1.0 is met exactly, WEBNEXT asks for 99.0.0 and fails, and
    // entries without a requirement count as compatible.
    for (const Expect &e : {Expect{"KJV", false, true}, Expect{"WEB", true, true}, Expect{"RV1909", false, true},
                            Expect{"WEBX", false, true}, Expect{"WEBNEXT", false, false}}) {
        const BibleTranslation *t = findKey(all, QString::fromLatin1(e.key));
        ASSERT_TRUE(t) << e.key;
        EXPECT_EQ(t->isInstalled, e.installed) << e.key;
        EXPECT_EQ(t->isCompatible, e.compatible) << e.key;
    }

    // One patch below the requirement is not enough; a fourth piece never counts.
    m_manager->setVersionSource([] { return Result<QString>(QStringLiteral("0.0.9.9")); });
    EXPECT_FALSE(findKey(fetchAll(*m_manager), QStringLiteral("WEB"))->isCompatible);
    m_manager->setVersionSource([] { return Result<QString>(QStringLiteral("99.0.0.0")); });
    EXPECT_TRUE(findKey(fetchAll(*m_manager), QStringLiteral("WEBNEXT"))->isCompatible);
}

TEST_F(TranslationsManagerTest, UnreadableVersionCountsAsZeroAndIsNotRemembered)
{
    LogCapture log;
    int calls = 0;
    m_manager->setVersionSource([&calls]() -> Result<QString> {
        // The first read fails and later ones succeed, so WEB turns from incompatible to
        // compatible between two fetches. A third read would show up in the final count.
        if (++calls == 1)
            return Result<QString>::error(QStringLiteral("package information missing"));
        return QStringLiteral("0.1.0");
    });
    EXPECT_FALSE(findKey(fetchAll(*m_manager), QStringLiteral("WEB"))->isCompatible);  // 0.0.0 < 0.1.0
    EXPECT_TRUE(log.contains(QStringLiteral("⚠️ Failed to get app version: package information missing")));
    EXPECT_TRUE(findKey(fetchAll(*m_manager), QStringLiteral("WEB"))->isCompatible);
    EXPECT_EQ(m_manager->getCurrentAppVersion(), QStringLiteral("0.1.0"));
    EXPECT_EQ(calls, 2);  // read again after the failure, then kept
}

TEST_F(TranslationsManagerTest, CatalogueWithoutKjvGetsTheShippedEntryAppended)
{
    // This manager has its own site address but shares m_db, so the insert further down changes
    // what it reports.
    TranslationsManager manager(m_db.get(), s_site->url(QStringLiteral("/variant/no-kjv")));
    const QList<BibleTranslation> before = fetchAll(manager);
    ASSERT_FALSE(before.isEmpty());
    // Everything but the last element is searched, so together with the check of last() this shows
    // that KJV occurs once, at the end.
    EXPECT_FALSE(keysOf(before).mid(0, before.size() - 1).contains(QStringLiteral("KJV")));
    const BibleTranslation kjv = before.last();
    EXPECT_EQ(kjv.key, QStringLiteral("KJV"));
    EXPECT_EQ(kjv.name, QStringLiteral("King James Version"));
    EXPECT_EQ(kjv.downloadUrl, QString());
    EXPECT_EQ(kjv.versionRequired, std::nullopt);
    EXPECT_TRUE(kjv.isCompatible);
    EXPECT_FALSE(kjv.isInstalled);

    TranslationDocument doc;
    doc.verses.push_back({"Genesis", 1, 1, "In the beginning"});
    ASSERT_TRUE(m_db->insertTranslationData(QStringLiteral("KJV"), QStringLiteral("King James Version"), doc).isOk());
    // The same manager is asked again: the installed state has to be looked up per fetch and not
    // remembered from the first one.
    EXPECT_TRUE(fetchAll(manager).last().isInstalled);
}

TEST_F(TranslationsManagerTest, BrokenCataloguesGiveAnEmptyListAndOnlyTheShippedEntry)
{
    // A port nothing listens on: bind one, note it, close it.
    QTcpServer probe;
    // Without a port argument the system picks a free one. It has to be read before close(),
    // because a closed server reports port 0.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString deadSite = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    struct Case
    {
        QString base;
        QString logged;
    };
    // Rows with QString() leave the wording of the error open and check just that one was logged.
    // The last row has blanks around an address with a wrong scheme, which must still be refused
    // for its scheme.
    const Case cases[] = {
        {s_site->url(QStringLiteral("/variant/bad-entry")), QStringLiteral("\"downloadUrl\" is missing")},
        {s_site->url(QStringLiteral("/fault/500")), QStringLiteral("Failed to fetch translations: HTTP 500")},
        {s_site->url(QStringLiteral("/fault/notjson")), QStringLiteral("invalid JSON")},
        {s_site->url(QStringLiteral("/fault/cut")), QString()},
        {s_site->url(QStringLiteral("/fault/hugelength")), QStringLiteral("larger than 1 MiB")},
        {s_site->url(QStringLiteral("/fault/oversize")), QStringLiteral("larger than 1 MiB")},
        {deadSite, QString()},
        {QStringLiteral("  ftp://127.0.0.1/site  "), QStringLiteral("not an http or https address")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        LogCapture log;
        TranslationsManager manager(m_db.get(), c.base);
        // The log is checked before fetchAll makes its own request, so the messages must come from
        // this first fetch.
        EXPECT_TRUE(fetchRaw(manager).isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("❌ Error fetching available translations: ")));
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().join(u'\n').toStdString();
        const QList<BibleTranslation> all = fetchAll(manager);
        // A fatal check, since the lines below index the first element.
        ASSERT_EQ(all.size(), 1);
        EXPECT_EQ(all[0].key, QStringLiteral("KJV"));
        EXPECT_EQ(all[0].downloadUrl, QString());
    }
}

TEST_F(TranslationsManagerTest, SiteAddressIsTrimmed)
{
    TranslationsManager manager(m_db.get(), QStringLiteral("  ") + s_site->baseUrl() + QStringLiteral("\t"));
    // A refused address would give an empty list, so a non-empty one shows that the blanks and the
    // tab were removed.
    EXPECT_FALSE(fetchRaw(manager).isEmpty());
}

TEST(TranslationsManagerVersions, CompatibilityTable)
{
    struct Case
    {
        const char *current;
        const char *required;
        bool compatible;
    };
    const Case cases[] = {
        {"1.2.10", "1.2.9", true},  {"1.2", "1.2.0", true},      {"1.9.9", "2.0.0", false},
        {"2.0.0.5", "2.0.0.9", true}, {"1.3+4", "1.0.0", true},  {"1.3+4", "1.0.1", false},
        {"1.2.3", "1.2.3", true},   {"1.10.0", "1.9.0", true},   {"0.1.0", "99.0.0", false},
        {"", "0.0.0", true},        {"", "0.0.1", false},        {"2", "1.99.99", true},
        {"1.x.5", "1.0.5", true},   {"1.x.5", "1.0.6", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TranslationsManager::isVersionCompatible(QString::fromLatin1(c.current),
                                                           QString::fromLatin1(c.required)),
                  c.compatible)
            << c.current << " against " << c.required;
}

// ---- Download and install ----

// The install counter updates every max(1, total / 100) rows and at the last row.
QStringList expectedInstallStatuses(int total)
{
    // The lower bound of 1 keeps the loop moving for totals below 100. Integer division means
    // there can be more than 100 updates: 199 rows give step 1 and 199 updates, 250 rows give step
    // 2 and 125.
    const int step = std::max(1, total / 100);
    QStringList statuses;
    for (int n = step; n <= total; n += step)
        statuses.append(QStringLiteral("Installing... %1/%2").arg(n).arg(total));
    // Adds the last row only when the loop has not reached it. 31102 rows leave a remainder of 2
    // after 100 steps of 311, while 50 rows end exactly on a step and must not list 50/50 twice.
    if (total % step != 0)
        statuses.append(QStringLiteral("Installing... %1/%2").arg(total).arg(total));
    return statuses;
}

// The parameter is a catalogue key, and each key runs as its own test with a fresh database.
class InstallEachLayout : public TranslationsManagerTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(InstallEachLayout, InstallsEveryVerseWithProgressInOrder)
{
    const Published site = publishedEntry(QString::fromLatin1(GetParam()));
    // Catches an entry that is missing or has no verse count; otherwise a download that installed
    // nothing could match it.
    ASSERT_GT(site.verseCount, 0);
    BibleTranslation entry = toDownload(site.entry);
    // The shipped key is never installed from the site; its file's layout
    // is still covered under another key.
    if (entry.key == QLatin1String("KJV"))
        entry.key = QStringLiteral("KJV-SITE");
    LogCapture log;
    const DownloadRun run = download(entry);
    ASSERT_TRUE(run.outcome.has_value());
    ASSERT_TRUE(run.outcome->isOk()) << run.outcome->message().toStdString();
    EXPECT_EQ(run.finishedKeys, QStringList{entry.key});
    EXPECT_TRUE(run.failures.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("✅ Successfully installed ") + entry.key));

    EXPECT_EQ(verseRows(entry.key), site.verseCount);
    EXPECT_EQ(translationRows(entry.key), 1);
    EXPECT_EQ(storedUrls(entry.key), 0);  // the address is not stored
    const Result<QList<TranslationInfo>> installed = m_db->getInstalledTranslations();
    ASSERT_TRUE(installed.isOk());
    // The database started without translations, so the one just installed must be the only one
    // listed.
    ASSERT_EQ(installed->size(), 1);
    EXPECT_EQ(installed->at(0).name, site.entry.name);

    // Books arrive in file order, which is canonical order in every published file.
    const Result<QStringList> books = m_db->getOrderedBooks(entry.key);
    ASSERT_TRUE(books.isOk());
    // Fixes the count before indexing. With the loop below, it shows that the 66 names are
    // distinct and in canonical order.
    ASSERT_EQ(books->size(), 66);
    for (int i = 0; i < 66; ++i)
        EXPECT_EQ(BibleDatabase::getCanonicalIndex(books->at(i)), i) << books->at(i).toStdString();

    // "Starting...", then download percentages (none without a length),
    // then "Starting install..." and the install counter.
    ASSERT_FALSE(run.statuses.isEmpty());
    EXPECT_EQ(run.statuses.first(), QStringLiteral("Starting..."));
    // indexOf gives -1 when the install never started, and 0 would mean that "Starting..." was not
    // first; the assertion below stops at both.
    const qsizetype installStart = run.statuses.indexOf(QStringLiteral("Starting install..."));
    ASSERT_GT(installStart, 0);
    // What lies strictly between the two markers: with the install marker at index 5, this takes
    // entries 1 to 4.
    const QStringList downloading = run.statuses.mid(1, installStart - 1);
    static const QRegularExpression percent(QStringLiteral(R"(^Downloading\.\.\. \d{1,3}\.\d\d%$)"));
    for (const QString &s : downloading)
        EXPECT_TRUE(percent.match(s).hasMatch()) << s.toStdString();
    // Tests the site's key, not entry.key, which may have been renamed above. Without a known
    // length no percentage can be worked out, so the install marker must directly follow
    // "Starting...".
    if (site.entry.key == QLatin1String("RV1909")) {
        EXPECT_TRUE(downloading.isEmpty()) << "served without a length, yet showed " << downloading.size();
    } else {
        ASSERT_FALSE(downloading.isEmpty());
        EXPECT_EQ(downloading.last(), QStringLiteral("Downloading... 100.00%"));
        // downloading[i] is statuses[i + 1], so these two values belong to downloading[i - 1] and
        // downloading[i]. The comparison ends with the last percentage, so progress may start over
        // for the install.
        for (qsizetype i = 1; i < downloading.size(); ++i)
            EXPECT_LE(run.progress[i], run.progress[i + 1]) << "progress went back at " << i;
    }
    // Compares the whole rest of the list, so a missing, repeated or late status fails the test.
    EXPECT_EQ(run.statuses.mid(installStart + 1), expectedInstallStatuses(site.verseCount));
    EXPECT_DOUBLE_EQ(run.progress.last(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(PublishedTranslations, InstallEachLayout,
                         ::testing::Values("KJV", "WEB", "RV1909", "WEBX"),
                         [](const ::testing::TestParamInfo<const char *> &param) {
                             // The key becomes part of the test name, which googletest limits to
                             // letters, digits and underscores.
                             return std::string(param.param);
                         });

// Checks the helper against fixed numbers, because the layout tests trust its list as their
// expectation. Index 9 is the tenth update: 10 times 311 is 3110.
TEST(TranslationsManagerProgress, InstallCounterCadence)
{
    // 31,102 rows: every 311 rows (100 updates) plus the last row.
    const QStringList big = expectedInstallStatuses(31102);
    EXPECT_EQ(big.size(), 101);
    EXPECT_EQ(big[9], QStringLiteral("Installing... 3110/31102"));
    EXPECT_EQ(big.last(), QStringLiteral("Installing... 31102/31102"));
    // 50 rows: every row.
    EXPECT_EQ(expectedInstallStatuses(50).size(), 50);
}

TEST_F(TranslationsManagerTest, FailuresLeaveNothingBehind)
{
    const Published web = publishedEntry(QStringLiteral("WEB"));
    const QString path = QUrl(web.entry.downloadUrl).path();  // "/translations/web.json"
    struct Case
    {
        QString url;
        QString error;  // a part of the reported error
    };
    // A fault prefix is put in front of the real file path, so one published file serves for
    // several kinds of failure. The row with QString() accepts any error text.
    const Case cases[] = {
        {s_site->url(QStringLiteral("/fault/500") + path), QStringLiteral("HTTP 500")},
        {s_site->url(QStringLiteral("/fault/cut") + path), QString()},
        {s_site->url(QStringLiteral("/fault/badutf8") + path), QStringLiteral("Invalid UTF-8")},
        {s_site->url(QStringLiteral("/fault/notjson") + path), QStringLiteral("Invalid JSON")},
        // Refused before anything is reserved or parsed: a header of 10^12
        // bytes, and a body that grows past the limit without announcing it.
        {s_site->url(QStringLiteral("/fault/hugelength") + path), QStringLiteral("larger than 64 MiB")},
        {s_site->url(QStringLiteral("/fault/oversize") + path), QStringLiteral("larger than 64 MiB")},
        {s_site->url(QStringLiteral("/translations.json")), QStringLiteral("Unrecognized JSON structure")},
        {s_site->url(QStringLiteral("/no-such-file.json")), QStringLiteral("HTTP 404")},
        {QStringLiteral("ftp://127.0.0.1/translations/web.json"), QStringLiteral("only http and https")},
        {QStringLiteral("file:///etc/hostname"), QStringLiteral("only http and https")},
        {QString(), QStringLiteral("only http and https")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        LogCapture log;
        // Each case keeps the WEB key and changes just the address. The database is shared by the
        // cases, so rows left by an earlier one would also be found by a later check.
        BibleTranslation entry = toDownload(web.entry);
        entry.downloadUrl = c.url;
        const DownloadRun run = download(entry);
        ASSERT_TRUE(run.outcome.has_value());
        ASSERT_FALSE(run.outcome->isOk());
        EXPECT_TRUE(run.outcome->message().contains(c.error)) << run.outcome->message().toStdString();
        // Comparing whole lists demands exactly one failed signal, with the same text as the
        // outcome given to the callback.
        EXPECT_EQ(run.failures, QStringList{run.outcome->message()});
        EXPECT_TRUE(run.finishedKeys.isEmpty());
        // The line break is part of the match: the logged entry must go on after the message.
        EXPECT_TRUE(log.contains(QStringLiteral("❌ Error: ") + run.outcome->message() + u'\n'));
        // Download and parse errors must both surface before the install phase is announced.
        EXPECT_FALSE(run.statuses.contains(QStringLiteral("Starting install...")));
        expectNothingInstalled(entry.key);
    }
}

TEST_F(TranslationsManagerTest, TheShippedKeyIsRefusedAndReinstallingReplaces)
{
    TranslationDocument shipped;
    shipped.verses.push_back({"Genesis", 1, 1, "In the beginning"});
    // A single verse acts as a marker: had the site's file been installed over it, the count of 1
    // checked below would change.
    ASSERT_TRUE(m_db->insertTranslationData(QStringLiteral("KJV"), QStringLiteral("King James Version"), shipped).isOk());

    const Published kjv = publishedEntry(QStringLiteral("KJV"));
    // The second key shows that the refusal ignores case and surrounding blanks.
    for (const QString &key : {QStringLiteral("KJV"), QStringLiteral(" kjv ")}) {
        SCOPED_TRACE(key.toStdString());
        BibleTranslation entry = toDownload(kjv.entry);
        entry.key = key;
        const DownloadRun run = download(entry);
        ASSERT_TRUE(run.outcome.has_value());
        EXPECT_FALSE(run.outcome->isOk());
        EXPECT_TRUE(run.outcome->message().contains(QStringLiteral("shipped translation")))
            << run.outcome->message().toStdString();
        EXPECT_EQ(run.failures, QStringList{run.outcome->message()});
    }
    EXPECT_EQ(verseRows(QStringLiteral("KJV")), 1);
    // The variant key must not have slipped in as a separate translation either.
    expectNothingInstalled(QStringLiteral("kjv"));

    // Any other key installed twice holds its verses once.
    const Published web = publishedEntry(QStringLiteral("WEB"));
    // Both rounds use the same manager and database, so the second one installs over existing
    // rows; adding to them would double the verse count.
    for (int round = 0; round < 2; ++round) {
        const DownloadRun run = download(toDownload(web.entry));
        ASSERT_TRUE(run.outcome.has_value() && run.outcome->isOk());
    }
    EXPECT_EQ(verseRows(web.entry.key), web.verseCount);
    EXPECT_EQ(translationRows(web.entry.key), 1);
}

TEST_F(TranslationsManagerTest, StalledDownloadIsGivenUp)
{
    const Published web = publishedEntry(QStringLiteral("WEB"));
    // Shortened so that the manager's own limit ends the transfer long before the wait in
    // download() does.
    m_manager->setTransferTimeout(std::chrono::milliseconds(500));
    BibleTranslation entry = toDownload(web.entry);
    entry.downloadUrl = s_site->url(QStringLiteral("/fault/slow") + QUrl(web.entry.downloadUrl).path());
    const DownloadRun run = download(entry);
    ASSERT_TRUE(run.outcome.has_value());
    EXPECT_FALSE(run.outcome->isOk());
    EXPECT_TRUE(run.outcome->message().contains(QStringLiteral("stalled"))) << run.outcome->message().toStdString();
    expectNothingInstalled(entry.key);
}

TEST_F(TranslationsManagerTest, SecondDownloadWhileBusyIsRefusedAndTheFirstCompletes)
{
    const Published web = publishedEntry(QStringLiteral("WEB"));
    const Published kjv = publishedEntry(QStringLiteral("KJV"));
    std::optional<Status> first;
    std::optional<Status> second;
    int failedSignals = 0;
    QObject::connect(m_manager.get(), &TranslationsManager::failed, m_manager.get(), [&] { ++failedSignals; });
    m_manager->downloadTranslation(toDownload(web.entry), [&](Status s) { first = s; });
    m_manager->downloadTranslation(toDownload(kjv.entry), [&](Status s) { second = s; });
    // Refusing the second request must not clear the busy state of the first.
    EXPECT_TRUE(m_manager->isBusy());
    // Waits for both callbacks without assuming which comes first.
    ASSERT_TRUE(waitUntil([&] { return first.has_value() && second.has_value(); }, kInstallTimeoutMs));
    EXPECT_TRUE(first->isOk()) << first->message().toStdString();
    EXPECT_FALSE(second->isOk());
    // The refusal goes to the second caller's callback alone. A failed signal would tell a bound
    // screen that the running download had broken off.
    EXPECT_EQ(failedSignals, 0);
    EXPECT_EQ(verseRows(web.entry.key), web.verseCount);
    expectNothingInstalled(kjv.entry.key);
}

TEST_F(TranslationsManagerTest, DestroyingTheManagerMidInstallIsSafe)
{
    const Published web = publishedEntry(QStringLiteral("WEB"));
    bool installing = false;
    bool called = false;
    QObject::connect(m_manager.get(), &TranslationsManager::progressChanged, m_manager.get(),
                     [&] { installing = installing || m_manager->status() == QLatin1String("Starting install..."); });
    m_manager->downloadTranslation(toDownload(web.entry), [&](Status) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return installing; }, kInstallTimeoutMs));
    m_manager.reset();  // waits for the worker; its queued replies are dropped
    // Delivers whatever is still queued, so a completion callback that outlived the manager would
    // show up in the flag.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    // The insert is one transaction: all of it or none of it.
    const qint64 rows = verseRows(web.entry.key);
    EXPECT_TRUE(rows == 0 || rows == web.verseCount) << rows;
    EXPECT_EQ(translationRows(web.entry.key), rows ? 1 : 0);
}

TEST_F(TranslationsManagerTest, DestroyingTheManagerMidDownloadIsSafe)
{
    const Published web = publishedEntry(QStringLiteral("WEB"));
    bool called = false;
    BibleTranslation entry = toDownload(web.entry);
    entry.downloadUrl = s_site->url(QStringLiteral("/fault/slow") + QUrl(web.entry.downloadUrl).path());
    m_manager->downloadTranslation(entry, [&](Status) { called = true; });
    // The condition is never met, so this simply runs the event loop for 200 ms to get the slow
    // transfer under way. The result is ignored on purpose.
    waitUntil([] { return false; }, 200);
    m_manager.reset();
    // Gives late network events another 100 ms to arrive, so that a callback after destruction
    // would be noticed.
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(called);
    expectNothingInstalled(entry.key);
}

} // namespace
