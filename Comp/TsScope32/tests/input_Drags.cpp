// Drags on the display by real input, one kind per test: what each commits, what it tells the
// host, and that the window is left as a full repaint would show it.
#include <stdio.h>

#include <algorithm>

#include "PointerInput.h"

namespace {

using D = CScopeDisplay;

// A NULL module name gives the running test program, so the cursor resources are looked up there.
// Loading an id again returns the same shared handle, which is what lets a test compare the result
// with GetCursor().
HCURSOR LibraryCursor(UINT id)
{
    return LoadCursorA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(id));
}

void Limits(HWND scope, float* xMin, float* xMax)
{
    DisplayOf(scope)->GetDisplayLimits(xMin, xMax);
}

// The sequence at a pixel as the drags take it: half a sequence added, then truncated.
int SequenceAt(const InputRig& rig, int x, UINT pane = 0)
{
    // The cast truncates toward zero: 600.6 becomes 601 and 600.4 becomes 600, but -1.2 becomes
    // -0.7 and then 0. A pixel well left of the data still gives a negative number, so tests that
    // go past an edge clamp the result themselves.
    return (int)(rig.Display()->Panes().GetPane(pane)->Mapper()->PixelToSample(x) + 0.5f);
}

// Reads the pane's current scale. A test that expects a new range has to call this before the drag
// commits, because the same row means another value afterwards.
double ValueAt(const InputRig& rig, UINT pane, int y)
{
    return rig.Display()->Panes().GetPane(pane)->Axis().Scale().PixelToWorld(y);
}

}  // namespace

// Two drags on one rig: the short one must leave the limits untouched and the long one must set
// them. The notification count is not cleared between them, so the 1 at the end also proves that
// the short drag added none.
TEST(ScopeDrags, XRangeZoomsFromFortyMillimetresAndNotFromTwo)
{
    InputRig rig;
    const RECT data = rig.Data();
    // One character height below the data area lies on the X axis.
    const int y = data.bottom + rig.Display()->GetCharHeight();
    int x0 = data.left + 200;

    // 2 mm: the short-drag cursor meanwhile, nothing changes.
    float before0, before1;
    Limits(rig.scope, &before0, &before1);
    // Taken before the press, while no band is drawn. It serves twice: to show that the band
    // appears during the drag, and to show that it is gone after the release.
    const auto pixels = rig.Pixels();
    rig.Press({x0, y});
    rig.MoveTo({x0 + rig.Mm(2), y});
    EXPECT_EQ(LibraryCursor(113), GetCursor());
    // FirstDifference gives x = -1 for equal pictures, so anything else means that something was
    // drawn.
    EXPECT_NE(-1, InputRig::FirstDifference(*pixels, *rig.Pixels()).x) << "the band shows";
    rig.Release({x0 + rig.Mm(2), y});
    float a, b;
    Limits(rig.scope, &a, &b);
    EXPECT_EQ(before0, a);
    EXPECT_EQ(before1, b);
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    // The snapshot is passed where the drag must leave the picture unchanged. After a commit the
    // call goes without it, since the picture then differs for good reason.
    rig.ExpectClean(pixels.get());

    // 40 mm: the limits from the pixels through milliseconds. (Each press starts elsewhere: two
    // at one point make a double click.)
    x0 += 10;
    const int x1 = x0 + rig.Mm(40);
    const AxisScale& scale = rig.Display()->XAxis()->Scale();
    // Both limits are worked out before the press, because `scale` refers to the live axis and the
    // commit changes it. The right one uses x1 + 1: the last pixel column belongs to the range, so
    // a drag from 300 to 450 ends at the left edge of column 451.
    const double left = rig.Display()->MStoSequences(scale.PixelToWorld(x0));
    const double right = rig.Display()->MStoSequences(scale.PixelToWorld(x1 + 1));
    rig.Press({x0, y});
    rig.MoveTo({x0 + rig.Mm(20), y});
    // At 20 mm the drag is long enough to zoom, so the axis's ordinary cursor has replaced the
    // short-drag one.
    EXPECT_EQ(rig.Display()->GetHitCursor(D::HIT_XAXIS), GetCursor());
    rig.MoveTo({x1, y});
    rig.Release({x1, y});
    Limits(rig.scope, &a, &b);
    EXPECT_NEAR(left, a, 0.01);
    EXPECT_NEAR(right, b, 0.01);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    rig.ExpectClean();
}

