// Closing the panel while the poll thread has messages in flight.
#include <windows.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "PanelTestSupport.h"
#include "PanelUnderTest.h"

namespace {

int ThreadCount()
{
    return (int)ThreadIds().size();
}

// Threads held open, so that their end can be seen after their ids are gone.
class HeldThreads {
public:
    explicit HeldThreads(const std::set<DWORD>& ids)
    {
        for (DWORD id : ids) {
            // SYNCHRONIZE is the right that the wait in Running needs. A thread that has already
            // ended may fail to open and is left out, so callers check Size.
            HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id);
            if (thread != NULL)
                threads.push_back(thread);
        }
    }
    ~HeldThreads()
    {
        for (HANDLE thread : threads)
            CloseHandle(thread);
    }
    HeldThreads(const HeldThreads&) = delete;
    HeldThreads& operator=(const HeldThreads&) = delete;
    size_t Size() const { return threads.size(); }
    // How many of them still run.
    size_t Running() const
    {
        size_t running = 0;
        // A wait of 0 ms times out while the thread runs and succeeds once it has ended; each
        // timeout adds 1.
        for (HANDLE thread : threads)
            running += WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
        return running;
    }

private:
    std::vector<HANDLE> threads;
};

// What the timer of the message-box case does inside the box's loop.
struct Reopen {
    // The timer callback has no parameter for a context, so the case passes its panel and window
    // through this global.
    HANDLE panel = NULL;
    HWND monitor = NULL;
    // Set once the panel is open again. It keeps the button handler from showing a second box and
    // ends the test's wait.
    bool done = false;
} g_reopen;

BOOL CALLBACK CloseMessageBox(HWND window, LPARAM)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    // "#32770" is the window class of Windows dialogs, message boxes included. The OK is posted,
    // not sent, so the box handles it after the timer callback has returned.
    if (strcmp(name, "#32770") == 0)
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

void CALLBACK ReopenInsideTheBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Killed first, since the timer would otherwise fire again every 100 ms and the calls below
    // may pump messages.
    KillTimer(NULL, timer);
    // The button handler that opened the box is still on this thread's stack, so the close happens
    // in the middle of a message from the old panel.
    TSHWCP_Close(g_reopen.panel, NULL);
    HANDLE panel = NULL;
    EXPECT_TRUE(TSHWCP_Open(PanelUnderTest::kName, &panel, NULL));
    EXPECT_TRUE(TSHWCP_RegisterMonitor(panel, g_reopen.monitor, 0));
    g_reopen.done = true;
    EnumThreadWindows(GetCurrentThreadId(), CloseMessageBox, 0);
}

}  // namespace

// Gives each case an open panel and the thread count from before the open, so that a return to
// that count shows the driver's threads have ended.
class Close : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        baseline = ThreadCount();
        const std::set<DWORD> before = ThreadIds();
        panel = OpenPanel(PanelUnderTest::kName);
        // The ids that are new since the open are the only way to find the poll thread, as the
        // interface does not give it out.
        for (DWORD id : ThreadIds()) {
            if (before.count(id) == 0)
                startedByOpen.insert(id);
        }
    }
    // Pumps while it waits, because a poll thread that is sending to this thread cannot end
    // otherwise.
    bool BackAtBaseline() { return PumpUntil([&] { return ThreadCount() == baseline; }, 3000); }
    size_t Count(const std::string& name, WPARAM wParam, LPARAM lParam)
    {
        size_t n = 0;
        for (const Received& r : windows.Log(name))
            n += r.wParam == wParam && r.lParam == lParam;
        return n;
    }

    int baseline = 0;
    HANDLE panel = NULL;
    std::set<DWORD> startedByOpen;   // the poll thread among them
};

// The close runs inside the knob window's handler, while the poll thread waits for that very
// message. The monitor, next in line for the same turn, and the turn of knob 7 must then get
// nothing, so exactly one knob message is logged.
TEST_F(Close, FromAKnobHandler)
{
    HWND knob = windows.Create(), monitor = windows.Create();
    TSHWCP_RegisterToKnob(panel, 0, knob, 0);
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    windows.SetHandler([&](const Received& r) {
        if (r.name == "Knobs")
            TSHWCP_Close(panel, NULL);
    });
    PanelUnderTest::Queue({ButtonState(0, 1), KnobTurn(0, 1), KnobTurn(7, 2)});
    ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Knobs").empty(); }, 3000));
    EXPECT_TRUE(BackAtBaseline());
    // Leaves time for a late message to show up.
    PumpFor(300);
    std::vector<Received> log = windows.Log();
    EXPECT_EQ("Knobs", log.back().name) << "messages followed the close";
    EXPECT_EQ(1u, windows.Log("Knobs").size());
    EXPECT_FALSE(TSHWCP_IsActive(NULL));
    EXPECT_TRUE(PanelUnderTest::Released());
}

