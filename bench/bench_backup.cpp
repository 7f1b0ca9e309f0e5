// Export and import of a large backup: 2,000 annotation records and 200
// conversations of 20 messages, through the real stores. Each must take
// under 200 ms (file write and read included).
#include "BenchSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/backup/DataExportService.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/Log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace tessarine;

namespace {

// The members are built in the order they are declared and destroyed in reverse. The folder
// therefore comes first and outlives the stores writing into it, and the boxes and the database
// exist before the services that keep pointers to them. Moving a member up can hand a service
// something not yet built.
struct Stores
{
    QTemporaryDir dir;
    BoxStore boxes{dir.path()};
    BibleDatabase db{dir.path() + QStringLiteral("/tessarine.db"), bench::assetsDir(), boxes.defaultBox()};
    ProgressService progress{boxes.open(QStringLiteral("chapter_progress")), &db};
    VerseActionProvider verseActions{boxes.open(QStringLiteral("verse_actions")), &db};
    AchievementService achievements{boxes.defaultBox(), &progress, &verseActions};
    ChatService chats{boxes.open(QStringLiteral("chat_box"))};

    // Collects pointers to the members, so the result is valid only as long as this object lives.
    DataExportService::Stores all()
    {
        return {&verseActions, &chats, &progress, &achievements, boxes.open(QStringLiteral("chat_box"))};
    }

    // Fills the stores with the same data on each run, computed from the loop counters, so that
    // timings of different runs can be compared.
    void fill()
    {
        QList<VerseActionProvider::Entry> entries;
        for (int i = 0; i < 2000; ++i) {
            // Thirty verses to a chapter keep the keys distinct: i = 0 gives Psalms|1|1, i = 30
            // gives Psalms|2|1 and the last, i = 1999, gives Psalms|67|20.
            const int chapter = 1 + i / 30;
            const int verse = 1 + i % 30;
            const QString key = QStringLiteral("Psalms|%1|%2").arg(chapter).arg(verse);
            // The remainders mix the kinds of record: two in three have a colour, every second is
            // a bookmark and every fifth has a note. Record 0 has a note and a bookmark but a null
            // colour; record 1 has a colour alone.
            const QJsonObject json{
                {QStringLiteral("book"), QStringLiteral("Psalms")},
                {QStringLiteral("chapter"), chapter},
                {QStringLiteral("verses"), QJsonArray{verse}},
                {QStringLiteral("highlightColor"), i % 3 ? QJsonValue(QStringLiteral("#03c93e")) : QJsonValue()},
                {QStringLiteral("isBookmarked"), i % 2 == 0},
                {QStringLiteral("note"), i % 5 ? QJsonValue() : QJsonValue(QStringLiteral("A note on this verse, ") + key)},
                {QStringLiteral("tags"), QJsonArray{QStringLiteral("praise"), QStringLiteral("study")}},
                {QStringLiteral("savedVerseText"),
                 QStringLiteral("Praise ye the LORD{H3068}. Praise, O ye servants{H5650} of the LORD{H3068}, praise "
                                "the name{H8034} of the LORD{H3068}.")},
                {QStringLiteral("translationKey"), QStringLiteral("KJV")},
            };
            entries.append({key, *VerseAction::fromJson(json)});
        }
        verseActions.importActions(entries);

        QList<ChatSession> sessions;
        const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
        for (int s = 0; s < 200; ++s) {
            QList<ChatMessage> messages;
            // Conversations start an hour apart and their messages follow at one-minute steps,
            // user first: message 2 of conversation 1 is the user's, at 09:02.
            for (int m = 0; m < 20; ++m)
                messages.append(ChatMessage(m % 2 ? QStringLiteral("assistant") : QStringLiteral("user"),
                                            QStringLiteral("Message %1 of conversation %2: **In the beginning** God "
                                                           "created the heaven and the earth; __why__ does it say so?")
                                                .arg(m)
                                                .arg(s),
                                            start.addSecs(s * 3600 + m * 60)));
            // The id is a time in milliseconds, moved on by one second per conversation, so no two
            // of the 200 share an id.
            sessions.append(ChatSession(QString::number(start.addSecs(s).toMSecsSinceEpoch()), QStringLiteral("John"),
                                        3, 16, start, start.addSecs(s * 3600), messages,
                                        ChatSession::makeTitle(QStringLiteral("John"), 3, 16)));
        }
        chats.importSessions(sessions);
        for (int c = 1; c <= 150; ++c)
            progress.markChapterCompleted(18, c);
    }
};

// Both benchmarks and all their repetitions share one set of stores, built and filled on the first
// call. The comma expression runs fill() once, as part of initialising the second static.
Stores &stores()
{
    static Stores s;
    static bool filled = (s.fill(), true);
    (void)filled;
    return s;
}

// Turns the service's callback into a return value by running an event loop until done is called.
// The callback has to come after exec() has started, since quit() has no effect on a loop that is
// not yet running.
bool wait(DataExportService &service, bool exporting, const QString &path)
{
    QEventLoop loop;
    bool ok = false;
    auto done = [&](bool result) {
        ok = result;
        loop.quit();
    };
    if (exporting)
        service.exportData(path, done);
    else
        service.importData(path, {}, done);
    loop.exec();
    return ok;
}

void exportBackup(benchmark::State &state)
{
    // The first call to stores() fills them here, before the timed loop, so the filling is not
    // measured.
    DataExportService service(stores().all(), QStringLiteral("a password"));
    const QString path = stores().dir.path() + QStringLiteral("/bench.tsn");
    for (auto _ : state) {
        if (!wait(service, true, path))
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(exportBackup)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void importBackup(benchmark::State &state)
{
    // Imports into the stores the backup was taken from, which already hold the same records and
    // conversations.
    DataExportService service(stores().all(), QStringLiteral("a password"));
    const QString path = stores().dir.path() + QStringLiteral("/bench.tsn");
    // Writes its own file, so this benchmark also works when a filter leaves exportBackup out.
    if (!wait(service, true, path)) {
        state.SkipWithError("export failed");
        return;
    }
    for (auto _ : state) {
        if (!wait(service, false, path))
            state.SkipWithError("import failed");
    }
    // Counted after the last import, so the table shows how much the stores hold once the same
    // backup has been read repeatedly.
    state.counters["records"] = double(stores().verseActions.actions().size());
    state.counters["conversations"] = double(stores().chats.sessionCount());
}
BENCHMARK(importBackup)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setLogSink({});
    // No product/floor pairs: the limit here is a fixed time, checked below, and the reporter just
    // collects the medians.
    bench::RatioReporter reporter({});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // These names contain the iteration and repetition counts registered above; changing a count
    // there means changing the name here, or time() returns -1.
    const double exportMs = reporter.time("exportBackup/iterations:10/repeats:3");
    const double importMs = reporter.time("importBackup/iterations:10/repeats:3");
    // The -1 of a benchmark that did not run fails the check, so running just one of the two with
    // a filter ends with exit code 1.
    const bool ok = exportMs >= 0 && exportMs < 200 && importMs >= 0 && importMs < 200;
    std::printf("\nexport median %.1f ms, import median %.1f ms (bar 200 ms each) %s\n", exportMs, importMs,
                ok ? "OK" : "OVER");
    return ok ? 0 : 1;
}
