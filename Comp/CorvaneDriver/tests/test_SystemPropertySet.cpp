/*
 * Tests a set of amplifier-wide settings and its meter readings by the exact commands it sends. A
 * fixture wires the set to a recording device that logs commands and returns prepared replies; a
 * test acts on the set, then compares the log, the returned values and the last error. Meter tests
 * go through Acquire, which encodes a frame, offers it as the reply to <D> and returns the decoded
 * record. The log accumulates, so it has to be cleared before the step whose commands are
 * compared. Two tests check the count and value conversions on their own, several pass settings
 * through a file, and the last one runs on the demo device.
 */
#include "DemoDevice.h"
#include "DriverTrace.h"
#include "RecordingDevice.h"
#include "SettingsFile.h"
#include "SystemPropertySet.h"
#include "TakeDefaults.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Texts;

// Records the driver trace level at each command, to show which commands were traced.
class CLevelDevice : public CRecordingDevice {
public:
    bool Write(const char* buf, UINT len) override
    {
        // Sampled before the base class handles the command, so the entry is the level in force
        // while that command goes out.
        levels.push_back(TSC_GetTraceLevel());
        return CRecordingDevice::Write(buf, len);
    }
    // Runs parallel to the device's command log, one entry per Write. ClearLog belongs to the base
    // class and leaves this vector alone, so a test that compares both has to clear both.
    std::vector<int> levels;
};

// One meter's reading, worth mantissa * 10^exponent: {3000, 1} is a count of 30000. In the frame
// the mantissa has 16 bits and the exponent 8 signed bits, so values outside those ranges would be
// cut.
struct Meter {
    int mantissa;
    int exponent;
};

// A meter frame: four meters of mantissa and exponent, then the two status bytes.
void MakeFrame(BYTE (&frame)[16], const Meter (&meters)[4], BYTE statusHigh = 0, BYTE statusLow = 0)
{
    // Bytes 14 and 15 are set by no later line, so they stay zero.
    memset(frame, 0, sizeof frame);
    for (int m = 0; m < 4; ++m) {
        // Low byte first, negative mantissas in two's complement: 32512 (0x7F00) becomes 00 7F,
        // and -3000 (0xF448) becomes 48 F4.
        frame[3 * m] = (BYTE)(meters[m].mantissa & 0xFF);
        frame[3 * m + 1] = (BYTE)((meters[m].mantissa >> 8) & 0xFF);
        // The exponent is one signed byte: 100 is sent as 0x64 and -128 as 0x80.
        frame[3 * m + 2] = (BYTE)(signed char)meters[m].exponent;
    }
    frame[12] = statusHigh;
    frame[13] = statusLow;
}

class SystemSet : public ::testing::Test {
protected:
    // Besides the normal call before a test, AttenuatorSwitchingAndOverload calls this for each of
    // its cases, so it has to work on a set that is already initialised and used.
    void SetUp() override
    {
        ASSERT_TRUE(set.Init(&device));
        // Meter 0 shows signal 3 (membrane current of headstage 1).
        ASSERT_TRUE(set.SetMeterSignal(0, 3));
        // Drops the commands sent by the setup itself, so that a test's expected list starts with
        // its own first command.
        device.ClearLog();
        device.levels.clear();
    }
    // The trace level is shared by the whole driver, not held by the set; a test that raised it to
    // 2 or 3 would otherwise pass it on to the next one.
    void TearDown() override { TSC_SetTraceLevel(1); }

    // Reads one frame whose meter 0 carries the given count and the others zero.
    TSC_MeterData Acquire(Meter meter0, BYTE statusHigh = 0, BYTE statusLow = 0)
    {
        BYTE frame[16];
        MakeFrame(frame, {meter0, {0, 0}, {0, 0}, {0, 0}}, statusHigh, statusLow);
        device.AnswerBytes("<D>", frame);
        TSC_MeterData data;
        // A field the call forgets to fill keeps 0xABABABAB, which is neither 0 nor 1, and so
        // cannot pass for a valid flag by chance.
        memset(&data, 0xAB, sizeof data);
        // EXPECT is used because gtest's ASSERT macros return without a value and do not compile
        // in a function that returns one. The headstage state is the fixture's member, so a test
        // changes that before calling.
        EXPECT_TRUE(set.AcquireMeterData(&data, &headstages));
        // Also holds when an attenuator command fails within the reading: that costs the one meter
        // its value, not the call its success.
        EXPECT_EQ(0, set.GetLastError());
        return data;
    }
    // Switches through the set rather than the device, so that the set itself knows meter 0 is
    // attenuated and judges the next frame accordingly.
    void AttenuatorOn()
    {
        ASSERT_TRUE(set.SetMeterAttenuatorEnable(0, TRUE));
        device.ClearLog();
    }

