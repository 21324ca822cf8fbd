// The flag words, the mode and the replacement of the display object.
#include <gtest/gtest.h>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

namespace {

// Reads the child's own WS_VISIBLE bit instead of calling IsWindowVisible, which also needs every
// parent to be visible, so the answer does not depend on whether the host window is on screen. A
// child that does not exist counts as hidden.
bool IsShown(HWND scope, int id)
{
    HWND child = GetDlgItem(scope, id);
    return child && (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

TEST(ScopeFlags, OperationsOnBothWords)
{
    // The two words overlap in 0xF000, which is what tells the operations apart: OR gives
    // 0x000FF0FF, XOR gives 0x000F00FF and ANDNOT leaves 0x0000000F. Without a shared bit, OR and
    // XOR would give the same result.
    const UINT old = 0x0000F00F;
    const UINT bits = 0x000FF0F0;
    // One row for each operation, with the value expected in each word. The last row passes an
    // operation code outside the four named ones, which must leave both words as they were.
    const struct {
        UINT op;
        UINT flags;
        UINT nonVisible;   // op 3 is OR here
    } cases[] = {
        {SCOPE_OP_SET, bits, bits},
        {SCOPE_OP_OR, old | bits, old | bits},
        {SCOPE_OP_ANDNOT, old & ~bits, old & ~bits},
        {SCOPE_OP_XOR, old ^ bits, old | bits},
        {7, old, old},
    };
    CScopeHost host;
    for (const auto& c : cases) {
        // One host serves all rows, so both words go back to the old value before each operation.
        // The setters return the word as it was before the call, hence the same expected return in
        // every row.
        SCOPE_SetFlags(host.Scope(), SCOPE_OP_SET, old);
        SCOPE_SetNonVisibleFlags(host.Scope(), SCOPE_OP_SET, old);
        EXPECT_EQ(old, SCOPE_SetFlags(host.Scope(), c.op, bits)) << c.op;
        EXPECT_EQ(c.flags, SCOPE_GetFlags(host.Scope())) << c.op;
        EXPECT_EQ(old, SCOPE_SetNonVisibleFlags(host.Scope(), c.op, bits)) << c.op;
        EXPECT_EQ(c.nonVisible, SCOPE_GetNonVisibleFlags(host.Scope())) << c.op;
    }
}

TEST(ScopeFlags, NonVisibleOrTwiceKeepsBitZero)
{
    CScopeHost host;
    SCOPE_SetNonVisibleFlags(host.Scope(), SCOPE_OP_XOR, SCOPE_NVFLAG_ACQUIRING);
    // The second call returns the bit that the first one set and leaves it set. A real XOR would
    // have brought the word back to 0.
    EXPECT_EQ(SCOPE_NVFLAG_ACQUIRING, SCOPE_SetNonVisibleFlags(host.Scope(), SCOPE_OP_XOR, SCOPE_NVFLAG_ACQUIRING));
    EXPECT_EQ(SCOPE_NVFLAG_ACQUIRING, SCOPE_GetNonVisibleFlags(host.Scope()));
}

TEST(ScopeFlags, PersistentTwiceInSweepModeSwitchesTheClassAndBack)
{
    int sweep = 1;
    CScopeHost host(CScopeHost::Made::CreateScope, &sweep);
    float xMin = 0, xMax = 0;
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_SET, SCOPE_FLAG_CLIP);
    const SCOPE_Timebase timebase = {0.1, 1024};   // a sweep that holds the limits
    ASSERT_TRUE(SCOPE_SetTimebases(host.Scope(), &timebase, 1));
    DisplayOf(host.Scope())->SetDisplayLimits(24.0f, 1000.0f);
    // Drops what the setup sent, so that the counts below come from the two flag changes alone.
    host.ClearNotifications();

    EXPECT_EQ(SCOPE_FLAG_CLIP, SCOPE_SetFlags(host.Scope(), SCOPE_OP_XOR, SCOPE_FLAG_PERSISTENT));
    // The display is fetched again after each flag change, because a change of class puts another
    // object in its place and a pointer kept from before would no longer be the scope's display.
    EXPECT_EQ(DisplayClass::PersistentSweep, DisplayOf(host.Scope())->Class());
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_CLEARED));
    // The new object must take over the limits 24 to 1000 from the one it replaces, here and again
    // on the way back.
    DisplayOf(host.Scope())->GetDisplayLimits(&xMin, &xMax);
    EXPECT_EQ(24.0f, xMin);
    EXPECT_EQ(1000.0f, xMax);

