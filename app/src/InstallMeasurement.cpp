/*
 * Times installs of one translation by two routes and reports the medians. The first non-empty
 * chapter leads to openSheet, which finds the sheet's controller and connects the handlers that
 * record each result. nextRound then alternates between the routes, and removeThen deletes the
 * translation and calls nextRound again, until report ends the program. The steps share the
 * clocks, the two result lists and m_watching, so only one install may run at a time.
 */
#include "InstallMeasurement.h"

#include "AppContext.h"
#include "PaintTimer.h"

#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/app/TranslationManagementLogic.h"
#include "tessarine/bible/BibleDatabase.h"
#include "tessarine/translations/TranslationsManager.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>

namespace tessarine {

namespace {

const QString kKey = QStringLiteral("WEB");
constexpr int kRounds = 9;
// The tick that notices stalls: a stall is how late a tick comes.
constexpr int kTickMs = 4;

// Sorts its own copy, so the caller's list keeps its order. Nine values give index 4, the fifth
// smallest; an even count gives the upper of the two middle values, and an empty list gives -1.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

InstallMeasurement::InstallMeasurement(QQuickWindow *window, AppContext *context, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_context(context)
{
    BibleScreenLogic *reader = context->bibleLogic();
    connect(reader, &BibleScreenLogic::versesChanged, this, [this, reader] {
        // versesChanged can come again for later chapters; m_started lets only the first non-empty
        // one begin the run.
        if (!m_started && !reader->verses().isEmpty()) {
            m_started = true;
            QTimer::singleShot(1500, this, &InstallMeasurement::openSheet);
        }
    });
    m_tick.setInterval(kTickMs);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        // Lateness in microseconds: a tick 19 ms after the previous one counts as 19000 - 4000 =
        // 15000. The restart makes each tick measure from the one before.
        m_longestStallUs = std::max(m_longestStallUs, m_tickClock.nsecsElapsed() / 1000 - kTickMs * 1000);
        m_tickClock.restart();
    });
    // A limit of three minutes on the whole run, so that a signal that never comes ends in a
    // failure exit instead of a hang.
    QTimer::singleShot(180000, this, [this] { fail("the measurement did not finish in time"); });
}

void InstallMeasurement::openSheet()
{
    // Asked of the reader's sheets, which build it if it is not built yet.
    QObject *sheets = PaintTimer::find(m_window, "readerSheets");
    QVariant built;
    if (sheets)
        QMetaObject::invokeMethod(sheets, "translationSheet", Q_RETURN_ARG(QVariant, built));
    QObject *sheet = built.value<QObject *>();
    if (!sheet)
        return fail("no translation sheet found");
    QMetaObject::invokeMethod(sheet, "open");
    m_screen = sheet->findChild<TranslationManagementLogic *>();
    if (!m_screen)
        return fail("no translation screen found");
    // Installed: the catalogue row shows its check mark.
    connect(m_screen->available(), &QAbstractItemModel::dataChanged, this, [this] {
        // dataChanged can be about another row or another change, so the entry is looked up again;
        // clearing m_watching keeps a later change from adding a second time for the same tap.
        const auto entry = m_screen->available()->find(kKey);
        if (!m_watching || !entry || !entry->isInstalled)
            return;
        m_watching = false;
        m_screenMs.append(m_clock.elapsed());
    });
    // The notice follows once both lists are read again.
    connect(m_screen, &TranslationManagementLogic::notice, this, [this](const QString &title, const QString &) {
        // The tick runs only during an install through the sheet, so notices at other times are
        // passed over.
        if (m_watching || !m_tick.isActive())
            return;
        // Stopped before the removal, so that deleting and settling do not count as stalls.
        m_tick.stop();
        if (title != QLatin1String("Awesome!"))
            return fail("the sheet's install failed");
        removeThen([this] { nextRound(); });
    });
    // The sheet is still and its catalogue on screen before the first tap.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (m_screen->availableLoading() || !m_screen->available()->find(kKey))
            return;
        poll->deleteLater();
        QTimer::singleShot(800, this, &InstallMeasurement::nextRound);
    });
    poll->start(50);
}

void InstallMeasurement::nextRound()
{
    // Equal counts mean both routes have finished the round, so the manager goes next; one more
    // manager result means it is the sheet's turn. From 0/0 the order is manager (1/0), sheet
    // (1/1), manager (2/1), and at 9/9 m_round is already 9, so the report follows.
    if (m_managerMs.size() == m_screenMs.size()) {
        if (m_round++ == kRounds)
            return report();
        installThroughManager();
    } else {
        installThroughScreen();
    }
}

void InstallMeasurement::installThroughManager()
{
    const auto entry = m_screen->available()->find(kKey);
    if (!entry)
        return fail("WEB is not in the catalogue");
    m_clock.start();
    m_context->translationsManager()->downloadTranslation(*entry, [this](Status outcome) {
        if (!outcome)
            return fail("the manager's install failed");
        m_managerMs.append(m_clock.elapsed());
        removeThen([this] { nextRound(); });
    });
}

void InstallMeasurement::installThroughScreen()
{
    // The lists are current again before the tap, as a reader finds them.
    m_screen->start();
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        const auto entry = m_screen->available()->find(kKey);
        // The row must show as not installed again after the last removal, or the tap would not
        // start from the same state as in the other rounds.
        if (m_screen->availableLoading() || m_screen->installedLoading() || !entry || entry->isInstalled)
            return;
        poll->deleteLater();
        m_watching = true;
        // The stall clock starts with the tick so the first interval is whole; m_clock starts
        // last, just before the tap, to leave the preparation out of the time.
        m_tickClock.start();
        m_tick.start();
        m_clock.start();
        m_screen->chooseAvailable(kKey);
    });
    poll->start(50);
}

void InstallMeasurement::removeThen(std::function<void()> next)
{
    BibleDatabase *database = m_context->database();
    // The deletion runs on a pool thread to keep the GUI thread free; the queued call brings the
    // result back to this object's thread, where fail and next must run.
    QThreadPool::globalInstance()->start([this, database, next = std::move(next)] {
        const Status removed = database->deleteTranslation(kKey);
        QMetaObject::invokeMethod(
            this,
            [this, removed, next] {
                if (!removed)
                    return fail("removing WEB failed");
                // Let the machine settle between installs.
                QTimer::singleShot(500, this, next);
            },
            Qt::QueuedConnection);
    });
}

void InstallMeasurement::report()
{
    const qint64 manager = median(m_managerMs);
    const qint64 screen = median(m_screenMs);
    std::printf("install of WEB, median of %d: translations manager alone %lld ms, through the sheet (tap to "
                "installed) %lld ms, ratio %.2f\n",
                kRounds, static_cast<long long>(manager), static_cast<long long>(screen),
                manager > 0 ? double(screen) / double(manager) : 0.0);
    // Kept in microseconds and printed in milliseconds: 15000 becomes 15.0.
    std::printf("longest stall of the GUI thread during the sheet's installs: %.1f ms\n", m_longestStallUs / 1000.0);
    std::fflush(stdout);
    QCoreApplication::quit();
}

// exit only asks the event loop to end, so callers must return right after this call. The code 1
// tells a failed run from the 0 of report.
void InstallMeasurement::fail(const char *what)
{
    std::printf("install measurement: %s\n", what);
    std::fflush(stdout);
    QCoreApplication::exit(1);
}

} // namespace tessarine
