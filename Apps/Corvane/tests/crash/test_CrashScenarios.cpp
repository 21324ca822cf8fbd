// A program with the crash report installed, made to fault for real: it must end, leaving one
// complete report and one dump beside itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "CrashReportChecks.h"
#include "CrashScenario.h"
#include "TraceTestSupport.h"

namespace {

struct CrashFiles {
    std::string log;
    std::string dump;
    std::string logPath;
};

CrashFiles ReadReport(const CCrashScenario& scenario)
{
    CrashFiles files;
    // Each pattern has to match exactly one file. Otherwise OnlyFile records a test failure and
    // hands on an empty path, so every scenario read this way also checks that there is a single
    // report and a single dump.
    files.logPath = OnlyFile(scenario, "StackDump_*.log");
    std::string dumpPath = OnlyFile(scenario, "StackDump_*.dmp");
    files.log = ReadFileBytes(files.logPath);
    files.dump = ReadFileBytes(dumpPath);
    return files;
}

// Wine loads no library of that name into that program while the object lives.
class CDisabledLibrary {
public:
    CDisabledLibrary(const std::string& program, const char* library)
        : m_key("Software\\Wine\\AppDefaults\\" + program + "\\DllOverrides")
    {
        HKEY key;
        // A key that cannot be created is passed over here; the test then fails because the dump
        // is not empty.
        if (RegCreateKeyExA(HKEY_CURRENT_USER, m_key.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL,
                            &key, NULL) == ERROR_SUCCESS) {
            RegSetValueExA(key, library, 0, REG_SZ, (const BYTE*)"", 1);
            RegCloseKey(key);
        }
    }
    ~CDisabledLibrary() { RegDeleteKeyA(HKEY_CURRENT_USER, m_key.c_str()); }

private:
    std::string m_key;
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The last line the report traces.
const char kLastTraceLine[] = "Enter .ecxr (Display Exception Context Record) command.";

// The host faulting through crash_faults.dll.
CrashFiles RunFault(CCrashScenario& scenario, const char* fault, bool ends = true)
{
    // These are EXPECT checks because an ASSERT cannot be used in a function that returns a value.
    // After a failure the run goes on to the end and reads what is there.
    EXPECT_TRUE(scenario.Start("wait", fault));
    EXPECT_TRUE(scenario.LoadFaultLibrary());
    if (ends) {
        EXPECT_TRUE(scenario.WaitForEnd()) << "the program did not end\n" << scenario.Trace();
    } else {
        // A process that never ends by itself is ended only after the last line of the report has
        // been traced, because ending it earlier could cut the report or the dump.
        EXPECT_TRUE(scenario.WaitForTrace(kLastTraceLine)) << scenario.Trace();
        scenario.End();
    }
    return ReadReport(scenario);
}

// A thread started at 0x10: an instruction fetch, which the rule calls a write (any non-zero
// access kind), in no module, with no code bytes to show; the report is complete.
void ExpectBadAddressReport(const std::string& program, const std::string& log)
{
    EXPECT_EQ(0u, log.find(program + " caused an Access Violation (0xc0000005) "
                                     "access=write\r\nin module Unknown at "))
        << log.substr(0, 200);
    std::string unreadable;
    for (int i = 0; i < 16; ++i)
        unreadable += "?? ";
    EXPECT_TRUE(Contains(log, "\r\nBytes at CS:EIP:\r\n" + unreadable + "\r\n"));
    EXPECT_EQ("", CheckCompleteReport(log));
}

TEST(CrashScenario, JumpToABadAddress)
{
    CCrashScenario scenario;
    ASSERT_TRUE(scenario.Start("wait"));
    ASSERT_TRUE(scenario.StartRemoteThread(0x10));
    ASSERT_TRUE(scenario.WaitForEnd()) << "the program did not end";
    CrashFiles files = ReadReport(scenario);

    // StackDump_<program>_<y>-<m>-<d>_<h>-<m>-<s>, numbers without leading zeros.
    std::string name = files.logPath.substr(scenario.Folder().size());
    unsigned year, month, day, hour, minute, second;
    char tail[16] = "";
    // The tail takes what follows the seconds and so makes seven fields; a name that stops at the
    // seconds gives six and fails.
    ASSERT_EQ(7, sscanf(name.c_str(), "StackDump_crash_host_%u-%u-%u_%u-%u-%u%15s", &year, &month,
                        &day, &hour, &minute, &second, tail))
        << name;
    char rebuilt[MAX_PATH];
    // Reading with %u accepts leading zeros, but printing does not put them back. A name with
    // "2026-03-4" would be rebuilt with "2026-3-4" and fail the comparison, as would any ending
    // other than ".log".
    snprintf(rebuilt, sizeof rebuilt, "StackDump_crash_host_%u-%u-%u_%u-%u-%u.log", year, month,
             day, hour, minute, second);
    EXPECT_EQ(rebuilt, name);

    ExpectBadAddressReport("crash_host", files.log);
    EXPECT_TRUE(Contains(files.log, "\\crash_host.exe\r\nImage Base: 0x"));
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));

