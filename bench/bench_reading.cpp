// Opening a chapter and loading the lexicon: the two waits a reader feels.
#include "BenchSupport.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/lexicon/Lexicon.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/Log.h"

#include <QTemporaryDir>

using namespace tessarine;

namespace {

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

void lexiconLoad(benchmark::State &state)
{
    setLogSink({});
    for (auto _ : state) {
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
    bench::RatioReporter reporter({});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Absolute bars: a chapter under 100 µs, the lexicon under 100 ms (medians).
    const double chapter = reporter.time("getChapterTextPsalm119/repeats:5");
    const double lexicon = reporter.time("lexiconLoad/iterations:5/repeats:5");
    std::printf("\ngetChapterText(Psalms 119) median %.1f us (bar 100 us) %s\n", chapter,
                chapter >= 0 && chapter < 100 ? "OK" : "OVER");
    std::printf("Lexicon::load median %.1f ms (bar 100 ms) %s\n", lexicon, lexicon >= 0 && lexicon < 100 ? "OK" : "OVER");
    return chapter >= 0 && chapter < 100 && lexicon >= 0 && lexicon < 100 ? 0 : 1;
}
