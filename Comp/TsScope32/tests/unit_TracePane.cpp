// One trace pane: the Y range and its zoom limits, autoscale over a ring, the scroll bar, and the
// records it takes.
#include <gtest/gtest.h>

#include <math.h>

#include "BufferRing.h"
#include "panes/TracePane.h"
#include "TraceRecords.h"

namespace {

const float FULL = 10.0f;   // full scale +-10
const double PI = 3.14159265358979323846;

struct TracePaneYRange : ::testing::Test {
    CTracePane pane;
    void SetUp() override { pane.SetTrace(MakeTrace("y", FULL)); }
    float Span() const { return fabsf(pane.GetYTop() - pane.GetYBottom()); }
};

}  // namespace

TEST_F(TracePaneYRange, ZoomInClampsToTheSmallestSpanThenFails)
{
    ASSERT_TRUE(pane.SetYRange(0.005f, -0.005f));
    EXPECT_FLOAT_EQ(0.02f, Span());
    EXPECT_FALSE(pane.Zoom(2.0f));
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_IN, pane.GetError());
    EXPECT_FLOAT_EQ(0.01f, pane.GetYTop());
    EXPECT_FLOAT_EQ(-0.01f, pane.GetYBottom());
}

TEST_F(TracePaneYRange, ZoomOutClampsToTheFullSpanThenFails)
{
    ASSERT_TRUE(pane.SetYRange(1.0f, -1.0f));
    ASSERT_TRUE(pane.SetYRange(30.0f, -30.0f));
    EXPECT_FLOAT_EQ(20.0f, Span());
    EXPECT_FALSE(pane.Zoom(0.5f));
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_OUT, pane.GetError());
    EXPECT_FLOAT_EQ(FULL, pane.GetYTop());
    EXPECT_TRUE(pane.Zoom(2.0f));
    EXPECT_EQ(0, pane.GetError());
}

TEST_F(TracePaneYRange, WithoutZoomLimitsATinySpanIsTakenAndAnEmptyOneStillScrolls)
{
    pane.SetFlags(SCOPE_FLAG_NO_Y_ZOOM_LIMITS);
    ASSERT_TRUE(pane.SetYRange(1.0f + 0.5e-6f, 1.0f - 0.5e-6f));
    EXPECT_NEAR(1e-6f, Span(), 1e-7f);

    ASSERT_TRUE(pane.SetYRange(1.0f, 1.0f));
    EXPECT_TRUE(pane.OnScroll(SB_LINEUP, 0, NULL));
    EXPECT_GT(pane.GetYTop(), 1.0f);
    EXPECT_EQ(pane.GetYTop(), pane.GetYBottom());
}

TEST_F(TracePaneYRange, MinusOneInvertsAndFullScaleKeepsTheInversion)
{
    ASSERT_TRUE(pane.SetYRange(4.0f, -2.0f));
    ASSERT_TRUE(pane.Zoom(-1.0f));
    EXPECT_FLOAT_EQ(-2.0f, pane.GetYTop());
    EXPECT_FLOAT_EQ(4.0f, pane.GetYBottom());
    pane.FullScale();
    EXPECT_FLOAT_EQ(-FULL, pane.GetYTop());
    EXPECT_FLOAT_EQ(FULL, pane.GetYBottom());
}

TEST(TracePane, AnchoredZoomKeepsTheBottom)
{
    CTracePane pane;
    SCOPE_Trace t = MakeTrace("y", FULL);
    t.anchoredZoom = 1;
    t.yMax = 6.0f;
    t.yMin = -2.0f;
    pane.SetTrace(t);
    ASSERT_TRUE(pane.Zoom(2.0f));
    EXPECT_FLOAT_EQ(2.0f, pane.GetYTop());
    EXPECT_FLOAT_EQ(-2.0f, pane.GetYBottom());
    ASSERT_TRUE(pane.Zoom(0.5f));
    EXPECT_FLOAT_EQ(6.0f, pane.GetYTop());
    EXPECT_FLOAT_EQ(-2.0f, pane.GetYBottom());
}

