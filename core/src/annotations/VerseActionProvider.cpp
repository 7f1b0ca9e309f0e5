/*
 * Keeps the reader's highlights, bookmarks, notes and tags in memory, changes them for the
 * selected verses and saves them to the key-value box. m_entries holds the records in store order,
 * m_memberTexts caches their JSON at the same positions, m_index maps a key to its position, and
 * m_byChapter is rebuilt when next read. store and remove keep these in step, so single records
 * are changed through them. An operation changes records, saves, counts where a milestone applies,
 * and then emits changed(); the save must come before the count. Loading happens in the
 * constructor and leaves out records it cannot read.
 */
#include "tessarine/annotations/VerseActionProvider.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/chat/OrderedJson.h"
#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Clock.h"
#include "tessarine/util/Log.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace tessarine {
namespace {

const QString kActionsKey = QStringLiteral("actions");
// Earlier builds kept the store order beside a sorted "actions" as this list
// of record keys; it is still read, and dropped by the next save.
const QString kActionsOrderKey = QStringLiteral("actions_order");
const QString kAllTagsKey = QStringLiteral("all_tags");

// Compared with >=, so the reporter is told again at each later change that finds 50 or more; the
// report is not limited to the step from 49 to 50.
constexpr int kMilestone = 50;

QJsonObject storedActions(const KeyValueBox *box)
{
    if (!box)
        return {};
    const QJsonValue value = box->read(kActionsKey);
    return value.isObject() ? value.toObject() : QJsonObject();
}

// Counts the raw JSON without fromJson, so a record that would be refused on loading can still
// count here; values that are not objects do not.
template<typename Pred>
int countStored(const KeyValueBox *box, Pred pred)
{
    const QJsonObject actions = storedActions(box);
    int count = 0;
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it) {
        if (it.value().isObject() && pred(it.value().toObject()))
            ++count;
    }
    return count;
}

bool covers(const VerseAction &action, const QString &book, int chapter, int verse)
{
    return action.chapter() == chapter && action.book() == book && action.verses().contains(verse);
}

// Needs a record with at least one verse, as min_element of an empty list must not be
// dereferenced; callers pass records that cover a verse.
int markerVerse(const VerseAction &action)
{
    if (action.groupStartVerse())
        return *action.groupStartVerse();
    return *std::min_element(action.verses().cbegin(), action.verses().cend());
}

} // namespace

VerseActionProvider::VerseActionProvider(KeyValueBox *verseActionsBox, BibleDatabase *db, ActionReporter *reporter,
                                         Clock *clock, QObject *parent, std::optional<StoredRecords> readBefore)
    : QObject(parent), m_box(verseActionsBox), m_db(db), m_reporter(reporter), m_clock(clock)
{
    loadFromStorage(std::move(readBefore));
    loadGlobalTags();
    if (m_box) {
        // The box reports from its writer thread; these land on ours.
        connect(m_box, &KeyValueBox::persisted, this, [this] { setLastSaveError(QString()); });
        // A failed write does not undo the change in memory. The error text stays until a later
        // write succeeds, while saveFailed goes out for each failure.
        connect(m_box, &KeyValueBox::persistFailed, this, [this](const QString &reason) {
            logLine(QStringLiteral("Error saving verse actions: ") + reason);
            setLastSaveError(reason);
            emit saveFailed(reason);
        });
    }
}

VerseActionProvider::~VerseActionProvider() = default;

// --- Selection ---

void VerseActionProvider::toggleVerseSelection(const QString &book, int chapter, int verse)
{
    if (!m_selectedBook || !m_selectedChapter) {
        m_selectedBook = book;
        m_selectedChapter = chapter;
        m_selectedVerses = {verse};
    } else if (*m_selectedBook == book && *m_selectedChapter == chapter) {
        // Taking off the last verse leaves book and chapter set with an empty list, which is why
        // the operations also test the list. Verses stay in the order they were added, so group
        // operations sort a copy.
        if (!m_selectedVerses.removeOne(verse))
            m_selectedVerses.append(verse);
    } else {
        // A selection cannot span chapters, so a verse from elsewhere starts a new one: {3, 5} in
        // John 3 followed by verse 1 of John 4 leaves {1}.
        m_selectedBook = book;
        m_selectedChapter = chapter;
        m_selectedVerses = {verse};
    }
    emit changed();
}

