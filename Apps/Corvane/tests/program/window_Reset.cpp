// Reset to Program Defaults when the amplifier refuses it: the driver's error in one box, and the
// window is rebuilt on what the amplifier holds (its poll cycle runs again).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using ResetInProgram = LiveProgramTest;

TEST_F(ResetInProgram, ARefusedResetShowsTheErrorOnceAndTheWindowIsRebuilt)
{
    StartProgram();
    ASSERT_EQ(0u, m_program.Sim(CProgramRunner::Reply(kSerial, "<L>", "?")).find("OK"));
    Type({VK_F6});
    ProgramBox question;
    ASSERT_TRUE(m_program.WaitForBox(&question));
    ASSERT_EQ((std::vector<int>{IDYES, IDNO}), question.buttons);
    EXPECT_TRUE(BringToFront(question.hWnd));
    ClickWindow(GetDlgItem(question.hWnd, IDYES));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question.hWnd); })) << "the question stays";

    ProgramBox error;
    ASSERT_TRUE(m_program.WaitForBox(&error)) << "no error box";
    EXPECT_EQ(0u, error.text.rfind("TSCAPI:", 0)) << error.text;
    EXPECT_EQ((UINT)MB_ICONWARNING, error.icon);
    EXPECT_EQ(1, OpenDialogs());
    const auto commands = Commands();
    EXPECT_NE(commands.end(), std::find(commands.begin(), commands.end(), "<L>"));
    CProgramRunner::Press(error.hWnd, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(error.hWnd); }));
    WaitForTicks(2);
    EXPECT_EQ(0, OpenDialogs()) << "a second box";
    EXPECT_TRUE(IsChecked(IDC_MODE_1_ICLAMP) || IsChecked(IDC_MODE_1_IZERO) ||
                IsChecked(IDC_MODE_1_DCC) || IsChecked(IDC_MODE_1_DSEVC))
        << "the buttons show a mode";
}

}  // namespace
