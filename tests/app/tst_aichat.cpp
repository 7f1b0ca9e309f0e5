/*
 * Tests how AI answers are formatted, a chat about a verse from opening to restart, the outcome of
 * a failing backend, and the list of conversations. The chat tests drive AiChatLogic against a
 * DevSite backend, with a ChatService over a store in a temporary directory. Answers arrive
 * asynchronously, so a test starts an action and then waits for loading to end and for the
 * expected number of messages before it reads the answer.
 */
#include "DevSite.h"
#include "TestSupport.h"

#include "tessarine/app/AiChatLogic.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/storage/BoxStore.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTemporaryDir>

#include <ostream>

// Must stand in QString's own namespace, the global one, for GoogleTest to find it. Failures then
// show readable text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace tessarine;
using tessarine::testing::DevSite;
using tessarine::testing::waitUntil;

TEST(AiAnswerFormat, MarkersBecomeRunsAndEverythingElseStaysText)
{
    const QString blue = QStringLiteral("#90caf9");
    struct Case { const char *answer; const char *html; };
    const Case cases[] = {
        {"plain", "plain"},
        {"**Love** is __agape__ here", "<b>Love</b> is <i><font color=\"#90caf9\">agape</font></i> here"},
        // The earlier marker wins; markers inside a run are not read again.
        {"__a **b** c__ **d**", "<i><font color=\"#90caf9\">a **b** c</font></i> <b>d</b>"},
        // An unmatched marker and everything after it stay as written.
        {"one **two three", "one **two three"},
        {"**a** then __b", "<b>a</b> then __b"},
        // An answer is data: its markup is shown, never followed.
        {"<img src=x onerror=alert(1)> <a href=\"http://x\">x</a> **<b>b</b>**",
         "&lt;img src=x onerror=alert(1)&gt; &lt;a href=&quot;http://x&quot;&gt;x&lt;/a&gt; <b>&lt;b&gt;b&lt;/b&gt;</b>"},
        {"line one\nline two", "line one<br>line two"},
    };
    // The answer is added to the failure message so that the failing row can be told from the
    // others.
    for (const Case &c : cases)
        EXPECT_EQ(AiChatLogic::formatAnswer(QString::fromUtf8(c.answer), blue), QString::fromUtf8(c.html)) << c.answer;
}

// A conversation with the development site's backend over a chat store of
// the test's own.
class AiChatTest : public ::testing::Test
{
protected:
    AiChatLogic::ControllerFactory toSite(const QString &base)
    {
        // The base is captured by value because the factory is used after this call has returned.
        // Both endpoints share it, so one DevSite address serves the whole conversation.
        return [base](ChatService *chats) {
            return new AiController(chats, AiController::Endpoints{base, base});
        };
    }
    // The message count is tested too, because a chat that is initialised but has not begun
    // loading would otherwise look finished.
    bool settled(AiChatLogic &logic)
    {
        return waitUntil([&] { return logic.initialised() && !logic.isLoading() && logic.messages()->count() > 0; },
                         20000);
    }
    QStringList roles(const AiChatLogic &logic) const
    {
        QStringList out;
        for (const ChatMessage &m : logic.messages()->messages())
            out << m.role();
        return out;
    }

    DevSite site;
    // The order of declaration matters: store is built on dir and chats on store, and they are
    // destroyed in reverse.
    QTemporaryDir dir;
    BoxStore store{dir.path()};
    ChatService chats{store.open(QString::fromLatin1(ChatService::kBoxName))};
};

