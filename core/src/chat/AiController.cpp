/*
 * Sends a reader's question about a passage to an AI backend over HTTP and puts the answer into
 * the chat conversation. askAi() runs a chain of callbacks: the backend address is settled, the
 * session for the passage is found or made, the question is added and posted, and deliverAnswer()
 * ends it. Once known, the address stays in m_backendUrl and the manifest is not requested again.
 * A failed request ends in an assistant message with a fixed error text. A posted question can
 * outlive the controller, so the network manager is not tied to it.
 */
#include "tessarine/chat/AiController.h"

#include "net/ReplyLimit.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/chat/OrderedJson.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"
#include "tessarine/util/Result.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace tessarine {

// Questions posted and not yet answered, shared with their reply handlers so
// the last one can free the network manager of a destroyed controller.
struct AiController::InFlight
{
    // Raised once for each post in sendQuestion() and lowered at the end of that reply's handler;
    // manifest requests are not counted.
    int questions = 0;
};

namespace {

// Blanks go with the slashes: "http://host/\v/" must not keep the vertical
// tab that the first slash hid from trimming, or every path appended to the
// address would hold a blank and no request could be made to it.
QString withoutTrailingSlashes(QString address)
{
    address = address.trimmed();
    // Each pass removes one slash and the blanks it uncovers: "a/ /" becomes "a/" and then "a".
    while (address.endsWith(QLatin1Char('/'))) {
        address.chop(1);
        address = address.trimmed();
    }
    return address;
}

// A body that must be one JSON object.
Result<QJsonObject> jsonObject(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Result<QJsonObject>::error(QStringLiteral("body is not JSON: ") + parseError.errorString());
    if (!document.isObject())
        return Result<QJsonObject>::error(QStringLiteral("body is not a JSON object"));
    return document.object();
}

// The reply's body as a JSON object; an error for a transport failure, a
// status outside 2xx or a body that is not one JSON object.
Result<QJsonObject> readJsonObject(QNetworkReply *reply)
{
    if (const std::optional<QString> refused = ReplyLimit::refusal(reply))
        return Result<QJsonObject>::error(*refused);
    const QByteArray body = reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError)
        return Result<QJsonObject>::error(reply->errorString());
    // Without an HTTP status the attribute is an invalid QVariant, toInt() gives 0 and the range
    // test refuses the reply. A 204 passes that test, but its empty body then fails as JSON.
    const int code = status.toInt();
    if (code < 200 || code > 299)
        return Result<QJsonObject>::error(QStringLiteral("HTTP status %1").arg(code));
    return jsonObject(body);
}

// The backend a manifest names; absent when it names none.
Result<std::optional<QString>> manifestBackend(const QJsonObject &manifest)
{
    using R = Result<std::optional<QString>>;
    const QJsonValue backend = manifest.value(QLatin1String("backend"));
    // A missing or null key is a valid manifest without a backend, so it returns an empty optional
    // inside a success. A wrong type or an unusable address is an error, and fetchBackendUrl()
    // treats the two differently.
    if (backend.isUndefined() || backend.isNull())
        return std::optional<QString>();
    if (!backend.isString())
        return R::error(QStringLiteral("\"backend\" is not text"));
    const QString address = withoutTrailingSlashes(backend.toString().trimmed());
    if (!AppSettings::isFetchableUrl(address))
        return R::error(QStringLiteral("\"backend\" is not an http(s) address: ") + address);
    return std::optional<QString>(address);
}

// The answer a reply holds, or the stand-in when it holds none.
Result<QString> answerText(const QJsonObject &response)
{
    const QJsonValue answer = response.value(QLatin1String("answer"));
    if (answer.isUndefined() || answer.isNull())
        return AiController::noResponseMessage();
    if (!answer.isString())
        return Result<QString>::error(QStringLiteral("\"answer\" is not text"));
    return answer.toString();
}

Result<std::optional<QString>> readManifest(QNetworkReply *reply)
{
    const Result<QJsonObject> manifest = readJsonObject(reply);
    if (!manifest)
        return Result<std::optional<QString>>::error(manifest.message());
    return manifestBackend(*manifest);
}

Result<QString> readAnswer(QNetworkReply *reply)
{
    const Result<QJsonObject> response = readJsonObject(reply);
    if (!response)
        return Result<QString>::error(response.message());
    return answerText(*response);
}

} // namespace

Result<std::optional<QString>> AiController::parseManifest(const QByteArray &body)
{
    const Result<QJsonObject> manifest = jsonObject(body);
    if (!manifest)
        return Result<std::optional<QString>>::error(manifest.message());
    return manifestBackend(*manifest);
}

