/*
 * Exercises the scaled output and its memory against a device that records the commands, so a test
 * can compare the exact texts sent. A setter picks a list position or DAC code, builds a command
 * and sends it unless the cached value makes it needless; getters answer from that cache while it
 * is on. The memory keeps one entry per mode and signal, reads and applies it through the bound
 * output, and reports errors there too. The order counts: channels are initialised before the
 * outputs that take them, and the memory stores nothing until defaults or a file have been loaded
 * and applied.
 */
#include "ChannelPropertySet.h"
#include "DemoDevice.h"
#include "RecordingDevice.h"
#include "ScaledOutputCache.h"
#include "ScaledOutputPropertySet.h"
#include "SettingsFile.h"
#include "SystemPropertySet.h"
#include "TakeDefaults.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Texts;

// Section of output 1, mode ICLAMP, signal 3. Its last part is the signal's name from the signal
// table, so the two have to match to the letter.
const char kIClampSignal3[] =
    "CACHE_SCALED_OUTPUT\\SOCHANNEL1\\ICLAMP\\Headstage 1, Membrane Current";

// Both outputs with their memories over one device, as the handle holds them.
class ScaledOutput : public ::testing::Test {
protected:
    // Channels come first because the outputs take their addresses and depend on their modes.
    // Clearing the log last keeps anything sent during set-up out of the expected texts. One test
    // calls this again by hand to start each case afresh.
    void SetUp() override
    {
        ASSERT_TRUE(channel1.Init(&device, 0));
        ASSERT_TRUE(channel2.Init(&device, 1));
        ASSERT_TRUE(output.Init(&device, 0, &channel1, &channel2));
        ASSERT_TRUE(output2.Init(&device, 1, &channel1, &channel2));
        cache.Bind(0, &output);
        device.ClearLog();
    }
    // Ready as after the first settings load, with the defaults sent.
    void MakeReady()
    {
        // Loading defaults alone does not make the set ready; ApplySettings does. It also puts the
        // default commands in the log, hence the clearing.
        TakeDefaults(output);
        ASSERT_TRUE(output.ApplySettings());
        device.ClearLog();
    }

    CRecordingDevice device;
    CChannelPropertySet channel1, channel2;
    CScaledOutputPropertySet output, output2;
    CScaledOutputCache cache;
};

// The digit is the output's index, plus 2 on the voltage-clamp side. Modes 4 and 5 take that side
// by themselves; once channel 2 is in TEVC, modes 0, 1 and 3 move there as well, while 6 and 7
// stay at 0 and 1.
TEST_F(ScaledOutput, OutputDigitFollowsTheVoltageClamp)
{
    struct Case {
        UINT mode;
        int digit0, digit1;
    } currentClamp[] = {{0, 0, 1}, {1, 0, 1}, {3, 0, 1}, {4, 2, 3}, {5, 2, 3}, {6, 0, 1}, {7, 0, 1}},
      voltageClamp[] = {{0, 2, 3}, {1, 2, 3}, {3, 2, 3}, {4, 2, 3}, {5, 2, 3}, {6, 0, 1}, {7, 0, 1}};
    for (const Case& c : currentClamp) {
        EXPECT_EQ(c.digit0, output.OutputDigit(c.mode)) << c.mode;
        EXPECT_EQ(c.digit1, output2.OutputDigit(c.mode)) << c.mode;
    }
    ASSERT_TRUE(output.SetSignal(3, TSC_MODE_ICLAMP));
    EXPECT_EQ(Texts{"<O0M3>"}, device.Texts());

    ASSERT_TRUE(channel2.SetMode(TSC_MODE_TEVC));
    for (const Case& c : voltageClamp) {
        EXPECT_EQ(c.digit0, output.OutputDigit(c.mode)) << c.mode;
        EXPECT_EQ(c.digit1, output2.OutputDigit(c.mode)) << c.mode;
    }
    device.ClearLog();
    // Signal 3 was sent a moment ago, so with caching on the second request could count as known
    // and send nothing; with it off, the new digit shows.
    output.SetCacheEnable(false);
    ASSERT_TRUE(output.SetSignal(3, TSC_MODE_ICLAMP));
    EXPECT_EQ(Texts{"<O2M3>"}, device.Texts());
}

TEST_F(ScaledOutput, ModeOutOfRangeIsRefused)
{
    EXPECT_FALSE(output.SetSignal(3, 8));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, output.GetLastError());
    EXPECT_FALSE(output.SetGain(10, 99));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, output.GetLastError());
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ScaledOutput, GainIsSplitIntoPreAndPostGain)
{
    // 50 is split as pre-gain 10, position 1, times post-gain 5, position 2.
    ASSERT_TRUE(output.SetGain(50, TSC_MODE_ICLAMP));
    EXPECT_EQ((Texts{"<O0P1>", "<O0G2>"}), device.Texts());
    double gain = 0;
    device.ClearLog();
    ASSERT_TRUE(output.GetGain(&gain, TSC_MODE_ICLAMP));
    EXPECT_EQ(50.0, gain);
    EXPECT_EQ(0u, device.Count());

    // The nearest entry is sent; the pre-gain of 1 differs from the cached 10, the post-gain 5
    // is cached already.
    ASSERT_TRUE(output.SetGain(3.7, TSC_MODE_ICLAMP));
    EXPECT_EQ(Texts{"<O0P0>"}, device.Texts());
    // 3.7 lies 1.3 below 5 and 1.7 above 2, so the gain kept is the list entry 5, not the number
    // asked for.
    ASSERT_TRUE(output.GetGain(&gain, TSC_MODE_ICLAMP));
    EXPECT_EQ(5.0, gain);

    // Each side keeps its own gains: the voltage-clamp side is still uncached.
    device.ClearLog();
    ASSERT_TRUE(output.SetGain(3.7, TSC_MODE_DSEVC));
    EXPECT_EQ((Texts{"<O2P0>", "<O2G2>"}), device.Texts());
}

