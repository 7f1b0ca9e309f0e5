/*
 * Holds one conversation about a book, chapter and optional verse, and converts single
 * conversations and whole lists to and from JSON. Text passes from decodeList to fromList, then to
 * fromMap for each conversation and ChatMessage::fromMap for each message. An error at any level
 * stops the whole read, and the levels above put the position in front of it. Writing takes the
 * reverse path from encodeList through toJsonText. Changes are made by copyWith, which returns an
 * altered copy.
 */
#include "tessarine/chat/ChatSession.h"

#include "tessarine/chat/OrderedJson.h"
#include "tessarine/chat/StoredFields.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace tessarine {
namespace {

// Brings times to local time at millisecond precision, the precision that is stored, so a time
// survives saving and loading unchanged. An invalid time becomes the epoch.
QDateTime localOrEpoch(const QDateTime &t)
{
    return QDateTime::fromMSecsSinceEpoch(t.isValid() ? t.toMSecsSinceEpoch() : 0);
}

// Gives an explicit null for a conversation about a whole chapter, so the "verse" key is written
// either way.
QJsonValue verseValue(const std::optional<int> &verse)
{
    return verse ? QJsonValue(*verse) : QJsonValue(QJsonValue::Null);
}

} // namespace

// m_lastMessageTime copies m_createdAt, so m_createdAt must stay declared first: members are
// initialised in declaration order, not in the order written here.
ChatSession::ChatSession()
    : m_createdAt(QDateTime::fromMSecsSinceEpoch(0))
    , m_lastMessageTime(m_createdAt)
{
}

ChatSession::ChatSession(QString id, QString book, int chapter, std::optional<int> verse, QDateTime createdAt,
                         QDateTime lastMessageTime, QList<ChatMessage> messages, QString title)
    : m_id(std::move(id))
    , m_book(std::move(book))
    , m_chapter(chapter)
    , m_verse(verse)
    , m_createdAt(localOrEpoch(createdAt))
    , m_lastMessageTime(localOrEpoch(lastMessageTime))
    , m_messages(std::move(messages))
    , m_title(std::move(title))
{
}

// Joins the parts as "John 3:16" for chapter 3, verse 16, and as "John 3" when there is no verse.
QString ChatSession::makeTitle(const QString &book, int chapter, std::optional<int> verse)
{
    QString title = book + QLatin1Char(' ') + QString::number(chapter);
    if (verse)
        title += QLatin1Char(':') + QString::number(*verse);
    return title;
}

// Two absent verses count as equal, and an absent verse differs from every number, so a chapter
// conversation is not taken for one about a verse in it.
bool ChatSession::isAbout(const QString &book, int chapter, std::optional<int> verse) const
{
    return m_book == book && m_chapter == chapter && m_verse == verse;
}

// For both arguments nullopt means keep the present value. An empty message list is a value like
// any other and removes the messages.
ChatSession ChatSession::copyWith(std::optional<QDateTime> lastMessageTime,
                                  std::optional<QList<ChatMessage>> messages) const
{
    ChatSession copy = *this;
    // This assignment bypasses the constructor, so the time has to be normalised again here.
    if (lastMessageTime)
        copy.m_lastMessageTime = localOrEpoch(*lastMessageTime);
    if (messages)
        copy.m_messages = std::move(*messages);
    return copy;
}

// Must carry the same keys as toJsonText, since fromMap reads what either of them produces. Here
// the order is up to QJsonObject.
QJsonObject ChatSession::toMap() const
{
    QJsonArray messages;
    for (const ChatMessage &message : m_messages)
        messages.append(message.toMap());
    return QJsonObject{
        {QStringLiteral("id"), m_id},
        {QStringLiteral("book"), m_book},
        {QStringLiteral("chapter"), m_chapter},
        {QStringLiteral("verse"), verseValue(m_verse)},
        {QStringLiteral("createdAt"), m_createdAt.toMSecsSinceEpoch()},
        {QStringLiteral("lastMessageTime"), m_lastMessageTime.toMSecsSinceEpoch()},
        {QStringLiteral("messages"), messages},
        {QStringLiteral("title"), m_title},
    };
}

// Builds the text from the inside out: each message is already finished JSON when it is joined
// into the array, so it must not go through OrderedJson::value, which would quote it as a string.
QByteArray ChatSession::toJsonText() const
{
    QByteArrayList messages;
    messages.reserve(m_messages.size());
    for (const ChatMessage &message : m_messages)
        messages.append(message.toJsonText());
    return OrderedJson::object({
        {"id", OrderedJson::value(m_id)},
        {"book", OrderedJson::value(m_book)},
        {"chapter", OrderedJson::value(m_chapter)},
        {"verse", OrderedJson::value(verseValue(m_verse))},
        {"createdAt", OrderedJson::value(m_createdAt.toMSecsSinceEpoch())},
        {"lastMessageTime", OrderedJson::value(m_lastMessageTime.toMSecsSinceEpoch())},
        {"messages", OrderedJson::array(messages)},
        {"title", OrderedJson::value(m_title)},
    });
}

