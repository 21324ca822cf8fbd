/*
 * Pins down the table between clamp modes and clamp sides in both directions, the two clamp
 * predicates and the match for the built-in configuration name. Output variables start at 99, so a
 * conversion that leaves its output unwritten fails.
 */
#include <gtest/gtest.h>

#include "ClampModes.h"
#include "DriverModule.h"

namespace {

TEST(ClampModes, ModeToClampSide)
{
    // Even a refused mode stores a side: 8 returns false and must still turn the 99 into 0.
    const struct
    {
        UINT mode, side;
        bool result;
    } cases[] = {
        {0, 0, true}, {1, 0, true}, {2, 0, true}, {3, 0, true}, {4, 1, true},
        {5, 1, true}, {6, 0, true}, {7, 0, true}, {8, 0, false}, {0xFFFFFFFF, 0, false},
    };
    for (const auto& c : cases) {
        UINT side = 99;
        EXPECT_EQ(TSC_ModeToClampSide(c.mode, &side), c.result) << c.mode;
        EXPECT_EQ(side, c.side) << c.mode;
    }
}

TEST(ClampModes, ClampSideToMode)
{
    // A side above 1 returns false but still yields mode 4, the same as side 1.
    const struct
    {
        UINT side, mode;
        bool result;
    } cases[] = {{0, 1, true}, {1, 4, true}, {2, 4, false}, {0xFFFFFFFF, 4, false}};
    for (const auto& c : cases) {
        UINT mode = 99;
        EXPECT_EQ(TSC_ClampSideToMode(c.side, &mode), c.result) << c.side;
        EXPECT_EQ(mode, c.mode) << c.side;
    }
}

TEST(ClampModes, VoltageAndCurrentClampModes)
{
    for (UINT mode = 0; mode < 9; ++mode) {
        EXPECT_EQ(TSC_IsVoltageClampMode(mode), mode == 4 || mode == 5) << mode;
        // Modes 6 and 7 satisfy neither predicate, so one is not the negation of the other.
        EXPECT_EQ(TSC_IsCurrentClampMode(mode), mode <= 3) << mode;
    }
}

TEST(DriverModule, DefaultConfigName)
{
    EXPECT_TRUE(TSC_IsDefaultConfigName("TSC_CONFIG_DEFAULT"));
    EXPECT_FALSE(TSC_IsDefaultConfigName("TSC_CONFIG"));
    EXPECT_FALSE(TSC_IsDefaultConfigName("TSC_CONFIG_DEFAULTS"));
    EXPECT_FALSE(TSC_IsDefaultConfigName("C:\\Settings\\TSC_CONFIG_DEFAULT"));
    EXPECT_FALSE(TSC_IsDefaultConfigName("tsc_config_default"));
    EXPECT_FALSE(TSC_IsDefaultConfigName(""));
    EXPECT_FALSE(TSC_IsDefaultConfigName(NULL));
}

}  // namespace
