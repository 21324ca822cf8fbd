#pragma once
// A scratch copy of crash_host.exe and crash_faults.dll in a folder of its own, run and made to
// fault; the reports it leaves and its trace log are read afterwards. The folder goes with the
// object.
#include <windows.h>

#include <string>
#include <vector>

#include "TestFolder.h"

class CCrashScenario {
public:
    CCrashScenario();
    ~CCrashScenario();
    CCrashScenario(const CCrashScenario&) = delete;
    CCrashScenario& operator=(const CCrashScenario&) = delete;

    const std::string& Folder() const { return m_folder; }
    // Copies a file of the build's bin folder into the scratch folder under the given name.
    bool Copy(const std::string& fromBin, const std::string& name);

    // Starts the host in a mode (see CrashHost.cpp) with TS_CRASH_FAULT set for it when given;
    // returns once it has installed the report.
    bool Start(const char* mode, const char* fault = NULL);
    // Corvane.exe with the libraries it loads, copied into the scratch folder and started on the
    // demo amplifier with a registry root of its own; returns once its main window shows.
    bool StartCorvane();
    // A thread of the host started at the address.
    bool StartRemoteThread(ULONG_PTR address, ULONG_PTR parameter = 0);
    // crash_faults.dll loaded into the host by a remote thread.
    bool LoadFaultLibrary();
    // Waits for the host to end; false when it is still running after the limit (it is ended).
    // A host that faults ends through Wine's debugger, whose backtrace reads every module through
    // the Wine server: on a full parallel run that took over 90 s once, so the guard against a
    // hang is wide.
    bool WaitForEnd(DWORD limitMs = 300000);
    DWORD ExitCode() const { return m_exitCode; }
    // Waits until the host's trace holds the text.
    bool WaitForTrace(const char* text, DWORD limitMs = 60000) const;
    // Ends the host.
    void End();

    // Full paths of the scratch folder's files matching the pattern ("StackDump_*.log").
    std::vector<std::string> Files(const char* pattern) const;
    std::string Trace() const;

private:
    TestFolder m_scratch;
    std::string m_folder;     // with its final backslash
    std::string m_traceLog;
    std::string m_registryRoot;
    PROCESS_INFORMATION m_process = {};
    DWORD m_exitCode = 0;
};

// The one file that matches, or an empty text (and a test failure) when there is not one.
std::string OnlyFile(const CCrashScenario& scenario, const char* pattern);
