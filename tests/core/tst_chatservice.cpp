/*
 * Checks how chat conversations are written to and read from JSON, and how the service keeps a
 * list of them, with one current, in step with a stored text. The stored-form tests need no
 * service; they compare exact bytes, defaults for absent values and the error text for bad ones.
 * The service tests share a fixture with a temporary folder, a clock moved by hand and a counter
 * of change signals. The box must be opened before a service is built, because the service loads
 * its list on construction. Conversation ids come from the clock, so a test moves it between
 * creations when it needs distinct ids.
 */
#include "TestSupport.h"

#include "tessarine/chat/ChatService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of the argument type, so this overload sits in
// the global namespace with QString. It makes failed comparisons show readable text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace tessarine {
// Has to be in the namespace of ChatSession to be found. It prints the stored JSON, so a failed
// comparison shows every stored field of both sides.
void PrintTo(const ChatSession &session, std::ostream *os)
{
    *os << session.toJsonText().constData();
}
} // namespace tessarine

using namespace tessarine;

namespace {

const QString kJohn = QStringLiteral("John");
const QString kSessionsKey = QStringLiteral("chat_sessions");

// 2024-05-01 10:00:00.123 UTC, a time with milliseconds that must survive.
constexpr qint64 kStartMs = 1714557600123;

// The result is in local time, as decoded timestamps are expected to be. Comparisons between
// QDateTime values go by the instant, so the tests do not depend on the machine's time zone.
QDateTime ms(qint64 value)
{
    return QDateTime::fromMSecsSinceEpoch(value);
}

// Uses EXPECT because a fatal ASSERT is not allowed in a function that returns a value. Malformed
// JSON therefore marks the test as failed but still returns an empty object.
QJsonObject parseObject(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// Collects the log lines of one test.
class LogCapture
{
public:
    // The sink keeps a pointer to this object, so the capture must stay at one address while it is
    // installed.
    LogCapture()
    {
        setLogSink([this](const QString &line) { m_lines.append(line); });
    }
    // Installs a sink that discards its lines, since the old one would write into a destroyed
    // list. The sink in place before the capture is not brought back.
    ~LogCapture() { setLogSink([](const QString &) {}); }
    const QStringList &lines() const { return m_lines; }
    // Matches part of a line, so a test can pass just the fixed start of a message, such as "Error
    // loading chat sessions: ", and leave the detail open.
    bool contains(const QString &text) const
    {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const QString &l) { return l.contains(text); });
    }
    // Called just before the step under test, so that a line logged earlier cannot satisfy a later
    // check.
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

} // namespace

// ---------------------------------------------------------------------------
// Stored form

