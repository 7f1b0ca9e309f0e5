#pragma once

#include "tessarine/app/SpeechEngine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tessarine {

// Reads text aloud for the whole process: one instance shared by every
// reader controller. It cleans verse markup out of the text, drives the
// engine and tells one listener about every state change; the controller
// that attached last is that listener. Lives on the GUI thread.
class TtsService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSpeaking READ isSpeaking NOTIFY stateChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY stateChanged)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorOccurred)

public:
    // Builds a fresh engine for every init(); the service owns what it returns.
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    static constexpr const char *kErrorTitle = "Error";
    static constexpr const char *kErrorMessage = "An error occured, sorry.";

    // factory: called by each init(); an empty factory or a null engine
    // leaves the service silent (every operation then does nothing).
    explicit TtsService(EngineFactory factory, QObject *parent = nullptr);
    ~TtsService() override;

    // The factory the next init() uses.
    void setEngineFactory(EngineFactory factory) { m_factory = std::move(factory); }

    // Replaces the engine with a new one and subscribes to it; marks the
    // service initialised even when the factory gave no engine.
    void init();

    // Speaks the cleaned text, stopping current speech first. Does nothing
    // before init() or without an engine.
    void speak(const QString &text);
    // Stops speech, stores the stopped state and calls the listener at once,
    // even when nothing was spoken. Does nothing before init().
    void stop();
    // Pauses speech; the new state arrives from the engine.
    void pause();
    // Resumes paused speech; the new state arrives from the engine.
    void resume();
    // Tells the engine to stop, without touching the stored state.
    void dispose();

    // Replaces the one listener called after every state change. The call
    // is skipped once owner is destroyed, so a controller that goes away
    // without detaching leaves nothing dangling. An empty callback detaches.
    void setStateChangeCallback(QObject *owner, std::function<void()> callback);

    // The last state the engine reported; absent before any report.
    std::optional<SpeechEngine::State> state() const { return m_state; }
    bool isSpeaking() const { return m_state == SpeechEngine::State::Speaking; }
    bool isPaused() const { return m_state == SpeechEngine::State::Paused; }
    bool isInitialized() const { return m_initialized; }
    // The text of the last error snackbar, "" before any error.
    QString errorMessage() const { return m_errorMessage; }

    // The text as it is spoken: brace groups, backticks, straight
    // apostrophes and "<fi>" markers removed, white space collapsed, trimmed.
    static QString cleanVerseText(const QString &text);

signals:
    // After every stored state change (also after stop() and errors).
    void stateChanged();
    // The engine failed; the view shows a snackbar with title and message.
    void errorOccurred(const QString &title, const QString &message);

private:
    void storeState(SpeechEngine::State state);
    bool ready() const { return m_initialized && m_engine; }

    EngineFactory m_factory;
    std::unique_ptr<SpeechEngine> m_engine;
    bool m_initialized = false;
    std::optional<SpeechEngine::State> m_state;
    std::function<void()> m_callback;
    QPointer<QObject> m_callbackOwner;
    QString m_errorMessage;
};

} // namespace tessarine
