// The display's keys, sent through its window procedure with Shift and Ctrl shown held: cursor
// selection and moves, threshold and pretrigger proposals, the active trace, the Page keys'
// scroll bars, what goes on to the host, and the focus notifications.
#include <gtest/gtest.h>

#include "KeyboardRig.h"

namespace {

struct Press {
    UINT key;
    bool shift;
    bool ctrl;
};

void ShowHeld(bool shift, bool ctrl)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
}

// Key down and up with the modifiers held around them.
void Send(HWND window, const Press& press)
{
    ShowHeld(press.shift, press.ctrl);
    const LPARAM data = 1 | (MapVirtualKeyA(press.key, MAPVK_VK_TO_VSC) << 16);
    SendMessageA(window, WM_KEYDOWN, press.key, data);
    SendMessageA(window, WM_KEYUP, press.key, data | 0xC0000000);
    ShowHeld(false, false);
}

const Press RIGHT = {VK_RIGHT, false, false};

}  // namespace

TEST(DisplayKeys, DigitsSelectAPairsCursorsInTurnAndZeroHidesAndShowsThemAll)
{
    KeyboardRig rig;
    const struct {
        UINT key;
        int selected;
    } steps[] = {{'3', 4}, {'3', 5}, {'3', 4}, {'B', 16}, {'B', 17}, {'1', 0}};
    for (const auto& s : steps) {
        Send(rig.scope, {s.key, false, false});
        EXPECT_TRUE(rig.Cursors().IsSelected());
        EXPECT_EQ(s.selected, rig.Cursors().GetSelected());
    }
    EXPECT_EQ(6u, rig.host.StatusTexts().size());
    EXPECT_NE(std::string::npos, rig.host.StatusTexts()[1].find("Right Cursor"));

    const UINT shown = 0x14;
    SCOPE_SetCursorsShowState(rig.scope, shown);
    Send(rig.scope, {'0', false, false});
    EXPECT_EQ(0u, SCOPE_GetCursorsShowState(rig.scope));
    Send(rig.scope, {'0', false, false});
    EXPECT_EQ(shown, SCOPE_GetCursorsShowState(rig.scope));
    EXPECT_TRUE(rig.HostKeys().empty());
    EXPECT_TRUE(rig.host.Notifications().empty());
}

