// BibleScreenLogic's selection, annotation, completion, picker and
// read-aloud control operations. The navigation core is in BibleScreenLogic.cpp.
#include "tessarine/app/BibleScreenLogic.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/TtsService.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/bible/BookAbbreviationMatcher.h"
#include "tessarine/bible/PassageReference.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/progress/ProgressService.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/text/VerseMarkup.h"
#include "tessarine/util/Log.h"

#include <QPointer>
#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace tessarine {

namespace {

// The reader whose selection sheet opened last, whichever reader that is.
QPointer<BibleScreenLogic> g_mostRecentSheetOwner;

constexpr int kCopiedPreviewLength = 100;
constexpr const char *kPurple = "#8b3bfc";
constexpr const char *kGreen = "#03c93e";

struct PaletteEntry
{
    const char *name;
    const char *value;
    const char *darkDisplay;
    const char *lightDisplay;
};

// Display colours are Material swatches: the plain shade in the dark theme,
// the accent in the light one.
constexpr PaletteEntry kPalette[] = {
    {"Amber", "#e4b301", "#FFC107", "#FFD740"},
    {"Green", kGreen, "#4CAF50", "#69F0AE"},
    {"Blue", "#059fe1", "#2196F3", "#40C4FF"},
    {"Pink", "#fd35d5", "#E91E63", "#FF4081"},
    {"Orange", "#fd631c", "#FF5722", "#FF9E80"},
    {"Purple", kPurple, "#9C27B0", "#E040FB"},
    {"Red", "#fd4235", "#F44336", "#FF5252"},
};

// "1-3, 5, 7-8" for 1, 2, 3, 5, 7, 8 (sorted, no repeats).
QString verseRuns(const QList<int> &sorted)
{
    QStringList parts;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        parts << (j > i ? QStringLiteral("%1-%2").arg(sorted[i]).arg(sorted[j]) : QString::number(sorted[i]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

bool isColorText(const QString &color)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    return pattern.match(color).hasMatch();
}

} // namespace

void BibleScreenLogic::setServices(const ReaderServices &services)
{
    if (m_services.actions)
        disconnect(m_services.actions, nullptr, this, nullptr);
    if (m_services.progress)
        disconnect(m_services.progress, nullptr, this, nullptr);
    m_services = services;
    if (m_services.actions) {
        connect(m_services.actions, &VerseActionProvider::changed, this, [this] {
            ++m_annotationsRevision;
            emit annotationsChanged();
            // An action that used up the selection (copy, bookmark, a note,
            // the clear button) takes the sheet with it: an empty sheet
            // would only cover the verses and the buttons under it.
            if (m_sheetOpen && !m_services.actions->hasSelection())
                closeSheet();
        });
        // What the reader sees must not pass for saved when the disk refused it.
        connect(m_services.actions, &VerseActionProvider::saveFailed, this, [this](const QString &reason) {
            showSnackbar(QStringLiteral("Not Saved"),
                         QStringLiteral("Your highlights, bookmarks and notes could not be saved (%1). They are "
                                        "kept and saved with your next change.")
                             .arg(reason));
        });
    }
    if (m_services.progress)
        connect(m_services.progress, &ProgressService::changed, this, &BibleScreenLogic::completionChanged);
    connect(this, &BibleScreenLogic::navigationChanged, this, &BibleScreenLogic::completionChanged,
            Qt::UniqueConnection);
}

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

// --- Selection ---

void BibleScreenLogic::setSheetOpen(bool open)
{
    if (open)
        g_mostRecentSheetOwner = this;
    else if (g_mostRecentSheetOwner == this)
        g_mostRecentSheetOwner = nullptr;
    if (m_sheetOpen == open)
        return;
    m_sheetOpen = open;
    emit selectionSheetChanged();
}

void BibleScreenLogic::onVerseTap(int verse)
{
    if (!m_services.actions)
        return;
    m_currentVerse = verse;
    m_services.actions->toggleVerseSelection(m_currentBook, m_currentChapter, verse);
    if (!m_services.actions->hasSelection())
        closeSheet();
    else
        setSheetOpen(true);
}

bool BibleScreenLogic::isVerseSelected(int verse) const
{
    return m_services.actions && m_services.actions->isVerseSelected(m_currentBook, m_currentChapter, verse);
}

void BibleScreenLogic::clearSelection()
{
    if (m_services.actions)
        m_services.actions->clearSelection();
}

void BibleScreenLogic::closeSheet()
{
    if (!m_sheetOpen)
        return;
    setSheetOpen(false);
    clearSelection();
}

void BibleScreenLogic::selectionSheetDismissed()
{
    closeSheet();
}

void BibleScreenLogic::closeMostRecentSheet()
{
    if (g_mostRecentSheetOwner)
        g_mostRecentSheetOwner->closeSheet();
}

QList<int> BibleScreenLogic::sortedSelection() const
{
    if (!m_services.actions)
        return {};
    QList<int> verses = m_services.actions->selectedVerses();
    std::sort(verses.begin(), verses.end());
    verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
    return verses;
}

QString BibleScreenLogic::selectionHeader() const
{
    const QList<int> verses = sortedSelection();
    if (verses.isEmpty())
        return {};
    if (verses.size() == 1)
        return QStringLiteral("Verse %1 selected").arg(verses.first());
    return QStringLiteral("Verses %1-%2 selected").arg(verses.first()).arg(verses.last());
}

QString BibleScreenLogic::selectedVersesText() const
{
    const QList<int> verses = sortedSelection();
    if (verses.isEmpty())
        return {};
    QStringList lines{QStringLiteral("%1 %2:%3 %4")
                          .arg(m_currentBook)
                          .arg(m_currentChapter)
                          .arg(verseRuns(verses), translationKey())};
    for (int verse : verses) {
        const int index = indexOfVerse(verse);
        const QString text =
            index < 0 ? QString() : m_verses.at(index).toMap().value(QStringLiteral("text")).toString();
        lines << QStringLiteral("%1: %2").arg(verse).arg(VerseMarkup::cleanForCopy(text));
    }
    return lines.join(QLatin1Char('\n'));
}

void BibleScreenLogic::bookmarkSelection()
{
    if (!m_services.actions)
        return;
    m_services.actions->applyBookmarkToSelection(celebration());
    reportFirstTime(QStringLiteral("first_bookmark"));
}

void BibleScreenLogic::highlightSelection(const QString &color)
{
    if (!m_services.actions)
        return;
    m_services.actions->applyHighlightToSelection(color.isEmpty() ? std::nullopt : std::optional<QString>(color),
                                                  celebration());
    closeSheet();
    if (!color.isEmpty())
        reportFirstTime(QStringLiteral("first_highlight"));
}

void BibleScreenLogic::addNoteToSelection(const QString &text, bool fromSaveButton)
{
    const QString note = text.trimmed();
    if (!m_services.actions || note.isEmpty())
        return;
    if (fromSaveButton)
        reportFirstTime(QStringLiteral("first_note"));
    m_services.actions->applyNoteToSelection(note, celebration());
}

void BibleScreenLogic::copySelection()
{
    const QString text = selectedVersesText();
    if (!text.isEmpty()) {
        const QString preview =
            text.size() > kCopiedPreviewLength ? text.left(kCopiedPreviewLength) + QStringLiteral("...") : text;
        showSnackbar(QStringLiteral("Copied!"), preview);
        reportFirstTime(QStringLiteral("first_copy"));
        emit clipboardRequested(text + QStringLiteral("\n\n") + m_services.websiteUrl);
    }
    clearSelection();
}

QVariantList BibleScreenLogic::highlightPalette(bool dark)
{
    QVariantList out;
    for (const PaletteEntry &e : kPalette) {
        out.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(e.name)},
                               {QStringLiteral("value"), QString::fromLatin1(e.value)},
                               {QStringLiteral("display"), QString::fromLatin1(dark ? e.darkDisplay : e.lightDisplay)}});
    }
    return out;
}

