// The layout of a display window: minimum size, data rectangle, child controls, repaint regions
// and the Y-axis width. Sizes come from the system metrics and the display's font.
#include <gtest/gtest.h>

#include "display/DisplayModes.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

namespace {

// Checks where a display window puts its data rectangle, child controls and X axis, how far the
// window grows, and which areas a change marks for repainting. The tests drive real windows
// through the exported calls, then compare the rectangles they read back with sizes worked out
// from the system metrics and the display's own character sizes, because those differ between
// machines. The helpers look up the display behind the window handle at each call, so they keep
// working after a flag change has put another display object there.
int Metric(int index)
{
    return GetSystemMetrics(index);
}

// Gives a child control's rectangle in the scope's client coordinates, the same space as the data
// rectangle and the axis. GetWindowRect answers in screen coordinates, and MapWindowPoints with a
// count of 2 converts both corners in place.
RECT ChildRect(HWND scope, int id)
{
    RECT r = {};
    HWND child = DisplayOf(scope)->GetChild(id);
    GetWindowRect(child, &r);
    MapWindowPoints(NULL, scope, (POINT*)&r, 2);
    return r;
}

bool Shown(HWND scope, int id)
{
    return IsWindowVisible(DisplayOf(scope)->GetChild(id)) != FALSE;
}

// The ASSERT inside a helper leaves only the helper, so a test goes on after a failure here.
// ASSERT also needs the void return type.
void SetTraces(HWND scope, UINT n)
{
    std::vector<SCOPE_Trace> traces = MakeTraces(n);
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), (int)n));
}

// Its address is handed to CScopeHost as the mode argument to get a sweep display, while NULL
// gives a continuous one.
int SweepHost = 1;

}  // namespace

TEST(DisplayLayout, ATinyWindowGrowsToItsMinimumSizePlusTwo)
{
    CScopeHost host;
    const RECT tiny = {5, 7, 15, 17};
    HWND scope = SCOPE_CreateScope(host.Window(), WS_VISIBLE, &tiny, 300, NULL);
    ASSERT_TRUE(scope);
    CScopeDisplay* d = DisplayOf(scope);
    const int w = d->GetAverageCharWidth();
    const int h = d->GetCharHeight();
    const int strip = Metric(SM_CYBORDER) + h + w;
    // The terms are the Y axis, the scroll bar less the one pixel it shares with the data area,
    // four bar widths of data, and both borders. With an axis of 50, a bar of 17 and a border of 1
    // that is 50 + 16 + 68 + 2 = 136, so the frame should be 138 wide.
    const int width = SCOPE_GetYAxisWidth(scope) + Metric(SM_CXVSCROLL) - 1 + 4 * Metric(SM_CXVSCROLL) +
                      2 * Metric(SM_CXBORDER);
    // Without traces the data area keeps just one text line. With a character height of 16, an
    // average width of 7 and a border of 1, the strip is 24 and the height 24 + 16 + 2 = 42.
    const int height = strip + h + 2 * Metric(SM_CYBORDER);
    RECT frame;
    GetWindowRect(scope, &frame);
    MapWindowPoints(NULL, host.Window(), (POINT*)&frame, 2);
    EXPECT_EQ(tiny.left, frame.left);
    EXPECT_EQ(tiny.top, frame.top);
    EXPECT_EQ(width + 2, frame.right - frame.left);
    EXPECT_EQ(height + 2, frame.bottom - frame.top);

    // Each trace asks for the smallest pane's height more.
    std::vector<SCOPE_Trace> traces = MakeTraces(8);
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 8));
    GetWindowRect(scope, &frame);
    // The base height was worked out without a trace, so the eight panes are simply added to it.
    EXPECT_EQ(height + 8 * CTracePaneList::MinPaneHeight() + 2, frame.bottom - frame.top);
    EXPECT_EQ(width + 4, frame.right - frame.left);
    DestroyWindow(scope);
}

