// Backup export and import over real stores in a temporary folder.
#include "TestSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/backup/BackupCrypto.h"
#include "tessarine/backup/DataExportModel.h"
#include "tessarine/backup/DataExportService.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Clock.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tessarine;

namespace {

// Everything a backup covers, plus what it must leave alone, in one folder.
struct World
{
    // Members are built in the order they are declared below, not in the order of this list. The
    // clock comes first and the boxes second, so what is handed to the later members belongs to
    // objects that already exist. Moving clock or boxes further down would hand out objects that
    // are not built yet.
    explicit World(const QString &folder)
        : boxes(folder + QStringLiteral("/boxes")),
          db(folder + QStringLiteral("/tessarine.db"), folder + QStringLiteral("/assets"), boxes.defaultBox()),
          progress(boxes.open(QStringLiteral("chapter_progress")), &db, &clock),
          verseActions(boxes.open(QStringLiteral("verse_actions")), &db, nullptr, &clock),
          achievements(boxes.defaultBox(), &progress, &verseActions, &clock),
          chats(boxes.open(QStringLiteral("chat_box")), &clock)
    {
    }

    // The addresses point at members of this World, so it has to outlive a DataExportService made
    // from them. The chat box is handed over beside the ChatService that works on it; both are
    // opened under the name chat_box.
    DataExportService::Stores stores()
    {
        return {&verseActions, &chats, &progress, &achievements, boxes.open(QStringLiteral("chat_box"))};
    }

    // Starts on 1 December 2026, the day after the last-opened date 2026-11-30 that SetUp puts in
    // the source. Source and target have a clock each, so a test can let days pass in one and not
    // in the other.
    ManualClock clock{QDateTime(QDate(2026, 12, 1), QTime(9, 30))};
    BoxStore boxes;
    BibleDatabase db;
    ProgressService progress;
    VerseActionProvider verseActions;
    AchievementService achievements;
    ChatService chats;
};

// Writes a three-verse Bible holding just the verses SetUp annotates: John 3:16, John 3:17 and
// Genesis 1:1. SetUp calls it before it builds the World whose BibleDatabase is given this assets
// folder.
void writeSmallAsset(const QString &folder)
{
    // Opening a file for writing does not create its folders, so the path has to be made first.
    QDir().mkpath(folder + QStringLiteral("/assets/bible"));
    QFile f(folder + QStringLiteral("/assets/bible/kjv_strongs.json"));
    f.open(QIODevice::WriteOnly);
    f.write(R"({"name":"KJV","verses":[
        {"book_name":"John","chapter":3,"verse":16,"text":"For God{G2316} so loved{G25} the world"},
        {"book_name":"John","chapter":3,"verse":17,"text":"For God sent not his Son"},
        {"book_name":"Genesis","chapter":1,"verse":1,"text":"In the beginning{H7225}"}]})");
}

// Turns the callback of exportData into a plain return value by waiting up to 10 seconds. The
// optional keeps "no answer yet" apart from the answer false; a timeout is recorded as a test
// failure and then also returns false.
bool runExport(DataExportService &service, const QString &path)
{
    std::optional<bool> result;
    service.exportData(path, [&](bool ok) { result = ok; });
    EXPECT_TRUE(tessarine::testing::waitUntil([&] { return result.has_value(); }, 10000));
    return result.value_or(false);
}

// Works as runExport does, with a prompt for the password. Left out, the prompt is an empty
// function, which stands for a caller that has no way to ask the user.
bool runImport(DataExportService &service, const QString &path, DataExportService::PasswordPrompt prompt = {})
{
    std::optional<bool> result;
    service.importData(path, std::move(prompt), [&](bool ok) { result = ok; });
    EXPECT_TRUE(tessarine::testing::waitUntil([&] { return result.has_value(); }, 10000));
    return result.value_or(false);
}

