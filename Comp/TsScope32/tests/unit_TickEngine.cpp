// The tick engine on its scale record: steps, ticks, labels, pixels and round values, and the
// ranges it cannot divide.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "panes/TickEngine.h"

namespace {

AxisScale Scale(int pixelStart, int pixelEnd, double valueStart, double valueEnd, int spacing)
{
    AxisScale s;
    s.Init();
    s.pixelStart = pixelStart;
    s.pixelEnd = pixelEnd;
    s.valueStart = valueStart;
    s.valueEnd = valueEnd;
    s.labelSpacing = spacing;
    return s;
}

std::vector<TickEntry> Ticks(const AxisScale& s)
{
    std::vector<TickEntry> ticks(s.tickCount);
    s.PlaceTicks(0, ticks.data(), s.tickCount);
    return ticks;
}

}  // namespace

TEST(TickEngine, StepTicksAndLabelsOfAMillisecondAxis)
{
    AxisScale s = Scale(0, 500, 0, 1000, 56);
    ASSERT_TRUE(s.ComputeTicks());
    EXPECT_DOUBLE_EQ(200.0, s.step);
    const std::vector<TickEntry> ticks = Ticks(s);
    ASSERT_EQ(6u, ticks.size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(200.0 * i, ticks[i].value);
        EXPECT_EQ(100 * i, ticks[i].pixel);
        EXPECT_EQ(i % 2 == 0, ticks[i].labelled != 0) << ticks[i].value;   // 0, 400, 800
    }
}

TEST(TickEngine, NiceStepRoundsToOneTwoFive)
{
    struct Case {
        double x;
        BOOL down;
        double step;
    } cases[] = {
        {0.035, FALSE, 0.05}, {0.035, TRUE, 0.02}, {1.04, FALSE, 1.0},  {112, FALSE, 200},
        {-0.035, FALSE, -0.05}, {9.6, FALSE, 10},  {5.1, FALSE, 10},    {7, TRUE, 5},
        {1.2e-100, FALSE, 2e-100}, {3e200, TRUE, 2e200}, {0, FALSE, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.step, NiceStep(c.x, c.down), std::fabs(c.step) * 1e-12) << c.x << (c.down ? " down" : " up");
    EXPECT_EQ(3, FirstDigit(0.035));
    EXPECT_EQ(9, FirstDigit(-9.6e-120));
}

TEST(TickEngine, PixelsAndRoundValues)
{
    AxisScale s = Scale(0, 100, 0, 1, 10);
    ASSERT_TRUE(s.ComputeScale());
    EXPECT_NEAR(0.33, s.PixelToNiceValue(33), 1e-12);   // the shortest value in 0.325 .. 0.335
    EXPECT_NEAR(-0.2, NiceValueBetween(-0.23, -0.17), 1e-12);

    // Values that map to -3.7, 2.5, -2.5, 3e9 and -3e9 pixels.
    s.scale = 1.0;
    s.offset = 0.0;
    struct Case {
        double value;
        int pixel;
    } cases[] = {{-3.7, -3}, {2.5, 3}, {-2.5, -2}, {3e9, INT_MAX}, {-3e9, INT_MIN}, {NAN, INT_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(c.pixel, s.WorldToPixel(c.value)) << c.value;
}

TEST(TickEngine, LabelIntervalAndFirstLabelledTick)
{
    struct Case {
        int pixelStart, pixelEnd;
        double valueStart, valueEnd;
        int spacing;
        double step;
        int count, interval, firstLabelled;
    } cases[] = {
        {0, 500, 0, 1000, 56, 200, 6, 2, 0},       // U = 6
        {0, 900, 0, 900, 100, 100, 10, 4, 0},      // U = 10
        {0, 1000, 0, 1000, 56, 100, 11, 5, 0},     // U = 11
        {0, 1000, 0, 500, 56, 50, 11, 4, 0},       // U = 11, a step of 5
        {0, 700, -730, -30, 56, 100, 7, 2, 1},     // negative: -700 .. -100, labels on -600
        {700, 0, -730, -30, 56, 100, 7, 2, 1},     // the same drawn bottom to top
        {0, 500, 1000, 0, 56, -200, 6, 2, 1},      // inverted: 1000 .. 0, labels on 800
        {0, 300, 0.1, 2.9, 56, 1, 2, 2, 1},        // two ticks inside the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.valueStart << ".." << c.valueEnd << " over " << c.pixelStart << ".."
                                        << c.pixelEnd);
        AxisScale s = Scale(c.pixelStart, c.pixelEnd, c.valueStart, c.valueEnd, c.spacing);
        ASSERT_TRUE(s.ComputeTicks());
        EXPECT_NEAR(c.step, s.step, 1e-9);
        EXPECT_EQ(c.count, s.tickCount);
        EXPECT_EQ(c.interval, s.labelInterval);
        EXPECT_EQ(c.firstLabelled, s.firstLabelled);
        EXPECT_NEAR(s.firstTick + c.firstLabelled * s.step, s.firstLabelledValue, 1e-9);
        // Every tick lies inside the range, in the direction of the axis, labels every interval.
        const std::vector<TickEntry> ticks = Ticks(s);
        const double lo = std::min(c.valueStart, c.valueEnd), hi = std::max(c.valueStart, c.valueEnd);
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i].value, lo - 1e-9);
            EXPECT_LE(ticks[i].value, hi + 1e-9);
            EXPECT_EQ((int)i >= c.firstLabelled && ((int)i - c.firstLabelled) % c.interval == 0,
                      ticks[i].labelled != 0);
        }
    }
}

