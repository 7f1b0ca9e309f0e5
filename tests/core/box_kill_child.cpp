// Helper process for tst_keyvaluebox.
//
//   box_kill_child loop <folder>          writes chat_box states until killed
//   box_kill_child exit <folder> <count>  writes <count> states, returns from main
//
// State i is {"counter": i, "payload": payloadFor(i)}, stored under the key
// "state". Payload lengths vary so consecutive documents differ in size and a
// torn file cannot pass for a whole one. tst_keyvaluebox.cpp has the same
// payloadFor(); the two must agree.

#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr qint64 kLoopLimitMs = 30000; // an orphaned child must not run forever

QString payloadFor(qint64 i)
{
    return QString(int((i * 7919) % 30000) + 1, QChar(char16_t(0x03b1 + i % 24)));
}

QJsonObject stateFor(qint64 i)
{
    return QJsonObject{{QStringLiteral("counter"), i}, {QStringLiteral("payload"), payloadFor(i)}};
}

int runLoop(const QString &folder)
{
    tessarine::BoxStore store(folder);
    tessarine::KeyValueBox *box = store.open(QStringLiteral("chat_box"));
    const QJsonValue previous = box->read(QStringLiteral("state"));
    qint64 i = previous.isObject() ? previous.toObject().value(QStringLiteral("counter")).toInteger() + 1 : 0;

    // One state is on disk before the parent starts its clock, so every kill
    // finds a document to check.
    box->write(QStringLiteral("state"), stateFor(i));
    if (!box->flush())
        return 2;
    std::printf("ready %lld\n", static_cast<long long>(i));
    std::fflush(stdout);

    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kLoopLimitMs) {
        ++i;
        box->write(QStringLiteral("state"), stateFor(i));
        // Mostly let writes pile up and coalesce; now and then wait, so the
        // writer is caught both idle and mid-write.
        if (i % 4 == 0)
            box->flush();
    }
    return 3;
}

int runExit(const QString &folder, qint64 count)
{
    tessarine::BoxStore store(folder);
    store.openAll();
    tessarine::KeyValueBox *chat = store.open(QStringLiteral("chat_box"));
    for (qint64 i = 0; i < count; ++i)
        chat->write(QStringLiteral("state"), stateFor(i));
    QStringList all = tessarine::BoxStore::namedBoxes();
    all.prepend(QString::fromLatin1(tessarine::BoxStore::kDefaultBoxName));
    for (const QString &name : all)
        store.open(name)->write(QStringLiteral("last"), count - 1);
    // No flush: the store's destructor must put all of it on disk.
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "loop") == 0)
        return runLoop(QString::fromLocal8Bit(argv[2]));
    if (argc >= 4 && std::strcmp(argv[1], "exit") == 0)
        return runExit(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]));
    std::fprintf(stderr, "usage: box_kill_child loop <folder> | exit <folder> <count>\n");
    return 1;
}
