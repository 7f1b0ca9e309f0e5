/*
 * Presents the installed translations as a searchable list for picking the one in the secondary
 * pane. Rows are loaded on a pool thread and put into the model back on the application object's
 * thread. The split settings stay the source of the secondary key, and their changed signal passes
 * it on to the model. A pick goes to those settings before the chosen and close signals are sent.
 */
#include "tessarine/app/SecondaryTranslationLogic.h"

#include "tessarine/app/SplittedViewSettings.h"
#include "tessarine/bible/BibleDatabase.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace tessarine {

SecondaryTranslationLogic::SecondaryTranslationLogic(BibleDatabase *database, SplittedViewSettings *split,
                                                     QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_split(split)
{
    // The settings may be null. The key is copied once here because changed reports only later
    // updates.
    if (m_split) {
        m_installed.setSecondaryKey(m_split->secondaryTranslation());
        connect(m_split, &SplittedViewSettings::changed, this,
                [this] { m_installed.setSecondaryKey(m_split->secondaryTranslation()); });
    }
}

void SecondaryTranslationLogic::setSearchMode(bool on)
{
    if (m_searchMode == on)
        return;
    m_searchMode = on;
    // Leaving search drops the filter, so the full list returns.
    if (!on)
        m_query.clear();
    m_installed.setQuery(m_query);
    emit searchChanged();
}

void SecondaryTranslationLogic::setQuery(const QString &text)
{
    const QString query = text.trimmed().toLower();
    if (query == m_query)
        return;
    m_query = query;
    m_installed.setQuery(m_query);
    emit searchChanged();
}

void SecondaryTranslationLogic::load()
{
    if (!m_database)
        return;
    m_loading = true;
    emit loadingChanged();
    // The QPointer turns null if this object is destroyed while the query runs. It is tested in
    // the queued call, not on the pool thread.
    QThreadPool::globalInstance()->start([self = QPointer<SecondaryTranslationLogic>(this), database = m_database] {
        Result<QList<TranslationInfo>> rows = database->getInstalledTranslations();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, rows = std::move(rows)] {
                if (!self)
                    return;
                // A successful load clears an earlier error. Error and entries are both set before
                // loadingChanged, so its listeners see the final result.
                self->m_error = rows ? QString() : QStringLiteral("Error: ") + rows.message();
                self->m_installed.setEntries(rows ? TranslationListModel::installedEntries(*rows)
                                                  : QList<BibleTranslation>());
                self->m_loading = false;
                emit self->loadingChanged();
            },
            Qt::QueuedConnection);
    });
}

void SecondaryTranslationLogic::choose(const QString &key)
{
    if (m_split)
        m_split->setSecondaryTranslation(key);
    emit chosen(key);
    emit closeRequested();
}

} // namespace tessarine
