#include "QtSpeechEngine.h"

#include <QMetaEnum>
#include <QTextToSpeech>

namespace tessarine {

QtSpeechEngine::QtSpeechEngine(QObject *parent)
    : QObject(parent)
{
    const QString flite = QStringLiteral("flite");
    m_speech = QTextToSpeech::availableEngines().contains(flite) ? new QTextToSpeech(flite, this)
                                                                 : new QTextToSpeech(this);
    connect(m_speech, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        switch (state) {
        case QTextToSpeech::Speaking: reportState(State::Speaking); break;
        case QTextToSpeech::Paused: reportState(State::Paused); break;
        case QTextToSpeech::Ready: reportState(State::Stopped); break;
        case QTextToSpeech::Error: break; // errorOccurred carries the reason
        }
    });
    // The log line names the kind of failure too: the engine's own text is
    // often empty or vague ("no audio output" reads as a configuration fault).
    connect(m_speech, &QTextToSpeech::errorOccurred, this,
            [this](QTextToSpeech::ErrorReason reason, const QString &message) {
                const QString kind = QString::fromLatin1(QMetaEnum::fromType<QTextToSpeech::ErrorReason>().valueToKey(int(reason)));
                reportError(message.isEmpty() ? kind : kind + QStringLiteral(": ") + message);
            });
}

QtSpeechEngine::~QtSpeechEngine() = default;

void QtSpeechEngine::say(const QString &text)
{
    m_speech->say(text);
}

void QtSpeechEngine::stop()
{
    m_speech->stop();
}

void QtSpeechEngine::pause()
{
    m_speech->pause();
}

void QtSpeechEngine::resume()
{
    m_speech->resume();
}

} // namespace tessarine
