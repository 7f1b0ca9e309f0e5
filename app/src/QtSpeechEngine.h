#pragma once

#include "tessarine/app/SpeechEngine.h"

#include <QObject>

#include <memory>

class QTextToSpeech;

namespace tessarine {

// Read-aloud through Qt TextToSpeech, preferring the offline flite voice.
// Lives on the GUI thread; the engine reports its states asynchronously.
class QtSpeechEngine : public QObject, public SpeechEngine
{
    Q_OBJECT

public:
    explicit QtSpeechEngine(QObject *parent = nullptr);
    ~QtSpeechEngine() override;

    void say(const QString &text) override;
    void stop() override;
    void pause() override;
    void resume() override;

private:
    QTextToSpeech *speech();

    QTextToSpeech *m_speech = nullptr;
};

} // namespace tessarine
