// What each setter tells the views and the telegraph, whatever the driver answered.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"

namespace {

using Updates = std::vector<Update>;
using Telegraphs = std::vector<int>;

// One row of the table that drives the first test: a setter call with its arguments fixed, and the
// complete record of what that call may send out. The test plays the call against the controller
// and compares both lists whole, so an empty list is a claim too: it says the setter stays silent
// on that path.
struct HintCase
{
    // Only labels a failed expectation; the call itself is chosen by the lambda, so the two have
    // to be kept in step by hand.
    const char* setter;
    // Wraps setters with different parameter lists in one signature. NotifyAdvancedSignals has no
    // result to pass on, so its lambda returns TRUE just to fit.
    std::function<BOOL(CQM417Controller&)> call;
    // Each entry holds hint, channel and mode in that order. The channel need not be the one
    // passed in: SetScaledOutputGain on channel 1 is expected to announce HINT_CHANNEL_BOTH.
    Updates updates;
    // The channels telegraphed, in call order. This follows the setter's own channel even where
    // the hint widens it: the gain row expects {1} beside HINT_CHANNEL_BOTH.
    Telegraphs telegraphs;
};

// Channel 2 (index 1) where the setter takes a channel, so that channel and hint channel are
// told apart; each mode is one the property has there.
const HintCase kHints[] = {
    {"SetMode", [](CQM417Controller& c) { return c.SetMode(1, TSC_MODE_HVIC); },
     {{HINT_MODE, 1, TSC_MODE_HVIC}}, {1}},
    {"SetMeterSignal", [](CQM417Controller& c) { return c.SetMeterSignal(2, 3, 1, TSC_MODE_ICLAMP); },
     {{HINT_METER_SIGNAL, 1, TSC_MODE_ICLAMP}}, {}},
    {"SetScaledOutputSignal",
     [](CQM417Controller& c) { return c.SetScaledOutputSignal(3, 1, TSC_MODE_ICLAMP); },
     {{HINT_SCALED_OUTPUT_SIGNAL, 1, TSC_MODE_ICLAMP}}, {1}},
    {"SetScaledOutputLPFType",
     [](CQM417Controller& c) { return c.SetScaledOutputLPFType(1, 1, TSC_MODE_DCC); },
     {{HINT_LPF_TYPE, 1, TSC_MODE_DCC}}, {1}},
    {"SetScaledOutputGain",
     [](CQM417Controller& c) { return c.SetScaledOutputGain(10.0, 1, TSC_MODE_ICLAMP); },
     {{HINT_GAIN, HINT_CHANNEL_BOTH, TSC_MODE_ICLAMP}}, {1}},
    {"AutoPipetteOffset", [](CQM417Controller& c) { return c.AutoPipetteOffset(1, TSC_MODE_ICLAMP); },
     {{HINT_AUTO_PIPETTE_OFFSET, 1, TSC_MODE_ICLAMP}}, {}},
    {"SetPipetteOffsetLock",
     [](CQM417Controller& c) { return c.SetPipetteOffsetLock(TRUE, 1, TSC_MODE_ICLAMP); },
     {{HINT_PIPETTE_OFFSET_LOCK, 1, TSC_MODE_ICLAMP}}, {}},
    {"SetCapNeutLevel", [](CQM417Controller& c) { return c.SetCapNeutLevel(1.0, 1, TSC_MODE_ICLAMP); },
     {{HINT_CAPNEUT_LEVEL, 1, TSC_MODE_ICLAMP}}, {}},
    {"SetCapNeutEnable", [](CQM417Controller& c) { return c.SetCapNeutEnable(TRUE, 1, TSC_MODE_IZERO); },
     {{HINT_CAPNEUT_ENABLE, 1, TSC_MODE_IZERO}}, {}},
    {"SetAutoSource", [](CQM417Controller& c) { return c.SetAutoSource(1, 1); },
     {{HINT_AUTO_SOURCE, 1, HINT_MODE_AUTO_SWITCH}}, {}},
    {"SetAutoEnable", [](CQM417Controller& c) { return c.SetAutoEnable(TRUE, 1); },
     {{HINT_AUTO_ENABLE, 1, HINT_MODE_AUTO_SWITCH}}, {}},
    {"SetSamplePeriod", [](CQM417Controller& c) { return c.SetSamplePeriod(1e-4, 0, TSC_MODE_DSEVC); },
     {{HINT_SAMPLE_PERIOD, 0, TSC_MODE_DSEVC}}, {}},
    {"SetHoldingEnable", [](CQM417Controller& c) { return c.SetHoldingEnable(TRUE, 1, TSC_MODE_DCC); },
     {{HINT_HOLDING_ENABLE, 1, TSC_MODE_DCC}}, {}},
    {"SetTrackEnable", [](CQM417Controller& c) { return c.SetTrackEnable(TRUE, 1, TSC_MODE_ICLAMP); },
     {{HINT_TRACK_ENABLE, 1, TSC_MODE_ICLAMP}}, {}},
    {"NotifyAdvancedSignals", [](CQM417Controller& c) { c.NotifyAdvancedSignals(); return TRUE; },
     {{HINT_ADVANCED_SIGNALS, HINT_CHANNEL_BOTH, HINT_MODE_ALL}}, {}},
    // The telegraph alone.
    {"SetExtCmdEnable", [](CQM417Controller& c) { return c.SetExtCmdEnable(TRUE, 1, TSC_MODE_ICLAMP); },
     {}, {1}},
    {"SetScaledOutputLPF", [](CQM417Controller& c) { return c.SetScaledOutputLPF(1000.0, 1, TSC_MODE_ICLAMP); },
     {}, {1}},
    // Levels and the rest: neither.
    {"SetHoldingLevel", [](CQM417Controller& c) { return c.SetHoldingLevel(1e-9, 1, TSC_MODE_ICLAMP); },
     {}, {}},
    {"SetBridgeLevel", [](CQM417Controller& c) { return c.SetBridgeLevel(1e6, 1, TSC_MODE_ICLAMP); },
     {}, {}},
    {"SetTrackLevel", [](CQM417Controller& c) { return c.SetTrackLevel(0.01, 1, TSC_MODE_ICLAMP); },
     {}, {}},
    {"SetPipetteOffset", [](CQM417Controller& c) { return c.SetPipetteOffset(0.01, 1, TSC_MODE_ICLAMP); },
     {}, {}},
    {"SetScaledOutputZeroLevel",
     [](CQM417Controller& c) { return c.SetScaledOutputZeroLevel(0.1, 1, TSC_MODE_ICLAMP); }, {}, {}},
    {"SetScaledOutputHPF", [](CQM417Controller& c) { return c.SetScaledOutputHPF(1.0, 1, TSC_MODE_ICLAMP); },
     {}, {}},
    {"SetAutoThreshold", [](CQM417Controller& c) { return c.SetAutoThreshold(0.01, 1); }, {}, {}},
    {"SetBridgeEnable", [](CQM417Controller& c) { return c.SetBridgeEnable(TRUE, 1, TSC_MODE_ICLAMP); },
     {}, {}},
    {"SetAudioSignal", [](CQM417Controller& c) { return c.SetAudioSignal(1, 1, TSC_MODE_ICLAMP); },
     {}, {}},
};

class ControllerHints : public ControllerTest
{
};

TEST_P(ControllerHints, EachSetterGivesItsHintAndTelegraph)
{
    // Opened once for the whole table, so settings made by one row are still in force for the rows
    // after it.
    OpenAmplifier();
    for (const HintCase& c : kHints) {
        // A new client for each row starts with an empty update list, so no row sees the hints of
        // the one before.
        CRecordingClient client(m_controller);
        // The controller outlives the row, so its telegraph list has to be emptied here or the
        // channels of earlier rows would pile up.
        m_controller.m_telegraphs.clear();
        c.call(m_controller);  // refused or not: the views read back what the driver holds
        // Comparing the whole vector also catches a hint sent twice or one too many, not just a
        // missing one.
        EXPECT_EQ(client.m_updates, c.updates) << c.setter;
        EXPECT_EQ(m_controller.m_telegraphs, c.telegraphs) << c.setter;
    }
}

// A refused setter still tells the views and the telegraph: they read back what the driver holds.
TEST_P(ControllerHints, RefusedSettersStillNotify)
{
    OpenAmplifier();
    CRecordingClient client(m_controller);
    EXPECT_FALSE(m_controller.SetMode(2, TSC_MODE_ICLAMP));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_INVALID_CHANNEL);
    // Channel 2 is refused, yet the hint still names both channels while the telegraph carries the
    // 2 as passed.
    EXPECT_FALSE(m_controller.SetScaledOutputGain(10.0, 2, TSC_MODE_DCC));
    // Here the channel is valid and mode 6 is the bad argument, so the error read next must have
    // replaced the earlier channel error.
    EXPECT_FALSE(m_controller.SetExtCmdEnable(TRUE, 0, 6));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_INVALID_MODE);
    // Three refused calls give only two updates, because SetExtCmdEnable sends no hint; its trace
    // is the final 0 in the telegraph list below.
    EXPECT_EQ(client.m_updates,
              (Updates{{HINT_MODE, 2, TSC_MODE_ICLAMP}, {HINT_GAIN, HINT_CHANNEL_BOTH, TSC_MODE_DCC}}));
    EXPECT_EQ(m_controller.m_telegraphs, (Telegraphs{2, 2, 0}));
}