TEST_F(AiChatTest, AVerseOpensWithAnExplanationAndKeepsItsConversation)
{
    // Stops here if the site is down, rather than letting the waits below run to their limits.
    ASSERT_TRUE(site.isRunning());
    AiChatLogic logic(&chats, nullptr, QStringLiteral("https://tessarine.example"), toSite(site.baseUrl()));
    // Counts answers only: the opening explanation makes it 1 and the answer to the question 2,
    // while the question itself adds nothing.
    int arrivals = 0;
    QObject::connect(&logic, &AiChatLogic::answerArrived, [&] { ++arrivals; });
    logic.open(QStringLiteral("John"), 3, 16);
    EXPECT_EQ(logic.reference(), QStringLiteral("John 3:16"));
    ASSERT_TRUE(settled(logic));
    EXPECT_EQ(roles(logic), QStringList{"assistant"}) << "the explanation comes first, no question before it";
    EXPECT_TRUE(logic.messages()->messages().first().content().contains(QStringLiteral("**John 3:16**")));
    EXPECT_EQ(arrivals, 1);

    EXPECT_FALSE(logic.send(QStringLiteral("   "))) << "a blank question is not sent";
    // The outer blanks are deliberate: the stored question is checked below without them.
    EXPECT_TRUE(logic.send(QStringLiteral(" What does loved mean? ")));
    EXPECT_TRUE(logic.isLoading());
    EXPECT_FALSE(logic.send(QStringLiteral("another"))) << "one question at a time: the field keeps it";
    // Three messages are the explanation, the question and its answer. The two refused sends leave
    // no trace.
    ASSERT_TRUE(waitUntil([&] { return !logic.isLoading() && logic.messages()->count() == 3; }, 20000));
    EXPECT_EQ(roles(logic), (QStringList{"assistant", "user", "assistant"}));
    EXPECT_EQ(logic.messages()->messages().at(1).content(), QStringLiteral("What does loved mean?"));
    EXPECT_EQ(arrivals, 2);

    // Copying: a question as asked; an answer without bold markers, signed.
    EXPECT_EQ(logic.copyText(1), QStringLiteral("What does loved mean?"));
    const QString answer = logic.messages()->messages().at(2).content();
    EXPECT_EQ(logic.copyText(2), QString(answer).remove(QStringLiteral("**")) +
                                     QStringLiteral("\n\nFrom Tessarine AI\nhttps://tessarine.example"));
    EXPECT_LE(logic.copyPreview(2).size(), 103);
    // Index 3 is one past the last message and gives an empty text.
    EXPECT_EQ(logic.copyText(3), QString());

    // Closed and opened again, the stored conversation shows and nothing is asked.
    logic.close();
    EXPECT_EQ(logic.messages()->count(), 0);
    logic.open(QStringLiteral("John"), 3, 16);
    ASSERT_TRUE(settled(logic));
    // Long enough for a question to have gone out, had one been asked.
    const bool asked = waitUntil([&] { return logic.isLoading(); }, 500);
    EXPECT_FALSE(asked);
    EXPECT_EQ(logic.messages()->count(), 3);
    EXPECT_FALSE(logic.isLoading());
    // Opening the same verse again took up the stored session instead of adding a second.
    EXPECT_EQ(chats.sessionCount(), 1);

    // Restarting empties it and asks for a new explanation.
    logic.restart();
    // The count has to fall from 3 to 1, so the old conversation cannot satisfy this wait.
    ASSERT_TRUE(waitUntil([&] { return !logic.isLoading() && logic.messages()->count() == 1; }, 20000));
    EXPECT_EQ(roles(logic), QStringList{"assistant"});
}

TEST_F(AiChatTest, AnUnreachableBackendAnswersWithTheErrorAndStaysUsable)
{
    // The fault address takes the place of the site's base, so the chat's requests go to it.
    AiChatLogic logic(&chats, nullptr, QString(), toSite(site.url(QStringLiteral("/fault/500"))));
    // Verse 0 means the whole chapter, so the reference carries no verse number.
    logic.open(QStringLiteral("John"), 3, 0);
    EXPECT_EQ(logic.reference(), QStringLiteral("John 3"));
    ASSERT_TRUE(settled(logic));
    // The error takes the place of the explanation as an ordinary message from the assistant,
    // which is also why settled() can succeed after a failure.
    EXPECT_EQ(logic.messages()->messages().last().content(), AiController::errorMessage());
    EXPECT_TRUE(logic.send(QStringLiteral("Again?")));
    // The second failure is recorded in the same way, giving error, question, error.
    ASSERT_TRUE(waitUntil([&] { return !logic.isLoading() && logic.messages()->count() == 3; }, 20000));
    EXPECT_EQ(roles(logic), (QStringList{"assistant", "user", "assistant"}));
}

TEST_F(AiChatTest, TheConversationListRunsNewestFirst)
{
    // Created before any session exists, so the row counts below also show that the model follows
    // later changes in chats.
    ChatSessionListModel list(&chats);
    EXPECT_EQ(list.rowCount(), 0);
    chats.createNewSession(QStringLiteral("Genesis"), 1, std::nullopt);
    // Without the gap both sessions could get the same creation time, leaving their order
    // undecided.
    QThread::msleep(5); // a later creation time
    chats.createNewSession(QStringLiteral("John"), 3, 16);
    // This goes to the session created last, John, and leaves Genesis without messages for the
    // placeholder preview.
    chats.addMessageToCurrentSession(QStringLiteral("assistant"), QStringLiteral("**God** so loved"));
    ASSERT_EQ(list.rowCount(), 2);
    const auto at = [&](int row, int role) { return list.data(list.index(row), role).toString(); };
    EXPECT_EQ(at(0, ChatSessionListModel::PreviewRole), QStringLiteral("God so loved"));
    EXPECT_FALSE(at(0, ChatSessionListModel::TitleRole).contains(QStringLiteral("**")));
    EXPECT_EQ(at(1, ChatSessionListModel::PreviewRole), QStringLiteral("New conversation"));
    EXPECT_EQ(list.conversationAt(0).value("verse").toInt(), 16);
    // Genesis was created without a verse, which reads as 0 here, the same value that open() takes
    // for a whole chapter.
    EXPECT_EQ(list.conversationAt(1).value("verse").toInt(), 0);

    // Row 0 is John, the newest. Once it is gone Genesis moves up to row 0, which shows that the
    // right session was deleted.
    list.deleteSession(list.conversationAt(0).value("id").toString());
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.conversationAt(0).value("book").toString(), QStringLiteral("Genesis"));
}
