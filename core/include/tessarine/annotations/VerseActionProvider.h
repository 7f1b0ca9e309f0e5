#pragma once

#include "tessarine/annotations/AnnotationCounts.h"
#include "tessarine/annotations/VerseAction.h"
#include "tessarine/progress/ActionReporter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tessarine {

class BibleDatabase;
class Clock;
class KeyValueBox;

// Owns every annotation record, the reader's current verse selection and the
// global tag list. All changes go through it: it saves the "verse_actions"
// box and emits changed(). Records are kept in insertion order (a key that is
// assigned again keeps its place; one removed and added again goes last).
//
// Lives on the GUI thread. The apply operations read verse text from the
// Bible database, which is disk I/O; they run synchronously because a single
// verse lookup takes microseconds once the database is open.
class VerseActionProvider : public QObject, public AnnotationCounts
{
    Q_OBJECT
    Q_PROPERTY(int actionCount READ actionCount NOTIFY changed)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY changed)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
    Q_PROPERTY(QString selectedBook READ selectedBookName NOTIFY changed)
    Q_PROPERTY(int selectedChapter READ selectedChapterNumber NOTIFY changed)
    Q_PROPERTY(QStringList globalTags READ globalTags NOTIFY changed)
    Q_PROPERTY(QString lastSaveError READ lastSaveError NOTIFY saveStatusChanged)

public:
    static constexpr const char *kBoxName = "verse_actions";

    // One record and the key it is stored under.
    using Entry = std::pair<QString, VerseAction>;

    // The records of a box as the provider would load them. Reading
    // thousands takes tens of milliseconds, so a caller may do it on another
    // thread before making the provider; safe on any thread.
    struct StoredRecords
    {
        QByteArray text;     // the "actions" text they were read from
        QList<Entry> entries; // in store order
        QStringList skipped;  // why each record left out was
        bool unreadable = false; // "actions" is there but not an object
    };
    static StoredRecords readStoredRecords(const KeyValueBox *box);

    // Loads the records, then the global tags, from verseActionsBox. None of
    // the pointers is owned; all must outlive the provider. reporter may be
    // null (no achievements reported); clock null means the system clock.
    // db null makes every captured verse text "" (logged). readBefore,
    // from readStoredRecords(), is used while the box still holds the text
    // it was read from.
    VerseActionProvider(KeyValueBox *verseActionsBox, BibleDatabase *db, ActionReporter *reporter = nullptr,
                        Clock *clock = nullptr, QObject *parent = nullptr,
                        std::optional<StoredRecords> readBefore = std::nullopt);
    ~VerseActionProvider() override;

    // --- Selection ---

    // Adds or removes the verse; a verse of another book or chapter starts a
    // new selection with just that verse. Always emits changed().
    void toggleVerseSelection(const QString &book, int chapter, int verse);
    // True when book and chapter are the selected ones and verse is selected.
    bool isVerseSelected(const QString &book, int chapter, int verse) const;
    // Forgets book, chapter and verses; always emits changed().
    void clearSelection();

    // The selected book and chapter, absent when nothing is selected.
    std::optional<QString> selectedBook() const { return m_selectedBook; }
    std::optional<int> selectedChapter() const { return m_selectedChapter; }
    // The selected verses in the order they were tapped.
    QList<int> selectedVerses() const { return m_selectedVerses; }
    // The selected book, "" when none (for bindings).
    QString selectedBookName() const { return m_selectedBook.value_or(QString()); }
    // The selected chapter, 0 when none (for bindings).
    int selectedChapterNumber() const { return m_selectedChapter.value_or(0); }
    int selectionCount() const { return int(m_selectedVerses.size()); }
    bool hasSelection() const { return !m_selectedVerses.isEmpty(); }

    // --- Operations on the selection (each clears it) ---

    // Sets color on the single-verse record of every selected verse (absent
    // or "" removes it), capturing each verse's text. Reports "highlights_50"
    // through onUnlocked when 50 or more records hold a highlight. Without a
    // valid selection only logs.
    void applyHighlightToSelection(const std::optional<QString> &color, const BadgeCallback &onUnlocked = {});
    // One verse: toggles its own bookmark as applyBookmarkToVerse does. Several:
    // toggles the bookmark of the group record of exactly those verses
    // (no achievement). Does nothing without a selection.
    void applyBookmarkToSelection(const BadgeCallback &onUnlocked = {});
    // One verse: as applyNoteToVerse. Several: sets (non-empty) or clears
    // (empty) the note of the group record (no achievement). Does nothing
    // without a selection. The note is stored as given, not trimmed.
    void applyNoteToSelection(const QString &note, const BadgeCallback &onUnlocked = {});

    // --- Operations on one verse ---

    // Takes the verse out of every group covering it (the groups keep their
    // content for their other verses), then sets or clears the bookmark of
    // its own single-verse record. Setting reports "bookmarks_50" when 50 or
    // more records are bookmarked.
    void applyBookmarkToVerse(const QString &book, int chapter, int verse, bool bookmarked,
                              const BadgeCallback &onUnlocked = {});
    // Takes the verse out of its groups as applyBookmarkToVerse does, then
    // sets (non-empty note) or clears (empty note) the note of its own
    // single-verse record. Reports "notes_50" when 50 or more records hold a
    // note (also after clearing).
    void applyNoteToVerse(const QString &book, int chapter, int verse, const QString &note,
                          const BadgeCallback &onUnlocked = {});
    // Clears the highlight of the verse's single-verse record (groups are not
    // touched). Always saves and emits changed().
    void removeHighlightFromVerse(const QString &book, int chapter, int verse);
    // Clears the bookmark of every record covering the verse, groups
    // included. Always saves and emits changed().
    void removeBookmarkFromVerse(const QString &book, int chapter, int verse);
    // Clears the note of every record covering the verse, groups included.
    // Always saves and emits changed().
    void removeNoteFromVerse(const QString &book, int chapter, int verse);

    // --- Reading records ---

    // The one record the reader draws for the verse: the contents of all
    // records covering it merged, its own single-verse record first. Absent
    // when no record covers the verse.
    std::optional<VerseAction> getActionForVerse(const QString &book, int chapter, int verse) const;
    // Every record in store order.
    const QList<Entry> &actions() const { return m_entries; }
    // The record stored under key; absent when there is none.
    std::optional<VerseAction> actionForKey(const QString &key) const;
    int actionCount() const { return int(m_entries.size()); }

    // --- Writing records ---

    // Stores action under the key generated from its own book, chapter and
    // verses, replacing what was there even when action is empty.
    void updateAction(const VerseAction &action);
    // Stores action with tags replaced and updatedAt set to the clock's
    // current time, as updateAction does.
    void setActionTags(const VerseAction &action, const QStringList &tags);
    // Replaces every record by entries, in their order and under their given
    // keys (a repeated key keeps its first place and its last record). The
    // global tags are untouched.
    void importActions(const QList<Entry> &entries);
    // Removes every record; the global tags are untouched.
    void clearAllActions();
    // Writes every record to the box, which persists asynchronously. A disk
    // write that fails is logged, sets lastSaveError() and emits
    // saveFailed(); the records stay in memory and the next save that
    // reaches the disk carries them.
    void saveToStorage();
    // Why the latest write of the box to disk failed; "" once a write
    // succeeded (and before any failed).
    QString lastSaveError() const { return m_lastSaveError; }

    // --- Global tags ---

    // Tag names in the order they were added.
    QStringList globalTags() const { return m_globalTags; }
    // Adds the trimmed tag; an empty or already present tag changes nothing
    // and emits nothing.
    void addGlobalTag(const QString &tag);
    // Removes exactly this text from the global tags (records keep it);
    // saves and emits changed() even when it was not there.
    void removeGlobalTag(const QString &tag);
    // Writes the global tags to the box.
    void saveGlobalTags();

    // --- Counts, read from the box as stored ---

    int getNoteCount() const override;
    int getBookmarkCount() const override;
    int getHighlightCount() const override;

    // The same counts over any "verse_actions" box, without a provider;
    // 0 for a null box. Records are counted, not verses.
    static int countNotes(const KeyValueBox *box);
    static int countBookmarks(const KeyValueBox *box);
    static int countHighlights(const KeyValueBox *box);

