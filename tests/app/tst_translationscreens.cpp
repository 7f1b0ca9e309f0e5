/*
 * Drives the translation list model, the management screen, the download dialog and the split view
 * settings against a real database in a temporary folder and a local test site. The fixture builds
 * the services from storage upwards, and makeScreen() wires a screen to them and records its
 * signals in counters and lists that the tests then read. Downloads and deletions finish
 * asynchronously, so tests start an action, wait for a notice or an outcome, and only then look at
 * the lists and the database.
 */
#include "DevSite.h"
#include "TestSupport.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/SecondaryTranslationLogic.h"
#include "tessarine/app/SplittedViewSettings.h"
#include "tessarine/app/TranslationController.h"
#include "tessarine/app/TranslationDownloadDialog.h"
#include "tessarine/app/TranslationListModel.h"
#include "tessarine/app/TranslationManagementLogic.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/translations/TranslationsManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tessarine;
using tessarine::testing::DevSite;
using tessarine::testing::waitUntil;

namespace {

// Given to the waits that cover a download plus its install; waits for shorter work use the
// default of waitUntil().
constexpr int kInstallTimeoutMs = 60000;

// The parameters are ordered by how often tests set them, not as in BibleTranslation, which takes
// the URL third and the version before the compatible flag. The URL stays empty because the model
// tests never download.
BibleTranslation entry(const QString &key, const QString &name, bool installed = true, bool compatible = true,
                       std::optional<QString> version = std::nullopt)
{
    return {key, name, QString(), installed, std::move(version), compatible};
}

// Walks the visible rows, so the result shows both the filter and the row order; a hidden entry is
// missing from it.
QStringList keysShown(const TranslationListModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys << model.keyAt(row);
    return keys;
}

// Gives an invalid QVariant when no visible row has the key. That reads as an empty string or
// false, so the query must be cleared before a test expects such values.
QVariant roleOf(const TranslationListModel &model, const QString &key, int role)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.keyAt(row) == key)
            return model.data(model.index(row), role);
    }
    return {};
}

} // namespace

TEST(TranslationListModelTest, FiltersOnNameOrKeyAndMarksPrimaryAndSecondary)
{
    TranslationListModel model;
    model.setEntries({entry("KJV", "King James Version"), entry("WEB", "World English Bible"),
                      entry("RV1909", "Reina-Valera 1909"),
                      entry("NEXT", "Next Edition", false, false, QStringLiteral("99.0.0"))});

    // The rows run in order on one model, so each query also has to undo the filter of the one
    // before: "rv19" must bring back RV1909, which "  WORLD " had hidden.
    const struct
    {
        const char *query;
        QStringList shown;
    } queries[] = {
        {"", {"KJV", "WEB", "RV1909", "NEXT"}},
        {"  WORLD ", {"WEB"}},      // trimmed, any case, in the name
        {"rv19", {"RV1909"}},       // in the key
        {"e", {"KJV", "WEB", "RV1909", "NEXT"}},
        {"bible", {"WEB"}},
        {"zzz", {}},
    };
    for (const auto &q : queries) {
        SCOPED_TRACE(q.query);
        model.setQuery(QString::fromUtf8(q.query));
        EXPECT_EQ(keysShown(model), q.shown);
        EXPECT_EQ(model.totalCount(), 4);  // an empty result is not an empty list
    }
    // The last query, "zzz", hides each row; left in place, roleOf() would find nothing below.
    model.setQuery({});

    const struct
    {
        const char *primary;
        const char *secondary;
        const char *key;
        const char *marker;
        bool canDelete;
    } states[] = {
        {"KJV", "KJV", "KJV", "both", false},
        {"WEB", "KJV", "KJV", "secondary", false},
        {"WEB", "KJV", "WEB", "primary", false},
        {"WEB", "RV1909", "RV1909", "secondary", false},
        {"KJV", "WEB", "RV1909", "", true},
        // The shipped translation is never deleted, whatever its state.
        {"WEB", "RV1909", "KJV", "", false},
        // Nor is an entry that is not installed.
        {"KJV", "KJV", "NEXT", "", false},
    };
    // An entry can be deleted only if it is installed, is not the shipped KJV and fills neither
    // role. With primary KJV and secondary WEB, RV1909 meets all of this and is the one row that
    // expects true.
    for (const auto &s : states) {
        SCOPED_TRACE(std::string(s.primary) + "/" + s.secondary + " " + s.key);
        model.setPrimaryKey(QString::fromUtf8(s.primary));
        model.setSecondaryKey(QString::fromUtf8(s.secondary));
        const QString key = QString::fromUtf8(s.key);
        EXPECT_EQ(roleOf(model, key, TranslationListModel::MarkerRole).toString(), QString::fromUtf8(s.marker));
        EXPECT_EQ(roleOf(model, key, TranslationListModel::CanDeleteRole).toBool(), s.canDelete);
    }
    // The subtitle is normally the key, but an incompatible entry shows the update hint in its
    // place.
    EXPECT_EQ(roleOf(model, "NEXT", TranslationListModel::SubtitleRole).toString(), QStringLiteral("Update required"));
    EXPECT_EQ(roleOf(model, "WEB", TranslationListModel::SubtitleRole).toString(), QStringLiteral("WEB"));
}

