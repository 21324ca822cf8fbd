// The pane list: layout by shares, hit test, visibility, order and the records it accepts.
#include <gtest/gtest.h>

#include <string>

#include "panes/TracePaneList.h"
#include "TraceRecords.h"

namespace {

// A font of its own for the name strips (turned by 90 degrees).
struct Font {
    HFONT handle;
    explicit Font(LONG escapement)
    {
        LOGFONTA lf = {};
        // A negative height asks for characters 13 units high without internal leading. Escapement
        // and orientation count tenths of a degree, so 900 is a quarter turn, and GDI's default
        // graphics mode needs both set alike.
        lf.lfHeight = -13;
        lf.lfEscapement = lf.lfOrientation = escapement;
        lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
        handle = CreateFontIndirectA(&lf);
    }
    ~Font() { DeleteObject(handle); }
};

struct TracePaneList : ::testing::Test {
    // The list is handed these raw font handles in SetUp. Members are destroyed in reverse order,
    // so declaring the fonts before the list keeps the handles valid until the list is gone.
    Font normal{0};
    Font vertical{900};
    CTracePaneList list;
    const RECT data = {60, 10, 460, 413};   // bottom - top = 403

    void SetUp() override { list.SetFonts(normal.handle, vertical.handle); }
    // An ASSERT in a helper returns from the helper only: after a refused set the calling test
    // records the failure and still runs on.
    void Set(std::vector<SCOPE_Trace> traces)
    {
        ASSERT_TRUE(list.SetTraces(traces.data(), (UINT)traces.size()));
    }
    // Shares are relative and need not add up to 1. The layout runs here, so flags that affect it
    // must be set before this call.
    void SetShares(std::initializer_list<float> shares)
    {
        std::vector<SCOPE_Trace> traces = MakeTraces((UINT)shares.size());
        size_t i = 0;
        for (float share : shares)
            traces[i++].heightShare = share;
        Set(traces);
        list.Layout(data);
    }
    // Returns a reference, so a test that compares a pane before and after a move has to copy the
    // RECT first.
    const RECT& Rect(UINT i) const { return list.GetPane(i)->GetRect(); }
    // Reads the slots in list order and takes the second character of each name, so t0, t1, t2
    // gives "012". This needs names of one letter and one digit, hence at most ten panes.
    std::string Order() const
    {
        std::string names;
        for (UINT i = 0; i < list.GetCount(); ++i)
            names += list.GetPane(i)->GetTrace().name[1];
        return names;
    }
};

}  // namespace

TEST_F(TracePaneList, SharesGiveHeightsWithOneRowBetween)
{
    SetShares({0.5f, 0.25f, 0.25f});
    // Two separator rows leave 401 of the 403 rows: 0.5 * 401 = 200.5 becomes 201 and 0.25 * 401 =
    // 100.25 becomes 100. The panes then run 10..211, 212..312 and 313..413, ending exactly at the
    // bottom of the data area.
    const int heights[] = {201, 100, 100};
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(heights[i], Rect(i).bottom - Rect(i).top) << i;
        EXPECT_EQ(data.left, Rect(i).left);
        EXPECT_EQ(data.right, Rect(i).right);
    }
    EXPECT_EQ(data.top, Rect(0).top);
    EXPECT_EQ(Rect(0).bottom + 1, Rect(1).top);
    EXPECT_EQ(Rect(1).bottom + 1, Rect(2).top);
    EXPECT_EQ(data.bottom, Rect(2).bottom);
}

TEST_F(TracePaneList, ATinyShareGetsExactlyTheMinimum)
{
    const int minimum = CTracePaneList::MinPaneHeight();
    ASSERT_GT(minimum, 1);
    // By share alone the middle pane would get 0.0001 / 2.0001 of 401 rows, far less than one row,
    // so the minimum applies and the two equal panes divide what remains.
    SetShares({1.0f, 0.0001f, 1.0f});
    EXPECT_EQ(minimum, Rect(1).bottom - Rect(1).top);
    EXPECT_NEAR(Rect(0).bottom - Rect(0).top, Rect(2).bottom - Rect(2).top, 1);   // the rest, rounded
    EXPECT_EQ(data.bottom, Rect(2).bottom);
}

TEST_F(TracePaneList, OverlapGivesEveryVisiblePaneTheDataArea)
{
    // Set before SetShares, because the layout done there has to see the flag already.
    list.SetFlags(SCOPE_FLAG_OVERLAP);
    SetShares({0.5f, 0.25f, 0.25f});
    for (UINT i = 0; i < 3; ++i)
        EXPECT_TRUE(EqualRect(&data, &Rect(i))) << i;
}

