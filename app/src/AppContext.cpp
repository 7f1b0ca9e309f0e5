/*
 * Builds, starts and tears down the services the screens share. The constructor opens the boxes
 * and wires the controllers together with raw pointers and callbacks, so the order in which they
 * are made matters, as does the order in which the destructor frees them. start() sends the font
 * reading and the database opening to a pool worker; the result comes back as a queued call to
 * finishStart() on the GUI thread, which starts the reader and emits ready(), or emits failed().
 * Workers reach the database through a raw pointer, so the destructor waits for the pool before
 * freeing anything.
 */
#include "AppContext.h"

#include "AppFonts.h"
#include "QtSpeechEngine.h"

#include "tessarine/app/AppRouter.h"
#include "tessarine/app/BackupController.h"
#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/app/FontProvider.h"
#include "tessarine/app/FontSizeProvider.h"
#include "tessarine/app/SecondaryPaneLogic.h"
#include "tessarine/app/SplittedViewSettings.h"
#include "tessarine/app/StartupNotice.h"
#include "tessarine/app/TranslationController.h"
#include "tessarine/app/TranslationDownloadDialog.h"
#include "tessarine/app/AppPalette.h"
#include "tessarine/app/ThemeController.h"
#include "tessarine/app/TtsService.h"
#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/backup/DataExportService.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/chat/ChatService.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/lexicon/Lexicon.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/translations/TranslationsManager.h"
#include "tessarine/update/UpdateService.h"
#include "tessarine/util/AppSettings.h"
#include "tessarine/util/Log.h"

#include <QDesktopServices>
#include <QPointer>
#include <QThreadPool>

