/*
 * Tests a store of named key-value boxes, each kept as one JSON document in a folder. Every
 * fixture test works in its own temporary folder, changes boxes through BoxStore and KeyValueBox,
 * then checks memory, the raw bytes on disk and often a second BoxStore opened on the same folder.
 * Data reaches disk through flush(), flushAll() or the store's destruction, so a test makes one of
 * these happen before it reads a document or reloads. The crash and exit tests run a helper
 * program as a child process and judge it by the documents it leaves behind. Log lines are
 * captured by the fixture, so tests can also check that damage and failed writes are reported.
 */
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/types.h>
#include <unistd.h>
#endif

// Readable failure messages for Qt values.
void PrintTo(const QString &value, std::ostream *out)
{
    *out << '"' << value.toStdString() << '"';
}

// This overload sits in the global namespace, beside the Qt types, because GoogleTest finds
// PrintTo by argument-dependent lookup.
void PrintTo(const QJsonValue &value, std::ostream *out)
{
    // A QJsonDocument holds only an array or an object at its top level, so the value is wrapped
    // in a one-element array. The number 5 therefore shows up as [5] in a failure message.
    const QJsonDocument doc(QJsonArray{value});
    *out << doc.toJson(QJsonDocument::Compact).toStdString();
}

void PrintTo(const QJsonObject &value, std::ostream *out)
{
    *out << QJsonDocument(value).toJson(QJsonDocument::Compact).toStdString();
}

namespace tessarine {
namespace {

// Must match box_kill_child.cpp: the payload state i carries.
QString payloadFor(qint64 i)
{
    // The length runs from 1 to 30000 and the letter cycles through 24 code points, so
    // neighbouring states differ in both and a document mixing two states is noticed. For i = 4, 4
    // * 7919 = 31676, which leaves 1676 and gives 1677 copies of U+03B5. The product is computed
    // in 64 bits and narrowed only after the modulo.
    return QString(int((i * 7919) % 30000) + 1, QChar(char16_t(0x03b1 + i % 24)));
}

// Returns an empty array both for an empty file and for one that can't be opened. A test that must
// tell the two apart needs a separate check, such as QFile::exists or an assertion that the bytes
// are not empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Must return void, because a failing ASSERT macro leaves the function with a plain return. That
// return ends only this helper: the failure is recorded, but the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Truncate drops any previous content, and the QFile destructor closes the file, so the bytes
    // are in place when the helper returns and a store can open the path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The document at path; fails the test when it is not a whole JSON object.
QJsonObject readDocument(const QString &path)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(readBytes(path), &error);
    // EXPECT is used because ASSERT can't appear in a function that returns a value. After a parse
    // failure the caller still gets an object, an empty one, and the test is already marked as
    // failed. An unreadable or empty file ends up here too, since empty input is not valid JSON.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << path.toStdString() << ": " << error.errorString().toStdString();
    EXPECT_TRUE(doc.isObject()) << path.toStdString();
    return doc.object();
}

QStringList corruptFilesOf(const QString &folder, const QString &name)
{
    // Builds a fresh QDir for each call, so the listing reflects the folder at that moment. The
    // pattern includes the box name and the .json part, so copies belonging to other boxes are not
    // counted.
    return QDir(folder).entryList({name + QStringLiteral(".json.corrupt-*")}, QDir::Files, QDir::Name);
}

void printToStderr(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

// GoogleTest builds a new fixture for each test, so neither the folder nor the captured log
// carries over. Stores declared in a test body are destroyed before TearDown runs, so what they
// log while closing still reaches m_log.
class KeyValueBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The sink captures this, so it must be replaced before the fixture is destroyed; TearDown
        // does that.
        setLogSink([this](const QString &line) {
            {
                // The lock covers only the append and is released before printing, so slow stderr
                // output does not hold up another thread that reads or clears the log.
                std::lock_guard lock(m_logMutex);
                m_log << line;
            }
            printToStderr(line);
        });
    }

    // Installs a plain function that refers to no fixture, so a line logged between tests can't
    // reach a destroyed m_log.
    void TearDown() override { setLogSink(printToStderr); }

    QString folder() const { return m_dir.path(); }

    // Returns a copy taken under the lock, so a test can walk through the lines while other
    // threads go on logging.
    QStringList logLines()
    {
        std::lock_guard lock(m_logMutex);
        return m_log;
    }

    void clearLog()
    {
        std::lock_guard lock(m_logMutex);
        m_log.clear();
    }

private:
    QTemporaryDir m_dir;
    // Guards m_log, because the sink runs on whichever thread logs a line.
    std::mutex m_logMutex;
    QStringList m_log;
};

