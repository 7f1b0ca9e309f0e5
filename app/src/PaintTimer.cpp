/*
 * Measures how long a change takes to reach the screen and how far apart frames are swapped.
 * PaintTimer takes one change through Idle, WaitSync and WaitSwap: applied() arms it, the next
 * synchronisation claims it and the swap after that reports it. FrameClock logs the gaps between
 * swaps while it records. Both take frameSwapped by direct connection, so atomics, and a mutex
 * around the interval list, carry state between the render and GUI threads.
 */
#include "PaintTimer.h"

#include <QMutexLocker>
#include <QQuickWindow>

#include <algorithm>
#include <utility>

namespace tessarine {

PaintTimer::PaintTimer(QQuickWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    // The GUI thread is blocked while a frame synchronises, so a change
    // applied before beforeSynchronizing is in that frame.
    connect(
        window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            // Only an armed change moves on; a frame with nothing pending leaves the phase alone.
            int expected = WaitSync;
            m_phase.compare_exchange_strong(expected, WaitSwap);
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            int expected = WaitSwap;
            if (!m_phase.compare_exchange_strong(expected, Idle))
                return;
            const double ms = m_clock.nsecsElapsed() / 1e6;
            // Queued so that receivers are called from this object's own thread. The time is taken
            // before queuing, so a busy GUI thread adds nothing to it.
            QMetaObject::invokeMethod(this, [this, ms] { emit painted(ms); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void PaintTimer::applied()
{
    // Armed before update(), so the frame requested there finds the change waiting.
    m_phase = WaitSync;
    if (m_window)
        m_window->update();
}

// For "ab" and one round this gives "a", "ab", "a" and "": the way back skips the full word, which
// the field already holds. A word of n letters makes 2n edits a round.
QStringList PaintTimer::typedAndTakenBack(const QString &word, int times)
{
    QStringList typing;
    for (qsizetype n = 1; n <= word.size(); ++n)
        typing << word.left(n);
    QStringList edits;
    for (int round = 0; round < times; ++round) {
        edits += typing;
        for (auto it = typing.crbegin() + 1; it != typing.crend(); ++it)
            edits << *it;
        edits << QString();
    }
    return edits;
}

QObject *PaintTimer::find(QObject *root, const char *name)
{
    return root ? root->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
}

QByteArray PaintTimer::frameSummary(QList<qint64> intervalsUs)
{
    std::sort(intervalsUs.begin(), intervalsUs.end());
    const qint64 worst = intervalsUs.isEmpty() ? -1 : intervalsUs.last();
    // An even count takes the upper of the two middle values: 10, 20, 30 and 40 give 30.
    const qint64 median = intervalsUs.isEmpty() ? -1 : intervalsUs.at(intervalsUs.size() / 2);
    const auto over33 = std::count_if(intervalsUs.cbegin(), intervalsUs.cend(), [](qint64 us) { return us > 33000; });
    return QStringLiteral("(%1 frames): median frame %2 ms, longest %3 ms, over 33 ms: %4")
        .arg(intervalsUs.size())
        .arg(median / 1000.0, 0, 'f', 1)
        .arg(worst / 1000.0, 0, 'f', 1)
        .arg(over33)
        .toUtf8();
}

double PaintTimer::median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double PaintTimer::longest(const QList<double> &values)
{
    return values.isEmpty() ? -1 : *std::max_element(values.cbegin(), values.cend());
}

FrameClock::FrameClock(QQuickWindow *window, QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    connect(window, &QQuickWindow::frameSwapped, this, &FrameClock::frameSwapped, Qt::DirectConnection);
}

void FrameClock::begin(First first)
{
    QMutexLocker lock(&m_mutex);
    m_intervalsUs.clear();
    m_lastSwapNs = m_clock.nsecsElapsed();
    m_skipNext = first == First::Skipped;
    // Set last, so that a swap which sees recording on also finds the new start time and skip
    // flag.
    m_recording = true;
}

QList<qint64> FrameClock::end()
{
    m_recording = false;
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_intervalsUs, {});
}

void FrameClock::frameSwapped()
{
    const qint64 now = m_clock.nsecsElapsed();
    // Each swap moves the mark, recorded or not. With begin() at 0 ms and swaps at 20 and 36 ms,
    // FromBegin yields 20000 and 16000, Skipped only 16000.
    const qint64 from = m_lastSwapNs.exchange(now);
    // The order matters: the skip flag is used up only while recording.
    if (!m_recording || m_skipNext.exchange(false))
        return;
    QMutexLocker lock(&m_mutex);
    m_intervalsUs.append((now - from) / 1000);
}

} // namespace tessarine