// Pixel moves apply at once and tell the host; Ctrl moves are proposals in sequences; a locked
// pair moves the partner first, or not at all when either cursor would leave the visible range.
TEST(DisplayKeys, ArrowsMoveTheSelectedCursor)
{
    KeyboardRig probe;
    const int px100 = probe.Pixel(100), px200 = probe.Pixel(200), px300 = probe.Pixel(300);
    const struct {
        const char* name;
        int selected;
        Press press;
        bool partnerAtEdge;
        std::vector<std::pair<int, LPARAM>> moves;   // cursor, position
        int position;                                 // of the selected cursor afterwards
    } cases[] = {
        {"one pixel", 4, RIGHT, false, {{4, probe.SequenceAt(px300 + 1)}}, probe.SequenceAt(px300 + 1)},
        {"five pixels", 4, {VK_RIGHT, true, false}, false, {{4, probe.SequenceAt(px300 + 5)}},
         probe.SequenceAt(px300 + 5)},
        {"left", 4, {VK_LEFT, false, false}, false, {{4, probe.SequenceAt(px300 - 1)}}, probe.SequenceAt(px300 - 1)},
        {"proposal", 4, {VK_RIGHT, false, true}, false, {{4, 301}}, 300},
        {"proposal of five", 4, {VK_LEFT, true, true}, false, {{4, 295}}, 300},
        {"locked pair", 2, RIGHT, false,
         {{3, probe.SequenceAt(px200 + 1)}, {2, probe.SequenceAt(px100 + 1)}}, probe.SequenceAt(px100 + 1)},
        {"locked proposal", 2, {VK_RIGHT, false, true}, false, {{3, 201}, {2, 101}}, 100},
        {"partner at the edge", 2, RIGHT, true, {}, 100},
        {"proposal with the partner at the edge", 2, {VK_RIGHT, false, true}, true, {}, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardRig rig;
        if (c.partnerAtEdge) {
            SCOPE_CursorLockToPartner(rig.scope, 2, FALSE);
            SCOPE_SetScopeCursor(rig.scope, 0, KeyboardRig::SWEEP, 3);
            SCOPE_CursorLockToPartner(rig.scope, 2, TRUE);
        }
        SCOPE_SetActiveCursor(rig.scope, c.selected);
        rig.Clear();
        Send(rig.scope, c.press);
        std::vector<std::pair<int, LPARAM>> moves;
        for (const ScopeNotification& n : rig.host.Notifications())
            moves.push_back({n.code - SCOPE_NOTIFY_CURSOR_MOVED, n.value});
        EXPECT_EQ(c.moves, moves);
        EXPECT_EQ(c.position, rig.Cursors().GetPosition(c.selected));
        EXPECT_TRUE(rig.HostKeys().empty());
    }
}

// A selection outside the cursors (which the host's export refuses) moves nothing.
TEST(DisplayKeys, ASelectionThatNamesNoCursorMovesNothing)
{
    KeyboardRig rig;
    rig.Cursors().Select(CScopeCursorSet::COUNT);
    rig.Clear();
    Send(rig.scope, RIGHT);
    EXPECT_TRUE(rig.host.Notifications().empty());
    EXPECT_TRUE(rig.host.StatusTexts().empty());
}

// Without a selected cursor the arrows propose a pretrigger (104) or a threshold (103) a step
// from the markers; the keypad's digits act as the arrows. The markers stay where they are.
TEST(DisplayKeys, ArrowsWithoutCursorProposeThresholdAndPretrigger)
{
    KeyboardRig probe;
    const int column = probe.Pixel(0);
    const CTracePane& event = *probe.Display()->Panes().GetPane(0);
    const int row = event.Axis().WorldToPixel(0.0);
    const struct {
        Press press;
        int code;
        int expected;   // pretrigger, or the threshold's row
    } cases[] = {
        {RIGHT, SCOPE_NOTIFY_PRETRIGGER_SET, probe.SequenceAt(column + 1)},
        {{VK_RIGHT, true, false}, SCOPE_NOTIFY_PRETRIGGER_SET, probe.SequenceAt(column + 5)},
        {{VK_RIGHT, false, true}, SCOPE_NOTIFY_PRETRIGGER_SET, 1},
        {{VK_LEFT, false, true}, SCOPE_NOTIFY_PRETRIGGER_SET, 0},
        {{VK_LEFT, false, false}, SCOPE_NOTIFY_PRETRIGGER_SET, 0},
        {{VK_NUMPAD6, false, false}, SCOPE_NOTIFY_PRETRIGGER_SET, probe.SequenceAt(column + 1)},
        {{VK_UP, false, false}, SCOPE_NOTIFY_THRESHOLD_SET, row - 1},
        {{VK_DOWN, true, false}, SCOPE_NOTIFY_THRESHOLD_SET, row + 5},
        {{VK_NUMPAD8, false, false}, SCOPE_NOTIFY_THRESHOLD_SET, row - 1},
        {{VK_NUMPAD2, false, false}, SCOPE_NOTIFY_THRESHOLD_SET, row + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press.key << " shift " << c.press.shift << " ctrl " << c.press.ctrl);
        KeyboardRig rig;
        Send(rig.scope, c.press);
        ASSERT_EQ(std::vector<int>{c.code}, rig.Codes());
        const ScopeNotification& n = rig.host.Notifications()[0];
        if (c.code == SCOPE_NOTIFY_PRETRIGGER_SET)
            EXPECT_EQ(c.expected, n.value);
        else
            EXPECT_EQ(c.expected, event.Axis().WorldToPixel(n.floatValue));
        EXPECT_TRUE(rig.HostKeys().empty());
    }
}

TEST(DisplayKeys, ShiftPageKeysChangeTheActiveTraceWithinTheVisibleOnes)
{
    KeyboardRig rig;
    const Press up = {VK_PRIOR, true, false}, down = {VK_NEXT, true, false};
    const struct {
        Press press;
        int active;
        bool notified;
    } steps[] = {{up, 0, false}, {down, 1, true}, {down, 2, true}, {down, 2, false}, {up, 1, true}};
    for (const auto& s : steps) {
        rig.Clear();
        Send(rig.scope, s.press);
        EXPECT_EQ(s.active, SCOPE_GetActiveTrace(rig.scope));
        EXPECT_EQ(s.notified ? 1 : 0, rig.host.Count(SCOPE_NOTIFY_ACTIVE_TRACE));
    }
    SCOPE_ShowTrace(rig.scope, 0, FALSE);
    SCOPE_ShowTrace(rig.scope, 1, FALSE);
    SCOPE_SetActiveTrace(rig.scope, 0, FALSE);
    rig.Clear();
    Send(rig.scope, down);
    EXPECT_EQ(0, SCOPE_GetActiveTrace(rig.scope));
    EXPECT_TRUE(rig.host.Notifications().empty());
    EXPECT_TRUE(rig.HostKeys().empty());
}

// Page Down reaches the vertical bar as its Down key (a line of the active trace, then the end
// of the scroll), with Ctrl the horizontal bar (the sweep moves on).
TEST(DisplayKeys, PageKeysScrollThroughTheBars)
{
    KeyboardRig rig;
    ASSERT_TRUE(SCOPE_SetDisplayLimits(rig.scope, 0.0f, 400.0f, NULL));
    rig.Clear();
    Send(rig.scope, {VK_NEXT, false, false});
    EXPECT_LT(rig.Display()->Panes().GetPane(0)->GetYTop(), 10.0f);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));

    rig.Clear();
    Send(rig.scope, {VK_NEXT, false, true});
    float xMin = 0.0f, xMax = 0.0f;
    rig.GetLimits(&xMin, &xMax);
    EXPECT_NEAR(20.0f, xMin, 0.01f);
    EXPECT_NEAR(420.0f, xMax, 0.01f);
    EXPECT_EQ(1, rig.host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
    EXPECT_TRUE(rig.HostKeys().empty());
}

