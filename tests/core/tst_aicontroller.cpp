/*
 * Checks the AI controller from its request text and manifest parsing up to whole conversations,
 * first against ports where nothing listens and then against a local development site that can
 * answer well or badly. A controller fetches a manifest to learn its backend, falls back to a
 * default when the manifest is unusable, and puts questions and answers into a chat service. The
 * calls are asynchronous, so small helpers start one and wait for its completion callback.
 * Controllers made within a test share one chat service, so conversations outlive the controller
 * that opened them.
 */
#include "DevSite.h"
#include "TestSupport.h"

#include "tessarine/chat/AiController.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

// Has to be in the global namespace, where QString lives, for the test library to find it by
// argument-dependent lookup. It makes failed comparisons show readable text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace tessarine;
using tessarine::testing::DevSite;
using tessarine::testing::waitUntil;

namespace {

const QString kJohn = QStringLiteral("John");
const QString kUser = QStringLiteral("user");
const QString kAssistant = QStringLiteral("assistant");

// An address on 127.0.0.1 where nothing listens: a port the system just
// handed out and that was closed again at once.
QString closedPortUrl()
{
    QTcpServer server;
    // Port 0 lets the system choose a free port. A fixed port is used if listening fails.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return QStringLiteral("http://127.0.0.1:9");
    // Must be read before closing, since a server that is not listening reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Runs one asynchronous controller call to its end; false on a time-out.
bool finish(const std::function<void(AiController::Done)> &start, int timeoutMs = 15000)
{
    // Set by the completion callback. The work happens while the wait below is running, so
    // starting the call is not enough to finish it.
    bool done = false;
    start([&done] { done = true; });
    return waitUntil([&done] { return done; }, timeoutMs);
}

// Leaving the question empty asks for an explanation of the passage. The return value only says
// that the call completed; a failed request also completes and shows up as a message.
bool ask(AiController &ai, const QString &book, int chapter, std::optional<int> verse, const QString &question = {})
{
    return finish([&](AiController::Done done) { ai.askAi(book, chapter, verse, question, std::move(done)); });
}

// Opens or finds the conversation and settles the backend without asking anything, so tests can
// look at either one alone.
bool initialize(AiController &ai, const QString &book, int chapter, std::optional<int> verse)
{
    return finish([&](AiController::Done done) { ai.initializeSession(book, chapter, verse, std::move(done)); });
}

// Reduces a conversation to who spoke in which order, so a test can check its shape and length
// before it indexes into it.
QStringList roles(const QList<ChatMessage> &messages)
{
    QStringList out;
    for (const ChatMessage &m : messages)
        out.append(m.role());
    return out;
}

// A chat store in a temporary folder and the log lines of one test.
class AiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink writes into this fixture, so it must be replaced before the fixture is
        // destroyed.
        setLogSink([this](const QString &line) { logLines.append(line); });
    }
    void TearDown() override
    {
        // Ends the use of the log list by later log lines while the list still exists.
        setLogSink([](const QString &) {});
        // The controller's log says why a request failed.
        if (HasFailure())
            std::fprintf(stderr, "%s\n", qPrintable(logLines.join(QLatin1Char('\n'))));
    }

    std::unique_ptr<AiController> controller(const QString &endpointsBase, const QString &defaultBackend)
    {
        // The first address is where the manifest is looked up, the second is the backend used
        // when that lookup yields nothing usable.
        auto ai = std::make_unique<AiController>(&chat, AiController::Endpoints{endpointsBase, defaultBackend});
        // Captures the raw pointer because ownership moves to the caller on return while the
        // object stays where it is. The connection ends with the controller.
        QObject::connect(ai.get(), &AiController::isLoadingChanged, [this, p = ai.get()] {
            loadingChanges.append(p->isLoading());
        });
        return ai;
    }

    QStringList logLines;
    // Built in this order and destroyed in reverse: the store needs the folder and the chat
    // service needs a box from the store.
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    ChatService chat{store.open(QString::fromLatin1(ChatService::kBoxName))};
    // Collects changes from all controllers made through the helper, so a test that loops over
    // several clears it between them. One finished request adds true and then false.
    QList<bool> loadingChanges;
};

} // namespace

// ---------------------------------------------------------------------------
// Without a backend