// The vertical counterpart of the X range test. A drag that is too short to zoom still has an
// effect here: its press makes the pane's trace the active one.
TEST(ScopeDrags, YRangeOfTheMiddlePane)
{
    InputRig rig;
    const RECT pane = rig.PaneRect(1);
    const int x = rig.Display()->Panes().GetNameStripWidth() + 2;
    int y0 = pane.top + 10;
    const float top0 = rig.Display()->Panes().GetPane(1)->GetYTop();

    const auto pixels = rig.Pixels();
    rig.Drag({x, y0}, {{x, y0 + rig.Mm(2)}});
    EXPECT_EQ(top0, rig.Display()->Panes().GetPane(1)->GetYTop());
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    EXPECT_EQ(1, SCOPE_GetActiveTrace(rig.scope));
    rig.ExpectClean();

    // Ten rows lower, so that this press does not pair with the previous one as a double click.
    y0 += 10;
    const int y1 = y0 + rig.Mm(40);
    // Taken from the old scale before the commit. Rows grow downwards, so the smaller row y0 gives
    // the top value, and y1 + 1 takes the last row into the range.
    const double top = ValueAt(rig, 1, y0), bottom = ValueAt(rig, 1, y1 + 1);
    rig.host.ClearNotifications();
    rig.Press({x, y0});
    rig.MoveTo({x, y0 + rig.Mm(1)});
    // One millimetre is still too short, so the short-drag cursor of the vertical direction shows
    // until the pointer goes further.
    EXPECT_EQ(LibraryCursor(114), GetCursor());
    rig.MoveTo({x, y1});
    rig.Release({x, y1});
    EXPECT_FLOAT_EQ((float)top, rig.Display()->Panes().GetPane(1)->GetYTop());
    EXPECT_FLOAT_EQ((float)bottom, rig.Display()->Panes().GetPane(1)->GetYBottom());
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    rig.ExpectClean();
}

// Each axis is judged by its own side of the box: 2 mm is too short and 40 mm is enough. A box 2
// mm wide and 40 mm high therefore changes the Y range and leaves the X limits alone.
TEST(ScopeDrags, ZoomBoxZoomsEachAxisThatIsLongEnough)
{
    struct Case {
        const char* name;
        float widthMm, heightMm;
        bool zoomMode;   // zoom-area mode instead of Ctrl
        bool x, y;
    } cases[] = {
        {"tall", 2, 40, false, false, true},
        {"wide", 40, 2, false, true, false},
        {"small", 2, 2, false, false, false},
        {"zoom-area mode", 2, 40, true, false, true},
    };
    // A new rig for each case, since a committed zoom would change the limits and the layout the
    // next case starts from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig;
        if (c.zoomMode)
            SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA);
        const RECT pane = rig.PaneRect(1);
        const POINT from = {rig.PixelOf(450), pane.top + 10};
        const POINT to = {from.x + rig.Mm(c.widthMm), from.y + rig.Mm(c.heightMm)};
        float a0, b0;
        Limits(rig.scope, &a0, &b0);
        const float top0 = rig.Display()->Panes().GetPane(1)->GetYTop();
        const auto pixels = rig.Pixels();
        rig.host.ClearNotifications();
        // The last argument holds Ctrl down. In zoom-area mode the drag must draw the box without
        // it.
        rig.Drag(from, {to}, !c.zoomMode);
        float a, b;
        Limits(rig.scope, &a, &b);
        EXPECT_EQ(c.x, a != a0 || b != b0);
        EXPECT_EQ(c.y, rig.Display()->Panes().GetPane(1)->GetYTop() != top0);
        // One notification for each axis that zoomed: "tall" and "wide" expect 0 + 1 and 1 + 0,
        // "small" expects none.
        EXPECT_EQ((c.x ? 1 : 0) + (c.y ? 1 : 0), rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
        const ScopeNotification* layout = rig.Last(SCOPE_NOTIFY_LAYOUT_CHANGED);
        // When neither side is long enough the host gets a layout notification with value 0 in
        // place of a scale change, and the picture must be as before the press.
        if (!c.x && !c.y) {
            ASSERT_TRUE(layout);
            EXPECT_EQ(0, layout->value);
            rig.ExpectClean(pixels.get());
        } else {
            rig.ExpectClean();
        }
        // The mode lasts for one drag: the release has switched it off. In the Ctrl cases the flag
        // was not set and must not appear.
        EXPECT_FALSE(SCOPE_GetFlags(rig.scope) & SCOPE_FLAG_ZOOM_AREA);
    }
}

