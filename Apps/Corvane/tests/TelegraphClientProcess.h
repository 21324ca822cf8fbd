#pragma once
// Runs the telegraph test client (telegraph_client.exe beside the test program) and reads what
// it received. Its actions are carried out while this thread pumps its own messages, so that a
// server window of this thread answers the client.
#include <windows.h>

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "telegraphclient/TelegraphClientActions.h"

struct ReceivedPacket
{
    int window;              // index of the client's window
    uint64_t data;           // dwData (a reconnect's wParam)
    uint64_t sender;         // the WM_COPYDATA wParam (a reconnect's lParam)
    bool reconnect;
    std::vector<uint8_t> bytes;
};

class CTelegraphClientProcess
{
public:
    CTelegraphClientProcess() = default;
    ~CTelegraphClientProcess();
    CTelegraphClientProcess(const CTelegraphClientProcess&) = delete;
    CTelegraphClientProcess& operator=(const CTelegraphClientProcess&) = delete;

    // Starts the client with that many windows, talking to hServer; a failure says why. The
    // client program is taken from the folder given, else from the test program's.
    ::testing::AssertionResult Start(HWND hServer, int nWindows, const std::string& folder = "");
    HWND Window(int index) const { return m_windows.at(index); }
    // Posts the action to the window and pumps until the client has carried it out.
    bool Act(int window, ClientAction action, LPARAM argument = 0);
    // Everything received since the start (or the last Clear), in order.
    std::vector<ReceivedPacket> Received() const;
    void Clear();
    // Ends a hang before its time; whether a hang has ended (pumping again).
    void Release() { SetEvent(m_release); }
    bool Resumed() const { return WaitForSingleObject(m_resumed, 0) == WAIT_OBJECT_0; }

private:
    std::string m_record;
    HANDLE m_done = NULL;
    HANDLE m_release = NULL;
    HANDLE m_resumed = NULL;
    PROCESS_INFORMATION m_process = {};
    std::vector<HWND> m_windows;
};

// Pumps this thread's messages until the event is set or the time is up.
bool PumpUntil(HANDLE event, DWORD timeoutMs);
// Pumps this thread's messages for that long.
void PumpFor(DWORD ms);