QVariantMap BibleScreenLogic::verseDecoration(int verse) const
{
    QVariantMap out{{QStringLiteral("highlightColor"), QString()},
                    {QStringLiteral("isBookmarked"), false},
                    {QStringLiteral("note"), QString()},
                    {QStringLiteral("verses"), QVariantList{}},
                    {QStringLiteral("showBookmark"), false},
                    {QStringLiteral("showNote"), false},
                    {QStringLiteral("rangeLabel"), QString()},
                    {QStringLiteral("bookmarkIconWhite"), false},
                    {QStringLiteral("noteIconWhite"), false}};
    if (!m_services.actions)
        return out;
    const auto action = m_services.actions->getActionForVerse(m_currentBook, m_currentChapter, verse);
    if (!action)
        return out;

    QString color = action->highlightColor().value_or(QString());
    if (!color.isEmpty() && !isColorText(color)) {
        logLine(QStringLiteral("Error parsing highlight color: not a #RRGGBB colour: ") + color);
        color.clear();
    }
    QList<int> verses = action->verses();
    std::sort(verses.begin(), verses.end());
    QVariantList versesOut;
    for (int v : verses)
        versesOut.append(v);
    const bool isStart = action->groupStartVerse().value_or(verses.isEmpty() ? verse : verses.first()) == verse;
    const bool bookmarked = action->isBookmarked().value_or(false);
    const QString note = action->note().value_or(QString());

    out[QStringLiteral("highlightColor")] = color;
    out[QStringLiteral("isBookmarked")] = bookmarked;
    out[QStringLiteral("note")] = note;
    out[QStringLiteral("verses")] = versesOut;
    out[QStringLiteral("showBookmark")] = bookmarked && isStart;
    out[QStringLiteral("showNote")] = !note.isEmpty() && isStart;
    if (verses.size() >= 2)
        out[QStringLiteral("rangeLabel")] = QStringLiteral("(%1-%2)").arg(verses.first()).arg(verses.last());
    out[QStringLiteral("bookmarkIconWhite")] = color == QLatin1String(kPurple);
    out[QStringLiteral("noteIconWhite")] = color == QLatin1String(kGreen);
    return out;
}

