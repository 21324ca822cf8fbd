// The version, build and system information dialogs, read from inside their modal loops; the
// version blocks are those of fixture modules built beside this program.
#include "CommonDlgLibrary.h"
#include "CommonDlgTestSupport.h"
#include "TsCommonDlg.h"
#include "VersionNames.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// These tests open the version and system information dialogs modally, copy their controls' texts
// into a plain struct, end the dialog and check the copy afterwards. Version texts are compared
// with the known contents of fixture modules, while system figures are compared with what Windows
// reports to the test itself. The functions that name the fixed version fields are called
// directly, without a dialog. The library is started during static initialization, ahead of the
// tests.
const bool g_started = (TCD_StartLibrary(GetModuleHandleA(NULL)), true);

// The variant picks the module: "same" gives commondlg_ver_same.dll in the program's folder.
std::string Fixture(const char* variant)
{
    return ProgramFolder() + "commondlg_ver_" + variant + ".dll";
}

// Holds copies only, so it stays valid after the dialog and its font are gone.
struct VersionView {
    BOOL result = FALSE;
    std::string caption, title, versionLine, fileLine, details;
    bool versionLineVisible = false, fileLineVisible = false;
    LOGFONTA titleFont = {};
};

// Shows the dialog, reads it, then ends it with the button (IDOK: Close; IDCANCEL: Escape).
VersionView ReadVersionDialog(const std::function<BOOL()>& show, int endWith = IDOK)
{
    VersionView view;
    view.result = WithModalDialog(show, [&](HWND dialog) {
        view.caption = WindowText(dialog);
        view.title = ItemText(dialog, 1049);
        view.versionLine = ItemText(dialog, 1065);
        view.fileLine = ItemText(dialog, 1045);
        view.details = ItemText(dialog, 1046);
        view.versionLineVisible = ItemVisible(dialog, 1065);
        view.fileLineVisible = ItemVisible(dialog, 1045);
        // The handle belongs to the dialog, so the font's description is copied out while the
        // dialog is still open.
        HFONT font = (HFONT)SendDlgItemMessageA(dialog, 1049, WM_GETFONT, 0, 0);
        GetObjectA(font, sizeof view.titleFont, &view.titleFont);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(endWith, BN_CLICKED), (LPARAM)GetDlgItem(dialog, endWith));
    });
    return view;
}

BOOL ShowFile(const std::string& path)
{
    return TVD_ShowFileVersionInfo(path.c_str(), NULL);
}

// The expected text is the same for the "same" and "differ" fixtures; each entry ends with a
// newline, the last one too.
const char kDetails[] =
    "Rig tool library 3.1.4.1\nBuilt for the tests\nCopyright 2026 Tessel\nNo marks\n";

