// The knob panel on a serial port lost while the program runs: when the panel stops answering,
// the program forgets it, and what its buttons held (Clear +, Shift) is let go.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PanelTestSupport.h"
#include "RoutingProgram.h"

namespace {

const int kConfigDialbank = 138, kClearPlus = 126, kShift = 148, kPipetteOffset = 206;

class SerialPanelLoss : public ::testing::Test
{
protected:
    void SetUp() override { SimPorts::ResetAll(); }
    void TearDown() override { SimPorts::ResetAll(); }
};

TEST_F(SerialPanelLoss, ForgetsThePanelAndLetsGoOfItsButtons)
{
    CRoutingProgram program;
    CRoutingProgram::Assignments assignments = {};
    for (int i = 0; i < 8; ++i)
        assignments.iclampKnobs[i] = kPipetteOffset;
    assignments.iclampButtons[0] = kClearPlus;
    assignments.iclampButtons[1] = kShift;
    ASSERT_TRUE(program.Start(assignments, {}, "COM 3"));
    ASSERT_TRUE(CRoutingProgram::WaitUntil([&] { return IsWindowEnabled(program.Item(kConfigDialbank)) != FALSE; }, 20000))
        << "the panel is open";

    // Buttons 2 and 1 pressed, in the panel's next answer to the button query: the Shift of
    // button 2 is in force once Clear + is seen.
    SimPorts::Control("COM3 queue B B022111\\r>\n");
    ASSERT_TRUE(program.WaitForWritten("<I0C1>", 20000)) << "Clear + pressed on the panel";
    ASSERT_TRUE(program.Knob(0, 1));
    EXPECT_EQ("<I0O26>", program.WrittenText()) << "a turn with the panel's Shift held";

    SimPorts::Control("COM3 mute 1000000\n");   // no answer any more
    program.ExpectPanelLetGo();
}

}  // namespace
