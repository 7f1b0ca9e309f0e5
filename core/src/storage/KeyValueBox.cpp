#include "tessarine/storage/KeyValueBox.h"

#include "storage/BoxWriter.h"

#include <QJsonDocument>

namespace tessarine {
namespace {

// A document cannot hold undefined; a key written with it stays present.
QJsonValue storable(const QJsonValue &value)
{
    return value.isUndefined() ? QJsonValue() : value;
}

} // namespace

KeyValueBox::KeyValueBox(QString name, QJsonObject content, BoxWriter *writer)
    : m_name(std::move(name))
    , m_content(std::move(content))
    , m_writer(writer)
{
}

QJsonValue KeyValueBox::read(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_content.constFind(key);
    return it == m_content.constEnd() ? QJsonValue() : it.value();
}

bool KeyValueBox::hasData(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_content.contains(key);
}

void KeyValueBox::write(const QString &key, const QJsonValue &value)
{
    const QJsonValue stored = storable(value);
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_content.constFind(key);
        if (it != m_content.constEnd() && it.value() == stored)
            return;
        m_content.insert(key, stored);
        schedulePersist();
    }
    emit changed(key);
}

bool KeyValueBox::writeIfNull(const QString &key, const QJsonValue &value)
{
    const QJsonValue stored = storable(value);
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_content.constFind(key);
        const bool present = it != m_content.constEnd();
        if (present && !it.value().isNull())
            return false;
        if (present && stored.isNull())
            return false;
        m_content.insert(key, stored);
        schedulePersist();
    }
    emit changed(key);
    return true;
}

void KeyValueBox::remove(const QString &key)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_content.contains(key))
            return;
        m_content.remove(key);
        schedulePersist();
    }
    emit changed(key);
}

void KeyValueBox::erase()
{
    QStringList removed;
    {
        std::lock_guard lock(m_mutex);
        removed = m_content.keys();
        m_content = QJsonObject();
        // Persisted even when already empty, so the file on disk is "{}"
        // afterwards whatever it held before.
        schedulePersist();
    }
    for (const QString &key : std::as_const(removed))
        emit changed(key);
}

QJsonObject KeyValueBox::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_content;
}

void KeyValueBox::keepOriginalBeforeNextWrite()
{
    std::lock_guard lock(m_mutex);
    m_keepOriginal = true;
}

bool KeyValueBox::originalToBeKept() const
{
    std::lock_guard lock(m_mutex);
    return m_keepOriginal;
}

void KeyValueBox::originalKept()
{
    std::lock_guard lock(m_mutex);
    m_keepOriginal = false;
}

bool KeyValueBox::flush()
{
    quint64 version = 0;
    {
        std::lock_guard lock(m_mutex);
        version = m_version;
    }
    return m_writer->waitFor(this, version);
}

void KeyValueBox::schedulePersist()
{
    // Marking dirty under m_mutex means the writer, which reads the document
    // only after taking the box from its queue, always sees this change.
    ++m_version;
    m_writer->enqueue(this);
}

QByteArray KeyValueBox::serializedDocument(quint64 *version) const
{
    std::lock_guard lock(m_mutex);
    *version = m_version;
    return QJsonDocument(m_content).toJson(QJsonDocument::Indented);
}

} // namespace tessarine
