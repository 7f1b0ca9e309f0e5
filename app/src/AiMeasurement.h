#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace tessarine {

class AppContext;
class FrameClock;
class PaintTimer;

// Developer measurement (TESSARINE_MEASURE=ai). Once the chapter shows,
// stores a conversation of 200 messages about Psalm 119 and, once the reader
// has rested, opens it on the AI screen twice, timing each open to the first
// frame that shows it and reporting the frame times from the tap on;
// then scrolls it from the newest message to the oldest over ten seconds
// and reports those frame times; prints them and quits. Run it over a copy of a
// data folder: the conversation is stored.
class AiMeasurement : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMessages = 200;

    // Neither pointer is owned.
    AiMeasurement(QQuickWindow *window, AppContext *context, QObject *parent = nullptr);

private:
    void onFrame();
    void seed();
    void open();
    void scroll();
    void report(const char *what);
    void fail(const char *what);

    QPointer<QQuickWindow> m_window;
    AppContext *m_context;
    PaintTimer *m_paint;
    bool m_started = false;
    bool m_waitingForOpen = false;
    int m_opens = 0;
    QPointer<QObject> m_host;
    FrameClock *m_frames;
};

} // namespace tessarine
