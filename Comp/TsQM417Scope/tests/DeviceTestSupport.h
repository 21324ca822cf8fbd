#pragma once
// Test support of the driver's exports: open devices that close themselves, the acquisition
// requests and settings payloads the simulated device logged, and the driver's reader threads.
#include <windows.h>
#include <tlhelp32.h>

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "TraceTestSupport.h"
#include "TsQM417Scope.h"

// The device field every test device starts with: a short re-enumeration after a download.
const char kQuickRenumeration[] = "delay=50";

// An open device (or the open's failure), closed with the holder; the process priority that the
// open raised is put back.
class OpenScope {
public:
    explicit OpenScope(int serial = -1)
    {
        double start = NowMs();
        device = QM417S_OpenDevice(serial, &error);
        elapsedMs = NowMs() - start;
    }
    ~OpenScope() { Close(); }
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;
    void Close()
    {
        QM417S_CloseDevice(device);
        device = nullptr;
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    }
    QM417S_Device* operator->() const { return device; }

    QM417S_Device* device = nullptr;
    int error = -12345;   // the open writes it only on failure
    double elapsedMs = 0;
};

inline QM417S_Protocol Protocol(double rate, UINT flags, UINT samples, UINT sweeps)
{
    return QM417S_Protocol{rate, flags, samples, sweeps};
}

// The acquisition control requests (0x41) the device received since the log was cleared, as
// their wIndex values.
inline std::vector<int> AcquisitionControls()
{
    std::vector<int> indices;
    for (const std::string& line : LogLines({"OUT req=0x41"}))
        indices.push_back((int)strtol(line.c_str() + line.find("index=") + 6, nullptr, 16));
    return indices;
}

// The last settings payload (0x40) the device took: divider, long-sweep flag, free-run flag.
inline std::vector<int> LastSettings()
{
    std::vector<std::string> lines = LogLines({"OUT req=0x40", "-> ok"});
    if (lines.empty())
        return {};
    std::string data = lines.back().substr(lines.back().find("data=") + 5, 12);
    std::vector<int> words;
    for (int i = 0; i < 3; ++i) {
        int low = (int)strtol(data.substr(i * 4, 2).c_str(), nullptr, 16);
        int high = (int)strtol(data.substr(i * 4 + 2, 2).c_str(), nullptr, 16);
        words.push_back(low | high << 8);
    }
    return words;
}

// Threads of this process for which the test holds (all without one).
inline int ProcessThreads(const std::function<bool(DWORD threadId)>& which = nullptr)
{
    int count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId() && (!which || which(entry.th32ThreadID)))
            ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// Threads that run at the highest thread priority: the driver's readers.
inline int ReaderThreads()
{
    return ProcessThreads([](DWORD threadId) {
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId);
        bool highest = thread != NULL && GetThreadPriority(thread) == THREAD_PRIORITY_HIGHEST;
        if (thread != NULL)
            CloseHandle(thread);
        return highest;
    });
}

// Polls until the condition holds or ms pass; the condition's last answer.
inline bool Eventually(const std::function<bool()>& condition, int ms = 5000)
{
    for (double end = NowMs() + ms; NowMs() < end; Sleep(5)) {
        if (condition())
            return true;
    }
    return condition();
}

// Reads until a sweep comes (TRUE) or the device reports a failure; FALSE with 0 means "not yet"
// and is read again, within the limit.
inline bool NextSweep(QM417S_Device* device, short* buffer, UINT count, int limitMs = 5000)
{
    for (double end = NowMs() + limitMs; NowMs() < end; Sleep(1)) {
        if (device->ReadSweep(buffer, count))
            return true;
        if (device->GetLastError() != 0)
            return false;
    }
    return false;
}

// The library's trace lines of a run of this program as a child under the debug API. They reach
// the debugger only while no trace viewer window runs: the result is false when one did, and the
// tests that read them run under the trace_viewer lock (CMakeLists.txt).
inline bool ChildTraceOutput(const std::string& filter, std::string* output)
{
    auto viewer = [] { return FindWindowA("TesselTraceWindow", "TessTrace") != NULL; };
    if (viewer())
        return false;
    DebugRun run = RunChildUnderDebugger("--gtest_filter=" + filter + " --gtest_also_run_disabled_tests");
    EXPECT_TRUE(run.exited);
    output->clear();
    for (const std::string& line : run.output)
        *output += line;
    return !viewer();
}

inline std::string ErrorText(int error)
{
    char text[256];
    QM417S_GetErrorText(error, text, sizeof(text));
    return text;
}
