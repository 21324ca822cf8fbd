// Extreme inputs of the mappers and the tick engine: samples far outside the pane at the deepest
// zoom, NaN, infinities and huge values, and ranges beyond int. Every result is a clamped pixel.
// These tests also run in a build of the mappers and the engine that stops on undefined
// behaviour (ubsan.cmake).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "panes/Axis.h"
#include "drawing/PixelMath.h"
#include "drawing/SpanRaster.h"
#include "drawing/SampleMapper.h"
#include "panes/TickEngine.h"

namespace {

const RECT PANE = {0, 0, 400, 400};

std::unique_ptr<CSampleMapper> Mapper(float xMin, float xMax, float yScale, float yOffset, UINT split = 0,
                                      float factor = 1.0f)
{
    std::unique_ptr<CSampleMapper> mapper(CreateSampleMapper(xMin, xMax, &PANE, 1, 0, split, factor, 4));
    mapper->SetYMapping(yScale, yOffset);
    return mapper;
}

bool Clamped(const POINT& p)
{
    return p.x >= -PIXEL_LIMIT && p.x <= PIXEL_LIMIT && p.y >= -PIXEL_LIMIT && p.y <= PIXEL_LIMIT;
}

}  // namespace

TEST(MapperExtremes, FullScaleInt16AtTheDeepestZoomStaysOnItsSide)
{
    // 32768 raw values span about 2e5 pixels (or 32768 x 2e5): the product exceeds 32 bits.
    for (float yScale : {-6.1035f, 6.1035f, -2e5f, 2e5f}) {
        SCOPED_TRACE(testing::Message() << "y scale " << yScale);
        auto mapper = Mapper(0, 1000, yScale, 200.0f);
        const short samples[6] = {-30000, -30000, -30000, -30000, 32767, -32768};
        POINT points[8];
        // Without and with a baseline far from the values (autozero over the first four).
        for (BOOL autozero : {FALSE, TRUE}) {
            mapper->Reset();
            ASSERT_EQ(7u, mapper->MapShortBlock(points, 8, samples, 6, autozero));
            const POINT& top = points[5];      // 32767
            const POINT& bottom = points[6];   // -32768
            EXPECT_TRUE(yScale < 0 ? top.y < PANE.top : top.y > PANE.bottom) << top.y;
            if (!autozero) {
                EXPECT_TRUE(yScale < 0 ? bottom.y > PANE.bottom : bottom.y < PANE.top) << bottom.y;
            }
        }
        // Values inside the pane map as the scale says.
        for (int v = -32; v <= 32; ++v) {
            const double exact = v * (double)yScale + 200.0;
            if (exact >= PANE.top && exact <= PANE.bottom) {
                EXPECT_NEAR(exact, mapper->ShortToPixelY(v), 1.0) << v;
            }
        }
    }
}

TEST(MapperExtremes, FloatsBeyondRangeMapToClampedPixels)
{
    const float samples[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3.4e38f, 0.0f};
    for (float xMax : {1000.0f, 100000.0f, 150.0f}) {   // linear, min/max, two slopes
        auto mapper = Mapper(0, xMax, -1.0f, 200.0f, 100, 3.0f);
        for (int form = 0; form < 2; ++form) {
            mapper->Reset();
            POINT points[16];
            const UINT n = form ? mapper->MapFloatBlock(points, 16, samples, 7, FALSE)
                                : mapper->MapFloatSamples(points, 16, samples, 7, FALSE);
            for (UINT i = 0; i < n; ++i)
                EXPECT_TRUE(Clamped(points[i])) << i;
        }
        mapper->Reset();
        POINT points[16];
        mapper->MapFloatSamples(points, 16, samples, 7, FALSE);
        EXPECT_EQ(-PIXEL_LIMIT, points[2].y);   // +inf: above the pane
        EXPECT_EQ(PIXEL_LIMIT, points[3].y);    // -inf: below
        EXPECT_EQ(-PIXEL_LIMIT, points[4].y);
        EXPECT_EQ(PIXEL_LIMIT, points[5].y);
        EXPECT_EQ(200, points[7].y);
    }
}

