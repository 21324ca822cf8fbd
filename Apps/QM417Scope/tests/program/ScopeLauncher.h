#pragma once
// The control program's side of the scope link, played by a test: the monitor started with the
// control program's command line, its main thread handed a window of this process once it is
// idle, asked to close on demand, and every closing notice that reaches the window recorded
// with the monitor's settings as they stood when it arrived. The window lives on a thread of its
// own that pumps its messages all the time.
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScopeProgram.h"

class CScopeLauncher {
public:
    // A closing notice and the monitor's settings when it arrived.
    struct Notice {
        std::string rate;    // "Acquisition" "Rate"
        std::string flags;   // "Scope" "Flags"
        std::string frame;   // "DialogFrame" "Saved"
    };

    explicit CScopeLauncher(CScopeProgram& program);
    ~CScopeLauncher();
    CScopeLauncher(const CScopeLauncher&) = delete;
    CScopeLauncher& operator=(const CScopeLauncher&) = delete;

    // Starts the monitor as the control program does (the quoted path and the title switch),
    // then waits at most the cap for it to be idle (under Wine: until its message loop first
    // finds nothing to do, which is after the device's open wait); false when it did not start.
    bool Launch(const std::string& arguments = kTitleSwitch, DWORD idleCapMs = kIdleCapMs);
    // "Corvane417ScopeClientHwnd" naming this launcher's window, and the close request, posted to
    // the monitor's main thread. The client's post is tried again while the thread has no
    // message queue yet.
    bool PostClient();
    bool PostCloseRequest();
    HWND Window() const { return m_window; }

    // Waits for the monitor to end, then until the window has taken every message posted to it
    // before; false when the monitor had to be ended or the window did not take them.
    bool WaitForExit(DWORD limitMs = 60000);
    std::vector<Notice> Notices() const;

    static const DWORD kIdleCapMs = 20000;
    static const char kTitleSwitch[];

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Pump(HANDLE ready);

    CScopeProgram& m_program;
    std::thread m_thread;
    DWORD m_threadId = 0;
    HWND m_window = NULL;
    mutable std::mutex m_lock;
    std::vector<Notice> m_notices;
    LONG m_markers = 0;
};

// A third process that names its own window as the client: started with the monitor's main
// thread, it posts "Corvane417ScopeClientHwnd" and counts the closing notices its window gets
// until it is ended.
class CStrangerClient {
public:
    CStrangerClient() = default;
    ~CStrangerClient();
    CStrangerClient(const CStrangerClient&) = delete;
    CStrangerClient& operator=(const CStrangerClient&) = delete;

    // Starts it and waits until its message has been posted.
    bool PostTo(DWORD monitorThread);
    // Ends it once every message already posted to it is taken: the notices it received.
    int NoticesReceived();

private:
    PROCESS_INFORMATION m_process = {};
};
