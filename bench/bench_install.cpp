// Installing a translation from the website (download, UTF-8 and JSON
// decoding, normalising, insert, commit) through TranslationsManager,
// against its floor: the same rows already in memory inserted with one
// prepared statement in one transaction into the same schema. The transfer
// itself is measured apart, as a plain GET of the same file, and allowed on
// top of the floor: product <= 1.5 x floor + transfer.
//
// Needs the development site next to this program (build the
// tessarine-devsite target), or $TESSARINE_DEVSITE_EXE.
#include "BenchSupport.h"
#include "DevSite.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/translations/TranslationNormalizer.h"
#include "tessarine/translations/TranslationsManager.h"
#include "tessarine/util/Log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>
#include <optional>

using namespace tessarine;

namespace {

constexpr double kLimit = 1.5;
// The reporter files times under these full names, so the counts in them must follow the
// Iterations and Repetitions registered below.
const char *const kProduct = "productInstallWeb/iterations:5/repeats:3";
const char *const kFloor = "floorInsertRows/iterations:5/repeats:3";
const char *const kTransfer = "transferPlainGet/iterations:5/repeats:3";

using bench::DevSite;

// Points to the site main() owns; set before the benchmarks run, because they read it without a
// null check.
DevSite *g_site = nullptr;

// The WEB entry of the site's catalogue.
std::optional<BibleTranslation> webEntry()
{
    // A failed download needs no check of its own: empty bytes parse to an empty document, the
    // list has no elements and the function returns nullopt.
    QNetworkAccessManager network;
    const QJsonArray list =
        QJsonDocument::fromJson(bench::httpGet(network, g_site->base() + QStringLiteral("/translations.json")))
            .object()
            .value(u"translations")
            .toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        if (o.value(u"key").toString() == QLatin1String("WEB"))
            return BibleTranslation{QStringLiteral("WEB"), o.value(u"name").toString(),
                                    o.value(u"downloadUrl").toString(), false, std::nullopt, true};
    }
    return std::nullopt;
}