TEST(ChatSessionStoredForm, WritesTheDocumentedKeysInOrderAndReadsThemBack)
{
    const ChatSession withVerse(
        QStringLiteral("1714557600123"), kJohn, 3, 16, ms(kStartMs), ms(kStartMs + 2000),
        {ChatMessage(QStringLiteral("user"), QStringLiteral("Why \"world\"?\nAnd ünïcödé ✝"), ms(kStartMs + 1000)),
         ChatMessage(QStringLiteral("assistant"), QStringLiteral("**God** so loved"), ms(kStartMs + 2000))},
        ChatSession::makeTitle(kJohn, 3, 16));
    const ChatSession wholeChapter(QStringLiteral("7"), QStringLiteral("Song of Solomon"), 2, std::nullopt, ms(7),
                                   ms(7), {}, ChatSession::makeTitle(QStringLiteral("Song of Solomon"), 2, {}));

    // The letters c and d are written as \x63 and \x64 because a hex escape takes in every hex
    // digit that follows: \xAF followed by a plain c would be read as one longer escape. The text
    // also fixes that non-ASCII characters are stored as raw UTF-8 and that an absent verse is
    // written as null.
    const QByteArray expected =
        "[{\"id\":\"1714557600123\",\"book\":\"John\",\"chapter\":3,\"verse\":16,"
        "\"createdAt\":1714557600123,\"lastMessageTime\":1714557602123,\"messages\":["
        "{\"role\":\"user\",\"content\":\"Why \\\"world\\\"?\\nAnd \xC3\xBCn\xC3\xAF\x63\xC3\xB6\x64\xC3\xA9 "
        "\xE2\x9C\x9D\",\"timestamp\":1714557601123},"
        "{\"role\":\"assistant\",\"content\":\"**God** so loved\",\"timestamp\":1714557602123}],"
        "\"title\":\"John 3:16\"},"
        "{\"id\":\"7\",\"book\":\"Song of Solomon\",\"chapter\":2,\"verse\":null,\"createdAt\":7,"
        "\"lastMessageTime\":7,\"messages\":[],\"title\":\"Song of Solomon 2\"}]";
    // Bytes are compared because key order is part of the check. A QJsonObject sorts its keys, so
    // comparing parsed objects would not notice a changed order.
    EXPECT_EQ(ChatSession::encodeList({withVerse, wholeChapter}), expected);

    // toMap() holds the same content as the ordered text.
    EXPECT_EQ(QJsonDocument::fromJson(withVerse.toJsonText()).object(), withVerse.toMap());
    // A missing key would read as undefined, for which isNull() is false, so this also proves that
    // the key is present.
    EXPECT_TRUE(wholeChapter.toMap().value(QStringLiteral("verse")).isNull());

    const Result<QList<ChatSession>> decoded = ChatSession::decodeList(expected);
    ASSERT_TRUE(decoded.isOk()) << decoded.message().toStdString();
    ASSERT_EQ(decoded->size(), 2);
    EXPECT_EQ(decoded->at(0), withVerse);
    EXPECT_EQ(decoded->at(1), wholeChapter);
    // Checked separately because equality of QDateTime values ignores the time specification; a
    // UTC value for the same instant would have passed the comparisons above.
    EXPECT_EQ(decoded->at(0).messages().at(0).timestamp().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(decoded->at(0).createdAt().toMSecsSinceEpoch(), kStartMs);

    const Result<ChatSession> fromMap = ChatSession::fromMap(withVerse.toMap());
    ASSERT_TRUE(fromMap.isOk());
    EXPECT_EQ(*fromMap, withVerse);
}

// Verse 0 is a present value and is printed, giving "1 John 1:0"; the colon and number are left
// out just for an absent verse.
TEST(ChatSessionStoredForm, TitlesNameTheReference)
{
    EXPECT_EQ(ChatSession::makeTitle(kJohn, 3, 16), QStringLiteral("John 3:16"));
    EXPECT_EQ(ChatSession::makeTitle(kJohn, 3, std::nullopt), QStringLiteral("John 3"));
    EXPECT_EQ(ChatSession::makeTitle(QStringLiteral("1 John"), 1, 0), QStringLiteral("1 John 1:0"));
}

// Missing and null values read alike: empty text, 0 for numbers and times, and no verse. Fractions
// are cut toward zero, so 23.9 becomes 23, -2.5 becomes -2 and a time of -1.7 becomes -1. Unknown
// keys are ignored. Each row still carries a "messages" array, which has no default.
TEST(ChatSessionStoredForm, ReadsMissingNullAndFractionalValuesTolerantly)
{
    struct Case
    {
        const char *json;
        QString id, book, title;
        int chapter;
        std::optional<int> verse;
        qint64 createdAt, lastMessageTime;
        int messages;
    };
    // The last row holds both ends of the int range, which must be accepted. The lower end is
    // written as -2147483647 - 1 because 2147483648 does not fit in an int before the minus sign
    // is applied.
    const Case cases[] = {
        {R"({"messages":[]})", {}, {}, {}, 0, std::nullopt, 0, 0, 0},
        {R"({"id":null,"book":null,"chapter":null,"verse":null,"createdAt":null,"lastMessageTime":null,
             "title":null,"messages":[]})",
         {}, {}, {}, 0, std::nullopt, 0, 0, 0},
        {R"({"id":"9","book":"Psalms","chapter":23.9,"verse":1.99,"createdAt":1.7,"lastMessageTime":-1.7,
             "title":"Psalms 23:1","messages":[],"extra":{"ignored":true}})",
         QStringLiteral("9"), QStringLiteral("Psalms"), QStringLiteral("Psalms 23:1"), 23, 1, 1, -1, 0},
        {R"({"book":"Jude","chapter":-2.5,"verse":0,"messages":[{},{"role":null,"content":null,"timestamp":null}]})",
         {}, QStringLiteral("Jude"), {}, -2, 0, 0, 0, 2},
        {R"({"chapter":2147483647,"verse":-2147483648,"createdAt":8.64e15,"messages":[]})",
         {}, {}, {}, 2147483647, -2147483647 - 1, 8640000000000000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const Result<ChatSession> session = ChatSession::fromMap(parseObject(c.json));
        // Fatal, because the lines below read through the result as if it held a session.
        ASSERT_TRUE(session.isOk()) << session.message().toStdString();
        EXPECT_EQ(session->id(), c.id);
        EXPECT_EQ(session->book(), c.book);
        EXPECT_EQ(session->title(), c.title);
        EXPECT_EQ(session->chapter(), c.chapter);
        EXPECT_EQ(session->verse(), c.verse);
        EXPECT_EQ(session->createdAt().toMSecsSinceEpoch(), c.createdAt);
        EXPECT_EQ(session->lastMessageTime().toMSecsSinceEpoch(), c.lastMessageTime);
        ASSERT_EQ(session->messages().size(), c.messages);
        // Runs for the row with two messages, one an empty object and one with null values; both
        // must end up with the same defaults.
        for (const ChatMessage &message : session->messages()) {
            EXPECT_TRUE(message.role().isEmpty());
            EXPECT_TRUE(message.content().isEmpty());
            EXPECT_EQ(message.timestamp().toMSecsSinceEpoch(), 0);
        }
    }
}

