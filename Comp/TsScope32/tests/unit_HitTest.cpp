// The display's hit test: every region of the window by a point taken from the layout and the
// marker rectangles, and the switches that take regions away.
#include "PointerRig.h"

using D = CScopeDisplay;

TEST(ScopeHitTest, EveryRegionOfTheWindow)
{
    PointerRig rig;
    for (const HitCase& c : rig.HitTable()) {
        // A value that no region reports, so an index that Hit leaves unwritten cannot pass for a
        // real one.
        int index = -7;
        EXPECT_EQ(c.code, rig.Hit(c.point, &index)) << c.name << " at " << c.point.x << "," << c.point.y;
        // For these three codes the index is not checked; every other region must also say which
        // item was hit.
        if (c.code != D::HIT_NOTHING && c.code != D::HIT_XAXIS && c.code != D::HIT_DATA) {
            EXPECT_EQ(c.index, index) << c.name;
        }
    }
}

TEST(ScopeHitTest, WithoutTheSweepScrollBarItsStripIsXAxis)
{
    PointerRig rig(SCOPE_FLAG_NO_HSCROLL);
    const RECT client = rig.Client();
    // Two pixels above the bottom edge, where the scroll bar would otherwise lie.
    EXPECT_EQ(D::HIT_XAXIS, rig.Hit({rig.PixelOf(450), client.bottom - 2}));
}

TEST(ScopeHitTest, NoTraceHitsNothingAnywhere)
{
    PointerRig rig;
    // The table is taken while the traces still exist, since its points come from the layout. The
    // same points are then tried again without traces.
    const std::vector<HitCase> table = rig.HitTable();
    ASSERT_TRUE(SCOPE_SetTraces(rig.scope, NULL, 0));
    for (const HitCase& c : table)
        EXPECT_EQ(D::HIT_NOTHING, rig.Hit(c.point)) << c.name;
}

TEST(ScopeHitTest, ASeparatorInsideTheDataIsGrabbedOnlyWithClipping)
{
    PointerRig rig;
    // The bottom edge of the first pane, at a sample inside the data area. One point gives both
    // answers, and only the clip flag changes between them.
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
    // Each case gets a rig of its own, as the changes to drag, visibility and enabling would
    // otherwise carry over to the next one.
    for (const Case& c : cases) {
        PointerRig rig(0, c.ring);
        // Both points are taken before the change, so a cursor that is then hidden or disabled is
        // still probed where it stood. The flag and the line are separate targets: without the
        // ring the flag can still be grabbed, but the line gives way to the data. The mask 0x2C
        // has bits 2, 3 and 5, and so leaves out cursor 4.
        const POINT flag = PointerRig::Centre(rig.CursorFlag(4));
        const POINT line = {rig.CursorPixel(4), (rig.PaneRect(1).top + rig.PaneRect(1).bottom) / 2};
        c.change(rig);
        EXPECT_EQ(c.flagCode, rig.Hit(flag)) << c.name;
        EXPECT_EQ(c.lineCode, rig.Hit(line)) << c.name;
    }
}

TEST(ScopeHitTest, AContinuousDisplayHasNoPretriggerMarkerAndNoSweepScrollBar)
{
    PointerRig rig;
    // The marker's position is read before the mode change, while the display still has one.
    // Afterwards the same column just below the data must belong to the X axis, as must the strip
    // of the scroll bar.
    const POINT marker = PointerRig::Centre(rig.PretriggerMarker());
    ASSERT_TRUE(SCOPE_ChangeMode(rig.scope, SCOPE_MODE_CONTINUOUS));
    EXPECT_EQ(D::HIT_XAXIS, rig.Hit({marker.x, rig.Data().bottom + 2}));
    EXPECT_EQ(D::HIT_XAXIS, rig.Hit({rig.PixelOf(450), rig.Client().bottom - 2}));
}
