#pragma once

#include <QStringList>

namespace tessarine {

// The colour tier of a reading streak: longer streaks burn in hotter (and,
// past a year, royal) colours. Used by the flame and number in the app bar.
class StreakTier
{
public:
    // The gradient for a streak of `streak` days, as "#RRGGBB" texts in
    // left-to-right order; always two or three entries. Zero and negative
    // streaks get the lowest tier.
    static QStringList gradientColors(int streak);
};

} // namespace tessarine
