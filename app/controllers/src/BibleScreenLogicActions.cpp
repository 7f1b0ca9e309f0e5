// BibleScreenLogic's services, completion, tutorial and picker operations,
// and the selection and read-aloud operations it hands to its parts. The
// navigation core is in BibleScreenLogic.cpp.
#include "tessarine/app/BibleScreenLogic.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/ReaderSelection.h"
#include "tessarine/app/VerseListModel.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookAbbreviationMatcher.h"
#include "tessarine/bible/PassageReference.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/text/VerseMarkup.h"
#include "tessarine/util/Log.h"

#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace tessarine {

// Can be called again to swap services. The new set replaces the old one whole, so a service left
// null in it switches off the features that check for it.
void BibleScreenLogic::setServices(const ReaderServices &services)
{
    // The old progress service has to be disconnected while m_services still points to it. Without
    // this, passing the same service twice would make each of its changes emit completionChanged
    // twice.
    if (m_services.progress)
        disconnect(m_services.progress, nullptr, this, nullptr);
    m_services = services;
    // The selection gets its new provider before the verse model refreshes, so decorations re-read
    // through the selection come from the new services.
    m_selection->setProvider(m_services.actions, m_services.websiteUrl);
    m_verseModel->refreshAnnotations();
    if (m_services.progress)
        connect(m_services.progress, &ProgressService::changed, this, &BibleScreenLogic::completionChanged);
    // Completion is answered for the current book and chapter, so moving to another chapter
    // changes it even when no progress does. The unique connection keeps repeated calls from
    // stacking up duplicates.
    connect(this, &BibleScreenLogic::navigationChanged, this, &BibleScreenLogic::completionChanged,
            Qt::UniqueConnection);
}

// Builds the callback handed to the achievement service. It holds a QPointer, which turns null
// when this object is destroyed, so a callback that is kept and run later does nothing instead of
// touching a dead object.
std::function<void(const QString &)> BibleScreenLogic::celebration()
{
    return [self = QPointer<BibleScreenLogic>(this)](const QString &badgeId) {
        if (self)
            emit self->celebrationRequested(badgeId);
    };
}

void BibleScreenLogic::report(const QString &actionId)
{
    if (m_services.achievements)
        m_services.achievements->markActionCompleted(actionId, celebration());
}

// Asks the service first and stays silent for an action already completed, whereas report() passes
// on every call.
void BibleScreenLogic::reportFirstTime(const QString &actionId)
{
    if (m_services.achievements && !m_services.achievements->hasCompletedAction(actionId))
        report(actionId);
}

void BibleScreenLogic::updateStreak()
{
    if (m_services.achievements)
        m_services.achievements->updateStreakWithCelebration(celebration());
}

// --- Selection: ReaderSelection does the work ---

bool BibleScreenLogic::selectionSheetOpen() const
{
    return m_selection->sheetOpen();
}

void BibleScreenLogic::onVerseTap(int verse)
{
    // Without an action provider a tap is ignored altogether, and the current verse stays where it
    // was.
    if (!m_services.actions)
        return;
    m_currentVerse = verse;
    m_selection->tap(verse);
}

bool BibleScreenLogic::isVerseSelected(int verse) const
{
    return m_selection->isVerseSelected(verse);
}

void BibleScreenLogic::clearSelection()
{
    m_selection->clear();
}

void BibleScreenLogic::closeSheet()
{
    m_selection->closeSheet();
}

void BibleScreenLogic::selectionSheetDismissed()
{
    m_selection->closeSheet();
}

void BibleScreenLogic::closeMostRecentSheet()
{
    // Called on the class and not on m_selection, so the sheet it closes need not belong to this
    // reader.
    ReaderSelection::closeMostRecentSheet();
}

QString BibleScreenLogic::selectionHeader() const
{
    return m_selection->header();
}

QString BibleScreenLogic::selectedVersesText() const
{
    return m_selection->selectedVersesText();
}

void BibleScreenLogic::bookmarkSelection()
{
    m_selection->bookmark();
}

void BibleScreenLogic::highlightSelection(const QString &color)
{
    m_selection->highlight(color);
}

void BibleScreenLogic::addNoteToSelection(const QString &text, bool fromSaveButton)
{
    m_selection->addNote(text, fromSaveButton);
}

void BibleScreenLogic::copySelection()
{
    m_selection->copy();
}