    // Declared before the set, which is given its address in SetUp: members are destroyed in
    // reverse order, so the device outlives the set.
    CLevelDevice device;
    CSystemPropertySet set;
    // Two headstages, both present, in ICLAMP and with 1e7 as feedback resistance. The resistance
    // test relies on that 1e7 in its expected value.
    TSC_HeadstageState headstages = {{1e7, 1e7}, {TSC_MODE_ICLAMP, TSC_MODE_ICLAMP}, {1, 1}};
};

TEST(MeterRawCount, SaturatesAndTruncates)
{
    // The count is mantissa * 10^exponent cut towards zero: 12345e-2 is 123.45 and gives 123, and
    // -32768e-4 gives -3. Results beyond the int range saturate: 3e9 exceeds 2147483647 and gives
    // INT_MAX. The negative end is -INT_MAX, not INT_MIN, so a count can be negated without
    // overflow. A zero mantissa stays 0 even with exponent 100.
    struct Case {
        int mantissa, exponent, count;
    } cases[] = {
        {32512, 0, 32512},      {3000, 1, 30000},        {-3000, 1, -30000},
        {12345, -2, 123},       {-12345, -2, -123},      {5, -1, 0},
        {32767, 5, 2147483647}, {32767, 100, INT_MAX},   {-32768, 100, -INT_MAX},
        {1, 9, 1000000000},     {3, 9, INT_MAX},         {0, 100, 0},
        {32767, -128, 0},       {-32768, -4, -3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.count, TSC_MeterRawCount(c.mantissa, c.exponent))
            << c.mantissa << "e" << c.exponent;
}

TEST(MeterValue, ScalesBySignalGroup)
{
    // In these rows signals 0, 2 and 12 give volts over resistance (1 V and 1e6 give 1e-6), 3 and
    // 14 a tenth of the volts, 15 ten times the volts, 4 and 25 the volts unchanged. For signal 13
    // a resistance as small as 1e-17 already gives 0. Signal 8 at 0.01 V gives 1e6 in ICLAMP but
    // 1e7 in DSEVC; in DSEVC zero volts (signal 8) and negative volts (signal 18) give 0 instead
    // of an infinite or negative resistance.
    struct Case {
        UINT signal;
        double v, rf;
        int mode;
        double value;
    } cases[] = {
        {2, 1.0, 1e6, TSC_MODE_ICLAMP, 1e-6},
        {0, 1.0, 1e6, TSC_MODE_ICLAMP, 1e-6},
        {12, 1.0, 0.0, TSC_MODE_ICLAMP, 0.0},    // no feedback resistance: 0, not infinity
        {3, 2.0, 1e6, TSC_MODE_ICLAMP, 0.2},
        {14, 2.0, 1e6, TSC_MODE_DSEVC, 0.2},
        {13, 1.0, 1e6, TSC_MODE_ICLAMP, 1e-5},
        {13, 1.0, 1e-17, TSC_MODE_ICLAMP, 0.0},
        {15, 0.5, 1e6, TSC_MODE_ICLAMP, 5.0},
        {8, 0.01, 1e7, TSC_MODE_ICLAMP, 1e6},
        {19, 0.01, 1e7, TSC_MODE_HVIC, 1e6},
        {8, 0.01, 1e7, TSC_MODE_DSEVC, 1e7},
        {9, 0.01, 1e7, TSC_MODE_TEVC, 1e7},
        {8, 0.0, 1e7, TSC_MODE_DSEVC, 0.0},
        {18, -0.5, 1e7, TSC_MODE_DSEVC, 0.0},
        {25, 0.75, 1e7, TSC_MODE_ICLAMP, 0.75},
        {4, 0.75, 1e7, TSC_MODE_ICLAMP, 0.75},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.value, TSC_MeterValue(c.signal, c.v, c.rf, c.mode))
            << "signal " << c.signal << " mode " << c.mode;
}

// Meter 0 on signal 3: the attenuator follows the raw count, and the overload limit depends on it.
TEST_F(SystemSet, AttenuatorSwitchingAndOverload)
{
    // With the attenuator off, a count of 32767 of either sign switches it on and is not yet an
    // overload. With it on, 30000 changes nothing, 26000 releases it, and 325120 is an overload. A
    // count of 0 with the attenuator on is an overload too and does not release it, although 0
    // lies below the release count; 32767e-128 is cut to 0 and is judged the same way.
    struct Case {
        const char* what;
        bool attenuated;
        Meter meter;
        Texts sent;
        BOOL overload;
    } cases[] = {
        {"below the switch-on count", false, {32512, 0}, {}, FALSE},
        {"switch-on count", false, {32767, 0}, {"<DG01>"}, FALSE},
        {"negative switch-on count", false, {-32767, 0}, {"<DG01>"}, FALSE},
        {"above the release count", true, {3000, 1}, {}, FALSE},
        {"below the release count", true, {2600, 1}, {"<DG00>"}, FALSE},
        {"attenuated overload", true, {32512, 1}, {}, TRUE},
        {"attenuated negative overload", true, {-32700, 1}, {}, TRUE},
        {"attenuated zero", true, {0, 0}, {}, TRUE},
        {"saturated count", true, {1, 100}, {}, TRUE},
        {"vanishing count", true, {32767, -128}, {}, TRUE},
    };
    for (const Case& c : cases) {
        // Starts the set afresh, since a case may leave the attenuator switched on: the third case
        // expects <DG01> once more, which needs it off again.
        SetUp();
        if (c.attenuated)
            AttenuatorOn();
        TSC_MeterData data = Acquire(c.meter);
        // The frame is read first and the attenuator command follows from it; comparing whole
        // lists checks that order and that nothing else is sent.
        Texts expected = {"<D>"};
        expected.insert(expected.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(expected, device.Texts()) << c.what;
        EXPECT_EQ(c.overload, data.bOverload[0]) << c.what;
    }
}

TEST_F(SystemSet, MeterValueOfTheFrame)
{
    // 32512 counts are 2.48046875 V, that is 32512 * 5 / 65536, so the meter value is 0.248046875.
    TSC_MeterData data = Acquire({32512, 0});
    EXPECT_DOUBLE_EQ(2.48046875 * 0.1, data.dValue[0]);   // signal 3 shows a tenth of the volts
    EXPECT_EQ(FALSE, data.bOverload[0]);
    // The other meters read count 0 with their default-less signal 0: value 0.
    EXPECT_EQ(0.0, data.dValue[1]);
}

TEST_F(SystemSet, HoldOffJudgesOnTheUnattenuatedLimitWithoutSwitching)
{
    // The attenuator is on, so without the hold-off a count of 26000 would send <DG00>. During the
    // hold-off the frame is only judged, and against the lower limit: 32512 is an overload and
    // 32511 is not, while an attenuated meter otherwise accepts 30000 and more.
    AttenuatorOn();
    struct Case {
        Meter meter;
        BOOL overload;
    } cases[] = {{{32512, 0}, TRUE}, {{0, 0}, TRUE}, {{32511, 0}, FALSE}, {{2600, 1}, FALSE},
                 {{1, 100}, TRUE}};   // a clear frame: exponent 100 saturates
    for (const Case& c : cases) {
        // Started again for each case, so that time spent on earlier cases cannot let it run out.
        set.StartSwitchingHoldOff(1000);
        device.ClearLog();
        TSC_MeterData data = Acquire(c.meter);
        EXPECT_EQ(Texts{"<D>"}, device.Texts()) << c.meter.mantissa;
        EXPECT_EQ(c.overload, data.bOverload[0]) << c.meter.mantissa;
    }
    // An expired hold-off switches again.
    set.StartSwitchingHoldOff(0);
    device.ClearLog();
    // The cases above sent no switching command, so the attenuator is still on and the count of
    // 26000 now releases it.
    Acquire({2600, 1});
    EXPECT_EQ((Texts{"<D>", "<DG00>"}), device.Texts());
}

TEST_F(SystemSet, ResistanceSignalsNeverSwitch)
{
    ASSERT_TRUE(set.SetMeterSignal(0, 8));
    device.ClearLog();
    // A count of 327670 is ten times the one that switches the attenuator on for signal 3, yet for
    // the resistance signal 8 it causes neither a command nor an overload.
    TSC_MeterData data = Acquire({32767, 1});
    EXPECT_EQ(Texts{"<D>"}, device.Texts());
    EXPECT_EQ(FALSE, data.bOverload[0]);
    // The volts times the fixture's resistance over 0.1: 327670 counts are about 24.999 V, which
    // gives about 2.5e9.
    EXPECT_DOUBLE_EQ(1e7 * TSC_MeterVolts(327670) / 0.1, data.dValue[0]);
}

TEST_F(SystemSet, MeterWithoutHeadstageReadsZero)
{
    AttenuatorOn();
    // Index 0 is headstage 1, the one that signal 3 belongs to.
    headstages.bPresent[0] = 0;
    TSC_MeterData data = Acquire({0, 0});   // would be an overload with a headstage
    EXPECT_EQ(0.0, data.dValue[0]);
    EXPECT_EQ(FALSE, data.bOverload[0]);
    EXPECT_EQ(Texts{"<D>"}, device.Texts());
}

TEST_F(SystemSet, MeterWhoseAttenuatorCannotSwitchReadsZero)
{
    // The frame itself arrives; what fails is the reply to the attenuator command that the count
    // 32767 calls for. As the frame was measured without the attenuator, the meter reports 0 and
    // no overload, and Acquire still expects success.
    device.FailRead("<DG01>", 4);
    TSC_MeterData data = Acquire({32767, 0});
    EXPECT_EQ(0.0, data.dValue[0]);
    EXPECT_EQ(FALSE, data.bOverload[0]);
}

TEST_F(SystemSet, StatusBitsBecomeFlagsOfZeroOrOne)
{
    // Flags in record order: power, headstage 1 and 2, auxiliary 1 and 2, switched to DSEVC and
    // TEVC, oscillation 1 and 2.
    const BOOL powerAndOsc1[] = {TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, FALSE};
    TSC_MeterData data = Acquire({0, 0}, 0x01, 0x80);
    // Reads nine consecutive BOOLs from bPowerFail on, so the test depends on the order of the
    // fields in the record; moving or inserting one shifts the flags. Here flags 0 and 7 are set.
    const BOOL* flags = &data.bPowerFail;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(powerAndOsc1[i], flags[i]) << "flag " << i;

    data = Acquire({0, 0}, 0x02, 0x0F);
    // The expected flags are 1 to 4 and 8; the two mode switches at 5 and 6 stay clear.
    const BOOL osc2AndHeadstages[] = {FALSE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, TRUE};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(osc2AndHeadstages[i], flags[i]) << "flag " << i;

    // Every bit set, ignored ones included: each BOOL of the record is still 0 or 1.
    data = Acquire({32512, 0}, 0xFF, 0xFF);
    // Starts at the four overload flags and runs on into the nine status flags, 13 in all, so
    // bOverload has to stand directly before bPowerFail. A masked bit passed on as it is, such as
    // 0x80, would fail a caller's comparison with TRUE.
    const BOOL* all = data.bOverload;
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE(all[i] == 0 || all[i] == 1) << "field " << i << " = " << all[i];
    EXPECT_EQ(TRUE, data.bSwitchedToDSEVC);
    EXPECT_EQ(TRUE, data.bSwitchedToTEVC);
}

TEST_F(SystemSet, FrameStartingWithQuestionMarkIsAMeterFrame)
{
    // '?' is 0x3F, so the mantissa is 0x13F and its low byte leads the frame. A text reply of "?"
    // means a refused command, as the firmware test shows, but here the byte is plain data.
    TSC_MeterData data = Acquire({'?' | 0x0100, 0});   // first byte '?'
    EXPECT_DOUBLE_EQ(TSC_MeterVolts(0x13F) * 0.1, data.dValue[0]);
}

TEST_F(SystemSet, FailedFrameLeavesTheRecordAlone)
{
    // A level other than the usual 1, so that the check below shows the caller's level coming back
    // after a failed read too.
    TSC_SetTraceLevel(2);
    device.FailRead("<D>", 7);
    TSC_MeterData data;
    // A known pattern, compared over the whole record: a partial write before the failure would
    // show in any field.
    memset(&data, 0x5C, sizeof data);
    TSC_MeterData before = data;
    EXPECT_FALSE(set.AcquireMeterData(&data, &headstages));
    EXPECT_EQ(TSC_ERROR_DEVICE_BASE + 7, set.GetLastError());
    EXPECT_EQ(0, memcmp(&before, &data, sizeof data));
    EXPECT_EQ(2, TSC_GetTraceLevel());

    // A closed device is reported by an error of its own, not by the read failure prepared above.
    device.SetOpen(false);
    EXPECT_FALSE(set.AcquireMeterData(&data, &headstages));
    EXPECT_EQ(TSC_ERROR_DEVICE_NOT_OPEN, set.GetLastError());
    EXPECT_EQ(0, memcmp(&before, &data, sizeof data));
}

TEST_F(SystemSet, MeterTrafficIsUntracedExceptTheAttenuators)
{
    // Differs from both levels used inside the driver, so a level that is not put back cannot go
    // unnoticed.
    TSC_SetTraceLevel(3);
    Acquire({32767, 0});
    EXPECT_EQ((Texts{"<D>", "<DG01>"}), device.Texts());
    // One level per command in the list above: <D> goes out at 0, <DG01> at 1. Frames are read
    // over and over and would flood the trace, while a switching attenuator is worth seeing.
    EXPECT_EQ((std::vector<int>{0, 1}), device.levels);
    EXPECT_EQ(3, TSC_GetTraceLevel());

    device.ClearLog();
    device.levels.clear();
    EXPECT_TRUE(set.SetMeterAttenuatorEnable(1, TRUE));
    EXPECT_EQ(std::vector<int>{1}, device.levels);
    EXPECT_EQ(3, TSC_GetTraceLevel());
    // Meters run from 0 to 3, so 4 is refused; the early return must leave the trace level alone
    // as well.
    EXPECT_FALSE(set.SetMeterAttenuatorEnable(4, TRUE));
    EXPECT_EQ(3, TSC_GetTraceLevel());
}

TEST_F(SystemSet, MeterNumbersAreChecked)
{
    // Values no getter would give, so the checks below show that a refused call does not touch its
    // output.
    UINT signal = 77;
    BOOL on = 77;
    EXPECT_FALSE(set.SetMeterSignal(4, 3));
    EXPECT_EQ(TSC_ERROR_INVALID_METER, set.GetLastError());
    EXPECT_FALSE(set.GetMeterSignal(4, &signal));
    EXPECT_FALSE(set.SetMeterAttenuatorEnable(9, TRUE));
    EXPECT_FALSE(set.GetMeterAttenuatorEnable(4, &on));
    EXPECT_EQ(TSC_ERROR_INVALID_METER, set.GetLastError());
    EXPECT_EQ(77u, signal);
    EXPECT_EQ(77, on);
    EXPECT_EQ(0u, device.Count());

    // Meter codes are the amplifier's own: 25 is not a scaled-output signal, yet a meter code.
    EXPECT_TRUE(set.SetMeterSignal(3, 25));
    // The command is the meter digit followed by the signal: <DM325> is meter 3, signal 25.
    EXPECT_EQ(Texts{"<DM325>"}, device.Texts());
}

TEST_F(SystemSet, MeterSignalMemoryPerChannelAndMode)
{
    ASSERT_TRUE(set.SetMeterSignal(1, 2));
    // A channel covers two meters: channel 0 saves meters 0 and 1, and meter 2 belongs to channel
    // 1 and stays empty (-1).
    ASSERT_TRUE(set.SaveMeterSignals(0, TSC_MODE_DSEVC));
    EXPECT_EQ(3, set.GetRememberedMeterSignal(0, TSC_MODE_DSEVC));
    EXPECT_EQ(2, set.GetRememberedMeterSignal(1, TSC_MODE_DSEVC));
    EXPECT_EQ(-1, set.GetRememberedMeterSignal(2, TSC_MODE_DSEVC));
    // Both meters move to other signals, so that the restore has something to change back and its
    // commands can be seen.
    ASSERT_TRUE(set.SetMeterSignal(0, 7));
    ASSERT_TRUE(set.SetMeterSignal(1, 12));
    device.ClearLog();
    ASSERT_TRUE(set.RestoreMeterSignals(0, TSC_MODE_DSEVC));
    EXPECT_EQ((Texts{"<DM03>", "<DM12>"}), device.Texts());

    // Empty entries are skipped and count as success.
    device.ClearLog();
    EXPECT_TRUE(set.RestoreMeterSignals(1, TSC_MODE_DSEVC));
    EXPECT_TRUE(set.RestoreMeterSignals(0, TSC_MODE_IZERO));
    EXPECT_EQ(0u, device.Count());

    // Reset sends <L> and empties the memory.
    ASSERT_TRUE(set.Reset());
    EXPECT_EQ(Texts{"<L>"}, device.Texts());
    EXPECT_EQ(-1, set.GetRememberedMeterSignal(0, TSC_MODE_DSEVC));
    device.ClearLog();
    EXPECT_TRUE(set.RestoreMeterSignals(0, TSC_MODE_DSEVC));
    EXPECT_EQ(0u, device.Count());
}

TEST_F(SystemSet, MeterSignalMemoryRefusesBadChannelsAndModes)
{
    // The first case has a valid mode, so its error can come from the channel alone. The modes end
    // at 5: 6 is the first one refused, and 0xFFFFFFFF covers a -1 passed as unsigned.
    struct Case {
        UINT channel, mode;
        int error;
    } cases[] = {{2, 1, TSC_ERROR_INVALID_CHANNEL},
                 {0, 6, TSC_ERROR_INVALID_MODE},
                 {1, 0xFFFFFFFF, TSC_ERROR_INVALID_MODE}};
    for (const Case& c : cases) {
        EXPECT_FALSE(set.SaveMeterSignals(c.channel, c.mode));
        EXPECT_EQ(c.error, set.GetLastError());
        EXPECT_FALSE(set.RestoreMeterSignals(c.channel, c.mode));
        EXPECT_EQ(c.error, set.GetLastError());
    }
    // The getter has no error path: a mode or meter out of range gives -1, the same answer as an
    // empty entry.
    EXPECT_EQ(-1, set.GetRememberedMeterSignal(0, 6));
    EXPECT_EQ(-1, set.GetRememberedMeterSignal(4, 0));
    EXPECT_EQ(0u, device.Count());
}

TEST_F(SystemSet, AudioGainFollowsTheAudioSwitch)
{
    TakeDefaults(set);
    ASSERT_TRUE(set.SetAudioEnable(TRUE));
    EXPECT_EQ(Texts{"<AV29>"}, device.Texts());
    BOOL on = FALSE;
    EXPECT_TRUE(set.GetAudioEnable(&on));
    EXPECT_EQ(TRUE, on);

    device.ClearLog();
    // Off is sent as gain 0, but that 0 must not replace the kept gain: the getter still gives 29,
    // and switching on again needs it.
    ASSERT_TRUE(set.SetAudioEnable(FALSE));
    EXPECT_EQ(Texts{"<AV0>"}, device.Texts());
    UINT gain = 0;
    EXPECT_TRUE(set.GetAudioGain(&gain));
    EXPECT_EQ(29u, gain);
    EXPECT_TRUE(set.GetAudioEnable(&on));
    EXPECT_EQ(FALSE, on);

    // While audio is off a new gain is only kept.
    device.ClearLog();
    EXPECT_TRUE(set.SetAudioGain(40));
    EXPECT_EQ(0u, device.Count());
    ASSERT_TRUE(set.SetAudioEnable(TRUE));
    EXPECT_EQ(Texts{"<AV40>"}, device.Texts());

    TSC_Range range;
    ASSERT_TRUE(set.GetAudioGainRange(&range));
    EXPECT_EQ(4095.0, range.dMax);
    EXPECT_EQ(4095, range.nDacMax);
}

TEST_F(SystemSet, PlainDeviceSettings)
{
    EXPECT_TRUE(set.SetSyncOutput(2));
    EXPECT_TRUE(set.SetAudioMode(1));
    EXPECT_TRUE(set.SetScopeMode(3));
    EXPECT_TRUE(set.SetAutoSyncOutput(0));   // kept by the driver only
    EXPECT_EQ((Texts{"<SS2>", "<AT1>", "<M0S3>"}), device.Texts());
    UINT v = 9;
    EXPECT_TRUE(set.GetAutoSyncOutput(&v));
    EXPECT_EQ(0u, v);
    // With caching on the getter could answer with the 2 set above. Off, it asks the device, and
    // the differing reply 1 shows where the value came from.
    set.SetCacheEnable(false);
    device.Answer("<SS?>", "1");
    EXPECT_TRUE(set.GetSyncOutput(&v));
    EXPECT_EQ(1u, v);
}

TEST_F(SystemSet, TextsWithCachingOff)
{
    set.SetCacheEnable(false);
    // The text is cut at the colon, so "417:x" reads as 417. NULL for the low text skips its
    // query, and only <SR1?> is sent.
    device.Answer("<SR1?>", "417:x");
    char high[16] = "unchanged";
    ASSERT_TRUE(set.GetFirmwareVersion(NULL, high, sizeof high));
    EXPECT_EQ(Texts{"<SR1?>"}, device.Texts());
    EXPECT_STREQ("417", high);

    device.ClearLog();
    char low[16], crcLow[16], crcHigh[16];
    device.Answer("<SC0>", "AB12");
    ASSERT_TRUE(set.GetFirmwareCRC(crcLow, crcHigh, 16));
    EXPECT_EQ((Texts{"<SC0>", "<SC1>"}), device.Texts());
    EXPECT_STREQ("AB12", crcLow);

    // With caching on, the texts read before answer.
    set.SetCacheEnable(true);
    device.ClearLog();
    ASSERT_TRUE(set.GetFirmwareVersion(low, high, sizeof high));
    ASSERT_TRUE(set.GetFirmwareCRC(crcLow, NULL, 16));
    EXPECT_EQ(0u, device.Count());
    EXPECT_STREQ("417", high);
    EXPECT_STREQ("AB12", crcLow);
}

TEST_F(SystemSet, TextReadsOfSizeZeroWriteNothing)
{
    // With caching off a read would have to ask the device, so the empty log at the end shows that
    // the size is checked before anything is sent.
    set.SetCacheEnable(false);
    char a[8] = "keep", b[8] = "keep";
    EXPECT_FALSE(set.GetFirmwareVersion(a, b, 0));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, set.GetLastError());
    EXPECT_FALSE(set.GetDeviceName(a, 0));
    EXPECT_FALSE(set.GetManufactureDate(a, -1));
    EXPECT_FALSE(set.GetFirmwareCRC(a, b, 0));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, set.GetLastError());
    EXPECT_STREQ("keep", a);
    EXPECT_STREQ("keep", b);
    EXPECT_EQ(0u, device.Count());
}