bool VerseActionProvider::isVerseSelected(const QString &book, int chapter, int verse) const
{
    return m_selectedBook == book && m_selectedChapter == chapter && m_selectedVerses.contains(verse);
}

void VerseActionProvider::clearSelection()
{
    resetSelection();
    emit changed();
}

// Emits nothing, so that an operation can clear the selection and announce everything with one
// changed().
void VerseActionProvider::resetSelection()
{
    m_selectedBook.reset();
    m_selectedChapter.reset();
    m_selectedVerses.clear();
}

// --- Operations on the selection ---

void VerseActionProvider::applyHighlightToSelection(const std::optional<QString> &color,
                                                    const BadgeCallback &onUnlocked)
{
    if (!m_selectedBook || !m_selectedChapter || m_selectedVerses.isEmpty()) {
        logLine(QStringLiteral("applyHighlightToSelection: No valid selection"));
        return;
    }
    const QString book = *m_selectedBook;
    const int chapter = *m_selectedChapter;
    // An empty colour would make a record that is empty yet counted as a
    // highlight; it means "no highlight" everywhere else, so it removes.
    const bool setting = color && !color->isEmpty();
    const QString active = setting ? activeTranslationKey() : QString();

    // Colours go on one record per verse, even when a group record already covers it: choosing 16
    // and 17 makes or updates "John|3|16" and "John|3|17" and leaves "John|3|16,17" alone.
    for (int verse : std::as_const(m_selectedVerses)) {
        const QString key = generateKey(book, chapter, {verse});
        const VerseAction *existing = find(key);
        if (setting) {
            const QString text = verseTextForAction(book, chapter, verse);
            // Colouring again also brings the saved text and translation key up to date with the
            // active translation; bookmark, note and tags are carried over.
            const VerseAction base = existing
                ? existing->withTranslationKey(active).withSavedVerseText(text)
                : VerseAction(book, chapter, {verse}, {.savedVerseText = text, .translationKey = active});
            store(key, base.withHighlightColor(*color));
        } else if (existing) {
            storeOrRemove(key, existing->withHighlightColor(std::nullopt));
        }
    }

    // One save for the whole selection, and before the count, which may be taken from the box.
    saveToStorage();
    if (getHighlightCount() >= kMilestone)
        report(QStringLiteral("highlights_50"), onUnlocked);
    resetSelection();
    emit changed();
}

void VerseActionProvider::applyBookmarkToSelection(const BadgeCallback &onUnlocked)
{
    if (!m_selectedBook || !m_selectedChapter || m_selectedVerses.isEmpty())
        return;
    const QString book = *m_selectedBook;
    const int chapter = *m_selectedChapter;
    QList<int> verses = m_selectedVerses;
    std::sort(verses.begin(), verses.end());

    if (verses.size() == 1) {
        const int verse = verses.first();
        // Only the verse's own record decides the toggle. If just a group record holds the
        // bookmark, the verse counts as not bookmarked: it is split out of the group and gets a
        // bookmark of its own.
        const VerseAction *own = find(generateKey(book, chapter, {verse}));
        const bool bookmarked = own && own->hasBookmark();
        applyBookmarkToVerse(book, chapter, verse, !bookmarked, onUnlocked);
        clearSelection();
        return;
    }

    // Several verses form one record whose key is the exact set, so {16, 17} and {16, 17, 18} are
    // toggled independently.
    const QString key = generateKey(book, chapter, verses);
    const VerseAction *existing = find(key);
    if (!existing || !existing->hasBookmark()) {
        const VerseAction base = existing ? *existing : newRecord(book, chapter, verses);
        store(key, base.withIsBookmarked(true).withGroupStartVerse(verses.first()));
    } else {
        // Turning the bookmark off keeps the record while it still has a colour, note or tags;
        // otherwise it goes.
        storeOrRemove(key, existing->withIsBookmarked(false));
    }
    saveToStorage();
    resetSelection();
    emit changed();
}

void VerseActionProvider::applyNoteToSelection(const QString &note, const BadgeCallback &onUnlocked)
{
    if (!m_selectedBook || !m_selectedChapter || m_selectedVerses.isEmpty())
        return;
    const QString book = *m_selectedBook;
    const int chapter = *m_selectedChapter;
    QList<int> verses = m_selectedVerses;
    std::sort(verses.begin(), verses.end());

    if (verses.size() == 1) {
        applyNoteToVerse(book, chapter, verses.first(), note, onUnlocked);
        clearSelection();
        return;
    }

    const QString key = generateKey(book, chapter, verses);
    const VerseAction *existing = find(key);
    if (!note.isEmpty()) {
        const VerseAction base = existing ? *existing : newRecord(book, chapter, verses);
        store(key, base.withNote(note).withGroupStartVerse(verses.first()));
    } else if (existing) {
        storeOrRemove(key, existing->withNote(std::nullopt));
    }
    saveToStorage();
    resetSelection();
    emit changed();
}

