#pragma once

#include "tessarine/chat/ChatSession.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tessarine {

class Clock;
class KeyValueBox;

// Every AI conversation the reader has had, one per Bible reference, kept in
// storage order (new ones are appended) and persisted as one JSON text under
// "chat_sessions" in the chat_box. Also tracks the current conversation, the
// one new messages go to; that choice lives only in memory.
//
// Message contents are data from the reader or the AI backend; they are
// stored and handed out verbatim, never interpreted.
// Not thread-safe; use it from the thread that owns it.
class ChatService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int sessionCount READ sessionCount NOTIFY changed)
    Q_PROPERTY(QString currentSessionId READ currentSessionId NOTIFY changed)
    Q_PROPERTY(QVariantList sortedSessions READ sortedSessionMaps NOTIFY changed)

public:
    static constexpr const char *kBoxName = "chat_box";
    static constexpr const char *kSessionsKey = "chat_sessions";

    // Loads the stored conversations at once (reads are served from the box's
    // memory). chatBox must outlive the service (not owned); null stores
    // nothing and logs every save as an error. clock null means the system
    // clock.
    explicit ChatService(KeyValueBox *chatBox, Clock *clock = nullptr, QObject *parent = nullptr);

    // All conversations in storage order.
    const QList<ChatSession> &allSessions() const { return m_sessions; }
    // The number of stored conversations.
    int sessionCount() const { return static_cast<int>(m_sessions.size()); }

    // The conversation new messages go to; absent when none was opened.
    const std::optional<ChatSession> &currentSession() const { return m_current; }
    // Its id; empty text when there is none.
    QString currentSessionId() const;
    // Makes session (or nothing) the current conversation; does not save.
    void setCurrentSession(std::optional<ChatSession> session);
    // Makes the first conversation with that id current; false (and no
    // change) when there is none.
    Q_INVOKABLE bool openSession(const QString &id);

    // A copy of allSessions() ordered by lastMessageTime, newest first; ties
    // keep storage order.
    QList<ChatSession> getSortedSessions() const;
    // getSortedSessions() as toMap() maps, for a list view.
    QVariantList sortedSessionMaps() const;

    // The first conversation about exactly that reference (see
    // ChatSession::isAbout); absent when there is none.
    std::optional<ChatSession> findSession(const QString &book, int chapter, std::optional<int> verse) const;
    // The first conversation with that id; absent when there is none.
    std::optional<ChatSession> sessionById(const QString &id) const;

    // Reads the clock once for id, createdAt and lastMessageTime; appends the
    // new empty conversation, makes it current, saves and returns it.
    ChatSession createNewSession(const QString &book, int chapter, std::optional<int> verse);

    // Without a current conversation does nothing. Otherwise appends a
    // message stamped now to a copy of the current conversation (also
    // lastMessageTime = now), puts the copy in place of the first stored
    // conversation with its id (when there is one), makes it current, saves.
    void addMessageToCurrentSession(const QString &role, const QString &content);

    // Replaces the first conversation with that id by a copy without
    // messages and lastMessageTime = now, makes the copy current and saves.
    // Returns false (nothing changes) when no conversation has the id.
    bool restartSession(const QString &id);

    // Removes every conversation with that id, clears the current one when it
    // has the id, saves.
    Q_INVOKABLE void deleteSession(const QString &id);

    // Writes all conversations to the box; the box persists the text off this
    // thread, so callers never wait. Failures are logged only.
    void saveChatSessions();

    // Replaces all conversations by sessions, in their order, and saves; the
    // current conversation is left as it was.
    void importSessions(const QList<ChatSession> &sessions);

    // Removes every conversation, clears the current one, saves.
    Q_INVOKABLE void clearAllSessions();

signals:
    // After any change of the conversations or of the current one.
    void changed();

private:
    void loadChatSessions();
    qsizetype indexOf(const QString &id) const;

    KeyValueBox *m_box;
    Clock *m_clock;
    QList<ChatSession> m_sessions;
    std::optional<ChatSession> m_current;
};

} // namespace tessarine
