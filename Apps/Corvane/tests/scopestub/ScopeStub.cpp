// A stand-in for the scope monitor program, for the scope-link tests: copied as QM417Scope.exe
// into a scratch folder, it logs what it was started with and the link messages it receives, to
// scope-log.txt beside itself.
//
// Environment (inherited from the test):
//   SCOPE_STUB_WAIT_EVENT the name of an event to wait for (a minute at most) after the message
//                         queue exists, before the message loop (logged as "running" when it
//                         begins): a start-up that hangs until the test lets it go on
//   SCOPE_STUB_HANDLE     a handle value of the parent: logs whether it is valid here
//   SCOPE_STUB_DIALOG     as if a dialog of its own were open: its window is shown, close
//                         requests are only logged ("close-request ignored"), and a WM_CLOSE to
//                         the window is logged as "window closed" and ends the stub
// It logs "thread <id>" (decimal) once its queue exists: the thread to post WM_APP to.
// Thread messages:
//   "Corvane417ScopeClientHwnd"    logged as "client <wParam in hex>"
//   "Corvane417ScopeCloseRequest"  logged as "close-request"; the stub ends
//   WM_APP                         the user closed the window: posts "Corvane417ScopeClose" to
//                                  the client window, logs "closed" and ends
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

namespace {

char g_log[MAX_PATH];

void Log(const char* format, ...)
{
    FILE* file = fopen(g_log, "a");
    if (file == NULL)
        return;
    va_list args;
    va_start(args, format);
    vfprintf(file, format, args);
    va_end(args);
    fputc('\n', file);
    fclose(file);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    GetModuleFileNameA(NULL, g_log, sizeof g_log);
    char* slash = strrchr(g_log, '\\');
    lstrcpyA(slash ? slash + 1 : g_log, "scope-log.txt");

    Log("cmdline %s", GetCommandLineA());
    Log("argc %d", __argc);
    for (int i = 0; i < __argc; ++i)
        Log("argv[%d] %s", i, __argv[i]);
    if (const char* handle = getenv("SCOPE_STUB_HANDLE")) {
        DWORD flags = 0;
        HANDLE value = (HANDLE)(ULONG_PTR)_strtoui64(handle, NULL, 16);
        Log("handle %s", GetHandleInformation(value, &flags) ? "valid" : "invalid");
    }
    // A window gives the thread its message queue, as the scope's dialog does, without
    // waiting for input: the program is not idle until its message loop runs.
    const bool dialog = getenv("SCOPE_STUB_DIALOG") != NULL;
    HWND window = CreateWindowA("STATIC", "scope stub", dialog ? WS_POPUP | WS_VISIBLE : 0, 0, 0,
                                dialog ? 50 : 0, dialog ? 50 : 0, NULL, NULL, NULL, NULL);
    Log("thread %lu", GetCurrentThreadId());
    if (const char* name = getenv("SCOPE_STUB_WAIT_EVENT")) {
        if (HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, name)) {
            WaitForSingleObject(go, 60000);
            CloseHandle(go);
        }
    }

    const UINT clientHwnd = RegisterWindowMessageA("Corvane417ScopeClientHwnd");
    const UINT closeRequest = RegisterWindowMessageA("Corvane417ScopeCloseRequest");
    const UINT closed = RegisterWindowMessageA("Corvane417ScopeClose");
    HWND client = NULL;
    MSG msg;
    Log("running");
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (msg.message == clientHwnd) {
            client = (HWND)msg.wParam;
            Log("client %llx", (unsigned long long)msg.wParam);
        } else if (msg.message == closeRequest && dialog) {
            Log("close-request ignored");
        } else if (msg.message == closeRequest) {
            Log("close-request");
            break;
        } else if (msg.message == WM_CLOSE && msg.hwnd == window) {
            Log("window closed");
            break;
        } else if (msg.message == WM_APP) {
            PostMessageA(client, closed, 0, 0);
            Log("closed");
            break;
        } else {
            // A shown window must paint: an undispatched WM_PAINT comes back at once, so the
            // program would spin and never be idle.
            DispatchMessageA(&msg);
        }
    }
    DestroyWindow(window);
    return 0;
}
