#pragma once

#include "tessarine/bible/BibleTypes.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace tessarine {

// The result cards of a search. A card's text is formatted when the list
// first asks for it, so a search with tens of thousands of hits costs only
// the cards on screen.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { BookRole = Qt::UserRole + 1, ChapterRole, VerseRole, ReferenceRole, TextRole };
    Q_ENUM(Roles)

    explicit SearchResultsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const SearchHit &hit(int row) const { return m_rows.at(row); }
    // One row as "book", "chapter", "verse", "reference" and "text" (the
    // card's rich text); empty outside the rows.
    Q_INVOKABLE QVariantMap get(int row) const;

    // Shows rows with query highlighted.
    void setRows(QList<SearchHit> rows, const QString &query);
    // The highlight's colour ("#rrggbb"); the cards redraw in it.
    void setHighlightColour(const QString &colour);

signals:
    void countChanged();

private:
    QList<SearchHit> m_rows;
    QString m_query;
    QString m_colour = QStringLiteral("#ffe082");
    // Formatted text per row; null until the row is first shown.
    mutable QList<QString> m_text;
};

} // namespace tessarine
