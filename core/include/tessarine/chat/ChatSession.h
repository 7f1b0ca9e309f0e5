#pragma once

#include "tessarine/chat/ChatMessage.h"
#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace tessarine {

// One AI conversation about one Bible reference (book, chapter, optional
// verse). Immutable: changes are copies made with copyWith().
class ChatSession
{
public:
    // An empty conversation (no id, chapter 0) at the epoch; exists for Qt
    // containers.
    ChatSession();
    // Date-times are kept as local date-times; invalid ones become the epoch.
    ChatSession(QString id, QString book, int chapter, std::optional<int> verse, QDateTime createdAt,
                QDateTime lastMessageTime, QList<ChatMessage> messages, QString title);

    // "<book> <chapter>", or "<book> <chapter>:<verse>" with a verse.
    static QString makeTitle(const QString &book, int chapter, std::optional<int> verse);

    // The fields as toMap() stores them; times are local date-times.
    const QString &id() const { return m_id; }
    const QString &book() const { return m_book; }
    int chapter() const { return m_chapter; }
    const std::optional<int> &verse() const { return m_verse; }
    const QDateTime &createdAt() const { return m_createdAt; }
    const QDateTime &lastMessageTime() const { return m_lastMessageTime; }
    const QList<ChatMessage> &messages() const { return m_messages; }
    const QString &title() const { return m_title; }

    // Whether this conversation is about exactly that reference: equal book
    // text and chapter, and an absent verse matches only an absent verse.
    bool isAbout(const QString &book, int chapter, std::optional<int> verse) const;

    // A copy in which only the given fields differ.
    [[nodiscard]] ChatSession copyWith(std::optional<QDateTime> lastMessageTime,
                                       std::optional<QList<ChatMessage>> messages) const;

    // The stored form: id, book, chapter, verse (null when absent), createdAt
    // and lastMessageTime in milliseconds since the epoch, messages (each
    // ChatMessage::toMap()), title.
    QJsonObject toMap() const;
    // toMap() as compact JSON text with the keys in that order.
    QByteArray toJsonText() const;

    // Reads the stored form. Missing or null text keys read as empty, a
    // missing chapter as 0, a missing verse as absent, missing times as the
    // epoch; numbers are truncated. An error, naming the key, when a value has
    // another type, a number is out of range, or "messages" is not an array
    // of message objects (a missing "messages" is an error too).
    static Result<ChatSession> fromMap(const QJsonObject &map);

    // The stored text of a whole list: a JSON array of toJsonText() objects.
    static QByteArray encodeList(const QList<ChatSession> &sessions);
    // Converts every element of a stored array with fromMap(); the first
    // element that is not an object or fails to read makes the whole list an
    // error naming its index.
    static Result<QList<ChatSession>> fromList(const QJsonArray &array);
    // Parses stored text and reads it with fromList(); text that is not a
    // JSON array is an error.
    static Result<QList<ChatSession>> decodeList(const QByteArray &text);

    // Equal in every field (times compared as instants).
    bool operator==(const ChatSession &other) const;

private:
    QString m_id;
    QString m_book;
    int m_chapter = 0;
    std::optional<int> m_verse;
    QDateTime m_createdAt;
    QDateTime m_lastMessageTime;
    QList<ChatMessage> m_messages;
    QString m_title;
};

} // namespace tessarine