// Records with an empty or reversed full-scale range are repaired on copy, so that a range can
// still be set; texts end inside their fields.
TEST(TracePane, RecordsAreRepairedOnCopy)
{
    struct Case {
        float yMax, yMin, fullMax, fullMin;
        float wantFullMax, wantFullMin, wantTop, wantBottom;
    };
    const Case cases[] = {
        {5, -5, 0, 0, 5, -5, 5, -5},          // full scale from the shown range
        {0, 0, 8, -8, 8, -8, 8, -8},          // shown range from the full scale
        {0, 0, 0, 0, 1, -1, 1, -1},           // both empty
        {3, -3, -10, 10, 10, -10, 3, -3},     // full scale ordered
    };
    for (const Case& c : cases) {
        CTracePane pane;
        SCOPE_Trace t = MakeTrace("y");
        memset(t.name, 'n', sizeof(t.name));
        memset(t.units, 'u', sizeof(t.units));
        t.yMax = c.yMax;
        t.yMin = c.yMin;
        t.fullScaleMax = c.fullMax;
        t.fullScaleMin = c.fullMin;
        pane.SetTrace(t);
        const SCOPE_Trace& got = pane.GetTrace();
        EXPECT_EQ(c.wantFullMax, got.fullScaleMax) << c.fullMax;
        EXPECT_EQ(c.wantFullMin, got.fullScaleMin) << c.fullMax;
        EXPECT_FLOAT_EQ(c.wantTop, got.yMax) << c.fullMax;
        EXPECT_FLOAT_EQ(c.wantBottom, got.yMin) << c.fullMax;
        EXPECT_EQ(sizeof(t.name) - 1, strlen(got.name));
        EXPECT_EQ(sizeof(t.units) - 1, strlen(got.units));
        EXPECT_TRUE(pane.SetYRange(c.wantTop / 2, c.wantBottom / 2)) << c.fullMax;
    }
}

TEST(TracePane, ARefusedRangeLeavesTheRecordAtThePanesRange)
{
    CTracePane pane;
    pane.SetTrace(MakeTrace("y", 1.0f));
    ASSERT_TRUE(pane.SetYRange(0.001f, -0.001f));   // the smallest span
    SCOPE_Trace t = pane.GetTrace();
    t.yMax = 0.0001f;
    t.yMin = -0.0001f;
    pane.SetTrace(t);
    EXPECT_FLOAT_EQ(0.001f, pane.GetTrace().yMax);
    EXPECT_FLOAT_EQ(-0.001f, pane.GetTrace().yMin);
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_IN, pane.GetError());
}

namespace {

// Two interleaved traces in a ring of two buffers of 100 sequences; trace 1 is the one scaled.
struct TracePaneAutoscale : ::testing::Test {
    enum { SEQUENCES = 100, STRIDE = 2 };
    CShortBufferRing ring;
    CTracePane pane;

    void SetUp() override
    {
        ASSERT_TRUE(ring.Build(2, SEQUENCES * STRIDE));
        SCOPE_Trace t = MakeTrace("y", FULL, STRIDE, 1);
        t.scale = 0.001f;
        pane.SetTrace(t);
        pane.SetSequenceLength(STRIDE);
    }
    // Sequence k of the whole ring (buffer k / 100) for both traces.
    void Put(UINT k, short trace0, short trace1)
    {
        short* values = ring.GetSamples() + k * STRIDE;
        values[0] = trace0;
        values[1] = trace1;
    }
    ShortBufferDescriptor* Buffer(int i) { return &ring.GetDescriptors()[i]; }
};

}  // namespace

TEST_F(TracePaneAutoscale, AFlatTraceGetsTheSmallestSpanAroundItsValue)
{
    for (UINT k = 0; k < 2 * SEQUENCES; ++k)
        Put(k, 30000, 3000);
    pane.FullScale();
    ASSERT_TRUE(pane.AutoscaleShort(150, Buffer(1), 50));
    EXPECT_NEAR(3.01f, pane.GetYTop(), 1e-5f);
    EXPECT_NEAR(2.99f, pane.GetYBottom(), 1e-5f);
}