TEST_F(TracePaneList, HitTestNamesTheArea)
{
    SetShares({0.5f, 0.25f, 0.25f});
    const int strip = list.GetNameStripWidth();
    ASSERT_GT(strip, 0);
    struct Case {
        int x, y;
        int result, index;
    };
    // Results are 2 for the name strip, 1 for axis or data, 0 for a separator and -1 for outside.
    // The separator is wider to the mouse than its one drawn row: pane 0 ends at 211, yet rows 209
    // and 212 both hit it, and 213 is the first tested row of pane 1. A separator reports the pane
    // above it.
    const Case cases[] = {
        {strip - 1, 100, 2, 0},                   // name strip
        {strip, 100, 1, 0},                       // axis area
        {200, 300, 1, 1},                         // data of pane 1
        {200, Rect(0).bottom - 2, 0, 0},          // separator rows below pane 0
        {200, Rect(1).top, 0, 0},
        {200, Rect(1).top + 1, 1, 1},
        {200, Rect(1).bottom, 0, 1},
        {200, Rect(2).bottom - 3, 1, 2},
        {200, data.top - 1, -1, -1},              // above
        {200, data.bottom + 1, -1, -1},           // below
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(c.result, list.HitTestPaneArea(c.x, c.y, &index)) << c.x << "," << c.y;
        EXPECT_EQ(c.index, index) << c.x << "," << c.y;
    }
    list.SetFlags(SCOPE_FLAG_OVERLAP);
    list.Layout(data);
    // Overlapped panes share one rectangle, so the position cannot tell them apart and the active
    // pane is the one reported. The row just above the bottom, a separator hit when panes are
    // stacked, now counts as pane data.
    list.SetActive(2);
    int index = -1;
    EXPECT_EQ(1, list.HitTestPaneArea(200, Rect(0).bottom - 1, &index));
    EXPECT_EQ(2, index);
    EXPECT_EQ(-1, list.HitTestPaneArea(200, data.bottom + 1, &index));

    CTracePaneList empty;
    EXPECT_EQ(-1, empty.HitTestPaneArea(200, 100, &index));
}

TEST_F(TracePaneList, TheOnlyVisiblePaneCannotBeHidden)
{
    Set(MakeTraces(2));
    EXPECT_TRUE(list.HidePane(1));
    EXPECT_EQ(1u, list.GetVisibleCount());
    // Pane 0 is the last one visible here, so hiding it is refused and the count stays at 1.
    EXPECT_FALSE(list.HidePane(0));
    EXPECT_FALSE(list.HidePane(1));   // already hidden
    EXPECT_FALSE(list.HidePane(2));
    EXPECT_EQ(1u, list.GetVisibleCount());
    EXPECT_TRUE(list.ShowPane(1));
    EXPECT_EQ(2u, list.GetVisibleCount());
    EXPECT_FALSE(list.ShowPane(1));
}

TEST_F(TracePaneList, HiddenByTheirFlagsLeavesTheFirstShown)
{
    // All three records ask to be hidden. They are still accepted, and the first pane is shown so
    // that the list has a visible one.
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    for (SCOPE_Trace& t : traces)
        t.flags = SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN;
    Set(traces);
    EXPECT_EQ(1u, list.GetVisibleCount());
    EXPECT_FALSE(list.GetPane(0)->IsHidden());
    EXPECT_STREQ("t0", list.GetPane(0)->GetTrace().name);
}

TEST_F(TracePaneList, MaximizingKeepsFlaggedPanesAndUserHiddenOnes)
{
    std::vector<SCOPE_Trace> traces = MakeTraces(4);
    traces[2].flags = SCOPE_TRACE_KEEP_ON_MAXIMIZE;
    traces[3].flags = SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN;
    Set(traces);
    ASSERT_EQ("0123", Order());
    EXPECT_FALSE(list.IsMaximized());
    // Pane 1 and the flagged pane 2 stay visible and move to the front; 0 and 3 follow as the
    // hidden group, giving 1203.
    ASSERT_TRUE(list.MaximizePane(1));
    EXPECT_TRUE(list.IsMaximized());
    EXPECT_EQ(2u, list.GetVisibleCount());
    EXPECT_EQ("1203", Order());   // visible first, each group by position
    EXPECT_FALSE(list.MaximizePane(4));

    list.UnmaximizeAll(data);
    EXPECT_FALSE(list.IsMaximized());
    EXPECT_EQ(3u, list.GetVisibleCount());
    EXPECT_EQ("0123", Order());
    // Pane 3 was hidden before maximizing, so undoing it brings back pane 0 only.
    EXPECT_TRUE(list.GetPane(3)->IsHidden());
}