// Gives each test fresh services and storage, while the site is shared by the whole suite. KJV
// starts as the installed and active translation; other translations come from the site.
class TranslationScreensTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_site = new DevSite(); }
    static void TearDownTestSuite()
    {
        delete s_site;
        s_site = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs with
        // half of its services missing.
        ASSERT_TRUE(s_site->isRunning());
        QDir().mkpath(dir.filePath(QStringLiteral("assets/bible")));
        QFile asset(dir.filePath(QStringLiteral("assets/bible/kjv_strongs.json")));
        ASSERT_TRUE(asset.open(QIODevice::WriteOnly));
        asset.write(R"({"name":"KJV","verses":[{"book_name":"Genesis","chapter":1,"verse":1,"text":"In the beginning"}]})");
        // Closing flushes the asset, so the whole document is on disk before the database is
        // opened on this folder.
        asset.close();
        boxes = std::make_unique<BoxStore>(dir.filePath(QStringLiteral("boxes")));
        db = std::make_unique<BibleDatabase>(dir.filePath(QStringLiteral("tessarine.db")),
                                             dir.filePath(QStringLiteral("assets")), boxes->defaultBox());
        ASSERT_TRUE(db->open().isOk());
        progress = std::make_unique<ProgressService>(boxes->open(QStringLiteral("chapter_progress")), db.get());
        actions = std::make_unique<VerseActionProvider>(boxes->open(QStringLiteral("verse_actions")), db.get());
        achievements = std::make_unique<AchievementService>(boxes->defaultBox(), progress.get(), actions.get());
        manager = std::make_unique<TranslationsManager>(db.get(), s_site->baseUrl());
        downloads = std::make_unique<TranslationDownloadDialog>(manager.get());
        translations = std::make_unique<TranslationController>(db.get());
        translations->init();
        // The first callback answers which keys are installed, with nullopt for "cannot tell",
        // which is not the same as an empty list. The second supplies the reader's place, Ruth
        // 2:5, for a pane that has none stored.
        split = std::make_unique<SplittedViewSettings>(
            boxes->open(QStringLiteral("splitted_view_settings")),
            [this]() -> std::optional<QStringList> {
                if (installedUnreadable)
                    return std::nullopt;
                return installedKeys();
            },
            [] { return SplittedViewSettings::Position{QStringLiteral("Ruth"), 2, 5}; });
        split->initialize();
    }

    // Asks the database itself, not a screen's list, so tests can compare the two. It expects the
    // query to succeed, as value() is read without a check.
    QStringList installedKeys() const
    {
        const Result<QList<TranslationInfo>> rows = db->getInstalledTranslations();
        QStringList keys;
        for (const TranslationInfo &t : rows.value())
            keys << t.key;
        return keys;
    }

    // Returns a screen that has finished its first load. The connections use the screen as context
    // and so end with it, while the counters they feed belong to the fixture and outlive it.
    std::unique_ptr<TranslationManagementLogic> makeScreen(bool sheet)
    {
        // The site address is passed with a trailing slash and space on purpose:
        // openDownloadPage() is later expected to open baseUrl plus "/download", which works only
        // if both are trimmed.
        auto screen = std::make_unique<TranslationManagementLogic>(TranslationServices{
            db.get(), manager.get(), downloads.get(), translations.get(), split.get(), achievements.get(),
            [this] { ++readerReloads; }, [this](const QUrl &url) {
                opened << url;
                return true;
            },
            s_site->baseUrl() + QStringLiteral("/ ")});
        screen->setIsSheet(sheet);
        // Signals are connected before start(), so that nothing emitted during the first load is
        // missed.
        QObject::connect(screen.get(), &TranslationManagementLogic::notice, screen.get(),
                         [this](const QString &t, const QString &m) { notices << (t + " | " + m); });
        QObject::connect(screen.get(), &TranslationManagementLogic::closeRequested, screen.get(), [this] { ++closes; });
        QObject::connect(screen.get(), &TranslationManagementLogic::celebrationRequested, screen.get(),
                         [this](const QString &badge) { badges << badge; });
        screen->start();
        // EXPECT is used because ASSERT needs a function returning void; a timeout is reported but
        // the screen is still handed back.
        EXPECT_TRUE(waitUntil([&] { return !screen->installedLoading() && !screen->availableLoading(); }));
        return screen;
    }

    // Installs key from the site through the screen and waits for the lists.
    void install(TranslationManagementLogic &screen, const QString &key)
    {
        // The count is taken before the download starts, so an early notice is not lost. Success
        // and failure both end in a notice, so callers must check which one came.
        const qsizetype before = notices.size();
        screen.chooseAvailable(key);
        ASSERT_TRUE(waitUntil([&] { return notices.size() > before; }, kInstallTimeoutMs));
    }

    static DevSite *s_site;
    // Members are destroyed in reverse order, and the services take raw pointers to those declared
    // above them. Keep this order: the split settings go first, the database and boxes later, and
    // the folder with their files last.
    QTemporaryDir dir;
    std::unique_ptr<BoxStore> boxes;
    std::unique_ptr<BibleDatabase> db;
    std::unique_ptr<ProgressService> progress;
    std::unique_ptr<VerseActionProvider> actions;
    std::unique_ptr<AchievementService> achievements;
    std::unique_ptr<TranslationsManager> manager;
    std::unique_ptr<TranslationDownloadDialog> downloads;
    std::unique_ptr<TranslationController> translations;
    std::unique_ptr<SplittedViewSettings> split;
    // Makes the installed-keys callback of the split settings answer nullopt while set.
    bool installedUnreadable = false;
    int readerReloads = 0;
    int closes = 0;
    QStringList notices;
    QStringList badges;
    QList<QUrl> opened;
};