// For each flag set the data rectangle and the children 1-5 sit where the layout puts them.
TEST(DisplayLayout, ChildrenFollowTheFlags)
{
    struct Case {
        bool sweep;
        UINT flags;
    };
    const Case cases[] = {
        {false, 0},
        {false, SCOPE_FLAG_NO_VSCROLL},
        {false, SCOPE_FLAG_OVERLAP},
        {false, SCOPE_FLAG_NO_XAXIS},
        {false, SCOPE_FLAG_NO_XSPINNER | SCOPE_FLAG_HIDE_Y_SPINNER},
        {true, 0},
        {true, SCOPE_FLAG_NO_HSCROLL},
        {true, SCOPE_FLAG_NO_VSCROLL | SCOPE_FLAG_NO_XAXIS},
    };
    const int cxV = Metric(SM_CXVSCROLL), cyH = Metric(SM_CYHSCROLL);
    for (const Case& c : cases) {
        // A new window for each case keeps flags and layout from leaking into the next one.
        CScopeHost host(CScopeHost::Made::CreateScope, c.sweep ? &SweepHost : NULL);
        HWND scope = host.Scope();
        SetTraces(scope, 2);
        SCOPE_SetFlags(scope, SCOPE_OP_SET, c.flags);
        // Fetched after the flags are set, because a flag change can replace the display object
        // and leave an older pointer dangling.
        CScopeDisplay* d = DisplayOf(scope);
        RECT client;
        GetClientRect(scope, &client);
        const RECT data = d->GetDataRect();
        // Height taken away below the data area. With a border of 1, characters 16 high and 7 wide
        // and a bar of 17, it is 1 without an axis, 24 with one, and 41 when a sweep also shows
        // its scroll bar.
        int strip = Metric(SM_CYBORDER);
        if (!(c.flags & SCOPE_FLAG_NO_XAXIS))
            strip += d->GetCharHeight() + d->GetAverageCharWidth();
        if (c.sweep && !(c.flags & SCOPE_FLAG_NO_HSCROLL))
            strip += cyH;
        SCOPED_TRACE(testing::Message() << c.sweep << " " << std::hex << c.flags);
        EXPECT_EQ(0, data.top);
        EXPECT_EQ(SCOPE_GetYAxisWidth(scope), data.left);
        // The data area overlaps the bar by one pixel. In a client area 300 wide with a bar of 17,
        // the data ends at 284 while the bar starts at 283. Without the bar the data runs to the
        // client edge.
        EXPECT_EQ(client.right - ((c.flags & SCOPE_FLAG_NO_VSCROLL) ? 0 : cxV - 1), data.right);
        EXPECT_EQ(client.bottom - strip, data.bottom);

        // 1: vertical scroll bar.
        EXPECT_EQ(!(c.flags & SCOPE_FLAG_NO_VSCROLL), Shown(scope, CScopeDisplay::ID_VSCROLL));
        // Checked in the cases that hide the bar too: a hidden bar still gets its place.
        const RECT v = ChildRect(scope, CScopeDisplay::ID_VSCROLL);
        EXPECT_EQ(client.right - cxV, v.left);
        EXPECT_EQ(data.top, v.top);
        EXPECT_EQ(data.bottom + 1, v.bottom);
        // 2: horizontal scroll bar (sweep only).
        const bool hShown = c.sweep && !(c.flags & SCOPE_FLAG_NO_HSCROLL);
        EXPECT_EQ(hShown, Shown(scope, CScopeDisplay::ID_HSCROLL));
        if (c.sweep) {
            const RECT hr = ChildRect(scope, CScopeDisplay::ID_HSCROLL);
            EXPECT_EQ(data.left, hr.left);
            EXPECT_EQ(data.right, hr.right);
            EXPECT_EQ(client.bottom - cyH, hr.top);
        }
        // 3: Y zoom spinner, in the middle of the active pane's axis area.
        const bool yShown = !(c.flags & SCOPE_FLAG_HIDE_Y_SPINNER);
        EXPECT_EQ(yShown, Shown(scope, CScopeDisplay::ID_YSPINNER));
        if (yShown) {
            const CTracePane* pane = d->Panes().GetPane(0);
            const RECT ys = ChildRect(scope, CScopeDisplay::ID_YSPINNER);
            EXPECT_EQ(pane->GetNameStripWidth(), ys.left);
            // Centres the spinner on the pane: a pane from 10 to 110 and a spinner 30 high give 60
            // - 15 = 45.
            EXPECT_EQ((pane->GetRect().top + pane->GetRect().bottom) / 2 - (ys.bottom - ys.top) / 2, ys.top);
        }
        // 4: X zoom spinner below the data area.
        const bool xShown = !(c.flags & (SCOPE_FLAG_NO_XAXIS | SCOPE_FLAG_NO_XSPINNER));
        EXPECT_EQ(xShown, Shown(scope, CScopeDisplay::ID_XSPINNER));
        if (xShown) {
            const RECT xs = ChildRect(scope, CScopeDisplay::ID_XSPINNER);
            EXPECT_EQ(0, xs.left);
            EXPECT_EQ(data.bottom + 1, xs.top);
        }
        // The "Auto" label: below the data area beside the spinner when a line fits, else below
        // the client area.
        if (c.sweep) {
            // The cast holds only because this branch runs for hosts created as a sweep.
            const RECT label = static_cast<CSweepDisplay*>(d)->AutoLabel().GetRect();
            const RECT xs = ChildRect(scope, CScopeDisplay::ID_XSPINNER);
            // A hidden spinner takes no room, so its height counts as 0 even though the control
            // still has a rectangle.
            const int spinner = xShown ? xs.bottom - xs.top : 0;
            const int below = data.bottom + spinner + 1;
            EXPECT_EQ(2, label.left);
            // With the data ending at 259, a spinner of 20, text of 16 and a client height of 300,
            // the label starts at 280 and ends at 296, so it fits. A spinner of 30 would end it at
            // 306, and the label would go to 300, out of view.
            EXPECT_EQ(below + d->GetCharHeight() <= client.bottom ? below : client.bottom, label.top);
        }
        // The activity indicator right of the X axis.
        const int r = cxV / 2 - 1;
        // A bar width of 17 gives a radius of 7, which puts the centre 7 pixels from the right
        // edge and 9 below the data area.
        EXPECT_EQ(r, d->GetIndicatorRadius());
        EXPECT_EQ(client.right - r, d->GetIndicatorCentre().x);
        EXPECT_EQ(data.bottom + r + 2, d->GetIndicatorCentre().y);
        // 5: "#" with overlap.
        const bool overlap = (c.flags & SCOPE_FLAG_OVERLAP) != 0;
        EXPECT_EQ(overlap, Shown(scope, CScopeDisplay::ID_CHOOSE_TRACE));
        if (overlap) {
            const RECT b = ChildRect(scope, CScopeDisplay::ID_CHOOSE_TRACE);
            EXPECT_EQ(0, b.left);
            EXPECT_EQ(data.top, b.top);
        }
        // The X axis takes the strip below the data area, less the scroll bar.
        if (!(c.flags & SCOPE_FLAG_NO_XAXIS)) {
            const RECT axis = d->XAxis()->GetRect();
            EXPECT_EQ(data.bottom + 1, axis.top);
            // The axis stops one pixel short of what lies below it. With the data ending at 259, a
            // strip of 41 and a bar of 17, it ends at 282 and the scroll bar starts at 283.
            EXPECT_EQ(data.bottom + strip - 1 - (hShown ? cyH : 0), axis.bottom);
        }
    }
}