TEST_F(TracePaneList, UpdateTraceTakesIndicesBelowTheCount)
{
    Set(MakeTraces(2));
    // Stride 2 with first value 1 fits the other trace, so the refusal at index 2 can only come
    // from the index.
    SCOPE_Trace t = MakeTrace("new", 10.0f, 2, 1);
    EXPECT_FALSE(list.UpdateTrace(2, t));
    EXPECT_TRUE(list.UpdateTrace(1, t));
    EXPECT_STREQ("new", list.GetPane(1)->GetTrace().name);
}

TEST_F(TracePaneList, MovePaneShiftsThePanesBetween)
{
    Set(MakeTraces(4));
    // Both arguments are slots, not trace numbers. Taking slot 0 out and putting it back at slot 2
    // turns 0123 into 1203; the next move takes trace 3 from the last slot to the front.
    list.MovePane(0, 2);
    EXPECT_EQ("1203", Order());
    list.MovePane(3, 0);
    EXPECT_EQ("3120", Order());
    list.MovePane(1, 99);   // to the last visible slot
    EXPECT_EQ("3201", Order());
    for (UINT i = 0; i < 4; ++i)
        EXPECT_EQ((int)i, list.GetPane(i)->GetPosition());   // slots keep their positions
    // Slot 3 holds trace 1 by now. Hiding it leaves the order alone, as it is already last.
    ASSERT_TRUE(list.HidePane(3));
    list.MovePane(3, 0);   // not a visible slot
    EXPECT_EQ("3201", Order());
}

TEST_F(TracePaneList, MoveSeparatorKeepsTheSumOfTheTwoShares)
{
    SetShares({0.5f, 0.25f, 0.25f});
    const RECT before0 = Rect(0), before1 = Rect(1);
    // The arguments are the separator's pane, the new row and the old row. Moving down by 40 takes
    // pane 0 from 201 to 241 rows and pane 1 from 100 to 60, while their outer edges stay put.
    ASSERT_TRUE(list.MoveSeparator(0, before0.bottom + 40, before0.bottom));
    EXPECT_EQ(before0.top, Rect(0).top);
    EXPECT_EQ(before0.bottom + 40, Rect(0).bottom);
    EXPECT_EQ(before1.top + 40, Rect(1).top);
    EXPECT_EQ(before1.bottom, Rect(1).bottom);
    EXPECT_FLOAT_EQ(0.75f, list.GetPane(0)->GetWeight() + list.GetPane(1)->GetWeight());
    EXPECT_GT(list.GetPane(0)->GetWeight(), 0.5f);
    EXPECT_FALSE(list.MoveSeparator(2, 300, 200));   // no pane below
    // Equal new and old rows mean no movement, which is reported as FALSE.
    EXPECT_FALSE(list.MoveSeparator(0, 200, 200));
}

// Records the drawing code could not read are refused whole, leaving the list as it was.
TEST_F(TracePaneList, UnusableRecordsAreRefused)
{
    Set(MakeTraces(2));
    struct Case {
        const char* what;
        UINT stride, firstValue;
    };
    const Case cases[] = {
        {"stride 0", 0, 0},
        {"first value at the stride", 2, 2},
        {"stride that does not divide the sequence", 3, 0},   // the other trace has stride 2
    };
    for (const Case& c : cases) {
        std::vector<SCOPE_Trace> traces = MakeTraces(2);
        traces[1].stride = c.stride;
        traces[1].firstValue = c.firstValue;
        // Trace 0 is valid in each case, so its changed name would show up if a refused set were
        // copied in part.
        strcpy(traces[0].name, "no");
        EXPECT_FALSE(list.SetTraces(traces.data(), 2)) << c.what;
        EXPECT_FALSE(list.UpdateTrace(1, traces[1])) << c.what;
        EXPECT_STREQ("t0", list.GetPane(0)->GetTrace().name) << c.what;
        EXPECT_EQ(2u, list.GetPane(1)->GetTrace().stride) << c.what;
    }
    // A float trace has a sequence of its own.
    std::vector<SCOPE_Trace> traces = MakeTraces(2);
    // Stride 3 was refused above beside a stride of 2. As a float trace it is accepted, because
    // sequence lengths are kept separately for each sample type.
    traces[1].stride = 3;
    traces[1].firstValue = 0;
    traces[1].floatData = 1;
    EXPECT_TRUE(list.SetTraces(traces.data(), 2));
    EXPECT_EQ(2u, list.GetShortSequenceLength());
    EXPECT_EQ(3u, list.GetFloatSequenceLength());
}

