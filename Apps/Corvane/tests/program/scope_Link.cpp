// The scope program started and closed from the running program: F11 and Shift+F11 through the
// accelerators, the scope's own closing, Reset to Program Defaults and shut-down, and the mode
// buttons as "Auto Launch Monitor" asks, clicked for real.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using ScopeLinkInProgram = LiveProgramTest;

bool Received(const std::vector<std::string>& commands, const std::string& command)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + " ";
    return all;
}

// Shift+F11 and F11 through the accelerators: the scope program with the title of the signal
// routed to the scope output; a second press while it runs starts nothing; once the user has
// closed it the next press starts a new one; shut-down asks a running one to close.
TEST_F(ScopeLinkInProgram, MonitorScopeKeysStartTheScopeWithTheTitleOfTheRoutedSignal)
{
    StartProgram();
    const struct
    {
        bool shift;
        const char* title;
        const char* scopeMode;
    } cases[] = {{true, "Channel 1 Scaled Output", "<M0S1>"},
                 {false, "Electrode Voltage Monitor", "<M0S0>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        m_stub.ClearLog();
        m_program.ClearSimLog();
        if (c.shift)
            Type({VK_SHIFT, VK_F11});
        else
            Type({VK_F11});
        // The path quoted: its folder has a blank and a name that reads as a switch.
        EXPECT_TRUE(m_stub.WaitForLine("cmdline \"" + m_stub.Program() + "\" /t\"" + c.title + "\""));
        // The stand-in writes its lines one by one: wait for each.
        EXPECT_TRUE(m_stub.WaitForLine("argc 2"));
        EXPECT_TRUE(m_stub.WaitForLine("argv[0] " + m_stub.Program()));
        EXPECT_TRUE(m_stub.WaitForLine(CScopeStubFolder::ClientLine(m_main)));
        EXPECT_EQ(std::vector<std::string>{c.scopeMode}, Commands());

        m_program.ClearSimLog();
        if (c.shift)
            Type({VK_SHIFT, VK_F11});
        else
            Type({VK_F11});
        WaitForTicks(2);
        EXPECT_EQ(1, m_stub.CountStarts());
        EXPECT_EQ(std::vector<std::string>{}, Commands()) << "no scope mode sent again";
        if (c.shift) {
            ASSERT_TRUE(m_stub.CloseAsUser());
            ASSERT_TRUE(m_stub.WaitForLine("closed"));
            WaitForTicks(1);
        }
    }
    CloseProgram();
    EXPECT_TRUE(m_stub.WaitForLine("close-request"));
}

// While the Reset question is open, commands from other programs run nothing; No changes
// nothing; Yes resets the amplifier, closes the scope and polls again on the rebuilt window.
TEST_F(ScopeLinkInProgram, ResetToProgramDefaults)
{
    StartProgram();
    Type({VK_F11});
    ASSERT_TRUE(m_stub.WaitForLine(CScopeStubFolder::ClientLine(m_main)));

    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        m_program.ClearSimLog();
        Type({VK_F6});
        ProgramBox box;
        ASSERT_TRUE(m_program.WaitForBox(&box));
        EXPECT_EQ("WARNING: Reset to Program Defaults will generate transients potentially harmful "
                  "to cells.\r\n\r\nDo you wish to continue?",
                  box.text);
        EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
        EXPECT_EQ((std::vector<int>{IDYES, IDNO}), box.buttons);

        // Load, Reset, Select Device and a mode posted by another program, and a forged drop.
        for (int command : {IDC_LOAD_CONFIG, IDC_RESET_DEFAULTS, IDC_SELECT_DEVICE, IDC_MODE_1_DSEVC})
            PostMessageA(m_main, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), (LPARAM)Control(command));
        PostMessageA(m_main, WM_DROPFILES, (WPARAM)0x5A5A0000, 0);
        WaitForTicks(2);
        EXPECT_EQ(1, OpenDialogs()) << "one box and no dialog over it";
        EXPECT_EQ(std::vector<std::string>{}, Commands());

        EXPECT_TRUE(BringToFront(box.hWnd));
        ClickWindow(GetDlgItem(box.hWnd, answer));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.hWnd); })) << "the box stays";
        WaitForTicks(2);
        EXPECT_EQ(answer == IDYES, Received(Commands(), "<L>")) << Joined(Commands());
        if (answer == IDYES)
            EXPECT_TRUE(m_stub.WaitForLine("close-request"));
        else
            EXPECT_FALSE(m_stub.Logged("close-request"));
    }
    // The rebuilt window takes commands again: a press starts a new scope.
    Type({VK_F11});
    EXPECT_TRUE(WaitUntil([&] { return m_stub.CountStarts() == 2; })) << Joined(m_stub.Log());
}

// "Auto Launch Monitor": channel 1's DCC and dSEVC start the scope, channel 1's IC and I=0 and
// channel 2's HVIC close it, channel 2's I=0 and IC leave it. Each click sends its mode once.
TEST_F(ScopeLinkInProgram, ModeButtonsStartAndCloseTheScope)
{
    StartProgram({{"Auto Launch Monitor", "TRUE"}});
    const struct
    {
        int button;
        const char* mode;
        int starts;     // scope programs started so far
        int requests;   // close requests so far
    } clicks[] = {
        {IDC_MODE_1_DCC, "<M0C2>", 1, 0},    {IDC_MODE_2_IZERO, "<M1C0>", 1, 0},
        {IDC_MODE_1_ICLAMP, "<M0C1>", 1, 1}, {IDC_MODE_1_DSEVC, "<M0C3>", 2, 1},
        {IDC_MODE_2_ICLAMP, "<M1C1>", 2, 1}, {IDC_MODE_1_IZERO, "<M0C0>", 2, 2},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.button);
        m_program.ClearSimLog();
        Click(click.button);
        WaitForTicks(2);
        EXPECT_TRUE(WaitUntil([&] { return m_stub.CountStarts() == click.starts; }))
            << Joined(m_stub.Log());
        auto log = m_stub.Log();
        EXPECT_EQ(click.requests, (int)std::count(log.begin(), log.end(), "close-request"));
        auto commands = Commands();
        EXPECT_EQ(1, (int)std::count(commands.begin(), commands.end(), click.mode))
            << Joined(commands);
        EXPECT_EQ(BST_CHECKED, SendMessageA(Control(click.button), BM_GETCHECK, 0, 0));
    }
}

}  // namespace