TEST(DisplayLayout, ChangesInvalidateTheirRegions)
{
    CScopeHost host;
    HWND scope = host.Scope();
    SetTraces(scope, 2);
    CScopeDisplay* d = DisplayOf(scope);
    const RECT data = d->GetDataRect();
    const RECT axis = d->XAxis()->GetRect();
    RECT client;
    GetClientRect(scope, &client);
    // The probe points are worked out once from the starting layout, so a case added below must
    // not move the layout.
    const POINT inData = {(data.left + data.right) / 2, (data.top + data.bottom) / 2};
    const RECT& pane1 = d->Panes().GetPane(1)->GetRect();
    // Lies beside pane 1, the trace that the "active trace" case makes active.
    const POINT inYAxis = {data.left - 2, (pane1.top + pane1.bottom) / 2};
    const POINT inXAxis = {(axis.left + axis.right) / 2, (axis.top + axis.bottom) / 2};
    const POINT rightOfXAxis = {client.right - 1, inXAxis.y};

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything and get the
        // window as their argument.
        void (*change)(HWND scope);
        bool data, yAxis, xAxis;
    };
    const Case cases[] = {
        {"x units", [](HWND s) { SCOPE_SetXAxisUnits(s, "s"); }, false, false, true},
        {"x limits", [](HWND s) { SCOPE_SetDisplayLimits(s, 0, 300, NULL); }, true, false, true},
        {"active trace", [](HWND s) { SCOPE_SetActiveTrace(s, 1, FALSE); }, false, true, false},
        {"y axis strip", [](HWND s) { DisplayOf(s)->InvalidateRegions(CScopeDisplay::REGION_YAXIS); }, false, true,
         false},
        {"data", [](HWND s) { DisplayOf(s)->InvalidateRegions(CScopeDisplay::REGION_DATA); }, true, false, false},
    };
    // GetUpdateRgn needs an existing region to write into. One handle serves all cases, as each
    // call overwrites its contents.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    for (const Case& c : cases) {
        // Empties the update region first, so that what is found afterwards comes from this change
        // alone.
        ValidateRect(scope, NULL);
        c.change(scope);
        // Reading the region doesn't validate it, which is why each round starts with
        // ValidateRect. FALSE keeps the background from being erased.
        GetUpdateRgn(scope, region, FALSE);
        EXPECT_EQ(c.data, PtInRegion(region, inData.x, inData.y) != FALSE) << c.what;
        EXPECT_EQ(c.yAxis, PtInRegion(region, inYAxis.x, inYAxis.y) != FALSE) << c.what;
        EXPECT_EQ(c.xAxis, PtInRegion(region, inXAxis.x, inXAxis.y) != FALSE) << c.what;
        // An X axis repaint has to reach the client edge, where the activity indicator is drawn.
        EXPECT_EQ(c.xAxis, PtInRegion(region, rightOfXAxis.x, rightOfXAxis.y) != FALSE) << c.what;
        if (c.xAxis || c.data) {
            EXPECT_TRUE(PtInRegion(region, client.right / 2, 1)) << c.what;   // the top strip
        }
    }
    DeleteObject(region);
}

