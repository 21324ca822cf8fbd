#pragma once
// Runs the control program on the demo amplifier for a benchmark and reads its figures from
// outside: CPU time, private bytes, kernel handles, GDI and USER objects. Its settings live under
// a registry root of the benchmark's own, removed afterwards.
#include <windows.h>

#include <string>

struct ProgramFigures
{
    double cpuSeconds = 0.0;  // user and kernel time
    bool cpuKnown = false;    // the system reported it (directly, or from the host's /proc)
    SIZE_T privateBytes = 0;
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
    ProgramFigures Sample();
    void Close();

private:
    bool FindHostProcess();
    bool ReadHostCpu(double* seconds) const;

    std::string m_registryRoot;
    std::string m_program;
    PROCESS_INFORMATION m_process = {};
    std::string m_hostStat;  // Z:\proc\<pid>\stat of the program's host process, when found
};

// Sleeps in short steps until the given tick count; returns at once when it has passed.
void SleepUntil(ULONGLONG tick);