TEST_F(SystemSet, FirmwareLines)
{
    ASSERT_TRUE(set.WriteFirmware(NULL, "0123456789AB"));
    ASSERT_EQ(1u, device.Count());
    // The '#' and 12 characters fill 13 bytes; the remaining three are zero by initialisation and
    // are compared too, as the line goes out as a fixed 16-byte block.
    const BYTE raw[16] = {'#', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B'};
    EXPECT_EQ(0, memcmp(raw, device.Commands()[0].bytes, 16));

    // Every call sends, the same line again too.
    ASSERT_TRUE(set.WriteFirmware("12", "0123456789AB"));
    // The first argument, when given, goes out in a command of its own ahead of the data line.
    EXPECT_EQ((Texts{"#0123456789AB", "<SV:SP12>", "#0123456789AB"}), device.Texts());

    device.ClearLog();
    // Twelve characters are the most a line takes. A longer one is refused before anything is
    // sent, so the device does not get a truncated line or an address without its data.
    EXPECT_FALSE(set.WriteFirmware(NULL, "0123456789ABC"));
    EXPECT_EQ(TSC_ERROR_BUFFER_OVERFLOW, set.GetLastError());
    EXPECT_FALSE(set.WriteFirmware(std::string(300, 'c').c_str(), std::string(300, 'd').c_str()));
    EXPECT_EQ(TSC_ERROR_BUFFER_OVERFLOW, set.GetLastError());
    EXPECT_EQ(0u, device.Count());

    device.Answer("#0123", "?");
    EXPECT_FALSE(set.WriteFirmware(NULL, "0123"));
    EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, set.GetLastError());

    device.ClearLog();
    ASSERT_TRUE(set.EraseFirmware());
    EXPECT_EQ(Texts{"<SV:SZ1:SZ2>"}, device.Texts());
    EXPECT_EQ(20000u, device.LastTimeout());
}

