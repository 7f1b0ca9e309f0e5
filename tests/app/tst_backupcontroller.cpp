// The settings screen's backup and restore flows over real stores and real
// files: what the reader is told for each outcome.
#include "TestSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/BackupController.h"
#include "tessarine/backup/DataExportModel.h"
#include "tessarine/backup/DataExportService.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/util/AppSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

using namespace tessarine;

namespace {

// Holds the arguments of one notice signal. The fields follow the signal's order, because the
// fixture fills them by position.
struct Notice
{
    QString title;
    QString message;
    bool isError = false;
    int durationMs = 0;
};

// One data folder with its stores, and a controller over them.
class BackupControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Bible asset is put in place before the database is given its folder. It contains
        // John 3:16, the verse the round-trip test bookmarks.
        QDir().mkpath(dir.filePath(QStringLiteral("assets/bible")));
        QFile asset(dir.filePath(QStringLiteral("assets/bible/kjv_strongs.json")));
        ASSERT_TRUE(asset.open(QIODevice::WriteOnly));
        asset.write(R"({"name":"KJV","verses":[
            {"book_name":"John","chapter":3,"verse":16,"text":"For God so loved the world"},
            {"book_name":"Genesis","chapter":1,"verse":1,"text":"In the beginning"}]})");
        // Closing flushes the buffered text, so whoever opens the file next finds it complete.
        asset.close();
        // The order follows the dependencies: the services are handed bare pointers to the store's
        // boxes, the database and one another, so whatever is pointed to has to exist first.
        boxes = std::make_unique<BoxStore>(dir.filePath(QStringLiteral("boxes")));
        db = std::make_unique<BibleDatabase>(dir.filePath(QStringLiteral("tessarine.db")),
                                             dir.filePath(QStringLiteral("assets")), boxes->defaultBox());
        progress = std::make_unique<ProgressService>(boxes->open(QStringLiteral("chapter_progress")), db.get());
        actions = std::make_unique<VerseActionProvider>(boxes->open(QStringLiteral("verse_actions")), db.get());
        achievements = std::make_unique<AchievementService>(boxes->defaultBox(), progress.get(), actions.get());
        chats = std::make_unique<ChatService>(boxes->open(QStringLiteral("chat_box")));
        // Called when the controller needs a service for an export or an import. Recording the
        // password makes the length of passwordsGiven the number of attempts that got this far,
        // and nullopt stands for an attempt without a password. The fixture keeps no pointer to
        // the new service and does not delete it.
        controller = std::make_unique<BackupController>([this](std::optional<QString> password) {
            passwordsGiven.append(password);
            return new DataExportService({actions.get(), chats.get(), progress.get(), achievements.get(),
                                          boxes->open(QStringLiteral("chat_box"))},
                                         password);
        });
        // The notice about a newer backup is given only while the screen is shown, so the tests
        // start with it shown.
        controller->setScreenShown(true);
        QObject::connect(controller.get(), &BackupController::notice, [this](auto title, auto message, bool error, int ms) {
            notices.append({title, message, error, ms});
        });
        QObject::connect(controller.get(), &BackupController::passwordRequested, [this] { ++passwordRequests; });
        // This flag is static and so shared by the whole process. Clearing it keeps a refusal in
        // one test from changing the message in the next.
        DataExportService::setImportRefusedAsNewer(false);
    }

    QString file(const QString &name) const { return dir.filePath(name); }

    // Waits for the running flow to end and returns the notices it gave.
    QList<Notice> settle()
    {
        // A flow can pause for a password as well as end, so a new request also stops the wait.
        // For example, after beginImport() on a locked file there is 1 request against 0 seen, and
        // this returns. Then seen becomes 1, and the call after answerPassword() waits until the
        // controller is no longer busy. It is an expectation because gtest's fatal assertions
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(tessarine::testing::waitUntil([&] { return !controller->busy() || passwordRequests > seenRequests; },
                                                  10000));
        seenRequests = passwordRequests;
        // Takes the notices and leaves the list empty, so each call returns those given since the
        // last one.
        return std::exchange(notices, {});
    }

    // Writes a backup without going through the controller, so passwordsGiven stays untouched. The
    // model holds just a date and a version, which is enough to try the password and version
    // checks. A failed assertion in here leaves this helper only; the calling test goes on.
    void writeBackup(const QString &path, const QString &appVersion, const std::optional<QString> &password = {})
    {
        DataExportModel model;
        model.exportDate = QDateTime::currentDateTime();
        model.appVersion = appVersion;
        ASSERT_TRUE(tessarine::testing::writeSealedBackup(path, model.toJson(), password));
    }

    // Members are destroyed in reverse order: the controller goes first, then the services, then
    // the database and the boxes, and the folder last, once nothing above it needs its files.
    QTemporaryDir dir;
    std::unique_ptr<BoxStore> boxes;
    std::unique_ptr<BibleDatabase> db;
    std::unique_ptr<ProgressService> progress;
    std::unique_ptr<VerseActionProvider> actions;
    std::unique_ptr<AchievementService> achievements;
    std::unique_ptr<ChatService> chats;
    std::unique_ptr<BackupController> controller;
    QList<std::optional<QString>> passwordsGiven;
    QList<Notice> notices;
    int passwordRequests = 0;
    int seenRequests = 0;
};

} // namespace

