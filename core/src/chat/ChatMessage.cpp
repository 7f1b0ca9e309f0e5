/*
 * Holds one chat message and converts it to a JSON object, to JSON text and back. Both
 * constructors leave a valid timestamp, so the writers can take its milliseconds unchecked.
 * Reading goes through StoredFields and stops at the first field that fails, passing on its
 * message.
 */
#include "tessarine/chat/ChatMessage.h"

#include "tessarine/chat/OrderedJson.h"
#include "tessarine/chat/StoredFields.h"

namespace tessarine {

ChatMessage::ChatMessage()
    : m_timestamp(QDateTime::fromMSecsSinceEpoch(0))
{
}

// Rebuilding the time from epoch milliseconds holds it as local time; an invalid one becomes 0,
// the epoch.
ChatMessage::ChatMessage(QString role, QString content, QDateTime timestamp)
    : m_role(std::move(role))
    , m_content(std::move(content))
    , m_timestamp(QDateTime::fromMSecsSinceEpoch(timestamp.isValid() ? timestamp.toMSecsSinceEpoch() : 0))
{
}

QJsonObject ChatMessage::toMap() const
{
    return QJsonObject{
        {QStringLiteral("role"), m_role},
        {QStringLiteral("content"), m_content},
        {QStringLiteral("timestamp"), m_timestamp.toMSecsSinceEpoch()},
    };
}

// Keeps the key order listed here, which a QJsonObject would not.
QByteArray ChatMessage::toJsonText() const
{
    return OrderedJson::object({
        {"role", OrderedJson::value(m_role)},
        {"content", OrderedJson::value(m_content)},
        {"timestamp", OrderedJson::value(m_timestamp.toMSecsSinceEpoch())},
    });
}

// Missing or null keys are no error: {} gives empty texts and the epoch.
Result<ChatMessage> ChatMessage::fromMap(const QJsonObject &map)
{
    const Result<QString> role = StoredFields::text(map, "role");
    if (!role)
        return Result<ChatMessage>::error(role.message());
    const Result<QString> content = StoredFields::text(map, "content");
    if (!content)
        return Result<ChatMessage>::error(content.message());
    const Result<QDateTime> timestamp = StoredFields::dateTime(map, "timestamp");
    if (!timestamp)
        return Result<ChatMessage>::error(timestamp.message());
    return ChatMessage(*role, *content, *timestamp);
}

bool ChatMessage::operator==(const ChatMessage &other) const
{
    return m_role == other.m_role && m_content == other.m_content && m_timestamp == other.m_timestamp;
}

} // namespace tessarine
