// The traces' Y zoom, full scale and autoscale through the exports, the menu commands and the Y
// zoom spinner: the ranges they set, what a refusal reports, and the host's notifications.
#include <gtest/gtest.h>

#include <math.h>

#include "DataRig.h"

namespace {

// Three int16 traces of +-10 shown at full scale on a continuous display.
struct TraceZoom : ::testing::Test {
    CScopeHost host;
    HWND scope = host.Scope();
    void SetUp() override
    {
        std::vector<SCOPE_Trace> traces = MakeTraces(3);
        ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
        host.ClearNotifications();
    }
    CTracePane* Pane(UINT i) const { return DisplayOf(scope)->Panes().GetPane(i); }
    float Top(UINT i) const { return Pane(i)->GetYTop(); }
    float Bottom(UINT i) const { return Pane(i)->GetYBottom(); }
    float Span(UINT i) const { return Top(i) - Bottom(i); }
    void SetRange(UINT i, float top, float bottom) const { ASSERT_TRUE(Pane(i)->SetYRange(top, bottom)); }
    // The whole client area waits to be repainted (after a ValidateRect before the call).
    bool WholeWindowPending() const
    {
        RECT client, update;
        GetClientRect(scope, &client);
        return GetUpdateRect(scope, &update, FALSE) && EqualRect(&client, &update);
    }
};

}  // namespace

// 1.5/1000 of the full span zoomed in by 2 stops at the smallest span, 1/1000; the next zoom in
// is refused, and so is a zoom out at full scale: the range stays, the view is drawn again and
// the host hears nothing.
TEST_F(TraceZoom, ZoomStopsAtItsLimitsAndReportsTheRefusal)
{
    SetRange(1, 0.015f, -0.015f);
    ValidateRect(scope, NULL);
    EXPECT_TRUE(SCOPE_TraceAdjustZoom(scope, 1, 2.0f));
    EXPECT_FLOAT_EQ(0.02f, Span(1));
    EXPECT_FLOAT_EQ(0.0f, Top(1) + Bottom(1));
    ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    EXPECT_EQ((LPARAM)scope, host.Notifications().back().value);
    EXPECT_TRUE(WholeWindowPending());

    host.ClearNotifications();
    ValidateRect(scope, NULL);
    EXPECT_FALSE(SCOPE_TraceAdjustZoom(scope, 1, 2.0f));
    EXPECT_FLOAT_EQ(0.02f, Span(1));
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_IN, DisplayOf(scope)->GetLastError());
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    EXPECT_TRUE(WholeWindowPending());

    EXPECT_FALSE(SCOPE_TraceAdjustZoom(scope, 0, 0.5f));
    EXPECT_FLOAT_EQ(20.0f, Span(0));
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_OUT, DisplayOf(scope)->GetLastError());
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}

