#pragma once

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

class BibleDatabase;
class KeyValueBox;
class TtsService;

// The reader's controller: which book and chapter are shown, the loaded
// verses, chapter navigation across books, the saved reading position, the
// reading/study mode and the read-aloud coupling. Views bind to its
// properties and perform the scrolls it requests through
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
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY versesChanged)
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

public:
    enum class ReadMode { Reading, Study };
    Q_ENUM(ReadMode)

    // Returns the key of the translation the reader shows now.
    using TranslationGetter = std::function<QString()>;

    static constexpr int kPositionSaveDelayMs = 300;

    // database and progressBox (the "reading_progress" box) and tts must
    // outlive this object; none is owned. An empty activeTranslation reads
    // the database's active translation. The initial book, chapter and verse
    // open a new reader somewhere other than the saved position.
    BibleScreenLogic(BibleDatabase *database, KeyValueBox *progressBox, TranslationGetter activeTranslation,
                     TtsService *tts, std::optional<QString> initialBook = {},
                     std::optional<int> initialChapter = {}, std::optional<int> initialVerse = {},
                     QObject *parent = nullptr);
    ~BibleScreenLogic() override;

    // Start-up: loads books, attaches to read-aloud, restores the position
    // and loads the chapter. Call once, after the database is open.
    Q_INVOKABLE void init();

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
    void scrollToVerseByNumber(int verse, bool animate, double alignment = -0.1,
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
    // Clears the marked verse; notifies only when one was marked.
    Q_INVOKABLE void clearVerseHighlight();
    // Stops read-aloud and pending work; the object stays usable for reading.
    Q_INVOKABLE void dispose();

    // Test hook: how long the top verse must stay put before it is saved.
    void setPositionSaveDelay(int ms) { m_positionSaveTimer.setInterval(ms); }

    QString currentBook() const { return m_currentBook; }
    int currentChapter() const { return m_currentChapter; }
    int currentVerse() const { return m_currentVerse; }
    QStringList books() const { return m_books; }
    QList<int> chapters() const { return m_chapters; }
    QVariantList chaptersVariant() const;
    QVariantList verses() const { return m_verses; }
    bool isLoading() const { return m_isLoading; }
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
    // A snackbar with a bold title line and a message line.
    void snackbarRequested(const QString &title, const QString &message);
    // A toast of one short line.
    void toastRequested(const QString &message);
    // The view should bring row index into view with its top edge at
    // alignment of the viewport height (animated) or at the top (jump).
    void scrollToVerseRequested(int index, double alignment, bool animate);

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
    int indexOfVerse(int verse) const;
    void attemptScroll(int verse, int index, bool animate, double alignment, bool highlight, int attempt,
                       std::function<void(bool)> done);
    void setHighlight(int verse, int clearAfterMs);
    // Sets the marked verse and announces it at once when it changed.
    void assignHighlight(std::optional<int> verse);
    void pollUntilReady(int verse, double alignment, int pollsLeft);

    BibleDatabase *m_database;
    KeyValueBox *m_progressBox;
    TranslationGetter m_activeTranslation;
    QPointer<TtsService> m_tts;

    QString m_currentBook;
    int m_currentChapter = 1;
    int m_currentVerse = 1;
    QVariantList m_verses;
    quint64 m_versesRevision = 0;
    QStringList m_books;
    QList<int> m_chapters;
    ReadMode m_readMode = ReadMode::Reading;
    bool m_isLoading = false;
    std::optional<int> m_highlightedVerse;
    bool m_fabsVisible = true;
    bool m_suppressPositionTracking = false;
    bool m_trackingSubscribed = false;
    bool m_listAttached = false;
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