TEST_F(KeyValueBoxTest, NamesOpenOrderAndIdentity)
{
    // The comparison is between lists, so the order counts as well as the names. The default box
    // is not among them, although openAll() and defaultBox() are checked with it below.
    const QStringList expected{QStringLiteral("chat_box"),          QStringLiteral("verse_actions"),
                               QStringLiteral("font_settings"),     QStringLiteral("reading_progress"),
                               QStringLiteral("chapter_progress"),  QStringLiteral("onboarding_status"),
                               QStringLiteral("theme_preferences"), QStringLiteral("splitted_view_settings")};
    EXPECT_EQ(BoxStore::namedBoxes(), expected);

    BoxStore store(folder());
    EXPECT_EQ(store.pathFor(QStringLiteral("default")), QDir(folder()).filePath(QStringLiteral("default.json")));

    // Concurrent first opens of one box must agree on a single instance.
    std::vector<KeyValueBox *> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { seen[t] = store.open(QStringLiteral("chat_box")); });
    for (auto &thread : threads)
        thread.join();
    for (KeyValueBox *box : seen)
        EXPECT_EQ(box, seen.front());

    // Opening everything after chat_box is already open must keep the existing instance, otherwise
    // pointers handed out earlier would no longer match.
    store.openAll();
    EXPECT_EQ(store.open(QStringLiteral("chat_box")), seen.front());
    EXPECT_EQ(store.defaultBox(), store.open(QStringLiteral("default")));
    EXPECT_EQ(store.defaultBox()->name(), QStringLiteral("default"));
    for (const QString &name : expected)
        EXPECT_EQ(store.open(name)->name(), name);
}

