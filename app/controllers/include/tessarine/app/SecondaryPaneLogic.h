#pragma once

#include "tessarine/app/SplittedViewSettings.h"
#include "tessarine/app/VerseListModel.h"
#include "tessarine/bible/BibleTypes.h"
#include "tessarine/util/Result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>

#include <functional>

namespace tessarine {

class BibleDatabase;

// The second pane of the reader's split view: the secondary translation at a
// book and chapter of its own, or, while the pane is locked, at the reader's.
// Where the pane stands and which translation it shows are kept by
// SplittedViewSettings; this object holds what is on screen and the rules
// for moving it.
//
// While locked, paneBook keeps the reader's spelling of the book even when
// the secondary translation spells it otherwise, so comparing the two
// positions does not see a change where there is none; the rows carry the
// secondary translation's spelling.
//
// Everything runs on the GUI thread; chapter reads are synchronous, as in
// the reader, because they take microseconds on an open database.
class SecondaryPaneLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString paneBook READ paneBook NOTIFY positionChanged)
    Q_PROPERTY(int paneChapter READ paneChapter NOTIFY positionChanged)
    Q_PROPERTY(int paneVerse READ paneVerse NOTIFY positionChanged)
    Q_PROPERTY(QString paneTranslationKey READ paneTranslationKey NOTIFY paneTranslationKeyChanged)
    // Maps with "id", "book", "chapter", "verse", "text" and "translation_key",
    // as the reader's verses.
    Q_PROPERTY(QVariantList paneVerses READ paneVerses NOTIFY paneVersesChanged)
    Q_PROPERTY(bool isLoadingPane READ isLoadingPane NOTIFY isLoadingPaneChanged)
    // The same rows for the pane's list, with their annotations.
    Q_PROPERTY(tessarine::VerseListModel *verseModel READ verseModel CONSTANT)

public:
    using Position = SplittedViewSettings::Position;

    static constexpr int kReloadDelayMs = 150;

    // database and settings must outlive this object; neither is owned.
    // primaryPosition returns the reader's current book, chapter and verse.
    SecondaryPaneLogic(BibleDatabase *database, SplittedViewSettings *settings,
                       std::function<Position()> primaryPosition, QObject *parent = nullptr);

    // The address appended to copied verses.
    void setWebsiteUrl(const QString &url) { m_websiteUrl = url; }
    // Test hook: the pause before a chapter step is read.
    void setReloadDelay(int ms) { m_reloadTimer.setInterval(ms); }

    QString paneBook() const { return m_book; }
    int paneChapter() const { return m_chapter; }
    int paneVerse() const { return m_verse; }
    QString paneTranslationKey() const { return m_translationKey; }
    QVariantList paneVerses() const;
    QList<VerseRow> paneRows() const { return m_rows; }
    bool isLoadingPane() const { return m_loading; }
    VerseListModel *verseModel() const { return m_verseModel; }

    // Start-up: reads the settings, places the pane, checks its translation
    // and loads the chapter when the split view is on. When the installed
    // translations cannot be read the error is logged and the pane stays empty.
    Q_INVOKABLE void initializeSecondaryState();
    // Places the pane where the settings say, or at the reader's position
    // when they hold no book.
    Q_INVOKABLE void syncSecondaryStateWithSettings();
    // Replaces a secondary translation that is no longer installed by "KJV"
    // and takes it as the pane's translation.
    Q_INVOKABLE void validateAndLoadSecondaryTranslation();
    // Loads the pane's chapter in key when nothing is shown yet or another
    // translation is; nothing while a load is under way or the split view is off.
    Q_INVOKABLE void maybeLoadSecondaryVerses(const QString &key);
    // Shows chapter of book in the secondary translation, respelling the
    // book as that translation does (unless locked). An invalid position or
    // a chapter the translation lacks leaves the pane empty and is logged.
    Q_INVOKABLE void loadSecondaryVerses(const QString &book, int chapter);
    // The lock rule: a locked pane that is not at the reader's book and
    // chapter moves there. The view calls it whenever the reader's chapter changes.
    Q_INVOKABLE void syncSecondaryStateWithPrimary();

    // One chapter forward or back within the book; at either end a
    // snackbarRequested() says so and the pane stays.
    Q_INVOKABLE void goToSecondaryNextChapter();
    Q_INVOKABLE void goToSecondaryPreviousChapter();

    // Book cards of the secondary translation: maps with "name" and "label"
    // ("1 Chapter", "5 Chapters"), filtered by a short form or name prefix.
    Q_INVOKABLE QVariantList bookCards(const QString &query) const;
    // Chapter numbers of the pane's book in the secondary translation; the
    // book is respelt as that translation does first.
    Q_INVOKABLE QVariantList chapterNumbers();
    // Opens the first chapter of name and stores the position.
    Q_INVOKABLE void chooseBook(const QString &name);
    // Opens chapter of the pane's book at its first verse and stores the position.
    Q_INVOKABLE void chooseChapter(int chapter);
    // Makes key the secondary translation ("KJV" when it is not installed)
    // and shows the same chapter in it.
    Q_INVOKABLE void chooseTranslation(const QString &key);
    // Locks the pane to the reader's position, or unlocks it where it stands.
    Q_INVOKABLE void toggleLock();

    // The verse pop-up's "Copy verse": the cleaned text with its reference
    // and the website goes to clipboardRequested(), a shortened copy to
    // snackbarRequested(). A verse the chapter lacks copies nothing.
    Q_INVOKABLE void copyVerse(int verse);

    // Index in paneVerses of the row of primaryVerse, or of the nearest
    // earlier verse when the translation lacks it; 0 when no row is
    // earlier; -1 when the pane is empty.
    Q_INVOKABLE int alignedRowFor(int primaryVerse) const;

signals:
    void positionChanged();
    void paneTranslationKeyChanged();
    void paneVersesChanged();
    void isLoadingPaneChanged();
    // A snackbar with a bold title line and a message line.
    void snackbarRequested(const QString &title, const QString &message);
    // The view puts text on the system clipboard.
    void clipboardRequested(const QString &text);

private:
    Position primary() const;
    QString secondaryTranslation() const;
    // Error when the installed translations cannot be read.
    Status validateTranslation();
    // Stores the position (unless locked) and reads it after a short pause,
    // so quick steps through chapters read only the last one.
    void saveAndReloadSecondary();
    // The book as the rows spell it; the pane's book respelt when none is loaded.
    QString shownBook();
    void setPosition(const QString &book, int chapter, int verse);
    void setTranslationKey(const QString &key);
    void setRows(QList<VerseRow> rows);
    void setLoading(bool loading);

    BibleDatabase *const m_database;
    SplittedViewSettings *const m_settings;
    std::function<Position()> m_primaryPosition;
    QString m_websiteUrl;
    QTimer m_reloadTimer;

    QString m_book;
    int m_chapter = 1;
    int m_verse = 1;
    QString m_translationKey;
    QList<VerseRow> m_rows;
    bool m_loading = false;
    VerseListModel *m_verseModel;
};

} // namespace tessarine
