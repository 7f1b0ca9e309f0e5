#pragma once

#include "tessarine/app/SpeechEngine.h"

#include <QStringList>

namespace tessarine::testing {

// Reports state changes synchronously, as a platform engine does for the
// calls that succeed at once; records every call in order.
class FakeSpeechEngine : public SpeechEngine
{
public:
    void say(const QString &text) override
    {
        calls << QStringLiteral("say:") + text;
        // An engine without a sound device accepts the text, then fails.
        if (!failWith.isEmpty())
            fail(failWith);
        else
            set(State::Speaking);
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        if (current != State::Stopped)
            set(State::Stopped);
    }
    void pause() override
    {
        calls << QStringLiteral("pause");
        if (current == State::Speaking)
            set(State::Paused);
    }
    void resume() override
    {
        calls << QStringLiteral("resume");
        if (current == State::Paused)
            set(State::Speaking);
    }
    void fail(const QString &message) { reportError(message); }
    void set(State s)
    {
        current = s;
        reportState(s);
    }

    QStringList calls;
    QString failWith;
    State current = State::Stopped;
};

} // namespace tessarine::testing
