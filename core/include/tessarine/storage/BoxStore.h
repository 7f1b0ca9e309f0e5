#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>

class QThread;

namespace tessarine {

class KeyValueBox;
class BoxWriter;

// Owns the key-value boxes of one folder and the single background writer
// that persists them. Each box is the file "<name>.json" in the folder; the
// default box is "default.json". Destroying the store flushes every pending
// write.
class BoxStore
{
public:
    // The eight named boxes, in the order the application opens them.
    static const QStringList &namedBoxes();
    static constexpr const char *kDefaultBoxName = "default";

    // Creates the folder when missing (a failure is logged; writes then fail
    // and are logged too) and starts the writer thread.
    explicit BoxStore(QString folder);
    // Writes everything still pending, stops the writer thread, then frees
    // the boxes; no box pointer may be used afterwards.
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    // Loads the box's document (or starts empty) the first time; returns the
    // same instance on every later call. May be called from any thread; the
    // box belongs to the thread that made the store either way. A document
    // that cannot be read or parsed is renamed
    // "<name>.json.corrupt-<timestamp>", logged, and the box starts empty.
    // Never returns null.
    KeyValueBox *open(const QString &name);

    // Opens the default box and the eight named boxes, in that order.
    void openAll();

    // The box "default"; see open().
    KeyValueBox *defaultBox() { return open(QString::fromLatin1(kDefaultBoxName)); }

    // The folder given at construction.
    QString folder() const { return m_folder; }
    // The file of box name: "<folder>/<name>.json". Does not open the box.
    QString pathFor(const QString &name) const;

    // Blocks until every box's pending writes are on disk (failures are
    // logged by the writer).
    void flushAll();

private:
    QString m_folder;
    QThread *m_owner; // the thread every box belongs to
    std::mutex m_mutex; // guards m_boxes; open() may be called from any thread
    std::unique_ptr<BoxWriter> m_writer;
    std::map<QString, std::unique_ptr<KeyValueBox>> m_boxes;
};

} // namespace tessarine
