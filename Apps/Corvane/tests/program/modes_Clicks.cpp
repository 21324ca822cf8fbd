// The channels' mode buttons clicked in the running program: each click sends its mode once and
// the buttons offer what the two channels allow together (also with channel 1's headstage gone);
// a mode the amplifier refuses gives one box and the buttons show the mode it kept; External Mode
// is on for one channel at most (the other's box is disabled, its key still works); Rt switches
// the first meter while current flows.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "resource.h"

namespace {

class ModesInProgram : public LiveProgramTest
{
protected:
    // A real click on the control, then the amplifier's command for it, once.
    void ClickSending(int id, const char* command)
    {
        m_program.ClearSimLog();
        Click(id);
        EXPECT_TRUE(m_program.WaitForSimWrite(command)) << command;
        WaitForTicks(2);
        const auto commands = Commands();
        EXPECT_EQ(1, (int)std::count(commands.begin(), commands.end(), command)) << command;
    }
};

struct ClickStep
{
    int button;
    const char* command;
    std::set<int> disabled;  // afterwards
};

TEST_F(ModesInProgram, ClicksOfferTheModesBothChannelsAllow)
{
    StartProgram();
    ASSERT_TRUE(IsChecked(IDC_MODE_1_ICLAMP));
    ASSERT_TRUE(IsChecked(IDC_MODE_2_ICLAMP));
    EXPECT_EQ(std::set<int>{}, DisabledModeControls());
    const std::set<int> channel2Busy = {IDC_MODE_2_HVIC, IDC_MODE_2_TEVC, IDC_EXTERNAL_MODE_2};
    const ClickStep steps[] = {
        {IDC_MODE_1_DCC, "<M0C2>", channel2Busy},
        {IDC_MODE_1_DSEVC, "<M0C3>", channel2Busy},
        {IDC_MODE_1_ICLAMP, "<M0C1>", {}},
        {IDC_MODE_2_HVIC, "<M1C2>", {IDC_MODE_1_DCC, IDC_MODE_1_DSEVC, IDC_EXTERNAL_MODE_1}},
        {IDC_MODE_2_ICLAMP, "<M1C1>", {}},
        {IDC_MODE_1_IZERO, "<M0C0>", {}},
        {IDC_MODE_2_TEVC, "<M1C3>",
         {IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, IDC_MODE_1_DSEVC, IDC_EXTERNAL_MODE_1}},
        {IDC_MODE_2_IZERO, "<M1C0>", {}},
        {IDC_MODE_1_DSEVC, "<M0C3>", channel2Busy},
    };
    for (const ClickStep& step : steps) {
        SCOPED_TRACE(step.command);
        ClickSending(step.button, step.command);
        EXPECT_TRUE(IsChecked(step.button));
        EXPECT_EQ(step.disabled, DisabledModeControls());
    }

    // Another program's command for a button the other channel excludes does nothing.
    m_program.ClearSimLog();
    SendMessageA(m_main, WM_COMMAND, MAKEWPARAM(IDC_MODE_2_HVIC, BN_CLICKED),
                 (LPARAM)Control(IDC_MODE_2_HVIC));
    WaitForTicks(2);
    EXPECT_EQ(std::vector<std::string>{}, Commands());
    EXPECT_TRUE(IsChecked(IDC_MODE_2_IZERO));
    ClickSending(IDC_MODE_1_ICLAMP, "<M0C1>");

    // Channel 1's headstage unplugged: its group goes, and channel 2 in I=0 offers HVIC but not
    // TEVC. The window hides and enables the controls one at a time, in one handler: the wait is
    // for all of them, and the state must still hold a tick later.
    auto channel1Shown = [&] {
        std::set<int> shown;
        for (int id : {IDC_EXTERNAL_MODE_1, IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC,
                       IDC_MODE_1_DSEVC})
            if (IsWindowVisible(Control(id)))
                shown.insert(id);
        return shown;
    };
    auto channel2Disabled = [&] {
        std::set<int> disabled;
        for (int id : DisabledModeControls())
            if (id >= IDC_MODE_2_IZERO && id <= IDC_MODE_2_TEVC)
                disabled.insert(id);
        return disabled;
    };
    const std::set<int> onlyTevc = {IDC_MODE_2_TEVC};
    SetStatus(kHeadstage2 | kAux1 | kAux2);
    EXPECT_TRUE(WaitUntil([&] { return channel1Shown().empty() && channel2Disabled() == onlyTevc; }))
        << "the window did not follow channel 1's headstage out";
    WaitForTicks(2);
    EXPECT_EQ(std::set<int>{}, channel1Shown()) << "channel 1's group still shows";
    EXPECT_EQ(onlyTevc, channel2Disabled());
}

TEST_F(ModesInProgram, ARefusedModeGivesOneBoxAndTheButtonsShowTheModeKept)
{
    StartProgram();
    ASSERT_TRUE(IsChecked(IDC_MODE_1_ICLAMP));
    const std::string refusal = CProgramRunner::Reply(kSerial, "<M0C3>", "?");
    ASSERT_EQ(0u, m_program.Sim(refusal).find("OK"));
    Click(IDC_MODE_1_DSEVC);
    ProgramBox box;
    ASSERT_TRUE(m_program.WaitForBox(&box)) << "no box";
    EXPECT_EQ(0u, box.text.rfind("TSCAPI:", 0)) << box.text;
    EXPECT_EQ(1, OpenDialogs());
    // The amplifier takes the mode again from now on.
    ASSERT_EQ(0u, m_program.Sim(refusal.substr(0, refusal.find(";text="))).find("OK"));
    CProgramRunner::Press(box.hWnd, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.hWnd); }));
    WaitForTicks(2);
    EXPECT_EQ(0, OpenDialogs()) << "a second box";
    EXPECT_TRUE(IsChecked(IDC_MODE_1_ICLAMP));
    EXPECT_FALSE(IsChecked(IDC_MODE_1_DSEVC));
}

