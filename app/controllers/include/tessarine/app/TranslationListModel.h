#pragma once

#include "tessarine/bible/BibleTypes.h"
#include "tessarine/translations/TranslationTypes.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace tessarine {

// Translations as a list screen shows them: the entries whose lower-cased
// name or key contains the query, each with its state against the primary
// and the split view's secondary translation.
class TranslationListModel : public QAbstractListModel
{
    Q_OBJECT
    // Rows shown after filtering; totalCount counts before it, so a query
    // that matches nothing is told apart from an empty list.
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countChanged)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        // The key, or "Update required" for an entry this version cannot use.
        SubtitleRole,
        IsInstalledRole,
        IsCompatibleRole,
        VersionRequiredRole,  // "" when the entry names none
        IsPrimaryRole,
        IsSecondaryRole,
        // "primary", "secondary", "both" or "".
        MarkerRole,
        // Whether the row may be swiped away: installed, not the shipped
        // translation, neither primary nor secondary.
        CanDeleteRole,
    };
    Q_ENUM(Role)

    explicit TranslationListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int totalCount() const { return int(m_all.size()); }

    void setEntries(QList<BibleTranslation> entries);
    const QList<BibleTranslation> &entries() const { return m_all; }
    // Lower-cased and trimmed before use; "" shows everything.
    void setQuery(const QString &query);
    void setPrimaryKey(const QString &key);
    void setSecondaryKey(const QString &key);

    // Marks the entry with this key installed; false when there is none.
    bool markInstalled(const QString &key);
    // The entry with this key, shown or not.
    std::optional<BibleTranslation> find(const QString &key) const;
    Q_INVOKABLE QString keyAt(int row) const;

    static QString markerFor(bool primary, bool secondary);
    // Rows of the translations table as entries: installed, usable, with
    // their stored address.
    static QList<BibleTranslation> installedEntries(const QList<TranslationInfo> &rows);

signals:
    void countChanged();

private:
    void refilter();
    void stateChanged();

    QList<BibleTranslation> m_all;
    QList<int> m_shown;  // indices into m_all
    QString m_query;
    QString m_primary;
    QString m_secondary;
};

} // namespace tessarine
