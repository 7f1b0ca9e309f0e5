/*
 * Offers a filterable list of translations and marks which are the primary and secondary choice.
 * All entries stay in one list, while a second list holds the positions of those matching the
 * query; view rows refer to the second. Replacing entries or changing the query rebuilds it inside
 * a model reset. Changes of key or installed state keep the rows and only announce the affected
 * roles.
 */
#include "tessarine/app/TranslationListModel.h"

namespace tessarine {

namespace {

const QString kKjv = QStringLiteral("KJV");

} // namespace

TranslationListModel::TranslationListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int TranslationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant TranslationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_shown.size())
        return {};
    // A row is first mapped to a position in the full list. With m_shown holding 0 and 3, row 1
    // reads m_all[3].
    const BibleTranslation &t = m_all[m_shown[index.row()]];
    const bool primary = t.key == m_primary;
    const bool secondary = t.key == m_secondary;
    switch (role) {
    case KeyRole: return t.key;
    case NameRole: return t.name;
    case SubtitleRole:
        // The notice needs both an incompatible entry and a stated version; otherwise the key is
        // shown.
        return !t.isCompatible && t.versionRequired ? QStringLiteral("Update required") : t.key;
    case IsInstalledRole: return t.isInstalled;
    case IsCompatibleRole: return t.isCompatible;
    case VersionRequiredRole: return t.versionRequired.value_or(QString());
    case IsPrimaryRole: return primary;
    case IsSecondaryRole: return secondary;
    case MarkerRole: return markerFor(primary, secondary);
    // A translation in use in either role cannot be deleted, and neither can KJV, the key other
    // code falls back to.
    case CanDeleteRole: return t.isInstalled && !primary && !secondary && t.key != kKjv;
    default: return {};
    }
}

QHash<int, QByteArray> TranslationListModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {NameRole, "name"},
        {SubtitleRole, "subtitle"},
        {IsInstalledRole, "isInstalled"},
        {IsCompatibleRole, "isCompatible"},
        {VersionRequiredRole, "versionRequired"},
        {IsPrimaryRole, "isPrimary"},
        {IsSecondaryRole, "isSecondary"},
        {MarkerRole, "marker"},
        {CanDeleteRole, "canDelete"},
    };
}

void TranslationListModel::setEntries(QList<BibleTranslation> entries)
{
    // Entries and row positions change together inside the reset. Old positions could point past
    // the end of a shorter new list.
    beginResetModel();
    m_all = std::move(entries);
    refilter();
    endResetModel();
    emit countChanged();
}

void TranslationListModel::setQuery(const QString &query)
{
    // Trimming and lowering come before the comparison, so " KJV " after "kjv" causes no reset.
    const QString q = query.trimmed().toLower();
    if (q == m_query)
        return;
    beginResetModel();
    m_query = q;
    refilter();
    endResetModel();
    emit countChanged();
}

void TranslationListModel::setPrimaryKey(const QString &key)
{
    if (key == m_primary)
        return;
    m_primary = key;
    stateChanged();
}

void TranslationListModel::setSecondaryKey(const QString &key)
{
    if (key == m_secondary)
        return;
    m_secondary = key;
    stateChanged();
}

bool TranslationListModel::markInstalled(const QString &key)
{
    // The full list is searched, so an entry hidden by the filter is updated too and also returns
    // true.
    for (int i = 0; i < m_all.size(); ++i) {
        if (m_all[i].key != key)
            continue;
        m_all[i] = m_all[i].copyWith(true);
        // The row is -1 when the filter hides the entry, and then there is nothing to redraw.
        // Deletability depends on the installed state, so both roles are announced.
        if (const qsizetype row = m_shown.indexOf(i); row >= 0)
            emit dataChanged(index(int(row)), index(int(row)), {IsInstalledRole, CanDeleteRole});
        return true;
    }
    return false;
}

std::optional<BibleTranslation> TranslationListModel::find(const QString &key) const
{
    // Ignores the filter, unlike keyAt, which counts visible rows.
    for (const BibleTranslation &t : m_all) {
        if (t.key == key)
            return t;
    }
    return std::nullopt;
}

QString TranslationListModel::keyAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? m_all[m_shown[row]].key : QString();
}

QString TranslationListModel::markerFor(bool primary, bool secondary)
{
    if (primary && secondary)
        return QStringLiteral("both");
    if (primary)
        return QStringLiteral("primary");
    if (secondary)
        return QStringLiteral("secondary");
    return {};
}

QList<BibleTranslation> TranslationListModel::installedEntries(const QList<TranslationInfo> &rows)
{
    QList<BibleTranslation> list;
    list.reserve(rows.size());
    // Database rows are installed already, so both flags are true and no required version is
    // given.
    for (const TranslationInfo &row : rows)
        list.append({row.key, row.name, row.downloadUrl, true, std::nullopt, true});
    return list;
}

void TranslationListModel::refilter()
{
    m_shown.clear();
    for (int i = 0; i < m_all.size(); ++i) {
        const BibleTranslation &t = m_all[i];
        // The query is already in lower case, so only name and key need lowering. A match in
        // either is enough, and an empty query shows all entries.
        if (m_query.isEmpty() || t.name.toLower().contains(m_query) || t.key.toLower().contains(m_query))
            m_shown.append(i);
    }
}

void TranslationListModel::stateChanged()
{
    // All visible rows are announced because a new key affects the row losing the mark as well as
    // the one gaining it. An empty list has no valid index range.
    if (!m_shown.isEmpty())
        emit dataChanged(index(0), index(int(m_shown.size()) - 1),
                         {IsPrimaryRole, IsSecondaryRole, MarkerRole, CanDeleteRole});
}

} // namespace tessarine