DevSite *TranslationScreensTest::s_site = nullptr;

// Follows one translation through its whole life. WEB is downloaded, made primary, protected from
// deletion while it has a role, and deleted once it has none.
TEST_F(TranslationScreensTest, DownloadThenChoosePrimaryThenDelete)
{
    auto screen = makeScreen(false);
    EXPECT_EQ(screen->title(), QStringLiteral("Translations"));
    EXPECT_EQ(keysShown(*screen->installed()), QStringList{"KJV"});
    EXPECT_EQ(screen->activeKey(), QStringLiteral("KJV"));
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(screen->available()->find("WEB").has_value());
    EXPECT_FALSE(screen->available()->find("WEB")->isInstalled);

    // openChanged fires on opening and on closing, so a clean run leaves exactly two entries here:
    // the title, then "closed".
    QStringList titles;
    QStringList statuses;
    QObject::connect(downloads.get(), &TranslationDownloadDialog::openChanged, screen.get(),
                     [&] { titles << (downloads->isOpen() ? downloads->title() : QStringLiteral("closed")); });
    QObject::connect(downloads.get(), &TranslationDownloadDialog::progressChanged, screen.get(),
                     [&] { statuses << downloads->status(); });
    install(*screen, "WEB");
    EXPECT_EQ(notices.last(), QStringLiteral("Awesome! | World English Bible downloaded successfully"));
    EXPECT_EQ(titles, (QStringList{"Downloading World English Bible", "closed"}));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(), QStringLiteral("Starting..."));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Starting install...")));
    // The last report has to reach its own total; a final step swallowed by throttling or by the
    // closing dialog would show here.
    EXPECT_EQ(statuses.last(), QStringLiteral("Installing... 31095/31095"));
    EXPECT_TRUE(screen->installed()->find("WEB").has_value());
    EXPECT_TRUE(screen->available()->find("WEB")->isInstalled);

    // Settings form: the screen stays; the reader reloads; the badge comes once.
    screen->makePrimary("WEB");
    EXPECT_EQ(db->getActiveTranslationKey(), QStringLiteral("WEB"));
    EXPECT_EQ(translations->activeTranslation(), QStringLiteral("WEB"));
    EXPECT_EQ(screen->activeKey(), QStringLiteral("WEB"));
    EXPECT_EQ(notices.last(), QStringLiteral("World English Bible | Active translation changed to WEB"));
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(readerReloads, 1);
    // The badge may arrive after makePrimary() has returned, so it is waited for and not checked
    // at once.
    ASSERT_TRUE(waitUntil([&] { return !badges.isEmpty(); }));
    screen->makePrimary("KJV");
    // Lets queued signals through first, so that a second badge would be counted and not merely be
    // late.
    QCoreApplication::processEvents();
    EXPECT_EQ(badges.size(), 1);
    EXPECT_EQ(readerReloads, 2);

    // The primary, the secondary and the shipped translation stay.
    screen->makePrimary("WEB");
    split->setSecondaryTranslation("KJV");
    // WEB is primary here, and KJV is both secondary and shipped. A refused deletion leaves
    // installedLoading() false, whereas an accepted one sets it before the call returns, as the
    // later deletion shows, so no wait is needed.
    for (const char *key : {"WEB", "KJV"}) {
        screen->deleteTranslation(QString::fromUtf8(key));
        EXPECT_FALSE(screen->installedLoading()) << key;
    }
    // With the roles swapped WEB is only the secondary, so this refusal can come from that role
    // alone.
    screen->makePrimary("KJV");
    split->setSecondaryTranslation("WEB");
    screen->deleteTranslation("WEB");
    EXPECT_FALSE(screen->installedLoading());

    // KJV now holds both roles, which leaves WEB free to be deleted.
    split->setSecondaryTranslation("KJV");
    const qsizetype before = notices.size();
    screen->deleteTranslation("WEB");
    // Both lists go into loading at once, since a deletion changes the installed list and the
    // installed flag in the available one.
    EXPECT_TRUE(screen->installedLoading());
    EXPECT_TRUE(screen->availableLoading());
    ASSERT_TRUE(waitUntil([&] { return notices.size() > before; }));
    EXPECT_EQ(notices.last(), QStringLiteral("Translation deleted | \"World English Bible\" has been deleted"));
    EXPECT_FALSE(screen->installedLoading());
    EXPECT_FALSE(screen->availableLoading());
    EXPECT_EQ(keysShown(*screen->installed()), QStringList{"KJV"});
    EXPECT_FALSE(screen->available()->find("WEB")->isInstalled);
    // The screen could be right while rows remain, so the database is asked as well.
    EXPECT_FALSE(db->getAvailableTranslationKeys()->contains("WEB"));
}

