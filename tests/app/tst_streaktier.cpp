/*
 * Pins how a streak length maps to the colours of its gradient. One parameterised test compares
 * the whole colour list for each streak in a table, so the order and number of stops count as much
 * as the values. A plain test then sweeps a run of streaks and checks only the form of what comes
 * back, so it needs no table of expected colours.
 */
#include "tessarine/app/StreakTier.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using tessarine::StreakTier;

namespace {

struct TierCase
{
    int streak;
    QStringList colors;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TierCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TierCase &c, std::ostream *os)
{
    *os << "streak " << c.streak;
}

class StreakTierTest : public ::testing::TestWithParam<TierCase>
{
};

TEST_P(StreakTierTest, StreakPicksItsTier)
{
    const TierCase &c = GetParam();
    EXPECT_EQ(StreakTier::gradientColors(c.streak), c.colors) << "streak " << c.streak;
}

const QStringList kBlueGrey{"#607D8B", "#607D8B"};
const QStringList kBrown{"#A1887F", "#A1887F"};
const QStringList kBlue{"#2196F3", "#448AFF"};
const QStringList kOrange{"#FF9800", "#FF6E40"};
const QStringList kDeepOrange{"#FF5722", "#F44336"};
const QStringList kPink{"#E91E63", "#FF5252"};
const QStringList kRed{"#F44336", "#FF5252", "#FF9800"};
const QStringList kPurple{"#7C4DFF", "#7C4DFF"};

// Both sides of every threshold, plus streaks that cannot happen but must
// not crash or fall through to a hot tier.
INSTANTIATE_TEST_SUITE_P(Boundaries, StreakTierTest,
                         ::testing::Values(TierCase{INT_MIN, kBlueGrey}, TierCase{-1, kBlueGrey},
                                           TierCase{0, kBlueGrey}, TierCase{2, kBlueGrey},
                                           TierCase{3, kBrown}, TierCase{6, kBrown}, TierCase{7, kBlue},
                                           TierCase{14, kBlue}, TierCase{15, kOrange},
                                           TierCase{29, kOrange}, TierCase{30, kDeepOrange},
                                           TierCase{49, kDeepOrange}, TierCase{50, kPink},
                                           TierCase{99, kPink}, TierCase{100, kRed}, TierCase{364, kRed},
                                           TierCase{365, kPurple}, TierCase{5000, kPurple},
                                           TierCase{INT_MAX, kPurple}));

TEST(StreakTierFormat, EveryColourIsAnUpperCaseHexTriplet)
{
    // QML parses these as colours; a typo would silently paint black.
    const QRegularExpression hex(QStringLiteral("^#[0-9A-F]{6}$"));
    // From -1 to 400 the sweep crosses the last threshold at 365, so each tier of the table above
    // is visited at least once.
    for (int streak = -1; streak <= 400; ++streak) {
        const QStringList colors = StreakTier::gradientColors(streak);
        ASSERT_GE(colors.size(), 2) << "a gradient needs two stops, streak " << streak;
        for (const QString &color : colors)
            EXPECT_TRUE(hex.match(color).hasMatch()) << color.toStdString() << " for streak " << streak;
    }
}

} // namespace
