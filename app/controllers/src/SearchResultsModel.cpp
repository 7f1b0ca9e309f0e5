/*
 * List model for the search hits, which turns a verse into highlighted rich text only when a view
 * asks for it. The text is cached per row, and both a new set of rows and a new highlight colour
 * empty that cache.
 */
#include "tessarine/app/SearchResultsModel.h"

#include "tessarine/app/SearchResultText.h"

namespace tessarine {

SearchResultsModel::SearchResultsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : count();
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchHit &row = m_rows.at(index.row());
    switch (role) {
    case BookRole: return row.book;
    case ChapterRole: return row.chapter;
    case VerseRole: return row.verse;
    case ReferenceRole:
        return QStringLiteral("%1 %2:%3")
            .arg(row.book.isEmpty() ? QStringLiteral("Unknown") : row.book)
            .arg(row.chapter)
            .arg(row.verse);
    case TextRole: {
        QString &text = m_text[index.row()];
        // A null string marks a row not yet rendered. The rendering happens on the first request,
        // so rows that are never scrolled into view cost nothing.
        if (text.isNull())
            text = SearchResultText::html(row.text, m_query, m_colour);
        return text;
    }
    default: return {};
    }
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{BookRole, "book"}, {ChapterRole, "chapter"}, {VerseRole, "verse"}, {ReferenceRole, "reference"},
            {TextRole, "verseHtml"}};
}

// Gives a row as a map, or an empty map when the row is out of range. The "text" entry holds the
// same rich text as the verseHtml role.
QVariantMap SearchResultsModel::get(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const QModelIndex at = index(row);
    return {{QStringLiteral("book"), data(at, BookRole)},
            {QStringLiteral("chapter"), data(at, ChapterRole)},
            {QStringLiteral("verse"), data(at, VerseRole)},
            {QStringLiteral("reference"), data(at, ReferenceRole)},
            {QStringLiteral("text"), data(at, TextRole)}};
}

void SearchResultsModel::setRows(QList<SearchHit> rows, const QString &query)
{
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    m_query = query;
    // One empty slot per row: data indexes this list by row, so its size must follow m_rows.
    m_text = QList<QString>(m_rows.size());
    endResetModel();
    // Signalled after the reset has ended, so listeners read the new rows, and only when the
    // number really differs.
    if (count() != before)
        emit countChanged();
}

void SearchResultsModel::setHighlightColour(const QString &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    // The colour is written into the cached text, so that has to be rendered anew; the other roles
    // stay valid.
    m_text = QList<QString>(m_rows.size());
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {TextRole});
}

} // namespace tessarine
