#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>

namespace tessarine {

class VerseActionProvider;

// The offered tags the picker's search leaves, each with whether it is
// selected.
class TagChoiceModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Roles { NameRole = Qt::UserRole + 1, SelectedRole };
    Q_ENUM(Roles)

    explicit TagChoiceModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList names() const { return m_names; }
    void setRows(const QStringList &names, const QStringList &selected);

signals:
    void countChanged();

private:
    QStringList m_names;
    QStringList m_selected;
};

// The tag picker for one annotation record: searching the offered tags,
// creating new ones, deleting unused ones from the global list and, on
// "Add", storing the selection on the record. The offered list is fixed
// while the picker is open; created tags show only as selected chips.
class TagPickerLogic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QStringList selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool createShown READ createShown NOTIFY textChanged)
    Q_PROPERTY(QString createTitle READ createTitle NOTIFY textChanged)
    Q_PROPERTY(QString addLabel READ addLabel NOTIFY selectedChanged)
    Q_PROPERTY(tessarine::TagChoiceModel *choices READ choices CONSTANT)

public:
    // actions must outlive this object. recordKey names the record in
    // actions; the selection starts as its tags.
    TagPickerLogic(VerseActionProvider *actions, QStringList offered, QString recordKey, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QStringList selected() const { return m_selected; }
    // The trimmed text names no offered tag (letter case aside).
    bool createShown() const;
    // Create "Hope".
    QString createTitle() const;
    // "Add 1 Tag", "Add 3 Tags"; "" while nothing is selected.
    QString addLabel() const;
    TagChoiceModel *choices() const { return m_choices; }

    // Selects tag, or takes it out of the selection.
    Q_INVOKABLE void toggle(const QString &tag);
    Q_INVOKABLE void deselect(const QString &tag);
    // The create row: adds the trimmed text to the global tags and the
    // selection unless it is empty or selected already; always clears the text.
    Q_INVOKABLE void create();
    // Some record carries tag, exactly as written.
    Q_INVOKABLE bool isInUse(const QString &tag) const;
    // "Remove" in the confirmation: takes tag out of the selection and the
    // global tags. The picker then closes without storing anything.
    Q_INVOKABLE void removeFromGlobal(const QString &tag);
    // "Add": stores the record with the selection as its tags and returns
    // the selection; an empty list when the record is gone.
    Q_INVOKABLE QStringList commit();

signals:
    void textChanged();
    void selectedChanged();

private:
    void refilter();

    VerseActionProvider *m_actions;
    QStringList m_offered;
    QString m_key;
    QString m_text;
    QStringList m_selected;
    TagChoiceModel *m_choices;
};

} // namespace tessarine
