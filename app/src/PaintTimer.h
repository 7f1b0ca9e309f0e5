#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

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

    void start() { m_clock.start(); }
    void applied();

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

} // namespace tessarine
