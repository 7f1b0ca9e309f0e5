#pragma once

#include "tessarine/app/ReaderRules.h"
#include "tessarine/app/ReaderReadAloud.h"
#include "tessarine/app/VerseDecoration.h"
#include "tessarine/app/VerseListModel.h"
#include "tessarine/app/VisibleItem.h"
#include "tessarine/bible/BibleTypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <functional>
#include <optional>

namespace tessarine {

class AchievementService;
class BibleDatabase;
class KeyValueBox;
class ProgressService;
class ReaderSelection;
class TtsService;
class VerseActionProvider;

// The shared services a reader works with besides the database. Any may be
// null: the matching features then do nothing (tests use what they need).
struct ReaderServices
{
    VerseActionProvider *actions = nullptr;
    AchievementService *achievements = nullptr;
    ProgressService *progress = nullptr;
    // The default box: the reader tutorial's "seen" flag.
    KeyValueBox *defaultBox = nullptr;
    // Appended to copied verses.
    QString websiteUrl;
};

// The reader's controller: which book and chapter are shown, the loaded
// verses, chapter navigation across books, the saved reading position and
// the reading/study mode. The selection with its annotation actions
// (ReaderSelection) and the read-aloud coupling (ReaderReadAloud) are its
// parts; it keeps their operations under its own names for the views.
// Views bind to its properties and perform the scrolls it requests through
// scrollToVerseRequested(); they report what they show through
// setListAttached() and setVisibleItems().
//
// Everything runs on the GUI thread. Chapter lookups are synchronous because
// they take microseconds on an open database; opening it may create and fill
// the file, so the caller opens the database (on a worker) before init(),
// and this class assumes an open store.
class BibleScreenLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentBook READ currentBook NOTIFY navigationChanged)
    Q_PROPERTY(int currentChapter READ currentChapter NOTIFY navigationChanged)
    Q_PROPERTY(int currentVerse READ currentVerse NOTIFY navigationChanged)
    Q_PROPERTY(QStringList books READ books NOTIFY navigationChanged)
    Q_PROPERTY(QVariantList chapters READ chaptersVariant NOTIFY navigationChanged)
    Q_PROPERTY(QVariantList verses READ verses NOTIFY versesChanged)
    Q_PROPERTY(tessarine::VerseListModel *verseModel READ verseModel CONSTANT)
    Q_PROPERTY(QString translationKey READ shownTranslationKey NOTIFY versesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY versesChanged)
    Q_PROPERTY(QString unavailableMessage READ unavailableMessage NOTIFY unavailableChanged)
    Q_PROPERTY(ReadMode readMode READ readMode NOTIFY readModeChanged)
    Q_PROPERTY(bool isStudyMode READ isStudyMode NOTIFY readModeChanged)
    Q_PROPERTY(int highlightedVerse READ highlightedVerseOrZero NOTIFY highlightedVerseChanged)
    Q_PROPERTY(bool fabsVisible READ fabsVisible NOTIFY fabsVisibleChanged)
    Q_PROPERTY(bool isSpeaking READ isSpeaking NOTIFY ttsStateChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY ttsStateChanged)
    Q_PROPERTY(bool isTtsAvailable READ isTtsAvailable NOTIFY ttsStateChanged)
    Q_PROPERTY(QString snackbarTitle READ snackbarTitle NOTIFY messageChanged)
    Q_PROPERTY(QString snackbarMessage READ snackbarMessage NOTIFY messageChanged)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY messageChanged)
    Q_PROPERTY(bool selectionSheetOpen READ selectionSheetOpen NOTIFY selectionSheetChanged)
    Q_PROPERTY(QString selectionHeader READ selectionHeader NOTIFY annotationsChanged)
    Q_PROPERTY(bool chapterCompletionAvailable READ chapterCompletionAvailable NOTIFY completionChanged)
    Q_PROPERTY(bool currentChapterCompleted READ currentChapterCompleted NOTIFY completionChanged)
    Q_PROPERTY(bool hasSeenBibleTutorial READ hasSeenBibleTutorial NOTIFY tutorialSeenChanged)
    Q_PROPERTY(bool hasSeenSplitViewTutorial READ hasSeenSplitViewTutorial NOTIFY tutorialSeenChanged)

