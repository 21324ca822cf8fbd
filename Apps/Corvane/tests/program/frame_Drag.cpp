// The tests' frame drag itself, against a window whose thread is slow with each mouse move, as
// a program's is on a loaded machine: the drag must still end where it was sent.
#include <gtest/gtest.h>

#include <windows.h>

#include "ProgramInput.h"

namespace {

// Each mouse move the window's thread takes keeps it busy this long before the move is done.
DWORD g_moveMs = 0;

LRESULT CALLBACK SlowMouseHook(int code, WPARAM message, LPARAM info)
{
    if (code >= 0 && message == WM_MOUSEMOVE)
        Sleep(g_moveMs);
    return CallNextHookEx(NULL, code, message, info);
}

// A sizable top-level window on a thread of its own, with a mouse hook that makes each move slow.
class CSlowWindow
{
public:
    explicit CSlowWindow(DWORD moveMs)
    {
        g_moveMs = moveMs;
        m_ready = CreateEventA(NULL, TRUE, FALSE, NULL);
        m_thread = CreateThread(NULL, 0, Run, this, 0, &m_threadId);
        WaitForSingleObject(m_ready, 10000);
    }
    ~CSlowWindow()
    {
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, 10000);
        CloseHandle(m_thread);
        CloseHandle(m_ready);
    }
    HWND Handle() const { return m_window; }

private:
    static DWORD WINAPI Run(void* self)
    {
        return static_cast<CSlowWindow*>(self)->Loop();
    }
    DWORD Loop()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = "TestSlowDragWindow";
        RegisterClassA(&windowClass);
        m_window = CreateWindowA(windowClass.lpszClassName, "Slow", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 100, 100, 400, 300, NULL, NULL, windowClass.hInstance, NULL);
        HHOOK hook = SetWindowsHookExA(WH_MOUSE, SlowMouseHook, NULL, GetCurrentThreadId());
        SetEvent(m_ready);
        MSG message;
        while (GetMessageA(&message, NULL, 0, 0) > 0)
            DispatchMessageA(&message);
        UnhookWindowsHookEx(hook);
        DestroyWindow(m_window);
        return 0;
    }

    HANDLE m_ready = NULL;
    HANDLE m_thread = NULL;
    DWORD m_threadId = 0;
    HWND m_window = NULL;
};

int Width(HWND window)
{
    const RECT rect = ScreenRect(window);
    return rect.right - rect.left;
}

TEST(FrameDrag, EndsAtTheLastPointWhenTheWindowsThreadIsSlowWithEachMove)
{
    // 50 ms a move against the drag's 30 ms a step: a move arrives while the one before is
    // still being taken. Before the drag waited for the thread, each such drag ended a step short.
    CSlowWindow window(50);
    ASSERT_NE(nullptr, window.Handle());
    ASSERT_TRUE(BringToFront(window.Handle()));
    const RECT before = ScreenRect(window.Handle());
    const POINT from = {before.right - 2, (before.top + before.bottom) / 2};
    ASSERT_EQ(window.Handle(), WindowFromPoint(from)) << "the right edge is the window's frame";
    DragScreenPoint(from, {from.x - 100, from.y});
    ParkPointer();
    const int width = before.right - before.left - 100;
    EXPECT_TRUE(WaitUntil([&] { return Width(window.Handle()) == width; }, 5000))
        << "width " << Width(window.Handle()) << ", expected " << width;
}

}  // namespace