    std::string trace = scenario.Trace();
    // The trace has to tell the same story as the files: a heading, the full path of the report
    // and the report's own text.
    EXPECT_TRUE(Contains(trace, "*** UNEXPECTED EXCEPTION")) << trace;
    EXPECT_TRUE(Contains(trace, "Exception information has been written to file '" +
                                    files.logPath + "'"))
        << trace;
    EXPECT_TRUE(Contains(trace, "crash_host caused an Access Violation")) << trace;
}

TEST(CrashScenario, FaultsOfALoadedLibrary)
{
    // After the report of a stack overflow Wine starts its debugger on the exhausted stack,
    // and the process never ends: the test ends it once the report is done.
    static const struct {
        const char* fault;
        const char* firstLine;
        bool ends;
    } kCases[] = {
        {"read", "crash_host caused an Access Violation (0xc0000005) access=read\r\n"
                 "in module crash_faults.dll at ", true},
        {"write", "crash_host caused an Access Violation (0xc0000005) access=write\r\n"
                  "in module crash_faults.dll at ", true},
        {"divide", "crash_host caused an Integer Divide by Zero (0xc0000094) \r\n"
                   "in module crash_faults.dll at ", true},
        {"overflow", "crash_host caused a Stack Overflow (0xc00000fd) \r\n"
                     "in module crash_faults.dll at ", false},
    };
    for (const auto& item : kCases) {
        SCOPED_TRACE(item.fault);
        // A new scenario for each fault gives each its own folder, so that exactly one report can
        // be expected there.
        CCrashScenario scenario;
        CrashFiles files = RunFault(scenario, item.fault, item.ends);
        // Only access violations name the kind of access; the other two first lines end in a
        // space.
        EXPECT_EQ(0u, files.log.find(item.firstLine)) << files.log.substr(0, 200);
        EXPECT_EQ("", CheckCompleteReport(files.log));
        EXPECT_EQ("MDMP", files.dump.substr(0, 4));
    }
}

TEST(CrashScenario, TwoThreadsFaultingAtOnceGiveOneReport)
{
    CCrashScenario scenario;
    CrashFiles files = RunFault(scenario, "twothreads");
    EXPECT_EQ("", CheckCompleteReport(files.log));
    // One file alone would not rule out two reports written into it, so the first line and the
    // traced heading are counted as well.
    EXPECT_EQ(1, CountOf(files.log, " caused "));
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));
    EXPECT_EQ(1, CountOf(scenario.Trace(), "*** UNEXPECTED EXCEPTION"));
}

TEST(CrashScenario, ThreadNames)
{
    {
        CCrashScenario scenario;
        CrashFiles files = RunFault(scenario, "badname");
        EXPECT_EQ("", CheckCompleteReport(files.log));
        // The unusable name drops only its own line, and the check above shows that the rest is
        // still complete.
        EXPECT_FALSE(Contains(files.log, "Active thread"));
    }
    {
        CCrashScenario scenario;
        CrashFiles files = RunFault(scenario, "longname");
        EXPECT_EQ("", CheckCompleteReport(files.log));
        // The name is cut to 64 characters in the report and in the trace alike.
        std::string line = "Active thread was '" + std::string(64, 'N') + "'";
        EXPECT_TRUE(Contains(files.log, line + "\r\n"));
        EXPECT_TRUE(Contains(scenario.Trace(), line));
    }
}

