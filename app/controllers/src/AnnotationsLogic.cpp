/*
 * Produces the searched, filtered and sorted rows for bookmarks, highlights or notes, and passes
 * the reader's edits on to the store. A changed setting or store leads to refresh(), which copies
 * what a derivation needs, derives the rows at once for a short list or on a pool thread for a
 * long one, and hands them to apply() for the model. m_generation lets only the latest derivation
 * through. Verse texts for searching sit in a cache shared with the workers, and destruction waits
 * for them because they read the database.
 */
#include "tessarine/app/AnnotationsLogic.h"

#include "tessarine/app/TagPickerLogic.h"

#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/text/VerseMarkup.h"

#include <QHash>
#include <QSet>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <climits>
#include <tuple>

namespace tessarine {

// The lower-cased text a reader sees for each record's verses, read from
// the database the first time a search needs it. Records rarely change
// while the screen is open, so every keystroke after the first searches
// memory only; warm() reads them all ahead of the first keystroke.
class VisibleVerseTexts
{
public:
    // The database is borrowed, and may be null.
    explicit VisibleVerseTexts(BibleDatabase *database) : m_database(database) {}

    // The visible text of the record's verses, joined by spaces, in the
    // record's translation (the KJV when it names none). "" without a
    // database or for verses the translation lacks. key is the record's
    // key in the store, which names its book, chapter and verses.
    QString of(const QString &key, const VerseAction &action)
    {
        if (!m_database || m_cancelled)
            return {};
        // A missing and an empty translation key are treated alike; the value is dereferenced only
        // on the branch where it is known to exist.
        const QString translation =
            action.translationKey().value_or(QString()).isEmpty() ? QStringLiteral("KJV") : *action.translationKey();
        {
            QMutexLocker lock(&m_mutex);
            // The key alone is not enough: a record whose translation has changed must be read
            // again, and its new text then replaces the old entry.
            const auto it = m_texts.constFind(key);
            if (it != m_texts.constEnd() && it->translation == translation)
                return it->text;
        }
        // Read outside the lock: two workers reading the same record at
        // once costs one extra lookup, holding the lock over disk costs
        // every other one.
        QStringList parts;
        // A verse the translation lacks adds an empty part, so the others are still joined in
        // order and stay searchable.
        for (int verse : action.verses()) {
            const auto text = m_database->getVerseText(action.book(), action.chapter(), verse, translation);
            parts << (text ? VerseMarkup::visibleText(*text).toLower() : QString());
        }
        const QString visible = parts.join(QLatin1Char(' '));
        QMutexLocker lock(&m_mutex);
        m_texts.insert(key, {translation, visible});
        return visible;
    }

    // Calls of() for its effect on the cache and ignores the result. Records with only a note are
    // passed over, since note searches do not look at the visible text.
    void warm(const QList<VerseActionProvider::Entry> &entries)
    {
        for (const auto &[key, action] : entries) {
            // Tested before each record, so a cancelled warm-up ends after the record in hand
            // instead of reading the whole list.
            if (m_cancelled)
                return;
            if (action.hasBookmark() || action.hasHighlight())
                of(key, action);
        }
    }

    // Held by every worker reading texts, so the owner can wait for them.
    class Use
    {
    public:
        // Has to exist before the worker's first read. The count goes up before m_cancelled is
        // looked at, so a worker is either waited for or finds the flag set and leaves the
        // database alone.
        explicit Use(VisibleVerseTexts &texts) : m_texts(texts)
        {
            QMutexLocker lock(&m_texts.m_runMutex);
            ++m_texts.m_running;
        }
        ~Use()
        {
            // Count and wake-up share the mutex with the waiting loop, so the last worker cannot
            // slip out between the waiter's test and its sleep.
            QMutexLocker lock(&m_texts.m_runMutex);
            if (--m_texts.m_running == 0)
                m_texts.m_idle.wakeAll();
        }
        // A copy would lower the count a second time for one increase.
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        VisibleVerseTexts &m_texts;
    };