TEST_F(BackupControllerTest, ProtectedRoundTripAsksForThePasswordAndRestores)
{
    actions->applyBookmarkToVerse(QStringLiteral("John"), 3, 16, true);
    const QString url = QUrl::fromLocalFile(file(QStringLiteral("mine.tsn"))).toString();
    controller->exportTo(url, QStringLiteral("s3cret"));
    auto said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Export Successful");
    EXPECT_EQ(said[0].message, "Your backup has been saved to the location you selected.");
    EXPECT_FALSE(said[0].isError);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("mine.tsn"))));

    // Taking the bookmark away leaves no action at all, so the one counted at the end can only
    // have come from the backup.
    actions->applyBookmarkToVerse(QStringLiteral("John"), 3, 16, false);
    ASSERT_EQ(actions->actions().size(), 0);

    // A wrong password changes nothing and says so.
    controller->beginImport(url);
    // Asking for the password is not a notice: it shows up in passwordRequests alone.
    EXPECT_TRUE(settle().isEmpty());
    ASSERT_EQ(passwordRequests, 1);
    controller->answerPassword(QStringLiteral("wrong"));
    said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Import Error");
    EXPECT_EQ(said[0].message, "Is it a valid .tsn file or is the password correct?");
    EXPECT_TRUE(said[0].isError);
    EXPECT_EQ(actions->actions().size(), 0);

    // The wrong password ended the first import, so the file has to be opened again, which asks
    // again. The settle() below is there to reach that question, and its empty list is not needed.
    controller->beginImport(url);
    settle();
    controller->answerPassword(QStringLiteral("s3cret"));
    said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Import Successful");
    EXPECT_EQ(said[0].message, "Backup restored.");
    EXPECT_EQ(actions->actions().size(), 1);
    EXPECT_FALSE(controller->busy());
}