// A file that cannot be read or parsed gives an empty object, so the expectations on its fields
// fail in the calling test. QJsonObject sorts its keys, so the order in the file is lost here.
QJsonObject readJson(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Seals a hand-made payload as a backup file, to test what import does with it.
void writeBackup(const QString &path, const QByteArray &payload, const std::optional<QString> &password = {})
{
    // ASSERT_TRUE leaves this helper and not the test that called it. The failure is still
    // recorded, but the test goes on with whatever file is at path.
    ASSERT_TRUE(tessarine::testing::writeSealedBackup(path, payload, password));
}

// Gives a test two complete worlds, a filled source and a target with different data. GoogleTest
// builds a new fixture for each test, so folders and stores are not shared between tests.
class DataExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeSmallAsset(source.path());
        writeSmallAsset(target.path());
        from = std::make_unique<World>(source.path());
        to = std::make_unique<World>(target.path());
        // The flag is static and outlives the fixture. NewerBackupIsRefusedAndFlagged ends with it
        // set, so it is cleared here for the tests that expect it to be false.
        DataExportService::setImportRefusedAsNewer(false);

        // Some of everything in the source.
        from->verseActions.applyNoteToVerse(QStringLiteral("John"), 3, 16, QStringLiteral("God's love"));
        from->verseActions.applyBookmarkToVerse(QStringLiteral("Genesis"), 1, 1, true);
        // The highlight goes to the verses selected at that moment, so both toggles have to come
        // first. John 3:17 gets a record this way that has a highlight and no bookmark, the
        // opposite of what the target holds for it.
        from->verseActions.toggleVerseSelection(QStringLiteral("John"), 3, 16);
        from->verseActions.toggleVerseSelection(QStringLiteral("John"), 3, 17);
        from->verseActions.applyHighlightToSelection(QStringLiteral("#03c93e"));
        // Book indexes count from 0 in canonical order: 42 is John and 0 is Genesis, so this
        // completes John 3 and Genesis 1.
        from->progress.markChapterCompleted(42, 3);
        from->progress.markChapterCompleted(0, 1);
        // A streak of 4 can be told from 1, the value an import falls back on when the backup has
        // no streak.
        from->achievements.importStreakData(4, QStringLiteral("2026-11-30"));
        from->achievements.markActionCompleted(QStringLiteral("first_note"));
        // Messages are added to the current session, so the session has to be created before them.
        from->chats.createNewSession(QStringLiteral("John"), 3, 16);
        from->chats.addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("What does this mean?"));
        from->chats.addMessageToCurrentSession(QStringLiteral("assistant"), QStringLiteral("**Love** is..."));

        // The target has data of its own that an import must replace, and
        // preferences it must keep.
        to->verseActions.applyBookmarkToVerse(QStringLiteral("John"), 3, 17, true);
        to->verseActions.addGlobalTag(QStringLiteral("keep me"));
        // The source has not completed this chapter, so it has to be gone after an import that
        // replaces progress.
        to->progress.markChapterCompleted(1, 1);
        to->boxes.open(QStringLiteral("theme_preferences"))->write(QStringLiteral("themeMode"), 2);
        to->boxes.defaultBox()->write(QStringLiteral("active_translation"), QStringLiteral("WEB"));
    }

    // The folders are declared before the worlds because members are destroyed in reverse order.
    // The stores are gone before the folders holding their files are removed.
    QTemporaryDir source;
    QTemporaryDir target;
    std::unique_ptr<World> from;
    std::unique_ptr<World> to;
    // The path is the same on each call, so a later export or writeBackup in a test takes the
    // place of the earlier file.
    QString file() const { return source.path() + QStringLiteral("/backup.tsn"); }
};

} // namespace