// --- Operations on one verse ---

void VerseActionProvider::applyBookmarkToVerse(const QString &book, int chapter, int verse, bool bookmarked,
                                               const BadgeCallback &onUnlocked)
{
    // splitVerseOut has taken the verse's own record out of the store, so both branches must put
    // it back or its colour, note and tags are lost. Groups that covered the verse have shrunk,
    // and keep their bookmark for the verses left.
    const std::optional<VerseAction> own = splitVerseOut(book, chapter, verse);
    const QString key = generateKey(book, chapter, {verse});
    if (bookmarked) {
        const VerseAction base = own ? *own : newRecord(book, chapter, {verse});
        store(key, base.withIsBookmarked(true));
        saveToStorage();
        if (getBookmarkCount() >= kMilestone)
            report(QStringLiteral("bookmarks_50"), onUnlocked);
    } else {
        if (own)
            storeOrRemove(key, own->withIsBookmarked(false));
        saveToStorage();
    }
    emit changed();
}

void VerseActionProvider::applyNoteToVerse(const QString &book, int chapter, int verse, const QString &note,
                                           const BadgeCallback &onUnlocked)
{
    // Same pattern as applyBookmarkToVerse: the own record is out of the store until stored again.
    // A group's note stays with the remaining verses and is not copied to this one.
    const std::optional<VerseAction> own = splitVerseOut(book, chapter, verse);
    const QString key = generateKey(book, chapter, {verse});
    if (!note.isEmpty()) {
        const VerseAction base = own ? *own : newRecord(book, chapter, {verse});
        store(key, base.withNote(note));
    } else if (own) {
        storeOrRemove(key, own->withNote(std::nullopt));
    }
    saveToStorage();
    if (getNoteCount() >= kMilestone)
        report(QStringLiteral("notes_50"), onUnlocked);
    emit changed();
}

void VerseActionProvider::removeHighlightFromVerse(const QString &book, int chapter, int verse)
{
    // Looks at the single-verse key alone, the place applyHighlightToSelection puts colours; a
    // colour held by a group record stays.
    const QString key = generateKey(book, chapter, {verse});
    if (const VerseAction *own = find(key))
        storeOrRemove(key, own->withHighlightColor(std::nullopt));
    saveToStorage();
    emit changed();
}

void VerseActionProvider::removeBookmarkFromVerse(const QString &book, int chapter, int verse)
{
    // Unlike applyBookmarkToVerse with false, this does not split: a bookmark on {16, 17, 18}
    // removed through verse 17 is gone for all three. Matches are copied first, because
    // storeOrRemove may delete from m_entries while it is being walked.
    QList<Entry> bookmarked;
    for (const Entry &e : std::as_const(m_entries)) {
        if (covers(e.second, book, chapter, verse) && e.second.hasBookmark())
            bookmarked.append(e);
    }
    for (const auto &[key, action] : std::as_const(bookmarked))
        storeOrRemove(key, action.withIsBookmarked(false));
    saveToStorage();
    emit changed();
}

void VerseActionProvider::removeNoteFromVerse(const QString &book, int chapter, int verse)
{
    QList<Entry> noted;
    for (const Entry &e : std::as_const(m_entries)) {
        if (covers(e.second, book, chapter, verse) && e.second.hasNote())
            noted.append(e);
    }
    for (const auto &[key, action] : std::as_const(noted))
        storeOrRemove(key, action.withNote(std::nullopt));
    saveToStorage();
    emit changed();
}