signals:
    // Records, selection or global tags changed.
    void changed();
    // Writing the annotations to disk failed: what the reader sees is not
    // saved yet.
    void saveFailed(const QString &reason);
    // lastSaveError() changed.
    void saveStatusChanged();

private:
    static QString generateKey(const QString &book, int chapter, const QList<int> &verses);
    static VerseAction mergeColliding(const VerseAction &existing, const VerseAction &incoming);

    void loadFromStorage(std::optional<StoredRecords> readBefore);
    void loadGlobalTags();
    // Has the box copy its document aside before it next writes it; why names
    // what loading left out.
    void keepStoredDocument(const QString &why);

    QString activeTranslationKey() const;
    QString verseTextForAction(const QString &book, int chapter, int verse) const;
    QString combinedVerseText(const QString &book, int chapter, const QList<int> &verses) const;
    VerseAction newRecord(const QString &book, int chapter, const QList<int> &sortedVerses) const;

    // Takes verse out of every record covering it; returns the verse's own
    // single-verse record (removed from the store), if there was one.
    std::optional<VerseAction> splitVerseOut(const QString &book, int chapter, int verse);
    // Stores action under key, merging with a different record already there.
    void storeMerging(const QString &key, const VerseAction &action);

    const VerseAction *find(const QString &key) const;
    void store(const QString &key, VerseAction action);
    void remove(const QString &key);
    // Stores action, or removes key when action has become empty.
    void storeOrRemove(const QString &key, const VerseAction &action);

    void report(const QString &actionId, const BadgeCallback &onUnlocked);
    void setLastSaveError(const QString &error);
    void resetSelection();

    KeyValueBox *m_box;
    BibleDatabase *m_db;
    ActionReporter *m_reporter;
    Clock *m_clock;

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // key -> position in m_entries
    // Each entry's member of the stored "actions" object, "key":{...}, kept
    // between saves so that a change serialises only the records it
    // touched; empty until the entry is next saved.
    QList<QByteArray> m_memberTexts;
    // The "actions" text this provider last wrote. While the box still
    // holds it, the stored records are the ones in memory and are counted
    // there, without parsing the document again.
    QByteArray m_savedText;
    bool boxHoldsRecords() const;
    // Positions in m_entries of each chapter's records, in store order, so
    // that reading a chapter's verses does not scan every record; rebuilt
    // on the first read after a change.
    const QList<qsizetype> &chapterEntries(const QString &book, int chapter) const;
    mutable QHash<std::pair<QString, int>, QList<qsizetype>> m_byChapter;
    mutable bool m_byChapterStale = true;

    std::optional<QString> m_selectedBook;
    std::optional<int> m_selectedChapter;
    QList<int> m_selectedVerses;

    QStringList m_globalTags;
    QString m_lastSaveError;
};

} // namespace tessarine