TEST_F(SystemSet, ApplySettingsSendsTheCachedValuesAndReadsTheTexts)
{
    TakeDefaults(set);
    // A loaded audio monitor that is on goes out with its mode and gain.
    set.FindProperty(TSC_PROP_AUDIO_ENBL, TSC_MODE_ANY)->SetValue(1);
    set.FindProperty(TSC_PROP_AUDIO_MODE, TSC_MODE_ANY)->SetValue(2);
    // Switched off so that the check after the call shows ApplySettings turning caching on itself.
    set.SetCacheEnable(false);
    device.Answer("<S?>", "Corvane 417A");
    ASSERT_TRUE(set.ApplySettings());
    // The order is part of the check: meter signals, attenuators, sync, scope, audio mode and
    // gain, then the four text queries. <AT2> and <AV29> appear because the monitor was stored as
    // on.
    EXPECT_EQ((Texts{"<DM03>", "<DM12>", "<DM214>", "<DM312>", "<DG00>", "<DG10>", "<DG20>",
                     "<DG30>", "<SS0>", "<M0S0>", "<AT2>", "<AV29>", "<SR0?>", "<SR1?>", "<S?>",
                     "<SF?>"}),
              device.Texts());
    EXPECT_TRUE(set.IsCacheEnabled());
    device.ClearLog();
    char name[16];
    ASSERT_TRUE(set.GetDeviceName(name, sizeof name));
    EXPECT_STREQ("Corvane 417A", name);
    EXPECT_EQ(0u, device.Count());

    // A failed step runs the others and reports 9009.
    device.ClearLog();
    // The ninth of the 16 commands fails; the count of 16 below shows that the seven after it
    // still go out. The caller gets one general error instead of the device's code 2.
    device.FailRead("<SS0>", 2);
    EXPECT_FALSE(set.ApplySettings());
    EXPECT_EQ(TSC_ERROR_INIT_FAILED, set.GetLastError());
    EXPECT_EQ(16u, device.Count());
    EXPECT_TRUE(set.IsCacheEnabled());
}

