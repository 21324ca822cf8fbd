// Rt while track holds the membrane potential: track's own current would spoil the resistance
// reading, so Rt is disabled and off while track is on in the channel's mode, and comes back
// when track is switched off on the I-Clamp page (not in I=0, which has no current).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "resource.h"

namespace {

class TrackInProgram : public LiveProgramTest
{
protected:
    // The track check box of the I-Clamp page the mode sheet shows now.
    HWND TrackCheck() const
    {
        for (HWND child : Descendants(m_main))
            if (GetDlgCtrlID(child) == IDC_IC_TRACK_CHECK && IsWindowVisible(child))
                return child;
        return NULL;
    }

    // A real click on the track box, then the main window's answer to it.
    void ClickTrack(bool rtEnabledAfter)
    {
        HWND track = NULL;
        ASSERT_TRUE(WaitUntil([&] { return (track = TrackCheck()) != NULL && IsWindowEnabled(track); }))
            << "no enabled track box on the mode sheet";
        auto on = [&] { return SendMessageA(track, BM_GETCHECK, 0, 0) == BST_CHECKED; };
        const bool wasOn = on();
        ASSERT_TRUE(BringToFront(m_main));
        ClickWindow(track);
        ParkPointer();
        ASSERT_TRUE(WaitUntil([&] { return on() != wasOn; })) << "the click was not taken";
        HWND rt = Control(IDC_TOTAL_RESISTANCE_1);
        EXPECT_TRUE(WaitUntil([&] { return (IsWindowEnabled(rt) != FALSE) == rtEnabledAfter; }))
            << "Rt enabled: " << !rtEnabledAfter;
        WaitForTicks(2);
    }

    bool Sent(const char* command)
    {
        const auto commands = Commands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }
};

TEST_F(TrackInProgram, RtIsOffWhileTrackIsOnAndReturnsWhenTrackIsOff)
{
    StartProgram({{"Active Channel", "0"}, {"Active Mode", "1"}});
    ASSERT_TRUE(IsChecked(IDC_MODE_1_ICLAMP));
    Click(IDC_TOTAL_RESISTANCE_1);
    ASSERT_TRUE(m_program.WaitForSimWrite("<DM09>"));
    ASSERT_TRUE(IsChecked(IDC_TOTAL_RESISTANCE_1));

    // Track on: Rt is taken off, and the first meter shows the membrane potential again.
    m_program.ClearSimLog();
    ClickTrack(false);
    EXPECT_FALSE(IsChecked(IDC_TOTAL_RESISTANCE_1));
    EXPECT_TRUE(Sent("<DM03>"));
    // A click on the disabled box changes nothing.
    m_program.ClearSimLog();
    Click(IDC_TOTAL_RESISTANCE_1);
    WaitForTicks(2);
    EXPECT_FALSE(IsChecked(IDC_TOTAL_RESISTANCE_1));
    EXPECT_FALSE(Sent("<DM09>"));

    // I=0 has no track, and no Rt either; back in I-Clamp track is still on.
    Click(IDC_MODE_1_IZERO);
    ASSERT_TRUE(m_program.WaitForSimWrite("<M0C0>"));
    WaitForTicks(2);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_TOTAL_RESISTANCE_1)));
    Click(IDC_MODE_1_ICLAMP);
    ASSERT_TRUE(m_program.WaitForSimWrite("<M0C1>"));
    WaitForTicks(2);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_TOTAL_RESISTANCE_1))) << "track is on in I-Clamp";

    // Track off: Rt can be switched on again.
    ClickTrack(true);
    EXPECT_FALSE(IsChecked(IDC_TOTAL_RESISTANCE_1));
    m_program.ClearSimLog();
    Click(IDC_TOTAL_RESISTANCE_1);
    EXPECT_TRUE(m_program.WaitForSimWrite("<DM09>"));
    EXPECT_TRUE(IsChecked(IDC_TOTAL_RESISTANCE_1));
}

}  // namespace
