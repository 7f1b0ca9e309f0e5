// Search with every translation the development site publishes installed
// beside the shipped King James text: each install, the search index build
// and what the database and its index take on disk, then each
// translation's search times for a common word, the most common word and a
// word found nowhere, held to the bounds the KJV's search is held to.
#include "BenchSupport.h"
#include "DevSite.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/translations/TranslationsManager.h"
#include "tessarine/util/Log.h"
#include "tessarine/util/ResidentMemory.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace tessarine;

namespace {

// The search screen's bounds for the KJV: a common word 50 ms, the most
// common 150 ms (both to the list painted, which the core's part is held
// to here), nothing found 50 ms.
struct Term
{
    const char *english;
    const char *spanish;
    const char *kind;
    double goalMs;
};
constexpr Term kTerms[] = {
    {"love", "amor", "a common word", 50},
    {"the", "de", "the most common word", 150},
    {"xyzzy", "xyzzy", "a word found nowhere", 50},
};
constexpr int kRounds = 10;

double medianMs(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The database file with its write-ahead log folded in, in MB.
double databaseMb(const QString &path)
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &raw) == SQLITE_OK)
        sqlite3_exec(raw, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    return (QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setLogSink({});
    bench::DevSite site;
    if (site.base().isEmpty()) {
        std::fprintf(stderr, "bench_translations: the development site did not start "
                             "(build tessarine-devsite, or set TESSARINE_DEVSITE_EXE)\n");
        return 1;
    }
    QTemporaryDir dir;
    BoxStore boxes(dir.path() + QStringLiteral("/boxes"));
    const QString path = dir.path() + QStringLiteral("/tessarine.db");
    BibleDatabase db(path, bench::assetsDir(), boxes.defaultBox());
    if (!db.open()) {
        std::fprintf(stderr, "bench_translations: cannot create the database\n");
        return 1;
    }
    std::printf("database with the KJV: %.1f MB\n", databaseMb(path));

    TranslationsManager manager(&db, site.base());
    QNetworkAccessManager network;
    const QJsonArray catalogue =
        QJsonDocument::fromJson(bench::httpGet(network, site.base() + QStringLiteral("/translations.json")))
            .object()
            .value(u"translations")
            .toArray();
    QStringList keys{QStringLiteral("KJV")};
    for (const QJsonValue &value : catalogue) {
        const QJsonObject entry = value.toObject();
        const QString key = entry.value(u"key").toString();
        if (key == QLatin1String("KJV"))
            continue;
        const BibleTranslation translation{key, entry.value(u"name").toString(),
                                           entry.value(u"downloadUrl").toString(), false, std::nullopt, true};
        QEventLoop loop;
        std::optional<Status> outcome;
        QElapsedTimer timer;
        timer.start();
        manager.downloadTranslation(translation, [&](Status status) {
            outcome = status;
            loop.quit();
        });
        loop.exec();
        if (!outcome || !outcome->isOk()) {
            std::printf("install %s: failed\n", qPrintable(key));
            continue;
        }
        keys << key;
        std::printf("install %s: %lld ms; database %.1f MB\n", qPrintable(key),
                    static_cast<long long>(timer.elapsed()), databaseMb(path));
    }

    const double beforeIndex = databaseMb(path);
    QElapsedTimer timer;
    timer.start();
    if (!db.buildSearchIndex()) {
        std::fprintf(stderr, "bench_translations: the search index could not be built\n");
        return 1;
    }
    const double afterIndex = databaseMb(path);
    std::printf("search index over %lld translations: built in %lld ms; database %.1f MB, of which the index "
                "%.1f MB\n",
                static_cast<long long>(keys.size()), static_cast<long long>(timer.elapsed()), afterIndex,
                afterIndex - beforeIndex);

    const double residentBefore = residentMiB();
    bool allOk = keys.size() == catalogue.size();
    std::printf("search, median of %d calls:\n", kRounds);
    for (const QString &key : std::as_const(keys)) {
        const bool spanish = key.startsWith(QLatin1String("RV"));
        QByteArray line = "  " + key.toUtf8() + (db.isSearchIndexed(key) ? "" : " (not indexed)") + ":";
        for (const Term &term : kTerms) {
            const QString word = QString::fromUtf8(spanish ? term.spanish : term.english);
            std::vector<double> times;
            qsizetype hits = 0;
            for (int i = 0; i < kRounds; ++i) {
                QElapsedTimer clock;
                clock.start();
                hits = db.searchVerses(word, key)->size();
                times.push_back(clock.nsecsElapsed() / 1e6);
            }
            const double ms = medianMs(times);
            const bool ok = ms <= term.goalMs;
            allOk = allOk && ok;
            // The first call also fills what later calls reuse; it is shown.
            line += QStringLiteral(" \"%1\" (%2) %3 ms (first call %7 ms), %4 verses, goal %5 %6;")
                        .arg(word, QString::fromUtf8(term.kind))
                        .arg(ms, 0, 'f', 1)
                        .arg(hits)
                        .arg(term.goalMs)
                        .arg(ok ? QStringLiteral("OK") : QStringLiteral("OVER"))
                        .arg(times.front(), 0, 'f', 1)
                        .toUtf8();
        }
        std::printf("%s\n", line.constData());
    }
    // Searches read the verses from the file and keep nothing; what they
    // leave is heap malloc holds on to for later, which trimming gives back.
    const double residentAfter = residentMiB();
    malloc_trim(0);
    std::printf("resident memory: %.1f MiB before the searches, %.1f MiB after, %.1f MiB once malloc gives back "
                "its free heap\n",
                residentBefore, residentAfter, residentMiB());
    std::printf("every translation installed and within its bounds: %s\n", allOk ? "OK" : "OVER");
    return allOk ? 0 : 1;
}
