#pragma once
// Fixtures of the trace tests: the test program run again as a child under the debug API, the
// stand-in trace viewer and its packet record.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

// The folder of the test program, where the test DLLs and helper programs are built.
std::string TestBinFolder();
// A name no other test or process uses, for files, events and profile names.
std::string UniqueTestName(const char* stem);
// A file in the temporary folder, and the raw bytes of a file.
std::string TempPath(const std::string& name);
std::string ReadFileBytes(const std::string& path);

// Child mode: util_tests.exe --trace-child <case> [args...] runs one case and exits. It reports
// values with OutputDebugStringA("#result key=value"); every other debug string is trace output.
const char* const kChildResultTag = "#result ";
void ReportChildResult(const char* key, long long value);

struct DebugRun {
    bool exited = false;
    bool timedOut = false;   // ended by the runner after the limit
    DWORD exitCode = 0;
    std::vector<std::string> output;             // debug strings, in order, results left out
    std::map<std::string, long long> results;
};
// Runs the test program with the arguments under the debug API (DEBUG_ONLY_THIS_PROCESS) and
// collects its debug strings; a child still running after the limit is ended.
DebugRun RunChildUnderDebugger(const std::string& arguments, DWORD limitMs = 60000);

// Runs the test program with the arguments as a plain child (no debugger); its exit code, or
// -1 when it could not be run or did not end within the limit (it is ended then).
long RunChild(const std::string& arguments, DWORD limitMs = 60000);

struct TracePacket {
    unsigned long long dwData;
    unsigned cbData;
    std::string bytes;   // the cbData bytes as sent, terminator included
};
std::vector<TracePacket> ReadTracePackets(const std::string& recordPath);

// The stand-in viewer program (trace_viewer.exe), started and ended by the test.
class ViewerProcess {
public:
    ViewerProcess() = default;
    ~ViewerProcess() { Close(); }
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    // mode "normal", "hang" or "slow" (gated by the gate's events, see trace_viewer.exe); returns
    // once the window exists.
    bool Start(const char* mode, const std::string& recordPath, const std::string& gate = "");
    // Asks the window to close and waits for the process; ends it when it does not go.
    void Close();

private:
    PROCESS_INFORMATION m_process = {};
    bool m_hangs = false;
};