TEST(AiControllerRequest, BodyCarriesTheReferenceAndTheConversationInOrder)
{
    // Messages need a time, but the expected bodies hold just role and content, so this value must
    // not appear in them.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(1);
    struct Case
    {
        const char *name;
        QString book;
        int chapter;
        std::optional<int> verse;
        QList<ChatMessage> messages;
        // Compared byte for byte, which fixes the order of the keys, the lack of spaces and the
        // UTF-8 encoding as well as the values.
        QByteArray expected;
    };
    // A whole chapter sends a verse of null and does not leave the key out. Quotes, backslashes
    // and line breaks are escaped, while angle brackets and accented letters pass unchanged, the
    // latter as UTF-8 bytes.
    const Case cases[] = {
        {"first request about a verse", kJohn, 3, 16, {},
         R"({"book":"John","chapter":3,"verse":16,"messages":[]})"},
        {"whole chapter", QStringLiteral("Song of Solomon"), 2, std::nullopt, {},
         R"({"book":"Song of Solomon","chapter":2,"verse":null,"messages":[]})"},
        {"conversation with awkward text",
         QStringLiteral("Jean"),
         1,
         1,
         {ChatMessage(kAssistant, QStringLiteral("Au commencement était la Parole."), t),
          ChatMessage(kUser, QStringLiteral("Say \"Word\"\\\n<b>now</b> ✝"), t)},
         "{\"book\":\"Jean\",\"chapter\":1,\"verse\":1,\"messages\":["
         "{\"role\":\"assistant\",\"content\":\"Au commencement \xC3\xA9tait la Parole.\"},"
         "{\"role\":\"user\",\"content\":\"Say \\\"Word\\\"\\\\\\n<b>now</b> \xE2\x9C\x9D\"}]}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = AiController::requestBody(c.book, c.chapter, c.verse, c.messages);
        EXPECT_EQ(body, c.expected);
        // Guards the expected text itself: a typing slip in a row could match and still not be
        // JSON.
        EXPECT_FALSE(QJsonDocument::fromJson(body).isNull());
    }
}

TEST(AiControllerRequest, UserVisibleTextsAreExact)
{
    // Compared as bytes because the warning sign is followed by an invisible variation selector
    // that a plain text literal would not show.
    EXPECT_EQ(AiController::errorMessage().toUtf8(),
              QByteArray("\xE2\x9A\xA0\xEF\xB8\x8F Error connecting to AI service."));
    EXPECT_EQ(AiController::noResponseMessage(), QStringLiteral("No response from AI."));
}

TEST_F(AiTest, StartsIdleAndReopensTheSameConversationForTheSameReference)
{
    auto ai = controller(closedPortUrl(), closedPortUrl());
    // Read by property name, the way QML would, so a renamed or missing property is noticed too.
    EXPECT_FALSE(ai->property("isLoading").toBool());
    EXPECT_TRUE(ai->property("lastAnswer").toString().isEmpty());
    EXPECT_FALSE(ai->currentSessionId().has_value());
    EXPECT_TRUE(ai->getCurrentMessages().isEmpty());
    ai->resetCurrentSession(); // nothing to restart
    EXPECT_EQ(chat.sessionCount(), 0);

    ASSERT_TRUE(initialize(*ai, kJohn, 3, 16));
    ASSERT_TRUE(ai->currentSessionId().has_value());
    const QString verseId = *ai->currentSessionId();
    // Opening a conversation also makes it the current one in the chat service, and the two must
    // agree.
    EXPECT_EQ(chat.currentSessionId(), verseId);

    // Another reference in between, then a second controller for John 3:16.
    ASSERT_TRUE(initialize(*ai, kJohn, 3, std::nullopt));
    // The whole chapter is a reference of its own, separate from a verse inside it.
    EXPECT_NE(*ai->currentSessionId(), verseId);
    EXPECT_EQ(chat.currentSessionId(), *ai->currentSessionId());
    // This controller knows nothing of the first one. It can find the old conversation only
    // through the chat service they share.
    auto again = controller(closedPortUrl(), closedPortUrl());
    ASSERT_TRUE(initialize(*again, kJohn, 3, 16));
    EXPECT_EQ(again->currentSessionId(), verseId);
    EXPECT_EQ(chat.currentSessionId(), verseId);
    // One for the verse and one for the chapter; reopening the verse added none.
    EXPECT_EQ(chat.sessionCount(), 2);
}

TEST_F(AiTest, CallsReturnBeforeTheirWorkIsDone)
{
    auto ai = controller(closedPortUrl(), closedPortUrl());
    bool done = false;
    // Not even the conversation exists when the call returns, so a caller must wait for the
    // callback before reading the session id.
    ai->initializeSession(kJohn, 3, 16, [&done] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_EQ(chat.sessionCount(), 0);
    ASSERT_TRUE(waitUntil([&done] { return done; }));
    EXPECT_EQ(chat.sessionCount(), 1);

    // Even with the backend already known, completion comes on a later turn.
    done = false;
    ai->initializeSession(kJohn, 3, 16, [&done] { done = true; });
    EXPECT_FALSE(done);
    ASSERT_TRUE(waitUntil([&done] { return done; }));
}

TEST_F(AiTest, AnUnreachableBackendEndsInTheErrorMessageAfterTheQuestion)
{
    // Kept in a variable because another call of the helper may return a different port, and the
    // address is compared below.
    const QString backend = closedPortUrl();
    auto ai = controller(closedPortUrl(), backend);
    ASSERT_TRUE(ask(*ai, kJohn, 3, 16, QStringLiteral("  Who is speaking here?\n")));

    EXPECT_EQ(ai->backendUrl(), backend); // the manifest was unreachable too
    const QList<ChatMessage> messages = ai->getCurrentMessages();
    ASSERT_EQ(roles(messages), (QStringList{kUser, kAssistant}));
    // The question is stored without its surrounding blanks and line break.
    EXPECT_EQ(messages.at(0).content(), QStringLiteral("Who is speaking here?"));
    EXPECT_EQ(messages.at(1).content(), AiController::errorMessage());
    EXPECT_EQ(ai->lastAnswer(), AiController::errorMessage());
    // Exactly one change each way: a failed request must end the loading state just like a
    // successful one.
    EXPECT_EQ(loadingChanges, (QList<bool>{true, false}));
    // Stored, not only in memory.
    EXPECT_EQ(chat.allSessions().at(0).messages(), messages);
}

TEST_F(AiTest, OnlyHttpAddressesAreFetched)
{
    // A manifest on the local disk naming a backend: a client that followed
    // any scheme would read it and take that backend.
    QTemporaryDir site;
    ASSERT_TRUE(QDir(site.path()).mkpath(QStringLiteral(".well-known")));
    QFile manifest(site.filePath(QStringLiteral(".well-known/ai.json")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    manifest.write(R"({"backend":"http://127.0.0.1:9"})");
    // Closing writes the content out, so a controller that did read the file would find a complete
    // manifest.
    manifest.close();

    // The default is a local file address as well, so the question is also put to a scheme that
    // must be refused.
    const QString fileBackend = QUrl::fromLocalFile(site.path()).toString();
    auto ai = controller(QUrl::fromLocalFile(site.path()).toString(), fileBackend);
    ASSERT_TRUE(ask(*ai, kJohn, 3, 16, QStringLiteral("Hello?")));
    // Would be the address named in the file if the manifest had been read.
    EXPECT_EQ(ai->backendUrl(), fileBackend);
    EXPECT_EQ(roles(ai->getCurrentMessages()), (QStringList{kUser, kAssistant}));
    EXPECT_EQ(ai->lastAnswer(), AiController::errorMessage());
}

TEST_F(AiTest, WithoutAConversationAQuestionChangesNothing)
{
    // With no chat service there is nowhere to keep a message. The call must still run its
    // callback, or the wait below would time out.
    auto ai = std::make_unique<AiController>(nullptr, AiController::Endpoints{closedPortUrl(), closedPortUrl()});
    bool loadingSeen = false;
    QObject::connect(ai.get(), &AiController::isLoadingChanged, [&] { loadingSeen = true; });
    ASSERT_TRUE(ask(*ai, kJohn, 3, 16, QStringLiteral("Anyone?")));
    // The controller gives up before it enters the loading state, so a view would not flicker.
    EXPECT_FALSE(loadingSeen);
    EXPECT_FALSE(ai->currentSessionId().has_value());
    EXPECT_TRUE(ai->lastAnswer().isEmpty());

    // The controller's conversation deleted behind its back: asked again, the
    // same reference simply opens a new one.
    auto withChat = controller(closedPortUrl(), closedPortUrl());
    ASSERT_TRUE(initialize(*withChat, kJohn, 3, 16));
    // The controller still holds the id of the deleted conversation. It must read as empty, and a
    // restart must not bring it back.
    chat.deleteSession(*withChat->currentSessionId());
    EXPECT_TRUE(withChat->getCurrentMessages().isEmpty());
    withChat->resetCurrentSession();
    EXPECT_EQ(chat.sessionCount(), 0);
}

// ---------------------------------------------------------------------------
// Against the development site

class AiDevSiteTest : public AiTest
{
protected:
    // The site is started once and shared by the tests of this suite, while the store and chat
    // service are new for each test.
    static void SetUpTestSuite() { site = new DevSite; }
    static void TearDownTestSuite()
    {
        delete site;
        site = nullptr;
    }
    void SetUp() override
    {
        AiTest::SetUp();
        // A fatal failure here keeps the test body from running, so a site that did not start is
        // reported as such and not as a row of failed answers.
        ASSERT_TRUE(site->isRunning()) << "the development site did not start";
    }

    static DevSite *site;
};

DevSite *AiDevSiteTest::site = nullptr;

TEST_F(AiDevSiteTest, TheManifestNamesTheBackendAndAnUnusableOneFallsBack)
{
    // One address for all rows, so that a fallback can be recognised by comparing with it.
    const QString fallback = closedPortUrl();
    struct Case
    {
        QString endpoints;
        QString expected;
    };
    // A trailing slash on the base makes no difference to the result. From the third row on the
    // manifest cannot be used, whether through a server error, a broken body, a bad address or no
    // connection, and the default takes over.
    const Case cases[] = {
        {site->baseUrl(), site->baseUrl()},
        {site->baseUrl() + QLatin1Char('/'), site->baseUrl()},
        {site->url(QStringLiteral("/fault/500")), fallback},
        {site->url(QStringLiteral("/fault/cut")), fallback},
        {site->url(QStringLiteral("/fault/notjson")), fallback},
        {site->url(QStringLiteral("/fault/badutf8")), fallback},
        {site->url(QStringLiteral("/fault/oversize")), fallback},
        {site->url(QStringLiteral("/variant/bad-backend")), fallback},
        {closedPortUrl(), fallback},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.endpoints.toStdString());
        // A new controller for each row, so no backend learned from an earlier manifest can carry
        // over.
        auto ai = controller(c.endpoints, fallback);
        ASSERT_TRUE(initialize(*ai, kJohn, 3, 16));
        EXPECT_EQ(ai->backendUrl(), c.expected);
    }
}

TEST_F(AiDevSiteTest, AManifestWithoutABackendFailsQuestionsWithoutFallingBack)
{
    // A readable manifest that names no backend is not the same as an unusable one: the address
    // stays empty and the default is not tried.
    auto ai = controller(site->url(QStringLiteral("/variant/no-backend")), closedPortUrl());
    ASSERT_TRUE(ask(*ai, kJohn, 3, 16, QStringLiteral("Anyone there?")));
    EXPECT_FALSE(ai->backendUrl().has_value());
    EXPECT_EQ(roles(ai->getCurrentMessages()), (QStringList{kUser, kAssistant}));
    EXPECT_EQ(ai->lastAnswer(), AiController::errorMessage());

    // Not replaced by the default either: the next question meets the same
    // manifest and fails the same way.
    ASSERT_TRUE(ask(*ai, kJohn, 3, 16));
    EXPECT_FALSE(ai->backendUrl().has_value());
    // The second call carried no question, so it adds just the error message and two assistant
    // entries stand in a row.
    EXPECT_EQ(roles(ai->getCurrentMessages()), (QStringList{kUser, kAssistant, kAssistant}));
    EXPECT_EQ(ai->getCurrentMessages().at(2).content(), AiController::errorMessage());
}

TEST_F(AiDevSiteTest, AConversationRoundTripSendsTheWholeConversation)
{
    // The default is a closed port, so any real answer proves that the backend from the manifest
    // was used.
    auto ai = controller(site->baseUrl(), closedPortUrl());
    // Opening a verse: an explanation without any question.
    ASSERT_TRUE(ask(*ai, kJohn, 3, 16));
    QList<ChatMessage> messages = ai->getCurrentMessages();
    // Stops the test here if the list is empty, because the next line takes its first entry.
    ASSERT_EQ(roles(messages), QStringList{kAssistant});
    const QString explanation = messages.at(0).content();
    EXPECT_NE(explanation, AiController::errorMessage());
    EXPECT_TRUE(explanation.startsWith(QStringLiteral("**John 3:16** (King James Version)"))) << explanation.toStdString();
    EXPECT_EQ(ai->lastAnswer(), explanation);
    EXPECT_EQ(loadingChanges, (QList<bool>{true, false}));

    // The development backend quotes the question, names the reference it
    // received and counts the reader's questions in the conversation it got.
    const QString question = QStringLiteral("What does \"world\" mean? <b>\u00FCn\u00EFc\u00F6d\u00E9</b>");
    ASSERT_TRUE(ask(*ai, kJohn, 3, 16, question));
    messages = ai->getCurrentMessages();
    ASSERT_EQ(roles(messages), (QStringList{kAssistant, kUser, kAssistant}));
    EXPECT_EQ(messages.at(0).content(), explanation);
    EXPECT_EQ(messages.at(1).content(), question);
    const QString answer = messages.at(2).content();
    EXPECT_TRUE(answer.startsWith(QStringLiteral("You asked: \u201C") + question + QStringLiteral("\u201D")))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains(QStringLiteral("In **John 3:16**, __world__ translates"))) << answer.toStdString();
    // The opening explanation was requested without a question, so this one is the first.
    EXPECT_TRUE(answer.endsWith(QStringLiteral("(Question 1 of this conversation.)"))) << answer.toStdString();
    EXPECT_EQ(ai->lastAnswer(), answer);

    ASSERT_TRUE(ask(*ai, kJohn, 3, 16, QStringLiteral("And everlasting?")));
    messages = ai->getCurrentMessages();
    ASSERT_EQ(roles(messages), (QStringList{kAssistant, kUser, kAssistant, kUser, kAssistant}));
    // The backend can only count to 2 if the earlier question was sent along again. Sending just
    // the newest message would give 1.
    EXPECT_TRUE(messages.at(4).content().endsWith(QStringLiteral("(Question 2 of this conversation.)")))
        << messages.at(4).content().toStdString();
    // Three calls for the same reference share a single conversation.
    EXPECT_EQ(chat.sessionCount(), 1);
}

TEST_F(AiDevSiteTest, BackendFailuresEndInTheErrorMessageAndKeepTheQuestion)
{
    struct Case
    {
        QString endpoints;
        QString defaultBackend;
    };
    // Mostly the manifest is unreachable, so the question goes to the default.
    const Case cases[] = {
        {closedPortUrl(), site->url(QStringLiteral("/fault/500"))},
        {closedPortUrl(), site->url(QStringLiteral("/fault/cut"))},
        {closedPortUrl(), site->url(QStringLiteral("/fault/notjson"))},
        {closedPortUrl(), site->url(QStringLiteral("/fault/badutf8"))},
        {closedPortUrl(), site->url(QStringLiteral("/fault/oversize"))},
        {closedPortUrl(), site->url(QStringLiteral("/fault/hugelength"))},
        {closedPortUrl(), closedPortUrl()},
        {site->url(QStringLiteral("/variant/backend-fault-500")), closedPortUrl()},
    };
    // Rows share the chat service, so each takes a verse of its own. Reusing one would reopen the
    // previous row's conversation, and the check for exactly two messages would fail.
    int verse = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.endpoints + QLatin1String(" -> ") + c.defaultBackend).toStdString());
        // The list is shared by the controllers of all rows, so the exact comparison below needs
        // it empty at the start of each.
        loadingChanges.clear();
        auto ai = controller(c.endpoints, c.defaultBackend);
        ASSERT_TRUE(ask(*ai, kJohn, 3, verse++, QStringLiteral("Why?")));
        const QList<ChatMessage> messages = ai->getCurrentMessages();
        ASSERT_EQ(roles(messages), (QStringList{kUser, kAssistant}));
        EXPECT_EQ(messages.at(0).content(), QStringLiteral("Why?"));
        EXPECT_EQ(messages.at(1).content(), AiController::errorMessage());
        EXPECT_EQ(ai->lastAnswer(), AiController::errorMessage());
        EXPECT_EQ(loadingChanges, (QList<bool>{true, false}));
        EXPECT_FALSE(ai->isLoading());
    }
}

