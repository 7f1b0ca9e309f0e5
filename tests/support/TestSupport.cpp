#include "TestSupport.h"

#include "tessarine/backup/BackupCrypto.h"
#include "tessarine/backup/DataExportService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

SmallMount::SmallMount(qint64 bytes)
{
    if (geteuid() != 0) {
        m_reason = QStringLiteral("mounting a small file system needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tessarine-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData())
        != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallMount::~SmallMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallMount::makeReadOnly()
{
    return m_mounted
           && ::mount("tessarine-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                      MS_REMOUNT | MS_RDONLY, nullptr)
                  == 0;
}

bool SmallMount::fill()
{
    QFile filler(m_dir.path() + QStringLiteral("/.filler"));
    // Unbuffered, so a write that does not fit fails here and not at close.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(64 * 1024, '\0');
    while (filler.write(block) == block.size()) {
    }
    // Then the last bytes that still fit.
    while (filler.write(block.constData(), 512) == 512) {
    }
    return true;
}

} // namespace tessarine::testing