// Both passes use the same target, so the second import runs over data the first one restored. The
// password has a letter outside ASCII, which would expose an export and an import that turn text
// into bytes differently.
TEST_F(DataExportTest, RoundTripRestoresEveryStoreAndKeepsPreferences)
{
    for (const std::optional<QString> &password : {std::optional<QString>(), std::optional(QStringLiteral("pässword"))}) {
        SCOPED_TRACE(password ? "with password" : "without password");
        DataExportService exporter(from->stores(), password);
        ASSERT_TRUE(runExport(exporter, file()));
        // keys() returns sorted names, so this checks which fields exist and says nothing about
        // their order in the file. An unprotected backup has the same three fields, including an
        // IV.
        const QJsonObject envelope = readJson(file());
        EXPECT_EQ(envelope.keys(), (QStringList{QStringLiteral("data"), QStringLiteral("iv"),
                                                QStringLiteral("passwordProtected")}));
        EXPECT_EQ(envelope.value(QStringLiteral("passwordProtected")).toBool(), password.has_value());
        // 16 bytes is the block size of AES, and CBC needs an IV of exactly one block.
        EXPECT_EQ(QByteArray::fromBase64(envelope.value(QStringLiteral("iv")).toString().toLatin1()).size(), 16);

        // Moves the target's clock away from the source's. A record or conversation stamped anew
        // during import would then differ from the original in the comparisons below.
        to->clock.advanceDays(3);
        // In both passes the importer already has what it needs, so it must not ask. If it did,
        // the prompt would answer with a cancellation and the import would fail as well.
        bool prompted = false;
        DataExportService importer(to->stores(), password);
        ASSERT_TRUE(runImport(importer, file(), [&](auto answer) {
            prompted = true;
            answer(std::nullopt);
        }));
        EXPECT_FALSE(prompted);

        // Annotations in the same order under the same keys.
        ASSERT_EQ(to->verseActions.actions().size(), from->verseActions.actions().size());
        for (qsizetype i = 0; i < from->verseActions.actions().size(); ++i) {
            EXPECT_EQ(to->verseActions.actions()[i].first, from->verseActions.actions()[i].first);
            EXPECT_EQ(to->verseActions.actions()[i].second.toJson(), from->verseActions.actions()[i].second.toJson());
        }
        // The target had a bookmark on John 3:17 and the source has none. Finding the record
        // without it shows that records are replaced and not merged.
        EXPECT_FALSE(to->verseActions.getActionForVerse(QStringLiteral("John"), 3, 17)->isBookmarked().value_or(false));
        EXPECT_EQ(to->chats.allSessions().size(), 1);
        EXPECT_EQ(to->chats.allSessions()[0].toMap(), from->chats.allSessions()[0].toMap());
        EXPECT_EQ(to->progress.getFullProgressMap(), from->progress.getFullProgressMap());
        EXPECT_FALSE(to->progress.isChapterCompleted(1, 1));
        EXPECT_EQ(to->achievements.unlockedBadges(), from->achievements.unlockedBadges());
        EXPECT_EQ(to->achievements.currentStreak(), 4);
        EXPECT_EQ(to->achievements.lastOpenedDate(), QStringLiteral("2026-11-30"));

        // Not part of a backup: tags, theme, active translation.
        EXPECT_EQ(to->verseActions.globalTags(), QStringList{QStringLiteral("keep me")});
        EXPECT_EQ(to->boxes.open(QStringLiteral("theme_preferences"))->read(QStringLiteral("themeMode")).toInt(), 2);
        EXPECT_EQ(to->boxes.defaultBox()->read(QStringLiteral("active_translation")).toString(), QStringLiteral("WEB"));
    }
}

