/*
 * Starts a program under its own registry root, finds its main window by process id, and measures
 * it from outside until it is closed. Start must succeed before Sample or MainWindow has anything
 * to report, and Close ends the run; m_process links them, its null handle meaning that nothing is
 * running. Under Wine, Start also looks up the /proc folders of the program and of the Wine
 * server, and Sample turns to those when the Windows calls report nothing.
 */
#include "ProgramProbe.h"
#include "ResourceCounts.h"

#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

namespace {

const char* kAppKey = "Corvane 417A Commander";

// The path is cut at its last backslash, so the result has none at the end and callers add their
// own.
std::string OwnFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    char* slash = strrchr(path, '\\');
    if (slash != NULL)
        *slash = 0;
    return path;
}

// Reads until nothing more comes rather than asking for a size, since /proc files report zero.
// Null bytes in the data are kept, which the environment search relies on. A file that cannot be
// opened gives the same empty string as an empty one.
std::string ReadSmallFile(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    // The limit is tested before each block, so the text can pass 65536 by just under one buffer.
    while (text.size() < 65536 && ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// Carries the search terms into the EnumWindows callback and the window it finds back out.
struct WindowSearch
{
    DWORD processId;
    int control;
    HWND found;
};

// Returning FALSE stops the enumeration, so the first match wins.
BOOL CALLBACK FindMainWindow(HWND window, LPARAM param)
{
    auto* search = (WindowSearch*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The main window holds the mode buttons (1181: channel 1's I=0); the splash does not.
    if (pid == search->processId && IsWindowVisible(window) &&
        (search->control == 0 || GetDlgItem(window, search->control) != NULL)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND MainWindowOf(DWORD processId, int control)
{
    WindowSearch search = {processId, control, NULL};
    EnumWindows(FindMainWindow, (LPARAM)&search);
    return search.found;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) / (double)frequency.QuadPart;
}

}  // namespace

void SleepUntil(ULONGLONG tick)
{
    // The loop condition keeps tick - now from wrapping below zero, and the 200 ms limit keeps the
    // value within a DWORD.
    for (ULONGLONG now = GetTickCount64(); now < tick; now = GetTickCount64())
        Sleep((DWORD)std::min(tick - now, (ULONGLONG)200));
}

CProgramProbe::CProgramProbe() : CProgramProbe("Corvane.exe", "/D")
{
    // Set in the body because a delegating constructor cannot initialize members itself; the other
    // constructor has just stored 0.
    m_mainControl = 1181;   // channel 1's I=0 button: the splash has none
}

// The process id in the registry root keeps benchmarks that run at the same time out of each
// other's settings.
CProgramProbe::CProgramProbe(const char* program, const char* arguments)
    : m_registryRoot("CorvaneBench" + std::to_string(GetCurrentProcessId())),
      m_program(OwnFolder() + "\\" + program), m_arguments(arguments), m_mainControl(0)
{
}

CProgramProbe::~CProgramProbe()
{
    // Must come before the key is deleted: the program saves while shutting down and could write
    // the settings back. Does nothing when no process is held.
    Close();
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_registryRoot).c_str());
}

bool CProgramProbe::Start(std::string* error)
{
    if (GetFileAttributesA(m_program.c_str()) == INVALID_FILE_ATTRIBUTES) {
        *error = m_program + " is not built";
        return false;
    }
    // No knob panel search on the COM ports, and no scope program started by a mode.
    HKEY settings;
    std::string key = "Software\\" + m_registryRoot + "\\" + kAppKey + "\\Settings";
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &settings,
                        NULL) == ERROR_SUCCESS) {
        // The sizes count the terminating null, as REG_SZ requires: 6 + 1 for "(None)", 5 + 1 for
        // "FALSE".
        RegSetValueExA(settings, "Dialbank ID", 0, REG_SZ, (const BYTE*)"(None)", 7);
        RegSetValueExA(settings, "Auto Launch Monitor", 0, REG_SZ, (const BYTE*)"FALSE", 6);
        RegCloseKey(settings);
    }
    // Has to be taken before the process is created; the new program is later recognized by its
    // absence from this list.
    const std::vector<std::string> before = HostProcesses();
    // The child inherits this process's environment, so the variable is set just for the launch
    // and removed right after it.
    SetEnvironmentVariableA("TSU_REGISTRY_ROOT", m_registryRoot.c_str());
    std::string commandLine = "\"" + m_program + "\" " + m_arguments;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    LARGE_INTEGER begun, shown, answered;
    QueryPerformanceCounter(&begun);
    BOOL started = CreateProcessA(m_program.c_str(), line.data(), NULL, NULL, FALSE, 0, NULL,
                                  OwnFolder().c_str(), &startup, &m_process);
    SetEnvironmentVariableA("TSU_REGISTRY_ROOT", NULL);
    if (!started) {
        *error = "cannot start " + m_program + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    ULONGLONG deadline = GetTickCount64() + 60000;
    HWND window = NULL;
    while ((window = MainWindowOf(m_process.dwProcessId, m_mainControl)) == NULL) {
        // The 5 ms wait on the process also paces the polling, and it ends the loop early when the
        // program exits before showing a window.
        if (GetTickCount64() > deadline ||
            WaitForSingleObject(m_process.hProcess, 5) == WAIT_OBJECT_0) {
            *error = "the control program showed no main window";
            // Releases the handles and clears m_process. A program still running without a window
            // gets no close request, so this can take 30 s before it is terminated.
            Close();
            return false;
        }
    }
    QueryPerformanceCounter(&shown);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
    QueryPerformanceCounter(&answered);
    m_secondsToMainWindow = Seconds(begun, shown);
    m_secondsToAnswer = Seconds(begun, answered);
    m_server = FindWineServer();
    // Tries for about 5 s, as the host entry may not be there at once. Where Z:\proc does not
    // exist the whole time is spent and m_host stays empty.
    for (int attempt = 0; attempt < 50 && m_host.empty(); ++attempt, Sleep(100))
        for (const std::string& host : HostProcesses())
            if (std::find(before.begin(), before.end(), host) == before.end())
                m_host = host;
    return true;
}

// Other prefixes have servers of their own: the one whose environment names this prefix.
std::string CProgramProbe::FindWineServer()
{
    char prefix[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    // Zero means the variable is not set; a length of at least the buffer size means that the
    // value did not fit.
    if (length == 0 || length >= sizeof prefix)
        return "";
    const std::string wanted = std::string("WINEPREFIX=") + prefix;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return "";
    std::string found;
    do {
        // Process folders in /proc are named by number; the other entries are skipped.
        if (!isdigit((unsigned char)entry.cFileName[0]))
            continue;
        std::string folder = std::string("Z:\\proc\\") + entry.cFileName;
        if (ReadSmallFile(folder + "\\cmdline").find("wineserver") == std::string::npos)
            continue;
        std::string environment = ReadSmallFile(folder + "\\environ");
        // Entries in environ end with a null, so including it keeps "/home/a" from matching
        // "/home/ab". The second form allows for a prefix written with a trailing slash.
        for (const std::string& line : {wanted + '\0', wanted + "/" + '\0'})
            if (environment.find(line) != std::string::npos)
                found = folder;
    } while (found.empty() && FindNextFileA(find, &entry));
    FindClose(find);
    return found;
}

// Wine may report no times or memory for another process; its host process's /proc entry has
// them. Other copies of the program may run (other builds, tests): the full path tells them
// apart, and the one that was not there before the start is this one.
std::vector<std::string> CProgramProbe::HostProcesses() const
{
    std::vector<std::string> found;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return found;
    do {
        if (!isdigit((unsigned char)entry.cFileName[0]))
            continue;
        std::string folder = std::string("Z:\\proc\\") + entry.cFileName;
        std::string cmdline = ReadSmallFile(folder + "\\cmdline");
        if (cmdline.find(m_program) != std::string::npos)
            found.push_back(folder);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return found;
}

bool CProgramProbe::ReadHostCpu(const std::string& host, double* seconds)
{
    if (host.empty())
        return false;
    std::string stat = ReadSmallFile(host + "\\stat");
    // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last one.
    size_t paren = stat.rfind(')');
    if (paren == std::string::npos)
        return false;
    // After the name: state, then fields 4 to 13; utime and stime are fields 14 and 15.
    const char* p = stat.c_str() + paren + 2;
    // p starts at field 3, and the eleven steps from 3 to 13 each move it past one space, leaving
    // it at field 14.
    for (int field = 3; field < 14 && p != NULL; ++field) {
        p = strchr(p, ' ');
        if (p != NULL)
            ++p;
    }
    if (p == NULL)
        return false;
    char* end;
    // end stops at the space after utime, where the second call picks up stime. Values of 250 and
    // 50 ticks give 3.0 s.
    unsigned long long user = strtoull(p, &end, 10);
    unsigned long long system = strtoull(end, NULL, 10);
    *seconds = (double)(user + system) / 100.0;  // the host's clock ticks
    return true;
}

bool CProgramProbe::ReadHostMemory(SIZE_T* bytes) const
{
    if (m_host.empty())
        return false;
    std::string status = ReadSmallFile(m_host + "\\status");
    // The number follows the 8 characters of the label and is in kB: 2048 becomes 2,097,152 bytes.
    size_t at = status.find("RssAnon:");
    if (at == std::string::npos)
        return false;
    *bytes = (SIZE_T)strtoull(status.c_str() + at + 8, NULL, 10) * 1024;
    return true;
}

// Readings that fail keep the defaults of ProgramFigures, so callers must check for negative times
// before subtracting two samples.
ProgramFigures CProgramProbe::Sample()
{
    ProgramFigures figures;
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(m_process.hProcess, &created, &exited, &kernel, &user)) {
        // FILETIME counts 100 ns units, 1e7 to the second: 3,000,000 kernel and 2,000,000 user
        // make 0.5 s.
        ULARGE_INTEGER k = {{kernel.dwLowDateTime, kernel.dwHighDateTime}};
        ULARGE_INTEGER u = {{user.dwLowDateTime, user.dwHighDateTime}};
        figures.cpuSeconds = (double)(k.QuadPart + u.QuadPart) / 1e7;
    }
    double host = 0.0;
    if (ReadHostCpu(m_host, &host))
        figures.hostCpuSeconds = host;
    if (ReadHostCpu(m_server, &host))
        figures.serverCpuSeconds = host;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(m_process.hProcess, (PROCESS_MEMORY_COUNTERS*)&memory, sizeof memory))
        figures.privateBytes = memory.PrivateUsage;
    figures.memorySource = "private bytes";
    // The label changes only when the fallback read succeeds, so it names the source of the figure
    // given.
    if (figures.privateBytes == 0 && ReadHostMemory(&figures.privateBytes))
        figures.memorySource = "the host process's anonymous resident memory";
    GetProcessHandleCount(m_process.hProcess, &figures.handles);
    figures.gdiObjects = GetGuiResources(m_process.hProcess, GR_GDIOBJECTS);
    figures.userObjects = GetGuiResources(m_process.hProcess, GR_USEROBJECTS);
    // Zero is taken as not reported, here and for the two object counts below, and the count is
    // then made another way.
    if (figures.handles == 0)
        figures.handles = CountKernelHandles(m_process.dwProcessId);
    if (figures.gdiObjects == 0)
        figures.gdiObjects = CountGdiObjects(m_process.hProcess);
    if (figures.userObjects == 0)
        figures.userObjects = CountWindows(m_process.dwProcessId);
    return figures;
}

HWND CProgramProbe::MainWindow() const
{
    // Searched anew on each call, so a window that has since closed or been hidden is not
    // returned.
    return m_process.hProcess != NULL ? MainWindowOf(m_process.dwProcessId, m_mainControl) : NULL;
}

std::string CProgramProbe::Folder() const
{
    return OwnFolder();
}

bool CProgramProbe::Close(DWORD* exitCode)
{
    // A second Close, such as the destructor's after an explicit one, stops here and leaves
    // exitCode and m_secondsToClose untouched.
    if (m_process.hProcess == NULL)
        return false;
    LARGE_INTEGER asked, endTime;
    QueryPerformanceCounter(&asked);
    // Posted rather than sent, so a busy window cannot block this call and the 30 s limit below
    // holds.
    if (HWND window = MainWindowOf(m_process.dwProcessId, m_mainControl))
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    const bool ended = WaitForSingleObject(m_process.hProcess, 30000) == WAIT_OBJECT_0;
    QueryPerformanceCounter(&endTime);
    m_secondsToClose = ended ? Seconds(asked, endTime) : -1.0;
    if (!ended)
        TerminateProcess(m_process.hProcess, 1);
    if (exitCode != NULL && !GetExitCodeProcess(m_process.hProcess, exitCode))
        *exitCode = (DWORD)-1;
    CloseHandle(m_process.hProcess);
    CloseHandle(m_process.hThread);
    // The null handle marks the probe as idle for Close and MainWindow, and keeps the closed
    // handles from being used again.
    m_process = PROCESS_INFORMATION();
    return ended;
}
