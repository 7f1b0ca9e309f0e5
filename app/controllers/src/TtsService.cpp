/*
 * Puts a replaceable speech engine behind a small set of calls and keeps its last state and error
 * text. init() builds the engine from the factory and hooks up its callbacks; calling it again
 * silences the old engine first. State changes pass through storeState(), which informs both the
 * signal's listeners and the one registered callback.
 */
#include "tessarine/app/TtsService.h"

#include "tessarine/text/VerseMarkup.h"
#include "tessarine/util/Log.h"

namespace tessarine {

TtsService::TtsService(EngineFactory factory, QObject *parent) : QObject(parent), m_factory(std::move(factory)) {}

TtsService::~TtsService()
{
    if (m_engine) {
        // The callbacks hold a plain this, so they are cleared in case the engine lives on and
        // reports after the service is gone.
        m_engine->setStateCallback({});
        m_engine->setErrorCallback({});
    }
}

void TtsService::init()
{
    if (m_engine) {
        // The old engine must not keep talking, nor report into a service
        // that has moved on to its successor.
        m_engine->setStateCallback({});
        m_engine->setErrorCallback({});
        m_engine->stop();
        // Speech of the old engine is over; the new one starts silent.
        if (isSpeaking() || isPaused())
            storeState(SpeechEngine::State::Stopped);
    }
    m_engine = m_factory ? m_factory() : nullptr;
    if (m_engine) {
        m_engine->setStateCallback([this](SpeechEngine::State s) { storeState(s); });
        m_engine->setErrorCallback([this](const QString &error) {
            m_errorMessage = QString::fromUtf8(kErrorMessage);
            emit errorOccurred(QString::fromUtf8(kErrorTitle), m_errorMessage);
            logLine(QStringLiteral("TTS Error: ") + error);
            storeState(SpeechEngine::State::Stopped);
        });
    }
    m_initialized = true;
}

void TtsService::speak(const QString &text)
{
    if (!ready())
        return;
    const QString cleaned = cleanVerseText(text);
    if (isSpeaking() || isPaused())
        m_engine->stop();
    m_engine->say(cleaned);
}

void TtsService::stop()
{
    if (!ready())
        return;
    m_engine->stop();
    // Stored here directly, so listeners hear of the stop without depending on a report from the
    // engine.
    storeState(SpeechEngine::State::Stopped);
}

void TtsService::pause()
{
    if (ready())
        m_engine->pause();
}

void TtsService::resume()
{
    if (ready())
        m_engine->resume();
}

void TtsService::dispose()
{
    if (m_engine)
        m_engine->stop();
}

void TtsService::setStateChangeCallback(QObject *owner, std::function<void()> callback)
{
    m_callbackOwner = owner;
    m_callback = std::move(callback);
}

QString TtsService::cleanVerseText(const QString &text)
{
    return VerseMarkup::cleanForSpeech(text);
}

void TtsService::storeState(SpeechEngine::State state)
{
    m_state = state;
    emit stateChanged();
    // The state is stored and signalled first, so the callback reads the new value. Without an
    // owner it is not called.
    if (m_callback && m_callbackOwner)
        m_callback();
}

} // namespace tessarine