// Esc ends zoom-area mode quietly and still reaches the host; other keys reach it down and up
// with their data; the display's own keys never do.
TEST(DisplayKeys, KeysTheDisplayDoesNotTakeGoOnToTheHost)
{
    KeyboardRig rig;
    SCOPE_SetFlags(rig.scope, SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA);
    rig.Clear();
    for (UINT key : {(UINT)VK_ESCAPE, (UINT)'Q', (UINT)VK_F5, (UINT)'3', (UINT)VK_LEFT, (UINT)VK_UP})
        Send(rig.scope, {key, false, false});
    EXPECT_EQ(0u, SCOPE_GetFlags(rig.scope) & SCOPE_FLAG_ZOOM_AREA);
    EXPECT_EQ(0, rig.host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    const std::vector<HostKey>& keys = rig.HostKeys();
    ASSERT_EQ(6u, keys.size());
    const UINT expected[] = {VK_ESCAPE, 'Q', VK_F5};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(expected[i / 2], keys[i].key);
        EXPECT_EQ(i % 2 ? (UINT)WM_KEYUP : (UINT)WM_KEYDOWN, keys[i].message);
        const LPARAM data = 1 | (MapVirtualKeyA(expected[i / 2], MAPVK_VK_TO_VSC) << 16);
        EXPECT_EQ(i % 2 ? data | 0xC0000000 : data, keys[i].data);
    }
}

TEST(DisplayKeys, FocusTellsTheHost)
{
    KeyboardRig rig;
    SCOPE_SetActiveTrace(rig.scope, 1, FALSE);
    SetFocus(rig.host.Window());
    rig.Clear();
    SetFocus(rig.scope);
    ASSERT_EQ((std::vector<int>{SCOPE_NOTIFY_ACTIVE_TRACE, SCOPE_NOTIFY_FOCUS}), rig.Codes());
    EXPECT_STREQ("t1", rig.host.Notifications()[0].trace.name);
    EXPECT_EQ((LPARAM)rig.scope, rig.host.Notifications()[1].value);
    rig.Clear();
    SetFocus(rig.host.Window());
    ASSERT_EQ(std::vector<int>{SCOPE_NOTIFY_FOCUS}, rig.Codes());
    EXPECT_EQ(0, rig.host.Notifications()[0].value);
}
