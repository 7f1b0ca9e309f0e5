#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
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
    // The name given to BoxStore::open(); the document is "<name>.json".
    QString name() const { return m_name; }

    // The stored value; QJsonValue::Null when the key is absent or was written
    // as null (use hasData() to tell the two apart).
    QJsonValue read(const QString &key) const;

    // Whether the key is present (a key written as null is present).
    bool hasData(const QString &key) const;

    // Replaces the value in memory and queues the box's document for writing.
    // Undefined is stored as null. Writing the value already stored does
    // nothing (no signal, no file write).
    void write(const QString &key, const QJsonValue &value);

    // The stored value as compact JSON text, with the keys of every object
    // inside in the order they were written or loaded in (read() gives
    // objects whose keys are sorted); "null" when the key is absent.
    QByteArray readJsonText(const QString &key) const;

    // Stores the one JSON value in text as write() does, and writes it to
    // disk with its keys in text's order. Returns false, changing nothing,
    // when text is not one JSON value.
    bool writeJsonText(const QString &key, const QByteArray &text);

    // writeJsonText() for text this program serialised itself, which is
    // not checked: a large document written on every change is then
    // neither checked nor parsed on the writer's thread (it is parsed when
    // first read).
    void writeSerializedJsonText(const QString &key, const QByteArray &text);

    // Writes only when the key is absent or null; returns whether the box
    // changed (false when the key holds a value, or holds null and value is
    // null).
    bool writeIfNull(const QString &key, const QJsonValue &value);

    // Removes one key; persisted like write().
    void remove(const QString &key);

    // Removes every key and persists the empty box (even one already empty).
    // Emits changed() once per removed key.
    void erase();

    // A copy of the whole document.
    QJsonObject snapshot() const;

    // For a box whose stored document was only partly usable: before the
    // document is next replaced, the file as it is then is copied to
    // "<name>.json.kept-<timestamp>" (a name no file has yet). While that
    // copy cannot be made the box is not written; such a write counts as
    // failed. The request is done once one copy is made.
    void keepOriginalBeforeNextWrite();

    // Blocks until every write made so far is on disk; false when the last
    // persist failed (the error is logged) or the store had already shut
    // down.
    bool flush();

signals:
    // Emitted after a key changes, on the thread that wrote it, outside the
    // box's lock (a slot may read or write the box).
    void changed(const QString &key);
    // The document was written to disk (emitted on the writer's thread).
    void persisted();
    // Writing the document failed (emitted on the writer's thread); memory
    // keeps every change and the next write of the box carries them all.
    void persistFailed(const QString &reason);

private:
    friend class BoxStore;
    friend class BoxWriter;
    // texts: the ordered JSON text of members whose order read() loses.
    KeyValueBox(QString name, QJsonObject content, QHash<QString, QByteArray> texts, BoxWriter *writer);
    // Bumps the version and marks the box dirty; called with m_mutex held.
    void schedulePersist();
    // The document as file bytes and the version it holds, taken under the
    // lock so the writer never shares a container with another thread.
    QByteArray serializedDocument(quint64 *version) const;
    // The writer's side of keepOriginalBeforeNextWrite().
    bool originalToBeKept() const;
    void originalKept();

    // What both text writes share once the text is known to be one value.
    void storeJsonText(const QString &key, const QByteArray &text);
    // Parses the value of a key written as text and not yet read; called
    // with m_mutex held.
    void materialize(const QString &key) const;
    void materializeAll() const;

    const QString m_name;
    mutable std::mutex m_mutex;
    // A key written as text holds null here until it is first read, so a
    // large document written often is parsed only when someone reads it.
    mutable QJsonObject m_content;
    // Values whose key order must survive: their JSON text as last written
    // or loaded. A key written through write() loses its entry.
    QHash<QString, QByteArray> m_texts;
    // Keys whose m_content value is still to be parsed from m_texts.
    mutable QSet<QString> m_unparsed;
    quint64 m_version = 0;
    bool m_keepOriginal = false;
    BoxWriter *m_writer;
};

} // namespace tessarine
