// searchVerses on the shipped King James text against a plain LIKE scan of
// the stored text, term by term. Also reports how long building the search
// index takes and what it costs on disk.
#include "BenchSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/Log.h"
#include "tessarine/util/ResidentMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace tessarine;

namespace {

const char *const kTerms[] = {"love", "beginning", "God so loved", "{G25}", "xyzzy", "the"};

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<BoxStore> boxes;
    std::unique_ptr<BibleDatabase> db;
    sqlite3 *raw = nullptr;

    Fixture()
    {
        setLogSink({});
        boxes = std::make_unique<BoxStore>(dir.path());
        const QString path = dir.path() + QStringLiteral("/tessarine.db");
        db = std::make_unique<BibleDatabase>(path, bench::assetsDir(), boxes->defaultBox());
        db->open();
        const qint64 before = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
        const double rssBefore = residentMiB();
        QElapsedTimer timer;
        timer.start();
        db->buildSearchIndex();
        const qint64 ms = timer.elapsed();
        sqlite3_open(path.toUtf8().constData(), &raw);
        sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        const qint64 after = QFileInfo(path).size();
        std::printf("search index: built in %lld ms; database %.1f MB before, %.1f MB after (%.1f MB for the "
                    "index)\n",
                    static_cast<long long>(ms), before / 1e6, after / 1e6, (after - before) / 1e6);
        std::printf("memory: resident %.1f MB before indexing, %.1f MB after (index build and searches)\n",
                    rssBefore, residentMiB());
    }
    ~Fixture() { sqlite3_close(raw); }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void productSearch(benchmark::State &state)
{
    const QString term = QString::fromUtf8(kTerms[state.range(0)]);
    state.SetLabel(kTerms[state.range(0)]);
    qsizetype hits = 0;
    for (auto _ : state)
        hits = fixture().db->searchVerses(term, QStringLiteral("KJV"))->size();
    state.counters["hits"] = double(hits);
}

void floorLikeScan(benchmark::State &state)
{
    const QByteArray pattern = QByteArray("%") + kTerms[state.range(0)] + "%";
    state.SetLabel(kTerms[state.range(0)]);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(fixture().raw,
                       "SELECT book, chapter, verse, text FROM bible_text WHERE text LIKE ? AND "
                       "translation_key = 'KJV' ORDER BY book, chapter, verse",
                       -1, &st, nullptr);
    int hits = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        hits = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Read the columns as the product does, so both pay for the rows.
            benchmark::DoNotOptimize(sqlite3_column_text(st, 3));
            ++hits;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.counters["hits"] = hits;
}

} // namespace

int main(int argc, char **argv)
{
    fixture();  // build the database and the index before any timing starts
    std::vector<bench::RatioReporter::Check> checks;
    for (int i = 0; i < int(std::size(kTerms)); ++i) {
        benchmark::RegisterBenchmark("productSearch", productSearch)->Arg(i)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("floorLikeScan", floorLikeScan)->Arg(i)->Unit(benchmark::kMicrosecond);
        // The last term matches most verses: the index cannot beat a scan
        // by much there, but must not lose to it.
        const double limit = i + 1 == int(std::size(kTerms)) ? 1.0 : 0.25;
        checks.push_back({"productSearch/" + std::to_string(i), "floorLikeScan/" + std::to_string(i), limit});
    }
    bench::RatioReporter reporter(checks);
    return bench::runWithChecks(argc, argv, reporter);
}
