// The verse-text cleaning functions against one pass over the same text.
// A crafted verse of 50,000 italic markers (and a gloss line of 50,000
// opening braces and brackets) goes through every function: a rule that
// retries each opening against the rest of the line takes seconds there, a
// single scan stays within a small factor of the floor. The whole shipped Bible through
// visibleText, as the search index does once per verse, is timed as well.
#include "BenchSupport.h"

#include "tessarine/text/VerseMarkup.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

using namespace tessarine;

namespace {

constexpr int kMarkers = 50000;
// A scan may copy and compare where the floor only counts, and the span
// makers allocate a text per span on top; a rule that retries each opening
// is some 100,000 times the floor here, so these limits only catch that.
constexpr double kCraftedLimit = 50.0;
constexpr double kSpanLimit = 1000.0;

const QString &craftedVerse()
{
    static const QString verse = QStringLiteral("<fi>").repeated(kMarkers);
    return verse;
}

const QString &craftedGloss()
{
    // Every opening runs up to the line break before the only closing.
    static const QString line = QString(kMarkers, u'{') + QStringLiteral("\r}") + QString(kMarkers, u'[')
                                + QStringLiteral("\r]");
    return line;
}

struct Cleaner
{
    const char *name;
    std::function<qsizetype(const QString &)> run; // returns a size so the work is kept
    const QString &(*input)();
    double limit = kCraftedLimit;
};

const Cleaner kCleaners[] = {
    {"cleanForCopy", [](const QString &t) { return VerseMarkup::cleanForCopy(t).size(); }, craftedVerse},
    {"cleanForPopupCopy", [](const QString &t) { return VerseMarkup::cleanForPopupCopy(t).size(); }, craftedVerse},
    {"cleanForSpeech", [](const QString &t) { return VerseMarkup::cleanForSpeech(t).size(); }, craftedVerse},
    {"cleanForAnnotation", [](const QString &t) { return VerseMarkup::cleanForAnnotation(t).size(); }, craftedVerse},
    {"cleanAnnotationForClipboard",
     [](const QString &t) { return VerseMarkup::cleanAnnotationForClipboard(t).size(); }, craftedVerse},
    {"annotationSpans", [](const QString &t) { return VerseMarkup::annotationSpans(t).size(); }, craftedVerse, kSpanLimit},
    {"visibleText", [](const QString &t) { return VerseMarkup::visibleText(t).size(); }, craftedVerse},
    {"searchResultRuns", [](const QString &t) { return VerseMarkup::searchResultRuns(t).size(); }, craftedVerse, kSpanLimit},
    {"parseVerse", [](const QString &t) { return VerseMarkup::parseVerse(t, true).size(); }, craftedVerse, kSpanLimit},
    {"cleanGlossLine", [](const QString &t) { return VerseMarkup::cleanGlossLine(t).size(); }, craftedGloss},
};

// The least any cleaning can do: look at every character once.
qsizetype onePass(const QString &text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'<' || c == u'{'; });
}

void crafted(benchmark::State &state, const Cleaner &cleaner)
{
    const QString &text = cleaner.input();
    for (auto _ : state)
        benchmark::DoNotOptimize(cleaner.run(text));
}

void craftedFloor(benchmark::State &state, const QString &(*input)())
{
    const QString &text = input();
    for (auto _ : state)
        benchmark::DoNotOptimize(onePass(text));
}

QStringList shippedVerses()
{
    QFile file(bench::assetsDir() + QStringLiteral("/bible/kjv_strongs.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList verses;
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).object().value(u"verses").toArray())
        verses.append(v.toObject().value(u"text").toString());
    return verses;
}

void visibleTextWholeBible(benchmark::State &state)
{
    static const QStringList verses = shippedVerses();
    if (verses.isEmpty()) {
        state.SkipWithError("the shipped KJV asset is not built");
        return;
    }
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &verse : verses)
            total += VerseMarkup::visibleText(verse).size();
        benchmark::DoNotOptimize(total);
    }
    state.counters["verses"] = double(verses.size());
}

void wholeBibleFloor(benchmark::State &state)
{
    static const QStringList verses = shippedVerses();
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString &verse : verses)
            total += onePass(verse);
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<bench::RatioReporter::Check> checks;
    benchmark::RegisterBenchmark("floor/verse", craftedFloor, craftedVerse)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("floor/gloss", craftedFloor, craftedGloss)->Unit(benchmark::kMicrosecond);
    for (const Cleaner &cleaner : kCleaners) {
        const std::string name = std::string("crafted/") + cleaner.name;
        benchmark::RegisterBenchmark(name.c_str(), crafted, cleaner)->Unit(benchmark::kMicrosecond);
        checks.push_back({name, cleaner.input == craftedGloss ? "floor/gloss" : "floor/verse", cleaner.limit});
    }
    benchmark::RegisterBenchmark("visibleTextWholeBible", visibleTextWholeBible)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("floor/wholeBible", wholeBibleFloor)->Unit(benchmark::kMicrosecond);
    // What the unit test once bounded at 300 ms: the search index pays it once per translation.
    checks.push_back({"visibleTextWholeBible", "floor/wholeBible", kCraftedLimit});
    bench::RatioReporter reporter(checks);
    return bench::runWithChecks(argc, argv, reporter);
}