TEST(TickEngine, RangesItCannotDivide)
{
    // 1e10 +- 1e-6 spans two or three steps of the double at 1e10: a step from a small label
    // spacing cannot move the value at all.
    for (int spacing : {56, 10, 2}) {
        AxisScale narrow = Scale(0, 400, 1e10 - 1e-6, 1e10 + 1e-6, spacing);
        narrow.ComputeTicks();
        EXPECT_GE(narrow.tickCount, 1) << spacing;
        EXPECT_LE(narrow.tickCount, 400 / spacing + 2) << spacing;
    }

    // Zero width keeps the previous mapping and gives one tick at the start value.
    AxisScale s = Scale(0, 500, 0, 1000, 56);
    ASSERT_TRUE(s.ComputeTicks());
    const double scale = s.scale, offset = s.offset;
    s.valueStart = s.valueEnd = 250;
    EXPECT_FALSE(s.ComputeTicks());
    EXPECT_EQ(scale, s.scale);
    EXPECT_EQ(offset, s.offset);
    ASSERT_EQ(1, s.tickCount);
    EXPECT_EQ(125, Ticks(s)[0].pixel);

    // Ranges that are not finite (or whose width is not) keep it too, without ticks.
    const double bad[][2] = {{NAN, 1}, {0, INFINITY}, {-INFINITY, 0}, {-1e308, 1e308}};
    for (const auto& range : bad) {
        s.valueStart = range[0];
        s.valueEnd = range[1];
        EXPECT_FALSE(s.ComputeTicks()) << range[0] << ".." << range[1];
        EXPECT_EQ(scale, s.scale);
        EXPECT_EQ(offset, s.offset);
        EXPECT_LE(s.tickCount, 1);
    }
}

TEST(TickEngine, AStepRoundedDownKeepsEveryTick)
{
    // 10.49 units per 10 pixels rounds to a step of 10: 105 ticks on 1000 pixels, more than one
    // per 10 pixels.
    AxisScale s = Scale(0, 1000, 0, 1049, 10);
    ASSERT_TRUE(s.ComputeTicks());
    EXPECT_DOUBLE_EQ(10.0, s.step);
    EXPECT_EQ(105, s.tickCount);
}
