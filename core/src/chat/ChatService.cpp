/*
 * Keeps the conversations and the current one in memory, and writes the whole list to a key-value
 * box after each edit. The constructor fills the list from the box, and later edits work on
 * memory. The current conversation is a copy rather than a reference into the list, so an edit to
 * it has to update both. Editing methods change the state first, then save, then emit changed(),
 * so a directly connected listener sees the finished state.
 */
#include "tessarine/chat/ChatService.h"

#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <QJsonValue>

#include <algorithm>

namespace tessarine {
namespace {

QString sessionsKey()
{
    return QString::fromLatin1(ChatService::kSessionsKey);
}

} // namespace

ChatService::ChatService(KeyValueBox *chatBox, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_box(chatBox)
    , m_clock(clock ? clock : &Clock::system())
{
    logLine(QStringLiteral("DEBUG: ChatService created"));
    // Loading straight away, rather than after the first event-loop turn,
    // means no conversation created meanwhile can be overwritten by the load.
    loadChatSessions();
    logLine(QStringLiteral("DEBUG: ChatService initialised with %1 conversations").arg(m_sessions.size()));
}

void ChatService::loadChatSessions()
{
    // Without a box the value is null, which takes the same path as a box that holds nothing yet.
    const QJsonValue stored = m_box ? m_box->read(sessionsKey()) : QJsonValue();
    if (stored.isNull() || stored.isUndefined()
        || (stored.isString() && (stored.toString().isEmpty() || stored.toString() == QLatin1String("[]")))) {
        logLine(QStringLiteral("No existing chat sessions found or storage was empty"));
        return;
    }
    // The list is stored as one string of JSON text, so a value of another type is reported as an
    // error instead of being converted.
    Result<QList<ChatSession>> sessions =
        stored.isString() ? ChatSession::decodeList(stored.toString().toUtf8())
                          : Result<QList<ChatSession>>::error(QStringLiteral("\"chat_sessions\" does not hold text"));
    if (!sessions) {
        // The stored text stays as it is until the next save replaces it.
        logLine(QStringLiteral("Error loading chat sessions: ") + sessions.message());
        m_sessions.clear();
        return;
    }
    m_sessions = std::move(sessions).value();
    logLine(QStringLiteral("Loaded %1 chat sessions from storage").arg(m_sessions.size()));
}

void ChatService::saveChatSessions()
{
    if (!m_box) {
        logLine(QStringLiteral("Error saving chat sessions: no chat_box"));
        return;
    }
    m_box->write(sessionsKey(), QString::fromUtf8(ChatSession::encodeList(m_sessions)));
    logLine(QStringLiteral("Saved %1 chat sessions to storage").arg(m_sessions.size()));
}

QString ChatService::currentSessionId() const
{
    return m_current ? m_current->id() : QString();
}

// Passing nullopt leaves no conversation current. Nothing is saved here because the choice of
// current conversation is not part of the stored text.
void ChatService::setCurrentSession(std::optional<ChatSession> session)
{
    m_current = std::move(session);
    emit changed();
}

bool ChatService::openSession(const QString &id)
{
    std::optional<ChatSession> session = sessionById(id);
    if (!session)
        return false;
    setCurrentSession(std::move(session));
    return true;
}

// Gives the position of the first conversation with this id, or -1 when there is none, so callers
// must test the sign before indexing.
qsizetype ChatService::indexOf(const QString &id) const
{
    const auto it = std::find_if(m_sessions.cbegin(), m_sessions.cend(),
                                 [&id](const ChatSession &session) { return session.id() == id; });
    return it == m_sessions.cend() ? -1 : it - m_sessions.cbegin();
}

// Sorts a copy, newest first, and leaves the stored order alone. Conversations with equal times
// keep their list order: times 10, 30, 30 come out as the two 30s in their old order, then 10.
QList<ChatSession> ChatService::getSortedSessions() const
{
    QList<ChatSession> sorted = m_sessions;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ChatSession &a, const ChatSession &b) {
        return a.lastMessageTime() > b.lastMessageTime();
    });
    return sorted;
}

QVariantList ChatService::sortedSessionMaps() const
{
    QVariantList maps;
    for (const ChatSession &session : getSortedSessions())
        maps.append(session.toMap().toVariantMap());
    return maps;
}

// Returns the first match in list order, not the most recent one. A search without a verse matches
// only conversations that have no verse.
std::optional<ChatSession> ChatService::findSession(const QString &book, int chapter, std::optional<int> verse) const
{
    for (const ChatSession &session : m_sessions) {
        if (session.isAbout(book, chapter, verse))
            return session;
    }
    return std::nullopt;
}

std::optional<ChatSession> ChatService::sessionById(const QString &id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? std::nullopt : std::optional<ChatSession>(m_sessions.at(index));
}

// Does not look for a conversation about the same passage; callers wanting to reuse one call
// findSession first. The id is the creation time in epoch milliseconds, written as decimal text.
ChatSession ChatService::createNewSession(const QString &book, int chapter, std::optional<int> verse)
{
    const QDateTime now = m_clock->now();
    const ChatSession session(QString::number(now.toMSecsSinceEpoch()), book, chapter, verse, now, now, {},
                              ChatSession::makeTitle(book, chapter, verse));
    m_sessions.append(session);
    m_current = session;
    saveChatSessions();
    emit changed();
    return session;
}

void ChatService::addMessageToCurrentSession(const QString &role, const QString &content)
{
    if (!m_current)
        return;
    // One clock reading serves both the message and the conversation, so lastMessageTime equals
    // the new message's timestamp.
    const QDateTime now = m_clock->now();
    QList<ChatMessage> messages = m_current->messages();
    messages.append(ChatMessage(role, content, now));
    ChatSession updated = m_current->copyWith(now, std::move(messages));
    // A current conversation whose id is not in the list is still updated in memory, but it is not
    // added to the list that gets saved.
    const qsizetype index = indexOf(updated.id());
    if (index >= 0)
        m_sessions[index] = updated;
    m_current = std::move(updated);
    saveChatSessions();
    emit changed();
}

bool ChatService::restartSession(const QString &id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    // The empty list is a given value, so copyWith clears the messages, while id, title and
    // creation time stay.
    const ChatSession restarted = m_sessions.at(index).copyWith(m_clock->now(), QList<ChatMessage>());
    m_sessions[index] = restarted;
    m_current = restarted;
    saveChatSessions();
    emit changed();
    return true;
}

// An unknown id removes nothing, yet the list is still saved and changed() is still emitted.
void ChatService::deleteSession(const QString &id)
{
    m_sessions.removeIf([&id](const ChatSession &session) { return session.id() == id; });
    if (m_current && m_current->id() == id)
        m_current.reset();
    saveChatSessions();
    emit changed();
}

void ChatService::importSessions(const QList<ChatSession> &sessions)
{
    m_sessions = sessions;
    saveChatSessions();
    emit changed();
}

void ChatService::clearAllSessions()
{
    m_sessions.clear();
    m_current.reset();
    // With the list empty this writes "[]", which loadChatSessions treats as nothing stored.
    saveChatSessions();
    emit changed();
}

} // namespace tessarine
