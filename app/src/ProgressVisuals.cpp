/*
 * Hands QML the gradient that StreakTier picks for a streak, keeping no state itself.
 */
#include "ProgressVisuals.h"

#include "tessarine/app/StreakTier.h"

namespace tessarine {

ProgressVisuals::ProgressVisuals(QObject *parent)
    : QObject(parent)
{
}

QStringList ProgressVisuals::streakColors(int streak) const
{
    return StreakTier::gradientColors(streak);
}

} // namespace tessarine
