// The trace exports on a display window: the pane list's answers and the notifications the host
// gets.
#include <gtest/gtest.h>

#include <string>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

namespace {

// Tests the trace calls and menu commands on a live window by checking the order of traces, the
// number visible, the active one and the notifications the host counts. Set installs numbered
// traces and then clears the host's record, so counts start from zero, and Names turns the current
// order into a short string such as "012". Trace arguments and command offsets are positions in
// the current display order, not fixed identities, so hiding or moving a trace changes which one a
// later index means. The scope handle is read from the host, which therefore has to be declared
// before it.
struct DisplayTraces : ::testing::Test {
    CScopeHost host;
    HWND scope = host.Scope();
    void Set(UINT n)
    {
        std::vector<SCOPE_Trace> traces = MakeTraces(n);
        ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), (int)n));
        host.ClearNotifications();
    }
    // Joins the second character of each name in display order, so t0, t2 and t1 read as "021".
    // The buffer holds eight records, so a test must not install more than eight traces.
    std::string Names()
    {
        std::string names;
        SCOPE_Trace out[8];
        const int n = SCOPE_GetNumTraces(scope);
        EXPECT_TRUE(SCOPE_GetTraces(scope, out, 0, (UINT)n));
        for (int i = 0; i < n; ++i)
            names += out[i].name[1];
        return names;
    }
};

}  // namespace

TEST_F(DisplayTraces, SetTracesLaysOutAndNotifies)
{
    // Installed without Set, which would clear the very notification being counted.
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    EXPECT_EQ(3, SCOPE_GetNumTraces(scope));
    EXPECT_EQ(3, SCOPE_GetNumVisibleTraces(scope));
    const RECT data = DisplayOf(scope)->GetDataRect();
    const CTracePaneList& panes = DisplayOf(scope)->Panes();
    EXPECT_EQ(data.top, panes.GetPane(0)->GetRect().top);
    EXPECT_EQ(data.bottom, panes.GetPane(2)->GetRect().bottom);
    SCOPE_Trace out[3];
    // Start and count must stay within the list: 1 + 3 passes the three traces, while 1 + 2 just
    // reaches the end.
    EXPECT_FALSE(SCOPE_GetTraces(scope, out, 1, 3));
    EXPECT_TRUE(SCOPE_GetTraces(scope, out, 1, 2));
    EXPECT_STREQ("t1", out[0].name);
}

TEST_F(DisplayTraces, UnusableRecordsChangeNothing)
{
    Set(2);
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    // One bad record at the end is enough to refuse the whole set, although the two before it are
    // good.
    traces[2].stride = 0;
    EXPECT_FALSE(SCOPE_SetTraces(scope, traces.data(), 3));
    EXPECT_FALSE(SCOPE_SetTraces(scope, NULL, 1));
    EXPECT_FALSE(SCOPE_UpdateTrace(scope, 1, &traces[2]));
    // The record is good, but index 2 is past the end of two traces.
    EXPECT_FALSE(SCOPE_UpdateTrace(scope, 2, &traces[0]));
    EXPECT_EQ(2, SCOPE_GetNumTraces(scope));
    EXPECT_EQ("01", Names());
    EXPECT_TRUE(host.Notifications().empty());

    SCOPE_Trace renamed = MakeTrace("tx", 10.0f, 2, 1);
    EXPECT_TRUE(SCOPE_UpdateTrace(scope, 1, &renamed));
    EXPECT_EQ("0x", Names());
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
}