TEST(MapperExtremes, RangesBeyondPixelsGiveClampedX)
{
    struct Range {
        float xMin, xMax;
        UINT split;
        float factor;
    } ranges[] = {
        {5, 5, 0, 1.0f},        {0, 1e-30f, 0, 1.0f}, {3e9f, 3e9f + 1e5f, 0, 1.0f}, {-3e9f, 3e9f, 0, 1.0f},
        {1000, 0, 0, 1.0f},     {0, 1000, 200, 0.0f},  {0, 1000, 200, NAN},        {NAN, 1000, 0, 1.0f},
        {0, INFINITY, 0, 1.0f},
    };
    const short samples[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.xMin << ".." << r.xMax << " split " << r.split << " factor " << r.factor);
        auto mapper = Mapper(r.xMin, r.xMax, -1.0f, 200.0f, r.split, r.factor);
        ASSERT_TRUE(mapper);
        // The last start runs the sample count through the end of its range within one call.
        for (UINT start : {0u, 4000000000u, UINT_MAX - 3}) {
            mapper->SetSampleCount(start);
            POINT points[16];
            UINT n = mapper->MapShortBlock(points, 16, samples, 8, FALSE);
            for (UINT i = 1; i < n; ++i)
                EXPECT_TRUE(Clamped(points[i])) << i;
            mapper->SetSampleCount(start);
            n = mapper->MapShortSamples(points, 16, samples, 8, FALSE);
            for (UINT i = 1; i < n; ++i)
                EXPECT_TRUE(Clamped(points[i])) << i;
        }
        for (float index : {0.0f, 1e30f, -1e30f, INFINITY, NAN}) {
            const int x = mapper->SampleToPixel(index);
            EXPECT_TRUE(x >= -PIXEL_LIMIT && x <= PIXEL_LIMIT) << index;
        }
        mapper->PixelToSample(INT_MAX);
        mapper->AdjustCount(UINT_MAX);
    }
}

// The event bars place events by samples passed: sequence counts times a sequence length the
// host announced, which can reach 2^64; positions read back from a degenerate mapping can be NaN.
TEST(SampleCountExtremes, ScaledCountsAndPositionsBeyondLongLong)
{
    const struct {
        unsigned count, length, stride;
        long long expected;
    } rows[] = {
        {5421, 1024, 4, 5421LL * 256},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFLL},   // the product needs 64 unsigned bits
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, LLONG_MAX},                 // beyond long long
        {3000000000u, 3100000000u, 2, 4650000000000000000LL},
        {0, 0xFFFFFFFFu, 1, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ScaledCount(row.count, row.length, row.stride), row.expected) << row.count << " " << row.length;

    EXPECT_EQ(ClampToInt64(NAN), 0);
    EXPECT_EQ(ClampToInt64(1e30), LLONG_MAX);
    EXPECT_EQ(ClampToInt64(-INFINITY), LLONG_MIN);
    EXPECT_EQ(ClampToInt64(-2.5), -2);
    EXPECT_EQ(ClampToInt64(4294967296.5), 4294967296LL);
}

TEST(TickExtremes, ValuesAndRangesBeyondInt)
{
    AxisScale s;
    s.Init();
    s.pixelStart = 0;
    s.pixelEnd = 400;
    s.labelSpacing = 20;
    s.valueStart = 0;
    s.valueEnd = 1;
    ASSERT_TRUE(s.ComputeTicks());
    EXPECT_EQ(INT_MAX, s.WorldToPixel(1e300));
    EXPECT_EQ(INT_MIN, s.WorldToPixel(-1e300));
    EXPECT_EQ(INT_MAX, s.WorldToPixel(INFINITY));
    EXPECT_EQ(INT_MIN, s.WorldToPixel(NAN));

    const double ends[][2] = {{NAN, NAN}, {INFINITY, 0}, {-1e308, 1e308}, {1e-300, 2e-300}, {1e300, -1e300},
                              {0, 1e-320}, {1e15, 1e15 + 0.1}};
    for (const auto& e : ends) {
        s.valueStart = e[0];
        s.valueEnd = e[1];
        s.ComputeTicks();
        std::vector<TickEntry> ticks(s.tickCount);
        s.PlaceTicks(0, ticks.data(), s.tickCount);
        EXPECT_LE(s.tickCount, 400 / 20 * 2 + 2) << e[0] << ".." << e[1];
        s.PixelToNiceValue(0);
        s.PixelToNiceValue(400);
    }

    // The widest pixel range there is.
    s.pixelStart = INT_MIN;
    s.pixelEnd = INT_MAX;
    s.labelSpacing = 1 << 20;
    s.valueStart = -1;
    s.valueEnd = 1;
    EXPECT_TRUE(s.ComputeTicks());
    EXPECT_LT(s.tickCount, 10000);

    for (double x : {(double)NAN, (double)INFINITY, -(double)INFINITY, 4.9e-324, 1e308})
        for (BOOL down : {FALSE, TRUE})
            NiceStep(x, down);
    NiceValueBetween(INFINITY, 1);
    NiceValueBetween(-1e308, 1e308);
}

