#pragma once
// Scripting the substitute TsHIDManager.dll from the USB tests.
#include <windows.h>

#include <string>
#include <vector>

// Runs a command of the substitute and fails the test when it is refused.
std::string SimUsb(const std::string& command);
// Queues one input report (count: what Read returns, -1 the bytes; delay in ms).
void QueueReport(const char* serial, const BYTE* payload, size_t size, int count = -1, DWORD delayMs = 0);
// The substitute's log lines of one event ("read", "read-fail", "open", "close") with their times.
struct SimEvent {
    double ms;
    std::string event;
    std::string detail;
};
std::vector<SimEvent> SimEvents(const std::string& event);
