// The controller's own operations: remembered headstage types, units of scale factors and
// currents, the automatic sync output and the oscillation killer's follow-up.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "app/CorvaneApp.h"
#include "ControllerTestSupport.h"

namespace {

using Updates = std::vector<Update>;
using Writes = std::vector<std::string>;

// Expected whenever a remembered headstage type changes. Updates are compared whole, so hint,
// channel and mode must all match.
const Update kHeadstageChanged = {HINT_HEADSTAGE_TYPE, HINT_CHANNEL_BOTH, HINT_MODE_ALL};

// Runs on the demo and the simulated amplifier alike, so its tests check results and notifications
// only and never look at the commands sent.
class ControllerOperations : public ControllerTest
{
};

// A suite of its own because its tests script replies, refuse commands or read the command log,
// which needs the simulated amplifier.
class SimulatedControllerOperations : public ControllerTest
{
};

// The last argument of ReadHeadstageType picks the input: FALSE the channel's main one, TRUE its
// auxiliary one. Each has its own remembered type.
TEST_P(ControllerOperations, HeadstageTypeChangesNotifyOnce)
{
    OpenAmplifier();
    CRecordingClient client(m_controller);
    int type = -1;
    EXPECT_TRUE(m_controller.ReadHeadstageType(&type, 1, FALSE));
    EXPECT_EQ(type, 3);
    EXPECT_TRUE(m_controller.ReadHeadstageType(&type, 1, FALSE));
    EXPECT_EQ(type, 3);
    EXPECT_TRUE(m_controller.ReadHeadstageType(&type, 1, TRUE));
    EXPECT_EQ(type, 4);
    // Three reads, two changes: the first main read learns type 3, the second finds it already
    // known and stays silent, and the auxiliary read learns type 4. The telegraphs follow the same
    // rule, one entry of channel 1 per change.
    EXPECT_EQ(client.m_updates, (Updates{kHeadstageChanged, kHeadstageChanged}));
    EXPECT_EQ(m_controller.m_telegraphs, (std::vector<int>{1, 1}));
}

TEST_P(ControllerOperations, HeadstageCategoriesAndPresence)
{
    OpenAmplifier();
    int category = -1;
    EXPECT_TRUE(m_controller.GetHeadstageCategory(&category, 0, TRUE));
    EXPECT_EQ(category, 0) << "a PH-4 on auxiliary input 1";
    EXPECT_TRUE(m_controller.GetHeadstageCategory(&category, 1, TRUE));
    EXPECT_EQ(category, 1) << "an RB-4 on auxiliary input 2";
    BOOL present = FALSE;
    EXPECT_TRUE(m_controller.IsAnyHeadstagePresent(&present, FALSE));
    EXPECT_TRUE(present);
    // Channels count from 0, so 2 is the first number past the end.
    EXPECT_FALSE(m_controller.GetHeadstageCategory(&category, 2, FALSE));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_INVALID_CHANNEL);
}

TEST_P(ControllerOperations, ModeFamiliesAndTheSharedChannel)
{
    OpenAmplifier();
    // HVIC on channel 1 takes away that channel's standalone state but not channel 0's. TEVC does
    // the same below, and going back to current clamp restores it.
    ASSERT_TRUE(m_controller.SetMode(1, TSC_MODE_HVIC));
    EXPECT_FALSE(m_controller.IsChannelStandalone(1));
    EXPECT_TRUE(m_controller.IsChannelStandalone(0));
    // The mode goes in as a member of the family asked about and comes out as the channel's actual
    // mode. Current clamp goes in and HVIC comes out, so the two share a family.
    UINT mode = TSC_MODE_ICLAMP;
    EXPECT_TRUE(m_controller.GetModeInFamily(1, &mode));
    EXPECT_EQ(mode, (UINT)TSC_MODE_HVIC);
    // The channel is still in HVIC, which is outside the dSEVC family, so the call returns FALSE
    // and must not write to the argument.
    mode = TSC_MODE_DSEVC;
    EXPECT_FALSE(m_controller.GetModeInFamily(1, &mode));
    EXPECT_EQ(mode, (UINT)TSC_MODE_DSEVC) << "left as it was";
    mode = 6;
    EXPECT_FALSE(m_controller.GetModeInFamily(1, &mode));
    ASSERT_TRUE(m_controller.SetMode(1, TSC_MODE_TEVC));
    EXPECT_FALSE(m_controller.IsChannelStandalone(1));
    ASSERT_TRUE(m_controller.SetMode(1, TSC_MODE_ICLAMP));
    EXPECT_TRUE(m_controller.IsChannelStandalone(1));
}