TEST_F(KeyValueBoxTest, EveryValueKindIsReadAtOnceAndSurvivesReload)
{
    const std::vector<std::pair<QString, QJsonValue>> cases{
        {QStringLiteral("null"), QJsonValue()},
        {QStringLiteral("true"), true},
        {QStringLiteral("false"), false},
        {QStringLiteral("zero"), 0},
        {QStringLiteral("negative"), -42},
        {QStringLiteral("three"), 3},
        {QStringLiteral("beyondDoublePrecision"), qint64(9007199254740993LL)},
        {QStringLiteral("half"), 2.5},
        {QStringLiteral("tenth"), 0.1},
        {QStringLiteral("tiny"), -1e-300},
        {QStringLiteral("huge"), 1.7e308},
        {QStringLiteral("emptyText"), QString()},
        {QStringLiteral("text"), QStringLiteral("plain")},
        {QStringLiteral("unicode"), QStringLiteral("Ἐν ἀρχῇ ἦν ὁ λόγος — 🙏 \"quoted\" \\ slash\n\ttab \u0001")},
        {QStringLiteral("emptyList"), QJsonArray()},
        {QStringLiteral("emptyMap"), QJsonObject()},
        {QStringLiteral("list"), QJsonArray{1, QStringLiteral("two"), QJsonValue(), QJsonArray{3.5, false}}},
        {QStringLiteral("map"),
         QJsonObject{{QStringLiteral("a"),
                      QJsonObject{{QStringLiteral("b"), QJsonArray{true, QJsonObject{{QStringLiteral("c"), 1.5}}}}}},
                     {QStringLiteral("n"), QJsonValue()}}},
        {QStringLiteral("ключ 🔑"), QStringLiteral("unicode key")},
        {QString(), QStringLiteral("empty key")},
    };

    QString path;
    {
        // The inner scope destroys the first store before the second one opens the folder, so the
        // reloaded values can come only from the document.
        BoxStore store(folder());
        KeyValueBox *box = store.open(QStringLiteral("font_settings"));
        path = store.pathFor(QStringLiteral("font_settings"));
        for (const auto &[key, value] : cases) {
            box->write(key, value);
            EXPECT_EQ(box->read(key), value) << "read right after write: " << key.toStdString();
        }
        ASSERT_TRUE(box->flush());

        // flush() alone must have put the whole document on disk.
        const QJsonObject onDisk = readDocument(path);
        // Comparing the sizes catches extra members, which the lookups by key below would miss.
        EXPECT_EQ(onDisk.size(), qsizetype(cases.size()));
        for (const auto &[key, value] : cases)
            EXPECT_EQ(onDisk.value(key), value) << "on disk: " << key.toStdString();
    }

    BoxStore reloaded(folder());
    KeyValueBox *box = reloaded.open(QStringLiteral("font_settings"));
    for (const auto &[key, value] : cases) {
        EXPECT_TRUE(box->hasData(key)) << key.toStdString();
        EXPECT_EQ(box->read(key), value) << "reloaded: " << key.toStdString();
    }

    // Integers come back as integers, not as doubles that happen to be whole.
    const std::vector<std::pair<QString, qint64>> integers{{QStringLiteral("zero"), 0},
                                                           {QStringLiteral("negative"), -42},
                                                           {QStringLiteral("three"), 3},
                                                           {QStringLiteral("beyondDoublePrecision"), 9007199254740993LL}};
    for (const auto &[key, expected] : integers) {
        const QJsonValue value = box->read(key);
        const QVariant variant = value.toVariant();
        // The variant's type reveals how the number is stored: an integer gives an integer type,
        // while a value kept as a double gives Double even when it is whole. Checking the value
        // alone would not separate 3 from 3.0.
        EXPECT_TRUE(variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
            << key.toStdString() << " came back as " << variant.typeName();
        EXPECT_EQ(value.toInteger(), expected) << key.toStdString();
        EXPECT_EQ(variant.toLongLong(), expected) << key.toStdString();
    }
    EXPECT_EQ(box->read(QStringLiteral("three")).toInt(), 3);
    EXPECT_EQ(box->read(QStringLiteral("three")).toVariant().toString(), QStringLiteral("3"));
    EXPECT_EQ(box->read(QStringLiteral("half")).toVariant().typeId(), QMetaType::Double);
    // Exact equality is intended: the text written for a double must carry enough digits to give
    // back the same bits.
    EXPECT_EQ(box->read(QStringLiteral("tenth")).toDouble(), 0.1);
}

TEST_F(KeyValueBoxTest, NullPresenceWriteIfNullAndChangeSignals)
{
    // Declared outside the store's scope because the connected lambda refers to it, so it outlives
    // the box that emits the signals.
    QStringList changedKeys;
    {
        BoxStore store(folder());
        KeyValueBox *box = store.open(QStringLiteral("onboarding_status"));
        // A connection to a functor without a context object is direct, so the lambda runs inside
        // the call that emits the signal and changedKeys follows the order of the calls.
        QObject::connect(box, &KeyValueBox::changed, [&](const QString &key) { changedKeys << key; });

        EXPECT_FALSE(box->hasData(QStringLiteral("seen")));
        EXPECT_TRUE(box->read(QStringLiteral("seen")).isNull());

        // Storing null in an absent key is a change: the key becomes present and a signal is sent,
        // although read() gives null before and after. Only hasData() tells the two states apart.
        box->write(QStringLiteral("seen"), QJsonValue());
        EXPECT_TRUE(box->hasData(QStringLiteral("seen")));
        EXPECT_TRUE(box->read(QStringLiteral("seen")).isNull());

        // A null value counts as empty for writeIfNull.
        EXPECT_FALSE(box->writeIfNull(QStringLiteral("seen"), QJsonValue()));
        EXPECT_TRUE(box->writeIfNull(QStringLiteral("seen"), true));
        EXPECT_EQ(box->read(QStringLiteral("seen")), QJsonValue(true));
        EXPECT_FALSE(box->writeIfNull(QStringLiteral("seen"), false));
        EXPECT_EQ(box->read(QStringLiteral("seen")), QJsonValue(true));

        EXPECT_TRUE(box->writeIfNull(QStringLiteral("step"), 1));
        EXPECT_FALSE(box->writeIfNull(QStringLiteral("step"), 2));
        EXPECT_EQ(box->read(QStringLiteral("step")), QJsonValue(1));

        // Rewriting the stored value is not a change.
        box->write(QStringLiteral("seen"), true);

        // Undefined has no JSON form, so the box holds it as null. The key must still be present
        // now and after a reload.
        box->write(QStringLiteral("undefined"), QJsonValue(QJsonValue::Undefined));
        EXPECT_TRUE(box->hasData(QStringLiteral("undefined")));
        EXPECT_TRUE(box->read(QStringLiteral("undefined")).isNull());

        box->write(QStringLiteral("gone"), QStringLiteral("soon"));
        box->remove(QStringLiteral("gone"));
        // Removing an absent key is no change, so this line must add nothing to changedKeys.
        box->remove(QStringLiteral("never-there"));
        EXPECT_FALSE(box->hasData(QStringLiteral("gone")));
        EXPECT_TRUE(box->read(QStringLiteral("gone")).isNull());
    }
    // Six signals are expected: seen twice (absent to null, null to true), step once, undefined
    // once, and gone twice, for its write and its removal. The refused writeIfNull calls, the
    // rewrite of an equal value and the removal of never-there leave no entry.
    EXPECT_EQ(changedKeys, (QStringList{QStringLiteral("seen"), QStringLiteral("seen"), QStringLiteral("step"),
                                        QStringLiteral("undefined"), QStringLiteral("gone"), QStringLiteral("gone")}));

    BoxStore reloaded(folder());
    KeyValueBox *box = reloaded.open(QStringLiteral("onboarding_status"));
    EXPECT_EQ(box->snapshot(), (QJsonObject{{QStringLiteral("seen"), true},
                                            {QStringLiteral("step"), 1},
                                            {QStringLiteral("undefined"), QJsonValue()}}));
    EXPECT_TRUE(box->hasData(QStringLiteral("undefined")));
}

TEST_F(KeyValueBoxTest, EraseEmptiesOneBoxAndLeavesOthersUntouched)
{
    BoxStore store(folder());
    KeyValueBox *reading = store.open(QStringLiteral("reading_progress"));
    KeyValueBox *chapters = store.open(QStringLiteral("chapter_progress"));
    reading->write(QStringLiteral("Genesis"), 12);
    chapters->write(QStringLiteral("Genesis 1"), QJsonObject{{QStringLiteral("verse"), 31}});
    chapters->write(QStringLiteral("John 3"), 0.5);
    store.flushAll();
    // Taken after flushAll() as the reference for the untouched box. The later check compares
    // bytes rather than values, so even a change in formatting would show.
    const QByteArray readingBytes = readBytes(store.pathFor(QStringLiteral("reading_progress")));
    ASSERT_FALSE(readingBytes.isEmpty());

    QStringList erasedKeys;
    QObject::connect(chapters, &KeyValueBox::changed, [&](const QString &key) { erasedKeys << key; });
    chapters->erase();
    EXPECT_TRUE(chapters->snapshot().isEmpty());
    EXPECT_FALSE(chapters->hasData(QStringLiteral("John 3")));
    EXPECT_EQ(reading->read(QStringLiteral("Genesis")), QJsonValue(12));
    // The order in which erase() reports its keys is not part of the test, so the list is sorted
    // first. What counts is one signal for each key that was there.
    erasedKeys.sort();
    EXPECT_EQ(erasedKeys, (QStringList{QStringLiteral("Genesis 1"), QStringLiteral("John 3")}));

    ASSERT_TRUE(chapters->flush());
    store.flushAll();
    // Erasing leaves a document holding an empty object, not a missing file; readDocument would
    // fail on the latter.
    EXPECT_TRUE(readDocument(store.pathFor(QStringLiteral("chapter_progress"))).isEmpty());
    EXPECT_EQ(readBytes(store.pathFor(QStringLiteral("reading_progress"))), readingBytes);

    BoxStore reloaded(folder());
    EXPECT_TRUE(reloaded.open(QStringLiteral("chapter_progress"))->snapshot().isEmpty());
    EXPECT_EQ(reloaded.open(QStringLiteral("reading_progress"))->read(QStringLiteral("Genesis")), QJsonValue(12));
}

TEST_F(KeyValueBoxTest, TheNewestStateIsWhatEndsUpOnDisk)
{
    QJsonObject finalState;
    const QString path = QDir(folder()).filePath(QStringLiteral("verse_actions.json"));
    {
        BoxStore store(folder());
        KeyValueBox *box = store.open(QStringLiteral("verse_actions"));
        QJsonArray recent;
        for (int i = 0; i < 1500; ++i) {
            box->write(QStringLiteral("counter"), i);
            recent.append(i);
            // Keeps the last 40 numbers, so after the loop the list runs from 1460 to 1499. Its
            // content changes on every pass, which means an outdated document can't pass for the
            // newest one.
            if (recent.size() > 40)
                recent.removeFirst();
            box->write(QStringLiteral("recent"), recent);
            // This key changes on fewer passes than the others and ends at 1498, so the final
            // document must combine values written at different times.
            if (i % 7 == 0)
                box->write(QStringLiteral("sevens"), i);
            // A flush in the middle of the stream must bring the disk level with memory at that
            // point: counter 999, recent from 960 to 999 and sevens 994. The writes that follow
            // must still be saved later.
            if (i == 999) {
                ASSERT_TRUE(box->flush());
                EXPECT_EQ(readDocument(path), box->snapshot());
            }
        }
        finalState = box->snapshot();
        EXPECT_EQ(finalState.value(QStringLiteral("counter")), QJsonValue(1499));
        // No flush: the store's destructor writes what is still pending.
    }
    EXPECT_EQ(readDocument(path), finalState);
    BoxStore reloaded(folder());
    EXPECT_EQ(reloaded.open(QStringLiteral("verse_actions"))->snapshot(), finalState);
}

TEST_F(KeyValueBoxTest, ConcurrentWritersFromManyThreads)
{
    constexpr int kThreads = 4;
    constexpr int kWrites = 400;
    BoxStore store(folder());
    KeyValueBox *chat = store.open(QStringLiteral("chat_box"));
    KeyValueBox *theme = store.open(QStringLiteral("theme_preferences"));
    // Atomic because the slot is called directly on each writing thread, possibly on several at
    // once.
    std::atomic<int> signalCount{0};
    QObject::connect(chat, &KeyValueBox::changed, [&](const QString &) { ++signalCount; });

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const QString own = QStringLiteral("thread%1").arg(t);
            for (int i = 0; i < kWrites; ++i) {
                chat->write(own, i);
                // Every thread writes a different range of numbers, so no two writes to this key
                // store equal values and each one counts as a change. With kWrites below 10000,
                // the remainder of a division by 10000 gives back i.
                chat->write(QStringLiteral("shared"), t * 10000 + i);
                // Only this thread writes its own key, so it must read back what it has just
                // stored, whatever the other threads do.
                EXPECT_EQ(chat->read(own), QJsonValue(i));
                theme->write(own, QJsonArray{t, i});
                // Each thread flushes eight times during the run, so saving overlaps with writes
                // from the others.
                if (i % 50 == 0) {
                    EXPECT_TRUE(chat->flush());
                }
            }
        });
    }
    for (auto &thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(chat->read(QStringLiteral("thread%1").arg(t)), QJsonValue(kWrites - 1));
    const int shared = chat->read(QStringLiteral("shared")).toInt();
    // Whichever thread wrote last, its final write had i = 399, so a result such as 20399 is valid
    // and leaves 399. Any other remainder means an older value replaced a newer one.
    EXPECT_EQ(shared % 10000, kWrites - 1);
    // Each thread makes 400 passes with two changing writes to chat, so 4 * 400 * 2 = 3200 signals
    // are expected. Writes to theme are not counted, since only chat is connected.
    EXPECT_EQ(signalCount.load(), kThreads * kWrites * 2);

    store.flushAll();
    EXPECT_EQ(readDocument(store.pathFor(QStringLiteral("chat_box"))), chat->snapshot());
    EXPECT_EQ(readDocument(store.pathFor(QStringLiteral("theme_preferences"))), theme->snapshot());
}