TEST(CrashScenario, PlantedDebugLibraryIsNotLoaded)
{
    CCrashScenario scenario;
    // The planted library lies beside the program, where Windows looks first for a library asked
    // for by bare name. Its DllMain writes the marker file on loading, so a missing marker shows
    // that it was never loaded.
    ASSERT_TRUE(scenario.Copy("planted\\DbgHelp.dll", "DbgHelp.dll"));
    CrashFiles files = RunFault(scenario, "write");
    EXPECT_TRUE(scenario.Files("planted_dbghelp_loaded.txt").empty());
    // A real dump shows that the debugging library was still found somewhere other than the
    // program's folder.
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));
}

TEST(CrashScenario, MissingDebugLibraryLeavesTheDumpEmpty)
{
    CCrashScenario scenario;
    // The setting has to be in place before the host starts and stay until it has ended, so the
    // object is made before RunFault and lives to the end of the test.
    CDisabledLibrary disabled("crash_host.exe", "dbghelp");
    CrashFiles files = RunFault(scenario, "write");
    EXPECT_EQ("", CheckCompleteReport(files.log));
    // The dump file itself must still exist, since ReadReport expects one; only its content is
    // missing, and the report does not suffer.
    EXPECT_EQ(0u, files.dump.size());
    std::string trace = scenario.Trace();
    EXPECT_TRUE(Contains(trace, "Couldn't load DbgHelp.dll. \r\nPlease download and install "
                                "'Debugging Tools for Windows 32-bit Version'\r\n"))
        << trace;
    EXPECT_TRUE(Contains(trace, "They come with the Windows SDK")) << trace;
}

TEST(CrashScenario, ContinuedExceptionsGiveOneReport)
{
    CCrashScenario scenario;
    ASSERT_TRUE(scenario.Start("twice"));
    // The filter tells the system to continue, so RaiseException returns, the host reaches its
    // normal return and ends without a crash.
    ASSERT_TRUE(scenario.WaitForEnd());
    // Both exceptions reached the filter installed before the report.
    EXPECT_EQ(2u, scenario.ExitCode());
    CrashFiles files = ReadReport(scenario);
    EXPECT_EQ("", CheckCompleteReport(files.log));
    EXPECT_EQ(0u, files.log.find("crash_host caused an Integer Divide by Zero (0xc0000094) "));
}

TEST(CrashScenario, ReportThatCannotBeCreatedStillChains)
{
    CCrashScenario scenario;
    ASSERT_TRUE(scenario.Start("blocked"));
    ASSERT_TRUE(scenario.WaitForEnd());
    // The older filter was asked once, so the failed report neither stopped the chain nor ended
    // the process.
    EXPECT_EQ(1u, scenario.ExitCode());
    // The folders in the way match this pattern, but Files skips folders, so the list is empty
    // only when no report was written.
    EXPECT_TRUE(scenario.Files("StackDump_*.log").empty());
    // Only the names ending in ".log" are blocked, so this shows that no dump is left when the
    // report cannot be created.
    EXPECT_TRUE(scenario.Files("StackDump_*.dmp").empty());
    EXPECT_TRUE(Contains(scenario.Trace(), "Error creating exception report")) << scenario.Trace();
}

TEST(CrashScenario, UncaughtThrowOfTheProgram)
{
    CCrashScenario scenario;
    ASSERT_TRUE(scenario.Start("throw"));
    ASSERT_TRUE(scenario.WaitForEnd());
    CrashFiles files = ReadReport(scenario);
    // 0xe06d7363 is the code under which a C++ throw reaches the system's exception handling with
    // Microsoft's runtime.
    EXPECT_EQ(0u, files.log.find("crash_host caused a Program Exception (0xe06d7363) \r\n"))
        << files.log.substr(0, 200);
    EXPECT_EQ("", CheckCompleteReport(files.log));
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));
}

}  // namespace

