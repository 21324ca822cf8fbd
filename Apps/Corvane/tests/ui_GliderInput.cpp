// The glider under real input: a drag with the hidden cursor, a drag that loses the mouse to a
// box, and the popup menu of a real right click.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ControlsHost.h"
#include "MessageBoxWatcher.h"
#include "resource.h"

namespace {

bool CursorShowing()
{
    CURSORINFO info = {sizeof info};
    GetCursorInfo(&info);
    return (info.flags & CURSOR_SHOWING) != 0;
}

POINT CursorPos()
{
    POINT point;
    GetCursorPos(&point);
    return point;
}

class GliderInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Open());
        GliderFormat format = TestGliderFormat();
        HCURSOR cursor = LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_GLIDER_CURSOR));
        m_host.m_gliderA.Init(-100, 100, -100, 100, &format, cursor);
        m_host.m_gliderA.SetPos(0, FALSE);
        m_origin = CentreOf(m_host.m_gliderA);
        MoveMouseTo(m_host, m_origin);
    }
    void TearDown() override
    {
        if (m_host.m_gliderA.IsDragging())
            MouseButton(m_host, CursorPos(), MOUSEEVENTF_LEFTUP);
    }
    // Moves the pointer up from where it is now: the drag timer may have pulled it back.
    void Up(int pixels)
    {
        POINT now = CursorPos();
        MoveMouseTo(m_host, {now.x, now.y - pixels});
    }

    CControlsHost m_host{nullptr};
    POINT m_origin = {};
};

TEST_F(GliderInput, DragStepsOncePerThresholdWithTheCursorHidden)
{
    MouseButton(m_host, m_origin, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(m_host.m_gliderA.IsDragging());
    EXPECT_FALSE(CursorShowing());
    int start = m_host.m_gliderA.GetPos();
    // Wine echoes pointer moves (the new point, the previous one, the new one again), so only
    // the net steps of a real move are exact; the accumulator's pixels are tested by message.
    // The echo can come after the host has gone quiet: wait for the step. Now and then the new
    // point does not come again before the drag timer pulls the cursor back, and the glider has
    // seen the way up and back down, a step and its undoing: the move is then made once more.
    const POINT above = {m_origin.x, m_origin.y - 12};
    MoveMouseTo(m_host, above);
    DWORD moved = GetTickCount();
    EXPECT_TRUE(PumpUntil(m_host, [&] {
        if (m_host.m_gliderA.GetPos() != start)
            return true;
        if (GetTickCount() - moved >= 1000) {
            SendPointer(above);
            moved = GetTickCount();
        }
        return false;
    }, 5000));
    EXPECT_EQ(m_host.m_gliderA.GetPos(), start + 1) << "12 px make one step";
    // The drag timer brings the hidden cursor back to where the drag began, which steps nothing.
    EXPECT_TRUE(PumpUntil(m_host, [&] {
        POINT now = CursorPos();
        return now.x == m_origin.x && now.y == m_origin.y;
    }, 5000));
    EXPECT_EQ(m_host.m_gliderA.GetPos(), start + 1);
    MouseButton(m_host, m_origin, MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(m_host.m_gliderA.IsDragging());
    EXPECT_TRUE(CursorShowing());
    // The echo of the release's move can come late too, after one of the point before it.
    POINT now = CursorPos();
    PumpUntil(m_host, [&] {
        now = CursorPos();
        return now.x == m_origin.x && now.y == m_origin.y;
    }, 5000);
    EXPECT_EQ(now.x, m_origin.x);
    EXPECT_EQ(now.y, m_origin.y);
}

// A box that takes the mouse in the middle of a drag ends it: the cursor shows again and later
// moves step nothing.
TEST_F(GliderInput, BoxDuringADragEndsIt)
{
    MouseButton(m_host, m_origin, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(m_host.m_gliderA.IsDragging());
    CMessageBoxWatcher watcher;
    m_host.m_onTimer = [&] { MessageBoxA(m_host.m_hWnd, "A host box", "Host", MB_OK); };
    m_host.StartTimer(10);
    ASSERT_TRUE(PumpUntil(m_host, [&] { return !watcher.Seen().empty(); }));
    PumpQuiet(m_host);
    EXPECT_FALSE(m_host.m_gliderA.IsDragging());
    EXPECT_TRUE(CursorShowing());
    int position = m_host.m_gliderA.GetPos();
    Up(30);
    Up(30);
    EXPECT_EQ(m_host.m_gliderA.GetPos(), position);
    MouseButton(m_host, CursorPos(), MOUSEEVENTF_LEFTUP);
}

TEST_F(GliderInput, RightClickOpensTheMenu)
{
    std::atomic<bool> seen(false);
    std::atomic<bool> stop(false);
    DWORD thread = GetCurrentThreadId();
    // The menu runs its own loop on this thread; a helper closes it with Escape.
    std::thread closer([&] {
        for (int i = 0; i < 250 && !stop; ++i) {
            HWND menu = FindWindowA("#32768", NULL);
            if (menu != NULL && IsWindowVisible(menu) && GetWindowThreadProcessId(menu, NULL) == thread) {
                seen = true;
                INPUT key[2] = {};
                key[0].type = key[1].type = INPUT_KEYBOARD;
                key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
                key[1].ki.dwFlags = KEYEVENTF_KEYUP;
                SendInput(2, key, sizeof(INPUT));
                return;
            }
            Sleep(20);
        }
    });
    MouseButton(m_host, m_origin, MOUSEEVENTF_RIGHTDOWN);
    MouseButton(m_host, m_origin, MOUSEEVENTF_RIGHTUP);
    stop = true;
    closer.join();
    EXPECT_TRUE(seen);
    ASSERT_NE(m_host.m_gliderA.GetMenu(), nullptr);
    EXPECT_EQ(GetMenuItemCount(m_host.m_gliderA.GetMenu()), 5) << "the sensitivity menu";
}

}  // namespace
