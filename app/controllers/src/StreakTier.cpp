/*
 * Maps a streak length to the colors of its gradient. The tiers are searched from the highest
 * threshold down, and a streak below the last one gets a fixed grey pair.
 */
#include "tessarine/app/StreakTier.h"

#include <array>

namespace tessarine {

namespace {

// Material Design palette (500 shades unless named; "accent" is A200).
constexpr auto kDeepPurpleAccent = "#7C4DFF";
constexpr auto kRed = "#F44336";
constexpr auto kRedAccent = "#FF5252";
constexpr auto kOrange = "#FF9800";
constexpr auto kPink = "#E91E63";
constexpr auto kDeepOrange = "#FF5722";
constexpr auto kDeepOrangeAccent = "#FF6E40";
constexpr auto kBlue = "#2196F3";
constexpr auto kBlueAccent = "#448AFF";
constexpr auto kBrown300 = "#A1887F";
constexpr auto kBlueGrey = "#607D8B";

// One row of the table: the smallest streak that earns the colors, and two or three of them in
// gradient order.
struct Tier
{
    int minStreak;
    std::array<const char *, 3> colors; // unused trailing slots are null
};

// Highest tier first: the first whose threshold the streak reaches wins.
constexpr std::array<Tier, 7> kTiers{{
    {365, {kDeepPurpleAccent, kDeepPurpleAccent, nullptr}},
    {100, {kRed, kRedAccent, kOrange}},
    {50, {kPink, kRedAccent, nullptr}},
    {30, {kDeepOrange, kRed, nullptr}},
    {15, {kOrange, kDeepOrangeAccent, nullptr}},
    {7, {kBlue, kBlueAccent, nullptr}},
    {3, {kBrown300, kBrown300, nullptr}},
}};

// Used for streaks under 3, including zero and negative numbers.
constexpr std::array<const char *, 3> kLowestTier{kBlueGrey, kBlueGrey, nullptr};

QStringList toList(const std::array<const char *, 3> &colors)
{
    QStringList result;
    // Null slots are skipped, so the list holds two or three entries and no empty color.
    for (const char *color : colors) {
        if (color)
            result.append(QString::fromLatin1(color));
    }
    return result;
}

} // namespace

QStringList StreakTier::gradientColors(int streak)
{
    // A streak of 45 fails 365, 100 and 50, then matches 30. This depends on the descending order;
    // with 3 first, all longer streaks would stop there.
    for (const Tier &tier : kTiers) {
        if (streak >= tier.minStreak)
            return toList(tier.colors);
    }
    return toList(kLowestTier);
}

} // namespace tessarine