// For a current signal the factor is in volts per ampere, and the unit is chosen so that the scale
// falls from 0.01 to just under 10. 1e10 becomes 1e10 / 1e12 = 0.01 V/pA, while 9.99e9 is still
// 9.99e9 / 1e9 = 9.99 V/nA. A zero factor has no unit, and a voltage signal keeps its factor
// unchanged as mV/mV.
TEST_P(ControllerOperations, ScaleFactorUnits)
{
    OpenAmplifier();
    // Preset in both outputs, so that the row with the invalid signal 18 shows that a failed call
    // writes neither.
    const int kUntouched = -4711;
    const struct
    {
        double factor;
        UINT signal;
        BOOL result;
        double scale;
        int units;
    } cases[] = {
        {1e10, 3, TRUE, 0.01, SCALE_V_PER_PA},  {9.99e9, 3, TRUE, 9.99, SCALE_V_PER_NA},
        {1e9, 3, TRUE, 1.0, SCALE_V_PER_NA},    {1e7, 9, TRUE, 0.01, SCALE_V_PER_NA},
        {9.99e6, 0, TRUE, 9.99, SCALE_V_PER_UA}, {1e4, 1, TRUE, 0.01, SCALE_V_PER_UA},
        {10, 6, TRUE, 0.01, SCALE_V_PER_MA},    {9.99, 7, TRUE, 9.99, SCALE_V_PER_A},
        {5.0, 11, TRUE, 5.0, SCALE_V_PER_A},    {0.0, 3, TRUE, 0.0, SCALE_NOT_AVAILABLE},
        {2.5, 2, TRUE, 2.5, SCALE_MV_PER_MV},   {1e9, 17, TRUE, 1e9, SCALE_MV_PER_MV},
        // Auxiliary input 1 holds a PH-4 (voltage), input 2 an RB-4 (current).
        {1e9, 14, TRUE, 1e9, SCALE_MV_PER_MV},  {1e9, 15, TRUE, 1.0, SCALE_V_PER_NA},
        {1e9, 18, FALSE, kUntouched, kUntouched},
    };
    for (const auto& c : cases) {
        double scale = kUntouched;
        int units = kUntouched;
        EXPECT_EQ(m_controller.GetScaleFactorUnits(&scale, &units, c.factor, c.signal), c.result)
            << c.factor << " signal " << c.signal;
        // The tolerance is relative because the factors span many powers of ten. For the 0.0 row
        // it shrinks to zero, so that scale must match exactly.
        EXPECT_NEAR(scale, c.scale, fabs(c.scale) * 1e-12) << c.factor << " signal " << c.signal;
        EXPECT_EQ(units, c.units) << c.factor << " signal " << c.signal;
    }
}

// With value 1 the sync output becomes 1 only while channel 1 is active in current clamp or HVIC.
// Channel 0, TEVC and no active channel (-1) give 0, and so does value 2 with channel 1 in current
// clamp.
TEST_P(ControllerOperations, AutomaticSyncOutputFollowsTheActiveChannel)
{
    OpenAmplifier();
    CCorvaneApp* app = GetCorvaneApp();
    ASSERT_NE(app, nullptr);
    const struct
    {
        UINT value;
        int channel;
        int mode;
        UINT sync;
    } cases[] = {
        {1, 1, TSC_MODE_ICLAMP, 1}, {1, 1, TSC_MODE_TEVC, 0}, {1, 0, TSC_MODE_ICLAMP, 0},
        {1, 0, TSC_MODE_TEVC, 0},   {2, 1, TSC_MODE_ICLAMP, 0}, {1, -1, TSC_MODE_ICLAMP, 0},
        {1, 1, TSC_MODE_HVIC, 1},
    };
    for (const auto& c : cases) {
        app->SetActiveChannel(c.channel);
        app->SetActiveMode(c.mode);
        // Starts from the opposite of the expected state, so a call that leaves the output alone
        // cannot pass.
        ASSERT_TRUE(m_controller.SetSyncOutput(1 - c.sync));
        EXPECT_TRUE(m_controller.SetAutoSyncOutput(c.value));
        UINT sync = 99, automatic = 99;
        EXPECT_TRUE(m_controller.GetSyncOutput(&sync));
        EXPECT_TRUE(m_controller.GetAutoSyncOutput(&automatic));
        EXPECT_EQ(sync, c.sync) << c.value << " " << c.channel << " " << c.mode;
        EXPECT_EQ(automatic, c.value);
    }
    // Off: the automatic mode only; the sync output stays.
    ASSERT_TRUE(m_controller.SetSyncOutput(1));
    // With channel 0 active, value 1 would have cleared the output, so a 1 that survives shows
    // that value 0 does not touch it.
    app->SetActiveChannel(0);
    EXPECT_TRUE(m_controller.SetAutoSyncOutput(0));
    UINT sync = 99;
    EXPECT_TRUE(m_controller.GetSyncOutput(&sync));
    EXPECT_EQ(sync, 1u);
    // The application object is not the fixture's own, so its active channel and mode are put back
    // to -1 for whatever runs next.
    app->SetActiveChannel(-1);
    app->SetActiveMode(-1);
}

