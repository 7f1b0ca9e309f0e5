#pragma once

#include <QString>

namespace tessarine {

// Small rules of the reading screen that decide what the views show.
namespace ReaderRules {

// Study mode needs Strong's numbers, which only the King James text has:
// in the primary pane, or in the second pane of the split view.
bool studyModeAvailable(const QString &primaryKey, bool splitView, const QString &secondaryKey);

// Reading on hides the floating buttons and the bottom bar; scrolling back
// shows them. Fed the topmost row that starts inside the viewport after
// every scroll.
class AutoHide
{
public:
    enum class Change { None, Hide, Show };

    // placing: the list is placing a row itself (opening a chapter where it
    // was left, jumping to a verse), which is not the reader's scrolling.
    // The split view keeps its buttons: any it finds hidden come back.
    Change onTopRow(int topRow, bool placing, bool splitView);
    bool hidden() const { return m_hidden; }

private:
    int m_lastTop = 0;
    bool m_hidden = false;
};

// Escape and every "step back once": a showing snackbar goes first, then
// the topmost sheet or dialog; the page itself is never closed.
enum class StepBack { Nothing, CloseSnackbar, CloseTopPopup };
StepBack stepBack(bool snackbarShowing, int openPopups);

} // namespace ReaderRules

} // namespace tessarine
