// What the running program shows as the amplifier reports headstages unplugged and plugged in
// again, and a power failure, through its poll cycle.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using PollInProgram = LiveProgramTest;

const int kChannel1Modes[] = {IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, IDC_MODE_1_DSEVC};
const int kChannel2Modes[] = {IDC_MODE_2_IZERO, IDC_MODE_2_ICLAMP, IDC_MODE_2_HVIC, IDC_MODE_2_TEVC};

bool AllShown(HWND main, const int (&ids)[4], bool shown)
{
    for (int id : ids)
        if ((IsWindowVisible(GetDlgItem(main, id)) != FALSE) != shown)
            return false;
    return true;
}

TEST_F(PollInProgram, UnpluggedHeadstagesHideTheirControlsAndComeBackWhenPluggedIn)
{
    StartProgram();
    ASSERT_EQ(4, ModeTabCount());
    const auto children = ChildWindows(m_main);
    HWND noHeadstage = Control(IDC_NO_HEADSTAGE);
    ASSERT_FALSE(IsWindowVisible(noHeadstage));

    // Channel 2 goes: its mode buttons and pages with it.
    SetStatus(kAllHeadstages & ~kHeadstage2);
    EXPECT_TRUE(WaitUntil([&] { return AllShown(m_main, kChannel2Modes, false); }))
        << "channel 2's mode buttons still show";
    EXPECT_TRUE(WaitUntil([&] { return ModeTabCount() == 2; }));
    EXPECT_TRUE(AllShown(m_main, kChannel1Modes, true));
    EXPECT_FALSE(IsWindowVisible(noHeadstage));

    // Channel 1 too: no mode sheet, and the grey notice.
    SetStatus(kAux1 | kAux2);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(noHeadstage) != FALSE; }))
        << "\"Headstage not connected\" does not show";
    EXPECT_TRUE(AllShown(m_main, kChannel1Modes, false));
    EXPECT_EQ(0, ModeTabCount());
    char text[64] = "";
    GetWindowTextA(noHeadstage, text, sizeof text);
    EXPECT_STREQ("Headstage not connected", text);
    EXPECT_TRUE(BringToFront(m_main));
    RedrawWindow(m_main, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(WaitUntil([&] { return CountColour(ScreenRect(noHeadstage), RGB(160, 160, 160)) > 20; }))
        << "the notice's text is not grey";

    // Plugged in again, and out and in a few times more: the window is rebuilt each time and
    // ends with the same child windows, and its sheet answers.
    for (int cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE(cycle);
        SetStatus(kAllHeadstages);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(noHeadstage) && ModeTabCount() == 4; }))
            << "the window was not rebuilt for the headstages";
        EXPECT_TRUE(AllShown(m_main, kChannel1Modes, true));
        EXPECT_TRUE(AllShown(m_main, kChannel2Modes, true));
        if (cycle == 5)
            break;
        SetStatus(kAux1 | kAux2);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(noHeadstage) != FALSE; }));
    }
    EXPECT_EQ(children, ChildWindows(m_main));
    EXPECT_EQ(0, OpenDialogs());
}

// One box for each power failure, however long it lasts; the ticks while it is open still read
// the meters (so that oscillation is stopped) and open no box on top of it.
TEST_F(PollInProgram, APowerFailureShowsOneBoxEachTime)
{
    StartProgram();
    for (int failure = 0; failure < 2; ++failure) {
        SCOPED_TRACE(failure);
        SetStatus(kAllHeadstages | kPowerFail);
        ProgramBox box;
        // Within the wait that checks for no box elsewhere: it is long enough to see a tick's box.
        ASSERT_TRUE(m_program.WaitForBox(&box, CProgramRunner::kQuietMs));
        EXPECT_EQ("Corvane 417A power failed. Check power is connected.", box.text);
        EXPECT_EQ((UINT)MB_ICONERROR, box.icon);
        m_program.ClearSimLog();
        Sleep(5 * 600);  // several poll periods with the box open
        EXPECT_EQ(1, OpenDialogs());
        EXPECT_FALSE(m_program.SimWrites().empty()) << "no tick read the meters inside the box";
        CProgramRunner::Press(box.hWnd, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.hWnd); }));
        // The failure goes on: no second box for it.
        WaitForTicks(3);
        EXPECT_EQ(0, OpenDialogs());
        SetStatus(kAllHeadstages);
        WaitForTicks(2);
    }
}

}  // namespace
