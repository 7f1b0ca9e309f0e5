/*
 * Presents the lexicon as a flat Qt list that grows page by page. m_all holds every entry,
 * m_filtered holds the positions in m_all that pass the current filter, and m_shown says how many
 * of those views may see. Row lookups go from row through m_filtered to m_all. setEntries installs
 * new data and passes through setFiltered, which drops back to the first page, while seeMore
 * extends the visible part without touching the filter.
 */
#include "tessarine/app/DictionaryListModel.h"

#include <algorithm>
#include <numeric>

namespace tessarine {

DictionaryListModel::DictionaryListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int DictionaryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant DictionaryListModel::data(const QModelIndex &index, int role) const
{
    // checkIndex rejects rows at or beyond m_shown, and m_shown never exceeds the filtered count,
    // which keeps the double lookup below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LexiconEntry &entry = m_all[m_filtered[index.row()]];
    switch (role) {
    case StrongsRole: return entry.strongs;
    case WordRole: return entry.word;
    case GlossRole: return entry.gloss;
    case SubtitleRole: return subtitleFor(entry);
    case LanguageRole: return entry.language;
    case TitleRole: return titleFor(entry);
    default: return {};
    }
}

QHash<int, QByteArray> DictionaryListModel::roleNames() const
{
    return {
        {StrongsRole, "strongs"},
        {WordRole, "word"},
        {GlossRole, "gloss"},
        {LanguageRole, "language"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
    };
}

void DictionaryListModel::setEntries(QList<LexiconEntry> entries)
{
    QList<int> all(entries.size());
    // The initial filter lets everything through: three entries give positions 0, 1, 2.
    std::iota(all.begin(), all.end(), 0);
    m_all = std::move(entries);
    setFiltered(std::move(all));
}

void DictionaryListModel::setFiltered(QList<int> rows)
{
    Q_ASSERT(std::all_of(rows.cbegin(), rows.cend(), [this](int row) { return row >= 0 && row < m_all.size(); }));
    // The rows in view are told what changed rather than rebuilt: a
    // keystroke then costs new texts in the rows already there.
    const int before = m_shown;
    // Two matches replacing five shown rows remove rows 2 to 4, then rows 0 and 1 are announced as
    // changed because they now stand for other entries.
    const int after = int(std::min<qsizetype>(kPageSize, rows.size()));
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_filtered = std::move(rows);
        m_shown = after;
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_filtered = std::move(rows);
        m_shown = after;
        endInsertRows();
    } else {
        m_filtered = std::move(rows);
    }
    // Without rows on both sides there is no surviving row, and index(-1) would be invalid.
    if (std::min(before, after) > 0)
        emit dataChanged(index(0), index(std::min(before, after) - 1));
    emit countChanged();
}

void DictionaryListModel::seeMore()
{
    const int next = int(std::min<qsizetype>(qsizetype(m_shown) + kPageSize, m_filtered.size()));
    if (next == m_shown)
        return;
    beginInsertRows({}, m_shown, next - 1);
    m_shown = next;
    endInsertRows();
    emit countChanged();
}

QVariantMap DictionaryListModel::entryAt(int row) const
{
    // Bounded by m_shown, so a match that has not been revealed yet yields an empty map.
    return row >= 0 && row < m_shown ? m_all[m_filtered[row]].toVariantMap() : QVariantMap();
}

QString DictionaryListModel::subtitleFor(const LexiconEntry &entry)
{
    // A row shows two lines of the gloss at most; laying out the whole of a
    // long gloss to cut it there would cost more than the rest of the row.
    constexpr qsizetype kLineLimit = 400;
    const QStringList lines = entry.gloss.split(QLatin1Char('\n'));
    QStringList kept;
    for (const QString &line : lines) {
        kept << line.left(kLineLimit);
        if (kept.size() == 2)
            break;
    }
    QString out = kept.join(QLatin1Char('\n'));
    // The ellipsis covers both kinds of loss: a third line dropped, or a line cut at the limit and
    // so shorter than the gloss.
    if (kept.size() < lines.size() || out.size() < entry.gloss.size())
        out += QStringLiteral("…");
    return out;
}

QString DictionaryListModel::titleFor(const LexiconEntry &entry)
{
    return entry.strongs + QStringLiteral("  •  ") + entry.word;
}

} // namespace tessarine