// Hiding trace 3 by the menu command leaves the order; hiding trace 1 moves it behind the
// visible ones.
TEST_F(DisplayTraces, HideCommandNotifiesAndTracesComeInDisplayOrder)
{
    Set(4);
    // The command number is a base plus the trace's position.
    SendMessageA(scope, WM_COMMAND, 1724 + 3, 0);
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    SCOPE_Trace out[4];
    ASSERT_TRUE(SCOPE_GetTraces(scope, out, 3, 1));
    EXPECT_STREQ("t3", out[0].name);
    EXPECT_EQ(SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN, out[0].flags);
    SendMessageA(scope, WM_COMMAND, 1724 + 1, 0);
    // Visible traces come first. t3 was already hidden at the end, so hiding t1 leaves 0 and 2
    // visible, with 1 placed ahead of 3 among the hidden ones.
    EXPECT_EQ("0213", Names());
    EXPECT_EQ(2, SCOPE_GetNumVisibleTraces(scope));

    // A refused hide still tells the host.
    EXPECT_FALSE(SCOPE_ShowTrace(scope, 3, FALSE));
    // Two hide commands and the refused call make three.
    EXPECT_EQ(3, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    EXPECT_TRUE(SCOPE_ShowTrace(scope, 3, TRUE));   // slot 3 holds t3
    // t3 joins the end of the visible traces, which gives 0, 2, 3 and then the hidden 1.
    EXPECT_EQ("0231", Names());
}

TEST_F(DisplayTraces, MaximizeAndUnmaximizeByCommand)
{
    Set(3);
    SendMessageA(scope, WM_COMMAND, 1824 + 2, 0);
    EXPECT_EQ(1, SCOPE_GetNumVisibleTraces(scope));
    // The maximized trace moves to the front and the others follow, hidden. Undoing it brings back
    // the old order as well as the visibility.
    EXPECT_EQ("201", Names());
    SendMessageA(scope, WM_COMMAND, 1135, 0);
    EXPECT_EQ(3, SCOPE_GetNumVisibleTraces(scope));
    EXPECT_EQ("012", Names());
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
}

TEST_F(DisplayTraces, SetActiveTraceIsTrueOnlyForTheActiveOne)
{
    Set(3);
    // The result says whether the trace was active already, not whether the call worked. The
    // change to trace 2 below therefore returns FALSE and still takes effect.
    EXPECT_TRUE(SCOPE_SetActiveTrace(scope, 0, FALSE));
    EXPECT_TRUE(host.Notifications().empty());
    EXPECT_FALSE(SCOPE_SetActiveTrace(scope, 2, TRUE));
    EXPECT_EQ(2, SCOPE_GetActiveTrace(scope));
    // Must stop the test on failure, because back() on an empty list is undefined.
    ASSERT_EQ(1, host.Count(SCOPE_NOTIFY_ACTIVE_TRACE));
    ASSERT_TRUE(host.Notifications().back().hasTrace);
    EXPECT_STREQ("t2", host.Notifications().back().trace.name);
    // With TRUE as the last argument the host is told even when the active trace stays the same.
    EXPECT_TRUE(SCOPE_SetActiveTrace(scope, 2, TRUE));
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_ACTIVE_TRACE));

    // The choice command makes a trace active without telling the host.
    SendMessageA(scope, WM_COMMAND, 2124 + 1, 0);
    EXPECT_EQ(1, SCOPE_GetActiveTrace(scope));
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_ACTIVE_TRACE));
}

TEST_F(DisplayTraces, OverlapRefusesPaneCommandsSilently)
{
    Set(3);
    SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_OVERLAP);
    // Drops whatever the flag change reported, so the list shows only what the refused calls send.
    host.ClearNotifications();
    EXPECT_FALSE(SCOPE_MaximizeTrace(scope, 1));
    EXPECT_FALSE(SCOPE_TileTraces(scope));
    EXPECT_FALSE(SCOPE_ResizeAllTrace(scope));
    EXPECT_FALSE(SCOPE_UnMaximizeTrace(scope));
    EXPECT_FALSE(SCOPE_ShowAllTrace(scope));
    EXPECT_FALSE(SCOPE_ApplyToAll(scope, 0, TRUE));
    SendMessageA(scope, WM_COMMAND, 2424 + 1, 0);
    EXPECT_FALSE(SCOPE_IsApplyToAll(scope));
    EXPECT_TRUE(host.Notifications().empty());
    EXPECT_EQ(3, SCOPE_GetNumVisibleTraces(scope));

    SCOPE_SetFlags(scope, SCOPE_OP_ANDNOT, SCOPE_FLAG_OVERLAP);
    host.ClearNotifications();
    // The same command that was ignored under overlap now takes effect.
    SendMessageA(scope, WM_COMMAND, 2424 + 1, 0);
    EXPECT_TRUE(SCOPE_IsApplyToAll(scope));
    EXPECT_TRUE(SCOPE_MaximizeTrace(scope, 1));
    // Three traces have indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(SCOPE_MaximizeTrace(scope, 3));
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
}

