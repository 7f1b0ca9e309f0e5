#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace tessarine {

class BibleScreenLogic;
class FrameClock;
class SecondaryPaneLogic;

// Developer measurements (TESSARINE_MEASURE=1): prints the time from process
// start to the first frame that shows the chapter's verses and the resident
// memory then; then scrolls Psalm 119 from top to bottom and prints the
// longest frame interval; then quits. Given the split view's second pane
// (TESSARINE_MEASURE=split, with the split view on), it waits for both panes
// and scrolls the reader's pane, which the locked second pane follows.
class Measurement : public QObject
{
    Q_OBJECT

public:
    // startedAt: started when main() began. None of the pointers is owned.
    Measurement(QQuickWindow *window, BibleScreenLogic *logic, const QElapsedTimer &startedAt,
                SecondaryPaneLogic *pane = nullptr, QObject *parent = nullptr);

private:
    void onFrame();
    void startScrolling();

    QPointer<QQuickWindow> m_window;
    BibleScreenLogic *m_logic;
    SecondaryPaneLogic *m_pane;
    QElapsedTimer m_startedAt;
    bool m_firstChapterSeen = false;
    FrameClock *m_frames;
};

} // namespace tessarine
