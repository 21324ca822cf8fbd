// The caller's thread polling and scanning the port that the poll thread polls.
#include <set>

#include "PanelTestSupport.h"

// Each queued turn has its own value from 1 to 20. A reply lost between the two threads would
// leave a value out, and one delivered twice would show as a double.
TEST_F(PanelTest, IdleAndScanShareThePolledPort)
{
    HANDLE panel = OpenPanel("COM 3");
    HWND monitor = windows.Create(), disconnect = windows.Create();
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    TSHWCP_RegisterDisconnect(panel, disconnect, 0);
    const int kTurns = 20;
    std::string queue;
    // The value field is six characters wide, so a one-digit turn gets five spaces in front and a
    // two-digit turn four.
    for (int turn = 1; turn <= kTurns; ++turn)
        queue += "COM3 queue K K11" + std::string(turn < 10 ? "     " : "    ") + std::to_string(turn) + "\\r>\n";
    SimPorts::Control(queue);

    auto monitorTurns = [&] {
        // A multiset keeps doubles visible. Only the first monitor is counted, because the other
        // registered windows hear the same turns.
        std::multiset<LPARAM> turns;
        for (const Received& r : windows.Log("Knobs")) {
            if (r.window == monitor)
                turns.insert(r.lParam);
        }
        return turns;
    };
    std::vector<HWND> kept;
    int scansFound = 0, loops = 0;
    const DWORD start = GetTickCount();
    while (monitorTurns().size() < (size_t)kTurns && GetTickCount() - start < 15000) {
        TSHWCP_Idle(panel, NULL);
        // Adds 1 for each scan that finds the panel, so the sum equals loops only if none failed.
        scansFound += TSHWCP_ScanFor("COM 3");
        ++loops;
        // A window that goes at once, for the poll's clean-up to drop, beside ones that stay.
        HWND passing = windows.Create();
        TSHWCP_RegisterMonitor(panel, passing, 0);
        DestroyWindow(passing);
        if (kept.size() < 5) {
            kept.push_back(windows.Create());
            TSHWCP_RegisterMonitor(panel, kept.back(), 0);
        }
        PumpFor(5);
    }
    PumpFor(300);
    EXPECT_EQ(loops, scansFound) << "a scan failed on the shared port";
    const std::multiset<LPARAM> turns = monitorTurns();
    for (int turn = 1; turn <= kTurns; ++turn)
        EXPECT_EQ(1u, turns.count(turn)) << "turn " << turn;
    EXPECT_TRUE(windows.Log("Disconnect").empty());
    EXPECT_TRUE(TSHWCP_IsActive(panel));
    // Commands of the two threads that ran into each other on the line would appear here as some
    // other text.
    for (const SimPorts::Command& c : SimPorts::Log(kPanelPort))
        EXPECT_TRUE(c.text == "AT9S" || c.text == "AT9Q" || c.text == "AT9B" || c.text == "AT9K") << c.text;

    // No registration was lost to the clean-up: every kept window hears the next cycle.
    windows.ClearLog();
    // Each window gets a begin and an end per cycle: with five kept windows and the monitor that
    // makes 12 statuses.
    ASSERT_TRUE(PumpUntil([&] { return windows.Log("Status").size() >= 2 * (1 + kept.size()); }, 3000));
    std::set<HWND> heard;
    for (const Received& r : windows.Log("Status"))
        heard.insert(r.window);
    for (HWND window : kept)
        EXPECT_EQ(1u, heard.count(window));
}