// The handler stays inside the message box's loop while a timer closes and reopens the panel.
// Afterwards events queued on the new panel must arrive once each, which shows that no old poll
// thread takes or repeats them.
TEST_F(Close, AButtonHandlersMessageBoxReopensThePanel)
{
    HWND monitor = windows.Create();
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    g_reopen = {panel, monitor, false};
    windows.SetHandler([&](const Received& r) {
        if (r.name == "Buttons" && !g_reopen.done) {
            SetTimer(NULL, 0, 100, ReopenInsideTheBox);
            MessageBoxA(NULL, "Select the panel", "Dialbank", MB_OK);
        }
    });
    PanelUnderTest::Queue({ButtonState(0, 1)});
    ASSERT_TRUE(PumpUntil([&] { return g_reopen.done; }, 5000));
    windows.SetHandler(nullptr);
    ASSERT_TRUE(TSHWCP_IsActive(NULL));
    windows.ClearLog();
    PanelUnderTest::Queue({ButtonState(2, 1), KnobTurn(1, 5)});
    // Queued apart from the press, as a second report of the same button. It comes last, so its
    // arrival ends the wait for the whole sequence.
    PanelUnderTest::Queue({ButtonState(2, 0)});
    // Wide slack: the heap-checking run is slow on a loaded machine; a lost reply never arrives.
    ASSERT_TRUE(PumpUntil([&] { return Count("Buttons", 2, 0) > 0; }, 30000));
    // More time, so that a duplicate would be in the log before the counts are checked.
    PumpFor(400);
    EXPECT_EQ(1u, Count("Buttons", 2, 1));
    EXPECT_EQ(1u, Count("Knobs", 1, 5));
    EXPECT_EQ(1u, Count("Buttons", 2, 0));
    for (const Received& r : windows.Log()) {
        // Status messages repeat with each poll cycle, so they are left out of the once-only
        // check.
        if (r.name != "Status") {
            EXPECT_EQ(1u, Count(r.name, r.wParam, r.lParam)) << r << " arrived more than once";
        }
    }
}

TEST_F(Close, WhileThePollThreadSendsToTheCaller)
{
    HWND monitor = windows.Create();
    TSHWCP_RegisterMonitor(panel, monitor, 0);
    // Not pumping: the poll thread's next message waits for this thread.
    PanelUnderTest::Queue({KnobTurn(0, 1), KnobTurn(0, 2)});
    bool pending = false;
    for (int wait = 0; wait < 300 && !pending; ++wait) {
        // The high word tells what is in the queue now, the low word only what was added since the
        // last call. Asking does not handle the message, so the poll thread stays blocked.
        pending = (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0;
        if (!pending)
            Sleep(10);
    }
    ASSERT_TRUE(pending);
    {
        // Opened before the close, because afterwards the ids may no longer lead to the threads.
        HeldThreads pollThreads(startedByOpen);
        ASSERT_NE(0u, pollThreads.Size());
        EXPECT_TRUE(TSHWCP_Close(panel, NULL));
        // The message in flight was handled inside the close, and the poll thread had ended when
        // it returned: whatever this thread handles now is no message of the closed panel.
        EXPECT_EQ(0u, pollThreads.Running());
        const size_t handled = windows.Log().size();
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        EXPECT_EQ(handled, windows.Log().size()) << windows.Log().back();
    }
    EXPECT_TRUE(BackAtBaseline());
    EXPECT_TRUE(PanelUnderTest::Released());
}

// The first of two disconnect windows closes the panel from its handler. Slots are served in order
// of registration here, so the notice must reach d[0] and the one for d[1] must not follow.
TEST_F(Close, FromADisconnectHandler)
{
    HWND d[2] = {windows.Create(), windows.Create()};
    TSHWCP_RegisterDisconnect(panel, d[0], 0);
    TSHWCP_RegisterDisconnect(panel, d[1], 0);
    windows.SetHandler([&](const Received& r) {
        if (r.name == "Disconnect")
            TSHWCP_Close(panel, NULL);
    });
    PanelUnderTest::Lose();
    ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Disconnect").empty(); }, 5000));
    EXPECT_TRUE(BackAtBaseline());
    PumpFor(200);
    ASSERT_EQ(1u, windows.Log("Disconnect").size());
    EXPECT_EQ(d[0], windows.Log("Disconnect")[0].window);
}

TEST_F(Close, WhileAMonitorThreadHangs)
{
    HANDLE registered = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::atomic<bool> closed(false);
    std::thread monitorThread([&] {
        // Created on this thread because a window's messages are handled by the thread that made
        // it; DestroyWindow below must run here for the same reason.
        HWND monitor = windows.Create();
        TSHWCP_RegisterMonitor(panel, monitor, 0);
        SetEvent(registered);
        // Hangs, holding the poll thread's status message, until the close has returned: a
        // close that waited for this thread would never return.
        while (!closed.load())
            Sleep(10);
        PumpFor(100);
        DestroyWindow(monitor);
    });
    WaitForSingleObject(registered, 5000);
    PanelUnderTest::Queue({KnobTurn(0, 1)});
    // Gives the poll thread time to start a cycle and block on the monitor before the log is
    // counted.
    PumpFor(300);
    const size_t before = windows.Log().size();
    const DWORD start = GetTickCount();
    EXPECT_TRUE(TSHWCP_Close(panel, NULL));
    const DWORD elapsed = GetTickCount() - start;
    // Must come before the join, since the monitor thread sleeps until it sees this flag.
    closed = true;
    // The lower bound shows that the close gave the poll thread some time to end before it
    // returned without it.
    EXPECT_GE(elapsed, 450u);
    monitorThread.join();
    CloseHandle(registered);
    EXPECT_LE(windows.Log().size(), before + 1) << "only the message in flight arrives after the close";
    EXPECT_TRUE(BackAtBaseline());
}