    // The list is going and the database may go with it: workers stop
    // reading, and this returns once none is inside a read.
    void cancelAndWait()
    {
        // Set before waiting, so running workers stop early and ones that start later read
        // nothing.
        m_cancelled = true;
        QMutexLocker lock(&m_runMutex);
        // wait() releases the mutex while it sleeps, which lets workers leave; the loop tests
        // again because a wake-up can come without cause.
        while (m_running > 0)
            m_idle.wait(&m_runMutex);
    }

private:
    // A cached text together with the translation it was read in, by which of() tells whether it
    // still applies.
    struct Text
    {
        QString translation;
        QString text;
    };
    BibleDatabase *m_database;
    // Guards m_texts; the running count has its own mutex, so counting workers does not hold up
    // look-ups.
    QMutex m_mutex;
    QHash<QString, Text> m_texts;
    // Atomic because the owner sets it while workers read it without holding a lock.
    std::atomic<bool> m_cancelled{false};
    QMutex m_runMutex;
    QWaitCondition m_idle;
    int m_running = 0;
};

namespace {

using Kind = AnnotationsLogic::Kind;

// Everything a derivation reads, copied so a worker never touches the store.
struct Inputs
{
    // Taken as oldest first: derive() reverses the order to show the newest on top.
    QList<VerseActionProvider::Entry> entries;
    Kind kind;
    // Already lower-cased by setQuery(), which the search in the visible text relies on.
    QString query;
    QString tagFilter;
    bool byReference;
    QStringList globalTags;
};

struct Derived
{
    QList<AnnotationRow> rows;
    // The global tags and those carried by records of the kind, sorted.
    QStringList tags;
};

// One record can carry a bookmark, a highlight and a note together, and then belongs to all three
// lists.
bool isOfKind(const VerseAction &action, Kind kind)
{
    switch (kind) {
    case Kind::Bookmark: return action.hasBookmark();
    case Kind::Highlight: return action.hasHighlight();
    case Kind::Note: return action.hasNote();
    }
    return false;
}

bool passesTagFilter(const VerseAction &action, Kind kind, const QString &tag)
{
    if (tag.isEmpty())
        return true;
    const QStringList tags = action.tags().value_or(QStringList());
    // Untagged bookmarks were never meant to be sorted by tag; the filter
    // only narrows the bookmarks someone did tag.
    if (kind == Kind::Bookmark && tags.isEmpty())
        return true;
    // The match is exact, including case. An untagged highlight or note is dropped here, unlike an
    // untagged bookmark.
    return tags.contains(tag);
}

// Tries the fields in memory first and the visible verse text last, since that may need the
// database. One match anywhere is enough.
bool matchesQuery(const QString &key, const VerseAction &action, Kind kind, const QString &query,
                  VisibleVerseTexts &visible)
{
    if (query.isEmpty())
        return true;
    // The query is lower-cased already: comparing without regard to case
    // spares a lower-cased copy of every field for every record.
    const auto has = [&query](const QString &field) { return field.contains(query, Qt::CaseInsensitive); };
    // Numbers match by their digits, so "1" finds chapters 1, 10 and 21.
    if (has(action.book()) || QString::number(action.chapter()).contains(query))
        return true;
    for (int verse : action.verses()) {
        if (QString::number(verse).contains(query))
            return true;
    }
    if (action.savedVerseText() && has(*action.savedVerseText()))
        return true;
    // Note text counts only in the note list; a highlight that also has a note is not found
    // through the note's words.
    if (kind == Kind::Note && action.note() && has(*action.note()))
        return true;
    for (const QString &tag : action.tags().value_or(QStringList())) {
        if (has(tag))
            return true;
    }
    // The saved text is whatever the verse read when it was marked, with its
    // markup; readers search for the words they see.
    return kind != Kind::Note && visible.of(key, action).contains(query);
}

// Works from the copied inputs and the shared cache alone, so it can run on any thread.
Derived derive(const Inputs &in, VisibleVerseTexts &visible)
{
    // Points into in.entries to spare copying whole records while filtering and sorting; the
    // entries stay in place until the rows are built.
    QList<const VerseActionProvider::Entry *> kept;
    QSet<QString> seenTags(in.globalTags.cbegin(), in.globalTags.cend());
    QStringList tags = in.globalTags;
    for (const auto &entry : in.entries) {
        const VerseAction &a = entry.second;
        if (!isOfKind(a, in.kind))
            continue;
        // Collected before the filter and the query are applied, so narrowing the list does not
        // shrink the choice of tags.
        for (const QString &tag : a.tags().value_or(QStringList())) {
            if (!seenTags.contains(tag)) {
                seenTags.insert(tag);
                tags << tag;
            }
        }
        // The tag filter goes first, so records it rejects never cause a verse look-up.
        if (passesTagFilter(a, in.kind, in.tagFilter) && matchesQuery(entry.first, a, in.kind, in.query, visible))
            kept.append(&entry);
    }
    // Tags that differ only in case, such as "Hope" and "hope", compare equal and both stay, in
    // the order they were met.
    std::stable_sort(tags.begin(), tags.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Newest first; by reference, records on the same first verse stay newest first too.
    std::reverse(kept.begin(), kept.end());
    if (in.byReference) {
        // Books no canonical list knows go after Revelation. Positions are
        // worked out once per record, not once per comparison.
        using Position = std::tuple<int, int, int>;
        QList<std::pair<Position, const VerseActionProvider::Entry *>> placed;
        placed.reserve(kept.size());
        // Remembers the canonical place of each book name, so many records in one book need one
        // look-up.
        QHash<QString, int> bookIndex;
        for (const auto *entry : kept) {
            const VerseAction &a = entry->second;
            auto it = bookIndex.constFind(a.book());
            if (it == bookIndex.constEnd())
                it = bookIndex.insert(a.book(), BibleDatabase::getCanonicalIndex(a.book()).value_or(INT_MAX));
            // Tuples compare from left to right and by number, so 3:9 comes before 3:16. A record
            // without a first verse counts as verse 0 and leads its chapter.
            placed.append({Position(*it, a.chapter(), a.firstVerse().value_or(0)), entry});
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto &x, const auto &y) { return x.first < y.first; });
        for (qsizetype i = 0; i < placed.size(); ++i)
            kept[i] = placed.at(i).second;
    }

    const QString kindWord = AnnotationsLogic::kindWord(in.kind);
    QList<AnnotationRow> rows;
    rows.reserve(kept.size());
    for (const auto *entry : kept) {
        const VerseAction &a = entry->second;
        // The fields are filled by position, so their order here must follow the declaration of
        // AnnotationRow. Absent values become empty ones.
        rows.append(AnnotationRow{entry->first, kindWord, AnnotationsLogic::referenceText(a),
                                  a.highlightColor().value_or(QString()), a.note().value_or(QString()),
                                  a.tags().value_or(QStringList()),
                                  VerseMarkup::cleanForAnnotation(a.savedVerseText().value_or(QString())), a.book(),
                                  a.chapter(), a.verses()});
    }
    return {rows, tags};
}

} // namespace

// The store must not be null, as it is connected and read right here; the database may be.
AnnotationsLogic::AnnotationsLogic(VerseActionProvider *actions, BibleDatabase *database, QString websiteUrl,
                                   Kind kind, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_database(database)
    , m_websiteUrl(std::move(websiteUrl))
    , m_kind(kind)
    , m_model(new AnnotationListModel(this))
    , m_visibleTexts(std::make_shared<VisibleVerseTexts>(database))
{
    // While m_holdRefresh is set, an edit over several verses is under way and does one refresh
    // itself at the end.
    connect(m_actions, &VerseActionProvider::changed, this, [this] {
        if (!m_holdRefresh)
            refresh();
    });
    refresh();
}

AnnotationsLogic::~AnnotationsLogic()
{
    // Workers share ownership of the cache, so it can outlive this object; the database is only
    // borrowed, which is why they must have stopped reading before this returns.
    m_visibleTexts->cancelAndWait();
}

QString AnnotationsLogic::sort() const
{
    return QString::fromLatin1(m_sort == Sort::Default ? kDefaultSort : kReferenceSort);
}

QStringList AnnotationsLogic::sortOptions()
{
    return {QString::fromLatin1(kDefaultSort), QString::fromLatin1(kReferenceSort)};
}

QString AnnotationsLogic::kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Bookmark: return QStringLiteral("bookmark");
    case Kind::Highlight: return QStringLiteral("highlight");
    case Kind::Note: return QStringLiteral("note");
    }
    return {};
}

