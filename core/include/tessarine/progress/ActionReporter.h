#pragma once

#include <QString>

#include <functional>

namespace tessarine {

// Called with the identifier of a badge that has just been unlocked, so the
// caller can celebrate it on its own screen.
using BadgeCallback = std::function<void(const QString &badgeId)>;

// Where features report the achievement actions the reader has done
// ("first_search", "highlights_50", ...). AchievementService implements it;
// tests use a fake.
class ActionReporter
{
public:
    virtual ~ActionReporter() = default;

    // Records the action and runs the badge check. When the check unlocks
    // badges, onUnlocked (may be empty) is called once, with the first of them
    // in badge table order: one celebration at a time.
    virtual void markActionCompleted(const QString &actionId, const BadgeCallback &onUnlocked = {}) = 0;

    // Whether the action has been recorded.
    virtual bool hasCompletedAction(const QString &actionId) const = 0;
};

} // namespace tessarine
