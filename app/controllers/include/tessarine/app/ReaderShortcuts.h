#pragma once

#include <QString>

namespace tessarine {

// The reading screen's single-key shortcuts: which key does what, and when a
// key press is left alone (typing into a field, holding a modifier, another
// page in front, the screen not shown).
class ReaderShortcuts
{
public:
    enum class Action {
        None,
        PreviousChapter,
        NextChapter,
        BookPicker,
        ChapterPicker,
        TranslationPicker,
        FontSettings,
        PlayPause,
        StopReading,
        StepBack,
        SecondaryPreviousChapter,
        SecondaryNextChapter,
        SecondaryBookPicker,
        SecondaryChapterPicker,
        SecondaryTranslationPicker,
        // Reading with the keyboard: the verse list moves, nothing else.
        PageDown,
        PageUp,
        LineDown,
        LineUp,
        ChapterStart,
        ChapterEnd,
    };

    struct Situation
    {
        bool screenActive = false;   // the reading screen is the visible tab
        bool onMainPage = false;     // no page is pushed over the main page
        bool inTextField = false;    // the focused item takes text
        bool modifierHeld = false;   // Control, Alt, Meta or Shift is down
        bool onlyShiftHeld = false;  // of those, Shift alone (Shift+Space pages up)
        bool autoRepeat = false;     // a held key repeating
        bool splitView = false;
    };

    // What a press of key (a Qt::Key value) does in situation; None when the
    // key is not handled and should reach the focused item.
    static Action actionFor(int key, const Situation &situation);

    // The log line written before the action runs; "" for None.
    static QString traceLine(Action action);
};

} // namespace tessarine