Result<QString> AiController::parseAnswer(const QByteArray &body)
{
    const Result<QJsonObject> response = jsonObject(body);
    if (!response)
        return Result<QString>::error(response.message());
    return answerText(*response);
}

AiController::Endpoints AiController::Endpoints::fromSettings()
{
    return Endpoints{AppSettings::aiEndpointsBaseUrl(), AppSettings::aiBackendUrl()};
}

QString AiController::errorMessage()
{
    return QStringLiteral("\u26A0\uFE0F Error connecting to AI service.");
}

QString AiController::noResponseMessage()
{
    return QStringLiteral("No response from AI.");
}

AiController::AiController(ChatService *chatService, QObject *parent)
    : AiController(chatService, Endpoints::fromSettings(), parent)
{
}

// The manager gets no parent: as a child it would die with the controller and take the open
// replies along. The destructor or the last reply handler frees it. Slashes are stripped from both
// addresses because paths are appended to them directly.
AiController::AiController(ChatService *chatService, Endpoints endpoints, QObject *parent)
    : QObject(parent)
    , m_chat(chatService)
    , m_endpoints{withoutTrailingSlashes(endpoints.endpointsBaseUrl.trimmed()),
                  withoutTrailingSlashes(endpoints.defaultBackendUrl.trimmed())}
    , m_network(new QNetworkAccessManager)
    , m_inFlight(std::make_shared<InFlight>())
{
}

AiController::~AiController()
{
    // The reader may close the screen while an answer is on its way; the
    // answer still belongs in the conversation, so the manager (and with it
    // the reply) stays alive until the last question's handler frees it.
    if (m_inFlight->questions == 0)
        delete m_network;
}

// Calls done from the event loop, so a caller of fetchBackendUrl() gets its callback after the
// call has returned, whether or not a request was needed. With this as the context, a controller
// destroyed in between drops the callback.
void AiController::later(Done done)
{
    QTimer::singleShot(0, this, [done = std::move(done)] {
        if (done)
            done();
    });
}

void AiController::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void AiController::setLastAnswer(const QString &answer)
{
    if (m_lastAnswer == answer)
        return;
    m_lastAnswer = answer;
    emit lastAnswerChanged();
}

// Settles m_backendUrl and then calls done, also on failure. The default address is stored just
// like a fetched one, so a failed fetch is not tried again by this controller. A manifest that
// names no backend leaves m_backendUrl empty: sendQuestion() then delivers the error text, and the
// next question fetches the manifest again.
void AiController::fetchBackendUrl(Done done)
{
    if (m_backendUrl) {
        later(std::move(done));
        return;
    }
    const QString manifestAddress = m_endpoints.endpointsBaseUrl + QLatin1String(kManifestPath);
    if (!AppSettings::isFetchableUrl(manifestAddress)) {
        logLine(QStringLiteral("⚠️ AI manifest address is not http(s): %1; using %2")
                    .arg(manifestAddress, m_endpoints.defaultBackendUrl));
        m_backendUrl = m_endpoints.defaultBackendUrl;
        later(std::move(done));
        return;
    }
    QNetworkReply *reply = m_network->get(QNetworkRequest(QUrl(manifestAddress)));
    ReplyLimit::apply(reply, ReplyLimit::kDocumentBytes);
    // The context is this, so once the controller is gone nothing touches its fields and done is
    // not called.
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        reply->deleteLater();
        const Result<std::optional<QString>> backend = readManifest(reply);
        if (backend) {
            m_backendUrl = *backend;
        } else {
            logLine(QStringLiteral("⚠️ AI manifest unusable (%1); using %2")
                        .arg(backend.message(), m_endpoints.defaultBackendUrl));
            m_backendUrl = m_endpoints.defaultBackendUrl;
        }
        if (done)
            done();
    });
}

void AiController::initializeSession(const QString &book, int chapter, std::optional<int> verse, Done done)
{
    fetchBackendUrl([this, book, chapter, verse, done = std::move(done)] {
        if (m_chat) {
            if (const std::optional<ChatSession> existing = m_chat->findSession(book, chapter, verse)) {
                m_chat->setCurrentSession(existing);
                m_currentSessionId = existing->id();
            } else {
                m_currentSessionId = m_chat->createNewSession(book, chapter, verse).id();
            }
        }
        if (done)
            done();
    });
}

