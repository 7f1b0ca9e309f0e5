#pragma once

#include "tessarine/chat/ChatMessage.h"
#include "tessarine/util/Result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace tessarine {

class ChatService;

// The client of the AI backend for one Bible reference at a time. It finds
// the backend through a manifest ("<endpoints base>/.well-known/ai.json",
// whose "backend" names the backend's base address), keeps one stored
// conversation per reference through ChatService, sends the whole
// conversation with every question and appends the answer to it.
//
// Everything happens on the owner's thread without blocking it: requests run
// on the Qt event loop and completions come back through callbacks and the
// property signals. Only http and https addresses are ever contacted.
//
// Answers are data from a remote service: they are stored and shown as
// text, never evaluated or followed. A screen that renders them as rich
// text must escape them first.
class AiController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString lastAnswer READ lastAnswer NOTIFY lastAnswerChanged)

public:
    // Where the controller looks for the AI service; base addresses without
    // a trailing "/".
    struct Endpoints
    {
        QString endpointsBaseUrl; // the manifest is fetched below this
        QString defaultBackendUrl; // used when the manifest cannot be read
        // The addresses of AppSettings (and its environment overrides).
        static Endpoints fromSettings();
    };

    // Called when an operation has finished; never called once the controller
    // is destroyed.
    using Done = std::function<void()>;

    static constexpr const char *kManifestPath = "/.well-known/ai.json";
    static constexpr const char *kAskPath = "/ask";

    // The text appended, and shown, in place of an answer when a question
    // fails: "⚠️ Error connecting to AI service.".
    static QString errorMessage();
    // The answer used when the backend's reply holds no answer.
    static QString noResponseMessage();

    // chatService is not owned and should outlive the controller; when it is
    // gone, questions stop without any change.
    explicit AiController(ChatService *chatService, QObject *parent = nullptr);
    AiController(ChatService *chatService, Endpoints endpoints, QObject *parent = nullptr);
    // A question still in flight is not cancelled: its answer is appended to
    // ChatService's current conversation when it arrives.
    ~AiController() override;

    // True while a question is in flight.
    bool isLoading() const { return m_isLoading; }
    // The latest answer or error text; empty while a question is in flight.
    QString lastAnswer() const { return m_lastAnswer; }
    // Id of the conversation this controller talks in; absent before the
    // first initializeSession().
    const std::optional<QString> &currentSessionId() const { return m_currentSessionId; }
    // The backend's base address once discovered; absent before discovery
    // and after a manifest that names no backend.
    const std::optional<QString> &backendUrl() const { return m_backendUrl; }

    // Discovers the backend unless known, then opens the stored conversation
    // about the reference, or creates it, as ChatService's current one and
    // takes its id. done runs afterwards, always on a later event-loop turn.
    void initializeSession(const QString &book, int chapter, std::optional<int> verse, Done done = {});

    // Runs initializeSession(), appends the trimmed question (when not empty)
    // as a "user" message, posts the whole conversation to the backend and
    // appends the answer, or errorMessage() on any failure, as an
    // "assistant" message. isLoading is true meanwhile. Without a
    // conversation nothing changes. done runs at the end in every case.
    void askAi(const QString &book, int chapter, std::optional<int> verse, const QString &question = {},
               Done done = {});

    // Empties the current conversation (see ChatService::restartSession);
    // does nothing without one.
    Q_INVOKABLE void resetCurrentSession();

    // The messages of the conversation with currentSessionId(), oldest first;
    // empty when there is none.
    QList<ChatMessage> getCurrentMessages() const;

    // The backend a manifest body names, without trailing slashes: absent
    // when it names none; an error for a body that is not one JSON object or
    // a "backend" that is not text naming an http(s) address.
    static Result<std::optional<QString>> parseManifest(const QByteArray &body);

    // The answer in a question reply's body: noResponseMessage() when it
    // holds none; an error for a body that is not one JSON object or an
    // "answer" that is not text.
    static Result<QString> parseAnswer(const QByteArray &body);

    // The question request's body: book, chapter, verse (null when absent) and
    // messages as {role, content} objects, in that key order, compact.
    static QByteArray requestBody(const QString &book, int chapter, std::optional<int> verse,
                                  const QList<ChatMessage> &messages);

signals:
    // After isLoading() changed.
    void isLoadingChanged();
    // After lastAnswer() changed.
    void lastAnswerChanged();

private:
    struct InFlight;

    void fetchBackendUrl(Done done);
    void sendQuestion(const QByteArray &body, Done done);
    void later(Done done);
    void setLoading(bool loading);
    void setLastAnswer(const QString &answer);
    // Appends the answer and ends the question; self may already be gone.
    static void deliverAnswer(QPointer<AiController> self, QPointer<ChatService> chat, const QString &answer,
                              const Done &done);

    QPointer<ChatService> m_chat;
    Endpoints m_endpoints;
    // Owned; outlives the controller while a question is in flight (see the
    // destructor).
    QNetworkAccessManager *m_network;
    std::shared_ptr<InFlight> m_inFlight;
    std::optional<QString> m_backendUrl;
    std::optional<QString> m_currentSessionId;
    bool m_isLoading = false;
    QString m_lastAnswer;
};

} // namespace tessarine