    EXPECT_EQ(SCOPE_FLAG_CLIP | SCOPE_FLAG_PERSISTENT,
              SCOPE_SetFlags(host.Scope(), SCOPE_OP_XOR, SCOPE_FLAG_PERSISTENT));
    EXPECT_EQ(DisplayClass::Sweep, DisplayOf(host.Scope())->Class());
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_CLEARED));
    EXPECT_EQ(SCOPE_FLAG_CLIP, SCOPE_GetFlags(host.Scope()));
    DisplayOf(host.Scope())->GetDisplayLimits(&xMin, &xMax);
    EXPECT_EQ(24.0f, xMin);
    EXPECT_EQ(1000.0f, xMax);
}

TEST(ScopeFlags, AVariantBitTheModeDoesNotUseIsOnlyStored)
{
    int sweep = 1;
    CScopeHost host(CScopeHost::Made::CreateScope, &sweep);
    // Kept only to compare addresses: the same pointer after the flag change shows that the object
    // was not replaced.
    CScopeDisplay* display = DisplayOf(host.Scope());
    host.ClearNotifications();
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_OR, SCOPE_FLAG_ROLLING);
    EXPECT_EQ(display, DisplayOf(host.Scope()));
    EXPECT_EQ(SCOPE_FLAG_ROLLING, SCOPE_GetFlags(host.Scope()));
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_CLEARED));

    // ... and chooses the class when the mode changes.
    EXPECT_TRUE(SCOPE_ChangeMode(host.Scope(), 0));
    // The rolling bit, stored without effect in sweep mode, now selects the class for mode 0.
    EXPECT_EQ(DisplayClass::Rolling, DisplayOf(host.Scope())->Class());
    EXPECT_EQ(SCOPE_FLAG_ROLLING, SCOPE_GetFlags(host.Scope()));
    // With the rolling bit still set, adding the persistent bit in this mode does not change the
    // class.
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_OR, SCOPE_FLAG_PERSISTENT);
    EXPECT_EQ(DisplayClass::Rolling, DisplayOf(host.Scope())->Class());
}

TEST(ScopeFlags, ZoomAreaAloneSendsNoLayoutChangeButOverlapDoes)
{
    CScopeHost host;
    host.ClearNotifications();
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA);
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_ANDNOT, SCOPE_FLAG_ZOOM_AREA);
    // Neither setting nor clearing the zoom area bit counts as a layout change.
    EXPECT_EQ(0, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_OR, SCOPE_FLAG_OVERLAP);
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    // The zoom area bit does not hold the notification back when another bit changes in the same
    // call. The count goes from 1 to 2, as it is not cleared in between.
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_XOR, SCOPE_FLAG_ZOOM_AREA | SCOPE_FLAG_CLIP);
    EXPECT_EQ(2, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
}

TEST(ScopeFlags, ChangeModeToTheSameModeKeepsTheObjectAndDropsZoomArea)
{
    CScopeHost host;
    CScopeDisplay* display = DisplayOf(host.Scope());
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA | SCOPE_FLAG_CLIP);
    host.ClearNotifications();
    // The host starts in mode 0, so this asks for the mode it already has: the object stays, but
    // the zoom area bit is still removed from the flags.
    EXPECT_TRUE(SCOPE_ChangeMode(host.Scope(), 0));
    EXPECT_EQ(display, DisplayOf(host.Scope()));
    EXPECT_EQ(SCOPE_FLAG_CLIP, SCOPE_GetFlags(host.Scope()));
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_CLEARED));   // the counters were reset
}

