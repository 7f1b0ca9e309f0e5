// First-run set-up of the Bible store (read and parse the shipped asset,
// create, insert, index, commit into a new file) against its floor: the
// same rows already parsed, one prepared statement, the index built after
// the inserts, one transaction.
#include "BenchSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace tessarine;

namespace {

// Times BibleDatabase::open() together with the construction before it, each time on a file name
// not used before.
void productFirstRun(benchmark::State &state)
{
    setLogSink({});
    QTemporaryDir dir;
    BoxStore boxes(dir.path());
    int run = 0;
    for (auto _ : state) {
        const QString path = dir.path() + QStringLiteral("/tessarine-%1.db").arg(run++);
        auto db = std::make_unique<BibleDatabase>(path, bench::assetsDir(), boxes.defaultBox());
        if (!db->open())
            state.SkipWithError("open failed");
        // Set-up ends at the commit; closing (a WAL checkpoint) happens at exit.
        state.PauseTiming();
        db.reset();
        // The box is shared by all the runs. Emptying it lets the next database start as on a
        // first run, with nothing left over from the one before.
        boxes.defaultBox()->erase();
        // Flushed while the clock is stopped, so that writing the box out does not fall into the
        // next measured run.
        boxes.flushAll();
        state.ResumeTiming();
    }
}
BENCHMARK(productFirstRun)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Reading and parsing happen once, ahead of the loop; what is timed is SQLite's work on rows
// already in memory.
void floorFirstRun(benchmark::State &state)
{
    QFile asset(bench::assetsDir() + QStringLiteral("/bible/kjv_strongs.json"));
    asset.open(QIODevice::ReadOnly);
    const auto doc = BibleDatabase::parseTranslationDocument(asset.readAll());
    if (!doc) {
        state.SkipWithError("asset missing");
        return;
    }
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        const QByteArray path = (dir.path() + QStringLiteral("/floor-%1.db").arg(run++)).toUtf8();
        sqlite3 *db = nullptr;
        sqlite3_open(path.constData(), &db);
        // The transaction opened here stays open until the COMMIT after the last insert, so the
        // rows are not committed one by one.
        sqlite3_exec(db,
                     "BEGIN;"
                     "CREATE TABLE bible_text (id INTEGER PRIMARY KEY AUTOINCREMENT, book TEXT NOT NULL, chapter "
                     "INTEGER NOT NULL, verse INTEGER NOT NULL, text TEXT NOT NULL, translation_key TEXT NOT NULL);"
                     "CREATE TABLE translations (key TEXT PRIMARY KEY, name TEXT NOT NULL, download_url TEXT);",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO bible_text (book, chapter, verse, text, translation_key) "
                               "VALUES (?, ?, ?, ?, 'KJV')", -1, &st, nullptr);
        for (const VerseInput &v : doc->verses) {
            // SQLITE_STATIC tells SQLite not to copy the text. That holds because doc owns the
            // strings and outlives the statement.
            sqlite3_bind_text(st, 1, v.book.data(), int(v.book.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, v.chapter);
            sqlite3_bind_int(st, 3, v.verse);
            sqlite3_bind_text(st, 4, v.text.data(), int(v.text.size()), SQLITE_STATIC);
            sqlite3_step(st);
            // A statement must be reset before it can be bound and run again for the next verse.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        // Building the index over the finished table sorts the rows once instead of updating the
        // index at each insert.
        sqlite3_exec(db,
                     "CREATE INDEX idx_bible_lookup ON bible_text (translation_key, book, chapter, verse);"
                     "INSERT INTO translations VALUES ('KJV', 'King James Version', NULL);"
                     "PRAGMA user_version = 1; COMMIT;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(floorFirstRun)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // The names must match the registered iteration and repetition counts, or the pair is printed
    // as "not run" and does not fail the program. With a floor of 100 ms, the limit of 1.3 lets
    // the product take 130 ms.
    bench::RatioReporter reporter({{"productFirstRun/iterations:5/repeats:3", "floorFirstRun/iterations:5/repeats:3", 1.3}});
    return bench::runWithChecks(argc, argv, reporter);
}
