#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace tessarine {

class TtsService;

// A reader's hold on the shared read-aloud service: reading a chapter,
// the play/pause/stop controls, handing a running reading over to the next
// chapter, and reporting the first listening once the engine really speaks.
class ReaderReadAloud : public QObject
{
    Q_OBJECT

public:
    struct Chapter
    {
        QString book;
        int chapter = 1;
        QStringList verseTexts;
    };

    // tts may be null (every control then does nothing); not owned.
    ReaderReadAloud(TtsService *tts, std::function<void(const QString &actionId)> reportFirstTime,
                    QObject *parent = nullptr);

    // Takes the service's notifications for this reader (the reader that
    // attached last hears them) and starts the engine.
    void attach();

    // "<book> Chapter <n>. " and every verse.
    void speak(const Chapter &chapter);
    void stop();
    void pause();
    void resume();
    // Pauses while speaking, resumes while paused, else reads chapter.
    void toggle(const Chapter &chapter);
    // Stops when speaking or paused.
    void stopIfActive();
    // A new chapter is shown: a running reading continues with it from its
    // announcement; a paused one is abandoned.
    void chapterShown(const Chapter &chapter);
    // A pause that slipped in during a chapter change ends the reading.
    void dropPause();

    bool isSpeaking() const;
    bool isPaused() const;
    bool isAvailable() const;

signals:
    void stateChanged();
    void errorOccurred(const QString &title, const QString &message);

private:
    void reportIfSpeaking();

    QPointer<TtsService> m_tts;
    std::function<void(const QString &)> m_reportFirstTime;
    bool m_reportWhenSpeaking = false;
};

} // namespace tessarine
