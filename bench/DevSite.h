/*
 * Starts the development site as a child process and fetches files from it for the benchmarks. The
 * constructor blocks until the site has printed its address or has ended, so base() is final once
 * the object exists. httpGet turns Qt's asynchronous request into a blocking call by running a
 * local event loop.
 */
#pragma once

#include "BenchSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace tessarine::bench {

// The development site on a free loopback port for the whole run: the
// tessarine-devsite beside the benchmark, or $TESSARINE_DEVSITE_EXE.
class DevSite
{
public:
    DevSite()
    {
        QString exe = qEnvironmentVariable("TESSARINE_DEVSITE_EXE");
        if (exe.isEmpty())
            exe = QCoreApplication::applicationDirPath() + QStringLiteral("/tessarine-devsite");
        // The site's error output goes straight to ours; its standard output stays readable here,
        // because the address arrives on it.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Port 0 lets the system choose a free port, which is why the address must be read back.
        m_process.start(exe, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--assets"),
                              assetsDir(), QStringLiteral("--quiet")});
        if (!m_process.waitForStarted(10000))
            return;
        // Ends on a complete line or when the process exits, whichever comes first.
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        if (line.startsWith(QLatin1String("Listening on ")))
            m_base = line.mid(13);
    }
    ~DevSite()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    DevSite(const DevSite &) = delete;
    DevSite &operator=(const DevSite &) = delete;

    // "http://127.0.0.1:<port>", or "" when the site did not start.
    QString base() const { return m_base; }

private:
    QProcess m_process;
    QString m_base;
};

// One GET to completion, read as it streams; empty on failure.
inline QByteArray httpGet(QNetworkAccessManager &network, const QString &url)
{
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    QByteArray body;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { body += reply->readAll(); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Picks up bytes that arrived after the last readyRead was handled.
    body += reply->readAll();
    const bool ok = reply->error() == QNetworkReply::NoError;
    delete reply;
    return ok ? body : QByteArray();
}

} // namespace tessarine::bench
