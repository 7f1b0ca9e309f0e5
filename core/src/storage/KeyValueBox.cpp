#include "tessarine/storage/KeyValueBox.h"

#include "storage/BoxWriter.h"
#include "tessarine/chat/OrderedJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <simdjson.h>

namespace tessarine {
namespace {

// A document cannot hold undefined; a key written with it stays present.
QJsonValue storable(const QJsonValue &value)
{
    return value.isUndefined() ? QJsonValue() : value;
}

// One JSON value as Qt reads it, or undefined when text is not one.
QJsonValue parsedValue(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return wrapped.array().first();
}

// Whether text is one JSON value. simdjson checks a large document in a
// fraction of the time Qt takes to build it; what it refuses is asked of
// Qt's own parser, which has the last word.
bool isOneJsonValue(const QByteArray &text)
{
    simdjson::dom::parser parser;
    const simdjson::padded_string padded(text.constData(), size_t(text.size()));
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) == simdjson::SUCCESS)
        return true;
    return !parsedValue(text).isUndefined();
}

} // namespace

KeyValueBox::KeyValueBox(QString name, QJsonObject content, QHash<QString, QByteArray> texts, BoxWriter *writer)
    : m_name(std::move(name))
    , m_content(std::move(content))
    , m_texts(std::move(texts))
    , m_writer(writer)
{
}

void KeyValueBox::materialize(const QString &key) const
{
    if (!m_unparsed.remove(key))
        return;
    const QJsonValue value = parsedValue(m_texts.value(key));
    m_content.insert(key, value.isUndefined() ? QJsonValue() : value);
}

void KeyValueBox::materializeAll() const
{
    const QSet<QString> keys = m_unparsed;
    for (const QString &key : keys)
        materialize(key);
}

QJsonValue KeyValueBox::read(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    materialize(key);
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
        materialize(key);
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
    if (!isOneJsonValue(text))
        return false;
    storeJsonText(key, text);
    return true;
}

void KeyValueBox::writeSerializedJsonText(const QString &key, const QByteArray &text)
{
    storeJsonText(key, text);
}

void KeyValueBox::storeJsonText(const QString &key, const QByteArray &text)
{
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_texts.constFind(key);
        if (it != m_texts.constEnd() && *it == text)
            return;
        m_content.insert(key, QJsonValue());
        m_texts.insert(key, text);
        m_unparsed.insert(key);
        schedulePersist();
    }
    emit changed(key);
}

bool KeyValueBox::writeIfNull(const QString &key, const QJsonValue &value)
{
    const QJsonValue stored = storable(value);
    {
        std::lock_guard lock(m_mutex);
        materialize(key);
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
        m_unparsed.remove(key);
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
        m_unparsed.clear();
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
    materializeAll();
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
