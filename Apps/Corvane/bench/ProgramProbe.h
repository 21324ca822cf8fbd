#pragma once
// Runs the control program on the demo amplifier for a benchmark and reads its figures from
// outside: CPU time, private bytes, kernel handles, GDI and USER objects. Its settings live under
// a registry root of the benchmark's own, removed afterwards.
#include <windows.h>

#include <string>
#include <vector>

struct ProgramFigures
{
    // User and kernel time as the system reports it, and as the host process's /proc entry
    // does (10 ms steps; under Wine the system's figure for another process can fall short).
    double cpuSeconds = -1.0;      // -1: not reported
    double hostCpuSeconds = -1.0;
    double serverCpuSeconds = -1.0;  // the Wine server of this prefix, from its /proc entry
    SIZE_T privateBytes = 0;  // from the system, else the host process's anonymous memory
    const char* memorySource = "";
    // Where the system reports none (Wine), read as ResourceCounts.h says; USER objects are
    // then the program's windows.
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

class CProgramProbe
{
public:
    // The control program on the demo amplifier, or another program of this folder whose main
    // window is any visible top-level window.
    CProgramProbe();
    CProgramProbe(const char* program, const char* arguments);
    ~CProgramProbe();  // closes the program and removes the settings
    CProgramProbe(const CProgramProbe&) = delete;
    CProgramProbe& operator=(const CProgramProbe&) = delete;

    // Starts the program from this program's folder and waits until its main window is shown
    // and answers a message.
    bool Start(std::string* error);
    DWORD ProcessId() const { return m_process.dwProcessId; }
    // Seconds from the start of the process to its main window shown (the splash left out),
    // and to the window answering WM_NULL.
    double SecondsToMainWindow() const { return m_secondsToMainWindow; }
    double SecondsToAnswer() const { return m_secondsToAnswer; }
    // Seconds from the close request to the program's end (its shut-down and saves), after
    // Close; negative when it had to be ended.
    double SecondsToClose() const { return m_secondsToClose; }
    ProgramFigures Sample();
    // The program's main window now (NULL when it shows none), its process, and its folder.
    HWND MainWindow() const;
    HANDLE Process() const { return m_process.hProcess; }
    std::string Folder() const;
    // Asks the main window to close and waits up to 30 s; true when the program ended by itself
    // within that time, with its exit code. Otherwise it is ended.
    bool Close(DWORD* exitCode = NULL);

private:
    // Host processes (Z:\proc) whose command line names the program.
    std::vector<std::string> HostProcesses() const;
    static bool ReadHostCpu(const std::string& host, double* seconds);
    // The host process of the Wine server that serves this prefix, when found.
    static std::string FindWineServer();
    bool ReadHostMemory(SIZE_T* bytes) const;

    std::string m_registryRoot;
    std::string m_program;
    std::string m_arguments;
    int m_mainControl;  // a control of the main window (0: any visible window)
    PROCESS_INFORMATION m_process = {};
    std::string m_host;  // Z:\proc\<pid> of the program's host process, when found
    std::string m_server;
    double m_secondsToMainWindow = 0.0;
    double m_secondsToAnswer = 0.0;
    double m_secondsToClose = -1.0;
};


// Sleeps in short steps until the given tick count; returns at once when it has passed.
void SleepUntil(ULONGLONG tick);