namespace tessarine {

namespace {

// Set at the end of the constructor and cleared by the destructor; a later instance replaces an
// earlier one.
AppContext *g_current = nullptr;

// Badges count annotation records as stored, through the provider once it
// exists (it counts them without parsing the box again) and from the box
// before, since the achievement service is made before the provider.
class StoredAnnotationCounts : public AnnotationCounts
{
public:
    StoredAnnotationCounts(const KeyValueBox *box, const std::unique_ptr<VerseActionProvider> &provider)
        : m_box(box)
        , m_provider(provider)
    {
    }
    int getNoteCount() const override
    {
        return m_provider ? m_provider->getNoteCount() : VerseActionProvider::countNotes(m_box);
    }
    int getBookmarkCount() const override
    {
        return m_provider ? m_provider->getBookmarkCount() : VerseActionProvider::countBookmarks(m_box);
    }
    int getHighlightCount() const override
    {
        return m_provider ? m_provider->getHighlightCount() : VerseActionProvider::countHighlights(m_box);
    }

private:
    const KeyValueBox *m_box;
    // Refers to the owning pointer itself, not to the provider: it is still null when this object
    // is made, and the counts switch over once the context fills it.
    const std::unique_ptr<VerseActionProvider> &m_provider;
};

} // namespace

AppContext::AppContext(const QString &dataDir, const QString &assetsDir, QObject *parent)
    : AppContext(std::make_unique<BoxStore>(dataDir), std::nullopt, dataDir, assetsDir, parent)
{
}

AppContext::AppContext(std::unique_ptr<BoxStore> boxes, std::optional<VerseActionProvider::StoredRecords> records,
                       const QString &dataDir, const QString &assetsDir, QObject *parent)
    : QObject(parent)
    , m_assetsDir(assetsDir)
    , m_firebaseOptions(FirebaseOptions::current())
    , m_boxes(std::move(boxes))
{
    // Comes before the rest because the database and the services below are handed pointers to the
    // boxes.
    m_boxes->openAll();
    m_database = std::make_unique<BibleDatabase>(dataDir + QStringLiteral("/tessarine.db"), assetsDir,
                                                 m_boxes->defaultBox());
    KeyValueBox *actionsBox = m_boxes->open(QString::fromLatin1(VerseActionProvider::kBoxName));
    m_progress = std::make_unique<ProgressService>(
        m_boxes->open(QString::fromLatin1(ProgressService::kBoxName)), m_database.get());
    m_annotationCounts = std::make_unique<StoredAnnotationCounts>(actionsBox, m_verseActions);
    m_achievements =
        std::make_unique<AchievementService>(m_boxes->defaultBox(), m_progress.get(), m_annotationCounts.get());
    m_verseActions = std::make_unique<VerseActionProvider>(actionsBox, m_database.get(), m_achievements.get(),
                                                           nullptr, nullptr, std::move(records));
    // The set-up step opens the database itself; start() may already be
    // opening it, and open() hands both callers the one outcome.
    m_router = std::make_unique<AppRouter>(
        m_boxes->open(QString::fromLatin1(AppRouter::kBoxName)),
        // db_init_complete is written by finishStart() on the GUI thread,
        // which owns the boxes.
        [database = m_database.get()] { return bool(database->open()); },
        [this](std::function<bool()> work, std::function<void(bool)> done) {
            // work() runs on the pool and its result is posted to this object, so done() runs on
            // the GUI thread. The destructor waits for the pool, which keeps this valid in the
            // worker; a result still queued by then is dropped with the object.
            QThreadPool::globalInstance()->start([this, work = std::move(work), done = std::move(done)] {
                const bool ok = work();
                QMetaObject::invokeMethod(this, [done, ok] { done(ok); }, Qt::QueuedConnection);
            });
        });
    KeyValueBox *chatBox = m_boxes->open(QString::fromLatin1(ChatService::kBoxName));
    m_chats = std::make_unique<ChatService>(chatBox);
    // Makes a new service for each call, with that call's password. The other services are looked
    // up when the call comes, not when the callback is made.
    m_backups = std::make_unique<BackupController>([this, chatBox](std::optional<QString> password) {
        return new DataExportService({m_verseActions.get(), m_chats.get(), m_progress.get(), m_achievements.get(),
                                      chatBox},
                                     std::move(password));
    });
    m_updates = std::make_unique<UpdateService>(AppSettings::siteBaseUrl());
    m_updates->setUrlOpener([](const QUrl &url) { return QDesktopServices::openUrl(url); });
    m_tts = std::make_unique<TtsService>([] { return std::make_unique<QtSpeechEngine>(); });
    m_translationController = std::make_unique<TranslationController>(m_database.get());
    m_translationController->init();
    m_translationsManager = std::make_unique<TranslationsManager>(m_database.get(), AppSettings::siteBaseUrl());
    m_translationDownloads = std::make_unique<TranslationDownloadDialog>(m_translationsManager.get());
    // The callback asks for the active translation each time, so a later switch is seen. It
    // captures a raw pointer, so the translation controller must be made before the reader and
    // freed after it.
    m_bibleLogic = std::make_unique<BibleScreenLogic>(
        m_database.get(), m_boxes->open(QStringLiteral("reading_progress")),
        [translations = m_translationController.get()] { return translations->activeTranslation(); },
        m_tts.get());
    m_bibleLogic->setServices(
        ReaderServices{m_verseActions.get(), m_achievements.get(), m_progress.get(), m_boxes->defaultBox(),
                       AppSettings::siteBaseUrl()});
    m_theme = std::make_unique<ThemeController>(m_boxes->open(QString::fromLatin1(ThemeController::kBoxName)));
    m_appPalette = std::make_unique<AppPalette>(m_theme.get());
    m_fontProvider = std::make_unique<FontProvider>(m_boxes->open(QString::fromLatin1(FontProvider::kBoxName)));
    m_fontSizeProvider = std::make_unique<FontSizeProvider>(m_boxes->defaultBox());
    m_splitSettings = std::make_unique<SplittedViewSettings>(
        m_boxes->open(QString::fromLatin1(SplittedViewSettings::kBoxName)),
        [database = m_database.get()]() -> std::optional<QStringList> {
            // A failed query gives nullopt rather than an empty list, so the caller can tell it
            // from a database with no translations.
            const auto rows = database->getInstalledTranslations();
            if (!rows)
                return std::nullopt;
            QStringList keys;
            for (const TranslationInfo &row : *rows)
                keys.append(row.key);
            return keys;
        },
        [logic = m_bibleLogic.get()] {
            return SplittedViewSettings::Position{logic->currentBook(), logic->currentChapter(),
                                                  logic->currentVerse()};
        });
    m_secondaryPane = std::make_unique<SecondaryPaneLogic>(m_database.get(), m_splitSettings.get(),
                                                           [logic = m_bibleLogic.get()] {
                                                               return SplittedViewSettings::Position{
                                                                   logic->currentBook(), logic->currentChapter(),
                                                                   logic->currentVerse()};
                                                           });
    m_secondaryPane->setWebsiteUrl(AppSettings::siteBaseUrl());
    // The pane shows the records of verses by its rows' own book names; it
    // never selects.
    m_secondaryPane->verseModel()->setDecorators(
        [logic = m_bibleLogic.get()](const VerseRow &row) {
            return logic->decorationAt(row.book, row.chapter, row.verse);
        },
        {});
    // The pane's rows take their decorations from the reader, so they are refreshed when its
    // annotations change. With the pane as context, the connection ends when the pane goes.
    QObject::connect(m_bibleLogic.get(), &BibleScreenLogic::annotationsChanged, m_secondaryPane.get(),
                     [pane = m_secondaryPane.get()] { pane->verseModel()->refreshAnnotations(); });
    // Published last, so current() does not hand out this instance while its controllers are still
    // being made.
    g_current = this;
}

AppContext::~AppContext()
{
    // If another instance has taken over, its pointer is left alone.
    if (g_current == this)
        g_current = nullptr;
    // Workers hold raw pointers to the database: they must finish first.
    QThreadPool::globalInstance()->waitForDone();
    if (m_bibleLogic)
        m_bibleLogic->dispose();
    // The pane goes first because its callbacks hold a raw pointer to the reader. Left to member
    // order, the reader, declared after the pane, would be destroyed before it.
    m_secondaryPane.reset();
    m_bibleLogic.reset();
    m_splitSettings.reset();
    m_translationDownloads.reset();
    m_translationsManager.reset();
    m_translationController.reset();
    m_tts.reset();
    m_router.reset();
    m_backups.reset();
    m_chats.reset();
    m_updates.reset();
    // Users go before what they use: the provider was given the achievement service, which was
    // given the counts and the progress service, which was given the database. The boxes go last
    // because the others point into them.
    m_verseActions.reset();
    m_achievements.reset();
    m_annotationCounts.reset();
    m_progress.reset();
    m_fontProvider.reset();
    m_fontSizeProvider.reset();
    m_appPalette.reset();
    m_theme.reset();
    m_database.reset();
    m_boxes.reset();
}

AppContext *AppContext::current()
{
    return g_current;
}

void AppContext::start()
{
    if (m_started)
        return;
    m_started = true;

    const QString assets = m_assetsDir;
    // The font files are only read here; finishStart() registers them on the GUI thread. As that
    // call is queued, it cannot run before start() has returned and the connection below is in
    // place.
    QThreadPool::globalInstance()->start([this, assets, database = m_database.get()] {
        QList<AppFonts::FontFile> fonts = AppFonts::readFiles(assets);
        const Status status = database->open();
        const QString error = status ? QString() : status.message();
        QMetaObject::invokeMethod(
            this, [this, fonts = std::move(fonts), ok = bool(status), error] { finishStart(fonts, ok, error); },
            Qt::QueuedConnection);
    });
    // The lexicon (about 12 MiB) is only read in study mode: load it on a
    // worker the first time study mode is switched on.
    connect(m_bibleLogic.get(), &BibleScreenLogic::readModeChanged, this, [this, assets] {
        // The mode is checked because a change can also leave study mode; once the lexicon is
        // loaded, later switches start no worker.
        if (m_bibleLogic->isStudyMode() && !Lexicon::isLoaded())
            QThreadPool::globalInstance()->start([assets] { Lexicon::load(assets); });
    });
}

void AppContext::finishStart(const QList<AppFonts::FontFile> &fontFiles, bool opened, const QString &error)
{
    // Comes before the check of opened, so the fonts are registered even when the database is
    // unavailable.
    AppFonts::registerFiles(fontFiles);
    const std::optional<StartupNotice> notice =
        startupNotice(m_database->openCondition(), m_database->movedAsideTo(), error);
    // On failure the database is not marked as initialized, the reader is not started and no index
    // is built.
    if (!opened) {
        logLine(QStringLiteral("❌ The Bible database is unavailable: ") + error);
        if (notice)
            m_bibleLogic->showUnavailable(notice->message);
        emit failed(error);
        return;
    }
    m_database->markAsInitialized();
    // Needs the open database. The split settings follow because their callbacks ask the reader
    // for its place.
    m_bibleLogic->init();
    m_splitSettings->initialize();
    if (notice)
        m_bibleLogic->showNotice(notice->title, notice->message);
    emit ready();
    // Starts after ready(), so the reader does not wait for the index; a failure is only logged.
    QThreadPool::globalInstance()->start([database = m_database.get()] {
        if (const Status s = database->buildSearchIndex(); !s)
            logLine(QStringLiteral("⚠️ Search index not built: ") + s.message());
    });
}

} // namespace tessarine