// Covers the sheet form, where choosing a primary closes the screen, and the entries that must not
// start a download.
TEST_F(TranslationScreensTest, SheetClosesOnChoiceAndIncompatibleEntriesAskForAnUpdate)
{
    auto screen = makeScreen(true);
    EXPECT_EQ(screen->title(), QStringLiteral("Primary Translation"));
    // Opened from search, even a sheet takes the general title.
    screen->setIsFromSearch(true);
    EXPECT_EQ(screen->title(), QStringLiteral("Translations"));
    install(*screen, "RV1909");

    screen->makePrimary("RV1909");
    EXPECT_EQ(closes, 1);
    screen->makePrimary("RV1909");  // the primary row does not react
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(readerReloads, 1);

    QStringList asked;
    QObject::connect(screen.get(), &TranslationManagementLogic::updateRequired, screen.get(),
                     [&](const QString &name, const QString &version) { asked << name + " " + version; });
    const qsizetype before = notices.size();
    // An incompatible entry only emits its name and the version it needs. No dialog opens and no
    // notice is sent.
    screen->chooseAvailable("WEBNEXT");
    EXPECT_EQ(asked, QStringList{"World English Bible (next edition) 99.0.0"});
    EXPECT_FALSE(downloads->isOpen());
    screen->chooseAvailable("RV1909");  // installed: nothing
    EXPECT_FALSE(downloads->isOpen());
    EXPECT_EQ(notices.size(), before);

    screen->openDownloadPage();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(s_site->baseUrl() + QStringLiteral("/download"))});
    EXPECT_EQ(TranslationManagementLogic::updateQuestion("2.1.0"),
              QStringLiteral("This translation requires Tessarine version 2.1.0 or higher.\n\nWould you like to "
                             "download the latest version?"));
}

