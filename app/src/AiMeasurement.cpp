/*
 * Measures how fast a seeded AI conversation opens and how its frames run while scrolling, prints
 * the figures and ends the application. The steps are chained by signals and timers: the first
 * frame with verses seeds the chat, then come the first open, a close, the second open and the
 * scroll. m_opens tells the shared painted handler which open it is reporting. A step that cannot
 * go on ends the run with exit code 1.
 */
#include "AiMeasurement.h"

#include "AppContext.h"
#include "PaintTimer.h"

#include "tessarine/app/AiChatLogic.h"
#include "tessarine/app/BibleScreenLogic.h"
#include "tessarine/chat/ChatService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace tessarine {

AiMeasurement::AiMeasurement(QQuickWindow *window, AppContext *context, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_context(context)
    , m_paint(new PaintTimer(window, this))
    , m_frames(new FrameClock(window, this))
{
    // With a threaded render loop frameSwapped comes from the render thread; the queued connection
    // brings onFrame() to this object's thread.
    connect(window, &QQuickWindow::frameSwapped, this, &AiMeasurement::onFrame, Qt::QueuedConnection);
    connect(m_paint, &PaintTimer::painted, this, [this](double ms) {
        std::printf("AI conversation of %d messages, %s open to painted: %.1f ms\n", kMessages,
                    m_opens == 1 ? "first" : "second", ms);
        std::fflush(stdout);
        // The list glides to the newest message; then the frames of the open are in.
        QTimer::singleShot(1500, this, [this] {
            report(m_opens == 1 ? "the first open" : "the second open");
            if (m_opens == 1) {
                // The page is closed and left for 800 ms, so the second open measures coming back
                // to a conversation that has been shown before.
                QMetaObject::invokeMethod(m_host, "close");
                QTimer::singleShot(800, this, &AiMeasurement::open);
            } else {
                scroll();
            }
        });
    });
}

void AiMeasurement::onFrame()
{
    // This runs for each frame. Frames before the reader has verses are passed over, and m_started
    // keeps the seeding to a single time.
    if (m_started || m_context->bibleLogic()->verseModel()->count() == 0)
        return;
    m_started = true;
    seed();
    // Past the reader's settling, when the AI screens have been built.
    QTimer::singleShot(2500, this, &AiMeasurement::open);
}

// Questions and answers of the lengths and markers the assistant writes.
void AiMeasurement::seed()
{
    ChatService *chats = m_context->chats();
    chats->createNewSession(QStringLiteral("Psalms"), 119, std::nullopt);
    // Even numbers become answers and odd ones questions, so message 0 is the answer and message 1
    // the question for verse 1.
    for (int i = 0; i < kMessages; ++i) {
        if (i % 2 == 1) {
            chats->addMessageToCurrentSession(QStringLiteral("user"),
                                              QStringLiteral("What does verse %1 say about the law?").arg(i / 2 + 1));
            continue;
        }
        QString answer = QStringLiteral("**Psalms 119:%1** (King James Version):\n").arg(i / 2 + 1);
        // Since i is even here, an answer has one or three lines. For i = 2 it is about verse 2
        // and has three, tagged H1002 to H1004.
        for (int line = 0; line < 1 + i % 4; ++line)
            answer += QStringLiteral("- __word__ — **H%1** a gloss of the word, with its sense in this verse and the "
                                     "verses around it.\n")
                          .arg(1000 + i + line);
        chats->addMessageToCurrentSession(QStringLiteral("assistant"), answer);
    }
}

void AiMeasurement::open()
{
    QObject *sheets = PaintTimer::find(m_window, "readerSheets");
    QObject *loader = PaintTimer::find(m_window, "aiLoader");
    if (!sheets || !loader)
        return fail("no reader sheets");
    // The reader builds the screens and draws them once while it rests after
    // start-up; a first open before that would build them on the tap.
    if (m_opens == 0 && !loader->property("active").toBool())
        return fail("the AI screens were not built while the reader rested");
    // Counted before the tap, because the printed line below and the painted handler both read
    // m_opens to name the open.
    ++m_opens;
    // Both clocks start before the tap, so the time the tap itself takes is part of the result.
    m_frames->begin(FrameClock::First::FromBegin);
    m_paint->start();
    // As the reader's AI button does. The first frame counts from the tap,
    // and the tap's own time on the GUI thread is reported too.
    QElapsedTimer tap;
    tap.start();
    QMetaObject::invokeMethod(sheets, "openAi", Q_ARG(QVariant, QStringLiteral("Psalms")), Q_ARG(QVariant, 119),
                              Q_ARG(QVariant, 0));
    std::printf("AI conversation, %s open: the tap held the GUI thread %.1f ms\n", m_opens == 1 ? "first" : "second",
                tap.nsecsElapsed() / 1e6);
    // The page and its logic may not exist yet when openAi returns, so they are looked up every 5
    // ms until they do.
    auto *poll = new QTimer(this);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, [this, loader, poll] {
        QObject *host = loader->property("item").value<QObject *>();
        QObject *page = host ? host->property("chat").value<QObject *>() : nullptr;
        auto *logic = page ? qobject_cast<AiChatLogic *>(page->property("logic").value<QObject *>()) : nullptr;
        if (!logic)
            return;
        // The timer is inside its own timeout signal here, so it must not be deleted on the spot.
        poll->deleteLater();
        m_host = page;
        if (logic->initialised()) {
            m_paint->applied();
            return;
        }
        // This connection stays after the open it was made for. m_waitingForOpen lets applied()
        // through once per wait, so later changes of the signal do not count as another open.
        connect(logic, &AiChatLogic::initialisedChanged, this, [this, logic] {
            if (logic->initialised() && m_waitingForOpen) {
                m_waitingForOpen = false;
                m_paint->applied();
            }
        });
        m_waitingForOpen = true;
    });
    poll->start();
}

void AiMeasurement::report(const char *what)
{
    std::printf("AI conversation, %s %s\n", what, PaintTimer::frameSummary(m_frames->end()).constData());
    std::fflush(stdout);
}

void AiMeasurement::scroll()
{
    auto *list = m_window ? m_window->findChild<QQuickItem *>(QStringLiteral("aiMessages")) : nullptr;
    // The count must equal the number of seeded messages, otherwise the scroll would measure a
    // different or partly loaded conversation.
    if (!list || list->property("count").toInt() != kMessages)
        return fail("the conversation is not on screen");
    auto *animation = new QPropertyAnimation(list, "contentY", this);
    animation->setStartValue(list->property("contentY"));
    // The top of a ListView's content is originY, which need not be 0, so that is where the oldest
    // message is.
    animation->setEndValue(list->property("originY"));
    animation->setDuration(10000);
    connect(animation, &QPropertyAnimation::finished, this, [this] {
        report("scrolled from the newest message to the oldest");
        QCoreApplication::quit();
    });
    m_frames->begin(FrameClock::First::Skipped);
    animation->start();
}

void AiMeasurement::fail(const char *what)
{
    std::printf("AI measurement: %s\n", what);
    std::fflush(stdout);
    // exit() only asks the event loop to end and then returns, which is why callers leave their
    // function with return fail().
    QCoreApplication::exit(1);
}

} // namespace tessarine
