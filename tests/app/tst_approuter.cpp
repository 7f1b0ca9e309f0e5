/*
 * Checks how AppRouter picks the first screen from two stored flags, and how it moves on as
 * onboarding and setup finish. The router is given a box, a function that does the setup work, and
 * a worker that decides where that work runs. In the setup tests the work runs on a pool thread
 * and its result returns through the event loop, so they must wait with waitUntil() before looking
 * at the outcome.
 */
#include "TestSupport.h"

#include "tessarine/app/AppRouter.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThreadPool>

using namespace tessarine;
using Route = AppRouter::Route;

namespace {

// Runs the work on the thread pool and hands the result back through the
// router's event loop, as the application does.
AppRouter::Worker poolWorker(QObject *context)
{
    // The context must live until the work has finished, since the pool thread uses the bare
    // pointer; the tests ensure this by waiting for setupFinished.
    return [context](std::function<bool()> work, std::function<void(bool)> done) {
        QThreadPool::globalInstance()->start([context, work = std::move(work), done = std::move(done)] {
            const bool ok = work();
            // The queued call runs done on the context's thread, not on the pool thread, so the
            // router's state changes and its signal stay on the thread the test reads from.
            QMetaObject::invokeMethod(context, [done, ok] { done(ok); }, Qt::QueuedConnection);
        });
    };
}

} // namespace

TEST(AppRouter, FlagsChooseTheFirstScreen)
{
    struct Case
    {
        QJsonValue seen;
        QJsonValue completed;
        Route route;
    };
    // Undefined stands for a key that is never written. The seen flag is decisive first: with
    // false and true the reader still gets onboarding, although setup is complete.
    const Case cases[] = {
        {QJsonValue::Undefined, QJsonValue::Undefined, Route::Onboarding},
        {false, true, Route::Onboarding},
        {true, QJsonValue::Undefined, Route::Setup},
        {true, false, Route::Setup},
        {true, true, Route::Main},
        {QStringLiteral("yes"), true, Route::Onboarding}, // only a stored true counts
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        BoxStore store(dir.path());
        KeyValueBox *box = store.open(QStringLiteral("onboarding_status"));
        if (!c.seen.isUndefined())
            box->write(QStringLiteral("has_seen_onboarding"), c.seen);
        if (!c.completed.isUndefined())
            box->write(QStringLiteral("setup_completed"), c.completed);
        AppRouter router(box, [] { return true; }, {});
        EXPECT_EQ(router.route(), c.route) << c.seen.toVariant().toString().toStdString() << " / "
                                           << c.completed.toVariant().toString().toStdString();
    }
}

TEST(AppRouter, FirstRunMovesFromOnboardingThroughSetupToMain)
{
    QTemporaryDir dir;
    BoxStore store(dir.path());
    KeyValueBox *box = store.open(QStringLiteral("onboarding_status"));
    QObject context;
    // Incremented on a pool thread, but read only after the queued result has arrived, so the two
    // accesses cannot overlap.
    int opens = 0;
    AppRouter router(box, [&] { ++opens; return true; }, poolWorker(&context));
    QList<bool> finished;
    QObject::connect(&router, &AppRouter::setupFinished, [&](bool ok) { finished << ok; });

    EXPECT_EQ(router.route(), Route::Onboarding);
    router.finishOnboarding();
    EXPECT_EQ(router.route(), Route::Setup);

    router.runSetup();
    // This cannot race with the worker: the result needs the event loop, which has not run since
    // runSetup() returned.
    EXPECT_TRUE(router.settingUp());
    router.runSetup(); // a second press while it runs starts nothing
    ASSERT_TRUE(tessarine::testing::waitUntil([&] { return !finished.isEmpty(); }, 5000));
    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(router.settingUp());
    EXPECT_EQ(router.route(), Route::Main);
    EXPECT_EQ(box->read(QStringLiteral("setup_completed")), QJsonValue(true));
}

TEST(AppRouter, FailedSetupIsTriedAgainNextLaunch)
{
    QTemporaryDir dir;
    BoxStore store(dir.path());
    KeyValueBox *box = store.open(QStringLiteral("onboarding_status"));
    box->write(QStringLiteral("has_seen_onboarding"), true);
    QObject context;
    AppRouter router(box, [] { return false; }, poolWorker(&context));
    QList<bool> finished;
    QObject::connect(&router, &AppRouter::setupFinished, [&](bool ok) { finished << ok; });

    router.runSetup();
    ASSERT_TRUE(tessarine::testing::waitUntil([&] { return !finished.isEmpty(); }, 5000));
    EXPECT_EQ(finished, QList<bool>{false});
    EXPECT_EQ(router.route(), Route::Setup);
    // The flag may be missing or false; either way, with onboarding seen, the next launch starts
    // at setup again.
    EXPECT_FALSE(box->read(QStringLiteral("setup_completed")).toBool(false));
}