TEST_F(AiDevSiteTest, AWhiteSpaceQuestionAddsNoMessageButStillAsks)
{
    auto ai = controller(site->baseUrl(), closedPortUrl());
    ASSERT_TRUE(ask(*ai, QStringLiteral("Psalms"), 23, std::nullopt));
    // Trimming leaves nothing of this text, so it is handled like a call without a question and no
    // user message is stored.
    ASSERT_TRUE(ask(*ai, QStringLiteral("Psalms"), 23, std::nullopt, QStringLiteral(" \t\n ")));
    const QList<ChatMessage> messages = ai->getCurrentMessages();
    ASSERT_EQ(roles(messages), (QStringList{kAssistant, kAssistant}));
    // A chapter request (verse null) explains the chapter; the second request
    // ended with that answer, not a question, so it was explained again.
    EXPECT_TRUE(messages.at(0).content().startsWith(QStringLiteral("**Psalms 23** (King James Version) has 6 verses.")))
        << messages.at(0).content().toStdString();
    EXPECT_EQ(messages.at(1).content(), messages.at(0).content());
}

TEST_F(AiDevSiteTest, RestartEmptiesTheConversationForAFreshExplanation)
{
    auto ai = controller(site->baseUrl(), closedPortUrl());
    ASSERT_TRUE(ask(*ai, kJohn, 1, 1));
    ASSERT_TRUE(ask(*ai, kJohn, 1, 1, QStringLiteral("And the Word?")));
    // Remembered before the restart to show later that the conversation was emptied in place and
    // not replaced by a new one.
    const QString id = *ai->currentSessionId();
    // One explanation, then the question and its answer.
    ASSERT_EQ(ai->getCurrentMessages().size(), 3);

    ai->resetCurrentSession();
    EXPECT_TRUE(ai->getCurrentMessages().isEmpty());
    ASSERT_TRUE(ask(*ai, kJohn, 1, 1));
    EXPECT_EQ(ai->currentSessionId(), id);
    // Without the restart the new explanation would have been the fourth message.
    EXPECT_EQ(roles(ai->getCurrentMessages()), QStringList{kAssistant});
    EXPECT_EQ(chat.sessionCount(), 1);
}

