// The knob panel on the demo amplifier, its buttons assigned to "<Ctrl>" and "Clear +": the
// holding knob in fine and coarse steps, an electrode cleared while a button is held, the panel
// lost in the middle of a clear, and the panel found again through Select Device.
#include "ScenarioSupport.h"

#include <ctype.h>
#include <stdlib.h>

#include "SheetDriver.h"

namespace {

const int kHoldingKnob = 0;       // "Holding Level" by default
const int kCtrlButton = 0;
const int kClearButton = 1;

// The holding levels the amplifier was given, in order.
std::vector<int> HoldingLevels(const std::string& trace)
{
    std::vector<int> levels;
    for (size_t at = 0; (at = trace.find("<I0H", at)) != std::string::npos; at += 4) {
        if (trace[at + 4] == '-' || isdigit((unsigned char)trace[at + 4]))
            levels.push_back(atoi(trace.c_str() + at + 4));
    }
    return levels;
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

class Panel : public Scenario
{
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        PrepareProgram(m_program, "demo");
        m_program.WriteSetting("Settings", "Dialbank ID", kPanelPortName);
        m_program.WriteSetting("Demo\\DIALBANK_ICLAMP", "BUTTON_0", "149");   // "<Ctrl>"
        m_program.WriteSetting("Demo\\DIALBANK_ICLAMP", "BUTTON_1", "126");   // "Clear +"
    }
    void TearDown() override
    {
        if (m_program.Process() != NULL && IsWindow(m_main)) {
            CProgramRunner::Close(m_main);
            EXPECT_TRUE(m_program.WaitForExit()) << "the program closing";
        }
        SetPanelPresent(true);
        Scenario::TearDown();
    }

    // The holding knob turned a click up: how far the level moved.
    int HoldingStep()
    {
        const std::vector<int> before = HoldingLevels(TraceText());
        TurnPanelKnob(kHoldingKnob, 1);
        std::vector<int> after;
        EXPECT_TRUE(WaitFor([&] { return (after = HoldingLevels(TraceText())).size() > before.size(); },
                            "a holding level from the knob"));
        if (after.size() <= before.size() || before.empty())
            return 0;
        return after.back() - before.back();
    }

    // The panel's button pressed or released; waits until the clear commands seen reach the count.
    ::testing::AssertionResult ClearButton(bool down, const char* command, size_t count)
    {
        SetPanelButton(kClearButton, down);
        return WaitFor([&] { return CountOf(TraceText(), command) >= count; },
                       std::string(command) + " from the panel's Clear + button");
    }

    CProgramRunner m_program{CProgramRunner::DemoLayout};
    HWND m_main = NULL;
};

TEST_F(Panel, KnobsButtonsAndThePanelLostAndFound)
{
    ASSERT_TRUE(m_program.Start("/D"));
    m_main = m_program.WaitForWindow(NULL, kDemoCaption);
    ASSERT_NE(nullptr, m_main) << "the main window";
    HWND configure = GetDlgItem(m_main, ID_MAIN_CONFIG_DIALBANK);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(configure) != FALSE; }, "the panel open"));

    // Holding on; the knob moves the level by a fine step, with the panel's <Ctrl> held by a
    // coarse one.
    ASSERT_TRUE(SwitchHoldingOn(m_main));
    const int fine = HoldingStep();
    EXPECT_GT(fine, 0);
    SetPanelButton(kCtrlButton, true);
    const int coarse = HoldingStep();
    SetPanelButton(kCtrlButton, false);
    EXPECT_GT(coarse, 10 * fine) << "fine " << fine;
    EXPECT_EQ(fine, HoldingStep()) << "fine again after <Ctrl> is released";

    // "Clear +" held clears until it is released.
    const size_t clears = CountOf(TraceText(), "<I0C1>"), stops = CountOf(TraceText(), "<I0C0>");
    ASSERT_TRUE(ClearButton(true, "<I0C1>", clears + 1));
    EXPECT_EQ(stops, CountOf(TraceText(), "<I0C0>")) << "stopped while held";
    ASSERT_TRUE(ClearButton(false, "<I0C0>", stops + 1));

    // The panel lost while "Clear +" is held: the clear stops and the panel's command is disabled.
    ASSERT_TRUE(ClearButton(true, "<I0C1>", clears + 2));
    SetPanelPresent(false);
    ASSERT_TRUE(WaitFor([&] { return CountOf(TraceText(), "<I0C0>") >= stops + 2; },
                        "the clear stopped when the panel was lost"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowEnabled(configure); },
                        "the Dialbank command disabled"));

    // The panel back: Select Device, its Dialbank page, Scan, OK; the knobs work again.
    SetPanelPresent(true);
    ASSERT_TRUE(OpenSheet(m_program, m_main));
    {
        CSheetDriver sheet(m_program);
        ASSERT_TRUE(sheet.Found());
        ASSERT_TRUE(sheet.ShowPage(1));
        SetWindowTextA(sheet.Item(ID_PORT_SCAN_RESULT), "");
        ASSERT_TRUE(sheet.Click(ID_PORT_SCAN, [&] { return !sheet.Text(ID_PORT_SCAN_RESULT).empty(); }));
        EXPECT_EQ("Found 1 Dialbank.", sheet.Text(ID_PORT_SCAN_RESULT));
        ProgramBox box;
        ASSERT_TRUE(sheet.End(IDOK))
            << "OK: " << DescribeClickTarget(sheet.Item(IDOK)) << "; a box: "
            << (m_program.WaitForBox(&box, 0) ? box.caption + ": " + box.text : "none");
    }
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(configure) != FALSE; },
                        "the Dialbank command enabled again"));
    EXPECT_EQ(fine, HoldingStep()) << "the knob after the panel came back";
}

}  // namespace