// Tolerance ends at wrong types: a number given as text is refused, not converted. Numbers that do
// not fit are refused too, not clamped, as with chapter 2147483648, one above the int maximum. One
// bad message fails the whole conversation, and its position is counted from 0, so a bad second
// element is reported as "message 1".
TEST(ChatSessionStoredForm, RejectsWrongTypesOutOfRangeNumbersAndBadMessageLists)
{
    struct Case
    {
        const char *json;
        const char *named; // the error text names what is wrong
    };
    const Case cases[] = {
        {R"({"id":"1"})", "messages"},
        {R"({"messages":null})", "messages"},
        {R"({"messages":"[]"})", "messages"},
        {R"({"messages":{}})", "messages"},
        {R"({"messages":[1]})", "message 0"},
        {R"({"messages":[{"role":"user","content":"a","timestamp":1},[]]})", "message 1"},
        {R"({"messages":[{"role":5}]})", "role"},
        {R"({"messages":[{"content":false}]})", "content"},
        {R"({"messages":[{"timestamp":"1714557600123"}]})", "timestamp"},
        {R"({"messages":[{"timestamp":1e300}]})", "timestamp"},
        {R"({"id":5,"messages":[]})", "id"},
        {R"({"book":["John"],"messages":[]})", "book"},
        {R"({"title":{},"messages":[]})", "title"},
        {R"({"chapter":"3","messages":[]})", "chapter"},
        {R"({"chapter":true,"messages":[]})", "chapter"},
        {R"({"chapter":2147483648,"messages":[]})", "chapter"},
        {R"({"chapter":1e300,"messages":[]})", "chapter"},
        {R"({"verse":"16","messages":[]})", "verse"},
        {R"({"verse":-1e12,"messages":[]})", "verse"},
        {R"({"createdAt":"2024-05-01","messages":[]})", "createdAt"},
        {R"({"createdAt":8.7e15,"messages":[]})", "createdAt"},
        {R"({"lastMessageTime":[],"messages":[]})", "lastMessageTime"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const Result<ChatSession> session = ChatSession::fromMap(parseObject(c.json));
        ASSERT_FALSE(session.isOk());
        // Looks for the key or position inside the message, which leaves the rest of the wording
        // free to change.
        EXPECT_TRUE(session.message().contains(QLatin1String(c.named))) << session.message().toStdString();
    }
}

// No partial list is returned: a good first conversation is lost if the second is bad. Positions
// count from 0, so the last two rows name "conversation 1". Text that does not parse and valid
// JSON that is not an array give different errors.
TEST(ChatSessionStoredForm, ListsFailAsAWholeAtTheFirstBadElement)
{
    struct Case
    {
        QByteArray text;
        const char *named;
    };
    const Case cases[] = {
        {"", "not JSON"},
        {"[{\"messages\":[]}", "not JSON"},
        {"{\"messages\":[]}", "not a JSON array"},
        {"\"[]\"", "not JSON"}, // a bare string is not a document Qt accepts
        {"[{\"messages\":[]},1]", "conversation 1"},
        {"[{\"messages\":[]},{\"id\":\"2\"}]", "conversation 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.constData());
        const Result<QList<ChatSession>> list = ChatSession::decodeList(c.text);
        ASSERT_FALSE(list.isOk());
        EXPECT_TRUE(list.message().contains(QLatin1String(c.named))) << list.message().toStdString();
    }
}

// ---------------------------------------------------------------------------
// The service

class ChatServiceTest : public ::testing::Test
{
protected:
    // Also used in the middle of a test to imitate a restart. The box pointer is fetched again
    // along with the store, because the old pointer came from the store being replaced.
    void openStore()
    {
        store = std::make_unique<BoxStore>(dir.path());
        box = store->open(QString::fromLatin1(ChatService::kBoxName));
    }
    std::unique_ptr<ChatService> newService()
    {
        auto service = std::make_unique<ChatService>(box, &clock);
        // Connected after construction, so signals sent while loading would not be counted. The
        // lambda writes to the fixture, so a service must not outlive it; the tests hold theirs in
        // local variables.
        QObject::connect(service.get(), &ChatService::changed, [this] { ++changes; });
        return service;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // a usable folder.
        ASSERT_TRUE(dir.isValid());
        openStore();
    }

    QString storedText() const { return box->read(kSessionsKey).toString(); }
    // Decodes what is in the box rather than asking the service, so comparing it with
    // allSessions() shows that memory and storage agree. Undecodable text is reported as a failure
    // and read as an empty list.
    QList<ChatSession> stored() const
    {
        const auto list = ChatSession::decodeList(storedText().toUtf8());
        EXPECT_TRUE(list.isOk()) << list.message().toStdString();
        return list.isOk() ? *list : QList<ChatSession>();
    }
    // Services hold the address of this clock, so a change is seen by those already built.
    void advanceMs(qint64 delta) { clock.set(clock.now().addMSecs(delta)); }

    // Members are destroyed in reverse order. Being first, the log outlives the store and can
    // still take lines written while it shuts down.
    LogCapture log;
    // Declared before the store so that the store is gone before the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<BoxStore> store;
    KeyValueBox *box = nullptr;
    ManualClock clock{ms(kStartMs)};
    int changes = 0;
};

// Each row prepares the stored value, builds a service and checks the list, the property and the
// log line. A load that fails starts with an empty list, even when the first stored conversation
// was good.
TEST_F(ChatServiceTest, LoadsTheStoredTextOrStartsEmptyWithTheRightLogLine)
{
    const QByteArray valid = ChatSession::encodeList(
        {ChatSession(QStringLiteral("1"), kJohn, 3, 16, ms(1), ms(1), {}, QStringLiteral("John 3:16")),
         ChatSession(QStringLiteral("2"), kJohn, 3, {}, ms(2), ms(2), {}, QStringLiteral("John 3"))});
    const QString empty = QStringLiteral("No existing chat sessions found or storage was empty");
    const QString failed = QStringLiteral("Error loading chat sessions: ");
    struct Case
    {
        const char *name;
        std::optional<QJsonValue> value; // absent: the key is never written
        int count;
        QString logged;
    };
    // The exact text "[]" is reported as empty storage, while " [ ] " gets as far as being decoded
    // and is reported as 0 loaded. A real JSON array in the box is an error, because the list is
    // stored as text.
    const Case cases[] = {
        {"absent", std::nullopt, 0, empty},
        {"null", QJsonValue(QJsonValue::Null), 0, empty},
        {"empty text", QString(), 0, empty},
        {"empty array text", QStringLiteral("[]"), 0, empty},
        {"spaced empty array", QStringLiteral(" [ ] "), 0, QStringLiteral("Loaded 0 chat sessions from storage")},
        {"two conversations", QString::fromUtf8(valid), 2, QStringLiteral("Loaded 2 chat sessions from storage")},
        {"not JSON", QStringLiteral("[{\"id\":"), 0, failed},
        {"an object", QStringLiteral("{\"messages\":[]}"), 0, failed},
        {"second without messages", QStringLiteral("[{\"messages\":[]},{\"id\":\"2\"}]"), 0, failed},
        {"an array, not text", QJsonArray{QJsonObject{{QStringLiteral("messages"), QJsonArray()}}}, 0, failed},
        {"a number", QJsonValue(3), 0, failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the value left by the previous row, so that each row starts from an empty box.
        box->erase();
        if (c.value)
            box->write(kSessionsKey, *c.value);
        const QJsonValue before = box->read(kSessionsKey);
        log.clear();
        auto service = newService();
        EXPECT_EQ(service->allSessions().size(), c.count);
        // Reading an unknown property would also convert to 0, so the row with two conversations
        // is the one that proves the property works.
        EXPECT_EQ(service->property("sessionCount").toInt(), c.count);
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().join(u'\n').toStdString();
        // A failed load leaves the stored text for the next save to replace.
        EXPECT_EQ(box->read(kSessionsKey), before);
    }
}

// The id is the creation time in milliseconds written as text, and creation and last message time
// are equal, which holds if the clock is read once. A new conversation becomes current and is
// added at the end of the list.
TEST_F(ChatServiceTest, CreatesConversationsFromOneClockReadingAndSavesThem)
{
    auto service = newService();
    const ChatSession verse = service->createNewSession(kJohn, 3, 16);
    EXPECT_EQ(verse.id(), QStringLiteral("1714557600123"));
    EXPECT_EQ(verse.title(), QStringLiteral("John 3:16"));
    EXPECT_EQ(verse.createdAt().toMSecsSinceEpoch(), kStartMs);
    EXPECT_EQ(verse.lastMessageTime(), verse.createdAt());
    EXPECT_TRUE(verse.messages().isEmpty());
    EXPECT_EQ(service->currentSessionId(), verse.id());
    EXPECT_EQ(service->property("currentSessionId").toString(), verse.id());

    // Moves the clock so that the second id differs: 1714557600123 plus 5 gives 1714557600128.
    advanceMs(5);
    const ChatSession chapter = service->createNewSession(kJohn, 3, std::nullopt);
    EXPECT_EQ(chapter.title(), QStringLiteral("John 3"));
    EXPECT_EQ(chapter.id(), QStringLiteral("1714557600128"));
    EXPECT_EQ(service->currentSessionId(), chapter.id());
    EXPECT_EQ(service->allSessions(), (QList<ChatSession>{verse, chapter}));
    EXPECT_EQ(stored(), service->allSessions());
    // One signal for each creation, although a creation changes both the list and the current
    // conversation.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Saved 2 chat sessions to storage")));
}

// Book names are compared as they are, with case and spaces, so "John " finds nothing. A chapter
// conversation and one on verse 0 are different references, and neither stands in for the other.
TEST_F(ChatServiceTest, FindsOnlyTheExactReference)
{
    auto service = newService();
    const ChatSession chapter = service->createNewSession(kJohn, 3, std::nullopt);
    advanceMs(1);
    const ChatSession verse = service->createNewSession(kJohn, 3, 16);
    advanceMs(1);
    const ChatSession lower = service->createNewSession(QStringLiteral("john"), 3, 16);
    advanceMs(1);
    const ChatSession verseZero = service->createNewSession(kJohn, 3, 0);
    advanceMs(1);
    // Its id differs because the clock has moved, so the expected verse.id() below can tell which
    // of the two was returned.
    service->createNewSession(kJohn, 3, 16); // a second one: the first stays the answer

    struct Case
    {
        QString book;
        int chapter;
        std::optional<int> verse;
        std::optional<QString> id;
    };
    const Case cases[] = {
        {kJohn, 3, std::nullopt, chapter.id()},
        {kJohn, 3, 16, verse.id()},
        {QStringLiteral("john"), 3, 16, lower.id()},
        {kJohn, 3, 0, verseZero.id()},
        {kJohn, 3, 17, std::nullopt},
        {kJohn, 4, 16, std::nullopt},
        {QStringLiteral("John "), 3, 16, std::nullopt},
        {QStringLiteral("john"), 3, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // An absent verse shows as -1 in the trace; this affects the failure text alone, not the
        // search.
        SCOPED_TRACE(QStringLiteral("%1|%2|%3").arg(c.book).arg(c.chapter).arg(c.verse.value_or(-1)).toStdString());
        const std::optional<ChatSession> found = service->findSession(c.book, c.chapter, c.verse);
        EXPECT_EQ(found.has_value(), c.id.has_value());
        if (found && c.id) {
            EXPECT_EQ(found->id(), *c.id);
        }
    }
}

// Adding a message rewrites the conversation at its own position and updates its last message
// time, while id, title and creation time stay. Other conversations are untouched.
TEST_F(ChatServiceTest, AddsMessagesToTheCurrentConversationInPlace)
{
    auto service = newService();
    const ChatSession first = service->createNewSession(kJohn, 3, 16);
    advanceMs(10);
    const ChatSession second = service->createNewSession(QStringLiteral("Romans"), 8, 28);
    advanceMs(10);

    // Needed because creating the second conversation made it the current one.
    ASSERT_TRUE(service->openSession(first.id()));
    service->addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("Who is speaking?"));
    advanceMs(1500);
    service->addMessageToCurrentSession(QStringLiteral("assistant"), QStringLiteral("Jesus, to Nicodemus."));

    ASSERT_EQ(service->allSessions().size(), 2);
    const ChatSession updated = service->allSessions().at(0); // position kept
    EXPECT_EQ(updated.id(), first.id());
    EXPECT_EQ(updated.createdAt(), first.createdAt());
    EXPECT_EQ(updated.title(), first.title());
    // The clock was moved by 10, 10 and 1500 ms, so the first message is stamped at 20 and the
    // second at 1520 after the start.
    EXPECT_EQ(updated.lastMessageTime().toMSecsSinceEpoch(), kStartMs + 1520);
    ASSERT_EQ(updated.messages().size(), 2);
    EXPECT_EQ(updated.messages().at(0),
              ChatMessage(QStringLiteral("user"), QStringLiteral("Who is speaking?"), ms(kStartMs + 20)));
    EXPECT_EQ(updated.messages().at(1), ChatMessage(QStringLiteral("assistant"), QStringLiteral("Jesus, to Nicodemus."),
                                                    ms(kStartMs + 1520)));
    EXPECT_EQ(service->allSessions().at(1), second);
    // The current conversation and its entry in the list must both have the new messages.
    EXPECT_EQ(service->currentSession(), updated);
    EXPECT_EQ(stored(), service->allSessions());
}

TEST_F(ChatServiceTest, DeletingTheCurrentConversationStopsMessagesUntilOneIsOpened)
{
    auto service = newService();
    const ChatSession keep = service->createNewSession(kJohn, 3, 16);
    advanceMs(1);
    const ChatSession gone = service->createNewSession(kJohn, 3, 17);

    service->deleteSession(keep.id()); // not the current one: current stays
    EXPECT_EQ(service->currentSessionId(), gone.id());
    // Puts the deleted conversation back without changing which one is current, so that one
    // remains after the next deletion.
    service->importSessions({keep, gone});

    service->deleteSession(gone.id());
    EXPECT_FALSE(service->currentSession().has_value());
    EXPECT_EQ(service->property("currentSessionId").toString(), QString());
    // Text and signal count are recorded to show that a message without a current conversation is
    // dropped entirely: nothing is stored and no change is announced.
    const QString textBefore = storedText();
    const int changesBefore = changes;
    service->addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("lost"));
    EXPECT_EQ(service->allSessions(), QList<ChatSession>{keep});
    EXPECT_EQ(storedText(), textBefore);
    EXPECT_EQ(changes, changesBefore);

    // A deleted id cannot be opened. Messages are accepted again once an existing conversation is
    // opened.
    EXPECT_FALSE(service->openSession(gone.id()));
    ASSERT_TRUE(service->openSession(keep.id()));
    service->addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("kept"));
    EXPECT_EQ(service->allSessions().at(0).messages().size(), 1);
}

// Ids are not guaranteed unique: two conversations created at the same millisecond share one, and
// deleting by that id removes both.
TEST_F(ChatServiceTest, DeleteRemovesEveryConversationSharingTheId)
{
    auto service = newService();
    const ChatSession a = service->createNewSession(kJohn, 3, 16);
    const ChatSession twin = service->createNewSession(kJohn, 3, 17); // same clock reading, same id
    advanceMs(1);
    const ChatSession other = service->createNewSession(kJohn, 3, 18);
    ASSERT_EQ(a.id(), twin.id());
    service->deleteSession(a.id());
    EXPECT_EQ(service->allSessions(), QList<ChatSession>{other});
    EXPECT_EQ(stored(), QList<ChatSession>{other});
}

TEST_F(ChatServiceTest, SortsNewestFirstAndAMessageMovesAConversationToTheTop)
{
    auto service = newService();
    const ChatSession oldest = service->createNewSession(kJohn, 1, 1);
    advanceMs(1000);
    service->createNewSession(kJohn, 2, 1);
    service->createNewSession(kJohn, 2, 2); // the same time as 2:1
    advanceMs(1000);
    const ChatSession newest = service->createNewSession(kJohn, 3, 1);

    // Collects titles rather than ids, because the two conversations on John 2 are created at the
    // same time and share an id.
    auto ids = [&] {
        QStringList out;
        for (const ChatSession &s : service->getSortedSessions())
            out.append(s.title());
        return out;
    };
    // Equal times keep their list order, so 2:1 stays ahead of 2:2; a sort that is not stable
    // could swap them.
    EXPECT_EQ(ids(), (QStringList{QStringLiteral("John 3:1"), QStringLiteral("John 2:1"), QStringLiteral("John 2:2"),
                                  QStringLiteral("John 1:1")}));

    advanceMs(1000);
    ASSERT_TRUE(service->openSession(oldest.id()));
    service->addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("again"));
    EXPECT_EQ(ids().first(), QStringLiteral("John 1:1"));
    // Sorting copies: storage order is unchanged.
    EXPECT_EQ(service->allSessions().at(0).id(), oldest.id());
    EXPECT_EQ(service->allSessions().at(3), newest);

    // The property hands out plain maps with the messages nested as a list, in the same
    // newest-first order.
    const QVariantList maps = service->property("sortedSessions").toList();
    ASSERT_EQ(maps.size(), 4);
    EXPECT_EQ(maps.at(0).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("John 1:1"));
    EXPECT_EQ(maps.at(0).toMap().value(QStringLiteral("messages")).toList().size(), 1);
}