TEST(DisplayLayout, WithoutTracesTheYSpinnerIsHidden)
{
    CScopeHost host;
    HWND scope = host.Scope();
    // Sets flags without SCOPE_FLAG_HIDE_Y_SPINNER, so the missing traces are the only reason left
    // for hiding the spinner.
    SCOPE_SetFlags(scope, SCOPE_OP_SET, SCOPE_FLAG_CLIP);
    EXPECT_FALSE(Shown(scope, CScopeDisplay::ID_YSPINNER));
    SetTraces(scope, 1);
    EXPECT_TRUE(Shown(scope, CScopeDisplay::ID_YSPINNER));
    ASSERT_TRUE(SCOPE_SetTraces(scope, NULL, 0));
    EXPECT_FALSE(Shown(scope, CScopeDisplay::ID_YSPINNER));
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(DisplayOf(scope)->GetChild(CScopeDisplay::ID_VSCROLL), SB_CTL, &info));
    // A page of 1 in a range of 0 to 0 covers everything, which leaves the bar nothing to scroll.
    EXPECT_EQ(1u, info.nPage);
    EXPECT_EQ(0, info.nMax);
}

// A narrow font: twelve average widths are less than the name strip.
TEST(DisplayLayout, AutomaticYAxisWidthIsNeverBelowTheMinimum)
{
    CScopeHost host;
    HWND scope = host.Scope();
    // Without traces there is no name strip, so only the border counts.
    EXPECT_EQ(Metric(SM_CXBORDER), DisplayOf(scope)->GetMinYAxisWidth());
    SetTraces(scope, 1);
    LOGFONTA font = DisplayOf(scope)->GetLogFont();
    // A negative height asks for the character height instead of the cell height. Tall, very
    // narrow letters make twelve widths small.
    font.lfHeight = -40;
    font.lfWidth = 2;
    ASSERT_TRUE(SCOPE_SetFont(scope, &font, TRUE));
    CScopeDisplay* d = DisplayOf(scope);
    const int minimum = d->GetMinYAxisWidth();
    EXPECT_EQ(Metric(SM_CXBORDER) + d->Panes().GetNameStripWidth(), minimum);
    // Guards the test's premise: if twelve widths reached the minimum, the automatic width would
    // not need raising and the checks below would prove nothing.
    ASSERT_LT(12 * d->GetAverageCharWidth(), minimum);
    SCOPE_SetYAxisWidth(scope, minimum + 30);
    EXPECT_EQ(minimum + 30, SCOPE_GetYAxisWidth(scope));
    // -1 returns to the automatic width, which the minimum then raises.
    SCOPE_SetYAxisWidth(scope, -1);
    EXPECT_EQ(minimum, SCOPE_GetYAxisWidth(scope));
    SCOPE_SetYAxisWidth(scope, 500);
    // 500 is not taken over. The width was already at the minimum, so this doesn't tell keeping
    // the old width from going back to the automatic one.
    EXPECT_EQ(minimum, SCOPE_GetYAxisWidth(scope));
    EXPECT_EQ(minimum, d->GetDataRect().left);
}

