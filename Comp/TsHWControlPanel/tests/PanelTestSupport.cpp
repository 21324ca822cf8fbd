/*
 * Records the driver's messages in one shared log and pumps the calling thread's queue so that
 * they can arrive. The window procedure names each driver message, logs it and then runs the
 * test's handler. The test base compares the process's threads before and after each test to see
 * that the driver has ended its own. Waiting goes through PumpUntil, because a poll thread inside
 * SendMessage goes on only when the receiving thread handles messages.
 */
#include "PanelTestSupport.h"
// windows.h first: the tool-help header needs its types.
#include <tlhelp32.h>

#include "PanelUnderTest.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <mutex>
#include <ostream>

namespace {

// Global because the window procedure is static and has no object to reach. Windows may live on
// several threads, so the fields are used under the lock.
struct WindowState {
    std::mutex lock;
    std::vector<Received> log;
    std::function<void(const Received&)> handler;
    std::function<bool(WPARAM)> isOwnNotice;   // empty: every notice is the driver's own
    UINT ids[4] = {};
} g_windows;

const char* const kNames[] = {"Knobs", "Buttons", "Status", "Disconnect"};
const char kWindowClass[] = "PanelTestWindow";

}  // namespace

std::ostream& operator<<(std::ostream& out, const Received& r)
{
    return out << r.name << "(" << r.wParam << ", " << (long long)r.lParam << ") to " << r.window;
}

MessageWindows::MessageWindows()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    // Registering the same text yields the same id throughout the session, so these ids match the
    // driver's.
    for (int i = 0; i < 4; ++i)
        g_windows.ids[i] = RegisterWindowMessageA(
            (std::string("TSHWCP_") + kNames[i]).c_str());
    g_windows.log.clear();
    g_windows.handler = nullptr;
    g_windows.isOwnNotice = nullptr;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);   // fails quietly when registered already
}

MessageWindows::~MessageWindows()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    // Handlers usually capture a test's locals by reference, so none may stay behind for a later
    // message.
    g_windows.handler = nullptr;
    g_windows.isOwnNotice = nullptr;
}

HWND MessageWindows::Create()
{
    HWND window = CreateWindowA(kWindowClass, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    EXPECT_TRUE(window != NULL) << GetLastError();
    return window;
}

void MessageWindows::SetHandler(std::function<void(const Received&)> handler)
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    g_windows.handler = std::move(handler);
}

void MessageWindows::SetNoticeCheck(std::function<bool(WPARAM)> isOwn)
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    g_windows.isOwnNotice = std::move(isOwn);
}

std::vector<Received> MessageWindows::Log()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    return g_windows.log;
}

std::vector<Received> MessageWindows::Log(const std::string& name)
{
    std::vector<Received> selected;
    // Log() takes the lock itself and returns a copy. The mutex is not recursive, so this function
    // must not hold it around the call.
    for (const Received& r : Log()) {
        if (r.name == name)
            selected.push_back(r);
    }
    return selected;
}

std::vector<Received> MessageWindows::Events()
{
    std::vector<Received> events;
    for (const Received& r : Log()) {
        if (r.name == "Knobs" || r.name == "Buttons")
            events.push_back(r);
    }
    return events;
}

void MessageWindows::ClearLog()
{
    std::lock_guard<std::mutex> hold(g_windows.lock);
    g_windows.log.clear();
}

LRESULT CALLBACK MessageWindows::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::function<void(const Received&)> handler;
    Received received = {window, "", wParam, lParam, ""};
    {
        std::unique_lock<std::mutex> hold(g_windows.lock);
        for (int i = 0; i < 4; ++i) {
            if (message == g_windows.ids[i])
                received.name = kNames[i];
        }
        if (received.name.empty()) {
            // Not under the lock: the default handling may send this window more messages.
            hold.unlock();
            return DefWindowProcA(window, message, wParam, lParam);
        }
        // The text is copied now, because the address belongs to the panel record and may be gone
        // after a close. The check runs under the lock and so must not call Log or the setters.
        if (received.name == "Disconnect" && wParam != 0 && (!g_windows.isOwnNotice || g_windows.isOwnNotice(wParam)))
            received.portName = (const char*)wParam;
        g_windows.log.push_back(received);
        // The handler is copied and then run without the lock. It may pump messages and so enter
        // this procedure again, or replace itself through SetHandler; holding the lock would
        // deadlock both.
        handler = g_windows.handler;
    }
    if (handler)
        handler(received);
    return 0;
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        // PeekMessage also delivers messages sent from other threads, which is how the poll
        // thread's SendMessage gets handled here.
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Tested after the queue is drained and before the time, so even a timeout of 0 gives it
        // one try.
        if (condition())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        // A message ends the wait early; the 10 ms limit is for conditions that change without
        // one.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

std::set<DWORD> ThreadIds()
{
    std::set<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ids;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is set.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        // The snapshot holds the threads of the whole system, so other processes are filtered out.
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.insert(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}

void PanelTest::SetUp()
{
    // Taken before the other steps, so that whatever starts from here on counts as new.
    threadsBefore = ThreadIds();
    SimPorts::ResetAll();
    PanelUnderTest::Prepare();
}

void PanelTest::TearDown()
{
    TSHWCP_Close(NULL, NULL);
    PumpFor(20);
    // After a failure the test framework may keep a thread of its own.
    if (HasFailure())
        return;
    // Ids are compared rather than counts, so an older thread that ends meanwhile does not matter.
    // Pumping lets a poll thread that is still sending to this one finish.
    const bool ended = PumpUntil([&] {
        for (DWORD id : ThreadIds()) {
            if (threadsBefore.count(id) == 0)
                return false;
        }
        return true;
    }, 30000);
    EXPECT_TRUE(ended) << "a thread started during the test still runs after the close";
}

HANDLE PanelTest::OpenPanel(const char* name)
{
    HANDLE panel = NULL;
    // Not one of the TSHWCP_ERROR codes, so the failure text shows whether the open wrote an error
    // at all.
    int error = 12345;
    EXPECT_TRUE(TSHWCP_Open(name, &panel, &error)) << name << ": error " << error;
    EXPECT_TRUE(panel != NULL);
    return panel;
}