// Each kind of failure must close the dialog, report once and leave no trace in the database,
// first through the dialog alone and then through the screen.
TEST_F(TranslationScreensTest, FailedDownloadClosesTheDialogAndLeavesNothing)
{
    auto screen = makeScreen(false);
    // The fault routes take the path of a real file as their suffix, so the broken answers are
    // built on the genuine WEB document.
    const QString webUrl = screen->available()->find("WEB")->downloadUrl;
    const QString path = QUrl(webUrl).path();
    const struct
    {
        const char *name;
        QString url;
    } cases[] = {
        {"500", s_site->url("/fault/500" + path)},
        {"cut body", s_site->url("/fault/cut" + path)},
        {"bad UTF-8", s_site->url("/fault/badutf8" + path)},
        {"unknown layout", s_site->url("/translations.json")},
        {"no network", QStringLiteral("http://127.0.0.1:9/web.json")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList failures;
        // Declared after failures and so destroyed before it, which cuts the connection at the end
        // of each round. Tied to a longer-lived object, the lambda would write to a dead list in
        // the next round.
        QObject context;
        QObject::connect(downloads.get(), &TranslationDownloadDialog::failureNotice, &context,
                         [&](const QString &m) { failures << m; });
        std::optional<Status> outcome;
        // Filled by position: key, name, URL, not installed, no required version, compatible. The
        // callback writes to a local, so the wait below must see it run before the round ends.
        downloads->download({"BROKEN", "Broken Bible", c.url, false, std::nullopt, true},
                            [&](Status s) { outcome = s; });
        // The dialog opens within the call; the result comes only once events are processed.
        EXPECT_TRUE(downloads->isOpen());
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, kInstallTimeoutMs));
        EXPECT_FALSE(outcome->isOk());
        EXPECT_FALSE(downloads->isOpen());
        EXPECT_EQ(failures, QStringList{"Download failed: Please try again."});
        EXPECT_FALSE(db->getAvailableTranslationKeys()->contains("BROKEN"));
        EXPECT_FALSE(installedKeys().contains("BROKEN"));
    }

    // Through the screen the failure names the entry.
    QList<BibleTranslation> list = screen->available()->entries();
    // This edits a copy of the entries. The new URL takes effect only when the list is handed back
    // through setEntries().
    for (BibleTranslation &t : list) {
        if (t.key == "WEB")
            t.downloadUrl = s_site->url("/fault/cut" + path);
    }
    screen->available()->setEntries(list);
    install(*screen, "WEB");
    EXPECT_EQ(notices.last(), QStringLiteral("Error | Failed to download World English Bible"));
    EXPECT_EQ(keysShown(*screen->installed()), QStringList{"KJV"});
}

