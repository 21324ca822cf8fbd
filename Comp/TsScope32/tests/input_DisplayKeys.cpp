// Real keys on the focused display: digits select cursors, Shift moves five pixels, the keypad's
// digits with Num Lock on act as the cursor keys, and keys the display does not take reach the
// host.
#include <gtest/gtest.h>

#include "KeyboardRig.h"
#include "WindowUtil.h"

namespace {

struct FocusedRig : KeyboardRig {
    FocusedRig()
    {
        SetForegroundWindow(host.Window());
        SetFocus(scope);
        PumpMessages();
        Clear();
    }
    // Pumps until the host got `count` notifications.
    bool WaitForNotifications(size_t count) const
    {
        return PumpUntil([&] { return host.Notifications().size() >= count; });
    }
};

}  // namespace

TEST(DisplayKeysInput, DigitsSelectCursorsAndShiftMovesFivePixels)
{
    FocusedRig rig;
    ASSERT_EQ(rig.scope, GetFocus());
    KeyPress('3');
    KeyPress('3');
    ASSERT_TRUE(PumpUntil([&] { return rig.host.StatusTexts().size() == 2; }));
    EXPECT_EQ(5, rig.Cursors().GetSelected());

    const int x = rig.Pixel(rig.Cursors().GetPosition(5));
    KeyInput(VK_SHIFT, true);
    KeyPress(VK_RIGHT);
    KeyInput(VK_SHIFT, false);
    ASSERT_TRUE(rig.WaitForNotifications(1));
    EXPECT_EQ(SCOPE_NOTIFY_CURSOR_MOVED + 5, rig.host.Notifications()[0].code);
    EXPECT_EQ(rig.SequenceAt(x + 5), rig.host.Notifications()[0].value);
    EXPECT_EQ(rig.SequenceAt(x + 5), rig.Cursors().GetPosition(5));
}

// With Num Lock on, keypad 8 proposes the threshold a row up and keypad 3 pages the vertical bar.
TEST(DisplayKeysInput, KeypadDigitsWithNumLockActAsCursorKeys)
{
    FocusedRig rig;
    ASSERT_EQ(rig.scope, GetFocus());
    const bool numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    TSU_SetNumLock(1);
    PumpMessages();
    rig.Clear();
    const CTracePane& event = *rig.Display()->Panes().GetPane(0);
    const int row = event.Axis().WorldToPixel(0.0);
    KeyPress(VK_NUMPAD8);
    ASSERT_TRUE(rig.WaitForNotifications(1));
    EXPECT_EQ(SCOPE_NOTIFY_THRESHOLD_SET, rig.host.Notifications()[0].code);
    EXPECT_EQ(row - 1, event.Axis().WorldToPixel(rig.host.Notifications()[0].floatValue));
    KeyPress(VK_NUMPAD3);
    ASSERT_TRUE(rig.WaitForNotifications(2));
    TSU_SetNumLock(numLock ? 1 : 0x100);
    PumpMessages();
    EXPECT_EQ(SCOPE_NOTIFY_SCALE_CHANGED, rig.host.Notifications()[1].code);
    EXPECT_LT(event.GetYTop(), 10.0f);
}

TEST(DisplayKeysInput, OtherKeysReachTheHostDownAndUp)
{
    FocusedRig rig;
    ASSERT_EQ(rig.scope, GetFocus());
    KeyPress('Q');
    KeyPress(VK_F5);
    ASSERT_TRUE(PumpUntil([&] { return rig.HostKeys().size() >= 4; }));
    const std::vector<HostKey>& keys = rig.HostKeys();
    const UINT expected[] = {'Q', 'Q', VK_F5, VK_F5};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i], keys[i].key);
        EXPECT_EQ(i % 2 ? (UINT)WM_KEYUP : (UINT)WM_KEYDOWN, keys[i].message);
        EXPECT_EQ(MapVirtualKeyA(expected[i], MAPVK_VK_TO_VSC), (UINT)(keys[i].data >> 16) & 0xFF);
    }
    EXPECT_TRUE(rig.host.Notifications().empty());
}
