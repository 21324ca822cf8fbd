// How the panel's events reach the registered windows, and what a lost panel does.
#include <algorithm>
#include <map>

#include "PanelTestSupport.h"

namespace {

// Leaves portName empty. The loss test checks the notice's port name in a separate expectation.
Received Message(HWND window, const char* name, WPARAM wParam, LPARAM lParam)
{
    return {window, name, wParam, lParam, ""};
}

}  // namespace

// Opens COM 3 before each test. The tests then script that port's replies through
// SimPorts::Control and read what arrived from the windows' log.
class Messages : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        panel = OpenPanel("COM 3");
    }
    // Waits for the monitors' next n end-of-cycle statuses.
    bool WaitCycles(size_t n)
    {
        // Counts from the ends already logged, so a cycle that is under way now can be the first
        // to end. A test that needs a whole cycle after some step therefore waits for two.
        const size_t seen = CycleEnds();
        return PumpUntil([&] { return CycleEnds() >= seen + n; }, 5000);
    }
    // Cycles ended, as the monitor told most often has seen them.
    size_t CycleEnds()
    {
        // Each monitor receives its own end status for the same cycle, so adding them up would
        // count a cycle several times. With three monitors and two cycles the log holds six ends,
        // and the result is 2. Clearing the window log starts the count at zero again.
        std::map<HWND, size_t> ends;
        size_t most = 0;
        for (const Received& r : windows.Log("Status")) {
            if (r.wParam == TSHWCP_STATUS_END)
                most = std::max(most, ++ends[r.window]);
        }
        return most;
    }
    std::vector<Received> Events() { return windows.Events(); }

    HANDLE panel = NULL;
};

// Monitors 0, 1 and 2 take slots 0, 1 and 2. Removing m[1] frees slot 1 and m[3] fills it, so the
// slot order becomes m[0], m[3], m[2], which differs from both the creation order and the
// registration order.
TEST_F(Messages, GoToTheBoundWindowThenTheMonitorsInSlotOrder)
{
    HWND knob = windows.Create(), button = windows.Create();
    HWND m[4] = {windows.Create(), windows.Create(), windows.Create(), windows.Create()};
    EXPECT_TRUE(TSHWCP_RegisterToKnob(panel, 2, knob, 0));
    EXPECT_TRUE(TSHWCP_RegisterToButton(panel, 0, button, 0));
    // Bound and unbound again, so the event of button 1 must reach the monitors alone.
    EXPECT_TRUE(TSHWCP_RegisterToButton(panel, 1, button, 0));
    EXPECT_TRUE(TSHWCP_UnRegisterButton(panel, 1, button, 0));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(TSHWCP_RegisterMonitor(panel, m[i], 0));
    EXPECT_TRUE(TSHWCP_UnRegisterMonitor(panel, m[1], 0));
    EXPECT_TRUE(TSHWCP_RegisterMonitor(panel, m[3], 0));   // takes the freed slot 1
    // A repeated registration returns TRUE as well. If it took a second slot, m[0] would hear each
    // event twice and the exact comparison below would fail.
    EXPECT_TRUE(TSHWCP_RegisterMonitor(panel, m[0], 0));   // present already
    // The button reply has two pairs: 11 is button 0 pressed, 20 is button 1 released. The knob
    // reply has one entry, knob 2 turned by -5. Three monitors plus the bound windows make 4 + 3 +
    // 4 = 11 messages.
    SimPorts::Control("COM3 queue B B021120\\r>\nCOM3 queue K K13    -5\\r>\n");
    ASSERT_TRUE(PumpUntil([&] { return Events().size() >= 11; }, 3000));
    // Gives a surplus message time to arrive, so that the comparison would catch it.
    WaitCycles(1);
    const std::vector<Received> expected = {
        Message(button, "Buttons", 0, 1), Message(m[0], "Buttons", 0, 1), Message(m[3], "Buttons", 0, 1),
        Message(m[2], "Buttons", 0, 1),
        Message(m[0], "Buttons", 1, 0), Message(m[3], "Buttons", 1, 0), Message(m[2], "Buttons", 1, 0),
        Message(knob, "Knobs", 2, -5), Message(m[0], "Knobs", 2, -5), Message(m[3], "Knobs", 2, -5),
        Message(m[2], "Knobs", 2, -5),
    };
    // The two replies may come in one cycle or in two: the receivers' order counts within an event.
    std::vector<Received> events = Events();
    // The sort must be stable: the key covers only name and index, so the receivers of one event
    // compare equal and keep their order of arrival.
    std::stable_sort(events.begin(), events.end(), [](const Received& a, const Received& b) {
        return a.name != b.name ? a.name < b.name : a.wParam < b.wParam;
    });
    EXPECT_EQ(expected, events);
}