// Fields are read one at a time, and the first bad one decides the error. Missing or null texts
// become empty and missing times become the epoch.
Result<ChatSession> ChatSession::fromMap(const QJsonObject &map)
{
    using R = Result<ChatSession>;
    const Result<QString> id = StoredFields::text(map, "id");
    if (!id)
        return R::error(id.message());
    const Result<QString> book = StoredFields::text(map, "book");
    if (!book)
        return R::error(book.message());
    const Result<std::optional<int>> chapter = StoredFields::smallInteger(map, "chapter");
    if (!chapter)
        return R::error(chapter.message());
    const Result<std::optional<int>> verse = StoredFields::smallInteger(map, "verse");
    if (!verse)
        return R::error(verse.message());
    const Result<QDateTime> createdAt = StoredFields::dateTime(map, "createdAt");
    if (!createdAt)
        return R::error(createdAt.message());
    const Result<QDateTime> lastMessageTime = StoredFields::dateTime(map, "lastMessageTime");
    if (!lastMessageTime)
        return R::error(lastMessageTime.message());
    const Result<QString> title = StoredFields::text(map, "title");
    if (!title)
        return R::error(title.message());

    // Unlike the other keys, a conversation without a message list is not
    // read as empty: such an object is not a conversation this app wrote.
    const QJsonValue messagesValue = map.value(QLatin1String("messages"));
    if (!messagesValue.isArray())
        return R::error(QStringLiteral("\"messages\" is missing or not an array"));
    QList<ChatMessage> messages;
    const QJsonArray messageArray = messagesValue.toArray();
    messages.reserve(messageArray.size());
    for (qsizetype i = 0; i < messageArray.size(); ++i) {
        const QJsonValue element = messageArray.at(i);
        if (!element.isObject())
            return R::error(QStringLiteral("message %1 is not an object").arg(i));
        // The position counts from 0. A numeric role in the third message gives: message 2: "role"
        // is a number, not a string.
        Result<ChatMessage> message = ChatMessage::fromMap(element.toObject());
        if (!message)
            return R::error(QStringLiteral("message %1: %2").arg(i).arg(message.message()));
        messages.append(std::move(message).value());
    }
    // A missing chapter becomes 0, while a missing verse stays absent, because absence means the
    // conversation covers the whole chapter.
    return ChatSession(*id, *book, chapter->value_or(0), *verse, *createdAt, *lastMessageTime, std::move(messages),
                       *title);
}

// Keeps the list order, and gives "[]" for an empty list.
QByteArray ChatSession::encodeList(const QList<ChatSession> &sessions)
{
    QByteArrayList elements;
    elements.reserve(sessions.size());
    for (const ChatSession &session : sessions)
        elements.append(session.toJsonText());
    return OrderedJson::array(elements);
}

// All or nothing: one unreadable conversation fails the whole list, so a caller never gets a
// shortened list that a later save would make permanent. Errors nest, as in: conversation 0:
// message 2: "role" is a number, not a string.
Result<QList<ChatSession>> ChatSession::fromList(const QJsonArray &array)
{
    using R = Result<QList<ChatSession>>;
    QList<ChatSession> sessions;
    sessions.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (!element.isObject())
            return R::error(QStringLiteral("conversation %1 is not an object").arg(i));
        Result<ChatSession> session = fromMap(element.toObject());
        if (!session)
            return R::error(QStringLiteral("conversation %1: %2").arg(i).arg(session.message()));
        sessions.append(std::move(session).value());
    }
    return sessions;
}

// Tells text that is not JSON, reported with the parser's offset, from valid JSON whose top level
// is not an array. An empty array is a success with no conversations.
Result<QList<ChatSession>> ChatSession::decodeList(const QByteArray &text)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Result<QList<ChatSession>>::error(
            QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isArray())
        return Result<QList<ChatSession>>::error(QStringLiteral("not a JSON array"));
    return fromList(document.array());
}

// Compares the full content, messages included and in order, so two states of one conversation
// with the same id are unequal.
bool ChatSession::operator==(const ChatSession &other) const
{
    return m_id == other.m_id && m_book == other.m_book && m_chapter == other.m_chapter && m_verse == other.m_verse
           && m_createdAt == other.m_createdAt && m_lastMessageTime == other.m_lastMessageTime
           && m_messages == other.m_messages && m_title == other.m_title;
}

} // namespace tessarine