// Takes the verse out of every record that covers it and returns its own record, no longer stored;
// the caller must store it again. Splitting 16 from {16, 17, 18} leaves {17, 18} under
// "John|3|17,18" and returns nothing unless a record for 16 alone existed.
std::optional<VerseAction> VerseActionProvider::splitVerseOut(const QString &book, int chapter, int verse)
{
    QList<Entry> covering;
    for (const Entry &e : std::as_const(m_entries)) {
        if (covers(e.second, book, chapter, verse))
            covering.append(e);
    }
    // Everything covering the verse leaves first, so a remainder stored below
    // can never be split again in the same pass.
    for (const Entry &e : std::as_const(covering))
        remove(e.first);

    std::optional<VerseAction> own;
    for (const auto &[key, action] : std::as_const(covering)) {
        QList<int> remaining = action.verses();
        remaining.removeAll(verse);
        if (remaining.isEmpty()) {
            // The verse's own record (a record listing only this verse twice
            // counts as one too).
            const VerseAction single = action.isSingleVerse(verse) ? action : action.withVerses({verse});
            own = own ? mergeColliding(*own, single) : single;
            continue;
        }
        // withVerses keeps the old group start, which may be the verse just removed, so it is set
        // anew: taking 16 out of {16, 17, 18} moves it to 17.
        const VerseAction rest = action.withVerses(remaining).withGroupStartVerse(remaining.first());
        // The remainder may meet a record already stored under its key, such as {17} left from
        // {16, 17} beside an own record for 17; merging keeps both contents.
        storeMerging(generateKey(book, chapter, remaining), rest);
    }
    return own;
}

void VerseActionProvider::storeMerging(const QString &key, const VerseAction &action)
{
    const VerseAction *existing = find(key);
    if (!existing) {
        store(key, action);
        return;
    }
    // With two different colours the merge must drop one the reader chose, so the loss is logged.
    if (existing->hasHighlight() && action.hasHighlight() && existing->highlightColor() != action.highlightColor()) {
        logLine(QStringLiteral("⚠️ Records met under %1: kept highlight %2, dropped %3")
                    .arg(key, *existing->highlightColor(), *action.highlightColor()));
    }
    store(key, mergeColliding(*existing, action));
}

// Keeps everything both records hold: a bookmark on either, both notes (one
// after the other when they differ), every tag, the existing record's colour
// (or the incoming one when it has none), its captured text, and the
// earliest group start.
VerseAction VerseActionProvider::mergeColliding(const VerseAction &existing, const VerseAction &incoming)
{
    VerseAction::Fields f;

    // Tests hasHighlight and not mere presence, so an empty colour on the existing record does not
    // push out a real one from the incoming record.
    if (existing.hasHighlight() || !incoming.hasHighlight())
        f.highlightColor = existing.highlightColor() ? existing.highlightColor() : incoming.highlightColor();
    else
        f.highlightColor = incoming.highlightColor();

    if (existing.hasBookmark() || incoming.hasBookmark())
        f.isBookmarked = true;
    else if (existing.isBookmarked() || incoming.isBookmarked())
        f.isBookmarked = false;

    if (existing.hasNote() && incoming.hasNote() && *existing.note() != *incoming.note())
        f.note = *existing.note() + QStringLiteral("\n\n") + *incoming.note();
    else if (existing.hasNote())
        f.note = existing.note();
    else if (incoming.hasNote())
        f.note = incoming.note();
    else
        f.note = existing.note() ? existing.note() : incoming.note();

    if (existing.tags() || incoming.tags()) {
        QStringList tags = existing.tags().value_or(QStringList());
        for (const QString &tag : incoming.tags().value_or(QStringList())) {
            if (!tags.contains(tag))
                tags.append(tag);
        }
        f.tags = std::move(tags);
    }

    f.updatedAt = existing.updatedAt();
    if (incoming.updatedAt() && (!f.updatedAt || *incoming.updatedAt() > *f.updatedAt))
        f.updatedAt = incoming.updatedAt();

    f.groupStartVerse = existing.groupStartVerse();
    if (incoming.groupStartVerse() && (!f.groupStartVerse || *incoming.groupStartVerse() < *f.groupStartVerse))
        f.groupStartVerse = incoming.groupStartVerse();

    // Text and translation key come from the same record, since a text paired with another
    // record's key would be mislabelled.
    const VerseAction &textSource = existing.savedVerseText() ? existing : incoming;
    f.savedVerseText = textSource.savedVerseText();
    f.translationKey = textSource.translationKey();

    return VerseAction(incoming.book(), incoming.chapter(), incoming.verses(), std::move(f));
}

// --- Reading records ---

const QList<qsizetype> &VerseActionProvider::chapterEntries(const QString &book, int chapter) const
{
    // Rebuilt on the first read after a store, a remove or a clear, in one pass over all records,
    // so a run of changes pays for it once. The positions it holds go stale with the next remove.
    if (m_byChapterStale) {
        m_byChapter.clear();
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_byChapter[{m_entries.at(i).second.book(), m_entries.at(i).second.chapter()}].append(i);
        m_byChapterStale = false;
    }
    static const QList<qsizetype> none;
    const auto it = m_byChapter.constFind({book, chapter});
    return it == m_byChapter.constEnd() ? none : *it;
}

