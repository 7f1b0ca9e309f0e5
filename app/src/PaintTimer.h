#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <atomic>

class QQuickWindow;

namespace tessarine {

// Times a change to the first frame that shows it: start() when the change
// is asked for, applied() once it has reached the views, painted() with the
// milliseconds since start() when a frame synchronised after applied() has
// been swapped. A frame already being drawn when the change lands does not
// count, since it cannot show it.
class PaintTimer : public QObject
{
    Q_OBJECT

public:
    explicit PaintTimer(QQuickWindow *window, QObject *parent = nullptr);

    // Rounds per figure, and the pause between rounds so that one round's
    // painting never lands in the next one's time.
    static constexpr int kRounds = 20;
    static constexpr int kPauseMs = 150;

    void start() { m_clock.start(); }
    void applied();
    // Forgets a change applied but not yet painted: its frame is not one
    // of the rounds.
    void cancel() { m_phase = Idle; }

    // The field texts of typing word letter by letter and taking it back to
    // "", times over.
    static QStringList typedAndTakenBack(const QString &word, int times);
    // The object named name under root; null when there is none.
    static QObject *find(QObject *root, const char *name);

    // Frame intervals in microseconds as the measurements print them:
    // "(N frames): median frame M ms, longest L ms, over 33 ms: K".
    static QByteArray frameSummary(QList<qint64> intervalsUs);

    static double median(QList<double> values);
    static double longest(const QList<double> &values);

signals:
    void painted(double ms);

private:
    QPointer<QQuickWindow> m_window;
    enum Phase { Idle, WaitSync, WaitSwap };
    // Both frame signals arrive on the render thread.
    std::atomic<int> m_phase{Idle};
    QElapsedTimer m_clock;
};

// Frame times as the reader feels them, in microseconds, swap to swap. An
// opening counts its first frame from begin(), so that the frame drawn after
// an idle window, the one a newly opened screen costs, counts from the tap
// that asked for it. A scroll starts on a window already drawing and skips
// its first frame, which would mostly count the wait for the next vsync.
class FrameClock : public QObject
{
    Q_OBJECT

public:
    explicit FrameClock(QQuickWindow *window, QObject *parent = nullptr);

    enum class First { FromBegin, Skipped };
    void begin(First first);
    // The frames since begin(); stops recording.
    QList<qint64> end();

private:
    void frameSwapped();

    QElapsedTimer m_clock;
    std::atomic<bool> m_recording{false};
    std::atomic<qint64> m_lastSwapNs{0};
    std::atomic<bool> m_skipNext{false};
    QMutex m_mutex;
    QList<qint64> m_intervalsUs;
};

} // namespace tessarine