// Restarting drops the messages and makes the conversation current, but keeps its place, id, title
// and creation time. The last message time moves to now, so the emptied conversation counts as
// recent when sorted.
TEST_F(ChatServiceTest, RestartEmptiesAConversationInPlaceAndKeepsItsIdentity)
{
    auto service = newService();
    const ChatSession first = service->createNewSession(kJohn, 3, 16);
    service->addMessageToCurrentSession(QStringLiteral("assistant"), QStringLiteral("An explanation."));
    advanceMs(1);
    const ChatSession second = service->createNewSession(kJohn, 3, 17);
    advanceMs(60000);

    // An unknown id is refused and leaves the current conversation as it was.
    EXPECT_FALSE(service->restartSession(QStringLiteral("nope")));
    EXPECT_EQ(service->currentSessionId(), second.id());

    ASSERT_TRUE(service->restartSession(first.id()));
    const ChatSession restarted = service->allSessions().at(0);
    EXPECT_EQ(restarted.id(), first.id());
    EXPECT_EQ(restarted.title(), first.title());
    EXPECT_EQ(restarted.createdAt(), first.createdAt());
    EXPECT_TRUE(restarted.messages().isEmpty());
    // The clock moved by 1 and then 60000 ms, hence 60001 after the start.
    EXPECT_EQ(restarted.lastMessageTime().toMSecsSinceEpoch(), kStartMs + 60001);
    EXPECT_EQ(service->currentSession(), restarted);
    EXPECT_EQ(service->allSessions().at(1), second);
    EXPECT_EQ(stored(), service->allSessions());
}

