#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tessarine {

class KeyValueBox;

// Which screen a launch opens, from the two first-run flags of the
// "onboarding_status" box, and the first run's steps that move them on:
// leaving the onboarding slides and finishing the set-up (opening, and on a
// fresh installation creating, the Bible database).
class AppRouter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Route route READ route NOTIFY routeChanged)
    Q_PROPERTY(bool settingUp READ settingUp NOTIFY settingUpChanged)

public:
    enum class Route { Onboarding, Setup, Main };
    Q_ENUM(Route)

    static constexpr const char *kBoxName = "onboarding_status";
    static constexpr const char *kSeenOnboardingKey = "has_seen_onboarding";
    static constexpr const char *kSetupCompletedKey = "setup_completed";

    // Opens the database and reports whether it worked; runs on a worker
    // thread, so it must not touch GUI objects.
    using DatabaseOpener = std::function<bool()>;
    // Runs work on a worker thread, then done on this object's thread.
    using Worker = std::function<void(std::function<bool()> work, std::function<void(bool)> done)>;

    // box (not owned) must outlive the router. openDatabase creates and
    // fills the database when needed and marks it initialised; worker runs
    // it off the GUI thread.
    AppRouter(KeyValueBox *box, DatabaseOpener openDatabase, Worker worker, QObject *parent = nullptr);

    // The route the flags give: onboarding until it was seen, then set-up
    // until it completed, then the main screen. Absent flags count as false.
    Route route() const;
    bool settingUp() const { return m_settingUp; }

    // The reader left the last onboarding slide.
    Q_INVOKABLE void finishOnboarding();
    // Opens the database off the GUI thread, then records the set-up as
    // completed; setupFinished() follows. A failure leaves the flag unset so
    // the next launch tries again. A second call while one runs does nothing.
    Q_INVOKABLE void runSetup();

signals:
    void routeChanged();
    void settingUpChanged();
    // The set-up ended; ok is false when the database could not be opened.
    void setupFinished(bool ok);

private:
    KeyValueBox *m_box;
    DatabaseOpener m_openDatabase;
    Worker m_worker;
    bool m_settingUp = false;
};

} // namespace tessarine
