#include "TestSupport.h"

#include "tessarine/backup/BackupCrypto.h"
#include "tessarine/backup/DataExportService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace tessarine::testing {

QString buildAssetsDir()
{
    const QByteArray env = qgetenv("TESSARINE_ASSETS_DIR");
    return env.isEmpty() ? QStringLiteral(TESSARINE_BUILD_ASSETS_DIR) : QString::fromLocal8Bit(env);
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

bool writeSealedBackup(const QString &path, const QByteArray &payload, const std::optional<QString> &password)
{
    const QByteArray iv = BackupCrypto::randomIv();
    const auto sealed = BackupCrypto::encrypt(payload, DataExportService::getKey(password), iv);
    if (!sealed)
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly)
           && f.write(QJsonDocument(QJsonObject{{QStringLiteral("iv"), QString::fromLatin1(iv.toBase64())},
                                                {QStringLiteral("data"), QString::fromLatin1(sealed->toBase64())},
                                                {QStringLiteral("passwordProtected"), password.has_value()}})
                          .toJson())
                  > 0;
}

} // namespace tessarine::testing