TEST_F(KeyValueBoxTest, DamagedDocumentIsKeptAsideAndTheBoxStartsEmpty)
{
    const std::vector<std::pair<const char *, QByteArray>> cases{
        {"garbage bytes", QByteArray("\x00\xff\xfe not json {{", 15)},
        {"json array", QByteArray("[1, 2, 3]")},
        {"empty file", QByteArray()},
        {"truncated object", QByteArray("{\"size\": 14, \"family\": \"Gent")},
        {"bare string", QByteArray("\"just text\"")},
        {"not UTF-8 inside a string", QByteArray("{\"family\": \"Gent\xc3\x28\xff\"}")},
        {"nested 100,000 deep", QByteArray("{\"size\": ") + QByteArray(100000, '[') + QByteArray(100000, ']') + '}'},
    };
    const QRegularExpression asideName(QStringLiteral("^font_settings\\.json\\.corrupt-\\d{8}-\\d{6}(-\\d+)?$"));

    int round = 0;
    for (const auto &[label, bytes] : cases) {
        SCOPED_TRACE(label);
        // Each case gets its own folder, so the count of kept copies below is 1 for every case and
        // does not grow with the rounds.
        const QString sub = QDir(folder()).filePath(QStringLiteral("case%1").arg(round++));
        ASSERT_TRUE(QDir().mkpath(sub));
        const QString path = QDir(sub).filePath(QStringLiteral("font_settings.json"));
        writeBytes(path, bytes);
        // A healthy neighbour shows that one damaged document does not stop openAll() from loading
        // the other boxes.
        writeBytes(QDir(sub).filePath(QStringLiteral("reading_progress.json")), "{\"Genesis\": 3}");
        // Without this, the warning from the previous case would satisfy the check below even if
        // the current one logged nothing.
        clearLog();

        QString asidePath;
        {
            BoxStore store(sub);
            store.openAll();
            KeyValueBox *box = store.open(QStringLiteral("font_settings"));
            EXPECT_TRUE(box->snapshot().isEmpty());
            EXPECT_EQ(store.open(QStringLiteral("reading_progress"))->read(QStringLiteral("Genesis")), QJsonValue(3));

            const QStringList aside = corruptFilesOf(sub, QStringLiteral("font_settings"));
            // Must be an ASSERT, because front() below needs a non-empty list.
            ASSERT_EQ(aside.size(), 1) << aside.join(u',').toStdString();
            EXPECT_TRUE(asideName.match(aside.front()).hasMatch()) << aside.front().toStdString();
            asidePath = QDir(sub).filePath(aside.front());
            EXPECT_EQ(readBytes(asidePath), bytes);
            // The damaged document is moved, not copied: its old path is free until the next save
            // creates a new document.
            EXPECT_FALSE(QFile::exists(path));

            const QStringList lines = logLines();
            const bool warned = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
                return line.startsWith(QStringLiteral("⚠️")) && line.contains(QStringLiteral("font_settings"));
            });
            EXPECT_TRUE(warned) << lines.join(u'\n').toStdString();

            box->write(QStringLiteral("size"), 14);
            ASSERT_TRUE(box->flush());
            EXPECT_EQ(readDocument(path), (QJsonObject{{QStringLiteral("size"), 14}}));
        }

        // The repaired document loads cleanly; the kept copy is left alone.
        BoxStore reloaded(sub);
        EXPECT_EQ(reloaded.open(QStringLiteral("font_settings"))->read(QStringLiteral("size")), QJsonValue(14));
        EXPECT_EQ(corruptFilesOf(sub, QStringLiteral("font_settings")).size(), 1);
        EXPECT_EQ(readBytes(asidePath), bytes);
    }
}

