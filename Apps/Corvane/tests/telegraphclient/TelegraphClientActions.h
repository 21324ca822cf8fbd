#pragma once
// What a test asks the telegraph test client to do: posted to one of its windows as
// kAction (wParam the action, lParam its argument).
#include <windows.h>

#include <stdint.h>

// The cbData of a recorded reconnect message.
const uint32_t kReconnectMarker = 0xFFFFFFFF;

enum
{
    kAction = WM_APP + 1,
    kMaxClientWindows = 20,
};

enum ClientAction
{
    kScan = 1,       // the scan message to the server
    kScanBroadcast,  // the scan message to every top-level window
    kOpen,           // lParam: the client id, as sent
    kClose,
    kRequest,
    kDestroy,        // the window goes away without closing
    kHang,           // lParam: ms without pumping, from after this action, unless released
    kSlow,           // lParam: ms spent in each packet from now on
    kServer,         // lParam: the server window from now on (a server started again)
};
