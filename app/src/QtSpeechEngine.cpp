#include "QtSpeechEngine.h"

#include <QMetaEnum>
#include <QTextToSpeech>

namespace tessarine {

QtSpeechEngine::QtSpeechEngine(QObject *parent)
    : QObject(parent)
{
}

QtSpeechEngine::~QtSpeechEngine() = default;

// Loading the speech engine and its voice takes tens of milliseconds: it is
// done when the reader first asks for speech, not while the first chapter
// is waiting to show.
QTextToSpeech *QtSpeechEngine::speech()
{
    if (m_speech)
        return m_speech;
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
    return m_speech;
}

void QtSpeechEngine::say(const QString &text)
{
    speech()->say(text);
}

// Before the first say() there is nothing to stop, pause or resume.
void QtSpeechEngine::stop()
{
    if (m_speech)
        m_speech->stop();
}

void QtSpeechEngine::pause()
{
    if (m_speech)
        m_speech->pause();
}

void QtSpeechEngine::resume()
{
    if (m_speech)
        m_speech->resume();
}

} // namespace tessarine
