// A stand-in trace viewer for the tests: a window of the viewer's class and title that appends
// every WM_COPYDATA packet it receives to a record file (dwData as 8 bytes, cbData as 4 bytes,
// then the cbData bytes).
//   trace_viewer.exe <record file> <ready event name> [normal|hang|slow] [gate]
// hang: never pumps messages after the window exists. With a gate, a packet "<gate>:line N"
// is answered with the named event "<gate>-answered-N" set; slow holds that answer until the
// sender sets "<gate>-returned-N", which it does once its call for the line has returned.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

const char* g_recordPath;
bool g_slow;
std::string g_gate;

void Record(const COPYDATASTRUCT* packet)
{
    FILE* file = fopen(g_recordPath, "ab");
    if (file == NULL)
        return;
    uint64_t id = (uint64_t)packet->dwData;
    uint32_t size = packet->cbData;
    fwrite(&id, sizeof id, 1, file);
    fwrite(&size, sizeof size, 1, file);
    if (size != 0 && packet->lpData != NULL)
        fwrite(packet->lpData, 1, size, file);
    fclose(file);
}

// The event of a gated packet's line, or NULL: not gated, or the sender is gone.
HANDLE GateEvent(const COPYDATASTRUCT* packet, const char* stage)
{
    if (g_gate.empty() || packet->lpData == NULL)
        return NULL;
    std::string text((const char*)packet->lpData, packet->cbData);
    size_t line = text.rfind("line ");
    if (text.compare(0, g_gate.size() + 1, g_gate + ":") != 0 || line == std::string::npos)
        return NULL;
    std::string name = g_gate + "-" + stage + "-" + std::to_string(atoi(text.c_str() + line + 5));
    return OpenEventA(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, name.c_str());
}

void Answer(const COPYDATASTRUCT* packet)
{
    if (g_slow) {
        if (HANDLE returned = GateEvent(packet, "returned")) {
            WaitForSingleObject(returned, INFINITE);
            CloseHandle(returned);
        }
    }
    if (HANDLE answered = GateEvent(packet, "answered")) {
        SetEvent(answered);
        CloseHandle(answered);
    }
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA:
        Record((const COPYDATASTRUCT*)lParam);
        Answer((const COPYDATASTRUCT*)lParam);
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    g_recordPath = argv[1];
    const char* mode = argc > 3 ? argv[3] : "normal";
    g_slow = strcmp(mode, "slow") == 0;
    g_gate = argc > 4 ? argv[4] : "";

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ViewerProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "TesselTraceWindow";
    if (!RegisterClassA(&windowClass))
        return 3;
    // A hidden top-level window: FindWindowA finds it, message-only windows it would not.
    HWND window = CreateWindowA("TesselTraceWindow", "TessTrace", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                100, NULL, NULL, windowClass.hInstance, NULL);
    if (window == NULL)
        return 4;

    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (ready != NULL) {
        SetEvent(ready);
        CloseHandle(ready);
    }
    if (strcmp(mode, "hang") == 0) {
        Sleep(60000);   // the test ends this process long before
        return 0;
    }
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