// With bookmarks, 0 matches give "Search bookmarks", 1 gives "Search 1 bookmark" and 12 give
// "Search 12 bookmarks".
QString AnnotationsLogic::hint() const
{
    const int n = matchCount();
    const QString word = kindWord(m_kind);
    if (n == 0)
        return QStringLiteral("Search %1s").arg(word);
    if (n == 1)
        return QStringLiteral("Search 1 %1").arg(word);
    return QStringLiteral("Search %1 %2s").arg(n).arg(word);
}

QString AnnotationsLogic::emptyTitle() const
{
    switch (m_kind) {
    case Kind::Bookmark: return QStringLiteral("No Bookmarks Yet");
    case Kind::Highlight: return QStringLiteral("No Highlights Yet");
    case Kind::Note: return QStringLiteral("No Notes Yet");
    }
    return {};
}

QString AnnotationsLogic::emptyMessage() const
{
    switch (m_kind) {
    case Kind::Bookmark:
        return QStringLiteral("Bookmarks are a great way to save the portions of scripture that you want to revisit "
                              "later. Add some, and they’ll show up here.");
    case Kind::Highlight: return QStringLiteral("Tap on a verse and choose a color to highlight it.");
    case Kind::Note: return QStringLiteral("Add personal reflections — they’ll appear here instantly.");
    }
    return {};
}

