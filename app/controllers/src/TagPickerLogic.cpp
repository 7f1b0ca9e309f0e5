/*
 * Backs a tag picker for one annotated verse record. The logic object holds the offered tags, the
 * typed text and the ticked tags, and refilter pushes the visible part into the list model after
 * each change. Ticks stay in memory until commit writes them to the record, whereas creating or
 * removing a global tag goes to the provider at once.
 */
#include "tessarine/app/TagPickerLogic.h"

#include "tessarine/annotations/VerseActionProvider.h"

namespace tessarine {

TagChoiceModel::TagChoiceModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int TagChoiceModel::rowCount(const QModelIndex &parent) const
{
    // A flat list must report no children for a valid parent.
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant TagChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &name = m_names.at(index.row());
    switch (role) {
    case NameRole: return name;
    case SelectedRole: return m_selected.contains(name);
    default: return {};
    }
}

QHash<int, QByteArray> TagChoiceModel::roleNames() const
{
    return {{NameRole, "name"}, {SelectedRole, "selected"}};
}

void TagChoiceModel::setRows(const QStringList &names, const QStringList &selected)
{
    if (names == m_names) {
        // Only ticks changed: redraw the rows, keep the list where it is.
        m_selected = selected;
        // An empty list has no first or last index to announce.
        if (!m_names.isEmpty())
            emit dataChanged(index(0), index(int(m_names.size()) - 1), {SelectedRole});
        return;
    }
    beginResetModel();
    m_names = names;
    m_selected = selected;
    endResetModel();
    emit countChanged();
}

TagPickerLogic::TagPickerLogic(VerseActionProvider *actions, QStringList offered, QString recordKey, QObject *parent)
    : QObject(parent)
    , m_actions(actions)
    , m_offered(std::move(offered))
    , m_key(std::move(recordKey))
    , m_choices(new TagChoiceModel(this))
{
    // A missing record, or one without tags, starts with nothing ticked.
    if (const auto record = m_actions->actionForKey(m_key))
        m_selected = record->tags().value_or(QStringList());
    refilter();
}

void TagPickerLogic::setText(const QString &text)
{
    // The raw text is compared, so an added space still counts as a change and is reported, even
    // though filtering trims it.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
    refilter();
}

bool TagPickerLogic::createShown() const
{
    const QString wanted = m_text.trimmed();
    if (wanted.isEmpty())
        return false;
    // Case is ignored, so typing "hope" offers no creation when "Hope" exists. A partial match
    // such as "hop" still does.
    for (const QString &tag : m_offered) {
        if (tag.compare(wanted, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

QString TagPickerLogic::createTitle() const
{
    return QStringLiteral("Create \"%1\"").arg(m_text.trimmed());
}

QString TagPickerLogic::addLabel() const
{
    const auto n = m_selected.size();
    if (n == 0)
        return {};
    // One tag gives "Add 1 Tag" and three give "Add 3 Tags"; with none the label is empty.
    return QStringLiteral("Add %1 Tag%2").arg(n).arg(n == 1 ? QString() : QStringLiteral("s"));
}

void TagPickerLogic::toggle(const QString &tag)
{
    // removeOne returns false when the tag was not ticked, and that is the case for adding it. New
    // ticks go to the end, so the list keeps the order of choosing.
    if (!m_selected.removeOne(tag))
        m_selected.append(tag);
    emit selectedChanged();
    refilter();
}

void TagPickerLogic::deselect(const QString &tag)
{
    if (!m_selected.removeOne(tag))
        return;
    emit selectedChanged();
    refilter();
}

void TagPickerLogic::create()
{
    const QString tag = m_text.trimmed();
    // A tag already ticked is neither added again nor registered, but the text is still cleared
    // below.
    if (!tag.isEmpty() && !m_selected.contains(tag)) {
        m_actions->addGlobalTag(tag);
        m_selected.append(tag);
        emit selectedChanged();
    }
    setText(QString());
    // setText returns early when the text was already empty, so the rows are refreshed here in any
    // case.
    refilter();
}

bool TagPickerLogic::isInUse(const QString &tag) const
{
    for (const auto &[key, action] : m_actions->actions()) {
        if (action.tags().value_or(QStringList()).contains(tag))
            return true;
    }
    return false;
}

void TagPickerLogic::removeFromGlobal(const QString &tag)
{
    // The tick goes first, so a later commit does not write the removed tag back to the record.
    deselect(tag);
    m_actions->removeGlobalTag(tag);
}

QStringList TagPickerLogic::commit()
{
    // The record is looked up afresh because it may have changed or gone since the picker opened.
    // An empty result means either no record or no ticked tags.
    const auto record = m_actions->actionForKey(m_key);
    if (!record)
        return {};
    m_actions->setActionTags(*record, m_selected);
    return m_selected;
}

void TagPickerLogic::refilter()
{
    const QString filter = m_text.toLower().trimmed();
    QStringList shown;
    for (const QString &tag : m_offered) {
        if (filter.isEmpty() || tag.toLower().contains(filter))
            shown.append(tag);
    }
    // The whole selection is passed, including tags the filter hides, so they are still ticked
    // when they show again.
    m_choices->setRows(shown, m_selected);
}

} // namespace tessarine