TEST(ScopeDrags, DataAreaDragShowsThePositionAndCommitsNothing)
{
    InputRig rig;
    const RECT pane = rig.PaneRect(1);
    const POINT from = {rig.PixelOf(450), pane.top + 30};
    const POINT mid = {from.x + 40, from.y + 20};
    const POINT to = {from.x + 70, from.y + 50};
    float a0, b0;
    Limits(rig.scope, &a0, &b0);
    const auto pixels = rig.Pixels();
    rig.Drag(from, {mid, to});
    const std::vector<std::string>& texts = rig.host.StatusTexts();
    // The press and the two moves each give at least one text; the last describes the release
    // point.
    ASSERT_GE(texts.size(), 3u);
    // Taken after the drag, which is sound here because this kind of drag leaves the scales
    // unchanged.
    const int s = SequenceAt(rig, to.x, 1);
    char expected[128];
    _snprintf(expected, sizeof(expected), "x=%g ms (%d samples), y=%g %s", rig.Display()->SequencesToMS(s), s,
              ValueAt(rig, 1, to.y), "V");
    EXPECT_EQ(expected, texts.back());
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    float a, b;
    Limits(rig.scope, &a, &b);
    EXPECT_EQ(a0, a);
    EXPECT_EQ(b0, b);
    rig.ExpectClean(pixels.get());
}

TEST(ScopeDrags, SeparatorStopsAtTheMinimumPaneHeight)
{
    InputRig rig;
    const RECT p0 = rig.PaneRect(0), p1 = rig.PaneRect(1);
    const int m = CTracePaneList::MinPaneHeight();
    const int x = rig.Display()->Panes().GetNameStripWidth() + 2;
    // Moving the separator shares out the weight of the two neighbours, so their sum must come out
    // the same.
    const float sum = rig.Display()->Panes().GetPane(0)->GetWeight() + rig.Display()->Panes().GetPane(1)->GetWeight();

    // A release without a move changes nothing.
    const auto pixels = rig.Pixels();
    rig.Drag({x, p0.bottom}, {});
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    EXPECT_EQ(p0.bottom, rig.PaneRect(0).bottom);
    rig.ExpectClean(pixels.get());

    // Starts ten pixels to the right to avoid a double click with the press above. The drop at
    // p0.top would leave the upper pane no height at all, which forces the minimum to take effect.
    rig.Drag({x + 10, p0.bottom}, {{x, p0.bottom - rig.Mm(20)}, {x, p0.top}});
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    const RECT n0 = rig.PaneRect(0), n1 = rig.PaneRect(1);
    EXPECT_EQ(p0.top + m, n0.bottom);
    // Just the shared boundary moves; the lower pane's bottom edge stays, so the panes below are
    // not pushed.
    EXPECT_EQ(p1.bottom, n1.bottom);
    const float w0 = rig.Display()->Panes().GetPane(0)->GetWeight();
    const float w1 = rig.Display()->Panes().GetPane(1)->GetWeight();
    EXPECT_FLOAT_EQ(sum, w0 + w1);
    // The weights must match the pixels: with heights of 20 and 180 the upper pane holds a tenth
    // of the sum. Otherwise the next layout from the weights would shift the boundary.
    EXPECT_NEAR((double)(n0.bottom - n0.top) / (n1.bottom - n1.top + n0.bottom - n0.top), w0 / sum, 1e-4);
    rig.ExpectClean();
}

