// A program started with a scenario file sees its devices, and the log lands in the file the
// scenario names; a log file given a limit is kept within it.
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "KitTestSupport.h"
#include "TestProcess.h"

TEST(Scenario, AProgramSeesTheScenariosDevicesAndItsLogFile)
{
    KitRegistration registration;
    ASSERT_TRUE(registration.WaitAttaches(2));
    std::vector<std::string> serials;
    for (const KitEvents::Attach& attach : registration.events.attaches) {
        BYTE info[64];
        if (VendorIn(attach.handle, 0x20, info, 64) == WD_STATUS_SUCCESS)
            serials.push_back(std::to_string(*(DWORD*)(info + 4)));
        else
            serials.push_back("no RAMware");
    }
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ((std::vector<std::string>{"417101", "no RAMware"}), serials);

    char path[MAX_PATH] = {};
    ASSERT_NE(0u, GetEnvironmentVariableA("TSSIM_SCOPE_LOG", path, sizeof(path)));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("417101 ctl IN req=0x20")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("417102 ctl IN req=0x20 value=0x0000 index=0x0000 length=64 -> stall"));
    EXPECT_EQ(std::string::npos, text.str().find("scenario-error"));
}

// The log file's text so far.
std::string LogFileText()
{
    char path[MAX_PATH] = {};
    GetEnvironmentVariableA("TSSIM_SCOPE_LOG", path, sizeof(path));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A second program on the same scenario file (this one again, running the test above) while
// this one keeps its device busy: both run, and both log into the one file.
TEST(Scenario, TwoProgramsOnOneScenarioFileBothRunAndShareItsLogFile)
{
    KitRegistration registration;
    ASSERT_TRUE(registration.WaitAttaches(2));
    WDU_DEVICE_HANDLE device = registration.events.attaches[0].handle;
    BYTE info[64];

    char self[MAX_PATH] = {};
    GetModuleFileNameA(NULL, self, MAX_PATH);
    std::string commandLine =
        std::string("\"") + self + "\" --gtest_filter=Scenario.AProgramSeesTheScenariosDevicesAndItsLogFile";
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION second = {};
    ASSERT_TRUE(CreateTestProcess(self, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &second));
    // Requests of this program all the while the second starts, logs and ends.
    int requests = 0;
    do {
        VendorIn(device, 0x20, info, 64);
        ++requests;
    } while (WaitForSingleObject(second.hProcess, 5) == WAIT_TIMEOUT);
    DWORD exitCode = 99;
    GetExitCodeProcess(second.hProcess, &exitCode);
    CloseHandle(second.hThread);
    CloseHandle(second.hProcess);
    EXPECT_EQ(0u, exitCode);
    EXPECT_GT(requests, 1);

    // This program logs on into the file after the second has gone.
    const size_t before = LogFileText().size();
    VendorIn(device, 0x20, info, 64);
    EXPECT_GT(LogFileText().size(), before);
}

// The log file given a limit, with the scenario's own log file back for the other tests.
class LimitedLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char path[MAX_PATH] = {};
        ASSERT_NE(0u, GetEnvironmentVariableA("TSSIM_SCOPE_LOG", path, sizeof(path)));
        scenarioLog = path;
        folder = scenarioLog.substr(0, scenarioLog.find_last_of('\\') + 1);
    }
    void TearDown() override { Sim("logfile path=" + scenarioLog); }

    // Starts the log in this file, with no older one.
    void Start(const std::string& name, const std::string& oldName, size_t limit)
    {
        DeleteFileA((folder + name).c_str());
        DeleteFileA((folder + oldName).c_str());
        Sim("logfile path=" + folder + name + ";limit=" + std::to_string(limit));
    }
    // One numbered log line.
    static void Line(int number) { Sim("power serial=417101;state=" + std::to_string(number)); }
    std::string Text(const std::string& name)
    {
        std::ifstream file(folder + name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string scenarioLog;
    std::string folder;
};

TEST_F(LimitedLogFile, StaysUnderItsBoundOverManyLinesAndKeepsTheNewest)
{
    const size_t limit = 4096, longestLine = 64;
    const int lines = 1000;   // some ten times the limit
    Start("limited.log", "limited.old.log", limit);
    for (int i = 0; i < lines; ++i) {
        Line(i);
        ASSERT_LT(Text("limited.log").size(), limit) << "after line " << i;
        ASSERT_LT(Text("limited.old.log").size(), limit + longestLine) << "after line " << i;
    }
    // The older file holds at least the limit, and the two hold the newest lines, in order, with
    // none missing.
    const std::string old = Text("limited.old.log");
    EXPECT_GE(old.size(), limit);
    std::istringstream kept(old + Text("limited.log"));
    std::vector<int> numbers;
    for (std::string line; std::getline(kept, line);)
        numbers.push_back(atoi(line.c_str() + line.find("state=") + 6));
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(lines - 1, numbers.back());
    for (size_t i = 1; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i - 1] + 1, numbers[i]) << "line " << i;
}

TEST_F(LimitedLogFile, TheOlderFileTakesOldBeforeTheExtensionOfTheName)
{
    CreateDirectoryA((folder + "rotate.d").c_str(), NULL);
    const struct {
        const char* name;
        const char* oldName;
    } cases[] = {
        {"limited.txt", "limited.old.txt"},
        {"limited", "limited.old"},
        {"rotate.d\\limited", "rotate.d\\limited.old"},
    };
    for (const auto& c : cases) {
        Start(c.name, c.oldName, 256);
        for (int i = 0; i < 20; ++i)
            Line(i);
        EXPECT_NE(std::string::npos, Text(c.oldName).find(" power state=")) << c.name;
    }
}
