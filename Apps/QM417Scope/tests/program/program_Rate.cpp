// The rate spinner of QM417Scope.exe clicked for real on device 1234 (100-1000 kHz): the rate
// shown after each click, what the device is sent, and the rate kept at exit.
#include "ProgramInput.h"
#include "ScopeProgram.h"

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

enum Click { Left, Right, ShiftRight };

struct Step {
    Click click;
    const char* shown;     // 1027 afterwards
    bool sends;            // a change: stop, the new divider, start
};

struct RateCase {
    const char* name;
    const char* stored;    // "Rate" before the start; NULL: none
    const char* atStart;
    std::vector<Step> steps;
    double atExit;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class RateSpinner : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateSpinner, ClicksChangeTheRateWithinTheDeviceRange)
{
    const RateCase& c = GetParam();
    CScopeProgram program;
    program.Scenario({kDevice1234});
    if (c.stored != nullptr)
        program.WriteSetting("Acquisition", "Rate", c.stored);
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMain();
    ASSERT_NE(main, (HWND)NULL);
    std::string text;
    ASSERT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, c.atStart, 30000, &text)) << text;
    ASSERT_TRUE(program.WaitForLog("-> ok start"));

    size_t mark = program.Log().size();
    int changes = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        ASSERT_TRUE(BringToFront(main));
        ClickSpinner(main, step.click != Left, step.click == ShiftRight);
        if (!step.sends)
            continue;   // the next step's change shows that this click was handled
        ++changes;
        EXPECT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, step.shown, 30000, &text))
            << "step " << i << ": " << text;
        ASSERT_TRUE(program.WaitForLog("-> ok start", mark, 30000, changes)) << "step " << i;
    }
    // Each change, and nothing else: the stop, the new divider and the start, in this order.
    std::vector<std::string> expected;
    for (int i = 0; i < changes; ++i)
        expected.insert(expected.end(), {"stop", "divider", "start"});
    EXPECT_EQ(AcquisitionSteps(program.Log(), mark), expected);

    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_EQ(atof(program.Setting("Acquisition", "Rate").c_str()), c.atExit)
        << program.Setting("Acquisition", "Rate");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateSpinner,
    ::testing::Values(
        // Six steps down reach the bottom; a seventh changes nothing (the step up after it
        // starts from 100).
        RateCase{"down_to_the_bottom",
                 nullptr,
                 "1000 kHz",
                 {{Left, "667 kHz", true},
                  {Left, "444 kHz", true},
                  {Left, "296 kHz", true},
                  {Left, "198 kHz", true},
                  {Left, "132 kHz", true},
                  {Left, "100 kHz", true},
                  {Left, "100 kHz", false},
                  {Right, "150 kHz", true}},
                 150.0},
        // Every spinner code but the right arrow's counts as down.
        RateCase{"shift_right_is_down", nullptr, "1000 kHz", {{ShiftRight, "667 kHz", true}}, 667.0},
        RateCase{"up_from_stored_100", "100", "100 kHz", {{Right, "150 kHz", true}}, 150.0},
        // Stored rates outside the device's range or no positive number give 1000 kHz.
        RateCase{"stored_5000", "5000", "1000 kHz", {}, 1000.0},
        RateCase{"stored_0", "0", "1000 kHz", {}, 1000.0},
        RateCase{"stored_negative", "-5", "1000 kHz", {}, 1000.0},
        RateCase{"stored_text", "abc", "1000 kHz", {}, 1000.0}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

}  // namespace