TEST(ScopeDrags, YAxisWidthFollowsTheSplitterAndTurnsAutomaticPast200)
{
    InputRig rig;
    const int w = rig.Display()->GetYAxisWidth();
    const int y = (rig.PaneRect(1).top + rig.PaneRect(1).bottom) / 2;

    rig.Drag({w, y}, {});
    EXPECT_EQ(w, rig.Display()->GetYAxisWidth());
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED)) << "told also when unchanged";
    rig.ExpectClean();

    // Pressing again at the same point may arrive as a double click. That does no harm here,
    // because the splitter starts a drag on a double click too.
    rig.Drag({w, y}, {{w + 30, y}});
    EXPECT_EQ(w + 30, rig.Display()->GetYAxisWidth());
    EXPECT_EQ(2, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    rig.ExpectClean();

    // Starts from the splitter's new place. A release at 230 is past the limit of 200, so the
    // width is not 230 but the automatic one of twelve average characters.
    rig.Drag({w + 30, y}, {{230, y}});
    EXPECT_EQ(12 * rig.Display()->GetAverageCharWidth(), rig.Display()->GetYAxisWidth());
    rig.ExpectClean();
}

TEST(ScopeDrags, TraceNameMovesToAnotherBoundaryOrHides)
{
    struct Case {
        const char* name;
        int dropY;   // from the layout below
        const char* order;
        bool hidden;
    };
    // Supplies the drop rows for the table. They hold for the rigs in the loop because each is
    // built the same way and starts with the same layout.
    InputRig probe;
    const RECT data = probe.Data();
    const RECT p0 = probe.PaneRect(0), p1 = probe.PaneRect(1);
    const Case cases[] = {
        {"another boundary", p1.bottom, "102", false},
        {"own boundary below", p0.bottom, "012", false},
        {"where it was", (p0.top + p0.bottom) / 2, "012", false},
        {"above the data", data.top - 3, "012", true},
        {"below the data", data.bottom + 3, "012", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig;
        // Makes trace 0 active to begin with, so that the moved case can show the active index
        // following it to 1.
        SCOPE_SetActiveTrace(rig.scope, 0, FALSE);
        PumpMessages();
        const POINT from = {1, (p0.top + p0.bottom) / 2};
        const auto pixels = rig.Pixels();
        rig.Drag(from, {{from.x, from.y + 5}, {from.x, c.dropY}});
        SCOPE_Trace traces[3];
        ASSERT_TRUE(SCOPE_GetTraces(rig.scope, traces, 0, 3));
        std::string order;
        for (const SCOPE_Trace& t : traces)
            order += t.name[1];
        // After hiding, pane 2 is the hidden one although the drag began on pane 0, so the table's
        // order is not compared in these cases.
        if (c.hidden) {
            EXPECT_TRUE(rig.Display()->Panes().GetPane(2)->IsHidden());
            EXPECT_EQ(2u, rig.Display()->Panes().GetVisibleCount());
        } else {
            EXPECT_EQ(c.order, order);
            EXPECT_EQ(3u, rig.Display()->Panes().GetVisibleCount());
        }
        // Dropping a name on its own boundary or back in its pane leaves "012" and counts as no
        // move: no notification, and the old picture again.
        const bool moved = order != "012" && !c.hidden;
        EXPECT_EQ(moved ? 1 : 0, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
        if (moved) {
            EXPECT_EQ(1, SCOPE_GetActiveTrace(rig.scope));
        }
        rig.ExpectClean(moved || c.hidden ? NULL : pixels.get());
    }
}

TEST(ScopeDrags, ThresholdIsProposedFromTheReleaseRowAndTheMarkerStays)
{
    InputRig rig;
    const POINT from = PointerRig::Centre(rig.ThresholdMarker());
    const int y1 = rig.PaneRect(0).top + 20;
    rig.Drag(from, {{from.x, from.y - 10}, {from.x, y1}});
    const ScopeNotification* note = rig.Last(SCOPE_NOTIFY_THRESHOLD_SET);
    ASSERT_TRUE(note);
    EXPECT_FLOAT_EQ((float)ValueAt(rig, 0, y1), note->floatValue);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_THRESHOLD_SET));
    // The drag just proposes a value. This host does not set it, so the display keeps its 2.5 and
    // the marker returns to its old place.
    EXPECT_EQ(2.5f, rig.Display()->GetThreshold());
    rig.ExpectClean();
}