TEST(VersionInformation, EqualNamesShowTheInternalNameLargeAndBold)
{
    const VersionView view = ReadVersionDialog([] { return ShowFile(Fixture("same")); });
    EXPECT_TRUE(view.result);
    EXPECT_EQ(view.caption, "About RIGTOOL");
    EXPECT_EQ(view.title, "RigTool");
    EXPECT_FALSE(view.versionLineVisible);
    EXPECT_FALSE(view.fileLineVisible);
    HDC screen = GetDC(NULL);
    // A 16-point font in pixels, negative because lfHeight then means character height without
    // internal leading. At 96 dots per inch MulDiv(16, 96, 72) gives 21, so -21 is expected.
    const int height = -MulDiv(16, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(NULL, screen);
    EXPECT_EQ(view.titleFont.lfHeight, height);
    EXPECT_EQ(view.titleFont.lfWeight, FW_BOLD);
    EXPECT_STREQ(view.titleFont.lfFaceName, "Arial");
    EXPECT_EQ(view.details, kDetails);
}

TEST(VersionInformation, DifferentNamesShowProductVersionAndFile)
{
    const VersionView view = ReadVersionDialog([] { return ShowFile(Fixture("differ")); });
    EXPECT_TRUE(view.result);
    EXPECT_EQ(view.caption, "Version Information");
    EXPECT_EQ(view.title, "Rig Suite");
    EXPECT_EQ(view.versionLine, "3.1 beta");
    // The internal name comes first, then two spaces and the file name in parentheses.
    EXPECT_EQ(view.fileLine, "RigTool  (rigtool.dll)");
    EXPECT_TRUE(view.versionLineVisible);
    EXPECT_TRUE(view.fileLineVisible);
    EXPECT_EQ(view.details, kDetails);
}

TEST(VersionInformation, EscapeEndsItWithFalse)
{
    // The same fixture closed with IDOK returns TRUE, so the FALSE here comes from the way the
    // dialog was ended.
    const VersionView view = ReadVersionDialog([] { return ShowFile(Fixture("differ")); }, IDCANCEL);
    EXPECT_FALSE(view.result);
    EXPECT_EQ(view.title, "Rig Suite");
}

TEST(VersionInformation, WithoutAVersionBlockItSaysSo)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string textFile = std::string(folder) + "commondlg_plain.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog reads it.
    std::ofstream(textFile) << "not a module\n";
    // Far longer than MAX_PATH (260), to exercise a path that fits no ordinary path buffer.
    const std::string longPath(2000, 'x');
    // std::function lets rows with and without captures share one table; those capturing by
    // reference rely on the locals above, which outlive the loop.
    const struct {
        const char* name;
        std::function<BOOL()> show;
    } cases[] = {
        {"module without a block", [] { return ShowFile(Fixture("none")); }},
        {"NULL path", [] { return TVD_ShowFileVersionInfo(NULL, NULL); }},
        {"missing file", [] { return ShowFile(ProgramFolder() + "no_such_module.dll"); }},
        {"2000-character path", [&] { return ShowFile(longPath); }},
        {"text file", [&] { return ShowFile(textFile); }},
        {"handle that is no module", [] { return TVD_ShowVersionInfo((HMODULE)(UINT_PTR)0x12340000, NULL); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionView view = ReadVersionDialog(c.show);
        // The failure is told in the details text only; the result still reflects the Close
        // button.
        EXPECT_TRUE(view.result);
        EXPECT_EQ(view.details, "Version resource not found.");
        EXPECT_EQ(view.title, "");
        EXPECT_EQ(view.versionLine, "");
        EXPECT_EQ(view.fileLine, "");
    }
    DeleteFileA(textFile.c_str());
}

TEST(VersionInformation, AModuleHandleShowsItsFilesBlock)
{
    HMODULE module = LoadLibraryA(Fixture("differ").c_str());
    ASSERT_NE(module, (HMODULE)NULL);
    const VersionView view = ReadVersionDialog([&] { return TVD_ShowVersionInfo(module, NULL); });
    // The module stays loaded until the dialog has ended, and the view needs nothing from it
    // afterwards.
    FreeLibrary(module);
    EXPECT_EQ(view.title, "Rig Suite");
}

TEST(BuildInformation, NamesOfTheFixedFields)
{
    // Drivers and fonts carry their subtype in parentheses. An unknown subtype keeps the type's
    // name, while an unknown type such as 99 gives a single word with no subtype.
    const struct {
        DWORD type, subtype;
        const char* name;
    } types[] = {
        {VFT_APP, 0, "VFT_APP"},
        {VFT_DRV, VFT2_DRV_SOUND, "VFT_DRV (VFT2_DRV_SOUND)"},
        {VFT_DRV, 11, "VFT_DRV (VFT2_UNKNOWN)"},
        {VFT_FONT, VFT2_FONT_TRUETYPE, "VFT_FONT (VFT2_FONT_TRUETYPE)"},
        {VFT_FONT, 7, "VFT_FONT (VFT2_UNKNOWN)"},
        {99, 0, "VFT_UNKNOWN"},
    };
    char text[256];
    for (const auto& t : types) {
        TCD_FileTypeName(t.type, t.subtype, text, sizeof text);
        EXPECT_STREQ(text, t.name);
    }
    // 0x40004 combines VOS_NT (0x40000) with VOS__WINDOWS32 (4) and has a name of its own; 0x12345
    // matches no name as a whole.
    const struct {
        DWORD os;
        const char* name;
    } systems[] = {{0x40004, "VOS_NT_WINDOWS32"}, {VOS__WINDOWS16, "VOS__WINDOWS16"}, {0x12345, "VOS_UNKNOWN"}};
    for (const auto& s : systems) {
        TCD_FileOSName(s.os, text, sizeof text);
        EXPECT_STREQ(text, s.name);
    }
    // Only flags that are also in the mask are named: 0x3F with mask 0x1 leaves 0x1, hence
    // VS_FF_DEBUG alone. With no flags the text is empty.
    const struct {
        DWORD flags, mask;
        const char* text;
    } flags[] = {
        {0x3, 0x3F, "VS_FF_DEBUG, VS_FF_PRERELEASE"},
        {0x3F, 0x1, "VS_FF_DEBUG"},
        {0x3F, 0x3F, "VS_FF_DEBUG, VS_FF_PRERELEASE, VS_FF_PATCHED, VS_FF_PRIVATEBUILD, "
                     "VS_FF_INFOINFERRED, VS_FF_SPECIALBUILD"},
        {0, 0x3F, ""},
    };
    for (const auto& f : flags) {
        TCD_FileFlagsText(f.flags, f.mask, text, sizeof text);
        EXPECT_STREQ(text, f.text);
    }
    TCD_FileFlagsText(0x3F, 0x3F, text, 20);   // cut, and still terminated
    // A size of 20 leaves room for 19 characters and the terminator, far less than the 104 of the
    // full list.
    EXPECT_LT(strlen(text), 20u);
}

struct SystemView {
    std::string mode, extra1, extra2, virtualTotal, virtualFree, ramTotal, ramFree, drive, diskFree;
};

SystemView ReadSystemInfo()
{
    SystemView view;
    EXPECT_TRUE(WithModalDialog([] { return TVD_ShowSystemInfo(NULL); }, [&](HWND dialog) {
        // The values are assigned by position, so their order must match the order in which
        // SystemView declares its members.
        view = {ItemText(dialog, 1052), ItemText(dialog, 1063), ItemText(dialog, 1054),
                ItemText(dialog, 1053), ItemText(dialog, 1059), ItemText(dialog, 1056),
                ItemText(dialog, 1060), ItemText(dialog, 1062), ItemText(dialog, 1055)};
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    }));
    return view;
}

// Parsing stops at the first character that is no digit, so "8191 MB present" gives 8191; a text
// without leading digits gives 0.
unsigned long long Leading(const std::string& text)
{
    return strtoull(text.c_str(), NULL, 10);
}

TEST(SystemInformation, ModeMemoryAndTheCurrentDrive)
{
    const SystemView view = ReadSystemInfo();
    EXPECT_EQ(view.mode, "Win32");
    EXPECT_EQ(view.extra1, "");
    EXPECT_EQ(view.extra2, "");
    // The structure's length is its first member and must be set, or GlobalMemoryStatusEx fails.
    MEMORYSTATUSEX memory = {sizeof memory};
    ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
    // Totals exactly; what is free moves with the other processes of the machine.
    EXPECT_EQ(view.virtualTotal, std::to_string(memory.ullTotalVirtual >> 20) + " MB present");
    EXPECT_EQ(view.ramTotal, std::to_string(memory.ullTotalPhys >> 20) + " MB present");
    // This makes more than 4 GB of memory a requirement of the test: on a smaller machine it fails
    // here.
    EXPECT_GT(memory.ullTotalPhys >> 20, 4096u) << "a figure past 4 GB shows the extended form";
    // Virtual space is this process's own and moves little, so 64 MB will do; physical memory is
    // shared with other processes and gets 256.
    EXPECT_NEAR((double)Leading(view.virtualFree), (double)(memory.ullAvailVirtual >> 20), 64);
    EXPECT_NEAR((double)Leading(view.ramFree), (double)(memory.ullAvailPhys >> 20), 256);
    char directory[MAX_PATH];
    GetCurrentDirectoryA(sizeof directory, directory);
    // The line shows the whole current directory followed by a colon, not just a drive letter.
    EXPECT_EQ(view.drive, std::string("Space on drive ") + directory + ":");
    ULARGE_INTEGER freeToCaller;
    ASSERT_TRUE(GetDiskFreeSpaceExA(directory, &freeToCaller, NULL, NULL));
    // Builds and tests beside this one write to the same disk: a gigabyte of drift still tells a
    // wrong drive or a wrong unit.
    EXPECT_NEAR((double)Leading(view.diskFree), (double)(freeToCaller.QuadPart >> 20), 1024);
}

TEST(SystemInformation, TheDriveLineNamesALongCurrentDirectoryWhole)
{
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string deep = std::string(temp) + "commondlg";
    CreateDirectoryA(deep.c_str(), NULL);
    // Each pass adds 6 characters, so a shorter start ends between 200 and 205, below the limit
    // CreateDirectoryA sets for a path. Levels left by an earlier run are simply reused, as the
    // creation results are not checked.
    while (deep.size() < 200) {
        deep += "\\level";
        CreateDirectoryA(deep.c_str(), NULL);
    }
    ASSERT_TRUE(SetCurrentDirectoryA(deep.c_str()));
    const SystemView view = ReadSystemInfo();
    // The current directory belongs to the whole process, so it is put back before the check.
    SetCurrentDirectoryA(before);
    EXPECT_EQ(view.drive, "Space on drive " + deep + ":");
}

}  // namespace