void BibleScreenLogic::removeBookmarkAt(int verse)
{
    if (m_services.actions)
        m_services.actions->removeBookmarkFromVerse(m_currentBook, m_currentChapter, verse);
}

void BibleScreenLogic::saveEditedNote(int verse, const QString &text)
{
    if (!m_services.actions)
        return;
    const auto action = m_services.actions->getActionForVerse(m_currentBook, m_currentChapter, verse);
    const QList<int> verses = action ? action->verses() : QList<int>{verse};
    const QString note = text.trimmed();
    for (int v : verses) {
        if (note.isEmpty())
            m_services.actions->removeNoteFromVerse(m_currentBook, m_currentChapter, v);
        else
            m_services.actions->applyNoteToVerse(m_currentBook, m_currentChapter, v, note, celebration());
    }
}

void BibleScreenLogic::deleteNoteAt(int verse)
{
    saveEditedNote(verse, QString());
}

// --- Chapter completion ---

bool BibleScreenLogic::chapterCompletionAvailable() const
{
    return m_services.progress && BibleDatabase::getCanonicalIndex(m_currentBook).has_value();
}

bool BibleScreenLogic::currentChapterCompleted() const
{
    const auto index = BibleDatabase::getCanonicalIndex(m_currentBook);
    return m_services.progress && index && m_services.progress->isChapterCompleted(*index, m_currentChapter);
}