// Verses 16 and 17 of John 3 in the KJV, without range text, give "John 3:16,17 (KJV)". Range text
// follows the verse numbers directly.
QString AnnotationsLogic::referenceText(const VerseAction &action)
{
    QStringList verses;
    for (int verse : action.verses())
        verses << QString::number(verse);
    QString text = QStringLiteral("%1 %2:%3%4")
                       .arg(action.book())
                       .arg(action.chapter())
                       .arg(verses.join(QLatin1Char(',')), action.rangeText().value_or(QString()));
    if (action.translationKey())
        text += QStringLiteral(" (%1)").arg(*action.translationKey());
    return text;
}

void AnnotationsLogic::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    refresh();
}

void AnnotationsLogic::setQuery(const QString &text)
{
    // Lower-cased once here instead of for every record. Typing "Grace" over "grace" is therefore
    // no change and starts no new search.
    const QString query = text.toLower();
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    refresh();
}

// An option that is neither of the two known texts is ignored and the current order stays.
void AnnotationsLogic::setSort(const QString &option)
{
    Sort sort;
    if (option == QLatin1String(kDefaultSort))
        sort = Sort::Default;
    else if (option == QLatin1String(kReferenceSort))
        sort = Sort::Reference;
    else
        return;
    if (sort == m_sort)
        return;
    m_sort = sort;
    emit sortChanged();
    refresh();
}

void AnnotationsLogic::setTagFilter(const QString &tag)
{
    if (tag == m_tagFilter)
        return;
    m_tagFilter = tag;
    emit tagFilterChanged();
    refresh();
}

// Choosing the active tag again clears the filter.
void AnnotationsLogic::toggleTagFilter(const QString &tag)
{
    setTagFilter(tag == m_tagFilter ? QString() : tag);
}