// A window that cannot reach its minimum size is laid out at the size it gets.
TEST(DisplayLayout, GrowthStopsWhereTheSystemStops)
{
    CScopeHost host;
    HWND scope = host.Scope();
    // Enough panes to ask for nearly 40000 pixels: a smallest pane of 30 would give 1333 traces
    // and 39990 pixels.
    const int traces = 40000 / CTracePaneList::MinPaneHeight();
    std::vector<SCOPE_Trace> many(traces, MakeTrace("m"));
    ASSERT_TRUE(SCOPE_SetTraces(scope, many.data(), traces));
    // The traces are all accepted although the window can't grow to hold them.
    EXPECT_EQ(traces, SCOPE_GetNumTraces(scope));
    RECT frame;
    GetWindowRect(scope, &frame);
    EXPECT_GT(frame.bottom - frame.top, 400);
    EXPECT_LT(frame.bottom - frame.top, traces * CTracePaneList::MinPaneHeight());   // the system's limit
}

// The cursor strip above the data area: event display modes 3-5 with an event pane.
TEST(DisplayLayout, CursorStripMovesTheDataTop)
{
    CScopeHost host;
    HWND scope = host.Scope();
    SetTraces(scope, 2);
    CScopeDisplay* d = DisplayOf(scope);
    struct Case {
        int mode, trace;
        bool strip;
    };
    // With two traces, 0 and 1 are panes, while 2 and -1 name none. Modes 2 and 6 lie just outside
    // the range that shows the strip.
    const Case cases[] = {{3, 0, true}, {5, 1, true}, {2, 0, false}, {6, 0, false}, {4, 2, false}, {4, -1, false}};
    for (const Case& c : cases) {
        d->SetEventDisplayState(c.mode, c.trace);
        // Lays the window out again with the new state before the rectangles are read.
        d->RecalcLayout();
        // An average width of 7 makes the strip 21 pixels high; without a strip the data starts at
        // 0.
        const int top = c.strip ? 3 * d->GetAverageCharWidth() : 0;
        EXPECT_EQ(top, d->GetDataRect().top) << c.mode << " " << c.trace;
        EXPECT_EQ(top, d->Panes().GetPane(0)->GetRect().top) << c.mode << " " << c.trace;
    }
}
