// Dialbank buttons and knobs as the program's main window receives them, no panel needed: what
// each button function does on press and on release, read from the window and from the
// commands the simulated amplifier receives.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "RoutingProgram.h"

namespace {

// Main window controls the rows look at.
enum
{
    kModeIClamp1 = 1182,
    kModeIZero2 = 1185,
    kModeIClamp2 = 1186,
    kModeDcc1 = 1183,
    kHoldingKnob = 0,
};

using Action = std::function<void(CRoutingProgram&)>;
using State = std::function<std::string(CRoutingProgram&)>;

// One panel button, assigned the function: what is seen after the press and after the
// release, as "<state> | <commands written>". Before runs ahead of the press, between the press
// and the release.
struct ButtonRow
{
    const char* name;
    int function;
    State state;
    std::string pressed;
    std::string released;
    Action before = nullptr;
    Action between = nullptr;
};

std::string ModeTab(CRoutingProgram& p)
{
    return "tab " + std::to_string(p.SheetTab(0));
}

std::string OutputTab(CRoutingProgram& p)
{
    return "tab " + std::to_string(p.SheetTab(1));
}

std::string Iconic(CRoutingProgram& p)
{
    return IsIconic(p.Main()) ? "iconic" : "normal";
}

// The window's place when the rows began.
RECT g_startRect;

std::string Size(CRoutingProgram& p)
{
    RECT now;
    GetWindowRect(p.Main(), &now);
    return EqualRect(&now, &g_startRect) ? "same size" : "resized";
}

State ButtonState(int id)
{
    return [id](CRoutingProgram& p) {
        LRESULT state = SendMessageA(p.Item(id), BM_GETSTATE, 0, 0);
        return std::string(state & BST_PUSHED ? "pushed" : "up") +
               (state & BST_CHECKED ? " checked" : "");
    };
}

// A turn of the holding knob by one: the step it makes is in the command.
std::string TurnHolding(CRoutingProgram& p)
{
    p.Knob(kHoldingKnob, 1);
    return "turned";
}

std::string Nothing(CRoutingProgram&)
{
    return "";
}

Action Click(int id)
{
    return [id](CRoutingProgram& p) { p.Command(id); };
}

// A press and release of another row's panel button.
Action PressAndRelease(int button)
{
    return [button](CRoutingProgram& p) {
        p.Button(button, 1);
        p.Button(button, 0);
    };
}

CRoutingProgram::Assignments AssignRows(const std::vector<ButtonRow>& rows)
{
    CRoutingProgram::Assignments assignments = {};
    for (size_t i = 0; i < rows.size() && i < 8; ++i)
        assignments.iclampButtons[i] = rows[i].function;
    assignments.iclampKnobs[kHoldingKnob] = 201;   // "Holding Level"
    return assignments;
}

// Runs the rows in order on one program, each on the panel button of its place in the table.
void RunRows(const std::vector<ButtonRow>& rows)
{
    ASSERT_LE(rows.size(), 8u);
    CRoutingProgram program;
    ASSERT_TRUE(program.Start(AssignRows(rows)));
    GetWindowRect(program.Main(), &g_startRect);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ButtonRow& row = rows[i];
        SCOPED_TRACE(row.name);
        if (row.before)
            row.before(program);
        program.Writes();
        ASSERT_TRUE(program.Button(i, 1));
        std::string state = row.state(program);
        EXPECT_EQ(row.pressed, state + " | " + program.WrittenText()) << "pressed";
        if (row.between)
            row.between(program);
        program.Writes();
        ASSERT_TRUE(program.Button(i, 0));
        state = row.state(program);
        EXPECT_EQ(row.released, state + " | " + program.WrittenText()) << "released";
    }
    EXPECT_TRUE(program.Close());
}

// Page selection, this window's buttons and its window commands. The program starts on
// channel 1's current-clamp page (tab 0); channel 2's is tab 2.
TEST(PanelButtons, SelectPagesPressButtonsAndActOnTheWindow)
{
    RunRows({
        {"Channel 1", 100, ModeTab, "tab 0 | <SS0>", "tab 0 | <SS0>", Click(kModeIClamp2),
         Click(kModeIClamp2)},
        {"Channel 2", 101, ModeTab, "tab 2 | <SS1>", "tab 2 | <SS1>", nullptr, Click(kModeIClamp1)},
        // Channel 2 is active: I=0 presses its I=0 button, which the release clicks.
        {"I=0", 102, ButtonState(kModeIZero2), "pushed | ", "up checked | <M1C0>", Click(kModeIClamp2)},
        {"DCC", 104, ButtonState(kModeDcc1), "up | ", "up | "},
        {"Resize", 134, Size, "same size | ", "resized | "},
        {"Minimize Window", 154, Iconic, "normal | ", "iconic | "},
        {"Restore Window", 155, Iconic, "iconic | ", "normal | "},
    });
}

// The scaled-output sheet's pages, on press and again on release. The program starts on the
// page of output 1 (tab 0).
TEST(PanelButtons, SelectScaledOutputPages)
{
    RunRows({
        {"Output Channel 1", 130, OutputTab, "tab 0 | ", "tab 0 | ", PressAndRelease(1),
         PressAndRelease(1)},
        {"Output Channel 2", 131, OutputTab, "tab 1 | ", "tab 1 | ", nullptr, PressAndRelease(0)},
    });
}

// Knobs reach the active mode page, then the active scaled-output page: each takes the
// variables it has a glider for.
TEST(PanelKnobs, ReachTheModePageThenTheScaledOutputPage)
{
    CRoutingProgram program;
    CRoutingProgram::Assignments assignments = {};
    assignments.iclampKnobs[0] = 206;   // "Pipette Offset", on the mode page
    assignments.iclampKnobs[1] = 218;   // "Output Gain", on the scaled-output page
    assignments.iclampKnobs[2] = 1;     // "(Disabled)"
    ASSERT_TRUE(program.Start(assignments));
    const struct {
        int knob;
        std::string written;
    } knobs[] = {{0, "<I0O3>"}, {1, "<O0G1>"}, {2, ""}};
    for (const auto& k : knobs) {
        program.Writes();
        EXPECT_TRUE(program.Knob(k.knob, 1));
        EXPECT_EQ(k.written, program.WrittenText()) << "knob " << k.knob;
    }
}

// Functions that reach the pages or the keyboard: the page's Clear button held while the panel
// button is, Shift held for the knob's medium step, and the keys to the focused glider (the
// holding glider, focused by its knob).
TEST(PanelButtons, ForwardToThePageAndEmulateKeys)
{
    RunRows({
        {"Holding", 112, Nothing, " | ", " | <I0H0>"},
        {"Clear +", 126, Nothing, " | <I0C1>", " | <I0C0>"},
        {"<Shift>", 148, TurnHolding, "turned | <I0H11>", "turned | <I0H12>", TurnHolding},
        {"<Ctrl>", 149, TurnHolding, "turned | <I0H112>", "turned | <I0H113>"},
        {"<Home>", 150, Nothing, " | <I0H-32000>", " | "},
        {"<Page Up>", 152, Nothing, " | <I0H-31990>", " | "},
        {"<End>", 151, Nothing, " | <I0H32000>", " | "},
        {"<Page Down>", 153, Nothing, " | <I0H31990>", " | "},
    });
}

}  // namespace
