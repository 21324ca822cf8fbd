/*
 * Starts the scope program, hands it a window and keeps track of it by its main thread's id.
 * Launch routes the signal and builds the command line; Start creates the process, waits for it to
 * become idle, posts the window handle and stores the id. A nonzero id blocks another launch until
 * Close or the scope's closing notice clears it.
 */
#include "ScopeLink.h"

#include <stdio.h>
#include <string.h>

#include <memory>

#include "PathName.h"
#include "QM417Controller.h"
#include "RegisteredMessages.h"
#include "ResourceString.h"
#include "Trace.h"
#include "resource.h"

namespace {

const int kCommandLineSize = 260;  // the system's limit for a path, kept for the whole line

// Lets unique_ptr close the process and thread handles on each way out of Start.
struct HandleCloser
{
    void operator()(HANDLE handle) const
    {
        if (handle != NULL)
            CloseHandle(handle);
    }
};
using CHandleOwner = std::unique_ptr<void, HandleCloser>;

}  // namespace

// Filled in during static initialisation, so initialisers in other source files cannot rely on its
// value yet.
extern const UINT g_uScopeCloseMessage = CorvaneMessage::ScopeClose();

CScopeLink::CScopeLink(CQM417Controller& controller) : m_controller(controller)
{
    CPathName program;
    // If either step fails, the program path stays empty.
    if (program.SetFromModule(NULL, 0) && program.SetNameExtFrom("QM417Scope.exe"))
        lstrcpynA(m_szProgram, program.c_str(), sizeof m_szProgram);
}

BOOL CScopeLink::SetProgramPath(const char* pszPath)
{
    // The terminator needs a place too, so 259 characters is the longest path taken. A longer one
    // is refused, not cut, and the old path stays.
    if (pszPath == NULL || strlen(pszPath) >= sizeof m_szProgram)
        return FALSE;
    lstrcpynA(m_szProgram, pszPath, sizeof m_szProgram);
    return TRUE;
}

BOOL CScopeLink::Launch(HWND client, BOOL bScaledOutput)
{
    if (m_dwThread != 0 || IsHeld())
        return FALSE;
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
    // snprintf returns the length without the terminator, so a result of 260 already means a cut
    // line; 259 is the longest that fits.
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
    PROCESS_INFORMATION process = {};
    // The scope needs none of this program's handles.
    if (!CreateProcessA(m_szProgram, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup,
                        &process))
        return FALSE;
    // Closing these handles does not end the scope program. Later messages need only the thread
    // id.
    CHandleOwner processHandle(process.hProcess), threadHandle(process.hThread);

    // Its main thread takes thread messages once it is idle.
    if (WaitForInputIdle(process.hProcess, m_dwIdleTimeout) != 0)
        TSU_Trace("Scope program %lu not idle after %lu ms; handing over the window anyway\n",
                  process.dwProcessId, m_dwIdleTimeout);
    if (!PostThreadMessageA(process.dwThreadId, CorvaneMessage::ScopeClientHwnd(), (WPARAM)client, 0))
        TSU_Trace("Scope program %lu did not take the window handle (error %lu)\n",
                  process.dwProcessId, GetLastError());
    // Stored even when the handle could not be posted: the process exists, so it counts as running
    // and Close can still address it.
    m_dwThread = process.dwThreadId;
    return TRUE;
}

BOOL CScopeLink::Close()
{
    if (m_dwThread == 0 || IsHeld())
        return FALSE;
    PostThreadMessageA(m_dwThread, CorvaneMessage::ScopeCloseRequest(), 0, 0);
    // Forgotten at once, without waiting for the program to end, so a second Close returns FALSE.
    m_dwThread = 0;
    return TRUE;
}

BOOL CScopeLink::OnClientMessage(UINT message)
{
    if (message != CorvaneMessage::ScopeClose())
        return FALSE;
    m_dwThread = 0;
    return TRUE;
}
