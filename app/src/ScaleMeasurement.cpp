#include "ScaleMeasurement.h"

#include "AnnotationsMeasurement.h"
#include "AppContext.h"
#include "PaintTimer.h"

#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/storage/BoxStore.h"
#include "tessarine/storage/KeyValueBox.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace tessarine {

ScaleMeasurement::ScaleMeasurement(QQuickWindow *window, AppContext *context, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_context(context)
    , m_paint(new PaintTimer(window, this))
{
    connect(window, &QQuickWindow::frameSwapped, this, &ScaleMeasurement::onFrame, Qt::QueuedConnection);
    connect(m_paint, &PaintTimer::painted, this, [this](double ms) {
        m_paintMs = ms;
        checkDone();
    });
    KeyValueBox *box = m_context->boxes()->open(QStringLiteral("verse_actions"));
    connect(
        box, &KeyValueBox::persisted, this,
        [this] {
            if (m_clock.isValid())
                m_persistedAtNs = m_clock.nsecsElapsed();
        },
        Qt::DirectConnection);
}

void ScaleMeasurement::onFrame()
{
    if (m_started || m_context->bibleLogic()->verseModel()->count() == 0)
        return;
    m_started = true;
    AnnotationsMeasurement::seedRecords(m_context, kRecords);
    m_context->boxes()->open(QStringLiteral("verse_actions"))->flush();
    // Let the sheets built at rest and the seeded list settle first.
    QTimer::singleShot(3000, this, &ScaleMeasurement::nextRound);
}

void ScaleMeasurement::nextRound()
{
    if (m_round == kRounds) {
        finish();
        return;
    }
    BibleScreenLogic *logic = m_context->bibleLogic();
    const int verse = 1 + m_round % 20;
    // Each pass over the verses sets a colour the records there do not have
    // (the seeded ones are yellow or blue), so every round changes a record.
    const QString colour = (m_round / 20) % 2 == 0 ? QStringLiteral("#03c93e") : QStringLiteral("#fd35d5");
    ++m_round;
    logic->onVerseTap(verse);
    // The selection sheet opens; the highlight is chosen once it stands.
    QTimer::singleShot(600, this, [this, logic, colour] {
        m_paintMs = -1;
        m_persistedAtNs = -1;
        m_clock.start();
        m_paint->start();
        logic->highlightSelection(colour);
        m_guiMs << m_clock.nsecsElapsed() / 1e6;
        m_paint->applied();
        QTimer::singleShot(2000, this, [this, round = m_round] {
            // A round whose frame or write never came is reported as such.
            if (m_paintedMs.size() < round) {
                std::printf("highlight round %d: no frame and write within 2 s\n", round);
                std::fflush(stdout);
                QCoreApplication::exit(1);
            }
        });
    });
}

void ScaleMeasurement::checkDone()
{
    if (m_paintMs < 0)
        return;
    // The write may still be under way; it is waited for, a little at a time.
    if (m_persistedAtNs < 0) {
        QTimer::singleShot(5, this, &ScaleMeasurement::checkDone);
        return;
    }
    m_paintedMs << m_paintMs;
    m_diskMs << m_persistedAtNs / 1e6;
    m_paintMs = -1;
    m_persistedAtNs = -1;
    QTimer::singleShot(400, this, &ScaleMeasurement::nextRound);
}

void ScaleMeasurement::finish()
{
    // The first highlight over the seeded records unlocks the 50-highlights
    // badge and builds its celebration; it is shown apart from the rounds.
    const double first = m_guiMs.takeFirst();
    m_paintedMs.removeFirst();
    m_diskMs.removeFirst();
    std::printf("first highlight over the records (unlocks and celebrates a badge): GUI thread %.1f ms\n", first);
    std::printf("highlight with %d records (%lld rounds): GUI thread median %.1f ms, longest %.1f ms; "
                "on screen median %.1f ms, longest %.1f ms; on disk median %.1f ms, longest %.1f ms\n",
                kRecords, static_cast<long long>(m_guiMs.size()), PaintTimer::median(m_guiMs),
                PaintTimer::longest(m_guiMs), PaintTimer::median(m_paintedMs), PaintTimer::longest(m_paintedMs),
                PaintTimer::median(m_diskMs), PaintTimer::longest(m_diskMs));
    QStringList rounds;
    for (const double ms : std::as_const(m_guiMs))
        rounds << QString::number(ms, 'f', 1);
    std::printf("highlight rounds, GUI thread ms: %s\n", qPrintable(rounds.join(QLatin1Char(' '))));
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace tessarine
