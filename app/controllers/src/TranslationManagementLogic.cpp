/*
 * Drives a translations screen from two list models, one of installed and one of available
 * entries, and carries out switching, downloading and deleting. start() takes the active key from
 * the database and fills both lists, and a successful download or delete loads both again, so the
 * rows follow what is stored. Listing and deleting in the database run on the thread pool, and
 * their answers come back through the application's event loop. What the view has to show or do,
 * such as a notice, an update question or closing the sheet, leaves as a signal.
 */
#include "tessarine/app/TranslationManagementLogic.h"

#include "tessarine/app/SplittedViewSettings.h"
#include "tessarine/app/TranslationController.h"
#include "tessarine/app/TranslationDownloadDialog.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/progress/AchievementService.h"
#include "tessarine/translations/TranslationsManager.h"
#include "tessarine/util/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>

namespace tessarine {

namespace {

// deleteTranslation() refuses this key even when the translation is neither primary nor secondary.
const QString kKjv = QStringLiteral("KJV");
const QString kFirstChange = QStringLiteral("first_translation_change");

// Calls done once after count calls of the function it returns.
std::function<void()> afterAll(int count, std::function<void()> done)
{
    // The counter lives on the heap because the returned function is copied, and all copies must
    // count down together. With a count of 2, the first call goes from 2 to 1 and does nothing,
    // and the second reaches 0 and runs done. It is a plain int without a lock, so the calls must
    // come from one thread.
    auto left = std::make_shared<int>(count);
    return [left, done = std::move(done)] {
        // Calls beyond the count take the number below zero and do nothing. A starting count of 0
        // would go straight to -1, so done would not run at all.
        if (--*left == 0 && done)
            done();
    };
}

} // namespace

TranslationManagementLogic::TranslationManagementLogic(TranslationServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // The split view settings are optional; without them secondaryKey() is empty and there is no
    // change to listen for.
    if (m_services.split) {
        connect(m_services.split, &SplittedViewSettings::changed, this, [this] {
            m_installed.setSecondaryKey(secondaryKey());
            m_available.setSecondaryKey(secondaryKey());
        });
    }
    m_installed.setSecondaryKey(secondaryKey());
}

void TranslationManagementLogic::setIsSheet(bool sheet)
{
    if (m_isSheet == sheet)
        return;
    m_isSheet = sheet;
    emit openingChanged();
}

void TranslationManagementLogic::setIsFromSearch(bool fromSearch)
{
    if (m_isFromSearch == fromSearch)
        return;
    m_isFromSearch = fromSearch;
    emit openingChanged();
}

QString TranslationManagementLogic::title() const
{
    // Only a sheet that was not opened from search gets the first title; a sheet with
    // m_isFromSearch set falls back to the general one.
    return m_isSheet && !m_isFromSearch ? QStringLiteral("Primary Translation") : QStringLiteral("Translations");
}

void TranslationManagementLogic::setSearchMode(bool on)
{
    if (m_searchMode == on)
        return;
    m_searchMode = on;
    // Leaving search drops the text, while entering keeps whatever m_query holds. Both models have
    // the result before searchChanged goes out, so a listener finds the lists already up to date.
    if (!on)
        m_query.clear();
    m_installed.setQuery(m_query);
    m_available.setQuery(m_query);
    emit searchChanged();
}

void TranslationManagementLogic::setQuery(const QString &text)
{
    // Trimming and lower-casing come before the comparison, so going from "kjv" to " KJV " counts
    // as no change and emits nothing.
    const QString query = text.trimmed().toLower();
    if (query == m_query)
        return;
    m_query = query;
    m_installed.setQuery(m_query);
    m_available.setQuery(m_query);
    emit searchChanged();
}

void TranslationManagementLogic::start()
{
    if (!m_services.database)
        return;  // created outside the application, with nothing to list
    // The key is set before the rows are requested, so both models already know the primary
    // translation when their entries arrive.
    setActiveKey(m_services.database->getActiveTranslationKey());
    reloadInstalled();
    reloadAvailable();
}

void TranslationManagementLogic::reloadInstalled()
{
    if (!m_services.database)
        return;
    setLoading(&m_installedLoading, true);
    loadInstalled([this] { setLoading(&m_installedLoading, false); });
}

void TranslationManagementLogic::reloadAvailable()
{
    // The flag must go up before the load starts: without a manager loadAvailable() calls back
    // before it returns, and setting the flag afterwards would leave it on for good.
    setLoading(&m_availableLoading, true);
    loadAvailable([this] { setLoading(&m_availableLoading, false); });
}

void TranslationManagementLogic::loadInstalled(std::function<void()> done)
{
    // The pointer is copied out so that the work on the pool thread does not touch this object,
    // which may be destroyed meanwhile. The database itself has to outlive the work.
    BibleDatabase *database = m_services.database;
    inBackground<Result<QList<TranslationInfo>>>(
        [database] { return database->getInstalledTranslations(); },
        [this, done](Result<QList<TranslationInfo>> rows) {
            // A failed read empties the list instead of keeping old rows, and done still runs, so
            // the loading flags and afterAll() counts are settled either way.
            if (!rows)
                logLine(QStringLiteral("❌ Error loading active translations: ") + rows.message());
            m_installed.setEntries(rows ? TranslationListModel::installedEntries(*rows) : QList<BibleTranslation>());
            // Read again after the load, because the active key may have changed since the list
            // was requested.
            setActiveKey(m_services.database->getActiveTranslationKey());
            done();
        });
}

void TranslationManagementLogic::loadAvailable(std::function<void()> done)
{
    if (!m_services.manager) {
        logLine(QStringLiteral("❌ Error loading available translations: no translation catalogue"));
        m_available.setEntries({});
        // This runs done before loadAvailable() returns, so callers must have everything done
        // relies on ready beforehand.
        done();
        return;
    }
    // The manager marks each entry against the installed keys it reads
    // after the catalogue has arrived.
    m_services.manager->getAllAvailableTranslations(
        [self = QPointer<TranslationManagementLogic>(this), done](QList<BibleTranslation> list) {
            // done must not run here either: the callbacks of reloadAvailable() and
            // deleteTranslation() hold a plain pointer to this object.
            if (!self)
                return;
            self->m_available.setEntries(std::move(list));
            done();
        });
}

void TranslationManagementLogic::makePrimary(const QString &key)
{
    // An empty key or the one already active ends here, so choosing the current translation again
    // gives no notice and no reader reload.
    if (!m_services.database || key.isEmpty() || key == m_activeKey)
        return;
    // Only a key found in the installed list can become primary. The entry is also kept for its
    // name in the notice below.
    const std::optional<BibleTranslation> entry = m_installed.find(key);
    if (!entry)
        return;
    // The controller takes the change when there is one; writing the key straight to the database
    // is the fallback.
    if (m_services.translations)
        m_services.translations->setActiveTranslation(key);
    else
        m_services.database->setActiveTranslationKey(key);
    setActiveKey(key);

    // The completed-action check limits the celebration to the first switch. The badge may be
    // reported after this object is gone, hence the guarded pointer.
    if (AchievementService *achievements = m_services.achievements;
        achievements && !achievements->hasCompletedAction(kFirstChange)) {
        achievements->markActionCompleted(kFirstChange, [self = QPointer<TranslationManagementLogic>(this)](
                                                            const QString &badgeId) {
            if (self)
                emit self->celebrationRequested(badgeId);
        });
    }
    if (m_isSheet)
        emit closeRequested();
    emit notice(entry->name, QStringLiteral("Active translation changed to ") + key);
    // The reader reloads last, once the new key has been handed on and activeKeyChanged has been
    // emitted.
    if (m_services.reloadReader)
        m_services.reloadReader();
    else
        logLine(QStringLiteral("Could not reload BibleScreenLogic: no reader is registered"));
}

void TranslationManagementLogic::chooseAvailable(const QString &key)
{
    const std::optional<BibleTranslation> entry = m_available.find(key);
    if (!entry || entry->isInstalled)
        return;
    // An incompatible entry does not reach the downloader; the view is asked to offer an
    // application update instead.
    if (!entry->isCompatible) {
        emit updateRequired(entry->name, entry->versionRequired.value_or(QString()));
        return;
    }
    if (!m_services.downloads)
        return;
    // The callback outlives this call, so it needs its own copy of the entry for the key and the
    // name.
    const BibleTranslation translation = *entry;
    m_services.downloads->download(
        translation, [self = QPointer<TranslationManagementLogic>(this), translation](Status outcome) {
            if (!self)
                return;
            if (!outcome) {
                emit self->notice(QStringLiteral("Error"), QStringLiteral("Failed to download ") + translation.name);
                return;
            }
            // The row shows its check mark at once; the lists are read
            // again for everything else that may have changed.
            self->m_available.markInstalled(translation.key);
            // The success notice waits until both loads have called back, in whichever order they
            // finish.
            auto both = afterAll(2, [self, translation] {
                if (self)
                    emit self->notice(QStringLiteral("Awesome!"), translation.name + QStringLiteral(" downloaded successfully"));
            });
            // The load functions are called directly because the reload ones would raise the
            // loading flags and offer no common end to wait for.
            self->loadInstalled(both);
            self->loadAvailable(both);
        });
}

void TranslationManagementLogic::deleteTranslation(const QString &key)
{
    const std::optional<BibleTranslation> entry = m_installed.find(key);
    // The primary, the secondary and the KJV translation are refused without a signal, as is a key
    // that is not in the installed list.
    if (!m_services.database || !entry || key == m_activeKey || key == secondaryKey() || key == kKjv)
        return;
    // The name is copied now because the row will be gone from the list by the time the notice is
    // sent.
    const QString name = entry->name;
    // Both flags stay up through the delete and the two loads after it. Each way out of the
    // callback must therefore reach finish(): directly on failure, or through afterAll() on
    // success.
    setLoading(&m_installedLoading, true);
    setLoading(&m_availableLoading, true);
    BibleDatabase *database = m_services.database;
    // The answer may use a plain this, because inBackground() calls it only while the object still
    // exists.
    inBackground<Status>([database, key] { return database->deleteTranslation(key); },
                         [this, name](Status deleted) {
                             const auto finish = [this] {
                                 setLoading(&m_installedLoading, false);
                                 setLoading(&m_availableLoading, false);
                             };
                             if (!deleted) {
                                 logLine(QStringLiteral("❌ Could not delete %1: %2").arg(name, deleted.message()));
                                 emit notice(QStringLiteral("Error"), QStringLiteral("Could not delete \"%1\"").arg(name));
                                 finish();
                                 return;
                             }
                             auto both = afterAll(2, [this, name, finish] {
                                 emit notice(QStringLiteral("Translation deleted"),
                                             QStringLiteral("\"%1\" has been deleted").arg(name));
                                 finish();
                             });
                             loadInstalled(both);
                             loadAvailable(both);
                         });
}

void TranslationManagementLogic::openDownloadPage()
{
    QString base = m_services.siteBaseUrl.trimmed();
    // All trailing slashes go, so a base ending in "//" still gives a single slash before
    // "download".
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + QStringLiteral("/download"));
    // An empty base leaves just "/download", which has no scheme and is turned away here, as are
    // schemes other than http and https.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        logLine(QStringLiteral("⚠️ The website address is not a web address; not opening the download page"));
        return;
    }
    if (!m_services.openUrl || !m_services.openUrl(url))
        logLine(QStringLiteral("⚠️ Could not open ") + url.toString());
}