TEST(ScopeFlags, ChangeModeReplacesTheObjectWithoutZoomArea)
{
    CScopeHost host;
    SCOPE_SetColor(host.Scope(), SCOPE_COLOR_GRIDS, 0x00FF00);
    SCOPE_SetFlags(host.Scope(), SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA | SCOPE_FLAG_NO_VGRID);
    SCOPE_SetNonVisibleFlags(host.Scope(), SCOPE_OP_SET, 0x30);
    // A mode of 5 is accepted and reads back as SCOPE_MODE_SWEEP.
    EXPECT_TRUE(SCOPE_ChangeMode(host.Scope(), 5));
    EXPECT_EQ(SCOPE_MODE_SWEEP, SCOPE_GetMode(host.Scope()));
    EXPECT_EQ(DisplayClass::Sweep, DisplayOf(host.Scope())->Class());
    // Only the zoom area bit is lost with the old object. The other flag, the non-visible word and
    // the grid colour are carried over to the new one.
    EXPECT_EQ(SCOPE_FLAG_NO_VGRID, SCOPE_GetFlags(host.Scope()));
    EXPECT_EQ(0x30u, SCOPE_GetNonVisibleFlags(host.Scope()));
    EXPECT_EQ(0x00FF00u, SCOPE_GetColor(host.Scope(), SCOPE_COLOR_GRIDS));
    EXPECT_TRUE(SCOPE_ChangeMode(host.Scope(), 0));
    EXPECT_EQ(DisplayClass::Continuous, DisplayOf(host.Scope())->Class());
}

TEST(ScopeFlags, ChildControlsFollowTheirFlags)
{
    CScopeHost host;
    HWND scope = host.Scope();
    const SCOPE_Trace trace = MakeTrace("y");   // the Y spinner sits beside a pane
    ASSERT_TRUE(SCOPE_SetTraces(scope, &trace, 1));
    struct Case {
        UINT flags;
        int mode;
        bool vScroll, hScroll, ySpinner, xSpinner;
    };
    // The first two rows differ only in the mode: the horizontal scroll bar belongs to mode 1. In
    // the fourth row it is the missing X axis that takes the X spinner away, while the last row
    // hides that spinner by its own flag.
    const Case cases[] = {
        {0, 0, true, false, true, true},
        {0, 1, true, true, true, true},
        {SCOPE_FLAG_NO_VSCROLL | SCOPE_FLAG_NO_HSCROLL, 1, false, false, true, true},
        {SCOPE_FLAG_HIDE_Y_SPINNER | SCOPE_FLAG_NO_XAXIS, 1, true, true, false, false},
        {SCOPE_FLAG_NO_XSPINNER, 0, true, false, true, false},
    };
    for (const Case& c : cases) {
        // The mode is changed before the flags are set, and SET overwrites the whole word, so
        // nothing from the previous row is left when the children are checked. Their ids are 1 and
        // 2 for the vertical and horizontal scroll bars, 3 and 4 for the Y and X spinners.
        SCOPE_ChangeMode(scope, c.mode);
        SCOPE_SetFlags(scope, SCOPE_OP_SET, c.flags);
        EXPECT_EQ(c.vScroll, IsShown(scope, 1)) << c.flags;
        EXPECT_EQ(c.hScroll, IsShown(scope, 2)) << c.flags;
        EXPECT_EQ(c.ySpinner, IsShown(scope, 3)) << c.flags;
        EXPECT_EQ(c.xSpinner, IsShown(scope, 4)) << c.flags;
    }
    // The "#" button: only with overlapping traces and room beside the data area. Without
    // traces (no name strip) the Y axis can shrink to a border.
    ASSERT_TRUE(SCOPE_SetTraces(scope, NULL, 0));
    SCOPE_SetFlags(scope, SCOPE_OP_SET, 0);
    EXPECT_FALSE(IsShown(scope, 5));
    SCOPE_SetFlags(scope, SCOPE_OP_SET, SCOPE_FLAG_OVERLAP);
    EXPECT_TRUE(IsShown(scope, 5));
    // The overlap flag is still set here; the button goes only because a Y axis of width 0 leaves
    // it no room.
    SCOPE_SetYAxisWidth(scope, 0);
    EXPECT_FALSE(IsShown(scope, 5));
}