TEST(AxisExtremes, CopiesOfAxesWithoutTicks)
{
    // Neither axis has ticks yet (no rectangle): nothing is copied, from no array.
    CTimeAxis empty;
    CTimeAxis copy;
    EXPECT_TRUE(copy.Assign(empty));
    int n = -1;
    copy.GetTicks(&n);
    EXPECT_EQ(0, n);
    // A rectangle too narrow for ticks keeps none.
    copy.SetRect({0, 0, 2, 40});
    copy.SetRange(0, 1000);
    EXPECT_TRUE(empty.Assign(copy));
}

TEST(SpanExtremes, WidthsBeyondTheSurfaceFillIt)
{
    const int W = 30, H = 20;
    for (int width : {INT_MAX, INT_MAX - 1, 1 << 20}) {
        std::vector<DWORD> bits(W * H, 0u);
        const DrawSurface surface = {NULL, bits.data(), W, H, {0, 0}};
        const POINT line[2] = {{5, 5}, {25, 15}};
        RasterWideLine(surface, line, 2, width, RGB(1, 2, 3));
        EXPECT_EQ(W * H, (int)std::count(bits.begin(), bits.end(), DibPixel(RGB(1, 2, 3)))) << width;
        std::fill(bits.begin(), bits.end(), 0u);
        EXPECT_TRUE(RasterSquare(surface, {10, 10}, width, RGB(1, 2, 3))) << "covered";
        EXPECT_EQ(W * H, (int)std::count(bits.begin(), bits.end(), DibPixel(RGB(1, 2, 3)))) << width;
    }
}

// A square tells whether it covered the surface, on which the dots stop drawing: only when every
// pixel is its colour. A square of width w at x spans columns x + h - w .. x + h - 1, h = (w + 1) / 2
// (rows likewise): width 41 at (15, 10) spans columns -5..35 and rows -10..30 of the 30 x 20 surface.
TEST(SpanExtremes, ASquareCoversTheSurfaceOnlyWhenItFillsEveryPixel)
{
    const int W = 30, H = 20;
    const struct {
        POINT point;
        int width;
        bool covers;
    } rows[] = {
        {{15, 10}, 41, true},
        {{15, 10}, 3, false},
        {{5, 10}, 41, false},   // columns -15..25
        {{15, -2}, 41, false},  // rows -22..18
        {{15, 19}, 41, true},   // rows -1..39
        {{15, 10}, 30, true},   // columns 0..29 exactly
        {{14, 10}, 30, false},  // columns -1..28
        {{15, 10}, 29, false},  // columns 1..29
    };
    for (const auto& row : rows) {
        std::vector<DWORD> bits(W * H, 0u);
        const DrawSurface surface = {NULL, bits.data(), W, H, {0, 0}};
        const bool covers = RasterSquare(surface, row.point, row.width, RGB(1, 2, 3));
        const int filled = (int)std::count(bits.begin(), bits.end(), DibPixel(RGB(1, 2, 3)));
        EXPECT_EQ(covers, row.covers) << row.point.x << "," << row.point.y << " width " << row.width;
        EXPECT_EQ(covers, filled == W * H) << row.point.x << "," << row.point.y << " width " << row.width;
    }
}