TEST_F(ScaledOutput, GainSetsTheZeroRange)
{
    ASSERT_TRUE(output.SetGain(10, TSC_MODE_ICLAMP));
    device.ClearLog();
    ASSERT_TRUE(output.SetGain(20, TSC_MODE_ICLAMP));
    EXPECT_EQ(Texts{"<O0G1>"}, device.Texts());
    TSC_Range range;
    ASSERT_TRUE(output.GetZeroRange(&range, TSC_MODE_ICLAMP));
    // The range shrinks with the pre-gain: 3 at pre-gain 1, 0.3 at pre-gain 10, while the DAC
    // limits stay at 32000. At the higher pre-gain the same DAC code therefore stands for a tenth
    // of the level.
    EXPECT_EQ(-0.3, range.dMin);
    EXPECT_EQ(0.3, range.dMax);
    EXPECT_EQ(-32000, range.nDacMin);
    EXPECT_EQ(32000, range.nDacMax);
    ASSERT_TRUE(output.SetGain(5, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.GetZeroRange(&range, TSC_MODE_ICLAMP));
    EXPECT_EQ(-3.0, range.dMin);
    EXPECT_EQ(3.0, range.dMax);

    // With the cache off both stages go out; a non-finite gain sends nothing.
    output.SetCacheEnable(false);
    device.ClearLog();
    ASSERT_TRUE(output.SetGain(5, TSC_MODE_ICLAMP));
    EXPECT_EQ((Texts{"<O0P0>", "<O0G2>"}), device.Texts());
    device.ClearLog();
    // NaN compares false with any number, so a nearest-entry search has no meaningful result; the
    // gain is refused before either stage is sent.
    EXPECT_FALSE(output.SetGain(NAN, TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_OUT_OF_RANGE, output.GetLastError());
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ScaledOutput, FailedPreGainStopsTheGain)
{
    // 100 is 10 x 10. Once the pre-gain fails, sending the post-gain would leave a product nobody
    // asked for, so the call stops there. Device code 3 comes back as an offset from
    // TSC_ERROR_DEVICE_BASE.
    device.FailRead("<O0P1>", 3);
    EXPECT_FALSE(output.SetGain(100, TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_DEVICE_BASE + 3, output.GetLastError());
    EXPECT_EQ(Texts{"<O0P1>"}, device.Texts());
}

TEST_F(ScaledOutput, ARefusedPostGainPutsThePreGainBack)
{
    // 5 is pre 1 x post 5; 10 is pre 10 x post 1. With the post-gain refused the amplifier
    // would run at 10 x 5 = 50.
    ASSERT_TRUE(output.SetGain(5, TSC_MODE_ICLAMP));
    device.ClearLog();
    device.Answer("<O0G0>", "?");
    EXPECT_FALSE(output.SetGain(10, TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, output.GetLastError());
    // The third command undoes the first. Without it the amplifier's gain and the 5 still reported
    // by GetGain would disagree.
    EXPECT_EQ((Texts{"<O0P1>", "<O0G0>", "<O0P0>"}), device.Texts());
    double gain = 0;
    ASSERT_TRUE(output.GetGain(&gain, TSC_MODE_ICLAMP));
    EXPECT_EQ(5.0, gain);
}

TEST_F(ScaledOutput, LowpassPositionFollowsTheListOfTheTypeReadBack)
{
    // Type 0 runs from 2 to 30000 between its two 100000 entries, type 1 from 3 to 45000. So 45000
    // under type 0 goes to position 57, its 30000, being 15000 away rather than 55000, and 3 sits
    // at position 2 or 1 depending on the type. Of the two 100000 entries the last, 58, is sent.
    struct Case {
        UINT type;
        double cutoff;
        const char* sent;
    } cases[] = {{0, 45000, "<O0F57>"}, {1, 45000, "<O0F57>"}, {0, 3, "<O0F2>"},
                 {1, 3, "<O0F1>"},      {0, 100000, "<O0F58>"}, {1, 100000, "<O0F58>"},
                 {1, 9, "<O0F3>"}};
    for (const Case& c : cases) {
        // Initialises again for each case, so that no type or cutoff cached by the previous one
        // suppresses a command.
        SetUp();
        ASSERT_TRUE(output.SetLPFType(c.type, TSC_MODE_ICLAMP));
        UINT type = 9;
        // More than a check: reading the type is what switches the cutoff list, so SetLPF below
        // depends on it.
        ASSERT_TRUE(output.GetLPFType(&type, TSC_MODE_ICLAMP));
        EXPECT_EQ(c.type, type);
        device.ClearLog();
        ASSERT_TRUE(output.SetLPF(c.cutoff, TSC_MODE_ICLAMP));
        EXPECT_EQ(Texts{c.sent}, device.Texts()) << c.type << " " << c.cutoff;
    }
}

TEST_F(ScaledOutput, LowpassListStaysUntilTheTypeIsReadBack)
{
    // Setting the type leaves the cutoff list alone: 3 still goes out as position 2 of the type 0
    // list, though it is position 1 in the other.
    ASSERT_TRUE(output.SetLPFType(1, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetLPF(3, TSC_MODE_ICLAMP));
    EXPECT_EQ((Texts{"<O0T1>", "<O0F2>"}), device.Texts());
    double list[59];
    UINT count = 0;
    ASSERT_TRUE(output.GetLPFTable(NULL, &count, TSC_MODE_ICLAMP));
    EXPECT_EQ(59u, count);
    ASSERT_TRUE(output.GetLPFTable(list, &count, TSC_MODE_ICLAMP));
    EXPECT_EQ(2.0, list[1]);

    UINT type;
    ASSERT_TRUE(output.GetLPFType(&type, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.GetLPFTable(list, &count, TSC_MODE_ICLAMP));
    EXPECT_EQ(100000.0, list[0]);
    EXPECT_EQ(3.0, list[1]);
    EXPECT_EQ(45000.0, list[57]);
    EXPECT_EQ(100000.0, list[58]);
    double cutoff;
    ASSERT_TRUE(output.GetLPF(&cutoff, TSC_MODE_ICLAMP));
    EXPECT_EQ(3.0, cutoff);   // the value as set, from the cache

    // Another type is refused and keeps the list.
    EXPECT_FALSE(output.SelectLPFList(2, TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, output.GetLastError());
    output.SetCacheEnable(false);
    // With caching off the type comes from the device. An answer of 2 names no list, so the read
    // fails and the type 1 list chosen before stays, as list[1] shows.
    device.Answer("<O0T?>", "2");
    EXPECT_FALSE(output.GetLPFType(&type, TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, output.GetLastError());
    ASSERT_TRUE(output.GetLPFTable(list, &count, TSC_MODE_ICLAMP));
    EXPECT_EQ(3.0, list[1]);
}

TEST_F(ScaledOutput, HighpassAndGainTables)
{
    // 10 is position 4 of the highpass list, and DSEVC addresses the voltage-clamp side, digit 2.
    ASSERT_TRUE(output.SetHPF(10, TSC_MODE_DSEVC));
    EXPECT_EQ(Texts{"<O2C4>"}, device.Texts());
    double list[11];
    UINT count = 0;
    ASSERT_TRUE(output.GetHPFTable(NULL, &count, TSC_MODE_ICLAMP));
    EXPECT_EQ(8u, count);
    ASSERT_TRUE(output.GetGainTable(NULL, &count, TSC_MODE_ICLAMP));
    EXPECT_EQ(11u, count);
    ASSERT_TRUE(output.GetGainTable(list, &count, TSC_MODE_ICLAMP));
    EXPECT_EQ(2000.0, list[10]);
}

TEST_F(ScaledOutput, AutoZeroCachesTheLevelFoundAndSwitchesZeroOn)
{
    // After the trigger, the level found is read as a DAC code and then written back. At pre-gain
    // 1 the 32000 codes span 3, so the level is 16000 x 3 / 32000 = 1.5.
    device.Answer("<O0A?>", "16000");
    ASSERT_TRUE(output.AutoZero(TSC_MODE_ICLAMP));
    EXPECT_EQ((Texts{"<O0Z>", "<O0A?>", "<O0A16000>"}), device.Texts());
    device.ClearLog();
    double level = 0;
    ASSERT_TRUE(output.GetZeroLevel(&level, TSC_MODE_ICLAMP));
    EXPECT_EQ(1.5, level);
    BOOL on = FALSE;
    ASSERT_TRUE(output.GetZeroEnable(&on, TSC_MODE_ICLAMP));
    EXPECT_EQ(TRUE, on);
    EXPECT_EQ(0u, device.Count());

    // A refused trigger stops at once.
    device.Answer("<O0Z>", "0");
    EXPECT_FALSE(output.AutoZero(TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_TRIGGER_FAILED, output.GetLastError());
    EXPECT_EQ(Texts{"<O0Z>"}, device.Texts());
}

TEST_F(ScaledOutput, ZeroLevelReachesTheAmplifierOnlyWhileZeroIsOn)
{
    // While zero is off the level is just cached. Switching on sends it, 1.5 x 32000 / 3 = 16000;
    // switching off sends 0 but keeps -0.75 in the cache.
    ASSERT_TRUE(output.SetZeroLevel(1.5, TSC_MODE_ICLAMP));
    EXPECT_EQ(0u, device.Count());
    ASSERT_TRUE(output.SetZeroEnable(TRUE, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetZeroLevel(-0.75, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetZeroEnable(FALSE, TSC_MODE_ICLAMP));
    EXPECT_EQ((Texts{"<O0A16000>", "<O0A-8000>", "<O0A0>"}), device.Texts());
    double level = 0;
    ASSERT_TRUE(output.GetZeroLevel(&level, TSC_MODE_ICLAMP));
    EXPECT_EQ(-0.75, level);
}

TEST_F(ScaledOutput, SetZeroSendsAtMostOneCommandAndLeavesTheLevelLiveAsTheSwitch)
{
    // The amplifier holds offset 0 already: nothing to send, yet zero is on afterwards.
    ASSERT_TRUE(output.SetZero(TRUE, 0.0, TSC_MODE_ICLAMP));
    EXPECT_EQ(0u, device.Count());
    ASSERT_TRUE(output.SetZeroLevel(0.3, TSC_MODE_ICLAMP));
    EXPECT_EQ(Texts{"<O0A3200>"}, device.Texts());

    // Off: 0 goes out, the level is kept and no longer sent.
    device.ClearLog();
    // The amplifier gets 0, not the 6400 that 0.6 stands for; that level, and then 0.9, go to the
    // cache alone.
    ASSERT_TRUE(output.SetZero(FALSE, 0.6, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetZeroLevel(0.9, TSC_MODE_ICLAMP));
    EXPECT_EQ(Texts{"<O0A0>"}, device.Texts());
    BOOL on = TRUE;
    ASSERT_TRUE(output.GetZeroEnable(&on, TSC_MODE_ICLAMP));
    EXPECT_EQ(FALSE, on);

    // On with a new level: one command with that level.
    device.ClearLog();
    ASSERT_TRUE(output.SetZero(TRUE, -1.5, TSC_MODE_ICLAMP));
    EXPECT_EQ(Texts{"<O0A-16000>"}, device.Texts());
}

TEST_F(ScaledOutput, SetZeroOnWithTheLevelKeptWhileOffSendsIt)
{
    // Off at 0.6: the amplifier holds 0 while the cache keeps 0.6.
    ASSERT_TRUE(output.SetZero(FALSE, 0.6, TSC_MODE_ICLAMP));
    device.ClearLog();
    // On again with that same level: the amplifier must get it.
    ASSERT_TRUE(output.SetZero(TRUE, 0.6, TSC_MODE_ICLAMP));
    // Comparing with the cached level would find 0.6 unchanged and send nothing; the command
    // depends on what the amplifier holds, which was 0.
    EXPECT_EQ(Texts{"<O0A6400>"}, device.Texts());
    // Now it holds 0.6: the same request again sends nothing.
    device.ClearLog();
    ASSERT_TRUE(output.SetZero(TRUE, 0.6, TSC_MODE_ICLAMP));
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ScaledOutput, ARefusedZeroLevelLeavesTheSwitchAsTheAmplifierHoldsIt)
{
    // Zero at 1.5 is on or off; switching it the other way sends the level or 0, which the
    // amplifier refuses: it keeps its offset, the switch and level say so, and a later level
    // change goes out only while zero is still on.
    typedef std::function<BOOL(CScaledOutputPropertySet&, BOOL)> Switch;
    const Switch byEnable = [](CScaledOutputPropertySet& o, BOOL on) {
        return o.SetZeroEnable(on, TSC_MODE_ICLAMP);
    };
    // Passes a new level along with the switch, code 6400 when switched on. On a refusal that 0.6
    // must not replace the 1.5 in the cache.
    const Switch byCache = [](CScaledOutputPropertySet& o, BOOL on) {
        return o.SetZero(on, 0.6, TSC_MODE_ICLAMP);
    };
    struct Case {
        const char* name;
        BOOL wasOn;
        const char* refused;
        Switch turn;
    } cases[] = {
        {"enable off", TRUE, "<O0A0>", byEnable},
        {"cache entry off", TRUE, "<O0A0>", byCache},
        {"enable on", FALSE, "<O0A16000>", byEnable},
        {"cache entry on", FALSE, "<O0A6400>", byCache},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the refusal scripted by the previous case, or the set-up call below could fail on
        // it.
        device.ClearScript();
        ASSERT_TRUE(output.SetZero(c.wasOn, 1.5, TSC_MODE_ICLAMP));
        device.ClearLog();
        device.Answer(c.refused, "?");
        EXPECT_FALSE(c.turn(output, !c.wasOn));
        EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, output.GetLastError());
        EXPECT_EQ(Texts{c.refused}, device.Texts());
        BOOL on = !c.wasOn;
        double level = 0;
        ASSERT_TRUE(output.GetZeroEnable(&on, TSC_MODE_ICLAMP));
        ASSERT_TRUE(output.GetZeroLevel(&level, TSC_MODE_ICLAMP));
        EXPECT_EQ(c.wasOn, on);
        EXPECT_EQ(1.5, level);
        device.ClearScript();
        device.ClearLog();
        // Tests the switch by its effect: had it been flipped in spite of the refusal, -8000 would
        // be sent when zero was off and held back when it was on.
        ASSERT_TRUE(output.SetZeroLevel(-0.75, TSC_MODE_ICLAMP));
        EXPECT_EQ(c.wasOn ? Texts{"<O0A-8000>"} : Texts{}, device.Texts());
    }
}

TEST_F(ScaledOutput, ApplySettingsSendsBothSidesAndMakesTheSetReady)
{
    TakeDefaults(output);
    EXPECT_FALSE(output.IsReady());
    ASSERT_TRUE(output.ApplySettings());
    EXPECT_TRUE(output.IsReady());
    EXPECT_TRUE(output.IsCacheEnabled());
    // Each side goes out in the same order: signal, pre-gain, post-gain, filter type, lowpass,
    // highpass, zero. F47 is the default cutoff of 10000, and the sides differ in their default
    // signal, 2 and 3.
    EXPECT_EQ((Texts{"<O0M2>", "<O0P0>", "<O0G0>", "<O0T0>", "<O0F47>", "<O0C0>", "<O0A0>",
                     "<O2M3>", "<O2P0>", "<O2G0>", "<O2T0>", "<O2F47>", "<O2C0>", "<O2A0>"}),
              device.Texts());

    // The caching switch is put back as it was.
    output.SetCacheEnable(false);
    ASSERT_TRUE(output.ApplySettings());
    EXPECT_FALSE(output.IsCacheEnabled());
}

TEST_F(ScaledOutput, ALoadedSignalOutsideTheTableSendsTheDefault)
{
    TakeDefaults(output);
    // Writes the property directly instead of through SetSignal. 200 lies beyond the 18 signals:
    // ApplySettings reports the error but sends the default 2 in its place and stores it, so set
    // and device agree afterwards.
    output.FindProperty(TSC_PROP_SIGNAL, TSC_MODE_ICLAMP)->SetValue(200);
    EXPECT_FALSE(output.ApplySettings());
    EXPECT_EQ(TSC_ERROR_INVALID_SIGNAL, output.GetLastError());
    Texts sent = device.Texts();
    EXPECT_EQ(0, std::count(sent.begin(), sent.end(), "<O0M200>"));
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), "<O0M2>"));
    UINT signal = 0;
    ASSERT_TRUE(output.GetSignal(&signal, TSC_MODE_ICLAMP));
    EXPECT_EQ(2u, signal);
}

TEST_F(ScaledOutput, PersistentValuesGoToTheChannelSectionsOfTheOutput)
{
    CSettingsFile file;
    MakeReady();
    // The index of the output picks the CHANNEL2 sections and the side of the mode picks the
    // suffix: DSEVC goes to VCLAMP. Sections of the other output are not created.
    ASSERT_TRUE(output2.SetGain(200, TSC_MODE_DSEVC));
    ASSERT_TRUE(output2.SetSignal(11, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output2.Save(NULL, file.Path()));
    EXPECT_EQ("200", file.Read("CHANNEL2_VCLAMP", "TSC_PROP_SIGNAL_GAINCOMBINED"));
    EXPECT_EQ("11", file.Read("CHANNEL2_ICLAMP", "TSC_PROP_SIGNAL"));
    EXPECT_FALSE(file.HasSection("CHANNEL1_ICLAMP"));

    // Loaded into another set, the values are sent again.
    CRecordingDevice other;
    CScaledOutputPropertySet loaded;
    ASSERT_TRUE(loaded.Init(&other, 1, &channel1, &channel2));
    ASSERT_TRUE(loaded.Load(NULL, file.Path()));
    EXPECT_TRUE(loaded.IsReady());
    const Texts sent = other.Texts();
    EXPECT_EQ("<O1M11>", sent.at(0));
    // Digit 3 is the second output on the voltage-clamp side; 200 is 10 x 20.
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), "<O3G4>"));   // post-gain 20
    double gain = 0;
    ASSERT_TRUE(loaded.GetGain(&gain, TSC_MODE_DSEVC));
    EXPECT_EQ(200.0, gain);

    EXPECT_FALSE(output2.Save(NULL, CSettingsFile::Unwritable()));
    EXPECT_EQ(TSC_ERROR_INVALID_CONFIG_FILE, output2.GetLastError());
}

/* ---- The memory of an output ----------------------------------------------------------------- */

TEST(ScaledOutputCacheEntry, Layout)
{
    // Fixes a packed layout: with doubles aligned to 8, dGain would start at 8 instead of 4. The
    // fields fill all 44 bytes without padding, and the round-trip test relies on that when it
    // compares entries with memcmp.
    EXPECT_EQ(44u, sizeof(TSC_ScaledOutputCacheEntry));
    EXPECT_EQ(0u, offsetof(TSC_ScaledOutputCacheEntry, bInUse));
    EXPECT_EQ(4u, offsetof(TSC_ScaledOutputCacheEntry, dGain));
    EXPECT_EQ(12u, offsetof(TSC_ScaledOutputCacheEntry, dLPF));
    EXPECT_EQ(20u, offsetof(TSC_ScaledOutputCacheEntry, dHPF));
    EXPECT_EQ(28u, offsetof(TSC_ScaledOutputCacheEntry, dZeroLevel));
    EXPECT_EQ(36u, offsetof(TSC_ScaledOutputCacheEntry, bZeroEnable));
    EXPECT_EQ(40u, offsetof(TSC_ScaledOutputCacheEntry, nLPFType));
}

TEST_F(ScaledOutput, DefaultNameLoadsTheDefaults)
{
    ASSERT_TRUE(cache.Load(TSC_CONFIG_DEFAULT, NULL));
    TSC_ScaledOutputCacheEntry entry;
    // Fills the entry with junk, so a field that GetEntry leaves unwritten shows up as a wrong
    // value.
    memset(&entry, 0x77, sizeof entry);
    ASSERT_TRUE(cache.GetEntry(&entry, 2, TSC_MODE_ICLAMP));
    EXPECT_EQ(FALSE, entry.bInUse);
    EXPECT_EQ(1.0, entry.dGain);
    EXPECT_EQ(10000.0, entry.dLPF);
    EXPECT_EQ(0.0, entry.dHPF);
    EXPECT_EQ(0.0, entry.dZeroLevel);
    EXPECT_EQ(0, entry.bZeroEnable);
    EXPECT_EQ(0, entry.nLPFType);
    EXPECT_EQ(0, entry.reserved[0] | entry.reserved[1] | entry.reserved[2]);
    EXPECT_EQ(TSC_MODE_ICLAMP, cache.GetLastMode());
    for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode)
        EXPECT_EQ((int)CScaledOutputCache::DefaultSignal(0, mode), cache.GetCurrentSignal(mode));
    EXPECT_EQ(10, cache.GetCurrentSignal(TSC_MODE_HVIC));
    // The restore of ICLAMP sent its default signal and settings.
    EXPECT_EQ("<O0M2>", device.Texts().at(0));
}

TEST_F(ScaledOutput, NothingIsRememberedBeforeTheFirstSettingsLoad)
{
    ASSERT_TRUE(output.SetGain(50, TSC_MODE_ICLAMP));
    device.ClearLog();
    // Both calls succeed without storing anything: the set is not ready yet, so its values are not
    // taken as settings worth keeping. The entry stays zeroed, with a gain of 0 rather than the
    // default 1.
    EXPECT_TRUE(cache.SaveEntry(2, TSC_MODE_ICLAMP));
    EXPECT_TRUE(cache.SaveCurrent(TSC_MODE_ICLAMP));
    EXPECT_EQ(0u, device.Count());
    TSC_ScaledOutputCacheEntry entry;
    ASSERT_TRUE(cache.GetEntry(&entry, 2, TSC_MODE_ICLAMP));
    EXPECT_EQ(FALSE, entry.bInUse);
    EXPECT_EQ(0.0, entry.dGain);

    // Once ready, the present settings are remembered.
    MakeReady();
    ASSERT_TRUE(output.SetGain(50, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetLPFType(1, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetZeroEnable(TRUE, TSC_MODE_ICLAMP));
    ASSERT_TRUE(cache.SaveEntry(2, TSC_MODE_ICLAMP));
    ASSERT_TRUE(cache.GetEntry(&entry, 2, TSC_MODE_ICLAMP));
    EXPECT_EQ(TRUE, entry.bInUse);
    EXPECT_EQ(50.0, entry.dGain);
    EXPECT_EQ(1, entry.nLPFType);
    EXPECT_EQ(1, entry.bZeroEnable);
}

TEST_F(ScaledOutput, CacheIndicesAreChecked)
{
    TSC_ScaledOutputCacheEntry entry;
    // 18 and 6 are the first values past the end of the signals and modes. The huge ones would
    // turn negative if handled as int and slip under a plain upper limit.
    struct Case {
        UINT signal, mode;
        int error;
    } cases[] = {{18, 1, TSC_ERROR_INVALID_SIGNAL},
                 {0xFFFFFFFF, 1, TSC_ERROR_INVALID_SIGNAL},
                 {2, 6, TSC_ERROR_INVALID_MODE},
                 {2, 0x80000000, TSC_ERROR_INVALID_MODE}};
    MakeReady();
    for (const Case& c : cases) {
        EXPECT_FALSE(cache.SaveEntry(c.signal, c.mode));
        EXPECT_EQ(c.error, output.GetLastError());
        EXPECT_FALSE(cache.ApplyEntry(c.signal, c.mode));
        EXPECT_EQ(c.error, output.GetLastError());
        EXPECT_FALSE(cache.GetEntry(&entry, c.signal, c.mode));
        EXPECT_EQ(c.error, output.GetLastError());
    }
    EXPECT_FALSE(cache.Restore(6));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, output.GetLastError());
    EXPECT_FALSE(cache.SaveCurrent(7));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, output.GetLastError());
    EXPECT_EQ(0u, device.Count());

    // The amplifier reports a signal it does not have: nothing is indexed with it.
    output.SetCacheEnable(false);
    device.Answer("<O0M?>", "40");
    EXPECT_FALSE(cache.SaveCurrent(TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_SIGNAL, output.GetLastError());
}

TEST_F(ScaledOutput, RestoreBringsBackTheSignalAndItsSettings)
{
    MakeReady();
    ASSERT_TRUE(output.SetSignal(3, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetGain(200, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetHPF(30, TSC_MODE_ICLAMP));
    ASSERT_TRUE(cache.SaveCurrent(TSC_MODE_ICLAMP));
    EXPECT_EQ(3, cache.GetCurrentSignal(TSC_MODE_ICLAMP));

    // Another signal with the defaults, then back to ICLAMP's memory.
    ASSERT_TRUE(output.SetSignal(2, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetGain(1, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetHPF(0, TSC_MODE_ICLAMP));
    device.ClearLog();
    ASSERT_TRUE(cache.Restore(TSC_MODE_ICLAMP));
    // The signal goes first, then just what differs from the present state: 200 is 10 x 20, and 30
    // is highpass position 5. Filter type, cutoff and zero are unchanged and send nothing.
    EXPECT_EQ((Texts{"<O0M3>", "<O0P1>", "<O0G4>", "<O0C5>"}), device.Texts());
    EXPECT_EQ(TSC_MODE_ICLAMP, cache.GetLastMode());
}

TEST_F(ScaledOutput, SaveWritesOnlyTheEntriesInUse)
{
    CSettingsFile file;
    MakeReady();
    ASSERT_TRUE(output.SetSignal(3, TSC_MODE_ICLAMP));
    // Needed before the signal changes: Save remembers the current signal, 2, by itself, but not
    // the one left behind.
    ASSERT_TRUE(cache.SaveEntry(3, TSC_MODE_ICLAMP));
    ASSERT_TRUE(output.SetSignal(2, TSC_MODE_ICLAMP));
    ASSERT_TRUE(cache.Save(NULL, file.Path()));   // remembers signal 2 of ICLAMP first

    EXPECT_EQ("1", file.Read("CACHE_SCALED_OUTPUT", "LAST_MODE"));
    EXPECT_EQ("2", file.Read("CACHE_SCALED_OUTPUT\\SOCHANNEL1\\ICLAMP", "TSC_PROP_SIGNAL"));
    // The current signal is written for a mode even when none of its entries is in use.
    EXPECT_EQ("0", file.Read("CACHE_SCALED_OUTPUT\\SOCHANNEL1\\TEVC", "TSC_PROP_SIGNAL"));
    EXPECT_EQ("TRUE", file.Read(kIClampSignal3, "IN_USE"));
    EXPECT_EQ("10000", file.Read(kIClampSignal3, "TSC_PROP_SIGNAL_LPF"));
    EXPECT_EQ("FALSE", file.Read(kIClampSignal3, "TSC_PROP_SIGNAL_ZERO_ENBL"));
    EXPECT_TRUE(file.HasSection(
        "CACHE_SCALED_OUTPUT\\SOCHANNEL1\\ICLAMP\\Headstage 1, Membrane Potential"));
    EXPECT_FALSE(file.HasSection(
        "CACHE_SCALED_OUTPUT\\SOCHANNEL1\\ICLAMP\\Headstage 1, DCC Monitor"));
    EXPECT_FALSE(file.HasSection(
        "CACHE_SCALED_OUTPUT\\SOCHANNEL1\\DCC\\Headstage 1, Membrane Potential"));

    // A save that writes nothing fails, with the code on the set.
    EXPECT_FALSE(cache.Save(NULL, CSettingsFile::Unwritable()));
    EXPECT_EQ(TSC_ERROR_INVALID_CONFIG_FILE, output.GetLastError());
}

TEST_F(ScaledOutput, RoundTripRestoresEveryEntryAndTheMeterMemory)
{
    CSettingsFile file;
    MakeReady();
    // The rows include ends of the lists, both filter types, zero on and off, and fractions such
    // as 0.1 that have no exact binary form, so the text in the file has to keep full precision.
    struct Setting {
        UINT mode, signal;
        double gain;
        UINT type;
        double lpf, hpf;
        BOOL zero;
        double level;
    } settings[] = {
        {TSC_MODE_IZERO, 0, 2, 0, 600, 0.1, TRUE, -0.25},
        {TSC_MODE_ICLAMP, 3, 2000, 1, 45000, 300, FALSE, 0.125},
        {TSC_MODE_ICLAMP, 15, 10, 0, 100000, 1, TRUE, 0.5},
        {TSC_MODE_HVIC, 10, 5, 1, 3, 3, TRUE, 2.5},
        {TSC_MODE_DSEVC, 12, 100, 0, 2, 0, FALSE, 0},
        {TSC_MODE_TEVC, 17, 1000, 0, 40, 10, TRUE, -0.1},   // "Ground ": a trailing blank
    };
    for (const Setting& s : settings) {
        ASSERT_TRUE(output.SetSignal(s.signal, s.mode));
        ASSERT_TRUE(output.SetGain(s.gain, s.mode));
        ASSERT_TRUE(output.SetLPFType(s.type, s.mode));
        UINT type;
        // Reading the type switches the cutoff list; without it 45000 would be looked up in
        // whichever list the side used before.
        ASSERT_TRUE(output.GetLPFType(&type, s.mode));
        ASSERT_TRUE(output.SetLPF(s.lpf, s.mode));
        ASSERT_TRUE(output.SetHPF(s.hpf, s.mode));
        ASSERT_TRUE(output.SetZero(s.zero, s.level, s.mode));
        ASSERT_TRUE(cache.SaveCurrent(s.mode));
    }
    // Makes HVIC the last mode, which differs from the ICLAMP that an unusable value falls back
    // to.
    ASSERT_TRUE(cache.Restore(TSC_MODE_HVIC));

    CSystemPropertySet system;
    ASSERT_TRUE(system.Init(&device));
    ASSERT_TRUE(system.SetMeterSignal(0, 25));
    ASSERT_TRUE(system.SaveMeterSignals(0, TSC_MODE_DSEVC));   // the other modes stay -1

    ASSERT_TRUE(cache.Save("Amp", file.Path()));
    ASSERT_TRUE(system.Save("Amp", file.Path()));

    CRecordingDevice other;
    CChannelPropertySet otherChannel1, otherChannel2;
    CScaledOutputPropertySet loadedSet;
    CScaledOutputCache loaded;
    CSystemPropertySet loadedSystem;
    ASSERT_TRUE(otherChannel1.Init(&other, 0));
    ASSERT_TRUE(otherChannel2.Init(&other, 1));
    ASSERT_TRUE(loadedSet.Init(&other, 0, &otherChannel1, &otherChannel2));
    ASSERT_TRUE(loadedSystem.Init(&other));
    loaded.Bind(0, &loadedSet);
    ASSERT_TRUE(loaded.Load("Amp", file.Path()));
    ASSERT_TRUE(loadedSystem.Load("Amp", file.Path()));

    EXPECT_EQ(TSC_MODE_HVIC, loaded.GetLastMode());
    for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
        EXPECT_EQ(cache.GetCurrentSignal(mode), loaded.GetCurrentSignal(mode)) << mode;
        for (UINT meter = 0; meter < TSC_METER_COUNT; ++meter)
            EXPECT_EQ(system.GetRememberedMeterSignal(meter, mode),
                      loadedSystem.GetRememberedMeterSignal(meter, mode));
        for (UINT s = 0; s < TSC_SIGNAL_COUNT; ++s) {
            TSC_ScaledOutputCacheEntry a, b;
            ASSERT_TRUE(cache.GetEntry(&a, s, mode));
            ASSERT_TRUE(loaded.GetEntry(&b, s, mode));
            EXPECT_EQ(a.bInUse, b.bInUse) << mode << "/" << s;
            // Entries not in use are not written, so their contents need not match; just the flag
            // is compared.
            if (a.bInUse) {
                EXPECT_EQ(0, memcmp(&a, &b, sizeof a)) << mode << "/" << s;
            }
        }
    }
    EXPECT_EQ(-1, loadedSystem.GetRememberedMeterSignal(0, TSC_MODE_TEVC));
    EXPECT_EQ(25, loadedSystem.GetRememberedMeterSignal(0, TSC_MODE_DSEVC));
}

TEST_F(ScaledOutput, LoadRemovesSectionsNotInUse)
{
    CSettingsFile file;
    const char kSignal2[] = "CACHE_SCALED_OUTPUT\\SOCHANNEL1\\ICLAMP\\Headstage 1, Membrane Potential";
    // Load also edits the file: a section marked FALSE is deleted and its entry stays unused,
    // while the one marked TRUE is kept and read.
    file.Write(kIClampSignal3, "IN_USE", "FALSE");
    file.Write(kIClampSignal3, "TSC_PROP_SIGNAL_GAINCOMBINED", "20");
    file.Write(kSignal2, "IN_USE", "TRUE");
    file.Write(kSignal2, "TSC_PROP_SIGNAL_GAINCOMBINED", "20");
    ASSERT_TRUE(cache.Load(NULL, file.Path()));
    EXPECT_FALSE(file.HasSection(kIClampSignal3));
    EXPECT_TRUE(file.HasSection(kSignal2));
    TSC_ScaledOutputCacheEntry entry;
    ASSERT_TRUE(cache.GetEntry(&entry, 2, TSC_MODE_ICLAMP));
    EXPECT_EQ(TRUE, entry.bInUse);
    EXPECT_EQ(20.0, entry.dGain);
    ASSERT_TRUE(cache.GetEntry(&entry, 3, TSC_MODE_ICLAMP));
    EXPECT_EQ(FALSE, entry.bInUse);
}

TEST_F(ScaledOutput, ValuesThatCannotBeInUseLoadTheDefaults)
{
    CSettingsFile file;
    const char kDcc[] = "CACHE_SCALED_OUTPUT\\SOCHANNEL1\\DCC";
    // Each case spoils one key. The other values are missing from the section and take defaults
    // too, so after each load the whole entry has to equal the defaults, and Load itself still
    // succeeds.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {   // 1e999 reads as infinity
        {"TSC_PROP_SIGNAL_GAINCOMBINED", "1e999"}, {"TSC_PROP_SIGNAL_GAINCOMBINED", "-5"},
        {"TSC_PROP_SIGNAL_LPF", "1e999"},          {"TSC_PROP_SIGNAL_LPF", "-3"},
        {"TSC_PROP_SIGNAL_HPF", "-1"},             {"TSC_PROP_SIGNAL_HPF", "-1e999"},
        {"TSC_PROP_SIGNAL_ZERO_LEVEL", "1e999"},   {"TSC_PROP_SIGNAL_ZERO_LEVEL", "-1e999"},
        {"TSC_PROP_SIGNAL_LPFTYPE", "2"},          {"TSC_PROP_SIGNAL_LPFTYPE", "-1"},
    };
    for (const Case& c : cases) {
        // A key left from the previous case would spoil this load as well, so the file starts anew
        // each time.
        DeleteFileA(file.Path());
        file.Write(kIClampSignal3, "IN_USE", "TRUE");
        file.Write(kIClampSignal3, c.key, c.text);
        ASSERT_TRUE(cache.Load(NULL, file.Path())) << c.key << "=" << c.text;
        TSC_ScaledOutputCacheEntry entry;
        ASSERT_TRUE(cache.GetEntry(&entry, 3, TSC_MODE_ICLAMP));
        EXPECT_EQ(1.0, entry.dGain) << c.key << "=" << c.text;
        EXPECT_EQ(10000.0, entry.dLPF) << c.key << "=" << c.text;
        EXPECT_EQ(0.0, entry.dHPF) << c.key << "=" << c.text;
        EXPECT_EQ(0.0, entry.dZeroLevel) << c.key << "=" << c.text;
        EXPECT_EQ(0, entry.nLPFType) << c.key << "=" << c.text;
    }

    // A negative zero level is a level; a mode or signal out of range falls back.
    DeleteFileA(file.Path());
    file.Write(kIClampSignal3, "IN_USE", "TRUE");
    file.Write(kIClampSignal3, "TSC_PROP_SIGNAL_ZERO_LEVEL", "-1.5");
    // 9 is past the last mode and 99 past the last signal; they fall back to ICLAMP and, for DCC,
    // to signal 2.
    file.Write("CACHE_SCALED_OUTPUT", "LAST_MODE", "9");
    file.Write(kDcc, "TSC_PROP_SIGNAL", "99");
    ASSERT_TRUE(cache.Load(NULL, file.Path()));
    TSC_ScaledOutputCacheEntry entry;
    ASSERT_TRUE(cache.GetEntry(&entry, 3, TSC_MODE_ICLAMP));
    EXPECT_EQ(-1.5, entry.dZeroLevel);
    EXPECT_EQ(TSC_MODE_ICLAMP, cache.GetLastMode());
    EXPECT_EQ(2, cache.GetCurrentSignal(TSC_MODE_DCC));

    file.Write("CACHE_SCALED_OUTPUT", "LAST_MODE", "-1");
    file.Write(kDcc, "TSC_PROP_SIGNAL", "-4");
    ASSERT_TRUE(cache.Load(NULL, file.Path()));
    EXPECT_EQ(TSC_MODE_ICLAMP, cache.GetLastMode());
    EXPECT_EQ(2, cache.GetCurrentSignal(TSC_MODE_DCC));
}

TEST(ScaledOutputOnDemo, AutoZeroAndSettings)
{
    CDemoDevice demo;
    ASSERT_TRUE(demo.Open("Demo"));
    CChannelPropertySet channel1, channel2;
    CScaledOutputPropertySet output;
    ASSERT_TRUE(channel1.Init(&demo, 0));
    ASSERT_TRUE(channel2.Init(&demo, 1));
    ASSERT_TRUE(output.Init(&demo, 0, &channel1, &channel2));
    TakeDefaults(output);
    ASSERT_TRUE(output.ApplySettings());
    ASSERT_TRUE(output.AutoZero(TSC_MODE_ICLAMP));
    double level = 1;
    ASSERT_TRUE(output.GetZeroLevel(&level, TSC_MODE_ICLAMP));
    EXPECT_LE(-3.0, level);
    EXPECT_GE(0.0, level);
    ASSERT_TRUE(output.SetGain(50, TSC_MODE_ICLAMP));
    // Makes GetGain read both stages back from the demo device, which shows that it kept them: 10
    // x 5 = 50.
    output.SetCacheEnable(false);
    double gain = 0;
    ASSERT_TRUE(output.GetGain(&gain, TSC_MODE_ICLAMP));
    EXPECT_EQ(50.0, gain);
}

}  // namespace
