// A real drag of the sweep scroll bar's thumb while a redraw is costly (25 sweeps per run, erased
// per run): the thumb follows alone, the release moves the view and tells the host.
#include <gtest/gtest.h>

#include <functional>

#include "KeyboardRig.h"

namespace {

// Steps of the drag, taken from a thread timer inside the scroll bar's tracking loop. The loop
// returns only on the release, so the timer also gives up (and releases) after kGiveUpMs: a
// failure, not a hang.
struct ThumbDrag {
    enum { kGiveUpMs = 20000 };
    HWND bar;
    POINT to;
    int startPosition;
    int step = 0;  // 0 pressed, 1 moved, 2 released after the thumb moved, 3 released after giving up
    DWORD began = GetTickCount();
    std::function<void()> whileDragged;

    static ThumbDrag* s_drag;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ThumbDrag& d = *s_drag;
        if (d.step >= 2)
            return;
        if (GetTickCount() - d.began > kGiveUpMs) {
            SendMouseAt(d.bar, d.to.x, d.to.y, MOUSEEVENTF_LEFTUP);
            d.step = 3;
        } else if (d.step == 0 && GetCapture() == d.bar) {
            SendMouseAt(d.bar, d.to.x, d.to.y, 0);
            d.step = 1;
        } else if (d.step == 1 && GetScrollPos(d.bar, SB_CTL) != d.startPosition) {
            d.whileDragged();
            SendMouseAt(d.bar, d.to.x, d.to.y, MOUSEEVENTF_LEFTUP);
            d.step = 2;
        } else if (d.step == 1) {
            // A late echo of the press's point can put the pointer back on the thumb's start:
            // the move again.
            SendMouseAt(d.bar, d.to.x, d.to.y, 0);
        }
    }
};
ThumbDrag* ThumbDrag::s_drag = NULL;

}  // namespace

TEST(ScrollThumb, CostlyRedrawMovesOnlyTheThumbUntilTheRelease)
{
    KeyboardRig rig;
    ASSERT_TRUE(SCOPE_SetSweepsPerRun(rig.scope, 25));
    ASSERT_TRUE(SCOPE_SetEraseStrategy(rig.scope, SCOPE_ERASE_RUN));
    ASSERT_TRUE(SCOPE_SetDisplayLimits(rig.scope, 0.0f, 200.0f, NULL));
    SetForegroundWindow(rig.host.Window());
    HWND bar = rig.Display()->GetChild(CScopeDisplay::ID_HSCROLL);
    SCROLLBARINFO info = {sizeof(info)};
    ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &info));
    POINT thumb = {info.rcScrollBar.left + (info.xyThumbTop + info.xyThumbBottom) / 2,
                   (info.rcScrollBar.top + info.rcScrollBar.bottom) / 2};
    ScreenToClient(bar, &thumb);
    MouseMoveTo(bar, thumb.x, thumb.y);
    rig.Clear();

    float draggedMin = -1.0f, draggedMax = -1.0f;
    int notifiedWhileDragged = -1;
    ThumbDrag drag = {bar, {thumb.x + 100, thumb.y}, GetScrollPos(bar, SB_CTL)};
    drag.whileDragged = [&] {
        rig.GetLimits(&draggedMin, &draggedMax);
        notifiedWhileDragged = rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED);
    };
    ThumbDrag::s_drag = &drag;
    const UINT_PTR timer = SetTimer(NULL, 0, 20, ThumbDrag::OnTimer);
    SendMouseAt(bar, thumb.x, thumb.y, MOUSEEVENTF_LEFTDOWN);
    const bool done = PumpUntil([&] { return drag.step >= 2 && GetCapture() != bar; }, ThumbDrag::kGiveUpMs);
    KillTimer(NULL, timer);
    ThumbDrag::s_drag = NULL;
    ASSERT_TRUE(done) << "the press began no tracking";
    ASSERT_EQ(drag.step, 2) << "the thumb did not follow the pointer";

    EXPECT_EQ(0.0f, draggedMin);
    EXPECT_EQ(0, notifiedWhileDragged);
    float xMin = 0.0f, xMax = 0.0f;
    rig.GetLimits(&xMin, &xMax);
    EXPECT_GT(xMin, 0.0f);
    EXPECT_NEAR(200.0f, xMax - xMin, 0.01f);
    // The view starts where the thumb was let go: position x (span / 20).
    EXPECT_NEAR(GetScrollPos(bar, SB_CTL) * 10.0f, xMin, 0.01f);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}
