/*
 * Derives the route from two stored flags, onboarding before setup, and rereads them on each call,
 * so writing a flag and emitting routeChanged() is what moves the app on.
 */
#include "tessarine/app/AppRouter.h"

#include "tessarine/storage/KeyValueBox.h"
#include "tessarine/util/Log.h"

namespace tessarine {

AppRouter::AppRouter(KeyValueBox *box, DatabaseOpener openDatabase, Worker worker, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_openDatabase(std::move(openDatabase))
    , m_worker(std::move(worker))
{
}

AppRouter::Route AppRouter::route() const
{
    if (!m_box->read(QString::fromLatin1(kSeenOnboardingKey)).toBool(false))
        return Route::Onboarding;
    return m_box->read(QString::fromLatin1(kSetupCompletedKey)).toBool(false) ? Route::Main : Route::Setup;
}

void AppRouter::finishOnboarding()
{
    m_box->write(QString::fromLatin1(kSeenOnboardingKey), true);
    emit routeChanged();
}

void AppRouter::runSetup()
{
    // A second request while the worker is busy is dropped, so set-up does not run twice at once.
    if (m_settingUp)
        return;
    m_settingUp = true;
    emit settingUpChanged();
    m_worker(m_openDatabase, [this](bool ok) {
        m_settingUp = false;
        if (ok) {
            m_box->write(QString::fromLatin1(kSetupCompletedKey), true);
        } else {
            logLine(QStringLiteral("❌ Set-up could not open the Bible database; it runs again at the next launch"));
        }
        emit settingUpChanged();
        emit setupFinished(ok);
        // After a failure the completed flag was not written, so the route has not changed.
        if (ok)
            emit routeChanged();
    });
}

} // namespace tessarine
