// Opening a chapter and loading the lexicon: the two waits a reader feels.
#include "BenchSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/lexicon/Lexicon.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/Log.h"

#include <QTemporaryDir>

#include <sqlite3.h>

using namespace tessarine;

namespace {

// The database is built in a fresh temporary directory before the loop starts, so only the chapter
// query is timed. The locals are destroyed in reverse order: the database goes before the box
// store it was given, and the directory is removed last.
void getChapterTextPsalm119(benchmark::State &state)
{
    setLogSink({});
    QTemporaryDir dir;
    BoxStore boxes(dir.path());
    BibleDatabase db(dir.path() + QStringLiteral("/tessarine.db"), bench::assetsDir(), boxes.defaultBox());
    db.open();
    const QString book = QStringLiteral("Psalms");
    const QString key = QStringLiteral("KJV");
    qsizetype verses = 0;
    for (auto _ : state)
        verses = db.getChapterText(book, 119, key)->size();
    state.counters["verses"] = double(verses);
}
BENCHMARK(getChapterTextPsalm119)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The floor: the same rows through one prepared statement reused bare, the
// text decoded into the same QString rows, nothing else.
void bareStatementPsalm119(benchmark::State &state)
{
    setLogSink({});
    QTemporaryDir dir;
    BoxStore boxes(dir.path());
    const QString path = dir.path() + QStringLiteral("/tessarine.db");
    {
        // The inner scope destroys this object before the raw handle opens the file. It is here
        // only to fill the file, since a read-only open creates nothing.
        BibleDatabase db(path, bench::assetsDir(), boxes.defaultBox());
        db.open();
    }
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    // Prepared once, outside the loop, so no iteration pays for parsing the SQL. The column
    // numbers read below follow this SELECT list: 0 is id, 3 is verse, 4 is text.
    sqlite3_prepare_v3(raw,
                       "SELECT id, book, chapter, verse, text, translation_key FROM bible_text "
                       "WHERE book = ? AND chapter = ? AND translation_key = ? ORDER BY verse ASC",
                       -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    const QString book = QStringLiteral("Psalms");
    const QString key = QStringLiteral("KJV");
    qsizetype verses = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "Psalms", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 119);
        sqlite3_bind_text(st, 3, "KJV", -1, SQLITE_STATIC);
        QList<VerseRow> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The text is fetched before its byte count, so the count is for the UTF-8 form. The
            // pointer lasts only until the next step or reset, hence the copy into a QString.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 4));
            rows.append({sqlite3_column_int64(st, 0), book, 119, sqlite3_column_int(st, 3),
                         QString::fromUtf8(text, sqlite3_column_bytes(st, 4)), key});
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
        // next iteration depends on this.
        sqlite3_reset(st);
        verses = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    // The statement goes first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(raw);
    state.counters["verses"] = double(verses);
}
BENCHMARK(bareStatementPsalm119)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void lexiconLoad(benchmark::State &state)
{
    setLogSink({});
    for (auto _ : state) {
        // The reset happens with the clock stopped, so each iteration counts the load alone.
        state.PauseTiming();
        Lexicon::resetForTesting();
        state.ResumeTiming();
        if (!Lexicon::load(bench::assetsDir()))
            state.SkipWithError("lexicon failed to load");
    }
    state.counters["entries"] = double(Lexicon::allEntries().size());
}
BENCHMARK(lexiconLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    // These names carry the suffixes that Repetitions and Iterations add at registration, so a
    // change there must be repeated here and in the two lookups below. With a limit of 1.5, a
    // floor of 40 µs allows 60 µs.
    bench::RatioReporter reporter({{"getChapterTextPsalm119/repeats:5", "bareStatementPsalm119/repeats:5", 1.5}});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool ratiosOk = reporter.printSummary();
    // Absolute bars: a chapter under 100 µs, the lexicon under 100 ms (medians).
    const double chapter = reporter.time("getChapterTextPsalm119/repeats:5");
    // The chapter is registered in microseconds and the lexicon in milliseconds, so the two bars
    // of 100 differ in unit. A negative time fails its bar as well.
    const double lexicon = reporter.time("lexiconLoad/iterations:5/repeats:5");
    std::printf("\ngetChapterText(Psalms 119) median %.1f us (bar 100 us) %s\n", chapter,
                chapter >= 0 && chapter < 100 ? "OK" : "OVER");
    std::printf("Lexicon::load median %.1f ms (bar 100 ms) %s\n", lexicon, lexicon >= 0 && lexicon < 100 ? "OK" : "OVER");
    return ratiosOk && chapter >= 0 && chapter < 100 && lexicon >= 0 && lexicon < 100 ? 0 : 1;
}
