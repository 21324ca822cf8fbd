// The main window's place, size state and scroll position are kept per amplifier across starts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "LiveProgram.h"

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

}  // namespace