TEST_F(ModesInProgram, ExternalModeOnOneChannelAtMostAndRtSwitchesTheFirstMeter)
{
    StartProgram();
    char caption[64] = "";
    GetWindowTextA(Control(IDC_EXTERNAL_MODE_1), caption, sizeof caption);
    EXPECT_STREQ("Switch to dSEVC on ext input", caption);

    m_program.ClearSimLog();
    Click(IDC_EXTERNAL_MODE_1);
    ASSERT_TRUE(m_program.WaitForSimWrite("<M0AE1>"));
    EXPECT_TRUE(IsChecked(IDC_EXTERNAL_MODE_1));
    // Channel 2's box cannot be clicked while channel 1 switches; its key still turns it on.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(Control(IDC_EXTERNAL_MODE_2)); }));
    Type({VK_SHIFT, 'A'});
    ASSERT_TRUE(m_program.WaitForSimWrite("<M0AE0>"));
    WaitForTicks(2);
    std::vector<std::string> switches;
    for (const std::string& command : Commands())
        if (command.find("AE") != std::string::npos && command.find('?') == std::string::npos)
            switches.push_back(command);
    EXPECT_EQ((std::vector<std::string>{"<M0AE1>", "<M1AE1>", "<M0AE0>"}), switches);
    EXPECT_FALSE(IsChecked(IDC_EXTERNAL_MODE_1));
    EXPECT_TRUE(IsChecked(IDC_EXTERNAL_MODE_2));
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_EXTERNAL_MODE_1)));
    ClickSending(IDC_EXTERNAL_MODE_2, "<M1AE0>");
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(IDC_EXTERNAL_MODE_1)) != FALSE; }));

    // Rt needs current through the electrode: disabled and off in I=0.
    ClickSending(IDC_MODE_1_IZERO, "<M0C0>");
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_TOTAL_RESISTANCE_1)));
    EXPECT_FALSE(IsChecked(IDC_TOTAL_RESISTANCE_1));
    ClickSending(IDC_MODE_1_ICLAMP, "<M0C1>");
    ASSERT_TRUE(IsWindowEnabled(Control(IDC_TOTAL_RESISTANCE_1)));
    ClickSending(IDC_TOTAL_RESISTANCE_1, "<DM09>");
    EXPECT_TRUE(IsChecked(IDC_TOTAL_RESISTANCE_1));
    ClickSending(IDC_TOTAL_RESISTANCE_1, "<DM03>");
    EXPECT_FALSE(IsChecked(IDC_TOTAL_RESISTANCE_1));
}

}  // namespace
