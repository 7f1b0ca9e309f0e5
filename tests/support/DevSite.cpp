/*
 * Runs the development site as a child process and learns its address from the first line it
 * prints. The constructor blocks until that line arrives, the process ends or the time runs out.
 * m_baseUrl is set only on success, so an empty address marks a failed start.
 */
#include "DevSite.h"

#include "TestSupport.h"

#include <QElapsedTimer>

#include <cstdio>

namespace tessarine::testing {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 3000;

} // namespace

DevSite::DevSite() : m_process(std::make_unique<QProcess>())
{
    // The site's request log goes to the test's stderr, where a failing
    // test's output shows what the client actually asked for.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the system choose a free port, which is then known only from the line the site
    // prints.
    m_process->start(QStringLiteral(TESSARINE_DEVSITE_EXE),
                     {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                      QStringLiteral(TESSARINE_DEVSITE_DATA_DIR), QStringLiteral("--assets"), buildAssetsDir()});
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        std::fprintf(stderr, "DevSite: cannot start %s: %s\n", TESSARINE_DEVSITE_EXE,
                     qPrintable(m_process->errorString()));
        return;
    }

    QElapsedTimer timer;
    timer.start();
    while (!m_process->canReadLine()) {
        const qint64 left = kStartTimeoutMs - timer.elapsed();
        if (m_process->state() != QProcess::Running) {
            std::fprintf(stderr, "DevSite: %s exited with code %d before listening\n", TESSARINE_DEVSITE_EXE,
                         m_process->exitCode());
            return;
        }
        if (left <= 0) {
            std::fprintf(stderr, "DevSite: no \"Listening on\" line within %d ms\n", kStartTimeoutMs);
            return;
        }
        // Short waits let the loop look at the process state again; with 50 ms left it waits at
        // most 50.
        m_process->waitForReadyRead(int(qMin<qint64>(left, 200)));
    }
    const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
    static const QString kPrefix = QStringLiteral("Listening on ");
    if (!line.startsWith(kPrefix)) {
        std::fprintf(stderr, "DevSite: unexpected first line \"%s\"\n", qPrintable(line));
        return;
    }
    m_baseUrl = line.mid(kPrefix.size());
}

DevSite::~DevSite()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    // The site gets three seconds to end by itself before it is killed.
    m_process->terminate();
    if (!m_process->waitForFinished(kStopTimeoutMs)) {
        m_process->kill();
        m_process->waitForFinished(kStopTimeoutMs);
    }
}

bool DevSite::isRunning() const
{
    // A process can be running although its first line was refused, so the address is checked too.
    return m_process->state() == QProcess::Running && !m_baseUrl.isEmpty();
}

QString DevSite::baseUrl() const
{
    return m_baseUrl;
}

QString DevSite::url(const QString &path) const
{
    return m_baseUrl + path;
}

} // namespace tessarine::testing
