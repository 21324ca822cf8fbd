// A process that is not the monitor's starter naming its own window as the monitor's client:
//   qm417scope_stranger <monitor main thread> <event name>
// It posts "Corvane417ScopeClientHwnd" with its window to the thread, sets the event, and counts
// the "Corvane417ScopeClose" notices its window receives until its quit message; the count is its
// exit code (100 and up: it could not do its part).
#include <windows.h>

#include <stdlib.h>

namespace {

LONG g_notices = 0;
UINT g_closeMessage = 0;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_closeMessage) {
        ++g_notices;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc != 3)
        return 100;
    g_closeMessage = RegisterWindowMessageA("Corvane417ScopeClose");
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "QM417ScopeStranger";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA(windowClass.lpszClassName, "Stranger", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                                NULL, instance, NULL);
    const DWORD thread = strtoul(__argv[1], NULL, 10);
    if (window == NULL ||
        !PostThreadMessageA(thread, RegisterWindowMessageA("Corvane417ScopeClientHwnd"), (WPARAM)window, 0))
        return 101;
    HANDLE posted = OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[2]);
    if (posted == NULL)
        return 102;
    SetEvent(posted);
    CloseHandle(posted);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    DestroyWindow(window);
    return g_notices;
}