// The plaintext of a backup made with password, decrypted by the openssl
// command: AES-256-CBC with PKCS#7 padding, the key the SHA-256 of the
// password, the IV stored beside the data. Empty when openssl fails.
static QByteArray decryptWithOpenssl(const QString &openssl, const QString &backupPath, const QString &password,
                              const QString &scratch)
{
    QFile backup(backupPath);
    if (!backup.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject envelope = QJsonDocument::fromJson(backup.readAll()).object();
    const QByteArray iv = QByteArray::fromBase64(envelope.value(QStringLiteral("iv")).toString().toLatin1());
    // SHA-256 gives 32 bytes, exactly the key length of AES-256. The password is hashed as UTF-8,
    // so the ä in the test's password counts as two bytes.
    const QByteArray key = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
    QFile data(scratch);
    if (!data.open(QIODevice::WriteOnly))
        return {};
    data.write(QByteArray::fromBase64(envelope.value(QStringLiteral("data")).toString().toLatin1()));
    // Closing flushes the buffered bytes. The openssl process started next reads the file by name
    // and could otherwise see it incomplete.
    data.close();

    QProcess process;
    // -K and -iv take the raw key and IV in hex, so openssl derives nothing from a passphrase and
    // expects no salt header. It strips the padding itself and exits with an error when the last
    // block has none that is valid. Without -out the plaintext goes to standard output.
    process.start(openssl, {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-cbc"),
                            QStringLiteral("-K"), QString::fromLatin1(key.toHex()), QStringLiteral("-iv"),
                            QString::fromLatin1(iv.toHex()), QStringLiteral("-in"), scratch});
    // waitForFinished returns false after 30 seconds and also when the program did not start. A
    // crash and an error code are separate outcomes, so both are checked too.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

TEST_F(DataExportTest, AProtectedBackupDecryptsWithOpensslToTheDocumentedKeyOrder)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        GTEST_SKIP() << "the openssl command is not installed";
    // A second conversation, about a chapter and not a verse, has no verse number. Its record must
    // still have the verse key, since it is held to the same key list as the first.
    from->chats.createNewSession(QStringLiteral("Genesis"), 1, std::nullopt);
    from->chats.addMessageToCurrentSession(QStringLiteral("user"), QStringLiteral("And the second?"));
    const QString password = QStringLiteral("pässword");
    DataExportService exporter(from->stores(), password);
    ASSERT_TRUE(runExport(exporter, file()));

    QFile backup(file());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The order is taken from the raw bytes because a parsed QJsonObject would have sorted the
    // keys. The envelope has no nested objects, so exactly one entry is expected.
    const auto envelope = tessarine::testing::objectKeyOrders(backup.readAll());
    ASSERT_EQ(envelope.size(), 1);
    EXPECT_EQ(envelope[0].second, (QStringList{"iv", "data", "passwordProtected"}));

    const QByteArray plain = decryptWithOpenssl(openssl, file(), password, source.path() + QStringLiteral("/data.bin"));
    ASSERT_FALSE(plain.isEmpty()) << "openssl could not decrypt the backup";

    QStringList actionKeys;
    for (const auto &entry : from->verseActions.actions())
        actionKeys.append(entry.first);
    const QStringList record{"book",         "chapter", "verses", "highlightColor", "isBookmarked",  "note",
                             "tags",         "updatedAt", "groupStartVerse", "savedVerseText", "translationKey"};
    const QStringList conversation{"id", "book", "chapter", "verse", "createdAt", "lastMessageTime", "messages", "title"};
    const QStringList message{"role", "content", "timestamp"};
    // The expected keys of the object at path; absent where no order is
    // documented (reading progress maps book indexes to chapters).
    const auto expected = [&](const QStringList &steps) -> std::optional<QStringList> {
        // The root's path is empty and splits into one empty step. This test has to come first,
        // because the later ones read steps[1]. A message has five steps: the empty one,
        // chatSessions, its conversation, messages and its own place.
        if (steps.size() == 1)
            return QStringList{"exportDate",      "appVersion",     "verseActions", "chatSessions",
                               "readingProgress", "unlockedBadges", "streak",       "lastOpenedDate"};
        if (steps == QStringList{QString(), QStringLiteral("verseActions")})
            return actionKeys;
        if (steps.size() == 3 && steps[1] == QLatin1String("verseActions"))
            return record;
        if (steps.size() == 3 && steps[1] == QLatin1String("chatSessions"))
            return conversation;
        if (steps.size() == 5 && steps[1] == QLatin1String("chatSessions") && steps[3] == QLatin1String("messages"))
            return message;
        if (steps[1] == QLatin1String("readingProgress"))
            return std::nullopt;
        // No real object has this key, so an object in an unforeseen place fails the comparison
        // and is reported with its path.
        return QStringList{QStringLiteral("(no object expected here)")};
    };
    // The loop compares just the objects it meets, so a payload without conversations or records
    // would pass it unnoticed. The counts close that gap; each condition adds 1 when true and 0
    // when false.
    int conversations = 0;
    int records = 0;
    const auto objects = tessarine::testing::objectKeyOrders(plain);
    ASSERT_FALSE(objects.isEmpty()) << plain.constData();
    for (const auto &[path, keys] : objects) {
        const QStringList steps = path.split(u'/');
        conversations += steps.size() == 3 && steps[1] == QLatin1String("chatSessions");
        records += steps.size() == 3 && steps[1] == QLatin1String("verseActions");
        if (const std::optional<QStringList> want = expected(steps)) {
            EXPECT_EQ(keys, *want) << "object at \"" << path.toStdString() << '"';
        }
    }
    EXPECT_EQ(conversations, 2);
    EXPECT_EQ(records, actionKeys.size());
}

// One exporter writes the same stores twice. An IV used again under the same key would let equal
// contents show as equal ciphertext, so it has to be new for each export.
TEST_F(DataExportTest, TwoExportsDifferInIvAndData)
{
    DataExportService exporter(from->stores(), std::nullopt);
    const QString second = source.path() + QStringLiteral("/second.tsn");
    ASSERT_TRUE(runExport(exporter, file()));
    ASSERT_TRUE(runExport(exporter, second));
    const QJsonObject a = readJson(file());
    const QJsonObject b = readJson(second);
    EXPECT_NE(a.value(QStringLiteral("iv")), b.value(QStringLiteral("iv")));
    EXPECT_NE(a.value(QStringLiteral("data")), b.value(QStringLiteral("data")));
}

TEST_F(DataExportTest, PasswordsArePromptedAndCheckedAndFailuresChangeNothing)
{
    {
        DataExportService exporter(from->stores(), QStringLiteral("right"));
        ASSERT_TRUE(runExport(exporter, file()));
    }
    const QJsonObject before = to->progress.getFullProgressMap();
    const int actionsBefore = int(to->verseActions.actions().size());
    auto unchanged = [&] {
        EXPECT_EQ(to->progress.getFullProgressMap(), before);
        EXPECT_EQ(to->verseActions.actions().size(), actionsBefore);
        // SetUp creates no conversation in the target, so a count above 0 would reveal an import
        // that stopped halfway.
        EXPECT_EQ(to->chats.sessionCount(), 0);
    };

    // The backup is protected and this service has no password, so the prompt is the one source
    // left. A cancelled, empty or absent prompt must end in a reported failure; without a report
    // runImport would wait out its 10 seconds and fail the test.
    DataExportService noPassword(to->stores(), std::nullopt);
    EXPECT_FALSE(runImport(noPassword, file(), [](auto answer) { answer(std::nullopt); }));  // cancelled
    EXPECT_FALSE(runImport(noPassword, file(), [](auto answer) { answer(QString()); }));       // empty
    EXPECT_FALSE(runImport(noPassword, file()));                                                // no prompt
    DataExportService wrong(to->stores(), QStringLiteral("wrong"));
    EXPECT_FALSE(runImport(wrong, file()));
    // One check after the four failures is enough, because nothing in between would put back data
    // that one of them had changed.
    unchanged();

    int prompts = 0;
    EXPECT_TRUE(runImport(noPassword, file(), [&](auto answer) {
        ++prompts;
        answer(QStringLiteral("right"));
    }));
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(to->chats.sessionCount(), 1);

    // An unprotected backup imported with a password given uses that password, and fails.
    DataExportService plain(from->stores(), std::nullopt);
    ASSERT_TRUE(runExport(plain, file()));
    DataExportService withPassword(to->stores(), QStringLiteral("anything"));
    EXPECT_FALSE(runImport(withPassword, file()));
}

TEST_F(DataExportTest, DamagedOrForeignFilesChangeNothing)
{
    const QJsonObject before = to->progress.getFullProgressMap();
    const auto actionsBefore = to->verseActions.actions().size();
    DataExportService importer(to->stores(), std::nullopt);
    const QString path = target.path() + QStringLiteral("/bad.tsn");

    // The lambda runs at once and returns the bytes of a real backup. Its exporter and file are
    // gone before the bytes are used.
    const QByteArray good = [&] {
        DataExportService exporter(from->stores(), std::nullopt);
        runExport(exporter, file());
        QFile f(file());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QJsonObject cut = QJsonDocument::fromJson(good).object();
    const QString data = cut.value(QStringLiteral("data")).toString();
    // The envelope stays valid JSON with a proper IV, so the shortened data is the one thing that
    // can give this file away.
    cut.insert(QStringLiteral("data"), data.left(data.size() / 2));

    const struct
    {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"not JSON", "this is not a backup"},
        {"JSON but not a backup", R"({"hello":"world"})"},
        {"iv not Base64", R"({"iv":"***","data":"AAAA","passwordProtected":false})"},
        {"data cut short", QJsonDocument(cut).toJson()},
        {"empty", QByteArray()},
    };
    for (const auto &f : files) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        // The importer opens the file by name, so the bytes must be flushed first. Opening with
        // WriteOnly empties the file, so nothing of the previous case is left in it.
        out.close();
        EXPECT_FALSE(runImport(importer, path)) << f.name;
    }
    EXPECT_FALSE(runImport(importer, target.path() + QStringLiteral("/missing.tsn")));
    EXPECT_EQ(to->progress.getFullProgressMap(), before);
    EXPECT_EQ(to->verseActions.actions().size(), actionsBefore);
    // The flag is for backups from a newer version. A damaged file must not raise it, or the user
    // would be told the wrong reason.
    EXPECT_FALSE(DataExportService::importRefusedAsNewer());
}

