// The options sheet in Corvane.exe, used with real keys and clicks: F9 and F10, the tabs, the
// About page's texts, the Auto page's channel kept between openings, automatic mode switching
// around the sheet on the simulated amplifier, typed quick-select entries and the display options
// it stores, and the lowpass type reaching the scaled-output page.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramInput.h"
#include "ProgramRunner.h"
#include "SheetDriver.h"

namespace {

const char kSerial[] = "417A-0001";

enum
{
    kGeneralTab,
    kAutoTab,
    kAudioTab,
    kQuickSelectTab,
    kAboutTab,
};

// The window that has the keyboard focus in the window's thread.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info);
    return info.hwndFocus;
}

// Moves the pointer to the point and waits until it rests there. A move is echoed: the pointer
// comes back to where it was for a moment, and a press then would land there (on the button of
// the last click, say).
void RestPointerAt(POINT point)
{
    int still = 0;
    WaitUntil([&] {
        SetCursorPos(point.x, point.y);
        POINT now = {};
        GetCursorPos(&now);
        still = now.x == point.x && now.y == point.y ? still + 1 : 0;
        return still >= 10;
    });
}

// One click at the point with the pointer at rest, then the pointer parked out of the way.
void ClickAtRest(POINT point)
{
    RestPointerAt(point);
    ClickScreenPoint(point);
    ParkPointer();
}

// Clicks the control's middle with its window in front and waits for the effect.
bool ClickControl(HWND control, const std::function<bool()>& effect)
{
    RECT rect = ScreenRect(control);
    RestPointerAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    const bool done = ClickAndWait(control, effect);
    ParkPointer();
    return done;
}

// The program's "Options" sheet, found by caption, and its controls.
class COptionsDriver
{
public:
    explicit COptionsDriver(HWND sheet) : m_sheet(sheet) {}