TEST_F(KeyValueBoxTest, KeepingAsideNeverOverwritesAnEarlierCopy)
{
    // Occupy the names of the next few seconds, with and without the first
    // suffix, so the store has to find a free name past them.
    const QDateTime now = QDateTime::currentDateTime();
    QMap<QString, QByteArray> decoys;
    // The range must include the second in which the store opens the box below, since the stamp in
    // the name depends on the clock. It starts one second early and gives 6 * 2 = 12 occupied
    // names.
    for (int second = -1; second <= 4; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        for (const QString &suffix : {QString(), QStringLiteral("-1")}) {
            const QString name = QStringLiteral("theme_preferences.json.corrupt-") + stamp + suffix;
            // Each decoy contains its own name, so a copy that was overwritten or swapped with
            // another is recognised by its bytes.
            decoys.insert(name, "earlier copy " + name.toUtf8());
            writeBytes(QDir(folder()).filePath(name), decoys.value(name));
        }
    }
    const QByteArray damaged("{\"theme\": ");
    writeBytes(QDir(folder()).filePath(QStringLiteral("theme_preferences.json")), damaged);

    BoxStore store(folder());
    EXPECT_TRUE(store.open(QStringLiteral("theme_preferences"))->snapshot().isEmpty());

    int fresh = 0;
    for (const QString &name : corruptFilesOf(folder(), QStringLiteral("theme_preferences"))) {
        const QByteArray bytes = readBytes(QDir(folder()).filePath(name));
        if (decoys.contains(name)) {
            EXPECT_EQ(bytes, decoys.value(name)) << name.toStdString();
        } else {
            ++fresh;
            EXPECT_EQ(bytes, damaged) << name.toStdString();
            // The plain name and the one ending in -1 are taken for that second, so the next free
            // suffix is 2.
            EXPECT_TRUE(name.endsWith(QStringLiteral("-2"))) << name.toStdString();
        }
    }
    EXPECT_EQ(fresh, 1);
}

