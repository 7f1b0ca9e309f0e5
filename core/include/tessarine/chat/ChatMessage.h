#pragma once

#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace tessarine {

// One message of an AI conversation: a reader's question or an answer (an
// error text shown in place of an answer is an answer too). Immutable.
//
// content of an answer is whatever the AI backend sent: data, never markup
// or code. Nothing in the core interprets it; a screen that renders rich text
// must escape it first.
class ChatMessage
{
public:
    static constexpr const char *kUserRole = "user";
    static constexpr const char *kAssistantRole = "assistant";

    // An empty message stamped at the Unix epoch; exists for Qt containers.
    ChatMessage();
    // timestamp is kept as a local date-time; an invalid one becomes the epoch.
    ChatMessage(QString role, QString content, QDateTime timestamp);

    // "user" or "assistant" for messages this app writes; stored text otherwise.
    const QString &role() const { return m_role; }
    // The message text, verbatim.
    const QString &content() const { return m_content; }
    // When the message was created, as a local date-time.
    const QDateTime &timestamp() const { return m_timestamp; }

    // The stored form: role, content, timestamp (milliseconds since the epoch).
    QJsonObject toMap() const;
    // toMap() as compact JSON text with the keys in that order.
    QByteArray toJsonText() const;

    // Reads the stored form. Missing or null role/content read as empty text
    // and a missing or null timestamp as the epoch; a value of another type,
    // or a timestamp beyond +-8.64e15 ms, is an error naming the key.
    static Result<ChatMessage> fromMap(const QJsonObject &map);

    // Equal role, content and instant.
    bool operator==(const ChatMessage &other) const;

private:
    QString m_role;
    QString m_content;
    QDateTime m_timestamp;
};

} // namespace tessarine
