#pragma once
// What the driver's tests share: the simulated panels on the COM ports, windows that record the
// driver's messages, and a test base that leaves no driver behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "SimulatedPorts.h"
#include "TsHWControlPanel.h"

// The simulated ports: knob panels on COM3 and COM12, a device that answers something else on
// COM4, silent lines on the others up to COM8, no port COM14.
constexpr int kPanelPort = 3;
constexpr int kSecondPanelPort = 12;
constexpr int kWrongDevicePort = 4;
constexpr int kMissingPort = 14;


// A message of the driver as a window received it.
struct Received {
    HWND window;
    std::string name;   // "Knobs", "Buttons", "Status", "Disconnect"
    WPARAM wParam;
    LPARAM lParam;
    std::string portName;   // Disconnect: the text wParam points at
    bool operator==(const Received& o) const
    {
        return window == o.window && name == o.name && wParam == o.wParam && lParam == o.lParam;
    }
};
std::ostream& operator<<(std::ostream& out, const Received& r);

// Windows whose messages go to one log; each window may run a handler before its message is logged.
class MessageWindows {
public:
    MessageWindows();
    ~MessageWindows();
    // A window on the calling thread.
    HWND Create();
    // What every window does with a driver message after logging it.
    void SetHandler(std::function<void(const Received&)> handler);
    // Disconnect notices are read through (the port name) only when this says they are the
    // driver's own; without it every notice is.
    void SetNoticeCheck(std::function<bool(WPARAM)> isOwn);
    std::vector<Received> Log();
    std::vector<Received> Log(const std::string& name);
    // The knob and button messages.
    std::vector<Received> Events();
    void ClearLog();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Handles this thread's messages until the condition holds or the time is out; returns the condition.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs);
void PumpFor(DWORD ms);

// The ids of this process's threads.
std::set<DWORD> ThreadIds();

// Each test ends with the panel closed and every thread started during it ended: the driver may
// let its poll thread finish after the close returns, and one still running would reach into the
// next test's panel, or into the program's exit.
class PanelTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the panel and checks that it worked.
    HANDLE OpenPanel(const char* name);

    MessageWindows windows;

private:
    std::set<DWORD> threadsBefore;
};
