#pragma once

#include "tessarine/chat/AiController.h"
#include "tessarine/chat/ChatMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace tessarine {

class AchievementService;
class ChatService;

// The messages of the conversation on screen, oldest first.
class ChatMessageListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { RoleRole = Qt::UserRole + 1, ContentRole, FromReaderRole };
    Q_ENUM(Roles)

    explicit ChatMessageListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_messages.size()); }
    const QList<ChatMessage> &messages() const { return m_messages; }
    // An answer appended to the same conversation inserts its row; any
    // other change resets.
    void setMessages(const QList<ChatMessage> &messages);

signals:
    void countChanged();

private:
    QList<ChatMessage> m_messages;
};

// Every stored conversation, newest first.
class ChatSessionListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles { IdRole = Qt::UserRole + 1, TitleRole, PreviewRole, BookRole, ChapterRole, VerseRole };
    Q_ENUM(Roles)

    // chats must outlive the model; it follows its changes.
    explicit ChatSessionListModel(ChatService *chats, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row's conversation: "id", "book", "chapter", "verse" (0 for none).
    Q_INVOKABLE QVariantMap conversationAt(int row) const;
    // Deletes the stored conversation; the row goes with the store's change.
    Q_INVOKABLE void deleteSession(const QString &id);

signals:
    void countChanged();

private:
    struct Row
    {
        QString id;
        QString title;
        QString preview;
        QString book;
        int chapter = 0;
        int verse = 0;
    };
    void reload();

    QPointer<ChatService> m_chats;
    QList<Row> m_rows;
};

// The AI screen: one conversation about a reference at a time, the AI
// controller that talks in it (one per reference while any screen shows
// it), the question field's rules and the copied texts.
class AiChatLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString book READ book NOTIFY referenceChanged)
    Q_PROPERTY(int chapter READ chapter NOTIFY referenceChanged)
    Q_PROPERTY(int verse READ verseOrZero NOTIFY referenceChanged)
    Q_PROPERTY(QString reference READ reference NOTIFY referenceChanged)
    Q_PROPERTY(bool initialised READ initialised NOTIFY initialisedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(tessarine::ChatMessageListModel *messages READ messages CONSTANT)

public:
    // Makes the controller for a reference; tests hand in their own endpoints.
    using ControllerFactory = std::function<AiController *(ChatService *)>;

    // chats and achievements must outlive this object; achievements may be null.
    AiChatLogic(ChatService *chats, AchievementService *achievements, QString websiteUrl,
                ControllerFactory factory = {}, QObject *parent = nullptr);
    ~AiChatLogic() override;

    QString book() const { return m_book; }
    int chapter() const { return m_chapter; }
    int verseOrZero() const { return m_verse.value_or(0); }
    // "John 3" or "John 3:16".
    QString reference() const;
    bool initialised() const { return m_initialised; }
    bool isLoading() const;
    ChatMessageListModel *messages() const { return m_messages; }

    // Opens the conversation about book, chapter and verse (0 for the whole
    // chapter), creating it, and asks for an explanation when it is new.
    // Reopening the reference on screen changes nothing.
    Q_INVOKABLE void open(const QString &book, int chapter, int verse);
    // The screen has gone: its controller is let go (an answer in flight
    // still reaches the conversation).
    Q_INVOKABLE void close();
    // The question field's text: false (and nothing sent) when it is blank
    // or an answer is pending, so the field keeps what was typed.
    Q_INVOKABLE bool send(const QString &text);
    // Empties the conversation and asks for a new explanation.
    Q_INVOKABLE void restart();
    // The send button's report: true when this was the first question ever
    // asked through it, and the celebration should show.
    Q_INVOKABLE bool reportFirstQuestion();
    // What a long press on the row's bubble puts on the clipboard; "" outside.
    Q_INVOKABLE QString copyText(int row) const;
    // The "Copied!" preview for the row: its text without "**", cut at 100
    // characters with "..."; "" when the message is empty.
    Q_INVOKABLE QString copyPreview(int row) const;

    // An answer as rich text: escaped, "**bold**" in <b>, "__italic__" in
    // italics of italicColour. An unmatched marker and all after it stay
    // plain; markers inside a run are not read again.
    Q_INVOKABLE static QString formatAnswer(const QString &text, const QString &italicColour);
    // The text with every "**" removed.
    static QString withoutBold(const QString &text);

signals:
    void referenceChanged();
    void initialisedChanged();
    void isLoadingChanged();
    // An answer was added (or a conversation opened on one): the screen
    // plays its arrival sound.
    void answerArrived();

private:
    void ask(const QString &question);
    void refreshMessages();
    void setInitialised(bool initialised);

    QPointer<ChatService> m_chats;
    AchievementService *m_achievements;
    QString m_websiteUrl;
    ControllerFactory m_factory;
    ChatMessageListModel *m_messages;
    QString m_book;
    int m_chapter = 0;
    std::optional<int> m_verse;
    bool m_initialised = false;
    // A question (or the explanation request) is out and not yet answered.
    bool m_asking = false;
    // The controller of the reference on screen; released when the screen
    // closes or turns to another reference.
    QPointer<AiController> m_controller;
    // The count at which the arrival sound last played.
    qsizetype m_soundCount = 0;
    // Bumped by every open(): a set-up finishing for an older reference is ignored.
    quint64 m_openGeneration = 0;
};

} // namespace tessarine
