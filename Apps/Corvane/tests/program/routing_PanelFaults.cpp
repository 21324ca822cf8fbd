// Dialbank messages the main window must not trust or must not act on: indexes out of range,
// input while a dialog of the program is open, disconnect notices from other processes, and
// the panel's own loss while buttons are held.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "RoutingProgram.h"

namespace {

enum
{
    kConfigDialbank = 138,
    kClearPlus = 126,
    kShift = 148,
    kReset = 138,
    kPipetteOffset = 206,
};

CRoutingProgram::Assignments EveryButtonAndKnob(int function, int variable)
{
    CRoutingProgram::Assignments assignments = {};
    for (int i = 0; i < 8; ++i) {
        assignments.iclampButtons[i] = function;
        assignments.iclampKnobs[i] = variable;
    }
    return assignments;
}

// A press, a release and a turn on one index; the commands they caused.
std::string PressReleaseTurn(CRoutingProgram& program, WPARAM index)
{
    program.Writes();
    EXPECT_TRUE(program.Button(index, 1));
    EXPECT_TRUE(program.Button(index, 0));
    EXPECT_TRUE(program.Knob(index, 1));
    return program.WrittenText();
}

// Indexes outside 0-7, however the upper bits of wParam are set, reach no assignment; with
// every input unplugged no page exists, and knob and forwarded button messages are dropped.
TEST(PanelFaults, IndexesOutOfRangeAndMissingPagesDoNothing)
{
    CRoutingProgram program;
    ASSERT_TRUE(program.Start(EveryButtonAndKnob(kClearPlus, kPipetteOffset)));
    EXPECT_EQ("<I0C1> <I0C0> <I0O3>", PressReleaseTurn(program, 7)) << "the last valid index";
    for (WPARAM index : {(WPARAM)-1, (WPARAM)8, (WPARAM)0x7FFFFFFF, (WPARAM)0x80000000,
                         (WPARAM)0x100000000ull, (WPARAM)0x100000007ull}) {
        EXPECT_EQ("", PressReleaseTurn(program, index)) << std::hex << index;
    }

    // The poll cycle's first tick after a rebuild only learns the headstages: unplugged before
    // it, they would never be seen to go.
    auto meterReads = [&] {
        std::vector<std::string> writes = program.Runner().SimWrites();
        return std::count(writes.begin(), writes.end(), std::string("<D>"));
    };
    const auto readsBefore = meterReads();
    ASSERT_TRUE(CRoutingProgram::WaitUntil([&] { return meterReads() >= readsBefore + 2; }, 20000));
    const std::string serial = CRoutingProgram::Serial();
    ASSERT_TRUE(program.WaitForPollTicks(2));
    EXPECT_EQ(0u, program.Runner().Sim("set serial=" + serial + ";status=0x0000").find("OK"));
    EXPECT_EQ(0u, program.Runner().Sim("reply serial=" + serial + ";command=<DO?>;text=00").find("OK"));
    ASSERT_TRUE(CRoutingProgram::WaitUntil([&] { return program.SheetTab(0) < 0; }, 20000))
        << "the poll cycle removes the pages";
    program.Knob(8, 0);   // answered once the window has finished its rebuild
    EXPECT_EQ("", PressReleaseTurn(program, 0));
    EXPECT_TRUE(IsWindow(program.Main()));
}

// While the Reset question is open, presses and turns do nothing; a Clear button held from
// before the box is still released.
TEST(PanelFaults, InputDuringADialogOnlyReleases)
{
    CRoutingProgram program;
    CRoutingProgram::Assignments assignments = EveryButtonAndKnob(kClearPlus, kPipetteOffset);
    assignments.iclampButtons[1] = kReset;
    ASSERT_TRUE(program.Start(assignments));
    ASSERT_TRUE(program.Button(0, 1));
    EXPECT_EQ("<I0C1>", program.WrittenText());

    // The release of Reset opens the question inside its handler: posted, as the sender would
    // otherwise wait for the box.
    ASSERT_TRUE(program.Button(1, 1));
    ASSERT_TRUE(PostMessageA(program.Main(), RegisterWindowMessageA("TSHWCP_Buttons"), 1, 0));
    ProgramBox box;
    ASSERT_TRUE(program.Runner().WaitForBox(&box, 20000));
    ASSERT_FALSE(IsWindowEnabled(program.Main()));

    // Nothing but the end of the clearing current, once: the turn and the other press do
    // nothing, and the held button is released (when the box takes the focus, or at the latest
    // by the panel's release).
    EXPECT_TRUE(program.Knob(0, 1));
    EXPECT_TRUE(program.Button(2, 1));
    EXPECT_TRUE(program.Button(2, 0));
    EXPECT_TRUE(program.Button(0, 0));
    EXPECT_EQ("<I0C0>", program.WrittenText());

    CProgramRunner::Press(box.hWnd, IDNO);
    ASSERT_TRUE(CRoutingProgram::WaitUntil([&] { return IsWindowEnabled(program.Main()) != FALSE; }));
    EXPECT_EQ("<I0C1> <I0C0> <I0O3>", PressReleaseTurn(program, 3)) << "input again once it is closed";
}

// A panel report with no turn and these buttons down (bit n: button n).
std::string PanelButtons(int mask)
{
    char bytes[32];
    snprintf(bytes, sizeof bytes, "0000000000000000%02X", mask);
    return std::string("input serial=DB0001;bytes=") + bytes;
}

// A disconnect notice from another process changes nothing, whatever its wParam holds; the
// panel's own loss disables Configure Dialbank, forgets the panel and releases what its
// buttons held (Shift, Clear +).
TEST(PanelFaults, OnlyThePanelsOwnLossDisconnects)
{
    CRoutingProgram program;
    CRoutingProgram::Assignments assignments = EveryButtonAndKnob(kClearPlus, kPipetteOffset);
    assignments.iclampButtons[1] = kShift;
    ASSERT_TRUE(program.Start(assignments, {"add serial=DB0001;panel=1"}, "USBDB0001"));
    ASSERT_TRUE(CRoutingProgram::WaitUntil([&] { return IsWindowEnabled(program.Item(kConfigDialbank)) != FALSE; }))
        << "the panel is open";

    EXPECT_EQ(0u, program.Runner().Sim(PanelButtons(0x03)).find("OK"));
    ASSERT_TRUE(program.WaitForWritten("<I0C1>")) << "Clear + pressed on the panel";

    // Believed, any of these would release the held Clear + and forget the panel.
    for (const char* wParam : {"1", "DEADBEEF", "own:(None)", "own:USBDB0001"}) {
        EXPECT_EQ(0u, program.RunSender("send", std::string("TSHWCP_Disconnect ") + wParam + " 0"))
            << wParam;
        EXPECT_TRUE(IsWindowEnabled(program.Item(kConfigDialbank))) << wParam;
        EXPECT_EQ("", program.WrittenText()) << wParam;
    }
    EXPECT_TRUE(program.Knob(0, 1));
    EXPECT_EQ("<I0O26>", program.WrittenText()) << "a turn with the panel's Shift held";

    EXPECT_EQ(0u, program.Runner().Sim("set serial=DB0001;disconnect=read").find("OK"));
    program.ExpectPanelLetGo();
}

}  // namespace
