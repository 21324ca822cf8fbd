// The General, Audio and Auto pages of the options sheet: what they show of the amplifier and
// what their controls write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CorvaneApp.h"
#include "OptionsSheetHost.h"
#include "sheets/AutoPage.h"
#include "sheets/OptionsPageIds.h"

namespace {

// The commands among the writes that start with the prefix, in order.
std::vector<std::string> Starting(const std::vector<std::string>& writes, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& write : writes) {
        // A write shorter than the prefix compares unequal instead of throwing, since position 0
        // is valid in any string.
        if (write.compare(0, prefix.size(), prefix) == 0)
            found.push_back(write);
    }
    return found;
}

// Tests that use neither the command log nor chosen headstages; they run on the demo amplifier
// alone.
class OptionsPages : public OptionsSheetTest
{
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, OptionsPages, ::testing::Values(Amplifier::Demo), AmplifierName);

// Tests that read back the commands sent or choose which headstages are present, so they run on
// the simulated amplifier alone.
class OptionsPagesSim : public OptionsSheetTest
{
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, OptionsPagesSim, ::testing::Values(Amplifier::Simulated), AmplifierName);

/* ---- General ---------------------------------------------------------------------------------- */

TEST_P(OptionsPages, GeneralShowsSensitivitiesAndAuxiliaryHeadstages)
{
    OpenOptions();
    RunSheet([&] {
        EXPECT_EQ("PH-4A x1", Text(IDC_AUX_1_MODEL));
        EXPECT_EQ("RB-4A x10", Text(IDC_AUX_2_MODEL));
        for (int id : {IDC_AUX_1_GAIN, IDC_AUX_2_GAIN}) {
            // The gain must be framed as " ( x )": the opening at 0, and the closing in the last
            // two characters, here at 4 of 6.
            std::string gain = Text(id);
            EXPECT_EQ(0u, gain.find(" ( ")) << gain;
            EXPECT_EQ(gain.size() - 2, gain.rfind(" )")) << gain;
        }
        EXPECT_NE(std::string::npos, Text(IDC_EXTCMD_IC1_ON).find(" nA/V")) << Text(IDC_EXTCMD_IC1_ON);
        EXPECT_NE(std::string::npos, Text(IDC_EXTCMD_VC_ON).find(" mV/V")) << Text(IDC_EXTCMD_VC_ON);
        for (int id : {IDC_EXTCMD_IC1_GROUP, IDC_EXTCMD_IC2_GROUP, IDC_LPF_1_IC, IDC_LPF_2_VC})
            EXPECT_TRUE(Visible(id)) << id;
    });
}

TEST_P(OptionsPages, DisplayOptionsGoToTheApplication)
{
    OpenOptions();
    // The two options start opposite to each other, so one click turns its option on and the other
    // turns its option off.
    App().SetAdvancedSignals(FALSE);
    App().SetAutoLaunchMonitor(TRUE);
    CRecordingClient client(Controller());
    RunSheet([&] {
        EXPECT_FALSE(Checked(IDC_SHOW_ADVANCED_SIGNALS));
        EXPECT_TRUE(Checked(IDC_SHOW_MONITOR_SCOPE));
        // Updates sent while the sheet opened are dropped, so the hint found below can only come
        // from what follows.
        client.m_updates.clear();
        Click(IDC_SHOW_ADVANCED_SIGNALS);
        Click(IDC_SHOW_MONITOR_SCOPE);
    });
    EXPECT_TRUE(App().GetAdvancedSignals());
    EXPECT_FALSE(App().GetAutoLaunchMonitor());
    bool hinted = false;
    // One update must match in hint, channel and mode together; other updates may come before or
    // after it.
    for (const Update& update : client.m_updates)
        hinted = hinted || update == Update{HINT_ADVANCED_SIGNALS, HINT_CHANNEL_BOTH, HINT_MODE_ALL};
    EXPECT_TRUE(hinted);
    // Puts back the values the test started from. A failed EXPECT does not end the test, so this
    // runs after one too.
    App().SetAdvancedSignals(FALSE);
    App().SetAutoLaunchMonitor(TRUE);
}

