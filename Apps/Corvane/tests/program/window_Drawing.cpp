// The main window as it shows on the screen: the caption names the amplifier, the Dialbank button
// waits for a panel, the headstage groups' frames are filled with the button face, and repainting
// a frame leaves the meters standing on it showing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using WindowLookInProgram = LiveProgramTest;

int CountOtherThan(const RECT& screen, COLORREF colour)
{
    const std::vector<COLORREF> pixels = ScreenPixels(screen);
    return (int)std::count_if(pixels.begin(), pixels.end(), [&](COLORREF c) { return c != colour; });
}

TEST_F(WindowLookInProgram, CaptionPanelButtonAndGroupFrames)
{
    m_serial = "A1234";
    StartProgram();
    char caption[128] = "";
    GetWindowTextA(m_main, caption, sizeof caption);
    EXPECT_STREQ("Corvane 417A ( A1234 )", caption);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_CONFIG_DIALBANK))) << "no panel is open";

    ASSERT_TRUE(BringToFront(m_main));
    ParkPointer();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int frame : {IDC_GROUP_FRAME_1, IDC_GROUP_FRAME_2}) {
        SCOPED_TRACE(frame);
        RedrawWindow(Control(frame), NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        WaitForTicks(1);
        const RECT rect = ScreenRect(Control(frame));
        const int area = (rect.right - rect.left) * (rect.bottom - rect.top);
        EXPECT_GT(CountColour(rect, face), area / 3) << "the frame is not button face";
    }
    for (int meter : {IDC_METER_0, IDC_METER_1, IDC_METER_2, IDC_METER_3})
        EXPECT_GT(CountOtherThan(ScreenRect(Control(meter)), face), 0) << meter << " painted over";
}

}  // namespace