void AiController::askAi(const QString &book, int chapter, std::optional<int> verse, const QString &question,
                         Done done)
{
    initializeSession(book, chapter, verse, [this, book, chapter, verse, question, done = std::move(done)] {
        // Without a chat service or a stored session an answer has no place to go; done still
        // runs, but no request is made.
        if (!m_chat || !m_currentSessionId || !m_chat->sessionById(*m_currentSessionId)) {
            if (done)
                done();
            return;
        }
        setLoading(true);
        // setLastAnswer() is silent on an equal value, so clearing it first makes an answer
        // identical to the previous one be announced again.
        setLastAnswer(QString());
        const QString trimmed = question.trimmed();
        if (!trimmed.isEmpty())
            m_chat->addMessageToCurrentSession(QString::fromLatin1(ChatMessage::kUserRole), trimmed);
        const std::optional<ChatSession> session = m_chat->sessionById(*m_currentSessionId);
        const QList<ChatMessage> messages = session ? session->messages() : QList<ChatMessage>();
        sendQuestion(requestBody(book, chapter, verse, messages), done);
    });
}

void AiController::sendQuestion(const QByteArray &body, Done done)
{
    const QString address = m_backendUrl ? *m_backendUrl + QLatin1String(kAskPath) : QString();
    if (!m_backendUrl || !AppSettings::isFetchableUrl(address)) {
        logLine(QStringLiteral("❌ AI request not sent: no usable backend address (%1)").arg(address));
        deliverAnswer(this, m_chat, errorMessage(), done);
        return;
    }
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_network->post(request, body);
    ReplyLimit::apply(reply, ReplyLimit::kDocumentBytes);
    ++m_inFlight->questions;
    // The handler's context is the manager, not the controller, so it still
    // runs when the controller was destroyed meanwhile.
    connect(reply, &QNetworkReply::finished, m_network,
            [self = QPointer<AiController>(this), chat = m_chat, network = m_network, inFlight = m_inFlight, reply,
             done = std::move(done)] {
                // deleteLater() rather than delete: the reply is still emitting finished, and its
                // body is read below.
                reply->deleteLater();
                const Result<QString> answer = readAnswer(reply);
                if (!answer)
                    logLine(QStringLiteral("❌ AI request failed: ") + answer.message());
                deliverAnswer(self, chat, answer ? *answer : errorMessage(), done);
                // The count falls only after deliverAnswer(). If done destroys the controller
                // there, its destructor still sees this question and leaves the manager alone, and
                // this line frees it. With two questions open and the controller gone, the first
                // handler lowers the count to 1 and the second frees the manager.
                if (--inFlight->questions == 0 && !self)
                    network->deleteLater();
            });
}

void AiController::deliverAnswer(QPointer<AiController> self, QPointer<ChatService> chat, const QString &answer,
                                 const Done &done)
{
    // The chat gets the answer before self is tested, so an answer that arrives after the
    // controller is gone is still kept; only the properties and done are skipped.
    if (chat)
        chat->addMessageToCurrentSession(QString::fromLatin1(ChatMessage::kAssistantRole), answer);
    if (!self)
        return;
    // The answer is set before loading ends, so a listener on isLoadingChanged already finds it.
    self->setLastAnswer(answer);
    self->setLoading(false);
    if (done)
        done();
}

void AiController::resetCurrentSession()
{
    // Does nothing until initializeSession() has set a session id; the id itself is kept after the
    // restart.
    if (m_chat && m_currentSessionId)
        m_chat->restartSession(*m_currentSessionId);
}

QList<ChatMessage> AiController::getCurrentMessages() const
{
    if (!m_chat || !m_currentSessionId)
        return {};
    const std::optional<ChatSession> session = m_chat->sessionById(*m_currentSessionId);
    return session ? session->messages() : QList<ChatMessage>();
}

QByteArray AiController::requestBody(const QString &book, int chapter, std::optional<int> verse,
                                     const QList<ChatMessage> &messages)
{
    QByteArrayList elements;
    elements.reserve(messages.size());
    for (const ChatMessage &message : messages) {
        elements.append(OrderedJson::object({
            {"role", OrderedJson::value(message.role())},
            {"content", OrderedJson::value(message.content())},
        }));
    }
    // An absent verse is written as an explicit null, so the key is there either way: John 3
    // without a verse sends chapter 3 and verse null.
    return OrderedJson::object({
        {"book", OrderedJson::value(book)},
        {"chapter", OrderedJson::value(chapter)},
        {"verse", OrderedJson::value(verse ? QJsonValue(*verse) : QJsonValue(QJsonValue::Null))},
        {"messages", OrderedJson::array(elements)},
    });
}

} // namespace tessarine