// Unlike a bad argument, this refusal comes after the command has been written, so it shows that
// the driver's stored mode does not run ahead of the amplifier.
TEST_P(ControllerHints, ModeRefusedByTheAmplifier)
{
    if (!Simulated())
        GTEST_SKIP() << "the demo amplifier never refuses";
    OpenAmplifier();
    CRecordingClient client(m_controller);
    // Set up after the open and directly before SetMode, so that the one refusal falls on the mode
    // command.
    RejectNext(1);
    EXPECT_FALSE(m_controller.SetMode(0, TSC_MODE_DCC));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_COMMAND_FAILED);
    // The full list is compared, so a retry or any further command after the refusal would fail
    // here.
    EXPECT_EQ(SimWrites(), (std::vector<std::string>{"<M0C2>"}));
    EXPECT_EQ(client.m_updates, (Updates{{HINT_MODE, 0, TSC_MODE_DCC}}));
    EXPECT_EQ(m_controller.m_telegraphs, (Telegraphs{0}));
    // Starts at a value no mode check expects, so a GetMode that succeeded without filling it in
    // would be noticed.
    UINT mode = 99;
    EXPECT_TRUE(m_controller.GetMode(0, &mode));
    EXPECT_EQ(mode, (UINT)TSC_MODE_ICLAMP) << "the driver keeps the mode the amplifier holds";
}

// Runs each of the three tests once per amplifier, six runs in all, of which the demo run of
// ModeRefusedByTheAmplifier is skipped.
INSTANTIATE_TEST_SUITE_P(Amplifiers, ControllerHints,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