TEST_P(ControllerOperations, AdvancedSignalsOfTheApplication)
{
    CCorvaneApp* app = GetCorvaneApp();
    ASSERT_NE(app, nullptr);
    // Listens on the application's own controller, not on m_controller, since that is where
    // SetAdvancedSignals sends its notification.
    CRecordingClient client(app->GetController());
    app->SetAdvancedSignals(TRUE);
    EXPECT_TRUE(app->GetAdvancedSignals());
    app->SetAdvancedSignals(FALSE);
    EXPECT_EQ(client.m_updates, (Updates{{HINT_ADVANCED_SIGNALS, 2, 7}, {HINT_ADVANCED_SIGNALS, 2, 7}}));
    EXPECT_STREQ(CCorvaneApp::GetAppKey(), "Corvane 417A Commander");
}

// The tests above hard-code headstage types and auxiliary inputs, so both amplifiers must start
// with the same headstages.
INSTANTIATE_TEST_SUITE_P(Amplifiers, ControllerOperations,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

/* ---- On the simulated amplifier: what reaches the amplifier ---------------------------------- */

TEST_P(SimulatedControllerOperations, RefreshAsksTheAmplifierAndLeavesTheCacheOn)
{
    OpenAmplifier();
    CRecordingClient client(m_controller);
    int type = -1;
    EXPECT_TRUE(m_controller.ReadHeadstageType(&type, 0, FALSE));
    // Drops what was logged so far, so that the list compared below holds only the refresh's own
    // queries.
    ClearSimLog();
    Sim("reply serial=" + m_serial + ";command=<DH0?>;text=1");
    EXPECT_TRUE(m_controller.RefreshHeadstageType(&type, 0, FALSE));
    EXPECT_EQ(type, 1);
    // A refresh asks for presence first and then for the type, even though the type is already
    // remembered.
    EXPECT_EQ(SimWrites(), (Writes{"<DO?>", "<DH0?>"}));
    // One update comes from the first read and one from the refresh, which turned type 2 into 1.
    EXPECT_EQ(client.m_updates, (Updates{kHeadstageChanged, kHeadstageChanged}));

    ClearSimLog();
    EXPECT_TRUE(m_controller.ReadHeadstageType(&type, 0, FALSE));
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(SimWrites().empty()) << "the cache is on again";
}

// The first read of an input with a headstage tells the views; a read of none does not.
TEST_P(SimulatedControllerOperations, FirstReadNotifiesUnlessNone)
{
    SimAmplifierSetup setup;
    // The presence answer is hexadecimal with one bit per input: 0E sets bits 1 to 3 and leaves
    // bit 0 clear.
    setup.present = "0E";  // nothing on channel 1's main input
    OpenAmplifier(setup);
    CRecordingClient client(m_controller);
    int type = -1;
    EXPECT_TRUE(m_controller.ReadHeadstageType(&type, 0, FALSE));
    EXPECT_EQ(type, HEADSTAGE_NONE);
    EXPECT_TRUE(client.m_updates.empty());
    EXPECT_TRUE(m_controller.ReadHeadstageType(&type, 1, FALSE));
    EXPECT_EQ(client.m_updates, (Updates{kHeadstageChanged}));
}

TEST_P(SimulatedControllerOperations, RefusedQueryKeepsTheRememberedType)
{
    OpenAmplifier();
    int type = -1;
    ASSERT_TRUE(m_controller.ReadHeadstageType(&type, 0, FALSE));
    // Attached after the first read, so that read's own notification is not recorded.
    CRecordingClient client(m_controller);
    // The refusal hits the presence query, the first of the two commands, so the type query is
    // never sent and the remembered type 2 stands.
    RejectNext(1);
    EXPECT_FALSE(m_controller.RefreshHeadstageType(&type, 0, FALSE));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_COMMAND_FAILED);
    EXPECT_EQ(SimWrites(), (Writes{"<DO?>"})) << "nothing further after the refusal";
    EXPECT_EQ(type, 2);
    EXPECT_TRUE(client.m_updates.empty());
}

