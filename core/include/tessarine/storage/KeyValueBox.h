#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <mutex>

namespace tessarine {

class BoxWriter;

// A named persistent store of text keys to JSON values, one JSON document per
// box. Reads are served from memory; writes change memory at once and are
// persisted off the calling thread, in the order made. Safe to use from any
// thread. Boxes are owned by their BoxStore and live as long as it does.
class KeyValueBox : public QObject
{
    Q_OBJECT

public:
    QString name() const { return m_name; }

    // The stored value; QJsonValue::Null when the key is absent or was written
    // as null (use hasData() to tell the two apart).
    QJsonValue read(const QString &key) const;

    // Whether the key is present (a key written as null is present).
    bool hasData(const QString &key) const;

    // Replaces the value in memory and queues the box's document for writing.
    void write(const QString &key, const QJsonValue &value);

    // Writes only when the key is absent or null; returns whether it wrote.
    bool writeIfNull(const QString &key, const QJsonValue &value);

    // Removes one key; persisted like write().
    void remove(const QString &key);

    // Removes every key and persists the empty box.
    void erase();

    // A copy of the whole document.
    QJsonObject snapshot() const;

    // Blocks until every write made so far is on disk; false when the last
    // persist failed (the error is logged).
    bool flush();

signals:
    // Emitted after a key changes, on the thread that wrote it.
    void changed(const QString &key);

private:
    friend class BoxStore;
    KeyValueBox(QString name, QJsonObject content, BoxWriter *writer);
    void schedulePersist();

    const QString m_name;
    mutable std::mutex m_mutex;
    QJsonObject m_content;
    quint64 m_version = 0;
    BoxWriter *m_writer;
};

} // namespace tessarine