public:
    enum class ReadMode { Reading, Study };
    Q_ENUM(ReadMode)

    // Returns the key of the translation the reader shows now.
    using TranslationGetter = std::function<QString()>;

    static constexpr int kPositionSaveDelayMs = 300;
    // Where a verse the reader jumps to lands: its top on the list's top
    // edge, so the whole verse and its mark are in view under the header.
    // (A tenth of the viewport above the edge hid the verse's first lines,
    // and for a chapter's first verse the heading and more.)
    static constexpr double kJumpAlignment = 0.0;

    // database and progressBox (the "reading_progress" box) and tts must
    // outlive this object; none is owned. An empty activeTranslation reads
    // the database's active translation. The initial book, chapter and verse
    // open a new reader somewhere other than the saved position. With all
    // three given, progressBox may be null: nothing is read or saved.
    BibleScreenLogic(BibleDatabase *database, KeyValueBox *progressBox, TranslationGetter activeTranslation,
                     TtsService *tts, std::optional<QString> initialBook = {},
                     std::optional<int> initialChapter = {}, std::optional<int> initialVerse = {},
                     QObject *parent = nullptr);
    ~BibleScreenLogic() override;

    // Start-up: loads books, attaches to read-aloud, restores the position
    // and loads the chapter. Call once, after the database is open.
    Q_INVOKABLE void init();
    // The store cannot be read: the body shows message instead of waiting
    // for a chapter that will not come.
    void showUnavailable(const QString &message);
    // A snackbar about something outside the reader: storage at start-up,
    // a change that could not be saved.
    void showNotice(const QString &title, const QString &message) { showSnackbar(title, message); }

    // Loads the books of the active translation; picks the first when no
    // book is set.
    void loadBooks();
    // Loads the chapters of the current book; repairs a chapter past its end.
    void loadChapters();
    // Loads the current chapter, repairing a book name the translation
    // spells differently; on failure the previous verses stay and a message
    // is shown.
    void loadChapter(bool scrollToTop = true);

    // Re-resolves the book for a newly activated translation and reloads in place.
    Q_INVOKABLE void reloadCurrentChapter();
    // Opens the next chapter, or the next book's first; at the end, a message.
    Q_INVOKABLE void goToNextChapter();
    // Opens the previous chapter, or the previous book's last; at the start, a message.
    Q_INVOKABLE void goToPrevChapter();
    // Switches reading and study mode, keeping the top verse in view.
    Q_INVOKABLE void toggleReadMode();

    // Opens book (any known spelling) at chapter and brings verse into view;
    // an unknown book or one the translation lacks changes nothing.
    Q_INVOKABLE void openBookChapterVerse(const QString &book, int chapter, int verse, bool searchVariant);
    // Brings verse into view once the list is attached and verses are
    // loaded; nothing when the chapter has no such verse.
    void scrollToVerseWhenReady(int verse, double alignment);
    // Scrolls (or jumps) to verse, retrying while the list is not attached;
    // done(false) when the verse is missing or every attempt failed.
    void scrollToVerseByNumber(int verse, bool animate, double alignment = kJumpAlignment,
                               std::function<void(bool)> done = {});
    // As scrollToVerseByNumber, animated, without marking the verse.
    void scrollToVerseFromSearch(int verse, double alignment, std::function<void(bool)> done = {});

    // Read-aloud of the loaded chapter: "<book> Chapter <n>. " and every verse.
    Q_INVOKABLE void speakCurrentChapter();
    Q_INVOKABLE void stopTts();
    Q_INVOKABLE void pauseTts();
    Q_INVOKABLE void resumeTts();

    // The view reports whether its verse list is built and can be scrolled.
    Q_INVOKABLE void setListAttached(bool attached);
    // A newly built list takes over from any other (switching between the
    // single and the split layout builds the new list before the old one
    // is gone); the token it gets back detaches only itself.
    Q_INVOKABLE int attachList();
    Q_INVOKABLE void detachList(int token);
    // The view reports the rows inside its viewport after every scroll.
    void setVisibleItems(const QList<VisibleItem> &items);
    // QML form: maps with "index", "leadingEdge" and "trailingEdge".
    Q_INVOKABLE void updateVisibleItems(const QVariantList &items);
    // Index in verses of the topmost row starting inside the viewport;
    // absent when the list is not attached or nothing qualifies.
    std::optional<int> firstVisibleVerseIndex() const;
    // QML form: -1 when absent.
    Q_INVOKABLE int getFirstVisibleVerseIndex() const { return firstVisibleVerseIndex().value_or(-1); }

    // Forgets the list's controllers: the view must attach and report again.
    void resetScrollControllers();
    // Shows or hides the floating buttons; notifies only on a change.
    Q_INVOKABLE void setFabsVisibility(bool visible);
    // The view reports the topmost row starting in its viewport after each
    // scroll: reading on hides the floating buttons and asks the host to
    // hide its bar (bottomBarVisibilityRequested), scrolling back shows them.
    Q_INVOKABLE void reportTopRow(int row, bool placing, bool splitView);
    // Whether study mode can be switched on: the shown translation is the
    // King James text, or the split view's second pane shows it.
    Q_INVOKABLE bool studyModeAvailable(bool splitView, const QString &secondaryKey) const;
    // What Escape and every "step back once" closes first.
    Q_INVOKABLE static int stepBackTarget(bool snackbarShowing, int openPopups)
    {
        return int(ReaderRules::stepBack(snackbarShowing, openPopups));
    }
    // Clears the marked verse; notifies only when one was marked.
    Q_INVOKABLE void clearVerseHighlight();
    // Stops read-aloud and pending work; the object stays usable for reading.
    Q_INVOKABLE void dispose();

    // --- Selection and annotations (need ReaderServices::actions) ---

    // Wires the shared services; call before init().
    void setServices(const ReaderServices &services);

    // A tap on a verse of the current chapter: toggles it in the selection
    // and opens the selection sheet, or closes it when nothing is left.
    Q_INVOKABLE void onVerseTap(int verse);
    // Whether the verse of the current chapter is selected.
    Q_INVOKABLE bool isVerseSelected(int verse) const;
    Q_INVOKABLE void clearSelection();
    // Closes this reader's selection sheet, which clears the selection.
    Q_INVOKABLE void closeSheet();
    // The view reports that the reader dismissed the sheet.
    Q_INVOKABLE void selectionSheetDismissed();
    // Closes the most recently opened selection sheet of any reader (the
    // main screen does this when the reader is left).
    Q_INVOKABLE static void closeMostRecentSheet();

    // Toggles the bookmark of the selection.
    Q_INVOKABLE void bookmarkSelection();
    // Highlights the selection in color ("" removes highlights) and closes the sheet.
    Q_INVOKABLE void highlightSelection(const QString &color);
    // Adds text as the selection's note; blank text changes nothing.
    // fromSaveButton reports the first note (a keyboard submit does not).
    Q_INVOKABLE void addNoteToSelection(const QString &text, bool fromSaveButton);
    // Copies the selection with its reference and the website, then clears it.
    Q_INVOKABLE void copySelection();
    // The text copySelection() puts first on the clipboard; "" without a selection.
    Q_INVOKABLE QString selectedVersesText() const;

    // The seven highlight colours in picker order: maps with "name",
    // "value" (stored) and "display" (shown in the picker for the theme).
    Q_INVOKABLE static QVariantList highlightPalette(bool dark);

    // How the tile of verse is decorated: "highlightColor" ("" for none or
    // an unparsable colour), "isBookmarked", "note", "verses", "showBookmark"
    // and "showNote" (only on the record's first verse), "rangeLabel"
    // ("(3-5)" for a group, "" for one verse), "bookmarkIconWhite" and
    // "noteIconWhite" (kept visible on purple and green highlights). Views
    // read the same through verseModel's roles.
    QVariantMap verseDecoration(int verse) const;
    // The decoration of a verse anywhere, by its own book and chapter.
    VerseDecoration decorationAt(const QString &book, int chapter, int verse) const;
    ReaderSelection *selection() const { return m_selection; }
    // Removes the bookmark covering verse.
    Q_INVOKABLE void removeBookmarkAt(int verse);
    // Sets text (already trimmed) as the note of every verse of the record
    // covering verse; empty text removes it.
    Q_INVOKABLE void saveEditedNote(int verse, const QString &text);
    // Removes the note from every verse of the record covering verse.
    Q_INVOKABLE void deleteNoteAt(int verse);

    // --- Chapter completion and streak (need ReaderServices::progress / achievements) ---

    Q_INVOKABLE void markCurrentChapterCompleted();
    Q_INVOKABLE void unmarkCurrentChapter();
    // Counts today towards the streak (once a day).
    Q_INVOKABLE void updateStreak();
    // Reports actionId unless it was done before; a new badge is celebrated.
    Q_INVOKABLE void reportFirstTime(const QString &actionId);

    // The reader tutorial was finished (skipped false) or skipped; it is not shown again.
    Q_INVOKABLE void tutorialEnded(bool skipped);
    bool hasSeenBibleTutorial() const;
    // The split view's tutorial ended: not shown again, and the split view
    // counts as tried.
    Q_INVOKABLE void splitTutorialEnded(bool skipped);
    bool hasSeenSplitViewTutorial() const;

    // --- Pickers ---

    // Book cards for the picker: maps with "name" and "label" ("1 Chapter",
    // "50 Chapters"), filtered by a short form or name prefix, or by the book
    // part of a typed reference.
    Q_INVOKABLE QVariantList bookCards(const QString &query);
    // Opens a typed reference ("ps 119:105", "1 cor 13") at its verse (the
    // chapter's first when none is typed); "" when it was opened, otherwise
    // the reason for the reader (no such book, chapter or verse).
    Q_INVOKABLE QString openTypedReference(const QString &text);
    // Chapter numbers of book in the active translation.
    Q_INVOKABLE QVariantList chapterNumbers(const QString &book);
    // Verse numbers of a chapter in the active translation.
    Q_INVOKABLE QVariantList verseNumbers(const QString &book, int chapter);

    // --- Read-aloud controls ---

    // Play/pause: pauses while speaking, resumes while paused, else reads
    // the chapter; the first time speech really starts is reported.
    Q_INVOKABLE void toggleReadAloud();
    // Stops reading when speaking or paused.
    Q_INVOKABLE void stopReadAloud();

    bool selectionSheetOpen() const;
    QString selectionHeader() const;
    bool chapterCompletionAvailable() const;
    bool currentChapterCompleted() const;

    // Test hook: how long the top verse must stay put before it is saved.
    void setPositionSaveDelay(int ms) { m_positionSaveTimer.setInterval(ms); }

    QString currentBook() const { return m_currentBook; }
    int currentChapter() const { return m_currentChapter; }
    int currentVerse() const { return m_currentVerse; }
    QStringList books() const { return m_books; }
    QList<int> chapters() const { return m_chapters; }
    QVariantList chaptersVariant() const;
    QVariantList verses() const;
    VerseListModel *verseModel() const { return m_verseModel; }
    // Key of the translation of the rows shown; "" before a chapter is shown.
    QString shownTranslationKey() const;
    bool isLoading() const { return m_isLoading; }
    QString unavailableMessage() const { return m_unavailableMessage; }
    ReadMode readMode() const { return m_readMode; }
    bool isStudyMode() const { return m_readMode == ReadMode::Study; }
    std::optional<int> highlightedVerse() const { return m_highlightedVerse; }
    int highlightedVerseOrZero() const { return m_highlightedVerse.value_or(0); }
    bool fabsVisible() const { return m_fabsVisible; }
    bool isSpeaking() const;
    bool isPaused() const;
    bool isTtsAvailable() const;
    QString snackbarTitle() const { return m_snackbarTitle; }
    QString snackbarMessage() const { return m_snackbarMessage; }
    QString toastMessage() const { return m_toastMessage; }
    bool isListAttached() const { return m_listAttached; }

