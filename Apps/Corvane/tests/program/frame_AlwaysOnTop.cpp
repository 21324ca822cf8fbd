// Always On Top in the running program: its button and F3 switch it, the button's icon shows it,
// and the choice is kept for the next start. (This Wine keeps no window above others for
// HWND_TOPMOST, from the program or from outside, so the window order itself is not checked.)
#include <gtest/gtest.h>

#include <windows.h>

#include "LiveProgram.h"
#include "ProgramResources.h"
#include "resource.h"

namespace {

class AlwaysOnTopInProgram : public LiveProgramTest
{
protected:
    // The button's icon, once it is the one expected (a repaint may lag behind the click).
    int OnTopIcon(int expected)
    {
        ParkPointer();
        int icon = 0;
        WaitUntil([&] {
            icon = m_resources.ShownIcon(Control(IDC_ALWAYS_ON_TOP), {IDI_NOT_ON_TOP, IDI_ON_TOP});
            return icon == expected;
        }, 5000);
        return icon;
    }

    CProgramResources m_resources{m_program.ProgramFolder() + "Corvane.exe"};
};

enum class Input
{
    None,
    Button,
    F3,
};

struct OnTopStep
{
    const char* name;
    Input input;
    int icon;
};

TEST_F(AlwaysOnTopInProgram, ButtonAndF3SwitchItAndTheNextStartKeepsIt)
{
    StartProgram();
    ASSERT_TRUE(m_resources.Loaded());
    const OnTopStep steps[] = {
        {"at the first start", Input::None, IDI_NOT_ON_TOP},
        {"button", Input::Button, IDI_ON_TOP},
        {"F3", Input::F3, IDI_NOT_ON_TOP},
        {"F3 again", Input::F3, IDI_ON_TOP},
    };
    for (const OnTopStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.input == Input::Button)
            Click(IDC_ALWAYS_ON_TOP);
        else if (step.input == Input::F3)
            Type({VK_F3});
        EXPECT_EQ(step.icon, OnTopIcon(step.icon));
    }
    CloseProgram();
    EXPECT_EQ("TRUE", m_program.Setting("Settings", "Always On Top"));

    ASSERT_TRUE(m_program.Start(""));
    m_main = m_program.WaitForMainWindow();
    ASSERT_NE(nullptr, m_main) << "no main window at the second start: " << m_program.StartState();
    EXPECT_EQ(IDI_ON_TOP, OnTopIcon(IDI_ON_TOP));
    Type({VK_F3});
    EXPECT_EQ(IDI_NOT_ON_TOP, OnTopIcon(IDI_NOT_ON_TOP));
    CloseProgram();
    EXPECT_EQ("FALSE", m_program.Setting("Settings", "Always On Top"));
}

}  // namespace