TEST(ScopeDrags, PretriggerIsProposedFromTheReleaseColumn)
{
    for (bool leftOfData : {false, true}) {
        SCOPED_TRACE(leftOfData);
        InputRig rig;
        // A selection has to exist first, or the check that the press clears it would prove
        // nothing.
        rig.Display()->Cursors().Select(4);
        const POINT from = PointerRig::Centre(rig.PretriggerMarker());
        const int x1 = leftOfData ? 2 : rig.PixelOf(300);
        rig.Drag(from, {{from.x + 10, from.y}, {x1, from.y}});
        EXPECT_FALSE(rig.Display()->Cursors().IsSelected()) << "the press clears the selection";
        const ScopeNotification* note = rig.Last(SCOPE_NOTIFY_PRETRIGGER_SET);
        ASSERT_TRUE(note);
        // Column 2 lies left of the data, where the sequence would be negative; the proposal is
        // then held at 0.
        EXPECT_EQ(leftOfData ? 0 : SequenceAt(rig, x1), (int)note->value);
        EXPECT_EQ(100, rig.Display()->GetPretrigger());
        rig.ExpectClean();
    }
}

TEST(ScopeDrags, CursorMovesToTheClampedReleasePosition)
{
    struct Case {
        const char* name;
        bool pastRight;
    } cases[] = {{"inside", false}, {"past the right edge", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig;
        const POINT from = PointerRig::Centre(rig.CursorFlag(4));
        const int x1 = c.pastRight ? rig.Data().right + 40 : rig.PixelOf(700);
        // The drag stays left of the clip rectangle's right edge, one left of the data's.
        const int clampedX = std::min(x1, (int)rig.Data().right - 2);
        // Two limits apply in turn: first the pixel is held inside the clip rectangle, then the
        // sequence is held between 0 and 1000.
        const int expected = std::min(std::max(SequenceAt(rig, clampedX), 0), 1000);
        rig.Press(from);
        ASSERT_FALSE(rig.host.StatusTexts().empty());
        // The press alone already shows the cursor's text. Cursors are numbered in pairs from 0,
        // so number 4 is the left one of region 4 / 2 + 1 = 3.
        EXPECT_EQ("Scope Region  3 Left Cursor  = 60 ms (601 samples)", rig.host.StatusTexts().back());
        rig.MoveTo({from.x + 10, from.y});
        rig.MoveTo({x1, from.y});
        rig.Release({x1, from.y});
        const ScopeNotification* note = rig.Last(SCOPE_NOTIFY_CURSOR_MOVED + 4);
        ASSERT_TRUE(note);
        EXPECT_EQ(expected, (int)note->value);
        EXPECT_EQ(expected, rig.Display()->Cursors().Get(4).position);
        rig.ExpectClean();
    }
}

TEST(ScopeDrags, LockedPairStopsWithThePartnerAtTheEdge)
{
    InputRig rig;
    // The distance in pixels is kept during the drag. With the partner stopped at column 700 and
    // an offset of 50, the dragged cursor stops at 650, however far the pointer goes.
    const int offset = rig.CursorPixel(3) - rig.CursorPixel(2);
    const POINT from = PointerRig::Centre(rig.CursorFlag(2));
    const int edge = rig.Data().right - 2;   // the clip rectangle's last column
    rig.Drag(from, {{from.x + 20, from.y}, {rig.Data().right + 60, from.y}});
    const int partner = SequenceAt(rig, edge), cursor = SequenceAt(rig, edge - offset);
    std::vector<std::pair<int, int>> moves;
    // The cursor's index is added to the base code, so subtracting the base gives it back. The
    // order of arrival is kept, since the comparison below depends on it.
    for (const ScopeNotification& n : rig.host.Notifications())
        if (n.code >= SCOPE_NOTIFY_CURSOR_MOVED && n.code < SCOPE_NOTIFY_CURSOR_MOVED + 18)
            moves.push_back({n.code - SCOPE_NOTIFY_CURSOR_MOVED, (int)n.value});
    // Order and repeats both count: each cursor of the pair is reported twice, the partner first
    // and last.
    const std::vector<std::pair<int, int>> expected = {{3, partner}, {2, cursor}, {2, cursor}, {3, partner}};
    EXPECT_EQ(expected, moves);
    EXPECT_EQ(partner, rig.Display()->Cursors().Get(3).position);
    EXPECT_EQ(cursor, rig.Display()->Cursors().Get(2).position);
    rig.ExpectClean();
}