TEST_F(DataExportTest, OneBadRecordFailsTheWholeImportBeforeAnythingIsCleared)
{
    DataExportModel model;
    model.exportDate = QDateTime::currentDateTime();
    // The running version is used so that the version check cannot be what refuses the file.
    model.appVersion = AppSettings::appVersion();
    model.verseActions.append({QStringLiteral("John|3|16"), from->verseActions.actions().first().second.toJson()});
    model.verseActions.append({QStringLiteral("John|3|17"), QJsonObject{{QStringLiteral("book"), 5}}});
    writeBackup(file(), model.toJson());

    const QJsonObject before = to->progress.getFullProgressMap();
    DataExportService importer(to->stores(), std::nullopt);
    EXPECT_FALSE(runImport(importer, file()));
    EXPECT_EQ(to->progress.getFullProgressMap(), before);
    EXPECT_EQ(to->verseActions.actions().size(), 1);

    // The same with a bad conversation and with bad progress.
    model.verseActions.removeLast();
    // The bad verse record was taken out first, so the conversation, whose id is a number, is now
    // the single fault. The progress case below follows the same rule: chapters must be a list
    // such as [3], not the text "3".
    model.chatSessions = R"([{"id":3}])";
    writeBackup(file(), model.toJson());
    EXPECT_FALSE(runImport(importer, file()));
    model.chatSessions = {};
    model.readingProgress = QJsonObject{{QStringLiteral("42"), QStringLiteral("3")}};
    writeBackup(file(), model.toJson());
    EXPECT_FALSE(runImport(importer, file()));
    EXPECT_EQ(to->progress.getFullProgressMap(), before);

    // With the last fault removed the same model imports. This shows that the failures above came
    // from the bad parts and not from the way the file was built.
    model.readingProgress = {};
    writeBackup(file(), model.toJson());
    EXPECT_TRUE(runImport(importer, file()));
}

