/*
 * Drives the second pane of the split view: its translation, its book, chapter and verse, and the
 * rows it shows. The translation, the lock and the saved place live in the settings, while the
 * members hold what the pane stands on now. Navigation first sets the position and then loads the
 * chapter, directly for a choice from a picker and through a short timer for single steps. An
 * unlocked pane goes its own way and saves its place; a locked one takes its place from the reader
 * through a callback. Book names differ between translations, so they are resolved before the
 * database is asked.
 */
#include "tessarine/app/SecondaryPaneLogic.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookAbbreviationMatcher.h"
#include "tessarine/text/VerseMarkup.h"
#include "tessarine/util/Log.h"

#include <QScopeGuard>
#include <QVariantMap>

#include <algorithm>

namespace tessarine {

namespace {

const QString kKjv = QStringLiteral("KJV");
constexpr qsizetype kSnackbarLength = 100;

// Compares every field, id and translation included, so the same wording from another translation
// still counts as a change.
bool sameRow(const VerseRow &a, const VerseRow &b)
{
    return a.id == b.id && a.book == b.book && a.chapter == b.chapter && a.verse == b.verse && a.text == b.text
           && a.translationKey == b.translationKey;
}

} // namespace

SecondaryPaneLogic::SecondaryPaneLogic(BibleDatabase *database, SplittedViewSettings *settings,
                                       std::function<Position()> primaryPosition, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_settings(settings)
    , m_primaryPosition(std::move(primaryPosition))
    , m_verseModel(new VerseListModel(this))
{
    // A member timer dies with the pane, so a step taken just before the
    // split view closes never reads into a destroyed object; restarting it
    // on every step means quick taps read only the chapter they end on.
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadDelayMs);
    // The position is read when the timer fires, not when it is started, which is how the last of
    // several quick steps wins.
    connect(&m_reloadTimer, &QTimer::timeout, this, [this] { loadSecondaryVerses(m_book, m_chapter); });
}

// The order matters: the settings must be read before the position is taken from them, and the
// translation checked before verses are asked for in it. If the check itself fails, nothing is
// loaded.
void SecondaryPaneLogic::initializeSecondaryState()
{
    m_settings->loadSettings();
    syncSecondaryStateWithSettings();
    const Status valid = validateTranslation();
    if (!valid) {
        logLine(QStringLiteral("DEBUG: Error initializing secondary state: ") + valid.message());
        return;
    }
    maybeLoadSecondaryVerses(m_settings->secondaryTranslation());
}

void SecondaryPaneLogic::syncSecondaryStateWithSettings()
{
    // A saved place counts only with both a book and a chapter above 0; otherwise the pane starts
    // where the reader is.
    if (!m_settings->secondaryBook().isEmpty() && m_settings->secondaryChapter() > 0) {
        setPosition(m_settings->secondaryBook(), m_settings->secondaryChapter(), m_settings->secondaryVerse());
        return;
    }
    const Position reader = primary();
    setPosition(reader.book, reader.chapter, reader.verse);
}

// Checks the translation key and announces it, but reads no verses.
void SecondaryPaneLogic::validateAndLoadSecondaryTranslation()
{
    const Status valid = validateTranslation();
    if (!valid)
        logLine(QStringLiteral("DEBUG: Error validating secondary translation: ") + valid.message());
}

Status SecondaryPaneLogic::validateTranslation()
{
    const Result<QList<TranslationInfo>> installed = m_database->getInstalledTranslations();
    if (!installed)
        return Status::error(installed.message());
    const QString key = m_settings->secondaryTranslation();
    const bool known = std::any_of(installed->cbegin(), installed->cend(),
                                   [&key](const TranslationInfo &t) { return t.key == key; });
    // A translation that is no longer installed is replaced in the settings as well, so the
    // fallback is also what later reads of the settings find.
    if (!known) {
        logLine(QStringLiteral("DEBUG: Invalid secondary translation '%1'. Falling back to KJV.").arg(key));
        m_settings->setSecondaryTranslation(kKjv);
    }
    setTranslationKey(m_settings->secondaryTranslation());
    return Status::ok();
}

void SecondaryPaneLogic::maybeLoadSecondaryVerses(const QString &key)
{
    // The loading flag also keeps a call made from within a running load from starting another.
    if (m_loading || !m_settings->isSplitViewEnabled())
        return;
    // The rows already shown are taken to be right when the key matches; this test does not look
    // at the book or chapter.
    if (!m_rows.isEmpty() && m_translationKey == key)
        return;
    setLoading(true);
    // Ends the loading state on whichever way the function is left.
    const auto done = qScopeGuard([this] { setLoading(false); });
    setTranslationKey(key);
    // The pane may have been set up before the reader had a chapter to
    // lend it: place it now rather than ask for a book that is not there.
    if (m_book.isEmpty())
        syncSecondaryStateWithSettings();
    loadSecondaryVerses(m_book, m_chapter);
}

// Reads a chapter into the pane. Bad input, a failed read or a chapter the translation lacks
// empties the pane, so no verses of the former chapter stay under the new heading. The callers
// here set the position before they call.
void SecondaryPaneLogic::loadSecondaryVerses(const QString &book, int chapter)
{
    if (book.isEmpty() || chapter < 1) {
        logLine(QStringLiteral("DEBUG: Invalid book '%1' or chapter '%2'").arg(book).arg(chapter));
        setRows({});
        return;
    }
    const QString translation = secondaryTranslation();
    const QString resolved = m_database->resolveBookNameForTranslation(book, translation);
    Result<QList<VerseRow>> rows = m_database->getChapterText(resolved, chapter, translation);
    if (!rows || rows->isEmpty()) {
        const QString reason = rows ? QStringLiteral("the translation has no such chapter") : rows.message();
        logLine(QStringLiteral("DEBUG: Error loading secondary verses for %1 %2 (%3): %4")
                    .arg(resolved)
                    .arg(chapter)
                    .arg(translation, reason));
        setRows({});
        return;
    }
    // An unlocked pane takes over the name its translation uses for the book. A locked one keeps
    // the reader's spelling, because syncSecondaryStateWithPrimary compares the two names and
    // would otherwise see a difference, and reload, on each call.
    if (!m_settings->isSecondaryPaneLocked())
        setPosition(resolved, m_chapter, m_verse);
    setRows(std::move(rows).value());
}

void SecondaryPaneLogic::syncSecondaryStateWithPrimary()
{
    if (!m_settings->isSecondaryPaneLocked())
        return;
    const Position reader = primary();
    // Only the book and chapter are compared, so the reader moving from verse to verse within a
    // chapter causes no reload.
    if (m_book == reader.book && m_chapter == reader.chapter)
        return;
    setPosition(reader.book, reader.chapter, m_verse);
    loadSecondaryVerses(reader.book, reader.chapter);
}

void SecondaryPaneLogic::goToSecondaryNextChapter()
{
    // A locked pane spells the book as the reader does, which the secondary
    // translation may not: its chapters are asked for under its own name.
    const QString translation = secondaryTranslation();
    const auto chapters =
        m_database->getChaptersInBook(m_database->resolveBookNameForTranslation(m_book, translation), translation);
    if (!chapters) {
        logLine(QStringLiteral("DEBUG: Error loading secondary chapters: ") + chapters.message());
        return;
    }
    if (chapters->isEmpty())
        return;
    // The last entry is taken as the highest chapter: in a book of 50, chapter 49 steps to 50, and
    // chapter 50 gives the closing message instead.
    if (m_chapter < chapters->last()) {
        // The heading moves at once, while the verses follow when the reload timer fires.
        setPosition(m_book, m_chapter + 1, m_verse);
        saveAndReloadSecondary();
        return;
    }
    emit snackbarRequested(QStringLiteral("That\u2019s all"), QStringLiteral("%1 concludes here.").arg(m_book));
}

void SecondaryPaneLogic::goToSecondaryPreviousChapter()
{
    // Chapters count from 1, so going back needs no look into the database.
    if (m_chapter > 1) {
        setPosition(m_book, m_chapter - 1, m_verse);
        saveAndReloadSecondary();
        return;
    }
    emit snackbarRequested(QStringLiteral("First Chapter"), QStringLiteral("%1 begins here.").arg(m_book));
}

void SecondaryPaneLogic::saveAndReloadSecondary()
{
    // A locked pane follows the reader: what it stands on is not its own to keep.
    if (!m_settings->isSecondaryPaneLocked())
        m_settings->saveSecondaryState(m_book, m_chapter, m_verse);
    // Starting a running timer again resets its delay, so the load waits for the last step.
    m_reloadTimer.start();
}

// Lists the books for the picker. The database's summaries become maps first because the matcher
// filters maps; the chapter count then turns into a label such as "1 Chapter" or "28 Chapters". A
// failed read gives an empty list.
QVariantList SecondaryPaneLogic::bookCards(const QString &query) const
{
    const auto books = m_database->getAllBooks(secondaryTranslation());
    if (!books) {
        logLine(QStringLiteral("DEBUG: Error loading secondary books: ") + books.message());
        return {};
    }
    QList<QVariantMap> all;
    all.reserve(books->size());
    for (const BookSummary &b : *books)
        all.append(QVariantMap{{QStringLiteral("name"), b.name}, {QStringLiteral("chapters"), b.chapters}});
    const QList<QVariantMap> shown = query.isEmpty() ? all : BookAbbreviationMatcher::filterBooksByQuery(query, all);
    QVariantList out;
    out.reserve(shown.size());
    for (const QVariantMap &book : shown) {
        const int n = book.value(QStringLiteral("chapters")).toInt();
        out.append(QVariantMap{{QStringLiteral("name"), book.value(QStringLiteral("name"))},
                               {QStringLiteral("label"), n == 1 ? QStringLiteral("1 Chapter")
                                                                : QStringLiteral("%1 Chapters").arg(n)}});
    }
    return out;
}

// More than a getter: the pane's book is first renamed to the secondary translation's own
// spelling, which may signal a position change, and the chapters are then read under that name.
QVariantList SecondaryPaneLogic::chapterNumbers()
{
    const QString translation = secondaryTranslation();
    const QString resolved = m_database->resolveBookNameForTranslation(m_book, translation);
    if (resolved != m_book)
        setPosition(resolved, m_chapter, m_verse);
    const auto chapters = m_database->getChaptersInBook(m_book, translation);
    if (!chapters) {
        logLine(QStringLiteral("DEBUG: Error loading secondary chapters: ") + chapters.message());
        return {};
    }
    QVariantList out;
    out.reserve(chapters->size());
    for (int c : *chapters)
        out.append(c);
    return out;
}

void SecondaryPaneLogic::chooseBook(const QString &name)
{
    // A new book starts at its first chapter. The position is set before loading, since
    // loadSecondaryVerses keeps the chapter from the members when it adopts the resolved name.
    setPosition(name, 1, m_verse);
    m_settings->saveSecondaryState(m_book, 1, m_verse);
    loadSecondaryVerses(name, 1);
}

void SecondaryPaneLogic::chooseChapter(int chapter)
{
    // Choosing a chapter also goes back to verse 1, unlike stepping to the next or previous one,
    // which keeps the verse.
    setPosition(m_book, chapter, 1);
    m_settings->saveSecondaryState(m_book, chapter, 1);
    loadSecondaryVerses(m_book, chapter);
}

void SecondaryPaneLogic::chooseTranslation(const QString &key)
{
    m_settings->setSecondaryTranslation(key);
    // Read back rather than taken from the argument, so the pane follows what the settings hold.
    const QString translation = m_settings->secondaryTranslation();
    setTranslationKey(translation);
    // The same book may be spelled differently in the new translation; the position takes that
    // spelling before the chapter is read again.
    const QString resolved = m_database->resolveBookNameForTranslation(m_book, translation);
    if (resolved != m_book)
        setPosition(resolved, m_chapter, m_verse);
    loadSecondaryVerses(m_book, m_chapter);
}

void SecondaryPaneLogic::toggleLock()
{
    m_settings->toggleSecondaryPaneLock();
    // Unlocking leaves the pane where it stands. Locking brings it to the reader's place at once
    // instead of waiting for the reader's next move.
    if (!m_settings->isSecondaryPaneLocked())
        return;
    const Position reader = primary();
    setPosition(reader.book, reader.chapter, reader.verse);
    loadSecondaryVerses(reader.book, reader.chapter);
}

// Copies one verse, read afresh from the database, under a reference line. A verse that is missing
// or cannot be read is logged and leaves the clipboard as it was.
void SecondaryPaneLogic::copyVerse(int verse)
{
    const QString translation = secondaryTranslation();
    // The name of the rows on screen is used, as a locked pane may hold the reader's spelling in
    // m_book.
    const QString book = shownBook();
    const Result<QString> text = m_database->getVerseText(book, m_chapter, verse, translation);
    if (!text || text->isEmpty()) {
        logLine(QStringLiteral("DEBUG: Nothing to copy for %1 %2:%3 (%4): %5")
                    .arg(book)
                    .arg(m_chapter)
                    .arg(verse)
                    .arg(translation, text ? QStringLiteral("no such verse") : text.message()));
        return;
    }
    const QString cleaned = VerseMarkup::cleanForPopupCopy(*text);
    const QString header = QStringLiteral("%1 %2:%3 %4").arg(book).arg(m_chapter).arg(verse).arg(translation);
    const QString body = header + QStringLiteral("\n\n") + cleaned;
    emit clipboardRequested(body + QStringLiteral("\n\n") + m_websiteUrl);
    // The message shows at most the first 100 characters and leaves out the website address; the
    // clipboard text is not shortened.
    emit snackbarRequested(QStringLiteral("Copied!"),
                           body.size() > kSnackbarLength ? body.left(kSnackbarLength) + QStringLiteral("...") : body);
}

int SecondaryPaneLogic::alignedRowFor(int primaryVerse) const
{
    return m_verseModel->indexAtOrBefore(primaryVerse);
}

QVariantList SecondaryPaneLogic::paneVerses() const
{
    return VerseListModel::toVariantList(m_rows);
}

SecondaryPaneLogic::Position SecondaryPaneLogic::primary() const
{
    // Without a callback a default Position stands in for the reader's place.
    return m_primaryPosition ? m_primaryPosition() : Position();
}

QString SecondaryPaneLogic::secondaryTranslation() const
{
    return m_settings->secondaryTranslation();
}

QString SecondaryPaneLogic::shownBook()
{
    // The rows carry the name they were stored under, so no lookup is needed while verses are
    // shown; an empty pane has to resolve the name.
    if (!m_rows.isEmpty())
        return m_rows.first().book;
    return m_database->resolveBookNameForTranslation(m_book, secondaryTranslation());
}

void SecondaryPaneLogic::setPosition(const QString &book, int chapter, int verse)
{
    if (book == m_book && chapter == m_chapter && verse == m_verse)
        return;
    m_book = book;
    m_chapter = chapter;
    m_verse = verse;
    // Sent after all three values are in place, so a listener never sees the new book with the old
    // chapter. Setting the same place again is silent.
    emit positionChanged();
}

void SecondaryPaneLogic::setTranslationKey(const QString &key)
{
    if (key == m_translationKey)
        return;
    m_translationKey = key;
    emit paneTranslationKeyChanged();
}

void SecondaryPaneLogic::setRows(QList<VerseRow> rows)
{
    // The sizes must be compared first: this form of std::equal reads as many rows from m_rows as
    // the new list has and would run past a shorter one. Equal rows leave the model alone, so the
    // view is not reset for nothing.
    if (rows.size() == m_rows.size() && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), sameRow))
        return;
    m_rows = std::move(rows);
    // The model gets the rows before the signal, so listeners find both in step.
    m_verseModel->setRows(m_rows);
    emit paneVersesChanged();
}

void SecondaryPaneLogic::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit isLoadingPaneChanged();
}

} // namespace tessarine
