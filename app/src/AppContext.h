#pragma once

#include <QObject>
#include <QString>

#include "AppFonts.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/util/FirebaseOptions.h"

#include <memory>
#include <optional>

namespace tessarine {

class AchievementService;
class AppRouter;
class BackupController;
class ChatService;
class AnnotationCounts;
class BibleDatabase;
class BibleScreenLogic;
class ProgressService;
class VerseActionProvider;
class BoxStore;
class FontProvider;
class FontSizeProvider;
class AppPalette;
class SecondaryPaneLogic;
class SplittedViewSettings;
class ThemeController;
class TranslationController;
class TranslationDownloadDialog;
class TranslationsManager;
class TtsService;
class UpdateService;

// Everything the screens share for the life of the process: the boxes, the
// Bible database and the controllers over them. Built on the GUI thread
// before the QML engine; start() does the disk work on workers and hands
// back to the GUI thread, so the window shows at once and fills in. The QML
// singletons read the instance through current().
class AppContext : public QObject
{
    Q_OBJECT

public:
    // dataDir holds the boxes and tessarine.db; assetsDir the shipped Bible,
    // lexicons and fonts. Opens the boxes (small JSON files) at once.
    AppContext(const QString &dataDir, const QString &assetsDir, QObject *parent = nullptr);
    // With the boxes of dataDir already made, and any of them already open,
    // and the annotation records perhaps already read from theirs.
    AppContext(std::unique_ptr<BoxStore> boxes, std::optional<VerseActionProvider::StoredRecords> records,
               const QString &dataDir, const QString &assetsDir, QObject *parent = nullptr);
    // Waits for the workers still running, then frees the controllers
    // before the database and the boxes they point into.
    ~AppContext() override;

    // Reads the fonts and opens the database on a worker, then registers the
    // fonts and starts the reader on the GUI thread; the lexicon and the
    // search index load on workers. ready() or failed() follows. Call once.
    void start();

    // The instance the QML singletons hand out; null when none exists.
    static AppContext *current();

    BibleScreenLogic *bibleLogic() const { return m_bibleLogic.get(); }
    BibleDatabase *database() const { return m_database.get(); }
    ThemeController *theme() const { return m_theme.get(); }
    AppPalette *appPalette() const { return m_appPalette.get(); }
    FontProvider *fontProvider() const { return m_fontProvider.get(); }
    FontSizeProvider *fontSizeProvider() const { return m_fontSizeProvider.get(); }
    VerseActionProvider *verseActions() const { return m_verseActions.get(); }
    BoxStore *boxes() const { return m_boxes.get(); }
    ProgressService *progress() const { return m_progress.get(); }
    AchievementService *achievements() const { return m_achievements.get(); }
    AppRouter *router() const { return m_router.get(); }
    UpdateService *updates() const { return m_updates.get(); }
    ChatService *chats() const { return m_chats.get(); }
    TtsService *tts() const { return m_tts.get(); }
    BackupController *backups() const { return m_backups.get(); }
    TranslationController *translationController() const { return m_translationController.get(); }
    TranslationsManager *translationsManager() const { return m_translationsManager.get(); }
    TranslationDownloadDialog *translationDownloads() const { return m_translationDownloads.get(); }
    SplittedViewSettings *splitSettings() const { return m_splitSettings.get(); }
    SecondaryPaneLogic *secondaryPane() const { return m_secondaryPane.get(); }
    const FirebaseOptions &firebaseOptions() const { return m_firebaseOptions; }

signals:
    // The database is open and the reader shows its chapter.
    void ready();
    // The database could not be opened; message is for the log.
    void failed(const QString &message);

private:
    void finishStart(const QList<AppFonts::FontFile> &fontFiles, bool opened, const QString &error);

    QString m_assetsDir;
    FirebaseOptions m_firebaseOptions;
    std::unique_ptr<BoxStore> m_boxes;
    std::unique_ptr<BibleDatabase> m_database;
    std::unique_ptr<ProgressService> m_progress;
    std::unique_ptr<AnnotationCounts> m_annotationCounts;
    std::unique_ptr<AchievementService> m_achievements;
    std::unique_ptr<VerseActionProvider> m_verseActions;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<UpdateService> m_updates;
    std::unique_ptr<ChatService> m_chats;
    std::unique_ptr<BackupController> m_backups;
    std::unique_ptr<TtsService> m_tts;
    std::unique_ptr<TranslationController> m_translationController;
    std::unique_ptr<TranslationsManager> m_translationsManager;
    std::unique_ptr<TranslationDownloadDialog> m_translationDownloads;
    std::unique_ptr<SplittedViewSettings> m_splitSettings;
    std::unique_ptr<SecondaryPaneLogic> m_secondaryPane;
    std::unique_ptr<BibleScreenLogic> m_bibleLogic;
    std::unique_ptr<ThemeController> m_theme;
    std::unique_ptr<AppPalette> m_appPalette;
    std::unique_ptr<FontProvider> m_fontProvider;
    std::unique_ptr<FontSizeProvider> m_fontSizeProvider;
    bool m_started = false;
};

} // namespace tessarine