QVariantList BibleScreenLogic::highlightPalette(bool dark)
{
    return ReaderSelection::highlightPalette(dark);
}

QVariantMap BibleScreenLogic::verseDecoration(int verse) const
{
    return m_selection->decoration(verse).toMap();
}

VerseDecoration BibleScreenLogic::decorationAt(const QString &book, int chapter, int verse) const
{
    return m_selection->decorationAt(book, chapter, verse);
}

void BibleScreenLogic::removeBookmarkAt(int verse)
{
    m_selection->removeBookmarkAt(verse);
}

void BibleScreenLogic::saveEditedNote(int verse, const QString &text)
{
    m_selection->saveEditedNote(verse, text);
}

void BibleScreenLogic::deleteNoteAt(int verse)
{
    // Deletion takes the same path as an edit, with a null string as the new text.
    m_selection->saveEditedNote(verse, QString());
}

// --- Chapter completion ---

bool BibleScreenLogic::chapterCompletionAvailable() const
{
    // A book without a canonical index cannot be tracked, because progress is stored by that index
    // and not by name.
    return m_services.progress && BibleDatabase::getCanonicalIndex(m_currentBook).has_value();
}

bool BibleScreenLogic::currentChapterCompleted() const
{
    const auto index = BibleDatabase::getCanonicalIndex(m_currentBook);
    // The index is tested for presence, not for value, so an index of 0 would still count. The
    // test must come before the dereference.
    return m_services.progress && index && m_services.progress->isChapterCompleted(*index, m_currentChapter);
}

void BibleScreenLogic::markCurrentChapterCompleted()
{
    const auto index = BibleDatabase::getCanonicalIndex(m_currentBook);
    if (!m_services.progress || !index)
        return;
    // Mark first, then count, so that a chapter which finishes a book is already included in the
    // total below.
    m_services.progress->markChapterCompleted(*index, m_currentChapter);
    const int books = m_services.progress->getCompletedBookCount();
    const std::pair<int, const char *> milestones[] = {
        {1, "book_1"}, {5, "book_5"}, {33, "book_33"}, {50, "book_50"}, {66, "book_all"}};
    for (const auto &[count, id] : milestones) {
        // Every milestone reached is reported, not just the newest: 5 completed books report
        // book_1 and book_5, while 4 report only book_1. This catches up on a milestone that was
        // passed unreported, and it means the same ids are sent again on later chapters.
        if (books >= count)
            report(QString::fromLatin1(id));
    }
    showSnackbar(QStringLiteral("Chapter Marked"), QStringLiteral("Progress updated"));
    emit completionChanged();
}

void BibleScreenLogic::unmarkCurrentChapter()
{
    const auto index = BibleDatabase::getCanonicalIndex(m_currentBook);
    if (!m_services.progress || !index)
        return;
    // Only the progress record is changed here; milestones already reported are not withdrawn.
    m_services.progress->unmarkChapter(*index, m_currentChapter);
    emit completionChanged();
}

// --- Tutorial ---

namespace {
// These keys name stored values, so renaming one would make its tutorial count as unseen again.
const QString kTutorialSeenKey = QStringLiteral("has_seen_bible_tutorial");
const QString kSplitTutorialSeenKey = QStringLiteral("has_seen_split_view_tutorial");
}

bool BibleScreenLogic::hasSeenBibleTutorial() const
{
    return m_services.defaultBox && m_services.defaultBox->read(kTutorialSeenKey).toBool();
}

// Skipping and finishing both store the tutorial as seen; the flag only changes the log line.
void BibleScreenLogic::tutorialEnded(bool skipped)
{
    logLine(skipped ? QStringLiteral("Initial Tutorial skipped") : QStringLiteral("Initial Tutorial finished"));
    if (!m_services.defaultBox)
        return;
    m_services.defaultBox->write(kTutorialSeenKey, true);
    emit tutorialSeenChanged();
}

bool BibleScreenLogic::hasSeenSplitViewTutorial() const
{
    return m_services.defaultBox && m_services.defaultBox->read(kSplitTutorialSeenKey).toBool();
}

void BibleScreenLogic::splitTutorialEnded(bool skipped)
{
    logLine(skipped ? QStringLiteral("Split View Tutorial skipped") : QStringLiteral("Split View Tutorial finished"));
    if (m_services.defaultBox) {
        m_services.defaultBox->write(kSplitTutorialSeenKey, true);
        emit tutorialSeenChanged();
    }
    // Stands outside the storage check, so the action is reported even when there is no box to
    // remember the tutorial in.
    reportFirstTime(QStringLiteral("first_split_view"));
}