TEST_P(OptionsPagesSim, GeneralMovesTheSyncOutputToTheOnlyHeadstage)
{
    OpenOptions(WithHeadstages(false, true));
    // Automatic sync is off and the output is set to channel 1, which has no headstage here.
    // Opening the sheet alone must move it, as nothing is clicked.
    ASSERT_TRUE(Controller().SetAutoSyncOutput(0));
    ASSERT_TRUE(Controller().SetSyncOutput(0));
    // Without this, the log would still hold the commands of the setup above.
    ClearSimLog();
    RunSheet([&] {
        EXPECT_TRUE(Checked(IDC_SYNC_CHANNEL_2));
        EXPECT_FALSE(Visible(IDC_EXTCMD_IC1_GROUP));
        EXPECT_FALSE(Visible(IDC_LPF_1_IC));
        EXPECT_TRUE(Visible(IDC_LPF_2_IC));
    });
    // Both start at the opposite of the expected values, so a getter that left them untouched
    // would fail the test. Output 1 is channel 2, hence "<SS1>".
    UINT autoSync = 1, sync = 0;
    ASSERT_TRUE(Controller().GetAutoSyncOutput(&autoSync));
    ASSERT_TRUE(Controller().GetSyncOutput(&sync));
    EXPECT_EQ(0u, autoSync);
    EXPECT_EQ(1u, sync);
    EXPECT_FALSE(Starting(SimWrites(), "<SS1>").empty()) << ::testing::PrintToString(SimWrites());
}

TEST_P(OptionsPagesSim, GeneralWithoutHeadstagesShowsNoChannelControls)
{
    OpenOptions(WithHeadstages(false, false));
    ASSERT_TRUE(Controller().SetAutoSyncOutput(0));
    // The output is set to 1 and read back into a variable that starts at 0, so the final 1 has to
    // come from the amplifier.
    ASSERT_TRUE(Controller().SetSyncOutput(1));
    RunSheet([&] {
        for (int id : {IDC_EXTCMD_IC1_GROUP, IDC_EXTCMD_VC_ON, IDC_LPF_1_IC, IDC_EXTCMD_IC2_OFF, IDC_LPF_2_VC})
            EXPECT_FALSE(Visible(id)) << id;
        for (int id : {IDC_SYNC_CHANNEL_1, IDC_SYNC_CHANNEL_2, IDC_SYNC_SELECTED, IDC_SYNC_MODE})
            EXPECT_FALSE(Checked(id)) << id;
        EXPECT_EQ("Not Connected", Text(IDC_AUX_1_MODEL));
    });
    UINT sync = 0;
    ASSERT_TRUE(Controller().GetSyncOutput(&sync));
    EXPECT_EQ(1u, sync) << "the sync output is left alone";
}

TEST_P(OptionsPagesSim, GeneralFilterTypeIsWrittenWhenChosen)
{
    OpenOptions();
    // The value comes first, then channel and mode. Type 0 must show as "Bessel", and choosing
    // "Butterworth" must store 1 under the same channel and mode.
    ASSERT_TRUE(Controller().SetScaledOutputLPFType(0, 0, 1));
    CRecordingClient client(Controller());
    std::vector<std::string> writes;
    RunSheet([&] {
        EXPECT_EQ("Bessel", Text(IDC_LPF_1_IC));
        // Only the writes made by the choice are collected; those of opening the sheet do not
        // count.
        writes = WritesOf([&] { Choose(IDC_LPF_1_IC, "Butterworth"); });
    });
    UINT type = 0;
    ASSERT_TRUE(Controller().GetScaledOutputLPFType(&type, 0, 1));
    EXPECT_EQ(1u, type);
    EXPECT_FALSE(writes.empty());
    bool hinted = false;
    for (const Update& update : client.m_updates)
        hinted = hinted || update.hint == HINT_LPF_TYPE;
    EXPECT_TRUE(hinted);
}

/* ---- Audio ------------------------------------------------------------------------------------ */

TEST_P(OptionsPagesSim, AudioMuteIsTheInverseOfTheAudioEnable)
{
    OpenOptions();
    ASSERT_TRUE(Controller().SetAudioEnable(FALSE));
    // Selects the page the sheet opens on, so it has to come before RunSheet.
    Options().SetLastPage(IDD_AUDIO_PAGE);
    RunSheet([&] {
        EXPECT_TRUE(Checked(IDC_AUDIO_MUTE));
        Click(IDC_AUDIO_MUTE);
    });
    BOOL enabled = FALSE;
    ASSERT_TRUE(Controller().GetAudioEnable(&enabled));
    EXPECT_TRUE(enabled);
}

TEST_P(OptionsPagesSim, AudioSignalRadiosFollowTheHeadstages)
{
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        OpenOptions(WithHeadstages(true, second));
        Options().SetLastPage(IDD_AUDIO_PAGE);
        RunSheet([&] {
            EXPECT_TRUE(Visible(IDC_AUDIO_I1));
            EXPECT_EQ(second, Visible(IDC_AUDIO_I2));
            EXPECT_EQ(second, Visible(IDC_AUDIO_V2));
            EXPECT_FALSE(Visible(IDC_AUDIO_HIDDEN_FIRST));
        });
        // The next pass opens another amplifier with other headstages, so the sheet's objects are
        // released first and the device is closed after them.
        m_options.reset();
        m_host.reset();
        Controller().CloseDevice();
    }
}

