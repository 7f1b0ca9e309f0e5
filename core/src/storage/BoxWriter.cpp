#include "storage/BoxWriter.h"

#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tessarine {
namespace {

constexpr int kMaxAsideAttempts = 1000;

#ifdef Q_OS_UNIX
// The rename is only durable once the folder entry itself is on disk.
void syncFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

} // namespace

BoxWriter::BoxWriter(QString folder)
    : m_folder(std::move(folder))
    , m_thread([this] { run(); })
{
}

BoxWriter::~BoxWriter()
{
    stop();
}

QString BoxWriter::pathFor(const QString &name) const
{
    return QDir(m_folder).filePath(name + QStringLiteral(".json"));
}

void BoxWriter::enqueue(KeyValueBox *box)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_stopped) {
            BoxState &state = m_boxes[box];
            if (!state.dirty) {
                state.dirty = true;
                m_order.push_back(box);
            }
            m_wake.notify_one();
            return;
        }
    }
    logLine(QStringLiteral("⚠️ Box \"%1\" changed after its store shut down; the change is not saved").arg(box->name()));
}

bool BoxWriter::waitFor(const KeyValueBox *box, quint64 version)
{
    std::unique_lock lock(m_mutex);
    const auto it = m_boxes.find(box);
    if (it == m_boxes.end())
        return true; // never changed, nothing to wait for
    const BoxState &state = it->second;
    m_written.wait(lock, [&] { return state.writtenVersion >= version || m_stopped; });
    return state.writtenVersion >= version && state.lastWriteOk;
}

bool BoxWriter::flushAll()
{
    std::unique_lock lock(m_mutex);
    m_written.wait(lock, [this] { return (m_order.empty() && m_inFlight == 0) || m_stopped; });
    return m_order.empty()
           && std::all_of(m_boxes.begin(), m_boxes.end(), [](const auto &entry) { return entry.second.lastWriteOk; });
}

void BoxWriter::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void BoxWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_order.empty() || m_stopping; });
        if (m_order.empty())
            break;
        KeyValueBox *box = m_order.front();
        m_order.pop_front();
        BoxState &state = m_boxes[box];
        state.dirty = false;
        const quint64 alreadyWritten = state.lastWriteOk ? state.writtenVersion : 0;
        ++m_inFlight;
        lock.unlock();

        // Never take the box's lock while holding ours: callers hold theirs
        // when they enqueue.
        quint64 version = 0;
        const QByteArray bytes = box->serializedDocument(&version);
        Status status = Status::ok();
        // A change made while the previous write ran is already in the
        // document that write took; writing it again would change nothing.
        if (version != alreadyWritten) {
            const QString path = pathFor(box->name());
            status = keepOriginalIfAsked(box, path);
            if (status)
                status = writeDocument(path, bytes);
            if (!status)
                logLine(QStringLiteral("❌ Could not save %1: %2").arg(QDir::toNativeSeparators(path), status.message()));
        }

        lock.lock();
        --m_inFlight;
        state.writtenVersion = std::max(state.writtenVersion, version);
        state.lastWriteOk = status.isOk();
        m_written.notify_all();
        if (version != alreadyWritten) {
            // Outside our lock and after the state is settled, so a slot may
            // write to the box or wait for it.
            lock.unlock();
            if (status)
                emit box->persisted();
            else
                emit box->persistFailed(status.message());
            lock.lock();
        }
    }
    // Set by this thread under the lock, so an enqueue either lands before the
    // last drain or sees m_stopped.
    m_stopped = true;
    m_written.notify_all();
}

Status BoxWriter::keepOriginalIfAsked(KeyValueBox *box, const QString &path)
{
    if (!box->originalToBeKept())
        return Status::ok();
    // Without the copy the write would destroy the only trace of what the box
    // could not read, so it does not happen.
    if (QFileInfo::exists(path) && keepAside(path, QStringLiteral("kept"), Aside::Copy).isEmpty())
        return Status::error(QStringLiteral("cannot keep a copy of the document as it was before this write"));
    box->originalKept();
    return Status::ok();
}

QString BoxWriter::keepAside(const QString &path, const QString &label, Aside mode)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + u'.' + label + u'-' + stamp;
    for (int n = 0; n < kMaxAsideAttempts; ++n) {
        const QString candidate = n == 0 ? base : base + QLatin1Char('-') + QString::number(n);
        // QFile refuses an existing target itself; the check only tells a
        // taken name apart from a rename or copy that cannot work at all.
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        if (mode == Aside::Move ? QFile::rename(path, candidate) : QFile::copy(path, candidate))
            return candidate;
        if (!QFileInfo::exists(candidate))
            return QString();
    }
    return QString();
}

Status BoxWriter::writeDocument(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target on commit; a crash before the rename leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::error(QStringLiteral("cannot create a temporary file: %1").arg(file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Status::error(QStringLiteral("cannot write: %1").arg(reason));
    }
#ifdef Q_OS_UNIX
    // The data must be on disk before the rename makes it the document, or a
    // power loss could leave a renamed but empty file.
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return Status::error(QStringLiteral("cannot sync the temporary file: %1").arg(reason));
    }
#endif
    if (!file.commit())
        return Status::error(QStringLiteral("cannot replace the document: %1").arg(file.errorString()));
#ifdef Q_OS_UNIX
    syncFolder(QFileInfo(path).absolutePath());
#endif
    return Status::ok();
}

} // namespace tessarine
