/*
 * Checks the pure mapping from a key and the reader's situation to an action. Each test starts
 * from a situation in which shortcuts work, changes one or more flags, and compares the action
 * that comes back. The result None means the key is left alone. The last test covers the text
 * written for an action in the trace.
 */
#include "tessarine/app/ReaderShortcuts.h"

#include <gtest/gtest.h>

using namespace tessarine;
using Action = ReaderShortcuts::Action;

namespace {

// The baseline in which keys are accepted. The flags not set here keep their defaults, and the
// tests rely on those meaning a single view, no typing, no modifier and no repeat.
ReaderShortcuts::Situation reading()
{
    ReaderShortcuts::Situation s;
    s.screenActive = true;
    s.onMainPage = true;
    return s;
}

} // namespace

TEST(ReaderShortcuts, EveryKeyMapsToItsAction)
{
    struct Case
    {
        int key;
        Action single;
        Action split;
    };
    const Case cases[] = {
        {Qt::Key_Q, Action::PreviousChapter, Action::PreviousChapter},
        {Qt::Key_W, Action::NextChapter, Action::NextChapter},
        {Qt::Key_A, Action::BookPicker, Action::BookPicker},
        {Qt::Key_S, Action::ChapterPicker, Action::ChapterPicker},
        {Qt::Key_E, Action::TranslationPicker, Action::TranslationPicker},
        {Qt::Key_R, Action::FontSettings, Action::FontSettings},
        {Qt::Key_T, Action::PlayPause, Action::PlayPause},
        {Qt::Key_Y, Action::StopReading, Action::StopReading},
        {Qt::Key_Escape, Action::StepBack, Action::StepBack},
        {Qt::Key_O, Action::None, Action::SecondaryPreviousChapter},
        {Qt::Key_P, Action::None, Action::SecondaryNextChapter},
        {Qt::Key_K, Action::None, Action::SecondaryBookPicker},
        {Qt::Key_L, Action::None, Action::SecondaryChapterPicker},
        {Qt::Key_I, Action::None, Action::SecondaryTranslationPicker},
        {Qt::Key_Z, Action::None, Action::None},
        {Qt::Key_Space, Action::PageDown, Action::PageDown},
        {Qt::Key_PageDown, Action::PageDown, Action::PageDown},
        {Qt::Key_PageUp, Action::PageUp, Action::PageUp},
        {Qt::Key_Down, Action::LineDown, Action::LineDown},
        {Qt::Key_Up, Action::LineUp, Action::LineUp},
        {Qt::Key_Home, Action::ChapterStart, Action::ChapterStart},
        {Qt::Key_End, Action::ChapterEnd, Action::ChapterEnd},
        {Qt::Key_Left, Action::None, Action::None},
    };
    for (const Case &c : cases) {
        auto single = reading();
        auto split = reading();
        split.splitView = true;
        EXPECT_EQ(ReaderShortcuts::actionFor(c.key, single), c.single) << c.key;
        EXPECT_EQ(ReaderShortcuts::actionFor(c.key, split), c.split) << c.key;
    }
}

TEST(ReaderShortcuts, AnyGuardLetsTheKeyThrough)
{
    using Guard = void (*)(ReaderShortcuts::Situation &);
    // Each entry spoils just one condition of the baseline, so a failure names the guard that was
    // missed. The lambdas capture nothing, which lets them convert to the plain function pointer
    // type.
    const std::pair<const char *, Guard> guards[] = {
        {"screen not shown", [](ReaderShortcuts::Situation &s) { s.screenActive = false; }},
        {"page pushed", [](ReaderShortcuts::Situation &s) { s.onMainPage = false; }},
        {"typing in a field", [](ReaderShortcuts::Situation &s) { s.inTextField = true; }},
        {"modifier held", [](ReaderShortcuts::Situation &s) { s.modifierHeld = true; }},
        {"key repeat", [](ReaderShortcuts::Situation &s) { s.autoRepeat = true; }},
    };
    for (const auto &[name, apply] : guards) {
        auto s = reading();
        // Split view is needed for O to have an action at all; in a single view None would prove
        // nothing about the guard.
        s.splitView = true;
        apply(s);
        for (int key : {int(Qt::Key_Q), int(Qt::Key_Escape), int(Qt::Key_O)})
            EXPECT_EQ(ReaderShortcuts::actionFor(key, s), Action::None) << name << " key " << key;
    }
}

// Scrolling keys keep the guards of the others, but repeat while held, and
// Shift+Space pages back; any other modifier leaves every key alone.
TEST(ReaderShortcuts, ScrollingKeysRepeatAndShiftSpacePagesUp)
{
    auto held = reading();
    held.autoRepeat = true;
    EXPECT_EQ(ReaderShortcuts::actionFor(Qt::Key_Down, held), Action::LineDown);
    EXPECT_EQ(ReaderShortcuts::actionFor(Qt::Key_Space, held), Action::PageDown);
    // Changing chapter is not a scrolling action, so holding W must not run through chapter after
    // chapter.
    EXPECT_EQ(ReaderShortcuts::actionFor(Qt::Key_W, held), Action::None);

    auto shift = reading();
    // Shift counts as a held modifier as well, so both flags are set. The second one is what lets
    // Space through as PageUp, while Down and Q stay blocked.
    shift.modifierHeld = true;
    shift.onlyShiftHeld = true;
    EXPECT_EQ(ReaderShortcuts::actionFor(Qt::Key_Space, shift), Action::PageUp);
    EXPECT_EQ(ReaderShortcuts::actionFor(Qt::Key_Down, shift), Action::None);
    EXPECT_EQ(ReaderShortcuts::actionFor(Qt::Key_Q, shift), Action::None);

    // A modifier other than Shift alone: onlyShiftHeld stays at its default, so even Space and the
    // other scrolling keys give None.
    auto control = reading();
    control.modifierHeld = true;
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Home), int(Qt::Key_PageDown)})
        EXPECT_EQ(ReaderShortcuts::actionFor(key, control), Action::None) << key;

    auto typing = reading();
    typing.inTextField = true;
    // Space in a text field must remain a typed character and not turn the page.
    EXPECT_EQ(ReaderShortcuts::actionFor(Qt::Key_Space, typing), Action::None);
}

TEST(ReaderShortcuts, TraceLinesNameTheKey)
{
    EXPECT_EQ(ReaderShortcuts::traceLine(Action::PreviousChapter), QStringLiteral("Primary ← Prev Chapter (q)"));
    // Escape's line describes the effect and carries no key, unlike the two lines around it.
    EXPECT_EQ(ReaderShortcuts::traceLine(Action::StepBack), QStringLiteral("Closing sheets"));
    EXPECT_EQ(ReaderShortcuts::traceLine(Action::SecondaryTranslationPicker),
              QStringLiteral("Change Secondary Translation (i)"));
    EXPECT_TRUE(ReaderShortcuts::traceLine(Action::None).isEmpty());
}