// The three markers match the reasons deleteTranslation() gives for refusing a primary or
// secondary key; any other marker yields an empty text.
QString TranslationManagementLogic::markerExplanation(const QString &marker)
{
    if (marker == QLatin1String("primary"))
        return QStringLiteral(
            "This indicates that this translation is currently set as the primary translation. You need to change "
            "the primary translation in order to delete this one. KJV translation cannot bt deleted.");
    if (marker == QLatin1String("secondary"))
        return QStringLiteral(
            "This indicates that this translation is currently set as the secondary translation in split view. You "
            "need to change the secondary translation in order to delete this one.");
    if (marker == QLatin1String("both"))
        return QStringLiteral(
            "This indicates that this translation is currently set as both the primary translation and the "
            "secondary translation in split view. You cannot delete this translation if either of them is using it.");
    return {};
}

QString TranslationManagementLogic::deleteQuestion(const QString &name)
{
    return QStringLiteral("Are you sure you want to delete \"%1\"? This cannot be undone.").arg(name);
}

QString TranslationManagementLogic::updateQuestion(const QString &version)
{
    return QStringLiteral("This translation requires Tessarine version %1 or higher.\n\nWould you like to download "
                          "the latest version?")
        .arg(version);
}

void TranslationManagementLogic::setActiveKey(const QString &key)
{
    // The models get the key even when it is unchanged; only the signal is held back for a real
    // change.
    m_installed.setPrimaryKey(key);
    m_available.setPrimaryKey(key);
    if (m_activeKey == key)
        return;
    m_activeKey = key;
    emit activeKeyChanged();
}

// Taking the flag by pointer lets both loading members share one path. They also share one signal,
// so a listener has to read both flags.
void TranslationManagementLogic::setLoading(bool *flag, bool loading)
{
    if (*flag == loading)
        return;
    *flag = loading;
    emit loadingChanged();
}

// Runs work on a pool thread and hands its result to then on the application object's thread. work
// must not touch this object; then may, since the guard is tested on that thread just before the
// call.
template <typename T>
void TranslationManagementLogic::inBackground(std::function<T()> work, std::function<void(T)> then)
{
    QThreadPool::globalInstance()->start(
        [self = QPointer<TranslationManagementLogic>(this), work = std::move(work), then = std::move(then)] {
            T result = work();
            // The object may go before the answer arrives: deliver it through
            // the application object, and only if this one still exists.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, then, result = std::move(result)]() mutable {
                    if (self)
                        then(std::move(result));
                },
                Qt::QueuedConnection);
        });
}

QString TranslationManagementLogic::secondaryKey() const
{
    return m_services.split ? m_services.split->secondaryTranslation() : QString();
}

} // namespace tessarine
