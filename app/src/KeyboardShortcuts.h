#pragma once

#include "tessarine/app/ReaderShortcuts.h"

#include <QObject>
#include <QQmlEngine>

namespace tessarine {

// The application-wide key handler: sees every key press before the focused
// item, decides through ReaderShortcuts whether the reading screen acts on
// it, and if so consumes it and emits triggered(). The screen says whether it
// is shown and whether a page is pushed over it.
class KeyboardShortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool screenActive MEMBER m_screenActive NOTIFY situationChanged)
    Q_PROPERTY(bool onMainPage MEMBER m_onMainPage NOTIFY situationChanged)
    Q_PROPERTY(bool splitView MEMBER m_splitView NOTIFY situationChanged)

public:
    // Mirrors ReaderShortcuts::Action for QML.
    enum Action {
        None = int(ReaderShortcuts::Action::None),
        PreviousChapter = int(ReaderShortcuts::Action::PreviousChapter),
        NextChapter = int(ReaderShortcuts::Action::NextChapter),
        BookPicker = int(ReaderShortcuts::Action::BookPicker),
        ChapterPicker = int(ReaderShortcuts::Action::ChapterPicker),
        TranslationPicker = int(ReaderShortcuts::Action::TranslationPicker),
        FontSettings = int(ReaderShortcuts::Action::FontSettings),
        PlayPause = int(ReaderShortcuts::Action::PlayPause),
        StopReading = int(ReaderShortcuts::Action::StopReading),
        StepBack = int(ReaderShortcuts::Action::StepBack),
        SecondaryPreviousChapter = int(ReaderShortcuts::Action::SecondaryPreviousChapter),
        SecondaryNextChapter = int(ReaderShortcuts::Action::SecondaryNextChapter),
        SecondaryBookPicker = int(ReaderShortcuts::Action::SecondaryBookPicker),
        SecondaryChapterPicker = int(ReaderShortcuts::Action::SecondaryChapterPicker),
        SecondaryTranslationPicker = int(ReaderShortcuts::Action::SecondaryTranslationPicker),
        PageDown = int(ReaderShortcuts::Action::PageDown),
        PageUp = int(ReaderShortcuts::Action::PageUp),
        LineDown = int(ReaderShortcuts::Action::LineDown),
        LineUp = int(ReaderShortcuts::Action::LineUp),
        ChapterStart = int(ReaderShortcuts::Action::ChapterStart),
        ChapterEnd = int(ReaderShortcuts::Action::ChapterEnd),
    };
    Q_ENUM(Action)

    // Installs itself as an event filter on the application.
    explicit KeyboardShortcuts(QObject *parent = nullptr);

signals:
    void situationChanged();
    // A shortcut was pressed; the key event has been consumed.
    void triggered(int action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_screenActive = false;
    bool m_onMainPage = true;
    bool m_splitView = false;
};

} // namespace tessarine