TEST_F(KeyValueBoxTest, FailedWriteIsReportedAndTheNextOneRecovers)
{
    const QString sub = QDir(folder()).filePath(QStringLiteral("boxes"));
    BoxStore store(sub);
    KeyValueBox *box = store.open(QStringLiteral("splitted_view_settings"));

    // Put a plain file where the folder was: no document can be written.
    ASSERT_TRUE(QDir(sub).removeRecursively());
    writeBytes(sub, "not a folder");
    clearLog();
    box->write(QStringLiteral("ratio"), 0.5);
    // The failure must come back through the return value, while the value itself stays readable
    // in memory.
    EXPECT_FALSE(box->flush());
    EXPECT_EQ(box->read(QStringLiteral("ratio")), QJsonValue(0.5));
    const QStringList lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("❌")) && line.contains(QStringLiteral("splitted_view_settings"));
    })) << lines.join(u'\n').toStdString();

    ASSERT_TRUE(QFile::remove(sub));
    ASSERT_TRUE(QDir().mkpath(sub));
    // Writes a value other than 0.5, so there is a new change to save. The same store and box are
    // used on purpose: an earlier failure must not stop later saves.
    box->write(QStringLiteral("ratio"), 0.25);
    EXPECT_TRUE(box->flush());
    EXPECT_EQ(readDocument(store.pathFor(QStringLiteral("splitted_view_settings"))),
              (QJsonObject{{QStringLiteral("ratio"), 0.25}}));
}

#ifdef Q_OS_UNIX

// Reads the child's "ready <counter>" line; -1 when it never came.
qint64 waitForReady(QProcess &child)
{
    QByteArray output;
    // Output may arrive in pieces, so it is collected until a newline appears. The 15-second limit
    // applies to each wait for more data, not to the whole loop.
    while (!output.contains('\n')) {
        if (!child.waitForReadyRead(15000))
            return -1;
        output += child.readAllStandardOutput();
    }
    // Trimming removes the line ending, which would otherwise stay attached to the number.
    // Anything but two words starting with "ready" gives -1, a value the caller never expects.
    const QList<QByteArray> words = output.trimmed().split(' ');
    if (words.size() != 2 || words.front() != "ready")
        return -1;
    return words.back().toLongLong();
}