TEST_P(SimulatedControllerOperations, UnknownHeadstageReadsAsNone)
{
    OpenAmplifier();
    int type = -1;
    ASSERT_TRUE(m_controller.ReadHeadstageType(&type, 1, FALSE));
    CRecordingClient client(m_controller);
    Sim("reply serial=" + m_serial + ";command=<DH1?>;text=9");
    // Unlike a refused query, an answer that arrives but names no known type does replace the
    // remembered one: the call fails, yet the type becomes none.
    EXPECT_FALSE(m_controller.RefreshHeadstageType(&type, 1, FALSE));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_INVALID_HEADSTAGE);
    EXPECT_EQ(type, HEADSTAGE_NONE);
    EXPECT_EQ(client.m_updates, (Updates{kHeadstageChanged})) << "3 became none";
    // Read again: still none, no change.
    EXPECT_FALSE(m_controller.RefreshHeadstageType(&type, 1, FALSE));
    EXPECT_EQ(client.m_updates.size(), 1u);
}

// The model fixes the decimals, one to three for types 1 to 3, always in nanoamperes with four
// digits.
TEST_P(SimulatedControllerOperations, CurrentDisplayFormatOfTheHeadstage)
{
    const struct
    {
        const char* type;
        int decimals;
    } models[] = {{"1", 1}, {"2", 2}, {"3", 3}};
    for (const auto& model : models) {
        SimAmplifierSetup setup;
        setup.types[0] = model.type;
        OpenAmplifier(setup);
        int digits = -1, decimals = -1;
        SIPrefix prefix = {0, 0};
        EXPECT_TRUE(m_controller.GetCurrentDisplayFormat(&digits, &decimals, &prefix, 0));
        EXPECT_EQ(digits, 4);
        EXPECT_EQ(decimals, model.decimals) << "type " << model.type;
        EXPECT_EQ(prefix.nSymbol, 'n');
        EXPECT_EQ(prefix.dMultiplier, 1e-9);
    }
}

// For type 0 the format follows the custom resistance given as the first value, not a fixed model.
// The rows test both sides of several limits, and a limit itself belongs to the upper band: 1e6
// gives one decimal in nA, while a value just under it still gives three in microamperes.
TEST_P(SimulatedControllerOperations, CurrentDisplayFormatOfAnAdapterCable)
{
    SimAmplifierSetup setup;
    setup.types[0] = "0";
    OpenAmplifier(setup);
    // Puts a value just under a limit: 1e6 * kBelow is 999999.999.
    const double kBelow = 1 - 1e-9;
    const struct
    {
        double ro;
        int decimals;
        // 0xB5 is the micro sign in the Windows Latin code page.
        int symbol;
    } cases[] = {
        {5e4, 1, 'p'},       {1e5 * kBelow, 1, 'p'}, {1e5, 3, 0xB5},      {1e6 * kBelow, 3, 0xB5},
        {1e6, 1, 'n'},       {1e7, 2, 'n'},          {1e8 * kBelow, 2, 'n'}, {1e8, 3, 'p'},
        {1e9, 1, 'p'},       {1e10, 2, 'p'},         {1e11, 3, 'p'},      {1e12 * kBelow, 3, 'p'},
        {1e12, 1, 'p'},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_controller.SetCustomHeadstageValues(c.ro, 1e-11, TRUE, 0));
        int digits = -1, decimals = -1;
        SIPrefix prefix = {0, 0};
        EXPECT_TRUE(m_controller.GetCurrentDisplayFormat(&digits, &decimals, &prefix, 0)) << c.ro;
        EXPECT_EQ(digits, 4);
        EXPECT_EQ(decimals, c.decimals) << c.ro;
        EXPECT_EQ(prefix.nSymbol, c.symbol) << c.ro;
    }
}