std::optional<VerseAction> VerseActionProvider::getActionForVerse(const QString &book, int chapter,
                                                                  int verse) const
{
    // Pointers into m_entries, usable because nothing below stores or removes. The result is a
    // combined view: it has no tags, saved text or translation key, and its verses may match no
    // stored record's key.
    QList<const VerseAction *> covering;
    const VerseAction *primary = nullptr;
    for (const qsizetype position : chapterEntries(book, chapter)) {
        const Entry &e = m_entries.at(position);
        if (!covers(e.second, book, chapter, verse))
            continue;
        covering.append(&e.second);
        if (!primary && e.second.isSingleVerse(verse))
            primary = &e.second;
    }
    if (covering.isEmpty())
        return std::nullopt;

    QList<int> verses;
    std::optional<QString> color;
    std::optional<bool> bookmarked;
    std::optional<QString> note;
    std::optional<QDateTime> updatedAt;
    QList<int> markers;

    if (primary) {
        verses = primary->verses();
        if (primary->hasHighlight())
            color = primary->highlightColor();
        bookmarked = primary->isBookmarked();
        if (primary->hasNote())
            note = primary->note();
        updatedAt = primary->updatedAt();
        if (primary->hasBookmark() || primary->hasNote())
            markers.append(markerVerse(*primary));
    }
    for (const VerseAction *action : std::as_const(covering)) {
        if (action == primary)
            continue;
        verses += action->verses();
        if (!color && action->hasHighlight())
            color = action->highlightColor();
        // Tests whether a value is set, not whether it is true: a false in the verse's own record
        // is kept over a group's bookmark.
        if (!bookmarked && action->hasBookmark())
            bookmarked = true;
        if (!note && action->hasNote())
            note = action->note();
        if (action->hasBookmark() || action->hasNote())
            markers.append(markerVerse(*action));
        if (action->updatedAt() && (!updatedAt || *action->updatedAt() > *updatedAt))
            updatedAt = action->updatedAt();
    }

    std::sort(verses.begin(), verses.end());
    verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
    // A verse 17 coloured on its own and also inside a noted group {16, 17, 18} gets group start
    // 16 from the group. Records with only a colour add no marker; if there are no markers, the
    // smallest verse counts.
    int groupStart = verse;
    if (!markers.isEmpty())
        groupStart = *std::min_element(markers.cbegin(), markers.cend());
    else if (!verses.isEmpty())
        groupStart = verses.first();

    return VerseAction(book, chapter, std::move(verses),
                       {.highlightColor = color,
                        .isBookmarked = bookmarked,
                        .note = note,
                        .updatedAt = updatedAt,
                        .groupStartVerse = groupStart});
}

std::optional<VerseAction> VerseActionProvider::actionForKey(const QString &key) const
{
    const VerseAction *action = find(key);
    return action ? std::optional(*action) : std::nullopt;
}

// --- Writing records ---

void VerseActionProvider::updateAction(const VerseAction &action)
{
    // Replaces whatever the key held, without merging. The key is derived from the record's
    // verses, so a record with changed verses lands under a new key and the old one stays.
    store(generateKey(action.book(), action.chapter(), action.verses()), action);
    saveToStorage();
    emit changed();
}

void VerseActionProvider::setActionTags(const VerseAction &action, const QStringList &tags)
{
    const Clock &clock = m_clock ? *m_clock : Clock::system();
    updateAction(action.withTags(tags).withUpdatedAt(clock.now()));
}

// Replaces every record; global tags are left alone. Keys are used as given, and one that repeats
// keeps its first place with its last record.
void VerseActionProvider::importActions(const QList<Entry> &entries)
{
    m_entries.clear();
    m_memberTexts.clear();
    m_byChapterStale = true;
    m_index.clear();
    for (const auto &[key, action] : entries)
        store(key, action);
    saveToStorage();
    emit changed();
}

void VerseActionProvider::clearAllActions()
{
    m_entries.clear();
    m_memberTexts.clear();
    m_byChapterStale = true;
    m_index.clear();
    saveToStorage();
    emit changed();
}