TEST_F(DataExportTest, PayloadFieldsAreCheckedAndDefaulted)
{
    // The base has no closing brace; each tail adds its fields and closes the object. For example
    // the tail for streak 9 continues after unlockedBadges with a comma. The date has six
    // decimals, which import has to accept.
    const QByteArray base = R"({"exportDate":"2026-12-01T09:30:00.123456","appVersion":"0.0.1","verseActions":{},)"
                            R"("chatSessions":[],"readingProgress":{"42":[3]},"unlockedBadges":["book_1","bogus"])";
    // In the rows that must fail, streak is a filler: the loop compares it only when ok is true.
    const struct
    {
        const char *name;
        QByteArray tail;
        bool ok;
        int streak;
    } cases[] = {
        {"streak absent reads as 1", "}", true, 1},
        {"streak null reads as 1", R"(,"streak":null})", true, 1},
        {"streak 9", R"(,"streak":9,"lastOpenedDate":"2026-12-01"})", true, 9},
        {"fractional streak", R"(,"streak":2.5})", false, 0},
        {"streak as text", R"(,"streak":"2"})", false, 0},
        {"date not text", R"(,"lastOpenedDate":5})", false, 0},
    };
    DataExportService importer(to->stores(), std::nullopt);
    for (const auto &c : cases) {
        writeBackup(file(), base + c.tail);
        EXPECT_EQ(runImport(importer, file()), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(to->achievements.currentStreak(), c.streak) << c.name;
            // Unknown badges are dropped; chapters carry the import date.
            EXPECT_EQ(to->achievements.unlockedBadges(), QStringList{QStringLiteral("book_1")});
            EXPECT_TRUE(to->progress.isChapterCompleted(42, 3));
        }
    }
    // Each text has one fault: no exportDate, a date that does not parse, verseActions as a list,
    // a number as a conversation, a number as a badge. They go straight to fromJson, so the
    // model's own checks have to refuse them. An unknown badge name, by contrast, is dropped and
    // does not fail.
    for (const char *broken : {R"({"appVersion":"1","verseActions":{},"chatSessions":[],"readingProgress":{},"unlockedBadges":[]})",
                               R"({"exportDate":"yesterday","appVersion":"1","verseActions":{},"chatSessions":[],"readingProgress":{},"unlockedBadges":[]})",
                               R"({"exportDate":"2026-12-01T09:30:00","appVersion":"1","verseActions":[],"chatSessions":[],"readingProgress":{},"unlockedBadges":[]})",
                               R"({"exportDate":"2026-12-01T09:30:00","appVersion":"1","verseActions":{},"chatSessions":[1],"readingProgress":{},"unlockedBadges":[]})",
                               R"({"exportDate":"2026-12-01T09:30:00","appVersion":"1","verseActions":{},"chatSessions":[],"readingProgress":{},"unlockedBadges":[3]})"}) {
        EXPECT_FALSE(DataExportModel::fromJson(broken).isOk()) << broken;
    }
}

