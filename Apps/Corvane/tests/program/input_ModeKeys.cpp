// The channels' modes chosen with the keyboard and the mouse in the running program: each key or
// click sends its mode once, the mode sheet shows the page of the mode, the other modes are
// offered as the two channels allow, and the last mode comes back at the next start.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using ModesInProgram = LiveProgramTest;

struct ModeStep
{
    std::vector<WORD> keys;  // Ctrl or Shift, then the letter
    const char* command;
    int button;              // checked afterwards
    int tab;                 // the mode sheet's page: I-Clamp 1, dSEVC, I-Clamp 2, TEVC
    std::set<int> disabled;
};

TEST_F(ModesInProgram, ModeKeysSendTheModeOnceAndTurnTheSheetToItsPage)
{
    StartProgram();
    ASSERT_NE(nullptr, ModeTabs()) << "no mode sheet";
    const std::set<int> kChannel2Busy = {IDC_MODE_2_HVIC, IDC_MODE_2_TEVC, IDC_EXTERNAL_MODE_2};
    const ModeStep steps[] = {
        {{VK_CONTROL, 'D'}, "<M0C2>", IDC_MODE_1_DCC, 0, kChannel2Busy},
        {{VK_CONTROL, 'S'}, "<M0C3>", IDC_MODE_1_DSEVC, 1, kChannel2Busy},
        {{VK_CONTROL, 'I'}, "<M0C1>", IDC_MODE_1_ICLAMP, 0, {}},
        {{VK_SHIFT, 'H'}, "<M1C2>", IDC_MODE_2_HVIC, 2,
         {IDC_MODE_1_DCC, IDC_MODE_1_DSEVC, IDC_EXTERNAL_MODE_1}},
        {{VK_SHIFT, 'I'}, "<M1C1>", IDC_MODE_2_ICLAMP, 2, {}},
        {{VK_CONTROL, 'Z'}, "<M0C0>", IDC_MODE_1_IZERO, 0, {}},
        {{VK_SHIFT, 'T'}, "<M1C3>", IDC_MODE_2_TEVC, 3,
         {IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, IDC_MODE_1_DSEVC, IDC_EXTERNAL_MODE_1}},
    };
    for (const ModeStep& step : steps) {
        SCOPED_TRACE(step.command);
        m_program.ClearSimLog();
        Type({step.keys[0], step.keys[1]});
        WaitForTicks(2);
        auto commands = Commands();
        EXPECT_EQ(1, (int)std::count(commands.begin(), commands.end(), step.command));
        for (const std::string& command : commands) {
            const bool mode = command.rfind("<M0C", 0) == 0 || command.rfind("<M1C", 0) == 0;
            EXPECT_TRUE(!mode || command == step.command) << "another mode command: " << command;
        }
        EXPECT_EQ(BST_CHECKED, SendMessageA(Control(step.button), BM_GETCHECK, 0, 0));
        HWND tabs = ModeTabs();
        ASSERT_NE(nullptr, tabs);
        EXPECT_EQ(step.tab, (int)SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
        EXPECT_EQ(step.disabled, DisabledModeControls());
        // Channel 2's voltage clamps use channel 1's meter.
        const bool channel2Clamps = step.button == IDC_MODE_2_HVIC || step.button == IDC_MODE_2_TEVC;
        EXPECT_EQ(!channel2Clamps, IsWindowVisible(Control(IDC_METER_1)) != FALSE);
    }
}

TEST_F(ModesInProgram, AClickedModeComesBackAtTheNextStartBeforeTheWindowShows)
{
    StartProgram();
    Click(IDC_MODE_2_HVIC);
    ASSERT_TRUE(m_program.WaitForSimWrite("<M1C2>"));
    HWND tabs = ModeTabs();
    ASSERT_NE(nullptr, tabs);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == 2; }));
    CloseProgram();
    EXPECT_EQ("1", m_program.Setting("Settings", "Active Channel"));
    EXPECT_EQ("3", m_program.Setting("Settings", "Active Mode"));

    // HVIC is reached through I-Clamp, as a person would switch it.
    ASSERT_TRUE(m_program.Start(""));
    m_main = m_program.WaitForMainWindow();
    ASSERT_NE(nullptr, m_main);
    std::vector<std::string> channel2;
    for (const std::string& command : Commands())
        if (command.rfind("<M1C", 0) == 0 && command != "<M1C?>")
            channel2.push_back(command);
    ASSERT_GE(channel2.size(), 2u) << "channel 2's modes before the window showed";
    EXPECT_EQ("<M1C1>", channel2[channel2.size() - 2]);
    EXPECT_EQ("<M1C2>", channel2.back());
    EXPECT_EQ(BST_CHECKED, SendMessageA(Control(IDC_MODE_2_HVIC), BM_GETCHECK, 0, 0));
}

}  // namespace
