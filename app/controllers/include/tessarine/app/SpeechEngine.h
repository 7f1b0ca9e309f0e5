#pragma once

#include <QString>

#include <functional>

namespace tessarine {

// The platform's text-to-speech engine as the read-aloud service sees it.
// The application supplies one backed by Qt TextToSpeech; tests supply a
// fake. Calls return once the engine has accepted the request; state changes
// and errors arrive later (or at once) through the two callbacks, on the
// thread that owns the engine.
class SpeechEngine
{
public:
    enum class State { Speaking, Paused, Stopped };

    using StateCallback = std::function<void(State)>;
    using ErrorCallback = std::function<void(const QString &message)>;

    virtual ~SpeechEngine() = default;

    // Starts speaking text; an engine that cannot speak reports an error.
    virtual void say(const QString &text) = 0;
    // Ends any speech; harmless when silent.
    virtual void stop() = 0;
    // Pauses speech; harmless when not speaking.
    virtual void pause() = 0;
    // Continues paused speech; harmless when not paused.
    virtual void resume() = 0;

    // Replaces the receiver of state changes (an empty function detaches).
    void setStateCallback(StateCallback callback) { m_onState = std::move(callback); }
    // Replaces the receiver of engine errors (an empty function detaches).
    void setErrorCallback(ErrorCallback callback) { m_onError = std::move(callback); }

protected:
    // For implementations: forwards a state change to the receiver, if any.
    void reportState(State state)
    {
        if (m_onState)
            m_onState(state);
    }
    // For implementations: forwards an error to the receiver, if any.
    void reportError(const QString &message)
    {
        if (m_onError)
            m_onError(message);
    }

private:
    StateCallback m_onState;
    ErrorCallback m_onError;
};

} // namespace tessarine
