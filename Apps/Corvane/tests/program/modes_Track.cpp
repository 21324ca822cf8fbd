// Rt while track holds the membrane potential: track's own current would spoil the resistance
// reading, so Rt is disabled and off while track is on in the channel's mode, and comes back
// when track is switched off on the I-Clamp page (not in I=0, which has no current).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <initializer_list>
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

    // The shortcut of a disabled Rt box: no meter command, no box, and the box stays unchecked.
    // The poll timer's message comes only once the keys before it are handled.
    void ExpectRtShortcutRefused(std::initializer_list<WORD> keys, int rt)
    {
        m_program.ClearSimLog();
        Type(keys);
        WaitForTicks(2);
        EXPECT_FALSE(IsChecked(rt));
        for (const std::string& command : Commands())
            EXPECT_NE(0u, command.rfind("<DM", 0)) << "a meter command: " << command;
        EXPECT_EQ(0, OpenDialogs()) << "a box for a refused shortcut";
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
    // Its shortcut changes nothing while the box is disabled.
    ExpectRtShortcutRefused({VK_CONTROL, 'R'}, IDC_TOTAL_RESISTANCE_1);

    // I=0 has no track, and no Rt either; back in I-Clamp track is still on.
    Click(IDC_MODE_1_IZERO);
    ASSERT_TRUE(m_program.WaitForSimWrite("<M0C0>"));
    WaitForTicks(2);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_TOTAL_RESISTANCE_1)));
    ExpectRtShortcutRefused({VK_CONTROL, 'R'}, IDC_TOTAL_RESISTANCE_1);
    Click(IDC_MODE_2_IZERO);
    ASSERT_TRUE(WaitUntil([&] { return IsChecked(IDC_MODE_2_IZERO); }));
    WaitForTicks(2);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_TOTAL_RESISTANCE_2)));
    ExpectRtShortcutRefused({VK_SHIFT, 'R'}, IDC_TOTAL_RESISTANCE_2);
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