TEST_F(AiDevSiteTest, AnAnswerArrivingAfterTheScreenClosedIsStillKept)
{
    auto ai = controller(closedPortUrl(), site->url(QStringLiteral("/fault/slow")));
    // The callback must not run once the controller is gone, so running it at all counts as a
    // failure.
    ai->askAi(kJohn, 3, 16, QStringLiteral("Slowly?"), [] { ADD_FAILURE() << "called after destruction"; });
    // Destroying the controller before loading begins would test a request that never started. The
    // wait makes sure one is under way.
    ASSERT_TRUE(waitUntil([&] { return ai->isLoading(); }));
    ai.reset();

    // Watches the chat service because the controller no longer exists. The session is tested for
    // null first, and a size of 2 means the late answer has joined the question.
    ASSERT_TRUE(waitUntil([&] { return chat.currentSession() && chat.currentSession()->messages().size() == 2; },
                          15000));
    const QList<ChatMessage> messages = chat.currentSession()->messages();
    EXPECT_EQ(roles(messages), (QStringList{kUser, kAssistant}));
    EXPECT_NE(messages.at(1).content(), AiController::errorMessage());
    // Let the orphaned network manager be freed before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What a manifest body names, read without a network: the address is kept
// only in a form every question path can be appended to.
TEST(AiManifestBody, BackendAddressIsUsableOrRefused)
{
    struct Case
    {
        const char *label;
        QByteArray body;
        std::optional<QString> backend;  // expected address; nullopt with ok means "names none"
        bool ok;
    };
    // Blanks and slashes are stripped from the end in turn until neither is left: a host followed
    // by slash, vertical tab, slash is cut back to the bare host in three steps. A blank further
    // inside is refused and not removed. A missing key and a null both count as naming no backend,
    // which is a success without a value.
    const Case cases[] = {
        {"plain", R"({"backend":"https://ai.example.org"})", QStringLiteral("https://ai.example.org"), true},
        {"blanks and slashes", R"({"backend":"  http://h:8080/api// "})", QStringLiteral("http://h:8080/api"), true},
        {"blank hidden by a slash", "{\"backend\":\"http://h/\\u000b/\"}", QStringLiteral("http://h"), true},
        {"blank between slashes", R"({"backend":"http://h/api/ /"})", QStringLiteral("http://h/api"), true},
        {"names none", R"({"other":1})", std::nullopt, true},
        {"null", R"({"backend":null})", std::nullopt, true},
        {"blank inside the path", "{\"backend\":\"http://h/a\\u000bb\"}", std::nullopt, false},
        {"not http", R"({"backend":"file:///etc"})", std::nullopt, false},
        {"not text", R"({"backend":42})", std::nullopt, false},
        {"not an object", R"(["http://h"])", std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto backend = AiController::parseManifest(c.body);
        // Has to stop the test on a mismatch, since the value is read below when success was
        // expected.
        ASSERT_EQ(backend.isOk(), c.ok) << backend.message().toStdString();
        // A refused body has no value to compare, so those rows end with the check above.
        if (c.ok) {
            EXPECT_EQ(*backend, c.backend);
        }
    }
}
