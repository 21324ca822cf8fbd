// The scaled-output sheet of the running program, used as a person uses it: its tabs, where it
// lies and the remembered output, Zero by its button and by Ctrl+Shift+O, the offset switch, and
// Zero refused by the amplifier.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "sheets/ScldOutputPageIds.h"
#include "resource.h"

namespace {

using OutputSheetInProgram = LiveProgramTest;

const char kZeroFailed[] = "Scaled Output could not be zeroed.\n\nCheck the headstage signal is not saturated and "
                           "the offset level is less than \xB1" "3 Volts.";

struct ChildSearch
{
    std::function<bool(HWND)> match;
    HWND found = NULL;
};

BOOL CALLBACK MatchChild(HWND child, LPARAM search)
{
    auto* s = reinterpret_cast<ChildSearch*>(search);
    if (IsWindowVisible(child) && s->match(child)) {
        s->found = child;
        return FALSE;
    }
    return TRUE;
}

// A visible window inside the main window, at any depth, waited for.
HWND FindInside(HWND main, const std::function<bool(HWND)>& match)
{
    HWND found = NULL;
    WaitUntil([&] {
        ChildSearch search{match};
        EnumChildWindows(main, MatchChild, reinterpret_cast<LPARAM>(&search));
        found = search.found;
        return found != NULL;
    });
    return found;
}

HWND OutputTabs(HWND main)
{
    return FindInside(main, [](HWND child) { return TabText(child, 0).find("Channel 1 Scaled Output") == 0; });
}

HWND PageItem(HWND main, int id)
{
    return FindInside(main, [id](HWND child) { return GetDlgCtrlID(child) == id; });
}

int Count(const std::vector<std::string>& commands, const std::string& command)
{
    return static_cast<int>(std::count(commands.begin(), commands.end(), command));
}

TEST_F(OutputSheetInProgram, TabsNameTheOutputsAndTheLastOneShownIsKept)
{
    StartProgram({{"Active Scaled Output Channel", "1"}});
    HWND tabs = OutputTabs(m_main);
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ("Channel 1 Scaled Output       ", TabText(tabs, 0));
    EXPECT_EQ("Channel 2 Scaled Output       ", TabText(tabs, 1));
    EXPECT_EQ(1, SendMessageA(tabs, TCM_GETCURSEL, 0, 0));

    // Below the line that ends the mode sheet, across the window to its bottom.
    RECT line = ScreenRect(Control(IDC_LINE_OUTPUT_SHEET)), sheet = ScreenRect(GetParent(tabs)), client;
    GetClientRect(m_main, &client);
    MapWindowPoints(m_main, NULL, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_EQ(line.top, sheet.top);
    EXPECT_EQ(client.left, sheet.left);
    EXPECT_EQ(client.right, sheet.right);
    EXPECT_EQ(client.bottom, sheet.bottom);

    ASSERT_TRUE(BringToFront(m_main));
    RECT first = TabScreenRect(tabs, 0);
    ASSERT_LT(first.left, first.right);
    ClickWindowAt(tabs, {(first.left + first.right) / 2, (first.top + first.bottom) / 2});
    EXPECT_TRUE(WaitUntil([tabs] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == 0; }));
    CloseProgram();
    EXPECT_EQ("0", m_program.Setting("Settings", "Active Scaled Output Channel"));
}

// Zero by its button and by Ctrl+Shift+O, then the offset switch, which sends the offset level
// (0 V when it goes off).
TEST_F(OutputSheetInProgram, ZeroAndOffsetSwitchSendTheirCommands)
{
    StartProgram({{"Active Scaled Output Channel", "0"}});
    HWND zero = PageItem(m_main, IDC_SO_ZERO), offset = PageItem(m_main, IDC_SO_OFFSET_CHECK);
    ASSERT_TRUE(zero && offset);
    ASSERT_TRUE(BringToFront(m_main));
    ClickWindow(zero);
    Type({VK_CONTROL, VK_SHIFT, 'O'});
    WaitForTicks(1);
    EXPECT_EQ(2, Count(Commands(), "<O0Z>"));

    for (int click = 0; click < 2; ++click) {
        const LRESULT before = SendMessageA(offset, BM_GETCHECK, 0, 0);
        m_program.ClearSimLog();
        ASSERT_TRUE(BringToFront(m_main));
        ClickWindow(offset);
        ParkPointer();
        WaitForTicks(1);
        EXPECT_NE(before, SendMessageA(offset, BM_GETCHECK, 0, 0)) << click;
        std::vector<std::string> sent = Commands();
        ASSERT_EQ(1u, sent.size()) << testing::PrintToString(sent);
        EXPECT_EQ(0u, sent[0].find("<O0A")) << sent[0];
        if (before == BST_CHECKED) {
            EXPECT_EQ("<O0A0>", sent[0]);
        }
    }
}

// An amplifier that cannot zero the output: the saturation warning, and a later, unrelated error
// box shows only its own error.
TEST_F(OutputSheetInProgram, ZeroThatCannotBeDoneShowsTheSaturationWarning)
{
    StartProgram({{"Active Scaled Output Channel", "0"}});
    ASSERT_EQ(0u, m_program.Sim(CProgramRunner::Reply(kSerial, "<O0Z>", "0")).find("OK"));
    HWND zero = PageItem(m_main, IDC_SO_ZERO);
    ASSERT_NE(nullptr, zero);
    ASSERT_TRUE(BringToFront(m_main));
    ClickWindow(zero);
    ProgramBox box;
    ASSERT_TRUE(m_program.WaitForBox(&box, 20000));
    EXPECT_EQ(kZeroFailed, box.text);
    EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
    CProgramRunner::Press(box.hWnd, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.hWnd); }));

    // The amplifier refuses the offset level.
    ASSERT_EQ(0u, m_program.Sim(CProgramRunner::Reply(kSerial, "<O0A0>", "?")).find("OK"));
    ASSERT_TRUE(BringToFront(m_main));
    ClickWindow(PageItem(m_main, IDC_SO_OFFSET_CHECK));
    ProgramBox later;
    ASSERT_TRUE(m_program.WaitForBox(&later, 20000));
    EXPECT_EQ(std::string::npos, later.text.find("Trigger command failed")) << later.text;
    EXPECT_NE(std::string::npos, later.text.find("Command failed to respond")) << later.text;
    CProgramRunner::Press(later.hWnd, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(later.hWnd); }));
    EXPECT_FALSE(m_program.WaitForBox(&box, 1000)) << box.text;
}

}  // namespace
