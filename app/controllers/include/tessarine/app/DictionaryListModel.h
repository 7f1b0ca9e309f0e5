#pragma once

#include "tessarine/lexicon/Lexicon.h"

#include <QAbstractListModel>
#include <QList>

namespace tessarine {

// One tab of the dictionary: the entries of a language, the ones the query
// leaves, and how many of those are shown. Rows come in pages so that a
// query matching thousands of entries never builds thousands of delegates.
class DictionaryListModel : public QAbstractListModel
{
    Q_OBJECT
    // Rows shown; filteredCount counts the entries the query leaves, so a
    // view can tell "nothing matches" from "more to see".
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int filteredCount READ filteredCount NOTIFY countChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY countChanged)

public:
    static constexpr int kPageSize = 20;

    enum Role {
        StrongsRole = Qt::UserRole + 1,
        WordRole,
        GlossRole,
        LanguageRole,
        // "<strongs>  •  <word>".
        TitleRole,
        // The gloss's first two lines, which is all a row shows.
        SubtitleRole,
    };
    Q_ENUM(Role)

    explicit DictionaryListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int filteredCount() const { return int(m_filtered.size()); }
    bool hasMore() const { return m_shown < m_filtered.size(); }

    // Every entry of the tab, all of them passing the filter; the first
    // page shown.
    void setEntries(QList<LexiconEntry> entries);
    const QList<LexiconEntry> &entries() const { return m_all; }
    // rows: positions in entries() that pass the filter, in order (a
    // position out of range is a programmer error). The first page shown.
    void setFiltered(QList<int> rows);

    // Shows the next page, never more than the filter leaves; nothing when
    // everything is shown.
    Q_INVOKABLE void seeMore();
    // The entry shown at row (LexiconEntry::toVariantMap); empty outside
    // the rows shown.
    Q_INVOKABLE QVariantMap entryAt(int row) const;

    static QString titleFor(const LexiconEntry &entry);
    static QString subtitleFor(const LexiconEntry &entry);

signals:
    void countChanged();

private:
    QList<LexiconEntry> m_all;
    QList<int> m_filtered;  // indices into m_all
    int m_shown = 0;
};

} // namespace tessarine