TEST_P(SimulatedControllerOperations, CurrentDisplayFormatWithoutAUsableHeadstage)
{
    OpenAmplifier();
    // Channel 2's main input is emptied, and an RB-4 plugged into channel 1's.
    Sim("reply serial=" + m_serial + ";command=<DO?>;text=0D");
    Sim("reply serial=" + m_serial + ";command=<DH0?>;text=4");
    // With the cache on, a remembered type could hide the two replies set above.
    ASSERT_TRUE(m_controller.SetCacheEnable(FALSE));
    const int kUntouched = -4711;
    for (UINT channel : {0u, 1u}) {
        int digits = kUntouched, decimals = kUntouched;
        SIPrefix prefix = {-1.0, kUntouched};
        // A TRUE result does not mean the outputs were filled: for an empty input they stay as
        // they were, so a caller has to preset them.
        BOOL result = m_controller.GetCurrentDisplayFormat(&digits, &decimals, &prefix, channel);
        EXPECT_EQ(result, channel == 1) << "none is no error; an RB-4 on a main input is";
        EXPECT_EQ(digits, kUntouched);
        EXPECT_EQ(decimals, kUntouched);
        EXPECT_EQ(prefix.nSymbol, kUntouched);
    }
    // Channel 1's call came last and succeeded, so this also shows that a success does not clear
    // the earlier error.
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_RB_ON_MAIN_PORT);
}

TEST_P(SimulatedControllerOperations, OscillationInCurrentClamp)
{
    OpenAmplifier();
    // Switching neutralisation off sets the amplifier's level to its off code; reducing it
    // asks the amplifier for the level it reduced to.
    const struct
    {
        UINT method;
        Writes writes;
        Updates updates;
    } cases[] = {
        {0, {"<I0N900>"}, {{HINT_CAPNEUT_ENABLE, 0, 1}, {HINT_CAPNEUT_KILLED, 0, 1}}},
        {1, {"<I0N?>"}, {{HINT_CAPNEUT_LEVEL_REREAD, 0, 1}}},
        {2, {}, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_controller.SetOscKillerMethod(c.method, 0, TSC_MODE_ICLAMP));
        // Needed in each pass, because method 0 switches neutralisation off and the next method
        // has to start with it on.
        ASSERT_TRUE(m_controller.SetCapNeutEnable(TRUE, 0, TSC_MODE_ICLAMP));
        // The client is attached and the log cleared only after the setup calls, so that only the
        // reaction to the oscillation is compared.
        CRecordingClient client(m_controller);
        ClearSimLog();
        // Method 2 sends and notifies nothing, and that still counts as success.
        EXPECT_TRUE(m_controller.HandleOscillation(0, TSC_MODE_ICLAMP)) << c.method;
        EXPECT_EQ(SimWrites(), c.writes) << c.method;
        EXPECT_EQ(client.m_updates, c.updates) << c.method;
        // 7 is neither TRUE nor FALSE, so the getter has to write its answer.
        BOOL enabled = 7;
        EXPECT_TRUE(m_controller.GetCapNeutEnable(&enabled, 0, TSC_MODE_ICLAMP));
        EXPECT_EQ(enabled, c.method == 0 ? FALSE : TRUE) << c.method;
    }
}

// No killer method is set here: in dSEVC the loop gain is read back from the amplifier and the
// views are told once.
TEST_P(SimulatedControllerOperations, OscillationInVoltageClamp)
{
    OpenAmplifier();
    CRecordingClient client(m_controller);
    EXPECT_TRUE(m_controller.HandleOscillation(0, TSC_MODE_DSEVC));
    EXPECT_EQ(SimWrites(), (Writes{"<V0G?>"}));
    EXPECT_EQ(client.m_updates, (Updates{{HINT_LOOP_GAIN_REREAD, 0, TSC_MODE_DSEVC}}));
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, SimulatedControllerOperations,
                         ::testing::Values(Amplifier::Simulated), AmplifierName);

}  // namespace
