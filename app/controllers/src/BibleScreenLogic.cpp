/*
 * Drives the Bible reading screen: it keeps the current book, chapter and verse, loads the rows
 * from the database into the verse model, and directs the view through signals. Changing place
 * goes through loadChapter(), which fills the model and hands the text to read-aloud; scrolls are
 * then requested by row index and wait for the list to be attached. In the other direction the
 * view reports its visible rows, from which the top verse is worked out and saved after a delay.
 * The constructor only wires the parts together, so init() has to run before there is text to
 * show. State changes reach the view through notifyListeners(), which compares them with what was
 * last announced.
 */
#include "tessarine/app/BibleScreenLogic.h"

#include "tessarine/app/ReaderSelection.h"
#include "tessarine/app/VerseListModel.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookNames.h"
#include "tessarine/bible/ReadingProgress.h"
#include "tessarine/util/Log.h"

#include <QScopeGuard>
#include <QVariantMap>

#include <algorithm>

namespace tessarine {

namespace {

// Canonical indexes count from zero, so the last book is one below the count.
constexpr int kLastCanonicalIndex = BookNames::kBookCount - 1;
// The first attempt is immediate and the other nine follow 100 ms apart, so attemptScroll() gives
// up after about 900 ms.
constexpr int kScrollAttempts = 10;
constexpr int kScrollRetryMs = 100;
constexpr int kFinalRetryMs = 500;
// Together with kReadyPolls this allows 200 waits of 50 ms, about ten seconds, for the list and
// its rows to appear.
constexpr int kReadyPollMs = 50;
// The list normally attaches within a frame or two; a reader whose view never
// shows up should not keep a timer alive for the rest of the run.
constexpr int kReadyPolls = 200;
constexpr int kHighlightAfterScrollMs = 1000;
constexpr int kHighlightAfterFinalMs = 2000;

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

BibleScreenLogic::BibleScreenLogic(BibleDatabase *database, KeyValueBox *progressBox,
                                   TranslationGetter activeTranslation, TtsService *tts,
                                   std::optional<QString> initialBook, std::optional<int> initialChapter,
                                   std::optional<int> initialVerse, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_progressBox(progressBox)
    , m_activeTranslation(std::move(activeTranslation))
    , m_verseModel(new VerseListModel(this))
    , m_initialBook(std::move(initialBook))
    , m_initialChapter(initialChapter)
    , m_initialVerse(initialVerse)
{
    // The selection gets callbacks instead of values, so it sees the book, chapter and translation
    // that are current when it asks, not those at construction.
    ReaderSelection::Host host;
    host.place = [this] { return ReaderSelection::Place{m_currentBook, m_currentChapter, translationKey()}; };
    host.verseText = [this](int verse) {
        const int index = indexOfVerse(verse);
        return index < 0 ? QString() : m_verseModel->row(index).text;
    };
    host.reportFirstTime = [this](const QString &id) { reportFirstTime(id); };
    host.celebration = [this] { return celebration(); };
    m_selection = new ReaderSelection(std::move(host), this);
    connect(m_selection, &ReaderSelection::sheetChanged, this, &BibleScreenLogic::selectionSheetChanged);
    // The model refreshes its rows before the signal goes out, so whoever reacts to it finds the
    // new annotations already in place.
    connect(m_selection, &ReaderSelection::annotationsChanged, this, [this] {
        m_verseModel->refreshAnnotations();
        emit annotationsChanged();
    });
    connect(m_selection, &ReaderSelection::snackbarRequested, this, &BibleScreenLogic::showSnackbar);
    connect(m_selection, &ReaderSelection::clipboardRequested, this, &BibleScreenLogic::clipboardRequested);
    // Annotations are looked up by the row's own book and chapter, selection by verse number
    // alone.
    m_verseModel->setDecorators(
        [this](const VerseRow &row) { return m_selection->decorationAt(row.book, row.chapter, row.verse); },
        [this](const VerseRow &row) { return m_selection->isVerseSelected(row.verse); });

    m_readAloud = new ReaderReadAloud(tts, [this](const QString &id) { reportFirstTime(id); }, this);
    connect(m_readAloud, &ReaderReadAloud::stateChanged, this, [this] {
        emit ttsStateChanged();
        notifyListeners();
    });
    connect(m_readAloud, &ReaderReadAloud::errorOccurred, this, &BibleScreenLogic::showSnackbar);

    // Each new top verse restarts this single-shot timer, so a stretch of scrolling ends in one
    // write once the top verse has stayed the same for the whole delay. The verse saved is the one
    // current when the timer fires.
    m_positionSaveTimer.setSingleShot(true);
    m_positionSaveTimer.setInterval(kPositionSaveDelayMs);
    connect(&m_positionSaveTimer, &QTimer::timeout, this, [this] {
        savePosition(m_currentVerse, m_pendingOffset);
        logLine(QStringLiteral("ON ITEMS CHANGED: Saved verse: %1").arg(m_currentVerse));
    });
    m_highlightTimer.setSingleShot(true);
    connect(&m_highlightTimer, &QTimer::timeout, this, [this] {
        assignHighlight(std::nullopt);
        notifyListeners();
    });
}

BibleScreenLogic::~BibleScreenLogic() = default;

QString BibleScreenLogic::translationKey() const
{
    // Asked afresh each time, so a switch of translation takes effect at the next lookup; without
    // a getter the database's own active translation is used.
    return m_activeTranslation ? m_activeTranslation() : m_database->getActiveTranslationKey();
}

void BibleScreenLogic::init()
{
    loadBooks();

    m_readAloud->attach();

    onItemPositionsChanged();

    const ReadingProgress progress(m_progressBox);
    // The book given at construction wins, then the saved one, then the first in the list. An
    // empty name counts as missing in both of the first two cases.
    if (m_initialBook && !m_initialBook->isEmpty()) {
        m_currentBook = *m_initialBook;
    } else if (const auto saved = progress.getBookNameFallback(); saved && !saved->isEmpty()) {
        m_currentBook = *saved;
    } else {
        m_currentBook = m_books.isEmpty() ? QString() : m_books.first();
    }

    if (m_initialChapter)
        m_currentChapter = *m_initialChapter;
    else
        m_currentChapter = progress.getChapter().value_or(1);

    loadChapters();
    // loadChapters() corrects only a chapter beyond the last one; this also catches a number below
    // the first or in a gap, such as 0.
    if (!m_chapters.isEmpty() && !m_chapters.contains(m_currentChapter))
        m_currentChapter = m_chapters.first();

    loadChapter(false);
    m_trackingSubscribed = true;

    // A verse asked for at construction wins over the saved one. Only the saved one brings its
    // stored offset, so the reader returns to the same spot on the screen.
    if (m_initialVerse) {
        scrollToVerseWhenReady(*m_initialVerse, kJumpAlignment);
    } else if (const auto verse = progress.getVerse()) {
        scrollToVerseWhenReady(*verse, progress.getOffset().value_or(0.0));
    }

    onItemPositionsChanged();
    notifyListeners();
}

void BibleScreenLogic::loadBooks()
{
    const auto books = m_database->getOrderedBooks(translationKey());
    m_books = books ? *books : QStringList();
    notifyListeners();
    // Gives a valid book as soon as the list is known; init() may still replace it with the
    // requested or saved one.
    if (!m_books.isEmpty() && m_currentBook.isEmpty()) {
        m_currentBook = m_books.first();
        notifyListeners();
    }
}

void BibleScreenLogic::loadChapters()
{
    const auto chapters = m_database->getChaptersInBook(m_currentBook, translationKey());
    m_chapters = chapters ? *chapters : QList<int>();
    // Relies on ascending order, with the last entry the highest: chapter 40 in a book of 28 falls
    // back to the first. An empty list leaves the chapter as it was.
    if (!m_chapters.isEmpty() && m_chapters.last() < m_currentChapter)
        m_currentChapter = m_chapters.first();
    notifyListeners();
}

// Fills the model for the current book and chapter. If the name finds no rows, it is mapped to its
// canonical index and back to the name the active translation uses, and the query is tried once
// more. When that fails too, the verses already in the model stay there.
void BibleScreenLogic::loadChapter(bool scrollToTop)
{
    logLine(QStringLiteral("_loadChapter called with book: %1, chapter: %2").arg(m_currentBook).arg(m_currentChapter));
    m_isLoading = true;
    // Whatever path leaves this function, views must never see a stale
    // loading flag on their next redraw.
    const auto loadingDone = qScopeGuard([this] { m_isLoading = false; });

    const auto fail = [this](const QString &error) {
        logLine(QStringLiteral("_loadChapter failed: ") + error);
        showSnackbar(QStringLiteral("Error"), QStringLiteral("Failed to load chapter. Please try again."));
    };

    const QString key = translationKey();
    auto rows = m_database->getChapterText(m_currentBook, m_currentChapter, key);
    if (!rows) {
        fail(rows.message());
        return;
    }
    if (rows->isEmpty()) {
        logLine(QStringLiteral("❌ No verses found for \"%1\". Trying canonical resolution...").arg(m_currentBook));
        const auto index = BookNames::canonicalIndex(m_currentBook);
        if (!index) {
            logLine(QStringLiteral("❌ Failed to get canonical index for book: %1").arg(m_currentBook));
            // An unknown name falls back to the first chapter of Genesis. The recursion ends as
            // long as canonicalIndex() knows Genesis, since an empty result then takes the lookup
            // below instead of coming back here.
            m_currentBook = QStringLiteral("Genesis");
            m_currentChapter = 1;
            loadChapter(true);
            return;
        }
        const auto name = m_database->getBookNameAtCanonicalIndex(*index, key);
        if (!name) {
            fail(name.message());
            return;
        }
        // Two levels of absence: the outer result tells whether the query worked, the inner
        // optional whether the translation has a book at that index. Only a failed query is shown
        // to the reader; a missing book is just logged.
        if (!name->has_value()) {
            logLine(QStringLiteral("❌ Could not resolve book at canonical index %1").arg(*index));
            return;
        }
        logLine(QStringLiteral("✅ Resolved \"%1\" → \"%2\"").arg(m_currentBook, **name));
        m_currentBook = **name;
        rows = m_database->getChapterText(m_currentBook, m_currentChapter, key);
        if (!rows) {
            fail(rows.message());
            return;
        }
        if (rows->isEmpty()) {
            logLine(QStringLiteral("❌ Still no verses found for \"%1\" chapter %2").arg(m_currentBook).arg(m_currentChapter));
            return;
        }
    }
    m_verseModel->setRows(*rows);
    // notifyListeners() compares this counter instead of the verse texts, so new rows are
    // announced only if it moves.
    ++m_versesRevision;
    // Must follow setRows(), because shownChapter() collects its texts from the model.
    m_readAloud->chapterShown(shownChapter());

    if (scrollToTop && m_listAttached)
        emit scrollToVerseRequested(0, 0.0, true);

    // The scope guard would clear the flag only on return, after the signals below had already let
    // views read it.
    m_isLoading = false;
    notifyListeners();
    logLine(QStringLiteral("_loadChapter completed: %1 verses loaded").arg(m_verseModel->count()));
}

void BibleScreenLogic::reloadCurrentChapter()
{
    logLine(QStringLiteral("🔄 Reloading chapter with canonical resolution..."));
    // Taken before anything changes: the index refers to the old rows, and
    // resetScrollControllers() would forget which are visible.
    const auto top = firstVisibleVerseIndex();
    const int keepVerse = top ? m_verseModel->row(*top).verse : m_currentVerse;
    const QString key = translationKey();

    // Study mode reads the Strong's numbers only the shipped text carries.
    if (m_readMode == ReadMode::Study && key != QLatin1String("KJV")) {
        m_readMode = ReadMode::Reading;
        resetScrollControllers();
    }
    // The book list and its names are the new translation's.
    const auto books = m_database->getOrderedBooks(key);
    // A failed or empty answer keeps the previous book list, so the reader is not left without
    // books.
    if (books && !books->isEmpty())
        m_books = *books;
    if (const auto index = BookNames::canonicalIndex(m_currentBook)) {
        const auto name = m_database->getBookNameAtCanonicalIndex(*index, key);
        if (name && name->has_value() && **name != m_currentBook) {
            m_currentBook = **name;
            logLine(QStringLiteral("🔁 Book name updated to: %1").arg(m_currentBook));
        }
    }
    // A translation without this book opens at its first; one without this
    // chapter at the book's last.
    if (!m_books.isEmpty() && !m_books.contains(m_currentBook)) {
        m_currentBook = m_books.first();
        m_currentChapter = 1;
    }
    const auto chapters = m_database->getChaptersInBook(m_currentBook, key);
    m_chapters = chapters ? *chapters : QList<int>();
    // Chapter 150 in a book of chapters 1 to 28 becomes 28; a number missing further down becomes
    // the first chapter.
    if (!m_chapters.isEmpty() && !m_chapters.contains(m_currentChapter))
        m_currentChapter = m_currentChapter > m_chapters.last() ? m_chapters.last() : m_chapters.first();
    loadChapter(false);

    // The verse that was at the top stays there, or the chapter's last when
    // the new text has fewer verses.
    if (!(m_verseModel->count() == 0)) {
        const int last = m_verseModel->row(m_verseModel->count() - 1).verse;
        // Verse 40 in a chapter ending at 31 becomes 31, and anything below 1 becomes 1.
        const int verse = std::min(std::max(keepVerse, 1), last);
        m_currentVerse = verse;
        // Saved here at once because position tracking would not do it: with m_currentVerse
        // already set to this verse, a report of the same verse starts no timer.
        savePosition(verse, 0.0);
        // Deferred to the next turn of the event loop, after this function has sent its
        // notifications. The callback removes the mark that the scroll sets, since the reader did
        // not ask for this verse.
        QTimer::singleShot(0, this, [this, verse] {
            scrollToVerseByNumber(verse, false, kJumpAlignment, [this](bool) { clearVerseHighlight(); });
        });
    }
    notifyListeners();
    logLine(QStringLiteral("✅ Chapter reloaded"));
}

void BibleScreenLogic::goToNextChapter()
{
    const auto chapters = m_database->getChaptersInBook(m_currentBook, translationKey());
    // Without a usable chapter list the last chapter counts as 1, so the step goes straight to the
    // next book.
    const int last = (chapters && !chapters->isEmpty()) ? *std::max_element(chapters->begin(), chapters->end()) : 1;
    if (m_currentChapter < last) {
        ++m_currentChapter;
        showChosenChapter();
        return;
    }

    const auto index = BookNames::canonicalIndex(m_currentBook);
    if (!index || *index >= kLastCanonicalIndex) {
        showSnackbar(QStringLiteral("End of Bible"), QStringLiteral("%1 concludes here.").arg(m_currentBook));
        return;
    }
    enterNeighbourBook(*index + 1, QStringLiteral("Next book not found."), true);
}

void BibleScreenLogic::goToPrevChapter()
{
    // Going back within a book needs chapter 2 or higher; from chapter 1 the step leads to the
    // last chapter of the book before.
    if (m_currentChapter >= 2) {
        --m_currentChapter;
        showChosenChapter();
        return;
    }

    const auto index = BookNames::canonicalIndex(m_currentBook);
    if (!index || *index <= 0) {
        showSnackbar(QStringLiteral("First Chapter"), QStringLiteral("This is where %1 begins.").arg(m_currentBook));
        return;
    }
    enterNeighbourBook(*index - 1, QStringLiteral("Previous book not found."), false);
}

// Moves to the book at the given index under its name in the active translation, entering at the
// first chapter when going forward and at the last when going back. If there is no such book, the
// place is unchanged and only a toast appears.
void BibleScreenLogic::enterNeighbourBook(int canonicalIndex, const QString &notFound, bool atFirstChapter)
{
    const auto name = m_database->getBookNameAtCanonicalIndex(canonicalIndex, translationKey());
    if (!name || !name->has_value()) {
        showToast(notFound);
        return;
    }
    m_currentBook = **name;
    // Must follow the new book name, since the chapters are queried for m_currentBook.
    loadChapters();
    // The book has switched even when it has no chapters; the old verses stay shown.
    if (m_chapters.isEmpty()) {
        showToast(QStringLiteral("No chapters found in %1.").arg(m_currentBook));
        return;
    }
    m_currentChapter = atFirstChapter ? m_chapters.first() : m_chapters.last();
    showChosenChapter();
}

// Expects the book and chapter to be set already. The new place is saved at once from verse 1,
// without waiting for a scroll report.
void BibleScreenLogic::showChosenChapter()
{
    loadChapter();
    savePosition(1, 0.0);
    afterChapterChange();
}

void BibleScreenLogic::afterChapterChange()
{
    // loadChapter() has already handed a running read-aloud over to the new
    // chapter; restarting it a second time here would only make the engine
    // stutter over the same announcement. What is left is a pause that
    // slipped in since.
    m_readAloud->dropPause();
}

void BibleScreenLogic::toggleReadMode()
{
    // Read first, because the reset below marks the list as detached and drops its visible rows,
    // after which no top verse can be found.
    const auto top = firstVisibleVerseIndex();
    const int keep = top ? m_verseModel->row(*top).verse : m_currentVerse;

    m_readMode = m_readMode == ReadMode::Reading ? ReadMode::Study : ReadMode::Reading;
    resetScrollControllers();
    notifyListeners();

    // The view rebuilds its list for the new mode first; the scroll retries
    // until the rebuilt list attaches.
    QTimer::singleShot(0, this, [this, keep] {
        scrollToVerseByNumber(keep, true, kJumpAlignment, [this](bool) { clearVerseHighlight(); });
    });
}

// Treats the list as gone until the rebuilt one attaches, so scrolls requested in between wait and
// retry instead of reaching the old list.
void BibleScreenLogic::resetScrollControllers()
{
    m_listAttached = false;
    m_visibleItems.clear();
    m_trackingSubscribed = true;
    onItemPositionsChanged();
}

// Opens a place named by any book name that can be mapped to a canonical index. Both lookups come
// before the first assignment, so an unknown book leaves the reader where it was.
void BibleScreenLogic::openBookChapterVerse(const QString &book, int chapter, int verse, bool searchVariant)
{
    logLine(QStringLiteral("🔍 Resolving book: \"%1\", chapter: %2, verse: %3").arg(book).arg(chapter).arg(verse));
    const auto index = BookNames::canonicalIndex(book);
    if (!index) {
        logLine(QStringLiteral("❌ Unknown book name: %1").arg(book));
        return;
    }
    const auto name = m_database->getBookNameAtCanonicalIndex(*index, translationKey());
    if (!name || !name->has_value()) {
        logLine(QStringLiteral("❌ No book found at index %1 in current translation").arg(*index));
        return;
    }
    const QString resolved = **name;
    logLine(QStringLiteral("✅ Mapped \"%1\" → Index %2 → \"%3\"").arg(book).arg(*index).arg(resolved));

    m_currentBook = resolved;
    m_currentChapter = chapter;
    m_currentVerse = verse;
    m_initialBook = resolved;
    m_initialChapter = chapter;
    m_initialVerse = verse;
    // While the new text loads and the list moves, reports of rows on the way must not replace the
    // verse just chosen.
    m_suppressPositionTracking = true;
    m_trackingSubscribed = false;
    // A save still pending from scrolling the old chapter would otherwise
    // land on top of the place just chosen.
    m_positionSaveTimer.stop();

    loadChapter(false);

    if (searchVariant) {
        scrollToVerseFromSearch(verse, 0.01);
        return;
    }

    // The callback runs once the scroll has been requested or given up. It saves the chosen place
    // and only then lets tracking resume, so reports from the scroll's preparation cannot get in
    // first.
    scrollToVerseByNumber(verse, true, kJumpAlignment, [this, book, resolved, chapter, verse](bool scrolled) {
        savePosition(m_currentVerse, 0.0);
        logLine(QStringLiteral("🎉 Successfully loaded: %1 %2:%3").arg(resolved).arg(chapter).arg(verse));
        m_suppressPositionTracking = false;
        m_trackingSubscribed = true;
        // One last jump half a second later, for a list that attached after the ten attempts ran
        // out. It passes no callback, so the place is not saved again.
        if (!scrolled) {
            logLine(QStringLiteral("⚠️ Initial scroll failed, attempting final retry..."));
            QTimer::singleShot(kFinalRetryMs, this, [this, verse] {
                if (m_listAttached)
                    scrollToVerseByNumber(verse, false, kJumpAlignment);
            });
        }
        logLine(QStringLiteral("🔍 openBookChapterVerse finished for %1 %2:%3").arg(book).arg(chapter).arg(verse));
    });
}

// Marks the verse before the list is ready, so that it is already highlighted when its row first
// appears.
void BibleScreenLogic::scrollToVerseWhenReady(int verse, double alignment)
{
    assignHighlight(verse);
    pollUntilReady(verse, alignment, kReadyPolls);
}

// Waits for both an attached list and loaded rows, using one poll per interval, and stops quietly
// when none are left or the chapter lacks the verse.
void BibleScreenLogic::pollUntilReady(int verse, double alignment, int pollsLeft)
{
    if (!m_listAttached || (m_verseModel->count() == 0)) {
        if (pollsLeft > 0)
            QTimer::singleShot(kReadyPollMs, this, [=, this] { pollUntilReady(verse, alignment, pollsLeft - 1); });
        return;
    }
    if (indexOfVerse(verse) < 0)
        return;
    QTimer::singleShot(kReadyPollMs, this, [this, verse, alignment] {
        // Looked up again: the chapter may have changed during the wait.
        const int index = indexOfVerse(verse);
        if (index < 0 || !m_listAttached)
            return;
        emit scrollToVerseRequested(index, alignment, true);
        // The countdown starts with the scroll request, not when the mark was set, so a long wait
        // for the list does not use up the time it is shown.
        m_highlightTimer.start(kHighlightAfterScrollMs);
    });
}

// Turns a verse number into a row index and starts the attempts. The optional callback gets false
// at once if the chapter lacks the verse; otherwise it hears the result of the last attempt,
// possibly much later.
void BibleScreenLogic::scrollToVerseByNumber(int verse, bool animate, double alignment, std::function<void(bool)> done)
{
    logLine(QStringLiteral("🔍 scrollToVerseByNumber called for verse: %1, animate: %2, alignment: %3")
                .arg(verse)
                .arg(boolText(animate))
                .arg(alignment));
    const int index = indexOfVerse(verse);
    if (index < 0) {
        logLine(QStringLiteral("❌ Verse %1 not found in current verses list.").arg(verse));
        if (done)
            done(false);
        return;
    }
    logLine(QStringLiteral("✅ Found verse index: %1, scrolling primary list.").arg(index));
    attemptScroll(verse, index, animate, alignment, true, 1, std::move(done));
}

// Differs from scrollToVerseByNumber() in that it is always animated and sets no highlight.
void BibleScreenLogic::scrollToVerseFromSearch(int verse, double alignment, std::function<void(bool)> done)
{
    logLine(QStringLiteral("🔍 scrollToVerseFromSearch called for verse: %1, animate: true, alignment: %2")
                .arg(verse)
                .arg(alignment));
    const int index = indexOfVerse(verse);
    if (index < 0) {
        logLine(QStringLiteral("❌ Verse %1 not found in current verses list.").arg(verse));
        if (done)
            done(false);
        return;
    }
    logLine(QStringLiteral("✅ Found verse index: %1, scrolling primary list.").arg(index));
    attemptScroll(verse, index, true, alignment, false, 1, std::move(done));
}

void BibleScreenLogic::attemptScroll(int verse, int index, bool animate, double alignment, bool highlight, int attempt,
                                     std::function<void(bool)> done)
{
    logLine(QStringLiteral("🔄 Attempt %1 to scroll to verse %2").arg(attempt).arg(verse));
    // Set on every attempt, but without a timer, so the mark stays on while the list is still
    // missing.
    if (highlight)
        assignHighlight(verse);

    if (!m_listAttached) {
        logLine(QStringLiteral("⚠️ Controller not attached during attempt %1").arg(attempt));
        if (attempt >= kScrollAttempts) {
            logLine(QStringLiteral("❌ Failed to scroll to verse %1 after %2 attempts.").arg(verse).arg(kScrollAttempts));
            if (done)
                done(false);
            return;
        }
        // The callback moves from one attempt to the next, which is why the lambda is mutable; a
        // single attempt owns it at a time and it is called once.
        QTimer::singleShot(kScrollRetryMs, this, [=, this, done = std::move(done)]() mutable {
            attemptScroll(verse, index, animate, alignment, highlight, attempt + 1, std::move(done));
        });
        return;
    }

    // The alignment applies to animated scrolls; a jump puts the row at the top edge, 0.0.
    if (animate) {
        emit scrollToVerseRequested(index, alignment, true);
    } else {
        logLine(QStringLiteral("JUMPING to verse %1 without animation").arg(verse));
        emit scrollToVerseRequested(index, 0.0, false);
    }
    logLine(QStringLiteral("✅ Scroll attempt %1 succeeded for verse %2").arg(attempt).arg(verse));
    if (highlight) {
        // Starts the two-second countdown from the successful request, replacing any that was
        // still running for an earlier mark.
        setHighlight(verse, kHighlightAfterFinalMs);
        logLine(QStringLiteral("✅ Final scroll to verse %1 successful after %2 attempts.").arg(verse).arg(attempt));
    }
    if (done)
        done(true);
}

void BibleScreenLogic::setHighlight(int verse, int clearAfterMs)
{
    assignHighlight(verse);
    m_highlightTimer.start(clearAfterMs);
}

void BibleScreenLogic::assignHighlight(std::optional<int> verse)
{
    // A QML binding only rereads a property on its own signal, so the mark
    // is announced as soon as it changes rather than with the next redraw.
    if (m_highlightedVerse == verse)
        return;
    m_highlightedVerse = verse;
    // Recorded as announced as well, or the next notifyListeners() would send the same signal
    // again.
    m_announced.highlightedVerse = verse;
    emit highlightedVerseChanged();
}

int BibleScreenLogic::indexOfVerse(int verse) const
{
    return m_verseModel->indexOfVerse(verse);
}

QVariantList BibleScreenLogic::verses() const
{
    return VerseListModel::toVariantList(m_verseModel->rows());
}

// Read from the rows on screen rather than from the setting, so after a switch it still names the
// old translation until the chapter is reloaded. Empty when there are no rows.
QString BibleScreenLogic::shownTranslationKey() const
{
    return m_verseModel->count() > 0 ? m_verseModel->row(0).translationKey : QString();
}

ReaderReadAloud::Chapter BibleScreenLogic::shownChapter() const
{
    ReaderReadAloud::Chapter chapter{m_currentBook, m_currentChapter, {}};
    chapter.verseTexts.reserve(m_verseModel->count());
    for (int i = 0; i < m_verseModel->count(); ++i)
        chapter.verseTexts.append(m_verseModel->row(i).text);
    return chapter;
}

void BibleScreenLogic::speakCurrentChapter()
{
    m_readAloud->speak(shownChapter());
}

void BibleScreenLogic::stopTts()
{
    m_readAloud->stop();
}

void BibleScreenLogic::pauseTts()
{
    m_readAloud->pause();
}

void BibleScreenLogic::resumeTts()
{
    m_readAloud->resume();
}

bool BibleScreenLogic::isSpeaking() const
{
    return m_readAloud->isSpeaking();
}

bool BibleScreenLogic::isPaused() const
{
    return m_readAloud->isPaused();
}

bool BibleScreenLogic::isTtsAvailable() const
{
    return m_readAloud->isAvailable();
}

void BibleScreenLogic::setListAttached(bool attached)
{
    m_listAttached = attached;
    // Rows reported by a list that has gone must not count as visible for the next one.
    if (!attached)
        m_visibleItems.clear();
}

// Gives each list its own token, because a new list may attach before the old one is torn down. If
// the old one holds 1 and the new one 2, a late detachList(1) is ignored and the new list stays
// attached.
int BibleScreenLogic::attachList()
{
    setListAttached(true);
    return ++m_listToken;
}

void BibleScreenLogic::detachList(int token)
{
    if (token == m_listToken)
        setListAttached(false);
}

void BibleScreenLogic::setVisibleItems(const QList<VisibleItem> &items)
{
    // Stored even while tracking is off, so the top verse can still be found when the reading mode
    // or translation changes.
    m_visibleItems = items;
    if (m_trackingSubscribed)
        onItemPositionsChanged();
}

void BibleScreenLogic::updateVisibleItems(const QVariantList &items)
{
    QList<VisibleItem> parsed;
    parsed.reserve(items.size());
    for (const QVariant &v : items) {
        const QVariantMap m = v.toMap();
        // A key absent from the map reads as zero, so the view has to send all three.
        parsed.append(VisibleItem{m.value(QStringLiteral("index")).toInt(),
                                  m.value(QStringLiteral("leadingEdge")).toDouble(),
                                  m.value(QStringLiteral("trailingEdge")).toDouble()});
    }
    setVisibleItems(parsed);
}

// Finds the lowest row whose start is on screen, whatever order the rows come in. With edges of
// -0.2 for row 4, 0.3 for row 5 and 0.7 for row 6 the answer is row 5; if one long verse fills the
// screen and began above it, there is no answer.
std::optional<VisibleItem> BibleScreenLogic::topStartedItem() const
{
    std::optional<VisibleItem> best;
    for (const VisibleItem &item : m_visibleItems) {
        if (item.leadingEdge >= 0.0 && (!best || item.index < best->index))
            best = item;
    }
    return best;
}

std::optional<int> BibleScreenLogic::firstVisibleVerseIndex() const
{
    if (!m_listAttached)
        return std::nullopt;
    const auto top = topStartedItem();
    // The visible rows may still stem from a longer chapter shown before, so the index is checked
    // against the present model.
    if (!top || top->index < 0 || top->index >= m_verseModel->count())
        return std::nullopt;
    return top->index;
}

void BibleScreenLogic::onItemPositionsChanged()
{
    if (m_suppressPositionTracking || m_visibleItems.isEmpty() || (m_verseModel->count() == 0))
        return;
    const auto top = topStartedItem();
    if (!top || top->index < 0 || top->index >= m_verseModel->count())
        return;
    const int verse = m_verseModel->row(top->index).verse;
    // Movement within the same top verse neither restarts the timer nor updates the offset.
    if (verse == m_currentVerse)
        return;
    m_currentVerse = verse;
    m_pendingOffset = top->leadingEdge;
    m_positionSaveTimer.start();
}

void BibleScreenLogic::savePosition(int verse, double offset)
{
    // A reader opened inside another screen leaves the reader's place alone.
    if (!m_progressBox)
        return;
    ReadingProgress(m_progressBox).save(m_currentBook, m_currentChapter, translationKey(), verse, offset);
}

void BibleScreenLogic::setFabsVisibility(bool visible)
{
    if (m_fabsVisible == visible)
        return;
    m_fabsVisible = visible;
    notifyListeners();
}

// Feeds the top row to the auto-hide rules and applies their verdict to the floating buttons and
// the bottom bar together, so the two do not drift apart.
void BibleScreenLogic::reportTopRow(int row, bool placing, bool splitView)
{
    switch (m_autoHide.onTopRow(row, placing, splitView)) {
    case ReaderRules::AutoHide::Change::Hide:
        setFabsVisibility(false);
        emit bottomBarVisibilityRequested(false);
        break;
    case ReaderRules::AutoHide::Change::Show:
        setFabsVisibility(true);
        emit bottomBarVisibilityRequested(true);
        break;
    case ReaderRules::AutoHide::Change::None:
        break;
    }
}

bool BibleScreenLogic::studyModeAvailable(bool splitView, const QString &secondaryKey) const
{
    return ReaderRules::studyModeAvailable(shownTranslationKey(), splitView, secondaryKey);
}

void BibleScreenLogic::clearVerseHighlight()
{
    // Stopped even when nothing is marked, so an old countdown cannot clear a mark set later.
    m_highlightTimer.stop();
    if (!m_highlightedVerse)
        return;
    assignHighlight(std::nullopt);
    notifyListeners();
}

// Quiets the reader before it goes away: speech ends, later row reports are ignored, and a
// position save still waiting on its timer is dropped rather than written.
void BibleScreenLogic::dispose()
{
    m_readAloud->stop();
    m_positionSaveTimer.stop();
    m_highlightTimer.stop();
    m_trackingSubscribed = false;
    m_visibleItems.clear();
}

QVariantList BibleScreenLogic::chaptersVariant() const
{
    QVariantList out;
    out.reserve(m_chapters.size());
    for (int c : m_chapters)
        out.append(c);
    return out;
}

void BibleScreenLogic::showUnavailable(const QString &message)
{
    // Repeating the same message sends no signal.
    if (m_unavailableMessage == message)
        return;
    m_unavailableMessage = message;
    emit unavailableChanged();
}

void BibleScreenLogic::showSnackbar(const QString &title, const QString &message)
{
    // The texts are stored before either signal, so bound properties and direct handlers both find
    // the new message.
    m_snackbarTitle = title;
    m_snackbarMessage = message;
    emit messageChanged();
    emit snackbarRequested(title, message);
}

void BibleScreenLogic::showToast(const QString &message)
{
    m_toastMessage = message;
    emit messageChanged();
    emit toastRequested(message);
}

// Sends a signal for each group of state that differs from the last announcement, so bindings on
// unchanged groups are not reread.
void BibleScreenLogic::notifyListeners()
{
    const bool navigation = m_announced.book != m_currentBook || m_announced.chapter != m_currentChapter ||
                            m_announced.verse != m_currentVerse || m_announced.books != m_books ||
                            m_announced.chapters != m_chapters;
    const bool verses = m_announced.versesRevision != m_versesRevision;
    const bool mode = m_announced.readMode != m_readMode;
    const bool highlight = m_announced.highlightedVerse != m_highlightedVerse;
    const bool fabs = m_announced.fabsVisible != m_fabsVisible;

    // Updated before the first signal: a handler that calls back into this function then compares
    // with the new state and does not repeat these signals. The values must stay in the order of
    // the struct's fields.
    m_announced = {m_currentBook,     m_currentChapter,  m_currentVerse, m_books, m_chapters,
                   m_versesRevision,  m_readMode,        m_highlightedVerse, m_fabsVisible};

    if (navigation)
        emit navigationChanged();
    if (verses)
        emit versesChanged();
    if (mode)
        emit readModeChanged();
    if (highlight)
        emit highlightedVerseChanged();
    if (fabs)
        emit fabsVisibleChanged();
    // Sent even when no group changed, as the loading flag and the read-aloud state are not among
    // those compared.
    emit notified();
}

} // namespace tessarine
