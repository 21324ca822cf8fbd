// The display's hit test: every region of the window by a point taken from the layout and the
// marker rectangles, and the switches that take regions away.
#include "PointerRig.h"

namespace {

using D = CScopeDisplay;

struct HitCase {
    const char* name;
    POINT point;
    int code;
    int index;   // the cursor's or pane's index; -1 for none
};

// The table of points of the rig's window.
std::vector<HitCase> Table(const PointerRig& rig)
{
    const RECT& data = rig.Data();
    const RECT client = rig.Client();
    const RECT pre = rig.PretriggerMarker();
    const RECT thr = rig.ThresholdMarker();
    const RECT flag = rig.CursorFlag(4);
    const RECT line = rig.CursorLine(5);
    const RECT p0 = rig.PaneRect(0), p1 = rig.PaneRect(1), p2 = rig.PaneRect(2);
    const int w = rig.Display()->GetYAxisWidth();
    const int names = rig.Display()->Panes().GetNameStripWidth();
    const int midY = (p1.top + p1.bottom) / 2;
    const int quiet = rig.PixelOf(450);   // no marker or cursor at this x
    const int axisY = data.bottom + rig.Display()->GetCharHeight();
    return {
        {"cursor flag", PointerRig::Centre(flag), D::HIT_CURSOR, 4},
        {"cursor flag edge", {flag.right, flag.top}, D::HIT_CURSOR, 4},
        {"locked cursor flag", PointerRig::Centre(rig.CursorFlag(2)), D::HIT_CURSOR, 2},
        {"cursor line", {(line.left + line.right) / 2, midY}, D::HIT_CURSOR, 5},
        {"cursor line edge", {line.left - 1, midY}, D::HIT_CURSOR, 5},
        {"pretrigger marker", PointerRig::Centre(pre), D::HIT_PRETRIGGER, -1},
        {"pretrigger marker -2", {pre.left - 2, pre.top}, D::HIT_PRETRIGGER, -1},
        {"pretrigger marker +2", {pre.right + 1, pre.top}, D::HIT_PRETRIGGER, -1},
        {"beside the pretrigger marker", {pre.right + 2, pre.top}, D::HIT_XAXIS, -1},
        {"x axis", {quiet, axisY}, D::HIT_XAXIS, -1},
        {"splitter w-2", {w - 2, midY}, D::HIT_YAXIS_WIDTH, -1},
        {"splitter w+1", {w + 1, midY}, D::HIT_YAXIS_WIDTH, -1},
        {"left of the splitter", {w - 3, midY}, D::HIT_YAXIS, 1},
        {"right of the splitter", {w + 2, midY}, D::HIT_DATA, -1},
        {"separator in the axis area", {names + 2, p0.bottom}, D::HIT_SEPARATOR, 0},
        {"data", {quiet, midY}, D::HIT_DATA, -1},
        {"threshold marker", PointerRig::Centre(thr), D::HIT_THRESHOLD, -1},
        {"y axis", {names + 2, midY}, D::HIT_YAXIS, 1},
        {"name strip", {1, (p2.top + p2.bottom) / 2}, D::HIT_TRACE_NAME, 2},
        {"right of the data", {data.right + 1, midY}, D::HIT_NOTHING, -1},
        {"above the data", {quiet, data.top - 1}, D::HIT_NOTHING, -1},
        {"left of the data below it", {names, axisY}, D::HIT_NOTHING, -1},
        {"sweep scroll bar", {quiet, client.bottom - 2}, D::HIT_NOTHING, -1},
    };
}

}  // namespace

TEST(ScopeHitTest, EveryRegionOfTheWindow)
{
    PointerRig rig;
    for (const HitCase& c : Table(rig)) {
        int index = -7;
        EXPECT_EQ(c.code, rig.Hit(c.point, &index)) << c.name << " at " << c.point.x << "," << c.point.y;
        if (c.code != D::HIT_NOTHING && c.code != D::HIT_XAXIS && c.code != D::HIT_DATA)
            EXPECT_EQ(c.index, index) << c.name;
    }
}

TEST(ScopeHitTest, WithoutTheSweepScrollBarItsStripIsXAxis)
{
    PointerRig rig(SCOPE_FLAG_NO_HSCROLL);
    const RECT client = rig.Client();
    EXPECT_EQ(D::HIT_XAXIS, rig.Hit({rig.PixelOf(450), client.bottom - 2}));
}

TEST(ScopeHitTest, NoTraceHitsNothingAnywhere)
{
    PointerRig rig;
    const std::vector<HitCase> table = Table(rig);
    ASSERT_TRUE(SCOPE_SetTraces(rig.scope, NULL, 0));
    for (const HitCase& c : table)
        EXPECT_EQ(D::HIT_NOTHING, rig.Hit(c.point)) << c.name;
}

TEST(ScopeHitTest, ASeparatorInsideTheDataIsGrabbedOnlyWithClipping)
{
    PointerRig rig;
    const POINT onLine = {rig.PixelOf(450), rig.PaneRect(0).bottom};
    EXPECT_EQ(D::HIT_DATA, rig.Hit(onLine));
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_CLIP);
    int index = -7;
    EXPECT_EQ(D::HIT_SEPARATOR, rig.Hit(onLine, &index));
    EXPECT_EQ(0, index);
}

TEST(ScopeHitTest, CursorsAreHitOnlyWhenTheyCanBeGrabbed)
{
    struct Case {
        const char* name;
        std::function<void(PointerRig&)> change;
        bool ring;
        int flagCode, lineCode;
    } cases[] = {
        {"as set up", [](PointerRig&) {}, true, D::HIT_CURSOR, D::HIT_CURSOR},
        {"drag disabled", [](PointerRig& r) { SCOPE_EnableDragCursor(r.scope, FALSE); }, true, D::HIT_NOTHING,
         D::HIT_DATA},
        {"no ring", [](PointerRig&) {}, false, D::HIT_CURSOR, D::HIT_DATA},
        {"invisible", [](PointerRig& r) { r.Display()->Cursors().SetVisibleMask(~(1u << 4)); }, true, D::HIT_NOTHING,
         D::HIT_DATA},
        {"not enabled", [](PointerRig& r) { r.Display()->Cursors().SetEnabledMask(0x2C); }, true, D::HIT_NOTHING,
         D::HIT_DATA},
    };
    for (const Case& c : cases) {
        PointerRig rig(0, c.ring);
        const POINT flag = PointerRig::Centre(rig.CursorFlag(4));
        const POINT line = {rig.CursorPixel(4), (rig.PaneRect(1).top + rig.PaneRect(1).bottom) / 2};
        c.change(rig);
        EXPECT_EQ(c.flagCode, rig.Hit(flag)) << c.name;
        EXPECT_EQ(c.lineCode, rig.Hit(line)) << c.name;
    }
}