TEST_P(OptionsPagesSim, AudioSignalIsWrittenToEveryChannelAndMode)
{
    OpenOptions();
    Options().SetLastPage(IDD_AUDIO_PAGE);
    RunSheet([&] { Click(IDC_AUDIO_I2); });
    // A single click must reach both channels, sampled here at two modes each. make_pair gives the
    // list its element type, which bare braces could not.
    for (auto pair : {std::make_pair(1u, 1u), {1u, 5u}, {0u, 4u}, {0u, 1u}}) {
        UINT signal = 0;
        ASSERT_TRUE(Controller().GetAudioSignal(&signal, pair.first, pair.second));
        EXPECT_EQ(2u, signal) << pair.first << ", " << pair.second;
    }
}

/* ---- Auto ------------------------------------------------------------------------------------- */

TEST_P(OptionsPagesSim, AutoTargetRebindsToChannel2)
{
    OpenOptions();
    // Channel 2 gets source 1 and polarity 1, which the page must show as the threshold-down
    // trigger once its target is channel 2.
    ASSERT_TRUE(Controller().SetAutoSource(1, 1));
    ASSERT_TRUE(Controller().SetAutoPolarity(1, 1));
    Options().SetLastPage(IDD_AUTO_PAGE);
    std::vector<std::string> writes;
    RunSheet([&] {
        Click(IDC_AUTO_TEVC);
        EXPECT_TRUE(Checked(IDC_AUTO_THRESHOLD_DOWN)) << "channel 2's trigger";
        // The target was switched before collecting starts, so these are the writes of the new
        // trigger only.
        writes = WritesOf([&] { Click(IDC_AUTO_INPUT_HIGH); });
    });
    EXPECT_EQ(1, Options().GetAutoSwitchChannel());
    // Source, then polarity, of channel 2.
    std::vector<std::string> trigger;
    for (const std::string& write : writes) {
        // Other commands are ignored, but the comparison below still demands exactly one source
        // and one polarity write, in that order. A write to channel 1 would be dropped here and
        // leave the list short.
        if (write.compare(0, 5, "<M1AM") == 0 || write.compare(0, 5, "<M1AP") == 0)
            trigger.push_back(write);
    }
    EXPECT_EQ((std::vector<std::string>{"<M1AM0>", "<M1AP0>"}), trigger) << ::testing::PrintToString(writes);
}

TEST_P(OptionsPages, AutoReturnTextFollowsTheTrigger)
{
    OpenOptions();
    Options().SetLastPage(IDD_AUTO_PAGE);
    RunSheet([&] {
        // Only the input-high trigger returns on LOW; the other three return on HIGH, both
        // threshold directions included.
        const struct
        {
            int trigger;
            const char* returnText;
        } cases[] = {
            {IDC_AUTO_INPUT_HIGH, "When external mode logic goes LOW"},
            {IDC_AUTO_INPUT_LOW, "When external mode logic goes HIGH"},
            {IDC_AUTO_THRESHOLD_UP, "When external mode logic goes HIGH"},
            {IDC_AUTO_THRESHOLD_DOWN, "When external mode logic goes HIGH"},
        };
        for (const auto& c : cases) {
            Click(c.trigger);
            EXPECT_EQ(c.returnText, Text(IDC_AUTO_RETURN_MODE_LOGIC)) << c.trigger;
        }
    });
}

TEST_P(OptionsPages, AutoReturnRadiosWriteTheReturnSetting)
{
    OpenOptions();
    Options().SetLastPage(IDD_AUTO_PAGE);
    RunSheet([&] {
        // The settings do not follow the order of the radios: 0, 2, 1. Each click after the first
        // therefore has to change the stored value.
        const struct
        {
            int radio;
            UINT setting;
        } cases[] = {{IDC_AUTO_RETURN_MANUALLY, 0}, {IDC_AUTO_RETURN_AFTER, 2}, {IDC_AUTO_RETURN_MODE_LOGIC, 1}};
        for (const auto& c : cases) {
            Click(c.radio);
            // 99 is none of the expected settings, so a value left unread cannot pass as
            // "manually", which is 0.
            UINT setting = 99;
            // A failed ASSERT leaves only the lambda, which ends the loop; the test body goes on
            // after RunSheet.
            ASSERT_TRUE(Controller().GetAutoICReturn(&setting, 0));
            EXPECT_EQ(c.setting, setting) << c.radio;
        }
    });
}

}  // namespace
