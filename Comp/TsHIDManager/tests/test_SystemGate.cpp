// The library refuses systems without usable HID before touching any HID function: each probe
// copy runs under the system version Wine reports for its file name.
#include <gtest/gtest.h>

#include <string>

#include "HidOsProbe.h"
#include "TsHIDManager.h"
#include "TestProcess.h"

namespace {

bool SetProgramVersion(const std::string& program, const char* version)
{
    const std::string key = "Software\\Wine\\AppDefaults\\" + program;
    HKEY handle = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, NULL, 0, KEY_SET_VALUE, NULL, &handle, NULL) !=
        ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(handle, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                                       static_cast<DWORD>(strlen(version) + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Runs hid_os_<version>.exe and returns its exit code; ~0u when it could not be run.
DWORD RunProbe(const char* version)
{
    const std::string program = std::string("hid_os_") + version + ".exe";
    if (!SetProgramVersion(program, version))
        return ~0u;
    std::string commandLine = "\"" + ProgramFolder() + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateTestProcess(NULL, &commandLine[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return ~0u;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = ~0u;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

struct GateCase
{
    const char* version;
    bool managerOpened;
    int managerError;
    int deviceError;
    bool librariesLoaded;
};

// On 98 and ME the device open finds nothing to attach (108) after binding both libraries; on 95
// and NT 4 both functions refuse (100) and neither library is ever loaded.
const GateCase kGateCases[] = {
    {"win98", true, 0, TSHID_ERROR_UNKNOWN, true},
    {"winme", true, 0, TSHID_ERROR_UNKNOWN, true},
    {"win95", false, TSHID_ERROR_OS_NOT_SUPPORTED, TSHID_ERROR_OS_NOT_SUPPORTED, false},
    {"nt40", false, TSHID_ERROR_OS_NOT_SUPPORTED, TSHID_ERROR_OS_NOT_SUPPORTED, false},
};

TEST(HidSystemGate, OnlySystemsWithHidOpenAManagerOrLoadTheHidLibraries)
{
    for (const GateCase& c : kGateCases) {
        SCOPED_TRACE(c.version);
        const DWORD code = RunProbe(c.version);
        ASSERT_NE(~0u, code);
        const HidOsProbeResult result = HidOsProbeResult::FromExitCode(code);
        EXPECT_EQ(c.managerOpened, result.managerOpened);
        EXPECT_EQ(c.managerError, result.managerError);
        EXPECT_EQ(c.deviceError, result.deviceError);
        EXPECT_EQ(c.librariesLoaded, result.hidLoaded);
        EXPECT_EQ(c.librariesLoaded, result.setupapiLoaded);
    }
}

} // namespace
