#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace tessarine::testing