TEST_F(BackupControllerTest, UnprotectedBackupNeedsNoPassword)
{
    // A field never edited (null) and one left empty both mean no password.
    for (const QVariant &typed : {QVariant::fromValue(nullptr), QVariant(QString())}) {
        // Cleared for each pass so that the positions are fixed: entry 0 comes from the export and
        // entry 1 from the import.
        passwordsGiven.clear();
        controller->exportTo(file(QStringLiteral("open.tsn")), typed);
        ASSERT_EQ(settle().size(), 1);
        QFile f(file(QStringLiteral("open.tsn")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // toBool() also gives false for a missing key, so this accepts a file without the flag as
        // well as one with false.
        EXPECT_FALSE(QJsonDocument::fromJson(f.readAll()).object().value("passwordProtected").toBool());

        controller->beginImport(file(QStringLiteral("open.tsn")));
        const auto said = settle();
        EXPECT_EQ(passwordRequests, 0);
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said[0].title, "Import Successful");
        ASSERT_EQ(passwordsGiven.size(), 2);
        // The import is given no password at all, rather than an empty one.
        EXPECT_EQ(passwordsGiven[1], std::nullopt);
    }
}

TEST_F(BackupControllerTest, PasswordDialogAnswers)
{
    writeBackup(file(QStringLiteral("locked.tsn")), AppSettings::appVersion(), QStringLiteral("pw"));

    // Decrypt pressed without typing: the flow ends without a word.
    controller->beginImport(file(QStringLiteral("locked.tsn")));
    settle();
    // A null answer and an empty string differ here, unlike in an export, where both mean no
    // password. Null ends the flow silently, while the empty string further down is refused with a
    // message.
    controller->answerPassword(QVariant::fromValue(nullptr));
    EXPECT_TRUE(settle().isEmpty());
    EXPECT_FALSE(controller->busy());
    EXPECT_TRUE(passwordsGiven.isEmpty()) << "no import was tried";

    // Typed and deleted again: refused with its own message.
    controller->beginImport(file(QStringLiteral("locked.tsn")));
    settle();
    controller->answerPassword(QString());
    auto said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Import Failed");
    EXPECT_EQ(said[0].message, "Password is required to decrypt this backup.");
    EXPECT_TRUE(said[0].isError);
    EXPECT_TRUE(passwordsGiven.isEmpty());

    // An answer with no question pending is ignored.
    controller->answerPassword(QStringLiteral("pw"));
    EXPECT_TRUE(passwordsGiven.isEmpty());
}

TEST_F(BackupControllerTest, NewerDamagedAndUnreadableFiles)
{
    // The version is far above any the app would have, so the backup counts as newer whatever the
    // current version is.
    writeBackup(file(QStringLiteral("newer.tsn")), QStringLiteral("999.0.0"));
    QFile damaged(file(QStringLiteral("damaged.tsn")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The flag is the string "yes", not a boolean true, so the file is treated as unprotected and
    // goes straight to the import, which fails on its data.
    damaged.write("{\"iv\": \"AAAA\", \"data\": \"not base64!\", \"passwordProtected\": \"yes\"}");
    damaged.close();

    controller->beginImport(file(QStringLiteral("newer.tsn")));
    auto said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Import Error");
    EXPECT_EQ(said[0].message, "This backup was created with a newer version of Tessarine.\n\n"
                               "Please update your app to import this backup.");
    EXPECT_EQ(said[0].durationMs, 5000);
    // The refusal flag is already cleared once its notice has been given; left set, it would turn
    // the next failure into the newer-version message.
    EXPECT_FALSE(DataExportService::importRefusedAsNewer());

    // The damaged file after it gets the general message, not the newer one;
    // its non-boolean flag asks for no password.
    controller->beginImport(file(QStringLiteral("damaged.tsn")));
    said = settle();
    EXPECT_EQ(passwordRequests, 0);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].message, "Is it a valid .tsn file or is the password correct?");

    // Off screen the newer refusal is kept quiet, and a later failure
    // still gets its own message.
    controller->setScreenShown(false);
    // No notice comes, yet the flag must not stay behind: the damaged file that follows has to get
    // the general message.
    controller->beginImport(file(QStringLiteral("newer.tsn")));
    EXPECT_TRUE(settle().isEmpty());
    controller->setScreenShown(true);
    controller->beginImport(file(QStringLiteral("damaged.tsn")));
    said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].message, "Is it a valid .tsn file or is the password correct?");

    // A file that cannot be read at all.
    controller->beginImport(file(QStringLiteral("missing.tsn")));
    said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Import Failed");
    EXPECT_EQ(said[0].message, "An error occurred. Is it a valid .tsn file");
    EXPECT_TRUE(said[0].isError);
    EXPECT_EQ(said[0].durationMs, 5000);
}