TEST(DataExportModelForm, KeysKeepTheirOrder)
{
    DataExportModel model;
    model.exportDate = QDateTime(QDate(2026, 3, 1), QTime(14, 2, 11, 532));
    model.appVersion = QStringLiteral("1.4.2");
    // Zeph goes in before Acts, so a container that sorts its keys would swap them and be noticed.
    // Within a record the insertion order does not count: translationKey is given first here and
    // expected last.
    model.verseActions.append({QStringLiteral("Zeph|1|1"),
                               QJsonObject{{QStringLiteral("translationKey"), QStringLiteral("KJV")},
                                           {QStringLiteral("book"), QStringLiteral("Zeph")},
                                           {QStringLiteral("chapter"), 1}}});
    model.verseActions.append({QStringLiteral("Acts|1|1"), QJsonObject{{QStringLiteral("book"), QStringLiteral("Acts")}}});
    const QByteArray json = model.toJson();
    EXPECT_TRUE(json.startsWith(R"({"exportDate":"2026-03-01T14:02:11.532","appVersion":"1.4.2","verseActions":{"Zeph|1|1":{"book":"Zeph","chapter":1,"translationKey":"KJV"},"Acts|1|1")"))
        << json.constData();
    // Neither field was set on the model. Both are still written, the streak as 1 and the date as
    // null, so the keys of a backup do not depend on its contents.
    EXPECT_TRUE(json.endsWith(R"("unlockedBadges":[],"streak":1,"lastOpenedDate":null})")) << json.constData();
    const auto back = DataExportModel::fromJson(json);
    ASSERT_TRUE(back.isOk()) << qPrintable(back.message());
    EXPECT_EQ(back->verseActions.first().first, QStringLiteral("Zeph|1|1"));  // file order, not sorted
    EXPECT_EQ(back->exportDate, model.exportDate);
}