TEST_F(SystemSet, MeterMemoryRoundTripThroughAFile)
{
    CSettingsFile file;
    TakeDefaults(set);
    // Each mode remembers something different; DCC remembers nothing (-1).
    for (UINT mode : {0u, 1u, 3u, 4u, 5u}) {
        // Meter 0 remembers mode + 1 and meter 3 remembers 20 + mode, so a mix-up of modes or
        // meters in the file shows. For TEVC, mode 5, meter 3 holds 25.
        ASSERT_TRUE(set.SetMeterSignal(0, mode + 1));
        ASSERT_TRUE(set.SetMeterSignal(3, 20 + mode));
        ASSERT_TRUE(set.SaveMeterSignals(0, mode));
        ASSERT_TRUE(set.SaveMeterSignals(1, mode));
    }
    ASSERT_TRUE(set.Save(NULL, file.Path()));
    // Keys in the file count meters from 1: TSC_PROP_METER_SIGNAL_1 is meter 0, and the 25 of
    // meter 3 is under TSC_PROP_METER_SIGNAL_4.
    EXPECT_EQ("-1", file.Read("CACHE_METER\\DCC", "TSC_PROP_METER_SIGNAL_1"));
    EXPECT_EQ("25", file.Read("CACHE_METER\\TEVC", "TSC_PROP_METER_SIGNAL_4"));

    CRecordingDevice other;
    CSystemPropertySet loaded;
    ASSERT_TRUE(loaded.Init(&other));
    ASSERT_TRUE(loaded.Load(NULL, file.Path()));
    for (UINT meter = 0; meter < TSC_METER_COUNT; ++meter)
        for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode)
            EXPECT_EQ(set.GetRememberedMeterSignal(meter, mode),
                      loaded.GetRememberedMeterSignal(meter, mode))
                << "meter " << meter << " mode " << mode;

    // A missing entry keeps the meter's current signal (the one just loaded); an empty one is
    // skipped on restore.
    file.Write("CACHE_METER\\IZERO", "TSC_PROP_METER_SIGNAL_2", NULL);
    file.Write("CACHE_METER\\IZERO", "TSC_PROP_METER_SIGNAL_1", "-1");
    // Meter 1's own signal becomes 13, and its missing IZERO entry takes it over. That works only
    // if the meter signals are loaded before the memory.
    file.Write("SYSTEM", "TSC_PROP_METER_SIGNAL_2", "13");
    ASSERT_TRUE(loaded.Load(NULL, file.Path()));
    EXPECT_EQ(13, loaded.GetRememberedMeterSignal(1, TSC_MODE_IZERO));
    ASSERT_TRUE(loaded.SetMeterSignal(1, 4));
    other.ClearLog();
    ASSERT_TRUE(loaded.RestoreMeterSignals(0, TSC_MODE_IZERO));
    // Meter 1, signal 13. Meter 0 has no command here because its entry is -1.
    EXPECT_EQ(Texts{"<DM113>"}, other.Texts());
}

