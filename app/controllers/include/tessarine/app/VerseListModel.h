#pragma once

#include "tessarine/app/VerseDecoration.h"
#include "tessarine/bible/BibleTypes.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>

#include <functional>

namespace tessarine {

// The verse rows of one reading pane with how each is decorated. Rows are
// replaced as a whole when a chapter loads; an annotation or selection
// change re-reads every row's decoration and announces only the rows whose
// look changed, so a tile redraws when its own verse was touched.
class VerseListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles {
        VerseRole = Qt::UserRole + 1,
        TextRole,
        BookRole,
        ChapterRole,
        TranslationKeyRole,
        HighlightColorRole,
        IsBookmarkedRole,
        NoteRole,
        ShowBookmarkRole,
        ShowNoteRole,
        RangeLabelRole,
        BookmarkIconWhiteRole,
        NoteIconWhiteRole,
        SelectedRole,
    };
    Q_ENUM(Roles)

    using Decorate = std::function<VerseDecoration(const VerseRow &)>;
    using IsSelected = std::function<bool(const VerseRow &)>;

    // Either function may be empty: rows are then undecorated or unselected.
    explicit VerseListModel(QObject *parent = nullptr);
    void setDecorators(Decorate decorate, IsSelected isSelected);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    const VerseRow &row(int index) const { return m_entries.at(index).row; }
    QList<VerseRow> rows() const;
    // Rows as maps with "id", "book", "chapter", "verse", "text" and
    // "translation_key", the form scripts and tests read.
    static QVariantList toVariantList(const QList<VerseRow> &rows);
    // Row index of verse; -1 when the rows hold no such verse.
    Q_INVOKABLE int indexOfVerse(int verse) const;
    // Index of verse, or of the nearest earlier verse when the rows lack it
    // (0 when none is earlier); -1 when there are no rows.
    Q_INVOKABLE int indexAtOrBefore(int verse) const;
    // Verse number of the row at index; 0 outside the rows.
    Q_INVOKABLE int verseAt(int index) const;

    void setRows(const QList<VerseRow> &rows);
    void clear() { setRows({}); }
    // Re-reads decorations and selection; dataChanged for the rows that differ.
    void refreshAnnotations();

signals:
    void countChanged();

private:
    struct Entry
    {
        VerseRow row;
        VerseDecoration decoration;
        bool selected = false;
    };
    Entry decorated(const VerseRow &row) const;

    QList<Entry> m_entries;
    Decorate m_decorate;
    IsSelected m_isSelected;
};

} // namespace tessarine
