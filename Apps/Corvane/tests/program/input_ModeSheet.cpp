// The running program's mode sheet with only channel 2's headstage: its two tabs, the page of
// channel 2's present mode although channel 1's was remembered, and the two-electrode clamp's
// page shown wholly disabled when its tab is clicked.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "LiveProgram.h"

namespace {

using ModeSheetInProgram = LiveProgramTest;

std::string Trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The page the sheet shows: its visible dialog child.
HWND ShownPage(HWND sheet)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "#32770" && IsWindowVisible(child))
            return child;
    }
    return NULL;
}

TEST_F(ModeSheetInProgram, WithOnlyChannelTwoTheTevcPageIsOfferedWhollyDisabled)
{
    StartProgram({{"Active Channel", "0"}, {"Active Mode", "1"}}, "0E");
    HWND tabs = ModeTabs();
    ASSERT_NE(nullptr, tabs) << "no mode sheet";
    ASSERT_EQ(2, ModeTabCount());
    EXPECT_EQ("I-Clamp 2", Trimmed(TabText(tabs, 0)));
    EXPECT_EQ("TEVC", Trimmed(TabText(tabs, 1)));
    EXPECT_EQ(0, (int)SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) << "channel 2's I-Clamp page";

    ASSERT_TRUE(BringToFront(m_main));
    const RECT tevc = TabScreenRect(tabs, 1);
    ClickWindowAt(tabs, {(tevc.left + tevc.right) / 2, (tevc.top + tevc.bottom) / 2});
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == 1; }))
        << "the TEVC tab was not selected";
    HWND page = NULL;
    ASSERT_TRUE(WaitUntil([&] { return (page = ShownPage(GetParent(tabs))) != NULL; }));
    int children = 0, enabled = 0;
    for (HWND child = GetWindow(page, GW_CHILD); child != NULL; child = GetWindow(child, GW_HWNDNEXT)) {
        ++children;
        enabled += IsWindowEnabled(child) != FALSE;
    }
    EXPECT_GT(children, 20);
    EXPECT_EQ(0, enabled) << "controls of the two-electrode clamp without channel 1";

    CloseProgram();
    EXPECT_EQ("1", m_program.Setting("Settings", "Active Channel"));
    EXPECT_EQ("5", m_program.Setting("Settings", "Active Mode"));
}

}  // namespace