void BibleScreenLogic::markCurrentChapterCompleted()
{
    const auto index = BibleDatabase::getCanonicalIndex(m_currentBook);
    if (!m_services.progress || !index)
        return;
    m_services.progress->markChapterCompleted(*index, m_currentChapter);
    const int books = m_services.progress->getCompletedBookCount();
    const std::pair<int, const char *> milestones[] = {
        {1, "book_1"}, {5, "book_5"}, {33, "book_33"}, {50, "book_50"}, {66, "book_all"}};
    for (const auto &[count, id] : milestones) {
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
    m_services.progress->unmarkChapter(*index, m_currentChapter);
    emit completionChanged();
}

// --- Tutorial ---

namespace {
const QString kTutorialSeenKey = QStringLiteral("has_seen_bible_tutorial");
}

bool BibleScreenLogic::hasSeenBibleTutorial() const
{
    return m_services.defaultBox && m_services.defaultBox->read(kTutorialSeenKey).toBool();
}

void BibleScreenLogic::tutorialEnded(bool skipped)
{
    logLine(skipped ? QStringLiteral("Initial Tutorial skipped") : QStringLiteral("Initial Tutorial finished"));
    if (!m_services.defaultBox)
        return;
    m_services.defaultBox->write(kTutorialSeenKey, true);
    emit tutorialSeenChanged();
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
    const QString bookQuery = reference ? reference->book : query;
    QVariantList out;
    for (const QVariantMap &book : BookAbbreviationMatcher::filterBooksByQuery(bookQuery, all)) {
        const int n = std::max(1, book.value(QStringLiteral("chapters")).toInt());
        out.append(QVariantMap{{QStringLiteral("name"), book.value(QStringLiteral("name"))},
                               {QStringLiteral("label"), n == 1 ? QStringLiteral("1 Chapter")
                                                                : QStringLiteral("%1 Chapters").arg(n)}});
    }
    return out;
}

QString BibleScreenLogic::openTypedReference(const QString &text)
{
    const auto reference = PassageReference::parse(text);
    if (!reference)
        return QStringLiteral("Type a book and a chapter, such as John 3:16.");
    const auto books = m_database->getOrderedBooks(translationKey());
    const QStringList matches =
        books ? BookAbbreviationMatcher::filterBookNamesByQuery(reference->book, *books) : QStringList();
    if (matches.isEmpty())
        return QStringLiteral("No book matches \"%1\".").arg(reference->book);
    // Books come in Bible order, so "j 3" means John before Jude.
    const QString book = matches.first();
    const auto chapters = m_database->getChaptersInBook(book, translationKey());
    if (!chapters || !chapters->contains(reference->chapter))
        return QStringLiteral("%1 has no chapter %2.").arg(book).arg(reference->chapter);
    const int verse = reference->verse.value_or(1);
    if (!verseNumbers(book, reference->chapter).contains(verse))
        return QStringLiteral("%1 %2 has no verse %3.").arg(book).arg(reference->chapter).arg(verse);
    openBookChapterVerse(book, reference->chapter, verse, false);
    return {};
}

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
    for (const VerseRow &row : *rows)
        out.append(row.verse);
    return out;
}

// --- Read-aloud controls ---

void BibleScreenLogic::toggleReadAloud()
{
    if (isSpeaking())
        pauseTts();
    else if (isPaused())
        resumeTts();
    else {
        // Listening counts once the engine really speaks: one without a
        // voice or a sound device fails after the request instead.
        m_reportWhenSpeaking = true;
        speakCurrentChapter();
    }
    reportIfSpeaking();
}

void BibleScreenLogic::reportIfSpeaking()
{
    if (!m_reportWhenSpeaking || !isSpeaking())
        return;
    m_reportWhenSpeaking = false;
    reportFirstTime(QStringLiteral("first_tts"));
}

void BibleScreenLogic::stopReadAloud()
{
    if (isSpeaking() || isPaused())
        stopTts();
}

} // namespace tessarine