// Times one downloadTranslation call from the request to its callback. Creating the database and
// closing the previous one happen while the clock is stopped.
void productInstallWeb(benchmark::State &state)
{
    setLogSink({});
    const std::optional<BibleTranslation> web = webEntry();
    if (!web) {
        state.SkipWithError("the development site does not publish WEB");
        return;
    }
    QTemporaryDir dir;
    int run = 0;
    // Kept across the iteration's end so that closing them is not timed.
    std::unique_ptr<BoxStore> boxes;
    // Declared after the boxes and before the manager, so that on leaving the function the manager
    // goes first, then the database it points to, then the boxes the database uses.
    std::unique_ptr<BibleDatabase> db;
    std::unique_ptr<TranslationsManager> manager;
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the previous run apart in the same order, users before what they use. Assigning
        // new boxes first would destroy the old ones under a database still pointing to them.
        manager.reset();
        db.reset();
        boxes.reset();
        // A new database without any translation each time (no shipped asset in that folder).
        const QString folder = dir.path() + QStringLiteral("/run-%1").arg(run++);
        boxes = std::make_unique<BoxStore>(folder + QStringLiteral("/boxes"));
        db = std::make_unique<BibleDatabase>(folder + QStringLiteral("/bible.db"), folder, boxes->defaultBox());
        if (!db->open()) {
            state.SkipWithError("cannot create the database");
            return;
        }
        manager = std::make_unique<TranslationsManager>(db.get(), g_site->base());
        QEventLoop loop;
        // Stays empty until the callback has run, which lets the check below tell a missing answer
        // from a failed one.
        std::optional<Status> outcome;
        state.ResumeTiming();

        manager->downloadTranslation(*web, [&](Status s) {
            outcome = s;
            loop.quit();
        });
        // The download runs on this thread's event loop, and the callback ends the wait.
        loop.exec();

        if (!outcome || !outcome->isOk()) {
            state.SkipWithError("install failed");
            return;
        }
    }
}
BENCHMARK(productInstallWeb)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The WEB file is fetched and normalised once, before the loop. The timed part starts at BEGIN and
// ends with the commit, on the same verses the product has to install.
void floorInsertRows(benchmark::State &state)
{
    const std::optional<BibleTranslation> web = webEntry();
    QNetworkAccessManager network;
    // Without a catalogue entry the normaliser gets empty input, and the check below ends the
    // benchmark.
    const Result<TranslationDocument> doc =
        TranslationNormalizer::normalizeTranslationJson(web ? bench::httpGet(network, web->downloadUrl) : QByteArray());
    if (!doc || doc->verses.empty()) {
        state.SkipWithError("cannot read the WEB file");
        return;
    }
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray path = (dir.path() + QStringLiteral("/floor-%1.db").arg(run++)).toUtf8();
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        // The same schema and settings the application's store runs with.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE bible_text (id INTEGER PRIMARY KEY AUTOINCREMENT, book TEXT NOT NULL, chapter "
                     "INTEGER NOT NULL, verse INTEGER NOT NULL, text TEXT NOT NULL, translation_key TEXT NOT NULL);"
                     "CREATE TABLE translations (key TEXT PRIMARY KEY, name TEXT NOT NULL, download_url TEXT);"
                     "CREATE INDEX idx_bible_lookup ON bible_text (translation_key, book, chapter, verse);",
                     nullptr, nullptr, nullptr);
        // The schema, index included, is ready before the clock starts. Unlike in the first-run
        // benchmark, the inserts therefore also pay for keeping the index up to date.
        state.ResumeTiming();

        // IMMEDIATE takes the write lock at once instead of at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO bible_text (book, chapter, verse, text, translation_key) "
                           "VALUES (?, ?, ?, ?, 'WEB')",
                           -1, &st, nullptr);
        for (const VerseInput &v : doc->verses) {
            // The text is bound without a copy; doc keeps it alive for the whole loop.
            sqlite3_bind_text(st, 1, v.book.data(), int(v.book.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, v.chapter);
            sqlite3_bind_int(st, 3, v.verse);
            sqlite3_bind_text(st, 4, v.text.data(), int(v.text.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // The translation's row goes into the same transaction as its verses, so both are
        // committed together.
        sqlite3_exec(db, "INSERT INTO translations VALUES ('WEB', 'World English Bible', NULL); COMMIT;", nullptr,
                     nullptr, nullptr);

        // Closing is left out here because the product's closing is not timed either.
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}
BENCHMARK(floorInsertRows)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Measures the bare download of the file the product installs, so that network time can be added
// to what the product is allowed.
void transferPlainGet(benchmark::State &state)
{
    const std::optional<BibleTranslation> web = webEntry();
    if (!web) {
        state.SkipWithError("the development site does not publish WEB");
        return;
    }
    // One manager serves all the iterations, so a later request can reuse an open connection.
    QNetworkAccessManager network;
    for (auto _ : state) {
        if (bench::httpGet(network, web->downloadUrl).isEmpty()) {
            state.SkipWithError("download failed");
            return;
        }
    }
}
BENCHMARK(transferPlainGet)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the site, which uses the application's folder to find its program and needs
    // Qt running for its process.
    QCoreApplication app(argc, argv);
    DevSite site;
    if (site.base().isEmpty()) {
        std::fprintf(stderr, "bench_install: the development site did not start "
                             "(build tessarine-devsite, or set TESSARINE_DEVSITE_EXE)\n");
        return 1;
    }
    g_site = &site;

    // Gets no checks, because a plain ratio cannot express a limit that also adds the transfer
    // time.
    bench::RatioReporter reporter({});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double product = reporter.time(kProduct);
    const double floor = reporter.time(kFloor);
    const double transfer = reporter.time(kTransfer);
    std::printf("\nproduct vs floor (same run):\n");
    // A filter that leaves out any of the three makes the comparison impossible; that counts as
    // not run, with exit code 0, not as a failure.
    if (product < 0 || floor < 0 || transfer < 0) {
        std::printf("  %s: not run\n", kProduct);
        return 0;
    }
    // With a floor of 400 ms and a transfer of 50 ms, 1.5 x 400 + 50 allows 650 ms. A product time
    // of 600 ms passes, with a ratio to the floor of 1.5 and product/allowed of 0.923.
    const double allowed = kLimit * floor + transfer;
    const bool ok = product <= allowed;
    std::printf("  %s %10.3f ms  floor %s %10.3f ms  transfer %s %10.3f ms\n"
                "  ratio to floor %.3f; allowed %.3f ms (%.2f x floor + transfer), product/allowed %.3f %s\n",
                kProduct, product, kFloor, floor, kTransfer, transfer, product / floor, allowed, kLimit,
                product / allowed, ok ? "OK" : "OVER");
    return ok ? 0 : 1;
}