// Asks the store to take away the current kind alone, verse by verse, so a bookmark can go while a
// highlight on the same record is left. Returns false when the row or its record no longer exists.
bool AnnotationsLogic::deleteRow(int row)
{
    const AnnotationRow *shown = m_model->rowAt(row);
    if (!shown)
        return false;
    // The shown rows can lag behind the store while a derivation runs, so the record is looked up
    // again by key.
    const auto action = m_actions->actionForKey(shown->key);
    if (!action)
        return false;
    // Without this, every change the store announces in the loop would start a derivation of its
    // own.
    m_holdRefresh = true;
    for (int verse : action->verses()) {
        switch (m_kind) {
        case Kind::Bookmark: m_actions->removeBookmarkFromVerse(action->book(), action->chapter(), verse); break;
        case Kind::Highlight: m_actions->removeHighlightFromVerse(action->book(), action->chapter(), verse); break;
        case Kind::Note: m_actions->removeNoteFromVerse(action->book(), action->chapter(), verse); break;
        }
    }
    m_holdRefresh = false;
    refresh();
    return true;
}

QString AnnotationsLogic::copyText(int row)
{
    const AnnotationRow *shown = m_model->rowAt(row);
    return shown ? copyRecord(shown->key) : QString();
}

// Sends the text out through clipboardRequested and returns the same text. An unknown key gives ""
// and no signal. The reader's note is added in the note list only.
QString AnnotationsLogic::copyRecord(const QString &key)
{
    const auto action = m_actions->actionForKey(key);
    if (!action)
        return {};
    QString text = referenceText(*action) + QStringLiteral("\n\n") +
                   VerseMarkup::cleanAnnotationForClipboard(action->savedVerseText().value_or(QString()));
    if (m_kind == Kind::Note && action->hasNote())
        text += QStringLiteral("\n\nNote: ") + *action->note();
    text += QStringLiteral("\n\n") + m_websiteUrl;
    emit clipboardRequested(text);
    return text;
}

QVariantMap AnnotationsLogic::rowData(int row) const
{
    const AnnotationRow *shown = m_model->rowAt(row);
    if (!shown)
        return {};
    QVariantList verses;
    for (int verse : shown->verses)
        verses << verse;
    // Carries the row's fields with the derived rich text; firstVerse falls back to 1 for a record
    // without verses, so there is always a verse to go to.
    return {{QStringLiteral("key"), shown->key},
            {QStringLiteral("kind"), shown->kind},
            {QStringLiteral("reference"), shown->reference},
            {QStringLiteral("highlightColor"), shown->highlightColor},
            {QStringLiteral("note"), shown->note},
            {QStringLiteral("tags"), shown->tags},
            {QStringLiteral("verseText"), shown->verseText},
            {QStringLiteral("verseRichText"), AnnotationListModel::richText(shown->verseText)},
            {QStringLiteral("book"), shown->book},
            {QStringLiteral("chapter"), shown->chapter},
            {QStringLiteral("verses"), verses},
            {QStringLiteral("firstVerse"), shown->verses.isEmpty() ? 1 : shown->verses.first()}};
}

QStringList AnnotationsLogic::offeredTags() const
{
    QStringList tags = m_actions->globalTags();
    // Sorted by character code, so capitals come first: "Zion" stands before "hope", unlike in the
    // case-blind order of derive().
    std::sort(tags.begin(), tags.end());
    return tags;
}

TagPickerLogic *AnnotationsLogic::tagPicker(const QString &key) const
{
    // A new picker for every call; no parent is passed and no pointer to it is kept here.
    return new TagPickerLogic(m_actions, offeredTags(), key);
}

void AnnotationsLogic::addTags(const QString &key, const QStringList &remembered, const QStringList &returned)
{
    // Nothing returned means nothing to add, and the record keeps its tags whatever remembered
    // holds.
    if (returned.isEmpty())
        return;
    const QStringList global = m_actions->globalTags();
    for (const QString &tag : returned) {
        const QString trimmed = tag.trimmed();
        if (!trimmed.isEmpty() && !global.contains(trimmed))
            m_actions->addGlobalTag(trimmed);
    }
    // Remembered tags come first, so their spelling wins over a returned one that differs in case:
    // "Hope" with "hope " and "Faith" gives "Hope" and "Faith".
    QStringList tags;
    for (const QString &tag : remembered + returned) {
        const QString trimmed = tag.trimmed();
        if (trimmed.isEmpty() || tags.contains(trimmed, Qt::CaseInsensitive))
            continue;
        tags.append(trimmed);
    }
    const auto action = m_actions->actionForKey(key);
    if (action)
        m_actions->setActionTags(*action, tags);
}