TEST_F(KeyValueBoxTest, KilledWriterAlwaysLeavesAWholeDocument)
{
    constexpr int kRounds = 20;
    const unsigned seed = std::random_device{}();
    // The delays are random, so the seed is added to every failure message and a failing sequence
    // of delays can be repeated.
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(5, 200);
    const QString path = QDir(folder()).filePath(QStringLiteral("chat_box.json"));

    // Starts at -1 so that the first child, which finds no document, is expected to report 0.
    qint64 lastCounter = -1;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        QProcess child;
        // Forwards only stderr to the test's own output; stdout has to stay with QProcess so that
        // waitForReady can read it.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(TESSARINE_BOX_KILL_CHILD), {QStringLiteral("loop"), folder()});
        ASSERT_TRUE(child.waitForStarted(10000));

        // The child resumes from the document the previous kill left behind,
        // so this also proves that document loads without being set aside.
        const qint64 first = waitForReady(child);
        // If the previous kill left counter 57 on disk, this child must report 58. A lower number
        // would mean that the document was lost or ignored.
        ASSERT_EQ(first, lastCounter + 1);

        QThread::msleep(delayMs(random));
        // SIGKILL can't be caught, so the child runs no destructor and no last flush. Whatever is
        // on disk was put there by saves made before the kill.
        ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
        ASSERT_TRUE(child.waitForFinished(10000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        const QJsonObject document = readDocument(path);
        ASSERT_EQ(document.keys(), QStringList{QStringLiteral("state")});
        const QJsonObject state = document.value(QStringLiteral("state")).toObject();
        ASSERT_EQ(state.size(), 2);
        const QVariant counterVariant = state.value(QStringLiteral("counter")).toVariant();
        // Checks the stored type first, because toLongLong() would also convert a double or a
        // numeric string and hide the difference.
        ASSERT_EQ(counterVariant.typeId(), QMetaType::LongLong);
        const qint64 counter = counterVariant.toLongLong();
        // The "ready" state was flushed, so nothing older may be on disk.
        EXPECT_GE(counter, first);
        // The counter and the payload are saved together, so recomputing the payload from the
        // counter exposes a document assembled from two different states.
        EXPECT_EQ(state.value(QStringLiteral("payload")).toString(), payloadFor(counter)) << "counter " << counter;
        lastCounter = counter;
    }
    EXPECT_TRUE(corruptFilesOf(folder(), QStringLiteral("chat_box")).isEmpty());
}

TEST_F(KeyValueBoxTest, NormalExitWritesEverythingPending)
{
    constexpr qint64 kStates = 3000;
    QProcess child;
    // Nothing is read from this child, so both of its channels go straight to the test's output.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral(TESSARINE_BOX_KILL_CHILD),
                {QStringLiteral("exit"), folder(), QString::number(kStates)});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(child.exitCode(), 0);

    QStringList names = BoxStore::namedBoxes();
    // namedBoxes() leaves out the default box, so it is added here to have its document checked as
    // well.
    names.prepend(QStringLiteral("default"));
    for (const QString &name : names) {
        const QJsonObject document = readDocument(QDir(folder()).filePath(name + QStringLiteral(".json")));
        // States count from 0, so the last of 3000 is 2999, and every box must hold it once the
        // child has exited.
        EXPECT_EQ(document.value(QStringLiteral("last")), QJsonValue(kStates - 1)) << name.toStdString();
    }
    const QJsonObject state = readDocument(QDir(folder()).filePath(QStringLiteral("chat_box.json")))
                                  .value(QStringLiteral("state"))
                                  .toObject();
    EXPECT_EQ(state.value(QStringLiteral("counter")).toInteger(), kStates - 1);
    // For 2999 the product is 23749081, which leaves 19081 and gives 19082 copies of U+03C8, so
    // the final state is a large one.
    EXPECT_EQ(state.value(QStringLiteral("payload")).toString(), payloadFor(kStates - 1));
}

#endif // Q_OS_UNIX

