#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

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

    explicit BoxStore(QString folder);
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    // Loads the box's document (or starts empty) the first time; returns the
    // same instance on every later call. A document that cannot be read or
    // parsed is renamed "<name>.json.corrupt-<timestamp>", logged, and the
    // box starts empty. Never returns null.
    KeyValueBox *open(const QString &name);

    // The default box and the eight named boxes.
    void openAll();

    KeyValueBox *defaultBox() { return open(QString::fromLatin1(kDefaultBoxName)); }

    QString folder() const { return m_folder; }
    QString pathFor(const QString &name) const;

    // Blocks until every box's pending writes are on disk.
    void flushAll();

private:
    QString m_folder;
    std::unique_ptr<BoxWriter> m_writer;
    std::map<QString, std::unique_ptr<KeyValueBox>> m_boxes;
};

} // namespace tessarine
