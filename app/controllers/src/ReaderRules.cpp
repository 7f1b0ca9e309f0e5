/*
 * Small decisions for the reader screen, kept free of any user interface: when study mode can be
 * offered, when scrolling hides or shows the bars, and what a step back closes first. Just
 * AutoHide carries state, the last top row and whether the bars are hidden.
 */
#include "tessarine/app/ReaderRules.h"

namespace tessarine::ReaderRules {

namespace {
const QString kKjv = QStringLiteral("KJV");
}

bool studyModeAvailable(const QString &primaryKey, bool splitView, const QString &secondaryKey)
{
    return primaryKey == kKjv || (splitView && secondaryKey == kKjv);
}

AutoHide::Change AutoHide::onTopRow(int topRow, bool placing, bool splitView)
{
    // The split view has no bottom bar to make room for: what reading
    // hid comes back.
    if (splitView) {
        if (!m_hidden)
            return Change::None;
        m_hidden = false;
        return Change::Show;
    }
    if (topRow < 0 || topRow == m_lastTop)
        return Change::None;
    const int last = m_lastTop;
    // Remembered even while placing, so a jump from row 0 to 20 hides nothing, yet the next scroll
    // to 21 is compared with 20 and does.
    m_lastTop = topRow;
    if (placing)
        return Change::None;
    if (topRow > last && !m_hidden) {
        m_hidden = true;
        return Change::Hide;
    }
    if (topRow < last && m_hidden) {
        m_hidden = false;
        return Change::Show;
    }
    return Change::None;
}

StepBack stepBack(bool snackbarShowing, int openPopups)
{
    if (snackbarShowing)
        return StepBack::CloseSnackbar;
    return openPopups > 0 ? StepBack::CloseTopPopup : StepBack::Nothing;
}

} // namespace tessarine::ReaderRules