TEST_F(BackupControllerTest, ExportThatCannotBeWrittenIsReportedAndRequestsWaitTheirTurn)
{
    // The parent folders do not exist and the export does not create them, so the write fails.
    controller->exportTo(file(QStringLiteral("no/such/folder/x.tsn")), QVariant());
    // A second request while one runs is dropped.
    controller->exportTo(file(QStringLiteral("other.tsn")), QVariant());
    const auto said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Export Failed");
    EXPECT_EQ(said[0].message, "An error occurred");
    EXPECT_TRUE(said[0].isError);
    // One entry means that only the first request got as far as creating a service.
    EXPECT_EQ(passwordsGiven.size(), 1);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("other.tsn"))));
}

// What the save dialog hands back for a name picked or typed, and where the
// backup goes: typed absolute paths replace the folder shown, names without
// a suffix get ".tsn", and nothing usable is no file at all.
TEST(BackupSaveTarget, FollowsWhatWasPickedOrTyped)
{
    // A double slash in the path marks where a typed absolute path was joined to the folder:
    // "/home/r/Documents//tmp/bk/typed.tsn" becomes "/tmp/bk/typed.tsn". A path ending in a slash
    // names a folder and gives no target, as does a URL with another scheme. The suffix is added
    // only where there is none, so "backup.json" stays as it is.
    const struct
    {
        const char *name;
        QVariant chosen;
        QString expected;
    } cases[] = {
        {"picked", QUrl(QStringLiteral("file:///home/r/Documents/tessarine_backup.tsn")),
         QStringLiteral("/home/r/Documents/tessarine_backup.tsn")},
        {"typed relative name", QUrl(QStringLiteral("/home/r/Documents/mine.tsn")),
         QStringLiteral("/home/r/Documents/mine.tsn")},
        {"typed absolute path", QUrl(QStringLiteral("/home/r/Documents//tmp/bk/typed.tsn")),
         QStringLiteral("/tmp/bk/typed.tsn")},
        {"typed absolute path, file URL", QUrl(QStringLiteral("file:///home/r//tmp/bk/typed")),
         QStringLiteral("/tmp/bk/typed.tsn")},
        {"typed into a subfolder", QUrl(QStringLiteral("/home/r/Documents/old/backup")),
         QStringLiteral("/home/r/Documents/old/backup.tsn")},
        {"another suffix is kept", QUrl(QStringLiteral("file:///home/r/backup.json")),
         QStringLiteral("/home/r/backup.json")},
        {"plain path", QStringLiteral("/home/r/b.tsn"), QStringLiteral("/home/r/b.tsn")},
        {"file URL as text", QStringLiteral("file:///home/r/b.tsn"), QStringLiteral("/home/r/b.tsn")},
        {"nothing", QUrl(), QString()},
        {"a folder", QUrl(QStringLiteral("file:///home/r/")), QString()},
        {"another scheme", QUrl(QStringLiteral("http://example.test/b.tsn")), QString()},
    };
    // An empty result means there is nowhere to save; the fixture test below shows the controller
    // reporting that as a failed export.
    for (const auto &c : cases)
        EXPECT_EQ(BackupController::saveTarget(c.chosen), c.expected) << c.name;
}

TEST_F(BackupControllerTest, TypedPathsAreWrittenAndAnEmptyChoiceIsReported)
{
    // The dialog appends a typed absolute path to the folder it shows.
    QDir().mkpath(file(QStringLiteral("elsewhere")));
    // Both halves are absolute, so joining them yields the double slash that saveTarget() looks
    // for. The folder "shown" is never created, so success proves that the file went to
    // "elsewhere", which has to exist beforehand.
    controller->exportTo(QUrl(file(QStringLiteral("shown")) + QLatin1Char('/') + file(QStringLiteral("elsewhere/typed"))),
                         QStringLiteral("pw"));
    auto said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Export Successful");
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("elsewhere/typed.tsn"))));

    // An empty choice still ends in a notice, so the reader is not left thinking a backup was
    // made.
    controller->exportTo(QUrl(), QVariant());
    said = settle();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, "Export Failed");
    EXPECT_TRUE(said[0].isError);
}