    HWND Sheet() const { return m_sheet; }
    HWND Tabs() const { return (HWND)SendMessageA(m_sheet, PSM_GETTABCONTROL, 0, 0); }
    int ActiveTab() const { return (int)SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0); }
    // A control of the page shown, or of the sheet (OK, Cancel).
    HWND Item(int id) const
    {
        if (HWND own = GetDlgItem(m_sheet, id))
            return own;
        return GetDlgItem((HWND)SendMessageA(m_sheet, PSM_GETCURRENTPAGEHWND, 0, 0), id);
    }
    std::string Text(int id) const { return TextOf(Item(id)); }
    bool Checked(int id) const { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // Clicks the page's tab and waits until the page shows.
    bool ShowPage(int index) const
    {
        RECT tab = TabScreenRect(Tabs(), index);
        if (IsRectEmpty(&tab) || !BringToFront(m_sheet))
            return false;
        ClickAtRest({(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
        return WaitUntil([&] {
            HWND page = (HWND)SendMessageA(m_sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
            return ActiveTab() == index && IsWindowVisible(page);
        });
    }
    bool Click(int id, const std::function<bool()>& effect) const
    {
        return ClickControl(Item(id), effect);
    }
    // Clicks into an edit box and replaces its text with typed keys.
    bool Type(int id, const std::string& text) const
    {
        HWND edit = Item(id);
        if (!Click(id, [&] { return FocusOf(edit) == edit; }))
            return false;
        TypeKeys({VK_END});
        TypeKeys({VK_SHIFT, VK_HOME});
        TypeKeys({VK_DELETE});
        TypeText(text);
        return WaitUntil([&] { return TextOf(edit) == text; });
    }
    // Opens the drop-down list with a click and moves to the entry with the arrow keys.
    bool Choose(int id, const std::string& entry) const
    {
        HWND list = Item(id);
        const std::vector<std::string> entries = ListEntries(list);
        const auto found = std::find(entries.begin(), entries.end(), entry);
        if (found == entries.end())
            return false;
        const int target = (int)(found - entries.begin());
        const int current = (int)SendMessageA(list, CB_GETCURSEL, 0, 0);
        if (!Click(id, [&] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }))
            return false;
        for (int step = current; step != target; step += target > current ? 1 : -1)
            TypeKeys({WORD(target > current ? VK_DOWN : VK_UP)});
        TypeKeys({VK_RETURN});
        return WaitUntil([&] {
            return SendMessageA(list, CB_GETCURSEL, 0, 0) == target &&
                   !SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0);
        });
    }
    // Clicks "Close" and waits until the sheet has gone.
    bool Close() const
    {
        return Click(IDCANCEL, [&] { return !IsWindow(m_sheet); });
    }

private:
    HWND m_sheet;
};

// Presses the key with the main window in front; the sheet it opens, or NULL.
HWND OpenSheet(const CProgramRunner& program, HWND main, WORD key)
{
    if (!BringToFront(main))
        return NULL;
    TypeKeys({key});
    HWND sheet = program.WaitForWindow("#32770", "Options", 30000);
    // Input is given once the sheet shows its first page in front.
    WaitUntil([&] {
        HWND page = (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
        return IsWindowVisible(sheet) && IsWindowVisible(page) && GetForegroundWindow() == sheet;
    });
    return sheet;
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

// Corvane.exe on the demo amplifier.
class ProgramOptionsOnDemo : public ::testing::Test
{
protected:
    void StartDemo()
    {
        ASSERT_TRUE(program.Start("/D"));
        main = program.WaitForWindow(NULL, kMainCaption);
        ASSERT_NE(nullptr, main);
    }
    void Quit()
    {
        CProgramRunner::Close(main);
        ASSERT_TRUE(program.WaitForExit());
    }

    CProgramRunner program;
    HWND main = NULL;
};

TEST_F(ProgramOptionsOnDemo, F9OpensAudioF10TheLastPageAndAboutReadsTheVersionResource)
{
    ASSERT_NO_FATAL_FAILURE(StartDemo());

    COptionsDriver sheet(OpenSheet(program, main, VK_F9));
    ASSERT_NE(nullptr, sheet.Sheet());
    EXPECT_EQ(kAudioTab, sheet.ActiveTab());
    std::vector<std::string> tabs;
    for (int i = 0; i < TabCtrl_GetItemCount(sheet.Tabs()); ++i)
        tabs.push_back(TabText(sheet.Tabs(), i));
    EXPECT_EQ((std::vector<std::string>{"General", " Auto", "Audio", "Quick Select", "About"}), tabs);
    EXPECT_TRUE(GetWindowLongA(sheet.Tabs(), GWL_STYLE) & TCS_MULTILINE) << "stacked tabs";
    EXPECT_FALSE(IsWindowVisible(sheet.Item(IDOK)));
    EXPECT_EQ("Close", sheet.Text(IDCANCEL));

    ASSERT_TRUE(sheet.ShowPage(kAboutTab));
    const std::string exe = program.ProgramFolder() + "\\Corvane.exe";
    EXPECT_FALSE(sheet.Text(1900).empty());
    EXPECT_EQ(VersionString(exe, "ProductName"), sheet.Text(1900));
    EXPECT_EQ("Version " + VersionString(exe, "FileVersion"), sheet.Text(1901));
    EXPECT_EQ(VersionString(exe, "LegalCopyright"), sheet.Text(1902));
    for (int id : {1903, 1907, 1904})
        EXPECT_EQ("Demo", sheet.Text(id)) << id;
    ASSERT_TRUE(sheet.Close());

    COptionsDriver again(OpenSheet(program, main, VK_F10));
    ASSERT_NE(nullptr, again.Sheet());
    EXPECT_EQ(kAboutTab, again.ActiveTab()) << "the page last shown";
    ASSERT_TRUE(again.Close());
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(ProgramOptionsOnDemo, TheAutoPagesChannelCarriesOverToTheNextOpening)
{
    const int kDsevc = 2229, kTevc = 2230;
    ASSERT_NO_FATAL_FAILURE(StartDemo());

    COptionsDriver sheet(OpenSheet(program, main, VK_F10));
    ASSERT_NE(nullptr, sheet.Sheet());
    ASSERT_TRUE(sheet.ShowPage(kAutoTab));
    EXPECT_TRUE(sheet.Checked(kDsevc));
    ASSERT_TRUE(sheet.Click(kTevc, [&] { return sheet.Checked(kTevc); }));
    ASSERT_TRUE(sheet.Close());

    COptionsDriver again(OpenSheet(program, main, VK_F10));
    ASSERT_NE(nullptr, again.Sheet());
    EXPECT_EQ(kAutoTab, again.ActiveTab());
    EXPECT_TRUE(again.Checked(kTevc));
    EXPECT_FALSE(again.Checked(kDsevc));
    ASSERT_TRUE(again.Close());
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(ProgramOptionsOnDemo, TypedQuickSelectEntriesAndDisplayOptionsAreStored)
{
    program.WriteSetting("Settings", "QSB Path 2", "C:\\old\\start.ccf");
    program.WriteSetting("Settings", "QSB Type 2", "ConfigFile");
    program.WriteSetting("Settings", "QSB Path 3", "C:\\old\\tool.exe");
    program.WriteSetting("Settings", "QSB Type 3", "ExternalProgram");
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, 141))) << "unassigned";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, 143)));

    COptionsDriver sheet(OpenSheet(program, main, VK_F10));
    ASSERT_NE(nullptr, sheet.Sheet());
    ASSERT_TRUE(sheet.ShowPage(kGeneralTab));
    ASSERT_FALSE(sheet.Checked(1141));
    ASSERT_TRUE(sheet.Click(1141, [&] { return sheet.Checked(1141); }));

    ASSERT_TRUE(sheet.ShowPage(kQuickSelectTab));
    EXPECT_EQ("", sheet.Text(1700));
    EXPECT_EQ("C:\\old\\start.ccf", sheet.Text(1710));
    EXPECT_EQ("C:\\old\\tool.exe", sheet.Text(1720));
    HWND browse = NULL;
    ASSERT_TRUE(sheet.Click(1701, [&] {
        return (browse = program.WaitForWindow("#32770", "Load Configuration", 0)) != NULL;
    }));
    ASSERT_TRUE(ClickControl(GetDlgItem(browse, IDCANCEL), [&] { return !IsWindow(browse); }));
    ASSERT_TRUE(sheet.Type(1700, "C:\\cfg\\rig.ccf"));
    ASSERT_TRUE(sheet.Type(1710, "C:\\tools\\run.exe"));
    ASSERT_TRUE(sheet.Type(1720, ""));
    ASSERT_TRUE(sheet.Close());
    // The buttons follow at once.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, 141)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main, 142)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, 143)));
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_EQ("C:\\cfg\\rig.ccf", program.Setting("Settings", "QSB Path 1"));
    EXPECT_EQ("ConfigFile", program.Setting("Settings", "QSB Type 1"));
    EXPECT_EQ("C:\\tools\\run.exe", program.Setting("Settings", "QSB Path 2"));
    EXPECT_EQ("ExternalProgram", program.Setting("Settings", "QSB Type 2"));
    EXPECT_EQ("", program.Setting("Settings", "QSB Path 3"));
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

TEST_F(ProgramOptionsOnDemo, LowpassTypeChangesTheScaledOutputLabel)
{
    const int kLowpassLabel = 1123, kChannel1CurrentClampLowpass = 1408;
    ASSERT_NO_FATAL_FAILURE(StartDemo());
    HWND label = VisibleDescendant(main, kLowpassLabel);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Lowpass Bessel:", TextOf(label));

    COptionsDriver sheet(OpenSheet(program, main, VK_F10));
    ASSERT_NE(nullptr, sheet.Sheet());
    ASSERT_TRUE(sheet.ShowPage(kGeneralTab));
    ASSERT_TRUE(sheet.Choose(kChannel1CurrentClampLowpass, "Butterworth"));
    ASSERT_TRUE(sheet.Close());
    EXPECT_EQ("Lowpass Butterworth:", TextOf(label));
    ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST(ProgramOptions, ExternalModeIsSuspendedWhileTheSheetIsOpen)
{
    const int kExternalMode1 = 2225;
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
    auto received = [&](const char* command) {
        const std::vector<std::string> writes = program.SimWrites();
        return std::find(writes.begin(), writes.end(), command) != writes.end();
    };
    program.ClearSimLog();
    ASSERT_TRUE(ClickControl(GetDlgItem(main, kExternalMode1), [&] { return received("<M0AE1>"); }));

    program.ClearSimLog();
    COptionsDriver sheet(OpenSheet(program, main, VK_F10));
    ASSERT_NE(nullptr, sheet.Sheet());
    EXPECT_TRUE(program.WaitForSimWrite("<M0AE0>"));
    program.ClearSimLog();
    ASSERT_TRUE(sheet.Close());
    EXPECT_TRUE(program.WaitForSimWrite("<M0AE1>"));
    Sleep(500);
    EXPECT_FALSE(received("<M1AE1>")) << "channel 2 stays off";
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
}

}  // namespace
