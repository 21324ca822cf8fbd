// The options sheet in Corvane.exe: F9 and F10, the About page's texts, automatic mode switching
// around the sheet on the simulated amplifier, and the quick-select entries it stores.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace {

const char kMainCaption[] = "Corvane 417A";
const char kSerial[] = "417A-0001";

// The main window takes a key as the user presses it.
void PressKey(HWND main, WORD key)
{
    PostMessageA(main, WM_KEYDOWN, key, 1);
    PostMessageA(main, WM_KEYUP, key, 0xC0000001);
}

HWND OpenSheet(CProgramRunner& program, HWND main, WORD key)
{
    PressKey(main, key);
    return program.WaitForWindow("#32770", "Options", 20000);
}

int ActiveTab(HWND sheet)
{
    return (int)SendMessageA((HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0), TCM_GETCURSEL, 0, 0);
}

std::string PageText(HWND sheet, int id)
{
    HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    char text[512] = "";
    SendMessageA(GetDlgItem(page, id), WM_GETTEXT, sizeof text, (LPARAM)text);
    return text;
}

void CloseSheet(HWND sheet)
{
    CProgramRunner::Press(sheet, IDCANCEL);
    for (int i = 0; i < 500 && IsWindow(sheet); ++i)
        Sleep(20);
}

std::string VersionString(const std::string& file, const char* name)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    std::vector<char> block(size);
    if (size == 0 || !GetFileVersionInfoA(file.c_str(), 0, size, block.data()))
        return "";
    struct Translation { WORD language, codePage; }* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&translation, &length) || length == 0)
        return "";
    char path[128];
    snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->codePage, name);
    char* value = nullptr;
    if (!VerQueryValueA(block.data(), path, (void**)&value, &length))
        return "";
    return value;
}

TEST(ProgramOptions, F9OpensAudioF10TheLastPageAndAboutReadsTheVersionResource)
{
    CProgramRunner program;
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);

    HWND sheet = OpenSheet(program, main, VK_F9);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(2, ActiveTab(sheet)) << "Audio";
    SendMessageA(sheet, PSM_SETCURSEL, 4, 0);
    const std::string exe = program.ProgramFolder() + "\\Corvane.exe";
    EXPECT_EQ(VersionString(exe, "ProductName"), PageText(sheet, 1900));
    EXPECT_EQ("Version " + VersionString(exe, "FileVersion"), PageText(sheet, 1901));
    EXPECT_EQ(VersionString(exe, "LegalCopyright"), PageText(sheet, 1902));
    EXPECT_FALSE(PageText(sheet, 1900).empty());
    EXPECT_EQ("Demo", PageText(sheet, 1903));
    EXPECT_EQ("Demo", PageText(sheet, 1907));
    EXPECT_EQ("Demo", PageText(sheet, 1904));
    CloseSheet(sheet);
    ASSERT_FALSE(IsWindow(sheet));

    sheet = OpenSheet(program, main, VK_F10);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(4, ActiveTab(sheet)) << "the page last shown";
    CloseSheet(sheet);
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
}

TEST(ProgramOptions, QuickSelectEntriesAndDisplayOptionsAreStored)
{
    CProgramRunner program;
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, 141))) << "unassigned";
    HWND sheet = OpenSheet(program, main, VK_F10);
    ASSERT_NE(nullptr, sheet);
    HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    SendMessageA(GetDlgItem(page, 1141), BM_CLICK, 0, 0);

    SendMessageA(sheet, PSM_SETCURSEL, 3, 0);
    page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    CProgramRunner::Press(page, 1701);
    HWND browse = program.WaitForWindow("#32770", "Load Configuration", 20000);
    ASSERT_NE(nullptr, browse);
    CProgramRunner::Press(browse, IDCANCEL);
    for (int i = 0; i < 500 && IsWindow(browse); ++i)
        Sleep(20);
    SendMessageA(GetDlgItem(page, 1700), WM_SETTEXT, 0, (LPARAM) "C:\\cfg\\rig.ccf");
    SendMessageA(GetDlgItem(page, 1710), WM_SETTEXT, 0, (LPARAM) "C:\\tools\\run.exe");
    SendMessageA(GetDlgItem(page, 1720), WM_SETTEXT, 0, (LPARAM) "");
    CloseSheet(sheet);
    // The buttons follow at once.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, 141)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, 142)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, 143)));
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ("C:\\cfg\\rig.ccf", program.Setting("Settings", "QSB Path 1"));
    EXPECT_EQ("ConfigFile", program.Setting("Settings", "QSB Type 1"));
    EXPECT_EQ("C:\\tools\\run.exe", program.Setting("Settings", "QSB Path 2"));
    EXPECT_EQ("ExternalProgram", program.Setting("Settings", "QSB Type 2"));
    EXPECT_EQ("UnknownType", program.Setting("Settings", "QSB Type 3"));
    EXPECT_EQ("TRUE", program.Setting("Settings", "Advanced Signals"));
    EXPECT_EQ("TRUE", program.Setting("Settings", "Auto Launch Monitor"));
}

