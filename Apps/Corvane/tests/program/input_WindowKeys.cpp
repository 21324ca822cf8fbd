// Enter and Escape in the running program's main window end nothing, wherever the focus is;
// Alt+F4 ends the program.
#include <gtest/gtest.h>

#include <windows.h>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using WindowKeysInProgram = LiveProgramTest;

// A glider of the mode page shown now.
HWND ShownGlider(HWND main)
{
    for (HWND child : Descendants(main)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpA(name, "GliderCtrl") == 0 && IsWindowVisible(child) && IsWindowEnabled(child))
            return child;
    }
    return NULL;
}

TEST_F(WindowKeysInProgram, EnterAndEscapeEndNothingAndAltF4EndsTheProgram)
{
    StartProgram();
    HWND glider = ShownGlider(m_main);
    ASSERT_NE(nullptr, glider) << "no glider shows";
    struct Focus
    {
        const char* name;
        HWND control;
    };
    const Focus focuses[] = {{"mode button", Control(IDC_MODE_1_ICLAMP)}, {"page glider", glider}};
    for (const Focus& focus : focuses) {
        SCOPED_TRACE(focus.name);
        ASSERT_TRUE(BringToFront(m_main));
        ClickWindow(focus.control);
        ParkPointer();
        ASSERT_TRUE(WaitUntil([&] {
            GUITHREADINFO info = {sizeof info};
            return GetGUIThreadInfo(GetWindowThreadProcessId(m_main, NULL), &info) &&
                   info.hwndFocus == focus.control;
        })) << "the focus did not go to the control";
        for (WORD key : {VK_ESCAPE, VK_RETURN}) {
            Type({key});
            // The poll timer's message comes only once the keys before it are handled.
            WaitForTicks(2);
            ASSERT_EQ(WAIT_TIMEOUT, WaitForSingleObject(m_program.Process(), 0)) << "key " << key;
            ASSERT_TRUE(IsWindow(m_main)) << "key " << key;
        }
    }
    // The keys that do close it.
    Type({VK_MENU, VK_F4});
    EXPECT_TRUE(m_program.WaitForExit()) << "Alt+F4 did not end the program";
    EXPECT_EQ(0u, m_program.ExitCode());
    m_main = NULL;
}

}  // namespace
