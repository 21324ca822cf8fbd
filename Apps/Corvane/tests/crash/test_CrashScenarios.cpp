// A program with the crash report installed, made to fault for real: it must end, leaving one
// complete report and one dump beside itself.
#include <gtest/gtest.h>

#include <windows.h>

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
    EXPECT_TRUE(scenario.Start("wait", fault));
    EXPECT_TRUE(scenario.LoadFaultLibrary());
    if (ends) {
        EXPECT_TRUE(scenario.WaitForEnd()) << "the program did not end\n" << scenario.Trace();
    } else {
        EXPECT_TRUE(scenario.WaitForTrace(kLastTraceLine)) << scenario.Trace();
        scenario.End();
    }
    return ReadReport(scenario);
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
    ASSERT_EQ(7, sscanf(name.c_str(), "StackDump_crash_host_%u-%u-%u_%u-%u-%u%15s", &year, &month,
                        &day, &hour, &minute, &second, tail))
        << name;
    char rebuilt[MAX_PATH];
    snprintf(rebuilt, sizeof rebuilt, "StackDump_crash_host_%u-%u-%u_%u-%u-%u.log", year, month,
             day, hour, minute, second);
    EXPECT_EQ(rebuilt, name);

    // An instruction fetch: the rule calls any non-zero access kind a write.
    EXPECT_EQ(0u, files.log.find("crash_host caused an Access Violation (0xc0000005) "
                                 "access=write\r\nin module Unknown at "))
        << files.log.substr(0, 200);
    std::string unreadable;
    for (int i = 0; i < 16; ++i)
        unreadable += "?? ";
    EXPECT_TRUE(Contains(files.log, "\r\nBytes at CS:EIP:\r\n" + unreadable + "\r\n"));
    EXPECT_EQ("", CheckCompleteReport(files.log));
    EXPECT_TRUE(Contains(files.log, "\\crash_host.exe\r\nImage Base: 0x"));
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));

    std::string trace = scenario.Trace();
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
        CCrashScenario scenario;
        CrashFiles files = RunFault(scenario, item.fault, item.ends);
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
        EXPECT_FALSE(Contains(files.log, "Active thread"));
    }
    {
        CCrashScenario scenario;
        CrashFiles files = RunFault(scenario, "longname");
        EXPECT_EQ("", CheckCompleteReport(files.log));
        std::string line = "Active thread was '" + std::string(64, 'N') + "'";
        EXPECT_TRUE(Contains(files.log, line + "\r\n"));
        EXPECT_TRUE(Contains(scenario.Trace(), line));
    }
}

TEST(CrashScenario, PlantedDebugLibraryIsNotLoaded)
{
    CCrashScenario scenario;
    ASSERT_TRUE(scenario.Copy("planted\\DbgHelp.dll", "DbgHelp.dll"));
    CrashFiles files = RunFault(scenario, "write");
    EXPECT_TRUE(scenario.Files("planted_dbghelp_loaded.txt").empty());
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));
}

TEST(CrashScenario, MissingDebugLibraryLeavesTheDumpEmpty)
{
    CCrashScenario scenario;
    CDisabledLibrary disabled("crash_host.exe", "dbghelp");
    CrashFiles files = RunFault(scenario, "write");
    EXPECT_EQ("", CheckCompleteReport(files.log));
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
    EXPECT_EQ(1u, scenario.ExitCode());
    EXPECT_TRUE(scenario.Files("StackDump_*.log").empty());
    EXPECT_TRUE(scenario.Files("StackDump_*.dmp").empty());
    EXPECT_TRUE(Contains(scenario.Trace(), "Error creating exception report")) << scenario.Trace();
}

TEST(CrashScenario, UncaughtThrowOfTheProgram)
{
    CCrashScenario scenario;
    ASSERT_TRUE(scenario.Start("throw"));
    ASSERT_TRUE(scenario.WaitForEnd());
    CrashFiles files = ReadReport(scenario);
    EXPECT_EQ(0u, files.log.find("crash_host caused a Program Exception (0xe06d7363) \r\n"))
        << files.log.substr(0, 200);
    EXPECT_EQ("", CheckCompleteReport(files.log));
    EXPECT_EQ("MDMP", files.dump.substr(0, 4));
}

}  // namespace
