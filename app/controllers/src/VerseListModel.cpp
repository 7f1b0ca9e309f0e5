/*
 * Serves verses to a Qt view as a flat list, each row kept together with the decoration and
 * selection worked out for it. setRows() replaces everything under a model reset, while
 * refreshAnnotations() recomputes the annotations of the rows already there and reports those that
 * differ. Both go through decorated(), which asks the functions given to setDecorators(). data()
 * reads only the stored results, so a changed note, highlight or selection shows after a refresh,
 * not by itself.
 */
#include "tessarine/app/VerseListModel.h"

namespace tessarine {

VerseListModel::VerseListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void VerseListModel::setDecorators(Decorate decorate, IsSelected isSelected)
{
    m_decorate = std::move(decorate);
    m_isSelected = std::move(isSelected);
    // Rows loaded before the functions were set, or under earlier ones, are brought up to date
    // here.
    refreshAnnotations();
}

int VerseListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a verse row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant VerseListModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes that are out of range, have a parent or belong to another model, so the
    // at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case VerseRole: return e.row.verse;
    case TextRole: return e.row.text;
    case BookRole: return e.row.book;
    case ChapterRole: return e.row.chapter;
    case TranslationKeyRole: return e.row.translationKey;
    case HighlightColorRole: return e.decoration.highlightColor;
    case IsBookmarkedRole: return e.decoration.isBookmarked;
    case NoteRole: return e.decoration.note;
    case ShowBookmarkRole: return e.decoration.showBookmark;
    case ShowNoteRole: return e.decoration.showNote;
    case RangeLabelRole: return e.decoration.rangeLabel;
    case BookmarkIconWhiteRole: return e.decoration.bookmarkIconWhite;
    case NoteIconWhiteRole: return e.decoration.noteIconWhite;
    case SelectedRole: return e.selected;
    default: return {};
    }
}

QHash<int, QByteArray> VerseListModel::roleNames() const
{
    // A view binds to these names; a new role needs an entry here, a case in data() and, if it
    // comes from the decoration, a place in kRoles.
    return {{VerseRole, "verse"},
            {TextRole, "text"},
            {BookRole, "book"},
            {ChapterRole, "chapter"},
            {TranslationKeyRole, "translationKey"},
            {HighlightColorRole, "highlightColor"},
            {IsBookmarkedRole, "isBookmarked"},
            {NoteRole, "note"},
            {ShowBookmarkRole, "showBookmark"},
            {ShowNoteRole, "showNote"},
            {RangeLabelRole, "rangeLabel"},
            {BookmarkIconWhiteRole, "bookmarkIconWhite"},
            {NoteIconWhiteRole, "noteIconWhite"},
            {SelectedRole, "selected"}};
}

QList<VerseRow> VerseListModel::rows() const
{
    QList<VerseRow> out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out.append(e.row);
    return out;
}

QVariantList VerseListModel::toVariantList(const QList<VerseRow> &rows)
{
    QVariantList out;
    out.reserve(rows.size());
    for (const VerseRow &r : rows) {
        // The keys are not the role names: this map has "id", and "translation_key" where the role
        // is "translationKey".
        out.append(QVariantMap{{QStringLiteral("id"), r.id},
                               {QStringLiteral("book"), r.book},
                               {QStringLiteral("chapter"), r.chapter},
                               {QStringLiteral("verse"), r.verse},
                               {QStringLiteral("text"), r.text},
                               {QStringLiteral("translation_key"), r.translationKey}});
    }
    return out;
}

int VerseListModel::indexOfVerse(int verse) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).row.verse == verse)
            return i;
    }
    return -1;
}

// Relies on rows in ascending verse order. With verses 1, 2, 5, asking for 4 gives index 1, the
// row of verse 2. Asking for 0 gives index 0 although verse 1 comes later, so -1 means an empty
// list only.
int VerseListModel::indexAtOrBefore(int verse) const
{
    if (m_entries.isEmpty())
        return -1;
    int best = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).row.verse == verse)
            return i;
        if (m_entries.at(i).row.verse < verse)
            best = i;
    }
    return best;
}

int VerseListModel::verseAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).row.verse : 0;
}

VerseListModel::Entry VerseListModel::decorated(const VerseRow &row) const
{
    // Without the functions a row gets an empty decoration and is not selected.
    return {row, m_decorate ? m_decorate(row) : VerseDecoration{}, m_isSelected && m_isSelected(row)};
}

void VerseListModel::setRows(const QList<VerseRow> &rows)
{
    const int before = count();
    beginResetModel();
    m_entries.clear();
    m_entries.reserve(rows.size());
    for (const VerseRow &row : rows)
        m_entries.append(decorated(row));
    endResetModel();
    // Sent after the reset has ended, so listeners read the new count, and only when the number of
    // rows differs.
    if (count() != before)
        emit countChanged();
}

void VerseListModel::refreshAnnotations()
{
    static const QList<int> kRoles{HighlightColorRole, IsBookmarkedRole,      NoteRole,          ShowBookmarkRole,
                                   ShowNoteRole,       RangeLabelRole,        BookmarkIconWhiteRole,
                                   NoteIconWhiteRole,  SelectedRole};
    for (int i = 0; i < m_entries.size(); ++i) {
        Entry fresh = decorated(m_entries.at(i).row);
        Entry &old = m_entries[i];
        // Unchanged rows send nothing, so selecting one verse does not make the view update the
        // whole chapter.
        if (fresh.decoration == old.decoration && fresh.selected == old.selected)
            continue;
        old = std::move(fresh);
        const QModelIndex at = index(i);
        emit dataChanged(at, at, kRoles);
    }
}

} // namespace tessarine