signals:
    // Emitted once per notification, after the finer signals below.
    void notified();
    void navigationChanged();
    void versesChanged();
    void readModeChanged();
    void highlightedVerseChanged();
    void fabsVisibleChanged();
    void ttsStateChanged();
    void messageChanged();
    void unavailableChanged();
    // A snackbar with a bold title line and a message line.
    void snackbarRequested(const QString &title, const QString &message);
    // A toast of one short line.
    void toastRequested(const QString &message);
    // The view should bring row index into view with its top edge at
    // alignment of the viewport height (animated) or at the top (jump).
    void scrollToVerseRequested(int index, double alignment, bool animate);
    void selectionSheetChanged();
    // Records or the selection changed: tiles redraw.
    void annotationsChanged();
    void completionChanged();
    void tutorialSeenChanged();
    // The host shows (true) or hides its bottom bar with the floating buttons.
    void bottomBarVisibilityRequested(bool visible);
    // The view puts text on the system clipboard.
    void clipboardRequested(const QString &text);
    // A badge was unlocked by something done in this reader.
    void celebrationRequested(const QString &badgeId);

private:
    QString translationKey() const;
    // Emits the signals of every field changed since the last notification.
    void notifyListeners();
    void showSnackbar(const QString &title, const QString &message);
    void showToast(const QString &message);
    void onItemPositionsChanged();
    std::optional<VisibleItem> topStartedItem() const;
    void savePosition(int verse, double offset);
    void afterChapterChange();
    // Moves to the book at canonicalIndex, on its first or last chapter;
    // a missing book or one without chapters is reported by a toast.
    void enterNeighbourBook(int canonicalIndex, const QString &notFound, bool atFirstChapter);
    // Loads the chapter just chosen, saves it at its top and hands
    // read-aloud over to it.
    void showChosenChapter();
    int indexOfVerse(int verse) const;
    void attemptScroll(int verse, int index, bool animate, double alignment, bool highlight, int attempt,
                       std::function<void(bool)> done);
    void setHighlight(int verse, int clearAfterMs);
    // Sets the marked verse and announces it at once when it changed.
    void assignHighlight(std::optional<int> verse);
    void pollUntilReady(int verse, double alignment, int pollsLeft);
    // Reports actionId with a callback that celebrates a new badge.
    void report(const QString &actionId);
    std::function<void(const QString &)> celebration();
    ReaderReadAloud::Chapter shownChapter() const;

    BibleDatabase *m_database;
    KeyValueBox *m_progressBox;
    TranslationGetter m_activeTranslation;
    ReaderServices m_services;
    ReaderSelection *m_selection;
    ReaderReadAloud *m_readAloud;
    VerseListModel *m_verseModel;
    ReaderRules::AutoHide m_autoHide;

    QString m_currentBook;
    int m_currentChapter = 1;
    int m_currentVerse = 1;
    quint64 m_versesRevision = 0;
    QStringList m_books;
    QList<int> m_chapters;
    ReadMode m_readMode = ReadMode::Reading;
    bool m_isLoading = false;
    QString m_unavailableMessage;
    std::optional<int> m_highlightedVerse;
    bool m_fabsVisible = true;
    bool m_suppressPositionTracking = false;
    bool m_trackingSubscribed = false;
    bool m_listAttached = false;
    int m_listToken = 0;
    QList<VisibleItem> m_visibleItems;
    double m_pendingOffset = 0.0;
    QTimer m_positionSaveTimer;
    QTimer m_highlightTimer;
    QString m_snackbarTitle;
    QString m_snackbarMessage;
    QString m_toastMessage;
    std::optional<QString> m_initialBook;
    std::optional<int> m_initialChapter;
    std::optional<int> m_initialVerse;

    // What the last notification announced, to emit only the signals whose
    // fields changed since.
    struct Announced
    {
        QString book;
        int chapter = 0;
        int verse = 0;
        QStringList books;
        QList<int> chapters;
        quint64 versesRevision = 0;
        ReadMode readMode = ReadMode::Reading;
        std::optional<int> highlightedVerse;
        bool fabsVisible = true;
    } m_announced;
};

} // namespace tessarine
