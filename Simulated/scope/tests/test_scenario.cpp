// A program started with a scenario file sees its devices, and the log lands in the file the
// scenario names.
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