TEST_F(DisplayTraces, TileShowsEveryTraceWithEqualHeights)
{
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    // Starts from unequal shares and a hidden trace, so tiling has to change both heights and
    // visibility.
    traces[0].heightShare = 4.0f;
    traces[2].flags = SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN;
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
    host.ClearNotifications();
    SendMessageA(scope, WM_COMMAND, 1924, 0);   // "Tile Signals"
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    ASSERT_EQ(3, SCOPE_GetNumVisibleTraces(scope));
    const CTracePaneList& panes = DisplayOf(scope)->Panes();
    for (UINT i = 0; i < 3; ++i) {
        const RECT& r = panes.GetPane(i)->GetRect();
        // Allows one pixel, since the data height need not divide by three: 100 pixels could split
        // into 33, 33 and 34.
        EXPECT_NEAR(panes.GetPane(0)->GetRect().bottom - panes.GetPane(0)->GetRect().top, r.bottom - r.top, 1);
    }
    SCOPE_MoveTrace(scope, 0, 2);
    // Trace 0 goes to the last place and the other two move up.
    EXPECT_EQ("120", Names());
}

// A replacement object takes the panes over: order, visibility, ranges and their layout.
TEST_F(DisplayTraces, TracesSurviveAReplacement)
{
    Set(3);
    // Hiding t0 sends it behind the others, so the order becomes 1, 2, 0 and index 1 now means t2,
    // the trace updated and made active below.
    ASSERT_TRUE(SCOPE_ShowTrace(scope, 0, FALSE));
    SCOPE_Trace zoomed = MakeTrace("t2", 10.0f, 3, 2);
    zoomed.yMax = 4.0f;
    zoomed.yMin = -2.0f;
    zoomed.position = 1;
    ASSERT_TRUE(SCOPE_UpdateTrace(scope, 1, &zoomed));
    SCOPE_SetActiveTrace(scope, 1, FALSE);
    ASSERT_EQ(1, SCOPE_GetActiveTrace(scope));
    const std::string names = Names();
    // Three replacements in a row: the first changes to sweep mode, the next two switch the
    // persistent flag on and off again.
    for (int step = 0; step < 3; ++step) {
        if (step == 0)
            ASSERT_TRUE(SCOPE_ChangeMode(scope, SCOPE_MODE_SWEEP));
        else
            SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_PERSISTENT);
        // Looked up again in each step, since the earlier object has been replaced.
        CScopeDisplay* d = DisplayOf(scope);
        EXPECT_EQ(names, Names()) << step;
        EXPECT_EQ(2, SCOPE_GetNumVisibleTraces(scope)) << step;
        EXPECT_EQ(1, SCOPE_GetActiveTrace(scope)) << step;
        const CTracePane* pane = d->Panes().GetPane(1);
        EXPECT_FLOAT_EQ(4.0f, pane->GetYTop()) << step;
        // Index 1 is the last of the two visible panes, so it has to end at the bottom of the data
        // area.
        EXPECT_EQ(d->GetDataRect().bottom, pane->GetRect().bottom) << step;
        SCROLLINFO info = {sizeof(info), SIF_ALL};
        ASSERT_TRUE(GetScrollInfo(d->GetChild(CScopeDisplay::ID_VSCROLL), SB_CTL, &info));
        // The unit 0.3 is a twentieth of the six shown, from 4 down to -2, and 16 / 0.3 = 53.3.
        EXPECT_EQ(53, info.nPos) << step;   // (20 - 4) / 0.3, rounded
    }
}