void AnnotationsLogic::removeTag(const QString &key, const QString &tag)
{
    const auto action = m_actions->actionForKey(key);
    if (!action)
        return;
    QStringList tags = action->tags().value_or(QStringList());
    // A tag the record does not carry, compared exactly, ends here without a write to the store.
    if (!tags.removeOne(tag))
        return;
    m_actions->setActionTags(*action, tags);
}

// A blank note is refused and does not erase the existing one. Otherwise the trimmed text is
// applied to every verse of the record, with a single refresh after the last.
bool AnnotationsLogic::editNote(const QString &key, const QString &text)
{
    const QString note = text.trimmed();
    const auto action = m_actions->actionForKey(key);
    if (note.isEmpty() || !action)
        return false;
    m_holdRefresh = true;
    for (int verse : action->verses())
        m_actions->applyNoteToVerse(action->book(), action->chapter(), verse, note);
    m_holdRefresh = false;
    refresh();
    return true;
}

void AnnotationsLogic::refresh()
{
    // Raised for synchronous runs too, so a worker still busy with older settings cannot overwrite
    // their rows later.
    const quint64 generation = ++m_generation;
    Inputs inputs{m_actions->actions(), m_kind, m_query, m_tagFilter, m_sort == Sort::Reference,
                  m_actions->globalTags()};
    // The first search of a bookmark or highlight list reads every record's
    // verses; reading them while the reader looks at the list keeps that
    // off the first keystroke.
    if (!m_warmStarted && m_database && m_kind != Kind::Note) {
        // Done once for this object. A screen that starts with notes gets its warm-up when it
        // first switches to another kind.
        m_warmStarted = true;
        QThreadPool::globalInstance()->start(
            [visible = m_visibleTexts, entries = inputs.entries] {
                const VisibleVerseTexts::Use use(*visible);
                visible->warm(entries);
            });
    }
    // A short list is derived on the spot, so the model is up to date when this returns.
    if (inputs.entries.size() <= kSynchronousLimit) {
        Derived derived = derive(inputs, *m_visibleTexts);
        apply(generation, std::move(derived.rows), std::move(derived.tags));
        return;
    }
    // Stays set until the newest result is applied; outdated results do not clear it.
    setBusy(true);
    QThreadPool::globalInstance()->start(
        [self = QPointer<AnnotationsLogic>(this), inputs = std::move(inputs), visible = m_visibleTexts, generation] {
            // The inner function ends the Use as soon as the reading is done, before the result is
            // posted.
            Derived derived = [&] {
                const VisibleVerseTexts::Use use(*visible);
                return derive(inputs, *visible);
            }();
            // Queued to the thread this object lives on, because the model and its signals belong
            // there.
            QMetaObject::invokeMethod(
                self,
                [self, generation, derived = std::move(derived)]() mutable {
                    if (self)
                        self->apply(generation, std::move(derived.rows), std::move(derived.tags));
                },
                Qt::QueuedConnection);
        });
}

void AnnotationsLogic::apply(quint64 generation, QList<AnnotationRow> rows, QStringList tags)
{
    // A newer derivation has started since this one: its rows would be stale.
    if (generation != m_generation)
        return;
    // Tags are stored before the rows, and rowsChanged comes last, so its listeners find tags,
    // rows and the busy flag all up to date.
    m_availableTags = std::move(tags);
    m_model->setRows(std::move(rows));
    setBusy(false);
    emit rowsChanged();
}

void AnnotationsLogic::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace tessarine