// Closing the dialog only detaches its display: the install runs on and still reports its outcome
// to the callback.
TEST_F(TranslationScreensTest, ClosingTheDialogStopsItsUpdatesButNotTheInstall)
{
    auto screen = makeScreen(false);
    QStringList statuses;
    QObject::connect(downloads.get(), &TranslationDownloadDialog::progressChanged, screen.get(),
                     [&] { statuses << downloads->status(); });
    std::optional<Status> outcome;
    downloads->download(*screen->available()->find("WEB"), [&](Status s) { outcome = s; });
    downloads->close();
    // A copy of what was shown so far; one more status after close() would make the lists differ.
    const QStringList shownWhenClosed = statuses;
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, kInstallTimeoutMs));
    EXPECT_TRUE(outcome->isOk());
    EXPECT_EQ(statuses, shownWhenClosed);
    EXPECT_TRUE(db->getAvailableTranslationKeys()->contains("WEB"));

    // A second download while one runs is refused and leaves the dialog alone.
    std::optional<Status> first;
    std::optional<Status> second;
    downloads->download(*screen->available()->find("RV1909"), [&](Status s) { first = s; });
    // Started with no event loop turn in between, so the RV1909 download is surely still running.
    // The refusal arrives through the callback of the second call, not through the first.
    downloads->download(*screen->available()->find("WEBX"), [&](Status s) { second = s; });
    EXPECT_EQ(downloads->title(), QStringLiteral("Downloading Reina-Valera 1909"));
    // Both callbacks refer to locals of this test, so it waits for both before it returns.
    ASSERT_TRUE(waitUntil([&] { return first && second; }, kInstallTimeoutMs));
    EXPECT_TRUE(first->isOk());
    EXPECT_FALSE(second->isOk());
}

// Checks the settings from both sides: what the object reports and what lies in its box.
TEST_F(TranslationScreensTest, SplitSettingsKeepOnlyInstalledSecondaryTranslations)
{
    KeyValueBox *box = boxes->open(QStringLiteral("splitted_view_settings"));
    // Defaults are written, and a pane never placed takes the reader's place.
    EXPECT_EQ(box->read("split_view_orientation").toString(), QStringLiteral("vertical"));
    EXPECT_EQ(box->read("secondary_translation").toString(), QStringLiteral("KJV"));
    EXPECT_EQ(split->secondaryBook(), QStringLiteral("Ruth"));
    EXPECT_EQ(box->read("secondary_chapter").toInt(), 2);

    // A key that is not installed is ignored, and the earlier choice stands.
    split->setSecondaryTranslation("NOPE");
    EXPECT_EQ(split->secondaryTranslation(), QStringLiteral("KJV"));

    // Written past the settings object, as if the translation had vanished between two runs;
    // loadSettings() has to notice it.
    box->write("secondary_translation", QStringLiteral("GONE"));
    installedUnreadable = true;  // cannot tell: the stored key is kept
    split->loadSettings();
    EXPECT_EQ(split->secondaryTranslation(), QStringLiteral("GONE"));
    installedUnreadable = false;
    split->loadSettings();
    // Now the list is readable and lacks GONE, so the key falls back to KJV. The box is corrected
    // too, or the stale key would return on the next load.
    EXPECT_EQ(split->secondaryTranslation(), QStringLiteral("KJV"));
    EXPECT_EQ(box->read("secondary_translation").toString(), QStringLiteral("KJV"));

    split->toggleSecondaryPaneLock();
    split->saveSecondaryState("Exodus", 3, 4);
    split->toggleOrientation();
    // A second object on the same box stands for a restart. It gets no reader position, so Exodus
    // can come only from the stored values.
    SplittedViewSettings reread(box, [] { return std::optional<QStringList>(QStringList{"KJV"}); }, {});
    reread.loadSettings();
    EXPECT_TRUE(reread.isSecondaryPaneLocked());
    EXPECT_EQ(reread.splitViewOrientation(), SplittedViewSettings::Orientation::Horizontal);
    EXPECT_EQ(reread.secondaryBook(), QStringLiteral("Exodus"));
    EXPECT_EQ(reread.secondaryVerse(), 4);

    // The selector sets the pane's translation and reports it.
    SecondaryTranslationLogic selector(db.get(), split.get());
    QStringList chosen;
    QObject::connect(&selector, &SecondaryTranslationLogic::chosen, &selector,
                     [&](const QString &key) { chosen << key; });
    // The list loads asynchronously, so the row at index 0 may be read only after the wait.
    selector.load();
    ASSERT_TRUE(waitUntil([&] { return !selector.loading(); }));
    EXPECT_EQ(keysShown(*selector.installed()), QStringList{"KJV"});
    EXPECT_TRUE(selector.installed()->data(selector.installed()->index(0), TranslationListModel::IsSecondaryRole).toBool());
    // KJV is already the secondary translation, yet choosing it again is still reported.
    selector.choose("KJV");
    EXPECT_EQ(chosen, QStringList{"KJV"});
}
