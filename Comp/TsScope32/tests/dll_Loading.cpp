// TsScope32.dll through its exports: the export table, displays of its global class, and a
// library that lacks a cursor.
#include <gtest/gtest.h>

#include <string>

#include "ScopeTestKit.h"
#include "TestProcess.h"

namespace {

// The tests compare the loaded TsScope32.dll with the export list, check the window class it
// registers and make a display in both ways a host can. Whether a library loads at all is tried in
// a separate probe process, whose exit code carries the answer back.
struct Export {
    int ordinal;
    const char* name;
};

// Each entry of the list becomes its ordinal and its name as a string; the other three columns are
// dropped.
const Export EXPORTS[] = {
#define SCOPE_EXPORT(ordinal, name, bytes, naming, state) {ordinal, #name},
#include "exports/ExportList.h"
#undef SCOPE_EXPORT
};

std::string BesideMe(const char* file)
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1) + file;
}

// Both paths are quoted because folders may contain spaces. 99 means the probe did not run or gave
// no exit code, which matches neither expected answer.
DWORD RunProbe(const std::string& library)
{
    std::string command = "\"" + BesideMe("tsscope32_load_probe.exe") + "\" \"" + BesideMe(library.c_str()) + "\"";
    STARTUPINFOA startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!CreateTestProcess(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 99;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

}  // namespace

TEST(ScopeDll, EveryExportByNameIsItsOrdinal)
{
    HMODULE module = GetModuleHandleA("TsScope32.dll");
    ASSERT_NE(nullptr, module);
    ASSERT_EQ(123u, sizeof(EXPORTS) / sizeof(EXPORTS[0]));
    for (const Export& e : EXPORTS) {
        FARPROC byName = GetProcAddress(module, e.name);
        EXPECT_NE(nullptr, byName) << e.name;
        EXPECT_EQ(byName, GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal))) << e.name;
    }
    // With 123 entries in the list, the next ordinal must be free.
    EXPECT_EQ(nullptr, GetProcAddress(module, MAKEINTRESOURCEA(124)));
}

TEST(ScopeDll, DisplaysOfTheGlobalClassBothWays)
{
    for (auto made : {CScopeHost::Made::CreateScope, CScopeHost::Made::DialogTemplate}) {
        CScopeHost host(made);
        ASSERT_NE(nullptr, host.Scope());
        EXPECT_EQ(SCOPE_MODE_CONTINUOUS, SCOPE_GetMode(host.Scope()));
        EXPECT_TRUE(SCOPE_ChangeMode(host.Scope(), 1));
        EXPECT_EQ(SCOPE_MODE_SWEEP, SCOPE_GetMode(host.Scope()));
        char text[64];
        EXPECT_TRUE(SCOPE_BuildErrorText(SCOPE_ERROR_X_ZOOM_IN, text, sizeof(text)));
        EXPECT_STREQ("You are trying to zoom in too far on the X axis.", text);
    }
}

TEST(ScopeDll, ALibraryWithoutCursor119DoesNotLoad)
{
    // The complete library is probed first, so that the 1 below comes from the missing cursor and
    // not from a broken probe.
    EXPECT_EQ(0u, RunProbe("TsScope32.dll"));
    EXPECT_EQ(1u, RunProbe("TsScope32_no119.dll"));
}

TEST(ScopeDll, TheWindowClassIsTheLibrarysGlobalClass)
{
    CScopeHost host;
    HMODULE module = GetModuleHandleA("TsScope32.dll");
    EXPECT_EQ((ULONG_PTR)module, GetClassLongPtrA(host.Scope(), GCLP_HMODULE));
    WNDCLASSA info = {};
    ASSERT_TRUE(GetClassInfoA(module, SCOPE_WINDOW_CLASS, &info));
    EXPECT_EQ((int)sizeof(LONG_PTR), info.cbWndExtra);
    EXPECT_EQ(0, info.cbClsExtra);
    EXPECT_EQ((UINT)(CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), info.style);
}
