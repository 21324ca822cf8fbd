/*
 * Runs a program in a scratch folder, makes it fault from outside and gives access to what it
 * leaves behind. A scenario first starts the host or the control program, which fills the process
 * handle that the remote thread, the library loading and the waits all use. Faults are injected by
 * a thread created in that process, and the end of the process stores its exit code. Files and
 * trace are read from the scratch folder, which the destructor clears after ending the process.
 */
#include "CrashScenario.h"

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TraceTestSupport.h"
#include "TestProcess.h"


// The folder and log paths are built from m_scratch, so it must stay declared before them in the
// class.
CCrashScenario::CCrashScenario()
    : m_folder(m_scratch.Root() + "\\"), m_traceLog(m_scratch.Path("trace.log"))
{
    Copy("crash_host.exe", "crash_host.exe");
    Copy("crash_faults.dll", "crash_faults.dll");
}

CCrashScenario::~CCrashScenario()
{
    // The process has to end first, because Windows does not delete the image file of a running
    // program or a loaded library.
    End();
    // Wine's debugger, still busy with the ended process, holds its program and libraries
    // open for a moment; the folder goes once they are free.
    if (!m_registryRoot.empty())
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_registryRoot).c_str());
    for (const char* name : {"crash_host.exe", "crash_faults.dll", "DbgHelp.dll", "Corvane.exe",
                             "CorvaneDriver.dll", "TsHIDManager.dll", "TsHWControlPanel.dll",
                             "TsHWControlPanel_UI.dll", "TsSerialManager32.dll"}) {
        std::string path = m_folder + name;
        // A file that stays locked is tried 100 times with 100 ms between, so it holds up the
        // destructor for about 10 seconds at most.
        for (int tries = 0; tries < 100 && TestFolder::Exists(path); ++tries) {
            if (!DeleteFileA(path.c_str()))
                Sleep(100);
        }
    }
}

bool CCrashScenario::Copy(const std::string& fromBin, const std::string& name)
{
    return CopyFileA((TestBinFolder() + fromBin).c_str(), (m_folder + name).c_str(), FALSE) != 0;
}

bool CCrashScenario::Start(const char* mode, const char* fault)
{
    std::string eventName = UniqueTestName("CrashHostReady");
    // The event exists before the host starts, since the host only opens it by name and goes on
    // without signalling when it is not there. Manual reset keeps it signalled once set.
    HANDLE ready = CreateEventA(NULL, TRUE, FALSE, eventName.c_str());
    std::string program = m_folder + "crash_host.exe";
    std::string commandLine =
        "\"" + program + "\" " + mode + " " + eventName + " \"" + m_traceLog + "\"";
    bool started;
    {
        // A child gets its environment when it is created, so the variable is needed only around
        // this call.
        CScopedVariable faultVariable("TS_CRASH_FAULT", fault);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        started = CreateTestProcess(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                                 m_folder.c_str(), &startup, &m_process) != FALSE;
    }
    if (started) {
        HANDLE waits[2] = {ready, m_process.hProcess};
        // Waiting on the process as well makes an early exit fail at once instead of after 30
        // seconds. When both are signalled the lower index wins, so a host that reports ready and
        // then faults immediately still counts as started.
        started = WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0;
    }
    CloseHandle(ready);
    return started;
}

namespace {

struct MainWindowSearch
{
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindMainWindow(HWND hWnd, LPARAM param)
{
    MainWindowSearch* search = reinterpret_cast<MainWindowSearch*>(param);
    DWORD owner = 0;
    char caption[256] = "";
    GetWindowThreadProcessId(hWnd, &owner);
    GetWindowTextA(hWnd, caption, sizeof caption);
    if (owner == search->processId && IsWindowVisible(hWnd) && strstr(caption, "Corvane 417A"))
        search->found = hWnd;
    // Returning FALSE stops the enumeration at the first match.
    return search->found == NULL;
}

}  // namespace

bool CCrashScenario::StartCorvane()
{
    for (const char* name : {"Corvane.exe", "CorvaneDriver.dll", "TsHIDManager.dll",
                             "TsHWControlPanel.dll", "TsHWControlPanel_UI.dll",
                             "TsSerialManager32.dll"}) {
        // A library absent from the bin folder is passed over; one that is there but cannot be
        // copied fails the start.
        if (TestFolder::Exists(TestBinFolder() + name) && !Copy(name, name))
            return false;
    }
    m_registryRoot = UniqueTestName("CorvaneCrashTest");
    std::string program = m_folder + "Corvane.exe";
    std::string commandLine = "\"" + program + "\" /D";
    {
        CScopedVariable root("TSU_REGISTRY_ROOT", m_registryRoot.c_str());
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateTestProcess(program.c_str(), &commandLine[0], NULL, NULL, FALSE, 0, NULL,
                            m_folder.c_str(), &startup, &m_process))
            return false;
    }
    MainWindowSearch search = {m_process.dwProcessId, NULL};
    for (int tries = 0; tries < 600 && search.found == NULL; ++tries) {
        // This wait is also the pause between searches: 600 rounds of 100 ms give the window about
        // a minute, and a program that ends meanwhile fails at once.
        if (WaitForSingleObject(m_process.hProcess, 100) == WAIT_OBJECT_0)
            return false;
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found != NULL;
}

bool CCrashScenario::StartRemoteThread(ULONG_PTR address, ULONG_PTR parameter)
{
    HANDLE thread = CreateRemoteThread(m_process.hProcess, NULL, 0,
                                       (LPTHREAD_START_ROUTINE)address, (void*)parameter, 0, NULL);
    if (thread == NULL)
        return false;
    CloseHandle(thread);
    return true;
}

bool CCrashScenario::LoadFaultLibrary()
{
    std::string path = m_folder + "crash_faults.dll";
    // LoadLibraryA will run inside the host, so its path must lie in the host's memory, with the
    // terminating zero counted in the size.
    void* remote = VirtualAllocEx(m_process.hProcess, NULL, path.size() + 1,
                                  MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == NULL ||
        !WriteProcessMemory(m_process.hProcess, remote, path.c_str(), path.size() + 1, NULL))
        return false;
    // Kernel32 sits at the same address in every process of the session.
    FARPROC loadLibrary = GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA");
    // LoadLibraryA takes one pointer, so it can serve as a thread routine. True means only that
    // the thread was started, not that the library has loaded.
    return StartRemoteThread((ULONG_PTR)loadLibrary, (ULONG_PTR)remote);
}

bool CCrashScenario::WaitForTrace(const char* text, DWORD limitMs) const
{
    DWORD start = GetTickCount();
    while (Trace().find(text) == std::string::npos) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // is 0x200, or 512 ms.
        if (GetTickCount() - start > limitMs)
            return false;
        Sleep(100);
    }
    return true;
}

void CCrashScenario::End()
{
    // With no time allowed, a process that is still running is ended right away.
    WaitForEnd(0);
}

bool CCrashScenario::WaitForEnd(DWORD limitMs)
{
    return WaitForChildExit(m_process, limitMs, &m_exitCode);
}

std::vector<std::string> CCrashScenario::Files(const char* pattern) const
{
    std::vector<std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((m_folder + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        // Folders are left out, so the ones that the host's blocked mode creates under report
        // names do not count as reports.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(m_folder + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return files;
}

std::string CCrashScenario::Trace() const
{
    return ReadFileBytes(m_traceLog);
}

std::string OnlyFile(const CCrashScenario& scenario, const char* pattern)
{
    std::vector<std::string> files = scenario.Files(pattern);
    EXPECT_EQ(1u, files.size()) << pattern;
    return files.size() == 1 ? files[0] : std::string();
}