struct ControlSearch
{
    int id;
    HWND found;
};

BOOL CALLBACK MatchVisibleControl(HWND child, LPARAM data)
{
    auto* search = (ControlSearch*)data;
    if (GetDlgCtrlID(child) == search->id && IsWindowVisible(child)) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

// The visible control of that id among the window's descendants.
HWND VisibleDescendant(HWND parent, int id)
{
    ControlSearch search = {id, NULL};
    EnumChildWindows(parent, MatchVisibleControl, (LPARAM)&search);
    return search.found;
}

TEST(ProgramOptions, LowpassTypeChangesTheScaledOutputLabel)
{
    CProgramRunner program;
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    HWND label = VisibleDescendant(main, 1123);
    ASSERT_NE(nullptr, label);
    char text[64] = "";
    SendMessageA(label, WM_GETTEXT, sizeof text, (LPARAM)text);
    EXPECT_STREQ("Lowpass Bessel:", text);

    HWND sheet = OpenSheet(program, main, VK_F10);
    ASSERT_NE(nullptr, sheet);
    SendMessageA(sheet, PSM_SETCURSEL, 0, 0);
    HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    HWND list = GetDlgItem(page, 1408);   // channel 1, current clamp
    SendMessageA(list, CB_SETCURSEL, SendMessageA(list, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "Butterworth"), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(1408, CBN_SELCHANGE), (LPARAM)list);
    CloseSheet(sheet);
    SendMessageA(label, WM_GETTEXT, sizeof text, (LPARAM)text);
    EXPECT_STREQ("Lowpass Butterworth:", text);
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
}

TEST(ProgramOptions, ExternalModeIsSuspendedWhileTheSheetIsOpen)
{
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    std::string reply = std::string("reply serial=") + kSerial + ";command=";
    program.Script({std::string("add serial=") + kSerial + ";status=0x000F", reply + "<DO?>;text=0F",
                    reply + "<DH0?>;text=2", reply + "<DH1?>;text=3", reply + "<DH2?>;text=2",
                    reply + "<DH3?>;text=4", reply + "<I0BK?>;text=10", reply + "<I1BK?>;text=10",
                    reply + "<S?>;text=417A", reply + "<SF?>;text=2026-03", reply + "<SR0?>;text=1.00",
                    reply + "<SR1?>;text=2.04"});
    program.WriteSetting("Settings", "QM417 Serial Number", kSerial);
    ASSERT_TRUE(program.Start(""));
    HWND main = program.WaitForWindow(NULL, kMainCaption, 20000);
    ProgramBox box;
    ASSERT_NE(nullptr, main) << (program.WaitForBox(&box, 0) ? box.text : "no box");
    // External Mode of channel 1 on, channel 2 off.
    CProgramRunner::Press(main, 2225);
    Sleep(500);
    program.Sim("clearlog");
    HWND sheet = OpenSheet(program, main, VK_F10);
    ASSERT_NE(nullptr, sheet);
    Sleep(300);
    std::string opened = program.Sim("log");
    program.Sim("clearlog");
    CloseSheet(sheet);
    Sleep(300);
    std::string closed = program.Sim("log");
    EXPECT_NE(std::string::npos, opened.find("<M0AE0>")) << opened;
    EXPECT_NE(std::string::npos, closed.find("<M0AE1>")) << closed;
    EXPECT_EQ(std::string::npos, closed.find("<M1AE1>")) << closed;
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
}

}  // namespace
