// An oscillation reported by the amplifier, through the running program's poll cycle: the
// page's alarm clip (each page has one; hidden pages lie under hidden parents) and the warning
// dialog, a headstage change held back while the dialog is
// open, and "Don't tell me again".
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using OscillationInProgram = LiveProgramTest;

TEST_F(OscillationInProgram, TheAlarmAndItsWarningHoldBackARebuildUntilTheWarningCloses)
{
    StartProgram();
    ASSERT_EQ(4, ModeTabCount());
    ASSERT_FALSE(ShownAnywhere(IDC_OSC_ANIMATION));

    SetStatus(kAllHeadstages | kOscillation1);
    HWND warning = m_program.WaitForWindow("#32770", "Oscillation detected on headstage 1", 30000);
    ASSERT_NE(nullptr, warning) << "no warning";
    SetStatus(kAllHeadstages);
    char text[512] = "";
    GetDlgItemTextA(warning, IDC_OSC_WARNING_TEXT, text, sizeof text);
    EXPECT_EQ(0u, std::string(text).find("Oscillation on headstage 1 has been removed by disabling "
                                         "Pipette Capacitance Neutralization."))
        << text;
    EXPECT_TRUE(ShownAnywhere(IDC_OSC_ANIMATION));

    // Channel 2 unplugged while the warning is open (the tick that opened it is still running,
    // so no other tick starts): nothing rebuilt under it for several poll periods.
    SetStatus(kAllHeadstages & ~kHeadstage2);
    Sleep(5 * 600);
    EXPECT_EQ(4, ModeTabCount());
    EXPECT_TRUE(IsWindow(warning));

    // "Don't tell me again", OK: the window is rebuilt for the headstage once.
    ASSERT_TRUE(BringToFront(warning));
    ClickWindow(GetDlgItem(warning, IDC_OSC_DONT_TELL_AGAIN));
    EXPECT_TRUE(WaitUntil([&] {
        return SendDlgItemMessageA(warning, IDC_OSC_DONT_TELL_AGAIN, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }));
    ClickWindow(GetDlgItem(warning, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(warning); }));
    EXPECT_TRUE(WaitUntil([&] { return ModeTabCount() == 2; })) << "not rebuilt afterwards";

    // The next oscillation: the alarm alone, shown for at least five seconds after it.
    EXPECT_TRUE(WaitUntil([&] { return !ShownAnywhere(IDC_OSC_ANIMATION); }, 30000));
    SetStatus((kAllHeadstages & ~kHeadstage2) | kOscillation1);
    const DWORD set = GetTickCount();
    ASSERT_TRUE(WaitUntil([&] { return ShownAnywhere(IDC_OSC_ANIMATION); }, 30000)) << "no alarm";
    SetStatus(kAllHeadstages & ~kHeadstage2);
    ASSERT_TRUE(WaitUntil([&] { return !ShownAnywhere(IDC_OSC_ANIMATION); }, 30000)) << "the alarm stays";
    EXPECT_GE(GetTickCount() - set, 5000u) << "hidden too soon";
    EXPECT_EQ(nullptr, m_program.WaitForWindow("#32770", "Oscillation detected on headstage 1", 0));

    CloseProgram();
    EXPECT_EQ("FALSE", m_program.Setting("Settings", "Oscillation Killer Warning"));
}

}  // namespace
