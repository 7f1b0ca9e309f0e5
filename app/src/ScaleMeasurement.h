#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <atomic>

class QQuickWindow;

namespace tessarine {

class AppContext;
class PaintTimer;

// Highlighting with many records stored: replaces the reader's records by
// kRecords of them, then, round after round, selects a verse of the chapter
// shown and highlights it, timing the GUI thread's work for the tap, the
// tap to the first frame that shows the colour, and the tap to the records
// on disk. Prints the medians and the longest, then quits, leaving the
// records in the data folder so that launches over it can be timed. Run it
// over a copy of a data folder.
class ScaleMeasurement : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRecords = 10000;
    static constexpr int kRounds = 21;

    // Neither pointer is owned.
    ScaleMeasurement(QQuickWindow *window, AppContext *context, QObject *parent = nullptr);

private:
    void onFrame();
    void nextRound();
    void checkDone();
    void finish();

    QQuickWindow *m_window;
    AppContext *m_context;
    PaintTimer *m_paint;
    bool m_started = false;
    int m_round = 0;
    QElapsedTimer m_clock;
    // Set on the box writer's thread.
    std::atomic<qint64> m_persistedAtNs{-1};
    double m_paintMs = -1;
    QList<double> m_guiMs;
    QList<double> m_paintedMs;
    QList<double> m_diskMs;
};

} // namespace tessarine