// A document written by hand or by another tool may repeat a key; the last
// member is the value, and a write of any other key must not bring an
// earlier member back.
TEST_F(KeyValueBoxTest, RepeatedKeyKeepsItsLastMemberThroughWriteAndReload)
{
    {
        // Written directly, because a box can't produce repeated keys. The scope closes the file
        // before the store reads it.
        QFile file(QDir(folder()).filePath(QStringLiteral("default.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"k":[1],"k":6,"m":{"x":1},"m":{"y":2,"a":3},"s":"one","s":["two"]})");
    }
    const auto check = [](KeyValueBox *box) {
        EXPECT_EQ(box->read(QStringLiteral("k")), QJsonValue(6));
        EXPECT_EQ(box->readJsonText(QStringLiteral("k")), QByteArray("6"));
        // Member y comes before a, as in the file. Passing through QJsonObject would sort the
        // keys, so this also shows that the text keeps its order.
        EXPECT_EQ(box->readJsonText(QStringLiteral("m")), QByteArray(R"({"y":2,"a":3})"));
        EXPECT_EQ(box->readJsonText(QStringLiteral("s")), QByteArray(R"(["two"])"));
    };
    {
        BoxStore store(folder());
        check(store.defaultBox());
        // Changes an unrelated key so that the flush has something to save; check() then runs
        // again on what the box itself wrote.
        store.defaultBox()->write(QStringLiteral("other"), true);
        ASSERT_TRUE(store.defaultBox()->flush());
    }
    BoxStore reopened(folder());
    check(reopened.defaultBox());
}

// Text writes are parsed when first read, not when written: what is read,
// snapshot, tested for null or reloaded must still be the value written,
// and text that is not one JSON value must change nothing.
TEST_F(KeyValueBoxTest, TextWritesAreReadAsTheirValues)
{
    BoxStore store(folder());
    KeyValueBox *box = store.defaultBox();
    int changes = 0;
    QObject::connect(box, &KeyValueBox::changed, [&changes](const QString &) { ++changes; });

    // The keys are deliberately out of alphabetical order: text rebuilt from a QJsonObject would
    // start with "a" and fail the comparisons below.
    const QByteArray ordered = R"({"b":1,"a":[true,"x"]})";
    ASSERT_TRUE(box->writeJsonText(QStringLiteral("k"), ordered));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->readJsonText(QStringLiteral("k")), ordered);
    const QJsonObject expected{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QJsonArray{true, QStringLiteral("x")}}};
    EXPECT_EQ(box->read(QStringLiteral("k")), QJsonValue(expected));
    // The result says whether the text was accepted as JSON, not whether anything changed, so
    // repeating the same text gives true without a signal.
    EXPECT_TRUE(box->writeJsonText(QStringLiteral("k"), ordered)); // the same text again
    EXPECT_EQ(changes, 1);

    struct Case
    {
        const char *text;
    };
    // The inputs are empty text, an unclosed object, a trailing comma, two values, a cut-off
    // literal and a second value after a complete one. Each must be refused, with the earlier text
    // kept and no signal sent.
    for (const Case &c : {Case{""}, Case{"{"}, Case{"[1,]"}, Case{"1 2"}, Case{"nul"}, Case{R"({"a":1}{})"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(box->writeJsonText(QStringLiteral("k"), c.text));
        EXPECT_EQ(box->readJsonText(QStringLiteral("k")), ordered);
    }
    EXPECT_EQ(changes, 1);

    // A serialised write seen through every reader before any read().
    box->writeSerializedJsonText(QStringLiteral("s"), R"({"z":2,"y":null})");
    // The first reader after the text write is writeIfNull, which must see that the text holds an
    // object and refuse the 5.
    EXPECT_FALSE(box->writeIfNull(QStringLiteral("s"), 5));
    EXPECT_EQ(box->snapshot().value(QStringLiteral("s")),
              QJsonValue(QJsonObject{{QStringLiteral("z"), 2}, {QStringLiteral("y"), QJsonValue()}}));
    // The four letters null as text must behave like a stored null: the key is present, yet
    // writeIfNull may replace it.
    box->writeSerializedJsonText(QStringLiteral("n"), "null");
    EXPECT_TRUE(box->hasData(QStringLiteral("n")));
    EXPECT_TRUE(box->writeIfNull(QStringLiteral("n"), 5));
    EXPECT_EQ(box->read(QStringLiteral("n")), QJsonValue(5));
    box->writeSerializedJsonText(QStringLiteral("w"), "[3]");
    box->write(QStringLiteral("w"), QJsonArray{3}); // the value it already holds
    EXPECT_EQ(box->readJsonText(QStringLiteral("w")), QByteArray("[3]"));
    ASSERT_TRUE(box->flush());

    // The first store is still alive here, so the reload depends on the flush above having saved
    // every pending text.
    BoxStore reopened(folder());
    KeyValueBox *again = reopened.defaultBox();
    EXPECT_EQ(again->readJsonText(QStringLiteral("k")), ordered);
    EXPECT_EQ(again->readJsonText(QStringLiteral("s")), QByteArray(R"({"z":2,"y":null})"));
    EXPECT_EQ(again->read(QStringLiteral("n")), QJsonValue(5));
}

} // namespace
} // namespace tessarine