// --- Pickers ---

QVariantList BibleScreenLogic::bookCards(const QString &query)
{
    const auto books = m_database->getAllBooks(translationKey());
    if (!books) {
        logLine(QStringLiteral("❌ Error loading books: ") + books.message());
        return {};
    }
    QList<QVariantMap> all;
    for (const BookSummary &b : *books) {
        if (!b.name.isEmpty())
            all.append(QVariantMap{{QStringLiteral("name"), b.name}, {QStringLiteral("chapters"), b.chapters}});
    }
    // A typed reference ("ps 119:105") lists the books its book part names.
    const auto reference = PassageReference::parse(query);
    // Text that does not parse as a reference is used whole as the book filter.
    const QString bookQuery = reference ? reference->book : query;
    QVariantList out;
    for (const QVariantMap &book : BookAbbreviationMatcher::filterBooksByQuery(bookQuery, all)) {
        // A missing or zero chapter count is shown as "1 Chapter".
        const int n = std::max(1, book.value(QStringLiteral("chapters")).toInt());
        out.append(QVariantMap{{QStringLiteral("name"), book.value(QStringLiteral("name"))},
                               {QStringLiteral("label"), n == 1 ? QStringLiteral("1 Chapter")
                                                                : QStringLiteral("%1 Chapters").arg(n)}});
    }
    return out;
}

// Returns an empty string on success and otherwise a message for the user. Navigation comes last,
// after book, chapter and verse have all been checked, so a rejected reference leaves the reader
// where it is.
QString BibleScreenLogic::openTypedReference(const QString &text)
{
    const auto reference = PassageReference::parse(text);
    if (!reference)
        return QStringLiteral("Type a book and a chapter, such as John 3:16.");
    const auto books = m_database->getOrderedBooks(translationKey());
    // A failed book load gives an empty list and so ends in the "No book matches" message.
    const QStringList matches =
        books ? BookAbbreviationMatcher::filterBookNamesByQuery(reference->book, *books) : QStringList();
    if (matches.isEmpty())
        return QStringLiteral("No book matches \"%1\".").arg(reference->book);
    // Books come in Bible order, so "j 3" means John before Jude.
    const QString book = matches.first();
    const auto chapters = m_database->getChaptersInBook(book, translationKey());
    if (!chapters || !chapters->contains(reference->chapter))
        return QStringLiteral("%1 has no chapter %2.").arg(book).arg(reference->chapter);
    // A reference without a verse opens at verse 1, so "John 3" goes to John 3:1.
    const int verse = reference->verse.value_or(1);
    // The verse is looked up among the rows of the current translation. For "John 3:99" the
    // chapter is found but 99 is not, which gives "John 3 has no verse 99."
    if (!verseNumbers(book, reference->chapter).contains(verse))
        return QStringLiteral("%1 %2 has no verse %3.").arg(book).arg(reference->chapter).arg(verse);
    openBookChapterVerse(book, reference->chapter, verse, false);
    return {};
}

// An empty list can mean a failed load as well as no chapters; only the log tells them apart.
QVariantList BibleScreenLogic::chapterNumbers(const QString &book)
{
    QVariantList out;
    const auto chapters = m_database->getChaptersInBook(book, translationKey());
    if (!chapters) {
        logLine(QStringLiteral("❌ Error loading chapters: ") + chapters.message());
        return out;
    }
    for (int c : *chapters)
        out.append(c);
    return out;
}

QVariantList BibleScreenLogic::verseNumbers(const QString &book, int chapter)
{
    QVariantList out;
    const auto rows = m_database->getChapterText(book, chapter, translationKey());
    if (!rows) {
        logLine(QStringLiteral("❌ Error loading verses: ") + rows.message());
        return out;
    }
    // Numbers are taken from the rows and not counted from 1, so a verse the translation leaves
    // out is missing here too.
    for (const VerseRow &row : *rows)
        out.append(row.verse);
    return out;
}

// --- Read-aloud controls ---

void BibleScreenLogic::toggleReadAloud()
{
    // The chapter is fetched anew on each call, so the read-aloud part receives the one on show at
    // that moment.
    m_readAloud->toggle(shownChapter());
}

void BibleScreenLogic::stopReadAloud()
{
    m_readAloud->stopIfActive();
}

} // namespace tessarine