TEST_F(ChatServiceTest, ConversationsSurviveANewServiceOnTheSameFolder)
{
    QList<ChatSession> before;
    {
        auto service = newService();
        service->createNewSession(kJohn, 3, 16);
        service->addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("Line one\nline \"two\" ✝"));
        advanceMs(7);
        service->createNewSession(QStringLiteral("Genesis"), 1, std::nullopt);
        service->addMessageToCurrentSession(QStringLiteral("assistant"), QStringLiteral("In the beginning"));
        before = service->allSessions();
    }
    // The first service is already gone through the inner scope. Flushing and destroying the store
    // before opening the next means that the new box has to get its content from the folder.
    store->flushAll();
    store.reset();
    openStore();

    log.clear();
    auto service = newService();
    EXPECT_EQ(service->allSessions(), before);
    // Which conversation was current is not restored; one has to be opened again after a restart.
    EXPECT_FALSE(service->currentSession().has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("Loaded 2 chat sessions from storage")));
}

TEST_F(ChatServiceTest, ImportReplacesInOrderAndClearEmptiesEverything)
{
    auto service = newService();
    const ChatSession current = service->createNewSession(kJohn, 3, 16);
    // Listed with the newer conversation first, which differs from creation order, so an import
    // that sorted by creation time would fail the comparison below. The result is read without a
    // check and relies on this text being valid.
    const QList<ChatSession> imported = *ChatSession::decodeList(
        R"([{"id":"20","book":"Ruth","chapter":1,"verse":16,"createdAt":20,"lastMessageTime":30,
             "messages":[{"role":"user","content":"Where you go","timestamp":30}],"title":"Ruth 1:16"},
            {"id":"10","book":"Acts","chapter":2,"verse":null,"createdAt":10,"lastMessageTime":10,
             "messages":[],"title":"Acts 2"}])");
    const int changesBefore = changes;
    service->importSessions(imported);
    EXPECT_EQ(service->allSessions(), imported);
    EXPECT_EQ(stored(), imported);
    EXPECT_EQ(service->currentSession(), current); // left as it was
    EXPECT_EQ(changes, changesBefore + 1);

    // The current conversation is no longer stored: its message changes only
    // the current copy.
    service->addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("still here"));
    EXPECT_EQ(service->allSessions(), imported);
    EXPECT_EQ(service->currentSession()->messages().size(), 1);

    service->clearAllSessions();
    EXPECT_TRUE(service->allSessions().isEmpty());
    EXPECT_FALSE(service->currentSession().has_value());
    // Clearing stores an empty array instead of removing the key, and the service built below
    // treats that text as empty storage.
    EXPECT_EQ(storedText(), QStringLiteral("[]"));
    EXPECT_TRUE(log.contains(QStringLiteral("Saved 0 chat sessions to storage")));

    // Needed because the first service logged the same line when it started on an empty box.
    log.clear();
    auto reopened = newService();
    EXPECT_TRUE(reopened->allSessions().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("No existing chat sessions found or storage was empty")));
}

// A null box is allowed: loading counts as empty storage, and a failed save is logged while the
// conversation and its message stay in memory.
TEST(ChatServiceWithoutBox, KeepsConversationsInMemoryAndLogsEverySave)
{
    LogCapture log;
    ManualClock clock{ms(kStartMs)};
    ChatService service(nullptr, &clock);
    EXPECT_TRUE(log.contains(QStringLiteral("No existing chat sessions found or storage was empty")));
    service.createNewSession(kJohn, 3, 16);
    service.addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("hi"));
    EXPECT_EQ(service.allSessions().size(), 1);
    EXPECT_EQ(service.allSessions().at(0).messages().size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Error saving chat sessions: ")));
}
