/*
 * Gives tests real windows whose messages they can watch, and runs the message loop on the calling
 * thread. A window starts out with DefWindowProcA; once created it gets its holder stored as a
 * property and Proc as its procedure, and Proc looks the holder up to offer it the message. The
 * pump functions deliver what is queued meanwhile.
 */
#include "WindowTestSupport.h"

namespace {
const char kDefaultClass[] = "TsUtilTestWindow";

void RegisterClassOnce(const char* name)
{
    WNDCLASSA windowClass = {};
    if (GetClassInfoA(GetModuleHandleA(NULL), name, &windowClass))
        return;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursorA(NULL, (const char*)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}
}  // namespace

TestWindow::TestWindow(DWORD style, int x, int y, int width, int height, HWND parent,
                       Handler handler, const char* className)
    : m_window(NULL), m_handler(std::move(handler))
{
    const char* name = className ? className : kDefaultClass;
    RegisterClassOnce(name);
    m_window = CreateWindowExA(0, name, "test", style, x, y, width, height, parent, NULL,
                               GetModuleHandleA(NULL), NULL);
    if (m_window != NULL) {
        // The property goes in before Proc, so Proc finds the holder from its first message on.
        SetPropA(m_window, "TsTestWindow", this);
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, (LONG_PTR)Proc);
    }
}

TestWindow::~TestWindow()
{
    if (m_window != NULL && IsWindow(m_window)) {
        // Detaching first keeps the handler from running inside DestroyWindow, when objects it
        // captured may be gone.
        RemovePropA(m_window, "TsTestWindow");
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, (LONG_PTR)DefWindowProcA);
        DestroyWindow(m_window);
    }
    PumpMessages();
}

LRESULT CALLBACK TestWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TestWindow* self = (TestWindow*)GetPropA(window, "TsTestWindow");
    LRESULT result = 0;
    if (self != NULL && self->m_handler && self->m_handler(window, message, wParam, lParam, &result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps to zero.
        if (GetTickCount() - start >= ms)
            return false;
        PumpMessages();
        // Wakes for input or after 20 ms, so a condition that no message announces is still
        // checked again.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}
