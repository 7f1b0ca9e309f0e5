/*
 * Manages the verses a reader has selected and the sheet of actions that opens over them. The
 * selection and the annotations live in the VerseActionProvider, while this class holds the
 * sheet's open state and asks the host for the current place, the verse texts and the celebration
 * callback. A tap toggles a verse and opens or closes the sheet to match; the actions then work on
 * the provider's selection, and its changed signal closes the sheet once nothing is selected. One
 * file-wide pointer records whose sheet opened last, so that it can be closed without knowing the
 * reader.
 */
#include "tessarine/app/ReaderSelection.h"

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/text/VerseMarkup.h"

#include <QVariantMap>

#include <algorithm>

namespace tessarine {

namespace {

// The reader whose selection sheet opened last, whichever reader that is.
QPointer<ReaderSelection> g_mostRecentSheetOwner;

// Counted in characters of the copied text, before the dots are added.
constexpr int kCopiedPreviewLength = 100;

// The value is handed out unchanged in both themes; the theme merely picks which of the two
// display colours goes with it.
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
    {"Green", "#03c93e", "#4CAF50", "#69F0AE"},
    {"Blue", "#059fe1", "#2196F3", "#40C4FF"},
    {"Pink", "#fd35d5", "#E91E63", "#FF4081"},
    {"Orange", "#fd631c", "#FF5722", "#FF9E80"},
    {"Purple", "#8b3bfc", "#9C27B0", "#E040FB"},
    {"Red", "#fd4235", "#F44336", "#FF5252"},
};

// "1-3, 5, 7-8" for 1, 2, 3, 5, 7, 8 (sorted, no repeats).
QString verseRuns(const QList<int> &sorted)
{
    QStringList parts;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        // Stretches j to the end of an unbroken run. For 1, 2, 3, 5 it stops at 3 and gives "1-3",
        // then 5 stands alone.
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        parts << (j > i ? QStringLiteral("%1-%2").arg(sorted[i]).arg(sorted[j]) : QString::number(sorted[i]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

ReaderSelection::ReaderSelection(Host host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
{
}

void ReaderSelection::setProvider(VerseActionProvider *actions, const QString &websiteUrl)
{
    // Drop the old provider's connections first, or its changes would go on closing this sheet and
    // raising messages.
    if (m_actions)
        disconnect(m_actions, nullptr, this, nullptr);
    m_actions = actions;
    m_websiteUrl = websiteUrl;
    if (!m_actions)
        return;
    connect(m_actions, &VerseActionProvider::changed, this, [this] {
        emit annotationsChanged();
        // An action that used up the selection (copy, bookmark, a note, the
        // clear button) takes the sheet with it: an empty sheet would only
        // cover the verses and the buttons under it.
        if (m_sheetOpen && !m_actions->hasSelection())
            closeSheet();
    });
    // What the reader sees must not pass for saved when the disk refused it.
    connect(m_actions, &VerseActionProvider::saveFailed, this, [this](const QString &reason) {
        emit snackbarRequested(QStringLiteral("Not Saved"),
                               QStringLiteral("Your highlights, bookmarks and notes could not be saved (%1). They "
                                              "are kept and saved with your next change.")
                                   .arg(reason));
    });
}

void ReaderSelection::setSheetOpen(bool open)
{
    // Ownership is settled before the early return below, so opening a sheet that is already open
    // still makes it the most recent one. Closing gives up ownership only if it is still held
    // here, and leaves another reader's claim alone.
    if (open)
        g_mostRecentSheetOwner = this;
    else if (g_mostRecentSheetOwner == this)
        g_mostRecentSheetOwner = nullptr;
    if (m_sheetOpen == open)
        return;
    m_sheetOpen = open;
    emit sheetChanged();
}

void ReaderSelection::tap(int verse)
{
    if (!m_actions)
        return;
    const Place place = m_host.place();
    m_actions->toggleVerseSelection(place.book, place.chapter, verse);
    // Untapping the last selected verse closes the sheet; any other tap leaves it open or opens
    // it.
    if (!m_actions->hasSelection())
        closeSheet();
    else
        setSheetOpen(true);
}

bool ReaderSelection::isVerseSelected(int verse) const
{
    if (!m_actions)
        return false;
    const Place place = m_host.place();
    return m_actions->isVerseSelected(place.book, place.chapter, verse);
}

void ReaderSelection::clear()
{
    if (m_actions)
        m_actions->clearSelection();
}

void ReaderSelection::closeSheet()
{
    // With the sheet already closed, the selection is left as it is; use clear to empty it
    // regardless.
    if (!m_sheetOpen)
        return;
    // Mark the sheet closed before clearing. If clearing raises the provider's changed signal, the
    // handler then finds no open sheet and does not come back here.
    setSheetOpen(false);
    clear();
}

void ReaderSelection::closeMostRecentSheet()
{
    if (g_mostRecentSheetOwner)
        g_mostRecentSheetOwner->closeSheet();
}

// Sorting has to come before std::unique, which drops only neighbouring repeats. verseRuns and
// header both rely on the result being ascending and free of repeats.
QList<int> ReaderSelection::sortedSelection() const
{
    if (!m_actions)
        return {};
    QList<int> verses = m_actions->selectedVerses();
    std::sort(verses.begin(), verses.end());
    verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
    return verses;
}

QString ReaderSelection::header() const
{
    const QList<int> verses = sortedSelection();
    if (verses.isEmpty())
        return {};
    if (verses.size() == 1)
        return QStringLiteral("Verse %1 selected").arg(verses.first());
    // Gives the span from lowest to highest: 2, 5 and 9 read "Verses 2-9 selected". The copied
    // text lists the exact runs instead.
    return QStringLiteral("Verses %1-%2 selected").arg(verses.first()).arg(verses.last());
}

QString ReaderSelection::selectedVersesText() const
{
    const QList<int> verses = sortedSelection();
    if (verses.isEmpty())
        return {};
    const Place place = m_host.place();
    // The first line is the reference, such as "Genesis 1:1-3, 5 KJV"; one numbered line per verse
    // follows.
    QStringList lines{
        QStringLiteral("%1 %2:%3 %4").arg(place.book).arg(place.chapter).arg(verseRuns(verses), place.translationKey)};
    for (int verse : verses)
        lines << QStringLiteral("%1: %2").arg(verse).arg(VerseMarkup::cleanForCopy(m_host.verseText(verse)));
    return lines.join(QLatin1Char('\n'));
}

void ReaderSelection::bookmark()
{
    if (!m_actions)
        return;
    m_actions->applyBookmarkToSelection(m_host.celebration());
    m_host.reportFirstTime(QStringLiteral("first_bookmark"));
}

void ReaderSelection::highlight(const QString &color)
{
    if (!m_actions)
        return;
    // An empty colour is passed on as no colour at all, and earns no first-highlight report below.
    m_actions->applyHighlightToSelection(color.isEmpty() ? std::nullopt : std::optional<QString>(color),
                                         m_host.celebration());
    // Closing clears the selection, so it must come after the highlight has been applied to it.
    closeSheet();
    if (!color.isEmpty())
        m_host.reportFirstTime(QStringLiteral("first_highlight"));
}

// A note of nothing but white space is ignored. The first-note report is reserved for the save
// button, so a note that arrives by another way is stored without it.
void ReaderSelection::addNote(const QString &text, bool fromSaveButton)
{
    const QString note = text.trimmed();
    if (!m_actions || note.isEmpty())
        return;
    if (fromSaveButton)
        m_host.reportFirstTime(QStringLiteral("first_note"));
    m_actions->applyNoteToSelection(note, m_host.celebration());
}

void ReaderSelection::copy()
{
    const QString text = selectedVersesText();
    if (!text.isEmpty()) {
        // A text of 250 characters is previewed as its first 100 and three dots; the clipboard
        // still gets it whole, with the website address after a blank line.
        const QString preview =
            text.size() > kCopiedPreviewLength ? text.left(kCopiedPreviewLength) + QStringLiteral("...") : text;
        emit snackbarRequested(QStringLiteral("Copied!"), preview);
        m_host.reportFirstTime(QStringLiteral("first_copy"));
        emit clipboardRequested(text + QStringLiteral("\n\n") + m_websiteUrl);
    }
    // Runs even when there was nothing to copy. The provider's changed signal then takes the sheet
    // down.
    clear();
}

VerseDecoration ReaderSelection::decoration(int verse) const
{
    const Place place = m_host.place();
    return decorationAt(place.book, place.chapter, verse);
}

VerseDecoration ReaderSelection::decorationAt(const QString &book, int chapter, int verse) const
{
    if (!m_actions)
        return {};
    return VerseDecoration::of(m_actions->getActionForVerse(book, chapter, verse), verse);
}

void ReaderSelection::removeBookmarkAt(int verse)
{
    if (!m_actions)
        return;
    const Place place = m_host.place();
    m_actions->removeBookmarkFromVerse(place.book, place.chapter, verse);
}

// Editing a note on one verse edits it for every verse of the same action, and an emptied text
// removes it from each of them.
void ReaderSelection::saveEditedNote(int verse, const QString &text)
{
    if (!m_actions)
        return;
    const Place place = m_host.place();
    const auto action = m_actions->getActionForVerse(place.book, place.chapter, verse);
    // The verse list is held as its own copy, so the loop does not depend on the action while the
    // calls below change the annotations. A verse without an action stands for itself.
    const QList<int> verses = action ? action->verses() : QList<int>{verse};
    const QString note = text.trimmed();
    for (int v : verses) {
        if (note.isEmpty())
            m_actions->removeNoteFromVerse(place.book, place.chapter, v);
        else
            m_actions->applyNoteToVerse(place.book, place.chapter, v, note, m_host.celebration());
    }
}

QVariantList ReaderSelection::highlightPalette(bool dark)
{
    QVariantList out;
    for (const PaletteEntry &e : kPalette) {
        out.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(e.name)},
                               {QStringLiteral("value"), QString::fromLatin1(e.value)},
                               {QStringLiteral("display"), QString::fromLatin1(dark ? e.darkDisplay : e.lightDisplay)}});
    }
    return out;
}

} // namespace tessarine