// The last 150 sequences before sequence 50 of buffer 1 are sequences 0-149 of the ring: the
// sine's minimum lies in buffer 0 only, and the values after the position are never read.
TEST_F(TracePaneAutoscale, ASineFillsNinetyPercentAcrossTheBuffers)
{
    for (UINT k = 0; k < 2 * SEQUENCES; ++k) {
        const short sine = (short)lround(8000.0 * sin(2.0 * PI * k / 100.0));
        Put(k, -32000, k < 150 ? sine : 32000);
    }
    pane.FullScale();
    ASSERT_TRUE(pane.AutoscaleShort(150, Buffer(1), 50));
    EXPECT_NEAR(8.0f / 0.9f, pane.GetYTop(), 1e-4f);
    EXPECT_NEAR(-8.0f / 0.9f, pane.GetYBottom(), 1e-4f);

    // Position 0 starts at the end of the previous buffer: sequences 0-99.
    for (UINT k = 0; k < SEQUENCES; ++k)
        Put(k, 0, (short)(k == 10 ? 4000 : k == 20 ? -2000 : 1000));
    pane.FullScale();
    ASSERT_TRUE(pane.AutoscaleShort(100, Buffer(1), 0));
    EXPECT_NEAR(1.0f + 3.0f / 0.9f, pane.GetYTop(), 1e-4f);
    EXPECT_NEAR(1.0f - 3.0f / 0.9f, pane.GetYBottom(), 1e-4f);
}

TEST_F(TracePaneAutoscale, AFloatPaneOnAnInt16RingFails)
{
    SCOPE_Trace t = pane.GetTrace();
    t.floatData = 1;
    pane.SetTrace(t);
    const float top = pane.GetYTop();
    EXPECT_FALSE(pane.AutoscaleShort(50, Buffer(0), 50));
    EXPECT_EQ(top, pane.GetYTop());
}

namespace {

// A real vertical scroll bar in a hidden popup.
struct TracePaneScroll : TracePaneYRange {
    HWND parent = NULL;
    HWND bar = NULL;
    void SetUp() override
    {
        TracePaneYRange::SetUp();
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 300, NULL, NULL, NULL, NULL);
        bar = CreateWindowExA(0, "Scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 200, parent, NULL,
                              NULL, NULL);
        ASSERT_TRUE(bar);
        ASSERT_TRUE(pane.SetYRange(5.0f, -5.0f));
    }
    void TearDown() override { DestroyWindow(parent); }
    SCROLLINFO Info() const
    {
        SCROLLINFO info = {sizeof(info), SIF_ALL};
        GetScrollInfo(bar, SB_CTL, &info);
        return info;
    }
};

}  // namespace

// Full scale +-10 scrolls over -20..20 in steps of a twentieth of the shown span (0.5).
TEST_F(TracePaneScroll, TheBarShowsTheRangeInSteps)
{
    EXPECT_TRUE(pane.IsYViewPartial());
    pane.SetFlags(SCOPE_FLAG_NO_Y_ZOOM_LIMITS);
    ASSERT_TRUE(pane.SetYRange(20.0f, -20.0f));
    EXPECT_FALSE(pane.IsYViewPartial());
    ASSERT_TRUE(pane.SetYRange(5.0f, -5.0f));
    pane.UpdateScrollBar(bar);
    SCROLLINFO info = Info();
    EXPECT_EQ(0, info.nMin);
    EXPECT_EQ(79, info.nMax);
    EXPECT_EQ(20u, info.nPage);
    EXPECT_EQ(30, info.nPos);
}

TEST_F(TracePaneScroll, CodesMoveTheRangeAndAMovePastTheEndIsPulledBack)
{
    struct Case {
        UINT code;
        int position;
        BOOL moved;
        float top;
    };
    pane.UpdateScrollBar(bar);
    const Case cases[] = {
        {SB_TOP, 0, TRUE, 20.0f},          // full-scale maximum + half the full span
        {SB_PAGEUP, 0, FALSE, 20.0f},      // pulled back to the top
        {SB_LINEDOWN, 0, TRUE, 19.5f},
        {SB_PAGEDOWN, 0, TRUE, 9.5f},
        {SB_THUMBTRACK, 4, TRUE, 18.0f},
        {SB_BOTTOM, 0, TRUE, -10.0f},
        {SB_LINEDOWN, 0, FALSE, -10.0f},   // pulled back to the bottom
        {SB_LINEUP, 0, TRUE, -9.5f},
        {SB_ENDSCROLL, 0, FALSE, -9.5f},
        {9, 0, FALSE, -9.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.moved, pane.OnScroll(c.code, c.position, bar)) << c.code;
        EXPECT_FLOAT_EQ(c.top, pane.GetYTop()) << c.code;
        EXPECT_FLOAT_EQ(c.top - 10.0f, pane.GetYBottom()) << c.code;
        EXPECT_EQ(lroundf((20.0f - c.top) / 0.5f), Info().nPos) << c.code;
    }
}
