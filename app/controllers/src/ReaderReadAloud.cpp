/*
 * Puts the reader's play, pause and stop controls on top of a shared speech service and passes the
 * service's state changes and errors on as signals. attach has to run before those signals can
 * arrive. toggle marks a listening request as pending, and reportIfSpeaking reports it once the
 * engine is heard to speak, whether that happens at once or through a later state change. Without
 * a service the commands do nothing and the queries answer false.
 */
#include "tessarine/app/ReaderReadAloud.h"

#include "tessarine/app/TtsService.h"
#include "tessarine/util/Log.h"

namespace tessarine {

ReaderReadAloud::ReaderReadAloud(TtsService *tts, std::function<void(const QString &)> reportFirstTime,
                                 QObject *parent)
    : QObject(parent)
    , m_tts(tts)
    , m_reportFirstTime(std::move(reportFirstTime))
{
}

void ReaderReadAloud::attach()
{
    if (!m_tts)
        return;
    m_tts->setStateChangeCallback(this, [this] {
        logLine(QStringLiteral("BibleScreenLogic: TtsService notified of state change, calling notifyListeners"));
        emit stateChanged();
        reportIfSpeaking();
    });
    // Only the reader that attached last hears the engine, as with the
    // state callback above.
    disconnect(m_tts, &TtsService::errorOccurred, nullptr, nullptr);
    connect(m_tts, &TtsService::errorOccurred, this, [this](const QString &title, const QString &message) {
        // A failed start cancels the pending report; otherwise a later reading begun by other
        // means would be counted for it.
        m_reportWhenSpeaking = false;
        emit errorOccurred(title, message);
    });
    // The callback and the error connection are in place first, so that what init raises already
    // reaches this reader.
    m_tts->init();
    // The controls appear once the service is up.
    emit stateChanged();
}

void ReaderReadAloud::speak(const Chapter &chapter)
{
    // The engine gets one text: "Genesis Chapter 3. " followed by the verses, joined by spaces.
    if (m_tts)
        m_tts->speak(QStringLiteral("%1 Chapter %2. ").arg(chapter.book).arg(chapter.chapter) +
                     chapter.verseTexts.join(QLatin1Char(' ')));
}

void ReaderReadAloud::stop()
{
    if (m_tts)
        m_tts->stop();
}

void ReaderReadAloud::pause()
{
    if (m_tts)
        m_tts->pause();
}

void ReaderReadAloud::resume()
{
    if (m_tts)
        m_tts->resume();
}

void ReaderReadAloud::toggle(const Chapter &chapter)
{
    if (isSpeaking()) {
        pause();
    } else if (isPaused()) {
        resume();
    } else {
        // Listening counts once the engine really speaks: one without a
        // voice or a sound device fails after the request instead.
        m_reportWhenSpeaking = true;
        speak(chapter);
    }
    // Catches an engine that already speaks when speak returns; if it starts later, the state
    // callback makes the report.
    reportIfSpeaking();
}

void ReaderReadAloud::stopIfActive()
{
    if (isSpeaking() || isPaused())
        stop();
}

// A running reading moves on to the new chapter, a paused one is dropped, and a chapter without
// verses leaves the engine stopped.
void ReaderReadAloud::chapterShown(const Chapter &chapter)
{
    if (!m_tts)
        return;
    if (m_tts->isPaused()) {
        m_tts->stop();
    } else if (m_tts->isSpeaking()) {
        m_tts->stop();
        if (!chapter.verseTexts.isEmpty())
            speak(chapter);
    }
}

void ReaderReadAloud::dropPause()
{
    if (m_tts && m_tts->isPaused())
        m_tts->stop();
}

bool ReaderReadAloud::isSpeaking() const
{
    return m_tts && m_tts->isSpeaking();
}

bool ReaderReadAloud::isPaused() const
{
    return m_tts && m_tts->isPaused();
}

bool ReaderReadAloud::isAvailable() const
{
    return m_tts && m_tts->isInitialized();
}

void ReaderReadAloud::reportIfSpeaking()
{
    if (!m_reportWhenSpeaking || !isSpeaking())
        return;
    // Cleared before the callback runs, so one request is reported at most once even if the
    // callback leads back here.
    m_reportWhenSpeaking = false;
    if (m_reportFirstTime)
        m_reportFirstTime(QStringLiteral("first_tts"));
}

} // namespace tessarine
