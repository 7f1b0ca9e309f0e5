// Whole backup imports through DataExportService::importData over real
// stores in a temporary folder. The bytes are the decrypted payload: the
// target seals them under the default key as a backup file would be, so the
// engine spends its time on the payload rather than on AES.
//
// Invariants:
// - an import that fails (damaged, wrong, newer) changes no box at all:
//   every record is checked before any store is cleared;
// - an import that succeeds was a payload DataExportModel accepts.

#include "FuzzSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/backup/BackupCrypto.h"
#include "tessarine/backup/DataExportModel.h"
#include "tessarine/backup/DataExportService.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThreadPool>

#include <map>
#include <optional>

using namespace tessarine;

namespace {

// Stores that live for the whole run; each import starts from whatever the
// previous one left, which is as good a "before" as any.
struct World
{
    World()
        : boxes(dir.filePath(QStringLiteral("boxes"))),
          progress(boxes.open(QString::fromLatin1(ProgressService::kBoxName))),
          verseActions(boxes.open(QStringLiteral("verse_actions")), nullptr),
          achievements(boxes.defaultBox(), &progress, &verseActions),
          chats(boxes.open(QStringLiteral("chat_box"))),
          service({&verseActions, &chats, &progress, &achievements, boxes.open(QStringLiteral("chat_box"))},
                  std::nullopt)
    {
        boxes.openAll();
        verseActions.applyNoteToVerse(QStringLiteral("John"), 3, 16, QStringLiteral("kept unless replaced"));
        progress.markChapterCompleted(42, 3);
        chats.createNewSession(QStringLiteral("John"), 3, 16);
        chats.addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("Why?"));
    }

    std::map<QString, QJsonObject> snapshot()
    {
        std::map<QString, QJsonObject> all;
        for (const QString &name : BoxStore::namedBoxes())
            all[name] = boxes.open(name)->snapshot();
        all[QString::fromLatin1(BoxStore::kDefaultBoxName)] = boxes.defaultBox()->snapshot();
        return all;
    }

    QTemporaryDir dir;
    BoxStore boxes;
    ProgressService progress;
    VerseActionProvider verseActions;
    AchievementService achievements;
    ChatService chats;
    DataExportService service;
};

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_backup_import";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

bool writeSealed(const QString &path, const QByteArray &payload)
{
    static const QByteArray iv(BackupCrypto::kIvSize, '\x11');
    const auto sealed = BackupCrypto::encrypt(payload, DataExportService::getKey(std::nullopt), iv);
    FUZZ_CHECK(sealed.isOk());
    QFile file(path);
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("iv"), QString::fromLatin1(iv.toBase64())},
                                                       {QStringLiteral("data"), QString::fromLatin1(sealed->toBase64())},
                                                       {QStringLiteral("passwordProtected"), false}})
                                 .toJson(QJsonDocument::Compact);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    tessarine::fuzz::silenceLogs();
    application();
    static World world;

    const QByteArray payload(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = world.dir.filePath(QStringLiteral("backup.tsn"));
    FUZZ_CHECK(writeSealed(path, payload));

    DataExportService::setImportRefusedAsNewer(false);
    const auto before = world.snapshot();
    std::optional<bool> outcome;
    world.service.importData(path, {}, [&](bool ok) { outcome = ok; });
    QElapsedTimer waited;
    waited.start();
    while (!outcome) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        FUZZ_CHECK(waited.elapsed() < 20000);
    }

    if (!*outcome) {
        FUZZ_CHECK(world.snapshot() == before);
        return 0;
    }
    FUZZ_CHECK(!DataExportService::importRefusedAsNewer());
    FUZZ_CHECK(DataExportModel::fromJson(QString::fromUtf8(payload).toUtf8()).isOk());
    return 0;
}
