// A stand-in acquisition program for the telegraph tests. It opens top-level windows (broadcasts
// do not reach message-only windows), sends the telegraph messages as a test tells it, and
// appends every WM_COPYDATA it receives to a record file, byte for byte.
//   telegraph_client.exe <record file> <done event name> <server window> <window count>
// On start it writes its windows' handles, one a line, to "<record file>.windows" and sets the
// done event. A hang ends early when the event "<done event name>Release" is set; the event
// "<done event name>Resumed" is set when a hang has ended. A test drives it by posting kAction to one of its windows (wParam the action,
// lParam passed on as given); the done event is set when the action has been carried out.
// Record: per packet the window's index (4 bytes), dwData (8), the sender (8), cbData (4), data;
// a reconnect message is recorded with wParam as dwData, lParam as the sender and cbData ~0.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "TelegraphClientActions.h"

namespace {

const char* g_recordPath;
HANDLE g_done;
HWND g_server;
HWND g_windows[kMaxClientWindows];
int g_windowCount;
DWORD g_slowMs;
DWORD g_hangMs;
HANDLE g_release;
HANDLE g_resumed;

int WindowIndex(HWND window)
{
    for (int i = 0; i < g_windowCount; ++i)
        if (g_windows[i] == window)
            return i;
    return -1;
}

void Record(HWND window, WPARAM sender, const COPYDATASTRUCT* packet)
{
    FILE* file = fopen(g_recordPath, "ab");
    if (file == NULL)
        return;
    int32_t index = WindowIndex(window);
    uint64_t id = (uint64_t)packet->dwData;
    uint64_t from = (uint64_t)sender;
    uint32_t size = packet->cbData;
    fwrite(&index, sizeof index, 1, file);
    fwrite(&id, sizeof id, 1, file);
    fwrite(&from, sizeof from, 1, file);
    fwrite(&size, sizeof size, 1, file);
    if (size != kReconnectMarker && size != 0 && packet->lpData != NULL)
        fwrite(packet->lpData, 1, size, file);
    fclose(file);
}

void Act(HWND window, WPARAM action, LPARAM argument)
{
    static const UINT open = RegisterWindowMessageA("CorvaneTelegraphOpenMsg");
    static const UINT close = RegisterWindowMessageA("CorvaneTelegraphCloseMsg");
    static const UINT request = RegisterWindowMessageA("CorvaneTelegraphRequestMsg");
    static const UINT scan = RegisterWindowMessageA("CorvaneTelegraphScanMsg");
    DWORD_PTR result = 0;
    switch (action) {
    case kScan:
        SendMessageA(g_server, scan, (WPARAM)window, 0);
        break;
    case kScanBroadcast:
        SendMessageTimeoutA(HWND_BROADCAST, scan, (WPARAM)window, 0, SMTO_ABORTIFHUNG, 5000,
                            &result);
        break;
    case kOpen:
        SendMessageA(g_server, open, (WPARAM)window, argument);
        break;
    case kClose:
        SendMessageA(g_server, close, (WPARAM)window, argument);
        break;
    case kRequest:
        SendMessageA(g_server, request, (WPARAM)window, argument);
        break;
    case kDestroy:
        DestroyWindow(window);
        break;
    case kHang:
        g_hangMs = (DWORD)argument;
        break;
    case kSlow:
        g_slowMs = (DWORD)argument;
        break;
    case kServer:
        g_server = (HWND)argument;
        break;
    }
}

LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT reconnect = RegisterWindowMessageA("CorvaneTelegraphReconnectMsg");
    if (message == reconnect) {
        COPYDATASTRUCT marker = {(ULONG_PTR)wParam, kReconnectMarker, NULL};
        Record(window, (WPARAM)lParam, &marker);
        return 0;
    }
    switch (message) {
    case WM_COPYDATA:
        Record(window, wParam, (const COPYDATASTRUCT*)lParam);
        if (g_slowMs != 0)
            Sleep(g_slowMs);
        return TRUE;
    case kAction:
        Act(window, wParam, lParam);
        SetEvent(g_done);
        if (g_hangMs != 0) {
            // Stops pumping: the server's sends to any of these windows wait meanwhile.
            DWORD ms = g_hangMs;
            g_hangMs = 0;
            WaitForSingleObject(g_release, ms);
            SetEvent(g_resumed);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    g_recordPath = argv[1];
    g_done = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    char name[128];
    snprintf(name, sizeof name, "%sRelease", argv[2]);
    g_release = OpenEventA(SYNCHRONIZE, FALSE, name);
    snprintf(name, sizeof name, "%sResumed", argv[2]);
    g_resumed = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
    g_server = (HWND)(uintptr_t)strtoull(argv[3], NULL, 16);
    g_windowCount = atoi(argv[4]);
    if (g_done == NULL || g_release == NULL || g_resumed == NULL || g_windowCount < 1 || g_windowCount > kMaxClientWindows)
        return 3;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ClientProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "TelegraphTestClient";
    if (!RegisterClassA(&windowClass))
        return 4;
    char windowsPath[MAX_PATH];
    snprintf(windowsPath, sizeof windowsPath, "%s.windows", g_recordPath);
    FILE* list = fopen(windowsPath, "w");
    if (list == NULL)
        return 5;
    for (int i = 0; i < g_windowCount; ++i) {
        g_windows[i] = CreateWindowA("TelegraphTestClient", "Telegraph client",
                                     WS_OVERLAPPEDWINDOW, 0, 0, 100, 50, NULL, NULL,
                                     windowClass.hInstance, NULL);
        if (g_windows[i] == NULL)
            return 6;
        fprintf(list, "%llx\n", (unsigned long long)(uintptr_t)g_windows[i]);
    }
    fclose(list);
    SetEvent(g_done);

    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