void VerseActionProvider::saveToStorage()
{
    if (!m_box) {
        logLine(QStringLiteral("Error saving verse actions: no verse_actions box"));
        return;
    }
    // Written as text: "actions" keeps the store order and each record its
    // documented key order on disk.
    qsizetype size = 2;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Empty means not rendered since the last change; a rendered member holds at least a
        // colon, so it is not empty. Changing one record among thousands thus serialises one and
        // joins the rest.
        QByteArray &member = m_memberTexts[i];
        if (member.isEmpty()) {
            const auto &[key, action] = m_entries.at(i);
            member = OrderedJson::value(key) + ':' + action.toJsonText();
        }
        // One byte for the comma: members of 10 and 20 bytes reserve 2 + 11 + 21 = 34 for a text
        // of 33.
        size += member.size() + 1;
    }
    QByteArray actions;
    actions.reserve(size);
    actions += '{';
    for (qsizetype i = 0; i < m_memberTexts.size(); ++i) {
        if (i > 0)
            actions += ',';
        actions += m_memberTexts.at(i);
    }
    actions += '}';
    m_box->writeSerializedJsonText(kActionsKey, actions);
    m_savedText = actions;
    // The text now carries the order itself; an old list left behind would be put first on the
    // next load and undo it.
    m_box->remove(kActionsOrderKey);
    // Every record, a few megabytes with thousands of them: built only for
    // a log that is read.
    if (logging())
        logLine(QStringLiteral("SAVED VERSE ACTIONS JSON: ") + QString::fromUtf8(actions));
}

// Uses the box passed in and no provider state, so it can run before a provider exists. The raw
// text goes along so that loadFromStorage can tell whether the records are still current.
VerseActionProvider::StoredRecords VerseActionProvider::readStoredRecords(const KeyValueBox *box)
{
    StoredRecords read;
    if (!box)
        return read;
    read.text = box->readJsonText(kActionsKey);
    const QJsonValue stored = box->read(kActionsKey);
    if (!stored.isObject()) {
        read.unreadable = !stored.isNull();
        return read;
    }
    const QJsonObject actions = stored.toObject();

    // An earlier build's order list first; keys it does not list follow in
    // the order the document holds them.
    QStringList keys;
    QSet<QString> listed;
    for (const QJsonValue &key : box->read(kActionsOrderKey).toArray()) {
        const QString k = key.toString();
        // Entries that name no stored record, repeat or are not text are skipped. With records a,
        // b, c and the list b, x, b the order becomes b, a, c.
        if (key.isString() && actions.contains(k) && !listed.contains(k)) {
            keys.append(k);
            listed.insert(k);
        }
    }
    QStringList documentOrder = OrderedJson::objectKeys(read.text);
    if (documentOrder.size() != actions.size())
        documentOrder += actions.keys(); // only when the text could not be read
    for (const QString &key : std::as_const(documentOrder)) {
        if (!listed.contains(key)) {
            keys.append(key);
            listed.insert(key);
        }
    }

    // A record that cannot be read is left out and the rest load: one bad
    // record must not cost the reader every note after it.
    read.entries.reserve(keys.size());
    for (const QString &key : std::as_const(keys)) {
        const QJsonValue value = actions.value(key);
        Result<VerseAction> action = value.isObject() ? VerseAction::fromJson(value.toObject())
                                                      : Result<VerseAction>::error(QStringLiteral("not an object"));
        if (action)
            read.entries.append({key, std::move(action).value()});
        else
            read.skipped.append(QStringLiteral("record %1: %2").arg(key, action.message()));
    }
    return read;
}

void VerseActionProvider::loadFromStorage(std::optional<StoredRecords> readBefore)
{
    if (!m_box)
        return;
    // Records read ahead on another thread count only if the box still
    // holds the text they were read from.
    StoredRecords read = readBefore && readBefore->text == m_box->readJsonText(kActionsKey)
                             ? std::move(*readBefore)
                             : readStoredRecords(m_box);
    // The store stays empty, and the next save would overwrite the document, hence the copy.
    if (read.unreadable) {
        logLine(QStringLiteral("Error loading verse actions: \"actions\" is not an object"));
        keepStoredDocument(QStringLiteral("Every verse action record"));
        return;
    }
    m_entries.clear();
    m_memberTexts.clear();
    m_byChapterStale = true;
    m_index.clear();
    m_entries.reserve(read.entries.size());
    m_memberTexts.reserve(read.entries.size());
    m_index.reserve(read.entries.size());
    // Keys are taken as stored, not generated again. m_savedText is set by saving alone, so the
    // counts read the box until the first save.
    for (Entry &entry : read.entries)
        store(entry.first, std::move(entry.second));
    // Saving writes only what loaded, so the document as it is is kept
    // aside first.
    for (const QString &problem : std::as_const(read.skipped))
        logLine(QStringLiteral("Error loading verse actions: %1; skipped").arg(problem));
    if (!read.skipped.isEmpty())
        keepStoredDocument(
            QStringLiteral("Verse action records that could not be read (%1)").arg(read.skipped.size()));
}