namespace {

// A module's entry in the report's module list: from its path to the blank line after it.
std::string ModuleEntry(const std::string& report, const std::string& fileName)
{
    // The line break and "Image Base" after the file name keep the search to the module list,
    // because the report also names a module near its top.
    size_t start = report.find("\\" + fileName + "\r\nImage Base: 0x");
    if (start == std::string::npos)
        return std::string();
    // Without a blank line after it the entry runs to the end of the report. A module that is not
    // listed gives an empty text, which then fails every check for a line.
    size_t end = report.find("\r\n\r\n", start);
    return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TraceText(const std::string& recordPath)
{
    std::string text;
    // The conversion through c_str() ends each packet at its first zero byte, so terminators and
    // anything behind them stay out of the joined text.
    for (const TracePacket& packet : ReadTracePackets(recordPath))
        text += packet.bytes.c_str();
    return text;
}

struct VisibleWindowSearch
{
    std::vector<std::string> captions;
};

// The file name of the program that owns the window; "" when it cannot be read.
std::string OwnerProgram(HWND hWnd)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    // The limited query right is enough to read the program's path and is granted for more
    // processes than the full one.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == NULL)
        return "";
    char path[MAX_PATH] = "";
    DWORD size = sizeof path;
    const BOOL ok = QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
    const char* name = ok ? strrchr(path, '\\') : NULL;
    // When the path could not be read, name is null and path is still the empty text it began as.
    return name ? name + 1 : path;
}

// Visible windows of the control program and of Wine's crash dialog; other test programs may
// show windows of their own on the same screen meanwhile.
BOOL CALLBACK CollectCaption(HWND hWnd, LPARAM param)
{
    char caption[256] = "";
    if (!IsWindowVisible(hWnd) || GetWindowTextA(hWnd, caption, sizeof caption) == 0)
        return TRUE;
    const std::string owner = OwnerProgram(hWnd);
    // File names on Windows ignore case, so the comparison does too.
    if (lstrcmpiA(owner.c_str(), "Corvane.exe") == 0 || lstrcmpiA(owner.c_str(), "winedbg.exe") == 0)
        reinterpret_cast<VisibleWindowSearch*>(param)->captions.push_back(caption);
    // Every window has to be visited, so the enumeration is never stopped early.
    return TRUE;
}

}  // namespace

TEST(CrashScenario, ControlProgramReportsAJumpToABadAddress)
{
    std::string record = TempPath(UniqueTestName("corvane_crash_trace") + ".bin");
    ViewerProcess viewer;
    // The viewer runs before the control program starts, so that it is there for the whole trace.
    // This trace goes to the viewer's record and not to the scenario's log file.
    ASSERT_TRUE(viewer.Start("normal", record));
    CCrashScenario scenario;
    // This returns only when the main window shows, so the fault strikes a program that is fully
    // up.
    ASSERT_TRUE(scenario.StartCorvane());
    ASSERT_TRUE(scenario.StartRemoteThread(0x10));
    ASSERT_TRUE(scenario.WaitForEnd()) << "the program did not end";
    CrashFiles files = ReadReport(scenario);

    std::string name = files.logPath.substr(scenario.Folder().size());
    unsigned year, month, day, hour, minute, second;
    ASSERT_EQ(6, sscanf(name.c_str(), "StackDump_Corvane_%u-%u-%u_%u-%u-%u", &year, &month, &day,
                        &hour, &minute, &second))
        << name;
    ExpectBadAddressReport("Corvane", files.log);

    // The program's entry carries its version resource; the driver's has the same lines.
    std::string program = ModuleEntry(files.log, "Corvane.exe");
    // The program's values are compared whole, while for the driver below only the labels are, so
    // a change of its version does not fail the test.
    for (const char* line : {"   Company:    Tessel Instruments\r\n",
                             "   Product:    Corvane 417A Commander\r\n",
                             "   FileDesc:   Corvane 417A Commander\r\n",
                             "   FileVer:    1.0.0.1\r\n"})
        EXPECT_TRUE(Contains(program, line)) << line << program;
    std::string driver = ModuleEntry(files.log, "CorvaneDriver.dll");
    for (const char* line : {"Version Information:\r\n", "   Company:    ", "   FileVer:    ",
                             "   ProdVer:    "})
        EXPECT_TRUE(Contains(driver, line)) << line << driver;
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));

    std::string trace = TraceText(record);
    EXPECT_TRUE(Contains(trace, "*** UNEXPECTED EXCEPTION")) << trace;
    EXPECT_TRUE(Contains(trace, "Exception information has been written to file '" +
                                    files.logPath + "'"))
        << trace;

    // Nothing of the program, and no crash dialog, stays on the screen.
    VisibleWindowSearch search;
    // The process has ended by now, so a window found here is either left over or belongs to the
    // debugger.
    EnumWindows(CollectCaption, reinterpret_cast<LPARAM>(&search));
    for (const std::string& caption : search.captions) {
        EXPECT_EQ(std::string::npos, caption.find("Corvane")) << caption;
        EXPECT_EQ(std::string::npos, caption.find("Error")) << caption;
    }
}
