#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QQuickWindow;

namespace tessarine {

class AppContext;
class TranslationManagementLogic;

// Developer measurement (TESSARINE_MEASURE=install, with the site serving
// the catalogue). Once the chapter shows it installs WEB nine times
// through the translations manager alone and nine times by tapping its
// download in the reader's translation sheet, alternately, deleting it after
// each; then prints the medians (the sheet's from tap to the catalogue
// marking it installed), their ratio, and the longest stall of the GUI
// thread's event loop during the sheet's installs; then quits.
class InstallMeasurement : public QObject
{
    Q_OBJECT

public:
    // Neither pointer is owned.
    InstallMeasurement(QQuickWindow *window, AppContext *context, QObject *parent = nullptr);

private:
    void openSheet();
    void nextRound();
    void installThroughManager();
    void installThroughScreen();
    void removeThen(std::function<void()> next);
    void report();
    void fail(const char *what);

    QPointer<QQuickWindow> m_window;
    AppContext *m_context;
    QPointer<TranslationManagementLogic> m_screen;
    bool m_started = false;
    int m_round = 0;
    QElapsedTimer m_clock;
    QList<qint64> m_managerMs;
    QList<qint64> m_screenMs;
    QTimer m_tick;
    QElapsedTimer m_tickClock;
    bool m_watching = false;  // a tap waits for its check mark
    qint64 m_longestStallUs = 0;
};

} // namespace tessarine