TEST_F(SystemSet, MeterMemoryRefusesWhatTheMeterExportRefuses)
{
    // A resistance in IZERO and a negative signal are refused: the entry keeps the meter's
    // current signal, and restoring the mode sends nothing outside the meter's signals.
    CSettingsFile file;
    TakeDefaults(set);
    ASSERT_TRUE(set.Save(NULL, file.Path()));
    file.Write("CACHE_METER\\IZERO", "TSC_PROP_METER_SIGNAL_1", "8");
    file.Write("CACHE_METER\\IZERO", "TSC_PROP_METER_SIGNAL_2", "-5");
    file.Write("CACHE_METER\\ICLAMP", "TSC_PROP_METER_SIGNAL_1", "8");   // allowed there
    // The load reports the refused entries but does not stop at them: the 8 for ICLAMP, a mode
    // that allows it, is still taken over.
    EXPECT_FALSE(set.Load(NULL, file.Path()));
    EXPECT_EQ(TSC_ERROR_INVALID_METER, set.GetLastError());
    EXPECT_EQ(3, set.GetRememberedMeterSignal(0, TSC_MODE_IZERO));
    EXPECT_EQ(2, set.GetRememberedMeterSignal(1, TSC_MODE_IZERO));
    EXPECT_EQ(8, set.GetRememberedMeterSignal(0, TSC_MODE_ICLAMP));
    device.ClearLog();
    ASSERT_TRUE(set.RestoreMeterSignals(0, TSC_MODE_IZERO));
    // Either command may be absent, so the loop checks just that nothing other than the two
    // current signals is sent.
    for (const std::string& text : device.Texts())
        EXPECT_TRUE(text == "<DM03>" || text == "<DM12>") << text;
}

