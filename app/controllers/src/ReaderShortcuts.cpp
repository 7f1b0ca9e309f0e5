/*
 * Maps a key press and the state of the screen to a reader action, and gives each action a line
 * for the trace log. actionFor works as a chain of filters: first whether the reader may take keys
 * at all, then the scrolling keys, then the single-press shortcuts, and last the keys for the
 * second pane. The order of these steps decides which keys repeat and which accept Shift. Nothing
 * is stored or carried out here; the caller acts on the result.
 */
#include "tessarine/app/ReaderShortcuts.h"

#include <Qt>

namespace tessarine {

namespace {

// The keys that move through the chapter. Unlike the other shortcuts they
// repeat while held, as scrolling does in any reader.
ReaderShortcuts::Action scrollAction(int key, bool shift)
{
    using Action = ReaderShortcuts::Action;
    // With Shift held, Space alone keeps a meaning and turns into its opposite, a page up.
    if (shift)
        return key == Qt::Key_Space ? Action::PageUp : Action::None;
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Space: return Action::PageDown;
    case Qt::Key_PageUp: return Action::PageUp;
    case Qt::Key_Down: return Action::LineDown;
    case Qt::Key_Up: return Action::LineUp;
    case Qt::Key_Home: return Action::ChapterStart;
    case Qt::Key_End: return Action::ChapterEnd;
    default: return Action::None;
    }
}

} // namespace

ReaderShortcuts::Action ReaderShortcuts::actionFor(int key, const Situation &s)
{
    // A letter typed into a text field, or pressed while another page is in front, must not turn
    // the chapter.
    if (!s.screenActive || !s.onMainPage || s.inTextField)
        return Action::None;
    // Ctrl, Alt and the like rule out every shortcut, even together with Shift. Past this line a
    // held modifier can only be Shift, which is why it is passed on as the shift flag.
    if (s.modifierHeld && !s.onlyShiftHeld)
        return Action::None;
    // Has to come before the auto-repeat test, which would otherwise stop a held arrow key after
    // one line.
    if (const Action scroll = scrollAction(key, s.modifierHeld); scroll != Action::None)
        return scroll;
    // The remaining keys act once per press and without Shift: holding Q goes back one chapter,
    // and Shift+Q does nothing.
    if (s.autoRepeat || s.modifierHeld)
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
    // The second pane's keys count only while that pane is there; with a single pane, O and P fall
    // through to no action.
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
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out an action added without a trace line.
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
    case Action::PageDown: return QStringLiteral("Scroll down a page");
    case Action::PageUp: return QStringLiteral("Scroll up a page");
    case Action::LineDown: return QStringLiteral("Scroll down a line");
    case Action::LineUp: return QStringLiteral("Scroll up a line");
    case Action::ChapterStart: return QStringLiteral("Scroll to the chapter's start");
    case Action::ChapterEnd: return QStringLiteral("Scroll to the chapter's end");
    }
    // Reached only by a value that matches none of the actions above.
    return {};
}

} // namespace tessarine