TEST(DataExportVersions, CompareVersionsAndRefuseNewerBackups)
{
    // Parts compare as numbers, so 1.2.10 is above 1.2.9. The two sides are not treated alike: a
    // backup from 1.2 equals 1.2.9 because its missing part is not compared, while a part missing
    // from the running version counts as 0, so 1.2.1 is above 1.2 and 1.2.0 equals it.
    const struct
    {
        const char *backup;
        const char *running;
        std::optional<int> result;
    } cases[] = {
        {"1.2.10", "1.2.9", 1}, {"1.2", "1.2.9", 0},   {"1.3", "1.2.9", 1},   {"1.2.9", "1.2.10", -1},
        {"2", "1.9.9", 1},      {"1.2.0", "1.2", 0},   {"1.2.1", "1.2", 1},   {"1.x", "1.2", std::nullopt},
        {"1.2", "1.y", std::nullopt},
    };
    for (const auto &c : cases) {
        const auto r = DataExportService::compareVersions(QString::fromLatin1(c.backup), QString::fromLatin1(c.running));
        // An error becomes an empty optional, so the rows with 1.x and 1.y can expect it in the
        // same column as the numbers.
        EXPECT_EQ(r.isOk() ? std::optional(*r) : std::nullopt, c.result) << c.backup << " vs " << c.running;
    }
}

TEST_F(DataExportTest, NewerBackupIsRefusedAndFlagged)
{
    DataExportModel model;
    model.exportDate = QDateTime::currentDateTime();
    model.appVersion = AppSettings::appVersion() + QStringLiteral(".0");  // a zero part more: equal
    writeBackup(file(), model.toJson());
    DataExportService importer(to->stores(), std::nullopt);
    EXPECT_TRUE(runImport(importer, file()));
    model.appVersion = AppSettings::appVersion() + QStringLiteral(".1");  // a part beyond ours: newer
    writeBackup(file(), model.toJson());
    EXPECT_FALSE(runImport(importer, file()));
    EXPECT_TRUE(DataExportService::importRefusedAsNewer());
    // Clearing the flag makes the check at the end prove that the second refusal set it again.
    DataExportService::setImportRefusedAsNewer(false);
    model.appVersion = QStringLiteral("999.0.0");
    writeBackup(file(), model.toJson());
    // The count is taken here and not at the start, because the successful import above has
    // already replaced the target's annotations.
    const auto actions = to->verseActions.actions().size();
    EXPECT_FALSE(runImport(importer, file()));
    EXPECT_TRUE(DataExportService::importRefusedAsNewer());
    EXPECT_EQ(to->verseActions.actions().size(), actions);
}
