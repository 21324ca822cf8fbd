// The requested sample rate: what is taken from the profile, and the spinner's steps within a
// device's range.
#include "SampleRate.h"
#include "TsQM417Scope.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QM417S_Info Range(double minKHz, double maxKHz)
{
    QM417S_Info info = {};
    info.nSerialNumber = 1234;
    info.dMinSampleRate = minKHz;
    info.dMaxSampleRate = maxKHz;
    return info;
}

TEST(SampleRate, StoredRatesThatAreNoPositiveNumberReadAsTheDefault)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -5.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(UsableStoredRate(bad), 1000.0) << bad;
    for (double good : {0.001, 100.0, 667.0, 5000.0})
        EXPECT_EQ(UsableStoredRate(good), good);
}

TEST(SampleRate, RatesAreHeldToTheDeviceRange)
{
    EXPECT_EQ(LimitToDevice(5000.0, Range(100, 1000)), 1000.0);
    EXPECT_EQ(LimitToDevice(5000.0, Range(100, 500)), 500.0);
    EXPECT_EQ(LimitToDevice(1.0, Range(100, 1000)), 100.0);
    EXPECT_EQ(LimitToDevice(250.0, Range(100, 1000)), 250.0);
    // A device that has told no range yet changes nothing.
    EXPECT_EQ(LimitToDevice(5000.0, Range(0, 0)), 5000.0);
}

TEST(SampleRate, RoundingGoesUpAtHalf)
{
    EXPECT_EQ(RoundHalfUp(666.5), 667);
    EXPECT_EQ(RoundHalfUp(666.49), 666);
    EXPECT_EQ(RoundHalfUp(666.6667), 667);
    EXPECT_EQ(RoundHalfUp(99.5), 100);
}

TEST(SampleRate, SpinnerStepsStopAtTheRangeEnds)
{
    const QM417S_Info device = Range(100, 1000);
    double rate = 1000.0;
    EXPECT_FALSE(StepRate(&rate, TRUE, device));
    EXPECT_EQ(rate, 1000.0);

    // Six steps down reach the minimum exactly; a seventh changes nothing.
    const int expected[] = {667, 444, 296, 198, 132, 100};
    for (int step : expected) {
        EXPECT_TRUE(StepRate(&rate, FALSE, device));
        EXPECT_EQ(RoundHalfUp(rate), step);
    }
    EXPECT_EQ(rate, 100.0);
    EXPECT_FALSE(StepRate(&rate, FALSE, device));
    EXPECT_EQ(rate, 100.0);

    EXPECT_TRUE(StepRate(&rate, TRUE, device));
    EXPECT_EQ(rate, 150.0);
    // Up from just below the top lands on the top, not past it.
    rate = 900.0;
    EXPECT_TRUE(StepRate(&rate, TRUE, device));
    EXPECT_EQ(rate, 1000.0);
}

}  // namespace