TEST_F(Messages, StatusFramesEachCycleAndEndsOnlyAfterBothExchanges)
{
    HWND monitor = windows.Create();
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    ASSERT_TRUE(WaitCycles(2));
    windows.ClearLog();
    SimPorts::Control("COM3 queue K K12    +3\\r>\n");
    ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Knobs").empty(); }, 3000));
    ASSERT_TRUE(WaitCycles(1));
    std::vector<Received> log = windows.Log();
    ASSERT_GE(log.size(), 3u);
    // The search has no bound of its own. It relies on the wait above, which made sure that a
    // Knobs message is in the log.
    size_t knob = 0;
    while (log[knob].name != "Knobs")
        ++knob;
    // Guards the knob - 1 below, which would wrap around at zero.
    ASSERT_GE(knob, 1u);
    // The monitor is the only window registered and no button changes, so the statuses stand
    // directly beside the knob message.
    EXPECT_EQ(Message(monitor, "Status", 1, 0), log[knob - 1]);
    EXPECT_EQ(Message(monitor, "Status", 2, 0), log[knob + 1]);

    // A cycle whose button exchange fails begins and does not end.
    windows.ClearLog();
    // A failed cycle shows as two begins in a row, for example 1, 1, 2. Two ends in a row would
    // mean an end without its begin, which must not occur at any place in the log.
    SimPorts::Control("COM3 mute 1\n");
    ASSERT_TRUE(PumpUntil([&] { return windows.Log("Status").size() >= 6; }, 5000));
    log = windows.Log("Status");
    bool unended = false;
    for (size_t i = 0; i + 1 < log.size(); ++i)
        unended |= log[i].wParam == 1 && log[i + 1].wParam == 1;
    EXPECT_TRUE(unended);
    for (size_t i = 0; i + 1 < log.size(); ++i)
        EXPECT_FALSE(log[i].wParam == 2 && log[i + 1].wParam == 2) << i;
    DestroyWindow(monitor);
}

TEST_F(Messages, TakenKnobsAndFullSlotsRefuseWindows)
{
    HWND first = windows.Create(), second = windows.Create();
    EXPECT_TRUE(TSHWCP_RegisterToKnob(panel, 0, first, 0));
    // The return value is TRUE even when nothing gets bound: here the knob is taken, and in the
    // next two calls the index lies outside 0 to 7. Only the messages received show who holds the
    // knob.
    EXPECT_TRUE(TSHWCP_RegisterToKnob(panel, 0, second, 0));
    EXPECT_TRUE(TSHWCP_RegisterToKnob(panel, 8, second, 0));
    EXPECT_TRUE(TSHWCP_RegisterToKnob(panel, -1, second, 0));
    std::vector<HWND> monitors;
    // There are ten monitor slots, so the eleventh window finds none, again with TRUE returned.
    // One knob event then makes eleven messages: the bound window first, then the ten monitors in
    // slot order.
    for (int i = 0; i < 11; ++i) {
        monitors.push_back(windows.Create());
        EXPECT_TRUE(TSHWCP_RegisterMonitor(panel, monitors.back(), 0));
    }
    SimPorts::Control("COM3 queue K K11    +1\\r>\n");
    ASSERT_TRUE(PumpUntil([&] { return Events().size() >= 11; }, 3000));
    std::vector<Received> events = Events();
    EXPECT_EQ(Message(first, "Knobs", 0, 1), events[0]);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Message(monitors[i], "Knobs", 0, 1), events[1 + i]);

    // Unbound, the knob takes the other window.
    windows.ClearLog();
    EXPECT_TRUE(TSHWCP_UnRegisterKnob(panel, 0, second, 0));   // not the bound one: nothing
    EXPECT_TRUE(TSHWCP_UnRegisterKnob(panel, 0, first, 0));
    // Succeeds in binding only because the line before freed the knob; a bound knob keeps its
    // first window, as shown above.
    EXPECT_TRUE(TSHWCP_RegisterToKnob(panel, 0, second, 0));
    SimPorts::Control("COM3 queue K K11    -2\\r>\n");
    ASSERT_TRUE(PumpUntil([&] { return !Events().empty(); }, 3000));
    EXPECT_EQ(Message(second, "Knobs", 0, -2), Events()[0]);
}