void VerseActionProvider::keepStoredDocument(const QString &why)
{
    m_box->keepOriginalBeforeNextWrite();
    logLine(QStringLiteral("⚠️ %1 left out; the stored document is copied aside before it is next saved").arg(why));
}

// --- Global tags ---

void VerseActionProvider::addGlobalTag(const QString &tag)
{
    // Compared exactly, case included, after trimming: " Grace " is dropped when "Grace" exists,
    // while "grace" is added.
    const QString trimmed = tag.trimmed();
    if (trimmed.isEmpty() || m_globalTags.contains(trimmed))
        return;
    m_globalTags.append(trimmed);
    saveGlobalTags();
    emit changed();
}

void VerseActionProvider::removeGlobalTag(const QString &tag)
{
    m_globalTags.removeAll(tag);
    saveGlobalTags();
    emit changed();
}

void VerseActionProvider::saveGlobalTags()
{
    if (!m_box) {
        logLine(QStringLiteral("Error saving global tags: no verse_actions box"));
        return;
    }
    m_box->write(kAllTagsKey, QJsonArray::fromStringList(m_globalTags));
}

void VerseActionProvider::loadGlobalTags()
{
    if (!m_box)
        return;
    const QJsonValue stored = m_box->read(kAllTagsKey);
    if (!stored.isArray())
        return;
    QStringList tags;
    for (const QJsonValue &tag : stored.toArray()) {
        // One value that is not text drops all global tags, unlike records, which are skipped
        // singly; the document is kept aside, because the next save of the tags writes a new list.
        if (!tag.isString()) {
            logLine(QStringLiteral("Error loading global tags: \"all_tags\" holds a value that is not a string"));
            m_globalTags.clear();
            keepStoredDocument(QStringLiteral("The global tags"));
            return;
        }
        if (!tags.contains(tag.toString()))
            tags.append(tag.toString());
    }
    m_globalTags = std::move(tags);
}

// --- Counts ---

int VerseActionProvider::getNoteCount() const
{
    if (!boxHoldsRecords())
        return countNotes(m_box);
    // Same rule as countNotes: a note of blanks is not counted, although hasNote says yes to it.
    // The two must agree, or the count would jump with the source used.
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry &entry) {
        return entry.second.note().has_value() && !entry.second.note()->trimmed().isEmpty();
    }));
}

int VerseActionProvider::getBookmarkCount() const
{
    if (!boxHoldsRecords())
        return countBookmarks(m_box);
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry &entry) { return entry.second.isBookmarked().value_or(false); }));
}

int VerseActionProvider::getHighlightCount() const
{
    if (!boxHoldsRecords())
        return countHighlights(m_box);
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                             [](const Entry &entry) { return entry.second.highlightColor().has_value(); }));
}

bool VerseActionProvider::boxHoldsRecords() const
{
    // Memory may answer a count only while the box still holds the text last saved from it. Before
    // the first save, or when the box holds another text, the counts read the box instead.
    return m_box && !m_savedText.isNull() && m_box->readJsonText(kActionsKey) == m_savedText;
}

int VerseActionProvider::countNotes(const KeyValueBox *box)
{
    return countStored(box, [](const QJsonObject &record) {
        const QJsonValue note = record.value(QStringLiteral("note"));
        return note.isString() && !note.toString().trimmed().isEmpty();
    });
}

int VerseActionProvider::countBookmarks(const KeyValueBox *box)
{
    return countStored(box, [](const QJsonObject &record) {
        const QJsonValue bookmarked = record.value(QStringLiteral("isBookmarked"));
        return bookmarked.isBool() && bookmarked.toBool();
    });
}

int VerseActionProvider::countHighlights(const KeyValueBox *box)
{
    return countStored(box, [](const QJsonObject &record) {
        const QJsonValue color = record.value(QStringLiteral("highlightColor"));
        return !color.isNull() && !color.isUndefined();
    });
}

