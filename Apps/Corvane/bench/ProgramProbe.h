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
    SIZE_T privateBytes = 0;  // from the system, else the host process's anonymous memory
    const char* memorySource = "";
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

class CProgramProbe
{
public:
    CProgramProbe();
    ~CProgramProbe();  // closes the program and removes the settings
    CProgramProbe(const CProgramProbe&) = delete;
    CProgramProbe& operator=(const CProgramProbe&) = delete;

    // Starts Corvane.exe /D from this program's folder and waits for its main window.
    bool Start(std::string* error);
    // Seconds from the start of the process to its main window shown (the splash left out).
    double SecondsToMainWindow() const { return m_secondsToMainWindow; }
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
    bool ReadHostCpu(double* seconds) const;
    bool ReadHostMemory(SIZE_T* bytes) const;

    std::string m_registryRoot;
    std::string m_program;
    PROCESS_INFORMATION m_process = {};
    std::string m_host;  // Z:\proc\<pid> of the program's host process, when found
    double m_secondsToMainWindow = 0.0;
};

// Sleeps in short steps until the given tick count; returns at once when it has passed.
void SleepUntil(ULONGLONG tick);