// Destroyed windows are not unregistered by the test. The poll cycle has to drop them from the
// knob's binding and from the monitor slots.
TEST_F(Messages, ClosedWindowsLeaveTheirSlots)
{
    HWND gone = windows.Create(), staying = windows.Create(), late = windows.Create();
    TSHWCP_RegisterToKnob(panel, 1, gone, 0);
    for (int i = 0; i < 9; ++i)
        TSHWCP_RegisterMonitor(panel, windows.Create(), 0);
    TSHWCP_RegisterMonitor(panel, gone, 0);   // the tenth slot
    DestroyWindow(gone);
    ASSERT_TRUE(WaitCycles(2));   // the second begins after the window went
    // Takes effect only if the clean-up emptied knob 1, since a taken knob refuses other windows.
    // In the same way the late monitor fits only if the tenth slot is free again.
    TSHWCP_RegisterToKnob(panel, 1, staying, 0);
    TSHWCP_RegisterMonitor(panel, late, 0);
    windows.ClearLog();
    SimPorts::Control("COM3 queue K K12    +7\\r>\n");
    // One bound window and ten monitors. The late window took over the last slot and so is the
    // last to hear, at index 10.
    ASSERT_TRUE(PumpUntil([&] { return Events().size() >= 11; }, 3000));
    EXPECT_EQ(Message(staying, "Knobs", 1, 7), Events()[0]);
    EXPECT_EQ(Message(late, "Knobs", 1, 7), Events()[10]);
}

TEST_F(Messages, ThreeSilentCyclesKeepThePanel)
{
    HWND monitor = windows.Create(), disconnect = windows.Create();
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    TSHWCP_RegisterDisconnect(panel, disconnect, 0);
    // Makes sure that the monitor is receiving statuses before the panel falls silent.
    ASSERT_TRUE(WaitCycles(1));
    windows.ClearLog();
    SimPorts::Control("COM3 mute 3\n");
    // Silent cycles send no end. The first end may belong to a cycle already running, but the
    // second comes only once the panel answers again, so the whole silence is in the log by then.
    ASSERT_TRUE(WaitCycles(2));
    const std::vector<Received> log = windows.Log("Status");
    int unended = 0;
    // Three silent cycles and the answered one after them log 1, 1, 1, 1, 2, which holds three
    // pairs of neighbouring begins.
    for (size_t i = 0; i + 1 < log.size(); ++i)
        unended += log[i].wParam == TSHWCP_STATUS_BEGIN && log[i + 1].wParam == TSHWCP_STATUS_BEGIN;
    EXPECT_GE(unended, 3);   // a loaded machine may add a slow exchange of its own
    EXPECT_TRUE(TSHWCP_IsActive(panel));
    EXPECT_TRUE(windows.Log("Disconnect").empty());
}

// One silent cycle more than the panel survives in the test above.
TEST_F(Messages, FourSilentCyclesLoseThePanel)
{
    HWND knob = windows.Create(), monitor = windows.Create();
    HWND d[3] = {windows.Create(), windows.Create(), windows.Create()};
    TSHWCP_RegisterToKnob(panel, 0, knob, 0);
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    for (HWND window : d)
        TSHWCP_RegisterDisconnect(panel, window, 0);
    // Leaves two windows to be told, the number that is waited for and then checked again after a
    // pause.
    TSHWCP_UnRegisterDisconnect(panel, d[2], 0);
    ASSERT_TRUE(WaitCycles(1));
    SimPorts::Control("COM3 mute 4\n");
    ASSERT_TRUE(PumpUntil([&] { return windows.Log("Disconnect").size() >= 2; }, 5000));
    const std::vector<Received> notices = windows.Log("Disconnect");
    // The notice carries the address of the record's portName in wParam, so this compares
    // pointers. The text itself is compared two lines further on.
    const WPARAM portName = (WPARAM)((const TSHWCP_PanelRecord*)panel)->portName;
    EXPECT_EQ(Message(d[0], "Disconnect", portName, 0), notices[0]);
    EXPECT_EQ(Message(d[1], "Disconnect", portName, 0), notices[1]);
    EXPECT_EQ("COM 3", notices[0].portName);
    // Time for a repeated notice, or one to the unregistered window, to show up.
    PumpFor(200);
    EXPECT_EQ(2u, windows.Log("Disconnect").size());
    EXPECT_FALSE(TSHWCP_IsActive(panel));
    EXPECT_EQ("free", SimPorts::Holding(kPanelPort));

    // Reopened, the monitors and disconnect windows are still there; the knob is unbound.
    windows.ClearLog();
    OpenPanel("COM 3");
    SimPorts::Control("COM3 queue K K11    +1\\r>\n");
    ASSERT_TRUE(PumpUntil([&] { return !Events().empty(); }, 3000));
    // A bound window hears an event before the monitors do, so a binding that had outlived the
    // loss would put the knob window first.
    EXPECT_EQ(Message(monitor, "Knobs", 0, 1), Events()[0]);
    EXPECT_EQ(1u, Events().size());
}
