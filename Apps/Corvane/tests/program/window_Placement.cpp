// The main window's place, size state and scroll position are kept per amplifier across starts.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>

#include <string>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using WindowInProgram = LiveProgramTest;

const char kCustomSize[] = "2";  // "Dialog Size State": full 0, compact 1, custom 2

struct PlacementRun
{
    std::string arguments;
    std::string section;
    POINT offset;  // from where the window first shows
    RECT placed;   // where the test put it
    std::string scroll;
};

TEST_F(WindowInProgram, EachAmplifierKeepsItsOwnPlaceSizeAndScrollPosition)
{
    m_program.Script(CProgramRunner::AmplifierScript(kSerial));
    m_program.WriteSetting("Settings", "QM417 Serial Number", kSerial);
    m_program.WriteSetting("Settings", "Dialbank ID", "(None)");
    m_program.WriteSetting("Settings", "Auto Launch Monitor", "FALSE");
    PlacementRun runs[] = {{"/D", "Demo\\DIALOGFRAME", {31, 17}, {}, ""},
                  {std::string("/S") + kSerial, std::string(kSerial) + "\\DIALOGFRAME", {57, 41}, {}, ""}};

    for (PlacementRun& run : runs) {
        SCOPED_TRACE(run.arguments);
        // The demo choice is stored: only a new choice leaves it.
        m_program.WriteSetting("Settings", "Demo", run.arguments == "/D" ? "TRUE" : "FALSE");
        ASSERT_TRUE(m_program.Start(run.arguments));
        m_main = m_program.WaitForMainWindow();
        ASSERT_NE(nullptr, m_main);
        // Moved and made half as tall, as a frame drag would: the custom size, with a vertical
        // scroll bar, scrolled down three lines.
        RECT full = ScreenRect(m_main);
        SetWindowPos(m_main, NULL, full.left + run.offset.x, full.top + run.offset.y,
                     full.right - full.left, (full.bottom - full.top) / 2, SWP_NOZORDER);
        ASSERT_TRUE(WaitUntil([&] { return (GetWindowLongA(m_main, GWL_STYLE) & WS_VSCROLL) != 0; }))
            << "no vertical scroll bar in the custom size";
        for (int line = 0; line < 3; ++line)
            SendMessageA(m_main, WM_VSCROLL, SB_LINEDOWN, 0);
        run.placed = ScreenRect(m_main);
        CloseProgram();
        EXPECT_EQ(kCustomSize, m_program.Setting(run.section, "Dialog Size State"));
        run.scroll = m_program.Setting(run.section, "Y scroll bar position");
        EXPECT_NE("0", run.scroll);
        EXPECT_NE("<missing>", run.scroll);
    }
    // Each amplifier's window comes back as it was left, whichever was used last.
    for (const PlacementRun& run : runs) {
        SCOPED_TRACE(run.arguments);
        m_program.WriteSetting("Settings", "Demo", run.arguments == "/D" ? "TRUE" : "FALSE");
        ASSERT_TRUE(m_program.Start(run.arguments));
        m_main = m_program.WaitForMainWindow();
        ASSERT_NE(nullptr, m_main);
        EXPECT_TRUE(WaitUntil([&] {
            RECT now = ScreenRect(m_main);
            return EqualRect(&run.placed, &now) != FALSE;
        }))
            << "placed at " << run.placed.left << "," << run.placed.top << "-" << run.placed.right
            << "," << run.placed.bottom;
        EXPECT_NE(0, GetWindowLongA(m_main, GWL_STYLE) & WS_VSCROLL);
        CloseProgram();
        EXPECT_EQ(kCustomSize, m_program.Setting(run.section, "Dialog Size State"));
        EXPECT_EQ(run.scroll, m_program.Setting(run.section, "Y scroll bar position"));
    }
}


// Where the content lies: the client top of the I=0 button.
int ClientTop(HWND main, int id)
{
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    return ScreenRect(GetDlgItem(main, id)).top - origin.y;
}

// The stored scroll position is where the content shows at the next start, clamped to what the
// window can scroll; Resize Window then brings the layout to its origin. A stored placement
// larger than the layout is cut to the layout's size.
TEST_F(WindowInProgram, TheStoredScrollPositionAndPlacementAreShownWithinTheLayout)
{
    const std::string section = std::string(kSerial) + "\\DIALOGFRAME";
    StartProgram();
    const RECT full = ScreenRect(m_main);
    const int top = ClientTop(m_main, IDC_MODE_1_IZERO);
    SetWindowPos(m_main, NULL, 0, 0, full.right - full.left, (full.bottom - full.top) / 2,
                 SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(WaitUntil([&] { return (GetWindowLongA(m_main, GWL_STYLE) & WS_VSCROLL) != 0; }));
    for (int line = 0; line < 3; ++line)
        SendMessageA(m_main, WM_VSCROLL, SB_LINEDOWN, 0);
    CloseProgram();
    const int stored = atoi(m_program.Setting(section, "Y scroll bar position").c_str());
    ASSERT_GT(stored, 0);

    // As stored, and then far beyond the range.
    for (int position : {stored, 5000}) {
        SCOPED_TRACE(position);
        m_program.WriteSetting(section, "Y scroll bar position", std::to_string(position));
        StartProgram();
        // How far the content is scrolled down (the bar's position cannot be read from another
        // process under Wine).
        auto scrolled = [&] { return top - ClientTop(m_main, IDC_MODE_1_IZERO); };
        if (position == stored)
            EXPECT_TRUE(WaitUntil([&] { return scrolled() == stored; })) << scrolled();
        else
            EXPECT_TRUE(WaitUntil([&] { return scrolled() > stored; })) << scrolled();
        // The layout's bottom-right anchor in the lower half of the client area, not above it.
        RECT client, anchor = ScreenRect(Control(IDC_LAYOUT_ANCHOR));
        GetClientRect(m_main, &client);
        POINT middle = {0, client.bottom / 2};
        ClientToScreen(m_main, &middle);
        EXPECT_GE(anchor.bottom, middle.y) << "the layout scrolled out of the window";
        CloseProgram();
    }
    EXPECT_GT(atoi(m_program.Setting(section, "Y scroll bar position").c_str()), 0);

    // Resize Window (F2: its button lies above what the window shows): the full size, with the
    // layout at its origin.
    StartProgram();
    Type({VK_F2});
    EXPECT_TRUE(WaitUntil([&] { return ClientTop(m_main, IDC_MODE_1_IZERO) == top; }))
        << "I=0 at " << ClientTop(m_main, IDC_MODE_1_IZERO) << " for " << top;
    CloseProgram();

    // A placement of 3000 x 3000 in the custom size.
    char rect[64];
    snprintf(rect, sizeof rect, "%d, %d, %d, %d", (int)full.left, (int)full.top, (int)full.left + 3000,
             (int)full.top + 3000);
    m_program.WriteSetting(section, "rcNormalPosition", rect);
    m_program.WriteSetting(section, "Dialog Size State", kCustomSize);
    StartProgram();
    RECT shown = ScreenRect(m_main);
    EXPECT_EQ(full.right - full.left, shown.right - shown.left);
    EXPECT_EQ(full.bottom - full.top, shown.bottom - shown.top);
    CloseProgram();
    RECT saved = {};
    sscanf(m_program.Setting(section, "rcNormalPosition").c_str(), "%ld, %ld, %ld, %ld", &saved.left,
           &saved.top, &saved.right, &saved.bottom);
    EXPECT_EQ(full.right - full.left, saved.right - saved.left);
    EXPECT_EQ(full.bottom - full.top, saved.bottom - saved.top);
}

}  // namespace
