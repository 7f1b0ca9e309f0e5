#include "tessarine/storage/KeyValueBox.h"

#include "storage/BoxWriter.h"
#include "tessarine/chat/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tessarine {
namespace {

// A document cannot hold undefined; a key written with it stays present.
QJsonValue storable(const QJsonValue &value)
{
    return value.isUndefined() ? QJsonValue() : value;
}

} // namespace

KeyValueBox::KeyValueBox(QString name, QJsonObject content, QHash<QString, QByteArray> texts, BoxWriter *writer)
    : m_name(std::move(name))
    , m_content(std::move(content))
    , m_texts(std::move(texts))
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
        m_texts.remove(key);
        schedulePersist();
    }
    emit changed(key);
}

QByteArray KeyValueBox::readJsonText(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    const auto text = m_texts.constFind(key);
    if (text != m_texts.constEnd())
        return *text;
    return OrderedJson::value(m_content.value(key));
}

bool KeyValueBox::writeJsonText(const QString &key, const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return false;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_texts.constFind(key);
        if (it != m_texts.constEnd() && *it == text)
            return true;
        m_content.insert(key, wrapped.array().first());
        m_texts.insert(key, text);
        schedulePersist();
    }
    emit changed(key);
    return true;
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
        m_texts.remove(key);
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
        m_texts.remove(key);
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
        m_texts.clear();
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
    // One member a line; values kept as text keep their order, the others
    // are written as Qt orders them.
    QByteArray out("{");
    for (auto it = m_content.constBegin(); it != m_content.constEnd(); ++it) {
        out += it == m_content.constBegin() ? "\n    " : ",\n    ";
        out += OrderedJson::value(it.key()) + ": ";
        const auto text = m_texts.constFind(it.key());
        out += text != m_texts.constEnd() ? *text : OrderedJson::value(it.value());
    }
    out += m_content.isEmpty() ? "}\n" : "\n}\n";
    return out;
}

} // namespace tessarine
