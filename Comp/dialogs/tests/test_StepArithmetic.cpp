/*
 * Checks the arithmetic behind stepping a value, without any window: rounding to a multiple of a
 * step, dividing a range into spinner steps, choosing round step sizes and moving to the next grid
 * point. Most tests walk a table of inputs and expected results and print the failing input. The
 * rounding and range functions write through pointers and report by their return value whether the
 * step was usable, so both are checked.
 */
#include "StepArithmetic.h"

#include <gtest/gtest.h>
#include <math.h>

#include <vector>

namespace {

TEST(RoundToStep, IntegersRoundHalfAwayFromZero)
{
    // The quotient is rounded by the step's size and then multiplied by the signed step: 8 / 5 =
    // 1.6 becomes 2, and with step -5 the result is -10. A half goes away from zero, so 5 by 10
    // gives 10. A zero step fails and leaves the value alone.
    const struct {
        INT32 value, step, expected;
        BOOL result;
    } cases[] = {
        {7, 5, 5, TRUE},   {8, 5, 10, TRUE},   {-8, 5, -10, TRUE},  {8, -5, -10, TRUE},
        {-8, -5, 10, TRUE}, {10, 5, 10, TRUE}, {-7, 5, -5, TRUE},   {5, 10, 10, TRUE},
        {8, 0, 8, FALSE},
    };
    for (const auto& c : cases) {
        INT32 value = c.value;
        EXPECT_EQ(c.result, TDM_RoundToStepInt(&value, c.step)) << c.value << " / " << c.step;
        EXPECT_EQ(c.expected, value) << c.value << " / " << c.step;
        // The first call wrote its result into the variable, so the input is restored before the
        // second function gets it.
        value = c.value;
        TDM_RoundToStepLong(&value, c.step);
        EXPECT_EQ(c.expected, value);
    }
}

TEST(RoundToStep, FloatingPointStopsSixDecadesAboveTheStep)
{
    double d = 1000.4;
    EXPECT_TRUE(TDM_RoundToStepDouble(&d, 1));
    EXPECT_EQ(1000, d);
    // 2000000.4 is about 6.3 decades above a step of 1, past the limit of six, so the call fails
    // and the value stays. 1000.4 is only three decades above and is rounded.
    d = 2000000.4;
    EXPECT_FALSE(TDM_RoundToStepDouble(&d, 1));
    EXPECT_EQ(2000000.4, d);
    float f = 1.26f;
    EXPECT_TRUE(TDM_RoundToStepFloat(&f, 0.5f));
    EXPECT_EQ(1.5f, f);
    f = 1.24f;
    TDM_RoundToStepFloat(&f, 0.5f);
    EXPECT_EQ(1.0f, f);
    f = 1.26f;
    TDM_RoundToStepFloat(&f, -0.5f);   // a negative step gives a negative multiple
    EXPECT_EQ(-1.5f, f);
    f = -1.26f;
    TDM_RoundToStepFloat(&f, -0.5f);
    EXPECT_EQ(1.5f, f);
    f = 3;
    EXPECT_FALSE(TDM_RoundToStepFloat(&f, 0));
    EXPECT_EQ(3.0f, f);
    EXPECT_FLOAT_EQ(3, TDM_DecadeDistanceFloat(1000, 1));
    // A zero has no logarithm. Here the answer is that of the other argument, log10(0.01) = -2,
    // and two zeros give 0.
    EXPECT_DOUBLE_EQ(-2, TDM_DecadeDistanceDouble(0, 0.01));
    EXPECT_DOUBLE_EQ(0, TDM_DecadeDistanceDouble(0, 0));
}

TEST(SpinSteps, CountStepAndOrigin)
{
    // Swapped limits give the same steps as ordered ones. The origin is the lower limit rounded to
    // the grid, so 0.3 starts at 0 and 0.6 at 1, while -5 with step 2 is -2.5 steps and goes up to
    // -4. An empty range or a zero step fails but still fills in a count of 1. A range of 1e9 at
    // step 1 is brought to ten million steps by raising the step to 100.
    const struct {
        double min, max, step;
        BOOL result;
        int count;
        double stepOut, origin;
    } cases[] = {
        {0, 10, 0.5, TRUE, 20, 0.5, 0},
        {10, 0, 1, TRUE, 10, 1, 0},
        {5, 5, 1, FALSE, 1, 1, 5},
        {0, 10, 0, FALSE, 1, 0, 0},
        {0.3, 10, 1, TRUE, 10, 1, 0},
        {0.6, 10, 1, TRUE, 9, 1, 1},
        {-5, 5, 2, TRUE, 5, 2, -4},
        {0, 1e9, 1, TRUE, 10000000, 100, 0},
    };
    for (const auto& c : cases) {
        // None of the cases expects -1, so an output that was never written shows up as a
        // mismatch.
        int count = -1;
        double step = -1, origin = -1;
        EXPECT_EQ(c.result, TDM_ComputeSpinSteps(c.min, c.max, c.step, &count, &step, &origin))
            << c.min << ".." << c.max << " step " << c.step;
        EXPECT_EQ(c.count, count) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(c.stepOut, step) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(c.origin, origin) << c.min << ".." << c.max;
    }
    EXPECT_TRUE(TDM_ComputeSpinSteps(0, 10, 1, nullptr, nullptr, nullptr));
}

TEST(SpinSteps, LargeRangesGrowTheStepAlongOneTwoFive)
{
    // The step taken for a range of 1e9 at step 1, growing as the spinner's count needs.
    std::vector<double> steps;
    double step = 1;
    while (TDM_StepCount(1e9, step) > 10000000) {
        // The factor 2.6 reaches the next size after rounding down: 2.6 gives 2, 5.2 gives 5, 13
        // gives 10. At 100 the count is exactly 10000000, which ends the loop.
        step = TDM_NiceStep(step * 2.6);
        steps.push_back(step);
    }
    EXPECT_EQ((std::vector<double>{2, 5, 10, 20, 50, 100}), steps);
    EXPECT_EQ(10000000, TDM_StepCount(1e9, step));
}

TEST(SpinSteps, StepCountBounds)
{
    EXPECT_EQ(3, TDM_StepCount(10, 4));   // 2.5 rounds up
    EXPECT_EQ(1, TDM_StepCount(0.1, 1));
    EXPECT_EQ(1, TDM_StepCount(-10, 1));
    // The quotient is beyond the range of a double, so the count is held at the largest 32-bit
    // integer.
    EXPECT_EQ(2147483647, TDM_StepCount(1e300, 1e-300));
}

TEST(SpinSteps, NiceStep)
{
    // The result is 1, 2 or 5 times a power of ten, normally the next one down, so 4.9 gives 2. A
    // value just short of the next size is lifted to it, as 4.96 to 5, and the sign is kept.
    const struct {
        double x, expected;
    } cases[] = {
        {1.96, 2}, {9.96, 10}, {0.37, 0.2}, {7.1e-5, 5e-5}, {-3, -2}, {1, 1},
        {4.9, 2},  {4.96, 5},  {130, 100},  {1e30, 1e30},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, TDM_NiceStep(c.x)) << c.x;
    EXPECT_EQ(1, TDM_SignOf(0.5));
    // Zero counts as negative here, so callers get no third answer.
    EXPECT_EQ(-1, TDM_SignOf(0));
}

TEST(StepValue, MovesToTheNextGridPoint)
{
    // The step's sign gives the direction. A value between grid points stops at the nearest one
    // that way, 7 by 5 giving 10, while one already on the grid moves a whole step, 10 giving 15.
    const struct {
        float value, step, expected;
    } cases[] = {
        {2.5f, 1, 3},      {2, 1, 3},           {2.5f, -1, 2},      {2, -1, 1},
        {-2.5f, 1, -2},    {-0.5f, 1, 0},       {0.25f, 0.1f, 0.3f},
        // Around zero and below 1, both ways.
        {0, 1, 1},         {0, -1, -1},         {-1, 1, 0},         {1, -1, 0},
        {0.5f, -1, 0},     {-0.5f, -1, -1},     {0, 0.1f, 0.1f},    {0, -0.1f, -0.1f},
        {-0.1f, 0.1f, 0},  {0.05f, -0.1f, 0},   {-0.25f, -0.1f, -0.3f},
        {0.2f, 0.5f, 0.5f}, {7, 5, 10},         {10, 5, 15},        {-7, -5, -10},
        // A zero step leaves the value where it is.
        {2.5f, 0, 2.5f},   {-3, 0, -3},
    };
    for (const auto& c : cases) {
        float result = TDM_StepValue(c.value, c.step);
        EXPECT_NEAR(c.expected, result, 1e-6) << c.value << " by " << c.step;
        EXPECT_FALSE(isnan(result));
    }
    EXPECT_DOUBLE_EQ(3, TDM_StepValueDouble(2.5, 1));
    EXPECT_FLOAT_EQ(2.5f, TDM_StepScaled(2.5f, 0, 1));
}

TEST(StepValue, WholeNumbersStepExactly)
{
    // 16777217 is 2^24 + 1, which a float cannot hold, so a detour through single precision would
    // lose the 1. Stepping 2147483647 by 500 gives 4294968 * 500 = 2147484000, which needs 64
    // bits.
    const struct {
        INT64 value, step, expected;
    } cases[] = {
        {2, 1, 3},   {2, -1, 1},   {0, 1, 1},   {0, -1, -1},   {-1, 1, 0},   {1, -1, 0},
        {7, 5, 10},  {10, 5, 15},  {-7, -5, -10}, {-7, 5, -5}, {5, 3, 6},    {5, -3, 3},
        {-3, 0, -3},
        // Beyond single precision and beyond 32 bits.
        {123456789, -100, 123456700}, {16777217, 1, 16777218},
        {2147483647, 500, 2147484000LL}, {-2147483648LL, -1, -2147483649LL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TDM_StepValueInt(c.value, c.step)) << c.value << " by " << c.step;
}

TEST(StepValue, SnapToInteger)
{
    // A difference of 0.0005 counts as rounding noise and is removed on either side; 2.5 is a real
    // fraction and stays.
    EXPECT_EQ(3.0f, TDM_SnapToInteger(3.0005f));
    EXPECT_EQ(3.0f, TDM_SnapToInteger(2.9995f));
    EXPECT_EQ(2.5f, TDM_SnapToInteger(2.5f));
    EXPECT_EQ(-2.0f, TDM_SnapToInteger(-2.0005f));
}

}  // namespace
