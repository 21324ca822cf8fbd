/*
 * Stands in for the control program: a window on its own thread collects the monitor's closing
 * notices while the test thread posts registered messages to the monitor's main thread. The test
 * launches the monitor, names the window as client, asks for the close, waits for the exit and
 * then reads the notices. The two threads share the notice list under a lock and a marker count
 * through interlocked calls. The stranger client does the client's part from a separate process
 * and hands its count back as an exit code.
 */
#include "ScopeLauncher.h"

#include <stdio.h>

#include "ChildProcess.h"
#include "ProgramInput.h"
#include "RunUnique.h"
#include "TestProcess.h"

namespace {

const char kWindowClass[] = "QM417ScopeTestLauncher";
// Posted by the test to itself after the monitor ended: every earlier message has been taken
// once the window has it.
const UINT kMarker = WM_APP + 1;

// The system gives every process that registers the same text the same id, so the text is what
// ties this to the monitor.
UINT ClientHwndMessage()
{
    static const UINT id = RegisterWindowMessageA("Corvane417ScopeClientHwnd");
    return id;
}

UINT CloseRequestMessage()
{
    static const UINT id = RegisterWindowMessageA("Corvane417ScopeCloseRequest");
    return id;
}

UINT CloseMessage()
{
    static const UINT id = RegisterWindowMessageA("Corvane417ScopeClose");
    return id;
}

// Keeps the trailing backslash, so a file name can be appended directly: C:\kit\test.exe gives
// C:\kit\.
std::string OwnFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

}  // namespace

// Returns only once Pump has set m_window and m_threadId, so the other methods can use both
// without a lock. The program is held by reference and must outlive the launcher.
CScopeLauncher::CScopeLauncher(CScopeProgram& program) : m_program(program)
{
    HANDLE ready = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_thread = std::thread(&CScopeLauncher::Pump, this, ready);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

CScopeLauncher::~CScopeLauncher()
{
    // WM_QUIT ends the message loop, after which Pump destroys the window on the thread that
    // created it, as Windows requires. The join keeps the members alive until then.
    PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
    m_thread.join();
}

void CScopeLauncher::Pump(HANDLE ready)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    m_window = CreateWindowA(kWindowClass, "Scope launcher", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                             windowClass.hInstance, this);
    // Messages sent during creation arrive before this and find a null pointer, so WindowProc
    // passes them to the default handling.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_threadId = GetCurrentThreadId();
    SetEvent(ready);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    DestroyWindow(m_window);
}

LRESULT CALLBACK CScopeLauncher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CScopeLauncher*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && message == CloseMessage()) {
        // The settings are read on arrival, before the lock is taken, so a later write by the
        // monitor doesn't show in this notice.
        Notice notice = {self->m_program.Setting("Acquisition", "Rate"), self->m_program.Setting("Scope", "Flags"),
                         self->m_program.Setting("DialogFrame", "Saved")};
        std::lock_guard<std::mutex> hold(self->m_lock);
        self->m_notices.push_back(notice);
        return 0;
    }
    if (self != nullptr && message == kMarker) {
        InterlockedIncrement(&self->m_markers);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const char CScopeLauncher::kTitleSwitch[] = "/t\"Electrode Voltage Monitor\"";

bool CScopeLauncher::Launch(const std::string& arguments, DWORD idleCapMs)
{
    if (!m_program.Start(arguments))
        return false;
    WaitForInputIdle(m_program.Process(), idleCapMs);
    return true;
}

bool CScopeLauncher::PostClient()
{
    return WaitUntil([&] {
        return PostThreadMessageA(m_program.ThreadId(), ClientHwndMessage(), reinterpret_cast<WPARAM>(m_window), 0) !=
               FALSE;
    });
}

// Tried once only, so the monitor's thread must already have a message queue; a successful
// PostClient shows that it has.
bool CScopeLauncher::PostCloseRequest()
{
    return PostThreadMessageA(m_program.ThreadId(), CloseRequestMessage(), 0, 0) != FALSE;
}

// Each call adds one marker: with 1 counted so far, the target is 2. The compare-exchange with 0
// and 0 is just an atomic read.
bool CScopeLauncher::WaitForExit(DWORD limitMs)
{
    const bool ended = m_program.WaitForExit(limitMs);
    // The monitor posted what it posts before it ended: it all comes before this marker.
    const LONG target = InterlockedCompareExchange(&m_markers, 0, 0) + 1;
    PostMessageA(m_window, kMarker, 0, 0);
    return ended && WaitUntil([&] { return InterlockedCompareExchange(&m_markers, 0, 0) >= target; });
}

std::vector<CScopeLauncher::Notice> CScopeLauncher::Notices() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_notices;
}

CStrangerClient::~CStrangerClient()
{
    if (m_process.hProcess != NULL)
        NoticesReceived();
}

bool CStrangerClient::PostTo(DWORD monitorThread)
{
    char name[64];
    snprintf(name, sizeof name, "QM417ScopeStranger_%s_%lu", RunUniqueTag().c_str(), GetTickCount());
    // Created before the child starts, so the name on the command line already exists when the
    // child looks for it.
    HANDLE posted = CreateEventA(NULL, TRUE, FALSE, name);
    const std::string program = OwnFolder() + "qm417scope_stranger.exe";
    std::string commandLine = "\"" + program + "\" " + std::to_string(monitorThread) + " " + name;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    bool started = CreateTestProcess(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                                  &m_process) != FALSE;
    // The event stands first because the wait reports the lowest signalled index: a child that
    // posts and then ends at once still counts as done.
    HANDLE both[] = {posted, m_process.hProcess};
    // It sets the event once it has posted; it ends early only on a failure.
    bool done = started && WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
    CloseHandle(posted);
    return done;
}

// The child's exit code is the number of notices. -1 means that no process was started or that it
// didn't end properly within 30 seconds.
int CStrangerClient::NoticesReceived()
{
    if (m_process.hProcess == NULL)
        return -1;
    // Its quit message comes after every message posted to it before.
    PostThreadMessageA(m_process.dwThreadId, WM_QUIT, 0, 0);
    DWORD code = 0;
    if (!WaitForChildExit(m_process, 30000, &code))
        return -1;
    return static_cast<int>(code);
}
