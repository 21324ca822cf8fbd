// The tip a person sees when the pointer rests on the scaled-output sheet's Zero button.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "LiveProgram.h"
#include "sheets/ScldOutputPageIds.h"

namespace {

using ZeroTipInProgram = LiveProgramTest;

HWND ShownPageItem(HWND main, int id)
{
    for (HWND child : Descendants(main))
        if (GetDlgCtrlID(child) == id && IsWindowVisible(child))
            return child;
    return NULL;
}

// The program's tool tip window on the screen now.
HWND ShownToolTip(const CProgramRunner& program)
{
    for (HWND window : program.Windows()) {
        char name[64] = "";
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0)
            return window;
    }
    return NULL;
}

TEST_F(ZeroTipInProgram, TheZeroButtonNamesItsShortcut)
{
    StartProgram({{"Active Scaled Output Channel", "0"}});
    HWND zero = ShownPageItem(m_main, IDC_SO_ZERO);
    ASSERT_NE(nullptr, zero);
    ASSERT_TRUE(BringToFront(m_main));
    PointAt(zero);
    HWND tip = NULL;
    ASSERT_TRUE(WaitUntil([&] { return (tip = ShownToolTip(m_program)) != NULL; })) << "no tip shown";
    EXPECT_EQ("Zero Scaled Output  (Ctrl+Shift+O)", ShownToolTipText(tip));
    ParkPointer();
}

}  // namespace
