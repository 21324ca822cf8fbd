// The scroll bars' messages: the sweep's horizontal bar moves the shown part (clamped to the
// sweep), a costly redraw waits for the thumb's release, the vertical bar scrolls the active
// trace and tells the host once per thumb drag.
#include <gtest/gtest.h>

#include "KeyboardRig.h"

namespace {

void Scroll(HWND scope, UINT message, UINT code, int position = 0)
{
    HWND bar = DisplayOf(scope)->GetChild(message == WM_HSCROLL ? CScopeDisplay::ID_HSCROLL : CScopeDisplay::ID_VSCROLL);
    SendMessageA(scope, message, MAKEWPARAM(code, position), (LPARAM)bar);
}

}  // namespace

// Shown 200..400 of 1000 sequences (20 ms of 100): a line is 1 ms, a page the span.
TEST(DisplayScroll, SweepBarMovesTheShownPartWithinTheSweep)
{
    const struct {
        const char* name;
        float xMin;
        UINT code;
        int position;
        float expected;   // the new first sequence
        bool notified;
    } cases[] = {
        {"line up", 200, SB_LINEUP, 0, 190, true},
        {"line down", 200, SB_LINEDOWN, 0, 210, true},
        {"page up", 200, SB_PAGEUP, 0, 0, true},
        {"page down", 200, SB_PAGEDOWN, 0, 400, true},
        {"top", 200, SB_TOP, 0, 0, true},
        {"bottom", 200, SB_BOTTOM, 0, 800, true},
        {"thumb position", 200, SB_THUMBPOSITION, 30, 300, true},
        {"thumb track", 200, SB_THUMBTRACK, 30, 300, false},
        {"end of scroll", 200, SB_ENDSCROLL, 0, 200, false},
        {"page up at the start", 100, SB_PAGEUP, 0, 0, true},
        {"page down at the end", 700, SB_PAGEDOWN, 0, 800, true},
        {"thumb beyond the end", 200, SB_THUMBPOSITION, 95, 800, true},
        {"top at the top", 0, SB_TOP, 0, 0, false},
        {"line up at the top", 0, SB_LINEUP, 0, 0, false},
        {"bottom at the bottom", 800, SB_BOTTOM, 0, 800, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardRig rig;
        ASSERT_TRUE(SCOPE_SetDisplayLimits(rig.scope, c.xMin, c.xMin + 200.0f, NULL));
        rig.Clear();
        Scroll(rig.scope, WM_HSCROLL, c.code, c.position);
        float xMin = 0.0f, xMax = 0.0f;
        rig.GetLimits(&xMin, &xMax);
        EXPECT_NEAR(c.expected, xMin, 0.01f);
        EXPECT_NEAR(c.expected + 200.0f, xMax, 0.01f);
        EXPECT_EQ(c.notified ? 1 : 0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
        EXPECT_EQ(GetFocus(), rig.scope);
    }
}

// 25 sweeps per run erased per run: the thumb follows a drag alone, the release moves the view.
TEST(DisplayScroll, CostlyRedrawWaitsForTheThumbsRelease)
{
    KeyboardRig rig;
    ASSERT_TRUE(SCOPE_SetSweepsPerRun(rig.scope, 25));
    ASSERT_TRUE(SCOPE_SetEraseStrategy(rig.scope, SCOPE_ERASE_RUN));
    ASSERT_TRUE(SCOPE_SetDisplayLimits(rig.scope, 200.0f, 400.0f, NULL));
    HWND bar = rig.Display()->GetChild(CScopeDisplay::ID_HSCROLL);
    rig.Clear();
    for (UINT code : {SB_THUMBTRACK, SB_THUMBPOSITION}) {
        Scroll(rig.scope, WM_HSCROLL, code, 40);
        float xMin = 0.0f, xMax = 0.0f;
        rig.GetLimits(&xMin, &xMax);
        EXPECT_NEAR(200.0f, xMin, 0.01f);
        EXPECT_EQ(40, GetScrollPos(bar, SB_CTL));
    }
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    Scroll(rig.scope, WM_HSCROLL, SB_ENDSCROLL);
    float xMin = 0.0f, xMax = 0.0f;
    rig.GetLimits(&xMin, &xMax);
    EXPECT_NEAR(400.0f, xMin, 0.01f);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));

    // Erasing every sweep is cheap: the thumb moves the view at once.
    ASSERT_TRUE(SCOPE_SetEraseStrategy(rig.scope, SCOPE_ERASE_SWEEP));
    Scroll(rig.scope, WM_HSCROLL, SB_THUMBTRACK, 10);
    rig.GetLimits(&xMin, &xMax);
    EXPECT_NEAR(100.0f, xMin, 0.01f);
}

// A thumb drag scrolls the active trace without telling the host; its end tells it once.
TEST(DisplayScroll, VerticalBarScrollsTheActiveTraceAndTellsOncePerDrag)
{
    KeyboardRig rig;
    SCOPE_SetActiveTrace(rig.scope, 1, FALSE);
    ASSERT_TRUE(SCOPE_TraceAdjustZoom(rig.scope, 1, 2.0f));
    const CTracePane& pane = *rig.Display()->Panes().GetPane(1);
    rig.Clear();
    Scroll(rig.scope, WM_VSCROLL, SB_LINEDOWN);
    EXPECT_LT(pane.GetYTop(), 5.0f);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));

    rig.Clear();
    const float before = pane.GetYTop();
    Scroll(rig.scope, WM_VSCROLL, SB_THUMBTRACK, 2);
    EXPECT_NE(before, pane.GetYTop());
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    Scroll(rig.scope, WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    Scroll(rig.scope, WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    EXPECT_FLOAT_EQ(20.0f, rig.Display()->Panes().GetPane(0)->GetYTop() - rig.Display()->Panes().GetPane(0)->GetYBottom());
}

// A continuous display's horizontal bar is hidden: its message only takes the focus.
TEST(DisplayScroll, ContinuousHorizontalBarOnlyTakesTheFocus)
{
    CScopeHost host;
    std::vector<SCOPE_Trace> traces = MakeTraces(1);
    ASSERT_TRUE(SCOPE_SetTraces(host.Scope(), traces.data(), 1));
    ASSERT_TRUE(SCOPE_SetDisplayLimits(host.Scope(), 0.0f, 400.0f, NULL));
    SetFocus(host.Window());
    host.ClearNotifications();
    Scroll(host.Scope(), WM_HSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(host.Scope(), GetFocus());
    float xMin = 0.0f, xMax = 0.0f;
    ASSERT_TRUE(SCOPE_GetDisplayLimits(host.Scope(), &xMin, &xMax));
    EXPECT_EQ(0.0f, xMin);
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_FOCUS));
}
