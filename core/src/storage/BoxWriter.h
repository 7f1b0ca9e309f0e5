#pragma once

#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace tessarine {

class KeyValueBox;

// The one background thread of a BoxStore that puts box documents on disk.
// A box only marks itself dirty; when its turn comes the thread takes the
// box's current document, so a burst of writes costs one file write and the
// last file written is always the newest state. Boxes are served in the order
// they became dirty, so a busy box cannot starve the others.
//
// The document is serialised under the box's own lock, on this thread: no Qt
// container is ever shared between a caller's thread and this one.
class BoxWriter
{
public:
    // Starts the thread that writes box documents into folder.
    explicit BoxWriter(QString folder);
    // Writes everything still dirty, then joins the thread.
    ~BoxWriter();
    BoxWriter(const BoxWriter &) = delete;
    BoxWriter &operator=(const BoxWriter &) = delete;

    // "<folder>/<name>.json".
    QString pathFor(const QString &name) const;

    // Marks box as changed; cheap, and safe to call with the box's lock held.
    // The box must outlive the writer's thread. After stop() the change is
    // not written (logged).
    void enqueue(KeyValueBox *box);

    // Blocks until a document of box at least as new as version has been
    // written; false when that last write failed (already logged) or the
    // writer stopped before getting to it.
    bool waitFor(const KeyValueBox *box, quint64 version);

    // Blocks until no box is dirty or being written; false when any box's
    // last write failed.
    bool flushAll();

    // Writes everything still dirty and joins the thread; call from one
    // thread only.
    void stop();

    // Durably replaces the file at path with bytes: a temporary file in the
    // same folder is written, synced and renamed over the old file, so the
    // path always holds either the old or the new document.
    static Status writeDocument(const QString &path, const QByteArray &bytes);

    enum class Aside { Move, Copy };
    // Puts the file at path out of the way as "<path>.<label>-<yyyyMMdd-HHmmss>",
    // with "-<n>" added when that name is taken: an earlier copy is never
    // replaced. Move renames the file, Copy leaves it in place. Returns the
    // new path, or "" when nothing could be moved or copied.
    static QString keepAside(const QString &path, const QString &label, Aside mode);

private:
    struct BoxState
    {
        bool dirty = false;
        quint64 writtenVersion = 0;
        bool lastWriteOk = true;
    };

    void run();
    // Copies the document aside first when the box asked for it; an error
    // when the copy could not be made (the write must not happen then).
    static Status keepOriginalIfAsked(KeyValueBox *box, const QString &path);

    const QString m_folder;
    std::mutex m_mutex;
    std::condition_variable m_wake;    // a box became dirty, or stop asked
    std::condition_variable m_written; // a write finished, or the thread ended
    std::map<const KeyValueBox *, BoxState> m_boxes;
    std::deque<KeyValueBox *> m_order; // dirty boxes, oldest first
    int m_inFlight = 0;
    bool m_stopping = false;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace tessarine