TEST_F(TraceZoom, ApplyToAllZoomsEveryTrace)
{
    SCOPE_ApplyToAll(scope, 0, TRUE);
    EXPECT_TRUE(SCOPE_TraceAdjustZoom(scope, 2, 2.0f));
    for (UINT i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(10.0f, Span(i)) << i;
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}

TEST_F(TraceZoom, InvertSwapsTheEndsAndFullScaleKeepsThem)
{
    SetRange(0, 4.0f, -2.0f);
    EXPECT_TRUE(SCOPE_InvertTrace(scope, 0));
    EXPECT_FLOAT_EQ(-2.0f, Top(0));
    EXPECT_FLOAT_EQ(4.0f, Bottom(0));
    EXPECT_TRUE(SCOPE_FullScaleTrace(scope, 0));
    EXPECT_FLOAT_EQ(-10.0f, Top(0));
    EXPECT_FLOAT_EQ(10.0f, Bottom(0));
    EXPECT_FLOAT_EQ(20.0f, Span(1));
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}

TEST_F(TraceZoom, FullScaleOfSeveralTracesFromTheFirstGiven)
{
    const struct {
        int first;
        bool scaled[3];
    } cases[] = {{-1, {true, true, true}}, {1, {false, true, true}}, {3, {false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        for (UINT i = 0; i < 3; ++i)
            SetRange(i, 2.0f, 1.0f);
        host.ClearNotifications();
        EXPECT_TRUE(SCOPE_FullScaleMultipleTraces(scope, c.first));
        for (UINT i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(c.scaled[i] ? 20.0f : 1.0f, Span(i)) << i;
        EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    }
}

// No trace of that index, or no display: nothing changes and the answer is FALSE.
TEST_F(TraceZoom, TraceOperationsRefuseAnIndexWithoutTrace)
{
    SetRange(0, 2.0f, 1.0f);
    for (int trace : {-1, 3}) {
        SCOPED_TRACE(trace);
        EXPECT_FALSE(SCOPE_TraceAdjustZoom(scope, trace, 2.0f));
        EXPECT_FALSE(SCOPE_InvertTrace(scope, trace));
        EXPECT_FALSE(SCOPE_FullScaleTrace(scope, trace));
        EXPECT_FALSE(SCOPE_AutoscaleTrace(scope, trace));
    }
    EXPECT_FALSE(SCOPE_TraceAdjustZoom(host.Window(), 0, 2.0f));
    EXPECT_FALSE(SCOPE_FullScaleMultipleTraces(NULL, -1));
    EXPECT_FALSE(SCOPE_AutoscaleMultipleTraces(NULL, -1));
    EXPECT_FLOAT_EQ(1.0f, Span(0));
    EXPECT_TRUE(host.Notifications().empty());
}

// The Y zoom spinner's first arrow (1, or 11) zooms the active trace in, the second (2, 12) out.
TEST_F(TraceZoom, YSpinnerZoomsTheActiveTrace)
{
    SCOPE_SetActiveTrace(scope, 1, FALSE);
    HWND spinner = DisplayOf(scope)->GetChild(CScopeDisplay::ID_YSPINNER);
    const struct {
        WORD code;
        float span;
    } steps[] = {{1, 10.0f}, {11, 5.0f}, {2, 10.0f}, {12, 20.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        SendMessageA(scope, WM_COMMAND, MAKEWPARAM(CScopeDisplay::ID_YSPINNER, s.code), (LPARAM)spinner);
        EXPECT_FLOAT_EQ(s.span, Span(1));
        EXPECT_FLOAT_EQ(20.0f, Span(0));
    }
}

// The X zoom spinner likewise zooms the X range.
TEST_F(TraceZoom, XSpinnerZoomsTheXRange)
{
    ASSERT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, 800.0f, NULL));
    HWND spinner = DisplayOf(scope)->GetChild(CScopeDisplay::ID_XSPINNER);
    const auto span = [&] {
        float xMin = 0.0f, xMax = 0.0f;
        SCOPE_GetDisplayLimits(scope, &xMin, &xMax);
        return xMax - xMin;
    };
    const struct {
        WORD code;
        float ratio;
    } steps[] = {{1, 0.5f}, {11, 0.5f}, {2, 2.0f}, {12, 2.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        const float before = span();
        SendMessageA(scope, WM_COMMAND, MAKEWPARAM(CScopeDisplay::ID_XSPINNER, s.code), (LPARAM)spinner);
        EXPECT_NEAR(s.ratio, span() / before, 0.01f);
    }
}

namespace {

// Two int16 traces on the ramp rings: trace 0 the even samples, trace 1 the odd ones, 0..4096.
struct RampZoom : ::testing::Test {
    DataRig rig;
    void SetUp() override
    {
        SCOPE_Trace traces[2] = {MakeTrace("even", 4096.0f, 2, 0), MakeTrace("odd", 4096.0f, 2, 1)};
        for (SCOPE_Trace& t : traces)
            t.yMin = t.fullScaleMin = 0.0f;
        traces[1].position = 1;
        ASSERT_TRUE(SCOPE_SetTraces(rig.scope, traces, 2));
        rig.host.ClearNotifications();
    }
    CTracePane* Pane(UINT i) const { return rig.Pane(i); }
    // The autoscaled range of values low..high: their middle, their span shown as 90 %.
    static void ExpectAutoscaled(const CTracePane& pane, float low, float high)
    {
        const float half = (high - low) / 0.9f / 2.0f;
        EXPECT_NEAR((low + high) / 2.0f + half, pane.GetYTop(), 0.01f);
        EXPECT_NEAR((low + high) / 2.0f - half, pane.GetYBottom(), 0.01f);
    }
};

}  // namespace

TEST_F(RampZoom, AutoscaleWithNothingToRedrawChangesNothing)
{
    ASSERT_EQ(0u, rig.Display()->GetRedrawSampleCount());
    EXPECT_TRUE(SCOPE_AutoscaleTrace(rig.scope, 0));
    EXPECT_FLOAT_EQ(4096.0f, Pane(0)->GetYTop());
    EXPECT_TRUE(rig.host.Notifications().empty());
}

// 600 sequences drawn: the redraw shows samples 0..1199, trace 0 the even ones 0..1198.
TEST_F(RampZoom, AutoscaleFitsTheDataARedrawShows)
{
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 600));
    ASSERT_EQ(600u, rig.Display()->GetRedrawSampleCount());
    ASSERT_TRUE(Pane(0)->SetYRange(3000.0f, 2990.0f));
    rig.host.ClearNotifications();
    EXPECT_TRUE(SCOPE_AutoscaleTrace(rig.scope, 0));
    ExpectAutoscaled(*Pane(0), 0.0f, 1198.0f);
    EXPECT_FLOAT_EQ(4096.0f, Pane(1)->GetYTop());
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}

// The monitor's button: every trace over its own samples.
TEST_F(RampZoom, AutoscaleOfAllTracesScalesEach)
{
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 600));
    rig.host.ClearNotifications();
    EXPECT_TRUE(SCOPE_AutoscaleMultipleTraces(rig.scope, -1));
    ExpectAutoscaled(*Pane(0), 0.0f, 1198.0f);
    ExpectAutoscaled(*Pane(1), 1.0f, 1199.0f);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}

TEST_F(RampZoom, AutoscaleCommandScalesItsTrace)
{
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 600));
    rig.host.ClearNotifications();
    SendMessageA(rig.scope, WM_COMMAND, 1524 + 1, 0);
    ExpectAutoscaled(*Pane(1), 1.0f, 1199.0f);
    EXPECT_FLOAT_EQ(4096.0f, Pane(0)->GetYTop());
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}
