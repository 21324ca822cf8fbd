#include "controller/ScopeLink.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "PathName.h"
#include "controller/QM417Controller.h"
#include "controller/RegisteredMessages.h"
#include "ResourceString.h"
#include "Trace.h"
#include "resource.h"

namespace {

const int kCommandLineSize = 260;  // the system's limit for a path, kept for the whole line
// How long a launch waits for a scope program asked to close to end before it starts another.
const DWORD kLaunchCloseWait = 5000;

bool HasEnded(HANDLE process)
{
    return WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
}

// A modal dialog or box left open keeps a program from its close request's end; closing the
// thread's enabled top-level windows ends them as the user's close box would.
BOOL CALLBACK CloseEnabledWindow(HWND window, LPARAM)
{
    if (IsWindowVisible(window) && IsWindowEnabled(window))
        PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

void CScopeLink::HandleCloser::operator()(HANDLE handle) const
{
    if (handle != NULL)
        CloseHandle(handle);
}

extern const UINT g_uScopeCloseMessage = CorvaneMessage::ScopeClose();

CScopeLink::CScopeLink(CQM417Controller& controller) : m_controller(controller)
{
    CPathName program;
    if (program.SetFromModule(NULL, 0) && program.SetNameExtFrom("QM417Scope.exe"))
        lstrcpynA(m_szProgram, program.c_str(), sizeof m_szProgram);
}

BOOL CScopeLink::SetProgramPath(const char* pszPath)
{
    if (pszPath == NULL || strlen(pszPath) >= sizeof m_szProgram)
        return FALSE;
    lstrcpynA(m_szProgram, pszPath, sizeof m_szProgram);
    return TRUE;
}

BOOL CScopeLink::Launch(HWND client, BOOL bScaledOutput)
{
    ForgetEnded();
    if (m_running.process || IsHeld())
        return FALSE;
    // One scope program at a time: one asked to close a moment ago is let go first.
    if (!m_closing.empty() && !EndClosing(kLaunchCloseWait)) {
        TSU_Trace("Scope program not started: one asked to close still runs\n");
        return FALSE;
    }
    if (!m_controller.SetScopeMode(bScaledOutput ? 1 : 0)) {
        m_controller.ShowError();
        return FALSE;
    }
    // The path in quotes: a folder with a blank would split it, and a folder that begins with
    // '-' or '/' would read as one of the scope program's switches.
    CResourceString title(NULL, bScaledOutput ? IDS_SCOPE_TITLE_SCALED : IDS_SCOPE_TITLE_ELECTRODE);
    char commandLine[kCommandLineSize];
    int length = snprintf(commandLine, sizeof commandLine, "\"%s\" %s", m_szProgram,
                          title.Text() ? title.Text() : "");
    if (length < 0 || length >= (int)sizeof commandLine) {
        TSU_Trace("Scope program not started: its command line is too long\n");
        return FALSE;
    }
    return Start(commandLine, client);
}

BOOL CScopeLink::Start(char* commandLine, HWND client)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    POINT position;
    if (SuggestPosition(client, &position)) {
        startup.dwFlags |= STARTF_USEPOSITION;
        startup.dwX = static_cast<DWORD>(position.x);
        startup.dwY = static_cast<DWORD>(position.y);
    }
    PROCESS_INFORMATION process = {};
    // The scope needs none of this program's handles.
    if (!CreateProcessA(m_szProgram, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &process))
        return FALSE;
    CHandleOwner threadHandle(process.hThread);
    // Known from here on: while it starts, a second launch finds it running.
    m_running = {CHandleOwner(process.hProcess), process.dwThreadId};

    // Its main thread takes thread messages once it is idle.
    if (WaitForInputIdle(process.hProcess, m_dwIdleTimeout) != 0)
        TSU_Trace("Scope program %lu not idle after %lu ms; handing over the window anyway\n",
                  process.dwProcessId, m_dwIdleTimeout);
    if (!PostThreadMessageA(process.dwThreadId, CorvaneMessage::ScopeClientHwnd(), (WPARAM)client, 0))
        TSU_Trace("Scope program %lu did not take the window handle (error %lu)\n",
                  process.dwProcessId, GetLastError());
    return TRUE;
}

BOOL CScopeLink::SuggestPosition(HWND client, POINT* pPosition)
{
    RECT own;
    MONITORINFO monitor = {sizeof monitor};
    if (client == NULL || !GetWindowRect(client, &own) ||
        !GetMonitorInfoA(MonitorFromWindow(client, MONITOR_DEFAULTTONEAREST), &monitor))
        return FALSE;
    // The scope's window is about as large as this one: beside it on the right where that fits
    // the work area, else on the left, else below; the scope keeps its window whole on the screen.
    const RECT& work = monitor.rcWork;
    const LONG width = own.right - own.left, height = own.bottom - own.top;
    if (own.right + width > work.right && own.left - width >= work.left)
        *pPosition = {own.left - width, own.top};
    else if (own.right + width > work.right && own.bottom + height <= work.bottom)
        *pPosition = {own.left, own.bottom};
    else
        *pPosition = {own.right, own.top};
    return TRUE;
}

void CScopeLink::ForgetEnded()
{
    if (m_running.process && HasEnded(m_running.process.get()))
        m_running = {};
    m_closing.erase(std::remove_if(m_closing.begin(), m_closing.end(),
                                   [](const CScope& scope) { return HasEnded(scope.process.get()); }),
                    m_closing.end());
}

DWORD CScopeLink::GetThread()
{
    ForgetEnded();
    return m_running.dwThread;
}

void CScopeLink::SetThread(DWORD dwThread)
{
    if (dwThread == 0)
        m_running = {};
    else
        m_running.dwThread = dwThread;
}

int CScopeLink::CountRunning()
{
    ForgetEnded();
    return (m_running.process ? 1 : 0) + static_cast<int>(m_closing.size());
}

BOOL CScopeLink::Close()
{
    if (GetThread() == 0 || IsHeld())
        return FALSE;
    PostThreadMessageA(m_running.dwThread, CorvaneMessage::ScopeCloseRequest(), 0, 0);
    m_closing.push_back(std::move(m_running));
    m_running = {};
    return TRUE;
}

BOOL CScopeLink::CloseAll(DWORD dwMilliseconds)
{
    Close();
    ForgetEnded();
    return m_closing.empty() || EndClosing(dwMilliseconds);
}

BOOL CScopeLink::EndClosing(DWORD dwMilliseconds)
{
    std::vector<HANDLE> processes;
    for (const CScope& scope : m_closing) {
        // Once more: the first request may have come before its message loop ran.
        PostThreadMessageA(scope.dwThread, CorvaneMessage::ScopeCloseRequest(), 0, 0);
        processes.push_back(scope.process.get());
    }
    const DWORD dwFirst = dwMilliseconds / 2;
    if (WaitForMultipleObjects((DWORD)processes.size(), processes.data(), TRUE, dwFirst) != WAIT_TIMEOUT) {
        m_closing.clear();
        return TRUE;
    }
    for (const CScope& scope : m_closing)
        if (!HasEnded(scope.process.get())) {
            TSU_Trace("Scope program of thread %lu still runs %lu ms after the close request; "
                      "closing its windows\n", scope.dwThread, dwFirst);
            EnumThreadWindows(scope.dwThread, CloseEnabledWindow, 0);
        }
    WaitForMultipleObjects((DWORD)processes.size(), processes.data(), TRUE, dwMilliseconds - dwFirst);
    ForgetEnded();
    return m_closing.empty();
}

BOOL CScopeLink::OnClientMessage(UINT message)
{
    if (message != CorvaneMessage::ScopeClose())
        return FALSE;
    // The scope is on its way out: it no longer counts as running, but is kept until it ends.
    if (m_running.process)
        m_closing.push_back(std::move(m_running));
    m_running = {};
    return TRUE;
}
