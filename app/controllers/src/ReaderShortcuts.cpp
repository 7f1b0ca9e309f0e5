#include "tessarine/app/ReaderShortcuts.h"

#include <Qt>

namespace tessarine {

ReaderShortcuts::Action ReaderShortcuts::actionFor(int key, const Situation &s)
{
    if (!s.screenActive || s.autoRepeat || !s.onMainPage || s.inTextField || s.modifierHeld)
        return Action::None;
    switch (key) {
    case Qt::Key_Q: return Action::PreviousChapter;
    case Qt::Key_W: return Action::NextChapter;
    case Qt::Key_A: return Action::BookPicker;
    case Qt::Key_S: return Action::ChapterPicker;
    case Qt::Key_E: return Action::TranslationPicker;
    case Qt::Key_R: return Action::FontSettings;
    case Qt::Key_T: return Action::PlayPause;
    case Qt::Key_Y: return Action::StopReading;
    case Qt::Key_Escape: return Action::StepBack;
    default: break;
    }
    if (!s.splitView)
        return Action::None;
    switch (key) {
    case Qt::Key_O: return Action::SecondaryPreviousChapter;
    case Qt::Key_P: return Action::SecondaryNextChapter;
    case Qt::Key_K: return Action::SecondaryBookPicker;
    case Qt::Key_L: return Action::SecondaryChapterPicker;
    case Qt::Key_I: return Action::SecondaryTranslationPicker;
    default: return Action::None;
    }
}

QString ReaderShortcuts::traceLine(Action action)
{
    switch (action) {
    case Action::None: return {};
    case Action::PreviousChapter: return QStringLiteral("Primary ← Prev Chapter (q)");
    case Action::NextChapter: return QStringLiteral("Primary → Next Chapter (w)");
    case Action::BookPicker: return QStringLiteral("Open Primary Book Picker (a)");
    case Action::ChapterPicker: return QStringLiteral("Open Primary Chapter Picker (s)");
    case Action::TranslationPicker: return QStringLiteral("Change Primary Translation (e)");
    case Action::FontSettings: return QStringLiteral("Adjust Font Size (r)");
    case Action::PlayPause: return QStringLiteral("TTS Play/Pause");
    case Action::StopReading: return QStringLiteral("TTS Stop");
    case Action::StepBack: return QStringLiteral("Closing sheets");
    case Action::SecondaryPreviousChapter: return QStringLiteral("Secondary ← Prev Chapter (o)");
    case Action::SecondaryNextChapter: return QStringLiteral("Secondary → Next Chapter (p)");
    case Action::SecondaryBookPicker: return QStringLiteral("Open Secondary Book Picker (k)");
    case Action::SecondaryChapterPicker: return QStringLiteral("Open Secondary Chapter Picker (l)");
    case Action::SecondaryTranslationPicker: return QStringLiteral("Change Secondary Translation (i)");
    }
    return {};
}

} // namespace tessarine