// --- Helpers ---

QString VerseActionProvider::generateKey(const QString &book, int chapter, const QList<int> &verses)
{
    // Sorting makes the key independent of the order given: {17, 16} and {16, 17} both give
    // "John|3|16,17". Repeats are kept, so {16, 16} has a key of its own.
    QList<int> sorted = verses;
    std::sort(sorted.begin(), sorted.end());
    QStringList numbers;
    numbers.reserve(sorted.size());
    for (int v : std::as_const(sorted))
        numbers.append(QString::number(v));
    return book + u'|' + QString::number(chapter) + u'|' + numbers.join(u',');
}

QString VerseActionProvider::activeTranslationKey() const
{
    return m_db ? m_db->getActiveTranslationKey() : QStringLiteral("KJV");
}

QString VerseActionProvider::verseTextForAction(const QString &book, int chapter, int verse) const
{
    if (!m_db) {
        logLine(QStringLiteral("Failed to fetch verse text for action: no Bible database"));
        return {};
    }
    // A failed lookup is logged and gives empty text; the highlight, bookmark or note is still
    // stored.
    const Result<QString> text = m_db->getVerseText(book, chapter, verse, m_db->getActiveTranslationKey());
    if (!text) {
        logLine(QStringLiteral("Failed to fetch verse text for action: ") + text.message());
        return {};
    }
    return *text;
}

QString VerseActionProvider::combinedVerseText(const QString &book, int chapter, const QList<int> &verses) const
{
    QString combined;
    for (int verse : verses) {
        const QString text = verseTextForAction(book, chapter, verse);
        if (!text.isEmpty())
            combined += text + u' ';
    }
    return combined.trimmed();
}

// Expects sorted verses, as the first becomes the group start. The record is still empty in the
// sense of isEmpty, so the caller adds a bookmark or note before storing it.
VerseAction VerseActionProvider::newRecord(const QString &book, int chapter, const QList<int> &sortedVerses) const
{
    const QString text = sortedVerses.size() == 1 ? verseTextForAction(book, chapter, sortedVerses.first())
                                                  : combinedVerseText(book, chapter, sortedVerses);
    return VerseAction(book, chapter, sortedVerses,
                       {.groupStartVerse = sortedVerses.isEmpty() ? std::nullopt : std::optional(sortedVerses.first()),
                        .savedVerseText = text,
                        .translationKey = activeTranslationKey()});
}

void VerseActionProvider::setLastSaveError(const QString &error)
{
    // Each successful write reports an empty text, so without this test the signal would go out
    // after every save.
    if (m_lastSaveError == error)
        return;
    m_lastSaveError = error;
    emit saveStatusChanged();
}

void VerseActionProvider::report(const QString &actionId, const BadgeCallback &onUnlocked)
{
    if (m_reporter)
        m_reporter->markActionCompleted(actionId, onUnlocked);
}

// --- Record map ---

const VerseAction *VerseActionProvider::find(const QString &key) const
{
    // The pointer leads into m_entries and is good only until the next store or remove; callers
    // copy what they need first.
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? nullptr : &m_entries.at(*it).second;
}

void VerseActionProvider::store(const QString &key, VerseAction action)
{
    const auto it = m_index.constFind(key);
    m_byChapterStale = true;
    if (it != m_index.constEnd()) {
        // Replaced in place so the record keeps its position in the store order; clearing its text
        // makes the next save render it again.
        m_entries[*it].second = std::move(action);
        m_memberTexts[*it].clear();
        return;
    }
    // The size before the append is the new record's position, so the index is written first.
    m_index.insert(key, m_entries.size());
    m_entries.append({key, std::move(action)});
    m_memberTexts.append(QByteArray());
}

void VerseActionProvider::remove(const QString &key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return;
    const qsizetype pos = *it;
    m_index.erase(it);
    m_entries.removeAt(pos);
    m_memberTexts.removeAt(pos);
    m_byChapterStale = true;
    // Later records have moved down by one: removing b from a, b, c, d takes c from 2 to 1 and d
    // from 3 to 2.
    for (qsizetype i = pos; i < m_entries.size(); ++i)
        m_index[m_entries.at(i).first] = i;
}

void VerseActionProvider::storeOrRemove(const QString &key, const VerseAction &action)
{
    if (action.isEmpty())
        remove(key);
    else
        store(key, action);
}

} // namespace tessarine
