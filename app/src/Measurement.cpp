/*
 * Measures start-up and scrolling in one pass. Each swapped frame reaches onFrame until one finds
 * verses loaded; that frame prints the start-up figures and queues startScrolling. This opens a
 * long chapter, waits, animates the list to its end and prints the frame summary before quitting.
 * When m_pane is set, both panes must have verses and the list scrolled is the primary pane's.
 */
#include "Measurement.h"

#include "MemoryReport.h"
#include "PaintTimer.h"

#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/app/SecondaryPaneLogic.h"
#include "tessarine/util/ResidentMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace tessarine {

Measurement::Measurement(QQuickWindow *window, BibleScreenLogic *logic, const QElapsedTimer &startedAt,
                         SecondaryPaneLogic *pane, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_logic(logic)
    , m_pane(pane)
    , m_startedAt(startedAt)
    , m_frames(new FrameClock(window, this))
{
    // With the threaded render loop frameSwapped comes from the render thread; a direct connection
    // takes the time at the swap, not when the GUI thread gets round to it.
    connect(window, &QQuickWindow::frameSwapped, this, &Measurement::onFrame, Qt::DirectConnection);
}

void Measurement::onFrame()
{
    // Frames drawn while a model is still empty do not count, and the flag makes the report happen
    // once.
    if (m_firstChapterSeen || m_logic->verseModel()->count() == 0 ||
        (m_pane && m_pane->verseModel()->count() == 0))
        return;
    m_firstChapterSeen = true;
    std::printf(m_pane ? "both panes filled: %lld ms after start\n" : "first chapter on screen: %lld ms after start\n",
                static_cast<long long>(m_startedAt.elapsed()));
    std::printf(m_pane ? "resident memory with both panes shown: %.1f MiB\n"
                       : "resident memory with the chapter shown: %.1f MiB\n",
                residentMiB());
    if (!m_pane) {
        // Noted before printing, so that the list of stages ends with this one.
        noteStartupStage("the first chapter");
        printStartupStages();
        std::printf("resident memory by part with the chapter shown: %s\n", describe(memoryParts()).constData());
    }
    std::fflush(stdout);
    // Queued so that the scrolling, which touches QML items, runs on this object's thread and not
    // on the thread that swapped the frame.
    QMetaObject::invokeMethod(this, &Measurement::startScrolling, Qt::QueuedConnection);
}

void Measurement::startScrolling()
{
    m_logic->openBookChapterVerse(QStringLiteral("Psalms"), 119, 1, false);
    // Let the chapter load and the jump settle before scrolling.
    QTimer::singleShot(2500, this, [this] {
        const QString name = m_pane ? QStringLiteral("primaryPaneList") : QStringLiteral("verseList");
        auto *list = m_window ? m_window->findChild<QQuickItem *>(name) : nullptr;
        if (!list) {
            std::printf("no verse list found\n");
            QCoreApplication::exit(1);
            return;
        }
        list->setProperty("contentY", list->property("originY"));
        // The last position that still fills the view: origin 0, content 9000 and height 800 give
        // 8200. originY is included because a list's content need not start at 0.
        const double bottom = list->property("originY").toDouble() + list->property("contentHeight").toDouble() -
                              list->height();
        auto *animation = new QPropertyAnimation(list, "contentY", this);
        animation->setStartValue(list->property("originY"));
        animation->setEndValue(bottom);
        animation->setDuration(12000);
        connect(animation, &QPropertyAnimation::finished, this, [this] {
            std::printf("scrolling Psalm 119%s %s\n", m_pane ? " in split view" : "",
                        PaintTimer::frameSummary(m_frames->end()).constData());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        // Frames are counted from here to the finished handler, which leaves the loading and the
        // jump out of the summary.
        m_frames->begin(FrameClock::First::Skipped);
        animation->start();
    });
}

} // namespace tessarine