TEST_F(SystemSet, DefaultNameKeepsTheCurrentSignals)
{
    CSettingsFile file;
    // An entry stored under the default name itself, with a signal other than the current 3: if
    // the load read the file for this name, ICLAMP would remember 9.
    file.Write("TSC_CONFIG_DEFAULT\\CACHE_METER\\ICLAMP", "TSC_PROP_METER_SIGNAL_1", "9");
    ASSERT_TRUE(set.Load(TSC_CONFIG_DEFAULT, file.Path()));
    for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode)
        EXPECT_EQ(3, set.GetRememberedMeterSignal(0, mode)) << mode;
}

TEST_F(SystemSet, SaveThatWritesNothingFails)
{
    CSettingsFile file;
    EXPECT_FALSE(set.Save(NULL, CSettingsFile::Unwritable()));
    EXPECT_EQ(TSC_ERROR_INVALID_CONFIG_FILE, set.GetLastError());
    // The name goes in front of the section names, and a memory that was not filled is written as
    // -1, not left out.
    EXPECT_TRUE(set.Save("Prefix", file.Path()));
    EXPECT_EQ("-1", file.Read("Prefix\\CACHE_METER\\HVIC", "TSC_PROP_METER_SIGNAL_3"));
}

TEST(SystemSetOnDemo, MetersAndTexts)
{
    // No replies are prepared here: the demo device has to answer the settings commands, the text
    // queries and the meter frame by itself.
    CDemoDevice demo;
    ASSERT_TRUE(demo.Open("Demo"));
    CSystemPropertySet set;
    ASSERT_TRUE(set.Init(&demo));
    TakeDefaults(set);
    ASSERT_TRUE(set.ApplySettings());
    char name[16];
    ASSERT_TRUE(set.GetDeviceName(name, sizeof name));
    EXPECT_STREQ("Demo", name);

    TSC_HeadstageState headstages = {{1e7, 1e7}, {TSC_MODE_ICLAMP, TSC_MODE_ICLAMP}, {1, 1}};
    TSC_MeterData data;
    ASSERT_TRUE(set.AcquireMeterData(&data, &headstages));
    EXPECT_EQ(TRUE, data.bHeadstage1);
    EXPECT_EQ(TRUE, data.bHeadstage2);
    EXPECT_EQ(TRUE, data.bAuxiliary1);
    EXPECT_EQ(TRUE, data.bAuxiliary2);
    EXPECT_EQ(FALSE, data.bPowerFail);
    EXPECT_EQ(FALSE, data.bOscillation1);
    EXPECT_EQ(FALSE, data.bOscillation2);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(FALSE, data.bOverload[m]) << m;
}

}  // namespace