TEST_F(TracePaneList, NameStripWidthFollowsTheFlags)
{
    Set(MakeTraces(1));
    CFontHolder measured;
    measured.SetFont(vertical.handle);
    // The strip's text is turned by 90 degrees, so the font's height gives the width of one line,
    // and name plus units take two.
    const int h = measured.GetHeight();
    ASSERT_GT(h, 0);
    const struct {
        UINT flags;
        int width;
    } cases[] = {
        {0, 2 * h},
        {SCOPE_FLAG_ONE_LINE_NAME, h},
        {SCOPE_FLAG_NO_NAME_UNITS, 0},
        {SCOPE_FLAG_NO_NAME_UNITS | SCOPE_FLAG_ONE_LINE_NAME, 0},
    };
    for (const auto& c : cases) {
        list.SetFlags(c.flags);
        EXPECT_EQ(c.width, list.GetNameStripWidth()) << c.flags;
        // The axis begins where the strip ends, and its rectangle is only checked after a new
        // layout with the changed flags.
        list.Layout(data);
        EXPECT_EQ(c.width, list.GetPane(0)->Axis().GetRect().left) << c.flags;
    }
    EXPECT_EQ(0, CTracePaneList().GetNameStripWidth());
}

// The spinner zooms the active pane by 2 (code 0) or 0.5; a failing zoom leaves its error.
TEST_F(TracePaneList, SpinnerZoomsTheActivePane)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    // For a child window the menu argument carries the control id, so the two windows have ids 3
    // and 4.
    HWND spinner = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 20, parent, (HMENU)3, NULL, NULL);
    HWND other = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 20, parent, (HMENU)4, NULL, NULL);
    list.SetScrollWindows(NULL, spinner);
    Set(MakeTraces(2));
    list.SetActive(1);
    EXPECT_TRUE(list.OnPaneScroll(spinner, 0, 0));
    EXPECT_FLOAT_EQ(5.0f, list.GetPane(1)->GetYTop());
    EXPECT_FLOAT_EQ(10.0f, list.GetPane(0)->GetYTop());
    // Code 1 goes from +-5 back to the full +-10; the same call again has no room left and fails.
    EXPECT_TRUE(list.OnPaneScroll(spinner, 1, 0));
    EXPECT_FALSE(list.OnPaneScroll(spinner, 1, 0));
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_OUT, list.GetError());
    // A window that is not the spinner returns TRUE but zooms nothing.
    EXPECT_TRUE(list.OnPaneScroll(other, 0, 0));
    EXPECT_FLOAT_EQ(10.0f, list.GetPane(1)->GetYTop());
    DestroyWindow(parent);
}

// One pane by index, or every visible pane with apply-to-all; a failing pane's error is the list's.
TEST_F(TracePaneList, YOperationsReachOnePaneOrAll)
{
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    traces[1].fullScaleMax = 0.01f;   // shown +-10 is refused: a new pane keeps +-1
    traces[1].fullScaleMin = -0.01f;
    Set(traces);
    auto top = [&](UINT i) { return list.GetPane(i)->GetYTop(); };

    EXPECT_FLOAT_EQ(1.0f, top(1));
    EXPECT_TRUE(list.ZoomPanes(2, 2.0f));
    EXPECT_FLOAT_EQ(10.0f, top(0));
    EXPECT_FLOAT_EQ(5.0f, top(2));
    EXPECT_TRUE(list.ZoomPanes(-1, 2.0f));   // -1 reaches panes only with apply-to-all
    EXPECT_FLOAT_EQ(5.0f, top(2));

    list.SetApplyToAll(TRUE);
    // With apply-to-all the index no longer limits the call. Pane 0 is at its full +-10 as well,
    // so pane 2 going from 5 to 10 is what proves that zooming carries on after a failure.
    EXPECT_FALSE(list.ZoomPanes(0, 0.5f));   // pane 1 is at its full span
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_OUT, list.GetError());
    EXPECT_FLOAT_EQ(10.0f, top(0));
    EXPECT_FLOAT_EQ(10.0f, top(2));   // the panes after the failing one zoomed

    // Unlike zooming, setting a range ends at the first refusal: pane 0 already has +-1, and pane
    // 2 keeps +-10.
    EXPECT_FALSE(list.SetYRangePanes(-1, 1.0f, -1.0f));   // stops at pane 1
    EXPECT_EQ(SCOPE_ERROR_Y_ZOOM_OUT, list.GetError());
    EXPECT_FLOAT_EQ(1.0f, top(0));
    EXPECT_FLOAT_EQ(10.0f, top(2));

    // Each pane returns to its own full scale, which also brings pane 1 down from the wider range
    // it started with to +-0.01.
    EXPECT_TRUE(list.FullScalePanes(-1));
    EXPECT_FLOAT_EQ(10.0f, top(0));
    EXPECT_FLOAT_EQ(0.01f, top(1));
}
