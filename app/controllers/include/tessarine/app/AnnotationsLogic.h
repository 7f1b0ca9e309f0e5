#pragma once

#include "tessarine/annotations/VerseActionProvider.h"
#include "tessarine/app/AnnotationListModel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace tessarine {

class BibleDatabase;
class TagPickerLogic;
class VisibleVerseTexts;

// The state of one list of the annotations screen: which kind it lists, the
// search query, the tag filter and the order. The rows are derived afresh
// from the store whenever any of these or the store changes. A large store
// is filtered on a worker; each derivation supersedes the one before, so a
// slow pass for an old keystroke never replaces a newer one.
class AnnotationsLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(QStringList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(QString tagFilter READ tagFilter WRITE setTagFilter NOTIFY tagFilterChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY rowsChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY rowsChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY kindChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY kindChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QStringList availableTags READ availableTags NOTIFY rowsChanged)
    Q_PROPERTY(tessarine::AnnotationListModel *model READ model CONSTANT)

public:
    enum class Kind { Bookmark, Highlight, Note };
    Q_ENUM(Kind)

    static constexpr const char *kDefaultSort = "Default";
    static constexpr const char *kReferenceSort = "By reference";
    // Stores up to this many records are filtered on the GUI thread; a
    // derivation over so few takes well under a frame.
    static constexpr int kSynchronousLimit = 500;

    // actions and database must outlive this object (not owned); database
    // may be null, and then only saved verse text is searched. websiteUrl
    // closes every copied text.
    AnnotationsLogic(VerseActionProvider *actions, BibleDatabase *database, QString websiteUrl,
                     Kind kind = Kind::Bookmark, QObject *parent = nullptr);
    ~AnnotationsLogic() override;

    Kind kind() const { return m_kind; }
    QString query() const { return m_query; }
    QString sort() const;
    static QStringList sortOptions();
    // The tag filter; "" when none.
    QString tagFilter() const { return m_tagFilter; }
    // "Search 3 notes", "Search 1 note", "Search notes".
    QString hint() const;
    // Records of the kind left after the tag filter and the query.
    int matchCount() const { return int(m_model->count()); }
    bool empty() const { return m_model->count() == 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    // A worker is deriving rows that will replace the shown ones.
    bool busy() const { return m_busy; }
    AnnotationListModel *model() const { return m_model; }

    Q_INVOKABLE void setKind(tessarine::AnnotationsLogic::Kind kind);
    // Takes the search field's text; it is lower-cased, not trimmed.
    Q_INVOKABLE void setQuery(const QString &text);
    // "Default" or "By reference"; any other text changes nothing.
    Q_INVOKABLE void setSort(const QString &option);
    // "" clears the filter.
    Q_INVOKABLE void setTagFilter(const QString &tag);
    // A tag chip in a row: filters to tag, or clears the filter when it is
    // already tag.
    Q_INVOKABLE void toggleTagFilter(const QString &tag);
    // The global tags and the tags carried by records of this kind, each
    // once, sorted without regard to letter case.
    QStringList availableTags() const { return m_availableTags; }

    // Removes this list's kind (and only it) from every verse of the row's
    // record. False when row is outside the list or the record is gone.
    Q_INVOKABLE bool deleteRow(int row);
    // The detail sheet's copy: reference, saved text without italic
    // markers, on the notes list the note, and the website address, each
    // after a blank line. Also emitted as clipboardRequested. "" outside
    // the list.
    Q_INVOKABLE QString copyText(int row);
    // The same for the record stored under key.
    Q_INVOKABLE QString copyRecord(const QString &key);
    // A snapshot of the row for the detail sheet: the model's role names
    // as keys, plus "firstVerse" (1 when the record has none). Empty
    // outside the list.
    Q_INVOKABLE QVariantMap rowData(int row) const;

    // The global tags sorted alphabetically, as the tag picker offers them.
    Q_INVOKABLE QStringList offeredTags() const;
    // A tag picker for the record under key, owned by the caller.
    Q_INVOKABLE tessarine::TagPickerLogic *tagPicker(const QString &key) const;
    // After the picker returned: adds the returned tags to the global set,
    // then stores the record with remembered followed by returned, trimmed,
    // without empties, the first of any equal tags (letter case aside)
    // kept. Deselecting in the picker therefore never detaches a tag.
    Q_INVOKABLE void addTags(const QString &key, const QStringList &remembered, const QStringList &returned);
    // The chip's remove control: the first occurrence of tag leaves the record.
    Q_INVOKABLE void removeTag(const QString &key, const QString &tag);
    // The long press's note dialog answered: a text that is not blank
    // becomes the note of every verse of the record, so a group's note
    // turns into notes on its single verses. False when nothing changed.
    Q_INVOKABLE bool editNote(const QString &key, const QString &text);

    // The word a kind's texts use: "bookmark", "highlight", "note".
    static QString kindWord(Kind kind);
    // "John 3:16,17,18(16-18) (KJV)".
    static QString referenceText(const VerseAction &action);

signals:
    void kindChanged();
    void queryChanged();
    void sortChanged();
    void tagFilterChanged();
    void busyChanged();
    // The rows, and with them the hint and the empty state, were replaced.
    void rowsChanged();
    void clipboardRequested(const QString &text);

private:
    enum class Sort { Default, Reference };

    void refresh();
    void apply(quint64 generation, QList<AnnotationRow> rows, QStringList tags);
    void setBusy(bool busy);

    VerseActionProvider *m_actions;
    BibleDatabase *m_database;
    QString m_websiteUrl;
    Kind m_kind;
    QString m_query;
    QString m_tagFilter;
    Sort m_sort = Sort::Default;
    AnnotationListModel *m_model;
    QStringList m_availableTags;
    // Shared with workers: verse text read once serves every later keystroke.
    std::shared_ptr<VisibleVerseTexts> m_visibleTexts;
    // Bumped by every derivation: a worker's result carrying an older number
    // is stale.
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_warmStarted = false;
    // Deleting a group record removes verse by verse, and each removal
    // notifies; one derivation afterwards is enough.
    bool m_holdRefresh = false;
};

} // namespace tessarine
