// The driver on an amplifier, driven family by family through the exports exactly as the
// control program drives it: find, open, load the defaults, then set, read and act.
//
// This file is built twice: here, on the demo amplifier, and, with TSC_TEST_SIMULATED_AMPLIFIER,
// into the program that sits beside the simulated TsHIDManager.dll, where a non-demo handle drives
// the simulated amplifier scripted to answer the demo's fixed queries as the demo does.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "RunUnique.h"
#include "TscApi.h"

#ifdef TSC_TEST_SIMULATED_AMPLIFIER
#include "SimAmplifierControl.h"
#endif

namespace {

// Put in the error field before a call, so that a call that writes it, even with 0, can be told
// from one that leaves it alone.
const int kUntouched = -4711;

// What differs between the amplifiers the scenario runs on.
struct AmplifierUnderTest
{
    const char* name;         // in the test names
    BOOL demo;                // the kind of handle, and what TSC_IsDemo gives
    const char* serial;       // found by the search, given by TSC_GetSerialNumber
    const char* deviceName;   // the amplifier's answer to its name query
    const char* firmware;     // its answer to the high firmware version query
};

#ifdef TSC_TEST_SIMULATED_AMPLIFIER

const AmplifierUnderTest kAmplifiers[] = {{"Simulated", FALSE, "417A-0001", "417A", "2.04"}};

// One amplifier on an otherwise empty bus, answering as the demo does: every headstage input
// occupied (types 2, 3, 2, 4), bridge scale 10, its identity, a meter frame with the headstage
// bits set, and an offset the automatic pipette zero finds.
::testing::AssertionResult PrepareAmplifier(const AmplifierUnderTest& amplifier)
{
    const std::string serial = amplifier.serial;
    const std::string replies[][2] = {
        {"<DO?>", "0F"},       {"<DH0?>", "2"},     {"<DH1?>", "3"},
        {"<DH2?>", "2"},       {"<DH3?>", "4"},     {"<I0BK?>", "10"},
        {"<I1BK?>", "10"},     {"<S?>", amplifier.deviceName},
        {"<SF?>", "2026-03"},  {"<SR0?>", "1.00"},  {"<SR1?>", amplifier.firmware},
        {"<I0O?>", "4000"},    {"<I1O?>", "4000"},
    };
    // The order counts: the reset clears what an earlier test left, and the replies below can only
    // be scripted for an amplifier that has been added.
    std::string commands[] = {"reset", "add serial=" + serial + ";status=0x000F"};
    for (const std::string& command : commands) {
        bool ok = false;
        std::string answer = SimAmplifier(command, &ok);
        // The first refused command ends the preparation, and its text and the simulator's answer
        // go into the failure message.
        if (!ok)
            return ::testing::AssertionFailure() << command << ": " << answer;
    }
    for (const auto& reply : replies) {
        // For the second entry this gives "reply serial=417A-0001;command=<DH0?>;text=2".
        std::string command = "reply serial=" + serial + ";command=" + reply[0] + ";text=" + reply[1];
        bool ok = false;
        std::string answer = SimAmplifier(command, &ok);
        if (!ok)
            return ::testing::AssertionFailure() << command << ": " << answer;
    }
    return ::testing::AssertionSuccess();
}

void ReleaseAmplifier()
{
    SimAmplifier("reset");
}

#else

// The demo gives the same word for its serial number, name and firmware version, which is why
// DeviceInformation overwrites its buffer between queries.
const AmplifierUnderTest kAmplifiers[] = {{"Demo", TRUE, "Demo", "Demo", "Demo"}};

::testing::AssertionResult PrepareAmplifier(const AmplifierUnderTest&)
{
    return ::testing::AssertionSuccess();
}

// Empty, so that TearDown reads the same in both builds.
void ReleaseAmplifier() {}

#endif

// Each test starts with an open amplifier, hardware access as the handle gives it and the default
// configuration loaded, and sends its calls through E() with Ok() or Fails() around them. The
// error field is shared by all of these, so one call must be judged before the next begins.
class EndToEnd : public ::testing::TestWithParam<AmplifierUnderTest>
{
protected:
    void SetUp() override
    {
        // The key carries the run's tag, so runs side by side do not share registry settings;
        // TearDown removes the key of the same name.
        snprintf(appKey, sizeof(appKey), "CorvaneDriverEndToEnd%s", RunUniqueTag().c_str());
        // The simulated amplifier must be on the bus before the search below. A fatal failure here
        // makes the test framework skip the test body but still run TearDown.
        ASSERT_TRUE(PrepareAmplifier(GetParam()));
        h = TSC_CreateHandle(GetParam().demo, E());
        ASSERT_NE(h, nullptr) << error;
        char serial[32] = {};
        ASSERT_TRUE(Ok(TSC_FindFirstDevice(h, serial, sizeof(serial), E())));
        ASSERT_STREQ(serial, GetParam().serial);
        ASSERT_TRUE(Ok(TSC_OpenDevice(h, serial, TRUE, E())));
        ASSERT_TRUE(Ok(TSC_LoadProperties(h, TSC_CONFIG_DEFAULT, appKey, FALSE, E())));
    }
    void TearDown() override
    {
        // The handle goes first, while the amplifier it has open still exists; only then is the
        // simulator reset.
        TSC_DestroyHandle(h);
        ReleaseAmplifier();
        char key[128];
        snprintf(key, sizeof(key), "Software\\Tessel\\%s", appKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
    }

    // A fresh error field for one call: Ok and Fails then judge what the call did with it.
    int* E()
    {
        // E() is evaluated as an argument, thus before the call it serves, while Ok() or Fails()
        // around the call runs after it. That order is what makes the mark meaningful.
        error = kUntouched;
        return &error;
    }
    // A success is exactly TRUE and leaves the error field as the caller set it.
    bool Ok(BOOL result)
    {
        // Only EXPECT checks can stand here, since a fatal ASSERT needs a function that returns
        // nothing. The caller decides whether to stop by wrapping Ok() in ASSERT_TRUE or
        // EXPECT_TRUE.
        EXPECT_TRUE(result == FALSE || result == TRUE) << result;
        if (result != FALSE) {
            EXPECT_EQ(error, kUntouched) << "a success wrote the error field";
        } else {
            EXPECT_NE(error, TSC_ERROR_NONE) << "a failure without a code";
        }
        return result == TRUE;
    }
    // The code of a failure (0 when the call succeeded).
    int Fails(BOOL result)
    {
        // An unexpected success is reported here and gives 0, so the comparison with the expected
        // code at the caller fails as well.
        EXPECT_EQ(result, FALSE);
        if (result != FALSE)
            return 0;
        EXPECT_NE(error, kUntouched) << "a failure left the error field alone";
        EXPECT_NE(error, TSC_ERROR_NONE) << "a failure without a code";
        return error;
    }
    UINT Commands()
    {
        // Tests compare two of these counts for equality with other calls in between, so they rely
        // on the count query sending no command of its own.
        UINT count = 0;
        EXPECT_TRUE(Ok(TSC_GetCommandCount(h, &count, E())));
        return count;
    }

    TSC_HANDLE h = NULL;
    int error = kUntouched;
    char appKey[64] = {};
};

// Uses a demo handle in both builds and stands outside the fixture, because it needs the handle
// before it is opened.
TEST(DemoLifeCycle, SearchEndsWithTheDemoErrorAndOpeningShows)
{
    int e = kUntouched;
    TSC_HANDLE h = TSC_CreateHandle(TRUE, &e);
    ASSERT_NE(h, nullptr);
    char serial[32] = {};
    EXPECT_EQ(TSC_FindFirstDevice(h, serial, sizeof(serial), &e), TRUE);
    EXPECT_EQ(TSC_FindNextDevice(h, serial, sizeof(serial), &e), FALSE);
    // The end of the search shows as the demo's own error number, and the text built from it is
    // compared whole, with its line feed.
    EXPECT_EQ(e, 9200);
    char text[128];
    EXPECT_TRUE(TSC_BuildErrorText(h, e, text, sizeof(text)));
    EXPECT_STREQ(text, "TSCAPI: DEMO INTERNAL ERROR: error number not set.\n");

    // 7 is neither TRUE nor FALSE, so a getter that writes nothing is caught. The same mark serves
    // in the tests below.
    BOOL open = 7;
    EXPECT_EQ(TSC_IsDeviceOpen(h, &open, &e), TRUE);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(TSC_OpenDevice(h, "Demo", TRUE, &e), TRUE);
    EXPECT_EQ(TSC_IsDeviceOpen(h, &open, &e), TRUE);
    EXPECT_EQ(open, 1);
    TSC_DestroyHandle(h);
}

// Nothing is set beforehand: the limits of plus and minus 1e-7 follow from the defaults and the
// headstage on channel 0 alone.
TEST_P(EndToEnd, DefaultsGiveTheHoldingRangeOfTheHeadstage)
{
    TSC_Range range = {};
    ASSERT_TRUE(Ok(TSC_GetHoldingRange(h, &range, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_DOUBLE_EQ(range.dMin, -1e-7);
    EXPECT_DOUBLE_EQ(range.dMax, 1e-7);
}

TEST_P(EndToEnd, HoldingRoundTrip)
{
    // The count is taken after the setup, whose own commands would otherwise blur the two expected
    // here. Enabling sends the level once, and setting the level sends it again.
    UINT before = Commands();
    ASSERT_TRUE(Ok(TSC_SetHoldingEnable(h, TRUE, 0, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_SetHoldingLevel(h, 5e-8, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(Commands(), before + 2) << "the live level at 0, then at 16000";

    double level = 0;
    before = Commands();
    ASSERT_TRUE(Ok(TSC_GetHoldingLevel(h, &level, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_DOUBLE_EQ(level, 5e-8);
    EXPECT_EQ(Commands(), before) << "a cached value is not asked for";

    // With the cache off the same getter must ask the amplifier, which costs exactly one command.
    ASSERT_TRUE(Ok(TSC_SetCacheEnable(h, FALSE, E())));
    level = 0;
    before = Commands();
    ASSERT_TRUE(Ok(TSC_GetHoldingLevel(h, &level, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(Commands(), before + 1);
    // 16000 counts stand for 5e-8, so one count is 3.125e-12. The tolerance of 1e-15 is far below
    // that, and a level off by a single count fails.
    EXPECT_NEAR(level, 5e-8, 1e-15) << "the amplifier's 16000, converted back";

    BOOL enabled = 7;
    ASSERT_TRUE(Ok(TSC_GetHoldingEnable(h, &enabled, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(enabled, 1);
}

TEST_P(EndToEnd, Headstages)
{
    // The types 2, 3, 2, 4 are those the simulated amplifier is scripted with, in the order main
    // inputs of both channels, then auxiliary inputs.
    const struct
    {
        UINT channel;
        BOOL aux;
        UINT type;
    } inputs[] = {{0, FALSE, 2}, {1, FALSE, 3}, {0, TRUE, 2}, {1, TRUE, 4}};
    for (const auto& input : inputs) {
        UINT type = 99;
        BOOL present = 7;
        EXPECT_TRUE(Ok(TSC_GetHeadstageType(h, &type, input.channel, input.aux, E())));
        EXPECT_EQ(type, input.type) << input.channel << (input.aux ? " aux" : " main");
        EXPECT_TRUE(Ok(TSC_IsHeadstagePresent(h, &present, input.channel, input.aux, E())));
        EXPECT_EQ(present, 1);
    }
    double rf = 0, ci = 0;
    EXPECT_TRUE(Ok(TSC_GetRf(h, &rf, 1, FALSE, E())));
    // Channel 1 carries type 3 on its main input, and 1e8 is the value expected for it; the check
    // of Ci below is on channel 0.
    EXPECT_DOUBLE_EQ(rf, 1e8);
    EXPECT_TRUE(Ok(TSC_GetCi(h, &ci, 0, E())));
    EXPECT_DOUBLE_EQ(ci, 1e-11);

    // The custom headstage values are kept as given.
    ASSERT_TRUE(Ok(TSC_SetCustomHeadstageValues(h, 2e9, 3e-12, 5, 1, E())));
    BOOL enabled = 7;
    EXPECT_TRUE(Ok(TSC_GetCustomHeadstageValues(h, &rf, &ci, &enabled, 1, E())));
    EXPECT_DOUBLE_EQ(rf, 2e9);
    EXPECT_DOUBLE_EQ(ci, 3e-12);
    // The enable went in as 5 and must come back as 1: any nonzero value counts as on and is read
    // as TRUE.
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(Ok(TSC_CalibrateHeadstageProperties(h, 1, E())));
}

TEST_P(EndToEnd, ModeChange)
{
    UINT mode = 99;
    ASSERT_TRUE(Ok(TSC_SetMode(h, 0, TSC_MODE_DSEVC, E())));
    ASSERT_TRUE(Ok(TSC_GetMode(h, 0, &mode, E())));
    EXPECT_EQ(mode, UINT(TSC_MODE_DSEVC));

    // Two-electrode clamp takes channel 1 out of its own mode.
    ASSERT_TRUE(Ok(TSC_SetMode(h, 1, TSC_MODE_TEVC, E())));
    ASSERT_TRUE(Ok(TSC_GetMode(h, 1, &mode, E())));
    EXPECT_EQ(mode, UINT(TSC_MODE_TEVC));
    // Channels count from 0 here. Index 0 was put into DSEVC above, and setting index 1 to TEVC
    // must have moved it to IZERO without a call of its own.
    ASSERT_TRUE(Ok(TSC_GetMode(h, 0, &mode, E())));
    EXPECT_EQ(mode, UINT(TSC_MODE_IZERO));

    TSC_PropertyRules rules;
    // The fill pattern makes a member the call leaves unwritten differ from both TRUE and FALSE.
    memset(&rules, 0x5A, sizeof(rules));
    ASSERT_TRUE(Ok(TSC_GetPropertyRules(h, &rules, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(rules.bMode, TRUE);
}

// The threshold calls take a channel and no mode, so the same checks must hold for both pairs of
// modes, including the one where TEVC ties the channels together.
TEST_P(EndToEnd, AutomaticSwitchingBelongsToTheChannelWhateverTheModes)
{
    const UINT modes[][2] = {{TSC_MODE_ICLAMP, TSC_MODE_ICLAMP}, {TSC_MODE_IZERO, TSC_MODE_TEVC}};
    for (const auto& pair : modes) {
        ASSERT_TRUE(Ok(TSC_SetMode(h, 0, pair[0], E())));
        ASSERT_TRUE(Ok(TSC_SetMode(h, 1, pair[1], E())));
        // Channel 0's threshold is read before channel 1 is changed, to serve as the reference for
        // the check that the change stayed on its own channel.
        double first = 0, second = 0;
        ASSERT_TRUE(Ok(TSC_GetAutoThreshold(h, &first, 0, E())));
        ASSERT_TRUE(Ok(TSC_SetAutoThreshold(h, 0.05, 1, E())));
        ASSERT_TRUE(Ok(TSC_GetAutoThreshold(h, &second, 1, E())));
        EXPECT_DOUBLE_EQ(second, 0.05);
        double unchanged = 0;
        ASSERT_TRUE(Ok(TSC_GetAutoThreshold(h, &unchanged, 0, E())));
        EXPECT_DOUBLE_EQ(unchanged, first);
        // Back to another value, so the next pair of modes sends again.
        ASSERT_TRUE(Ok(TSC_SetAutoThreshold(h, first, 1, E())));
    }
    TSC_Range range = {};
    EXPECT_TRUE(Ok(TSC_GetAutoThresholdRange(h, &range, 1, E())));
    EXPECT_LT(range.dMin, range.dMax);
}

// Table calls work in two steps: with NULL for the table they give the number of entries, and with
// a buffer they fill it. The caller must size the buffer by the first answer.
TEST_P(EndToEnd, Tables)
{
    UINT count = 0;
    ASSERT_TRUE(Ok(TSC_GetPulseDurationTable(h, NULL, &count, 0, TSC_MODE_ICLAMP, E())));
    ASSERT_EQ(count, 12u);
    double durations[12] = {};
    // With a buffer given, the count is not written: 4711 goes in and must still be there
    // afterwards.
    UINT untouched = 4711;
    ASSERT_TRUE(Ok(TSC_GetPulseDurationTable(h, durations, &untouched, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(untouched, 4711u);
    EXPECT_DOUBLE_EQ(durations[0], 0.0001);
    EXPECT_DOUBLE_EQ(durations[11], 0.5);

    // The frequency range is the inverted period range, whatever the ignored second argument.
    TSC_Range first = {}, second = {};
    ASSERT_TRUE(Ok(TSC_GetTestSignalFreqRange(h, &first, 0, 0, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_GetTestSignalFreqRange(h, &second, 0xFFFFFFFF, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_GT(first.dMin, 0.0);
    // The comparison of all bytes takes in every field of the range, not just the two limits in
    // physical units.
    EXPECT_EQ(memcmp(&first, &second, sizeof(first)), 0);

    // The count is set back to 0 before each query, so a number left by the table before cannot
    // pass for the answer.
    count = 0;
    ASSERT_TRUE(Ok(TSC_GetLoopLagTable(h, NULL, &count, 0, TSC_MODE_DSEVC, E())));
    EXPECT_EQ(count, 128u);
    count = 0;
    ASSERT_TRUE(Ok(TSC_GetScaledOutputLPFTable(h, NULL, &count, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(count, 59u);
}

TEST_P(EndToEnd, Actions)
{
    // The actions below name ICLAMP, so the channel is put into that mode first.
    ASSERT_TRUE(Ok(TSC_SetMode(h, 0, TSC_MODE_ICLAMP, E())));
    // The pulse and the buzz take as long as they last: the default 10 ms.
    double duration = 0;
    ASSERT_TRUE(Ok(TSC_GetPulseDuration(h, &duration, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_DOUBLE_EQ(duration, 0.01);
    EXPECT_TRUE(Ok(TSC_Pulse(h, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_TRUE(Ok(TSC_Buzz(h, 0, TSC_MODE_ICLAMP, E())));

    double offset = 0;
    ASSERT_TRUE(Ok(TSC_AutoPipetteOffset(h, 0, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_GetPipetteOffset(h, &offset, 0, TSC_MODE_ICLAMP, E())));
    // The bounds are wide enough for either amplifier; only the place of the offset is checked,
    // not an exact value.
    EXPECT_GE(offset, 0.01);
    EXPECT_LE(offset, 0.06);
    BOOL locked = 7;
    ASSERT_TRUE(Ok(TSC_GetPipetteOffsetLock(h, &locked, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(locked, 1);
    // A successful automatic offset locks itself, as read just above, so a second run is refused
    // with the lock's own code until someone unlocks it.
    EXPECT_EQ(Fails(TSC_AutoPipetteOffset(h, 0, TSC_MODE_ICLAMP, E())),
              TSC_ERROR_PIPETTE_OFFSET_LOCKED);

    EXPECT_TRUE(Ok(TSC_AutoBridge(h, 0, TSC_MODE_ICLAMP, E())));

    // Counted right before the call, so the one command expected is the clearing itself.
    UINT before = Commands();
    EXPECT_TRUE(Ok(TSC_ClearElectrode(h, FALSE, 2, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(Commands(), before + 1) << "<I0C0>";
}

// The gain and filter belong to the pair of output and signal. The test gives the first signal 50
// and 100000, moves to a second signal, and expects the first pair of values to be kept in the
// cache and to return with the signal.
TEST_P(EndToEnd, ScaledOutputs)
{
    const UINT mode = TSC_MODE_ICLAMP;
    ASSERT_TRUE(Ok(TSC_SetMode(h, 0, mode, E())));
    ASSERT_TRUE(Ok(TSC_SetMode(h, 1, mode, E())));
    UINT oldSignal = 99;
    ASSERT_TRUE(Ok(TSC_GetScaledOutputSignal(h, &oldSignal, 0, mode, E())));
    ASSERT_TRUE(Ok(TSC_SetScaledOutputGain(h, 50, 0, mode, E())));
    ASSERT_TRUE(Ok(TSC_SetScaledOutputLPF(h, 100000, 0, mode, E())));
    double gain = 0, lpf = 0;
    ASSERT_TRUE(Ok(TSC_GetScaledOutputGain(h, &gain, 0, mode, E())));
    ASSERT_TRUE(Ok(TSC_GetScaledOutputLPF(h, &lpf, 0, mode, E())));
    EXPECT_DOUBLE_EQ(gain, 50);
    EXPECT_DOUBLE_EQ(lpf, 100000);

    // Changing the signal files the old signal's settings in the output's cache.
    UINT newSignal = oldSignal == 3 ? 2 : 3;
    // The new signal differs from the old one in either case: 3 turns to 2, anything else to 3.
    // Without a real change there would be nothing to file.
    ASSERT_TRUE(Ok(TSC_SetScaledOutputSignal(h, newSignal, 0, mode, E())));
    UINT signal = 99;
    ASSERT_TRUE(Ok(TSC_GetScaledOutputSignal(h, &signal, 0, mode, E())));
    EXPECT_EQ(signal, newSignal);
    TSC_ScaledOutputCacheEntry entry;
    // Filled with a pattern so that an entry the call does not write cannot look like one in use.
    memset(&entry, 0x5A, sizeof(entry));
    ASSERT_TRUE(Ok(TSC_GetScaledOutputCacheSettings(h, &entry, oldSignal, 0, mode, E())));
    EXPECT_EQ(entry.bInUse, TRUE);
    EXPECT_DOUBLE_EQ(entry.dGain, 50);
    EXPECT_DOUBLE_EQ(entry.dLPF, 100000);

    // Back to the old signal: its settings come back with it.
    ASSERT_TRUE(Ok(TSC_SetScaledOutputGain(h, 2, 0, mode, E())));
    // The gain of 2 set just before belongs to the new signal. Reading 50 after the switch shows
    // that it did not spill over to the old one.
    ASSERT_TRUE(Ok(TSC_SetScaledOutputSignal(h, oldSignal, 0, mode, E())));
    ASSERT_TRUE(Ok(TSC_GetScaledOutputGain(h, &gain, 0, mode, E())));
    EXPECT_DOUBLE_EQ(gain, 50);

    // Every headstage input is occupied; the flags are the same for both outputs
    // and every mode.
    for (UINT output = 0; output < 2; ++output) {
        for (UINT m = 0; m < TSC_MODE_COUNT; ++m) {
            TSC_SignalInfo table[TSC_SIGNAL_COUNT];
            // The caller supplies the table with its fixed columns already in it, and the call
            // fills in availability only. Starting from the library's own table lets the index
            // check below notice any other write.
            memcpy(table, TSC_SignalTable, sizeof(table));
            ASSERT_TRUE(Ok(TSC_GetScaledOutputSignalTable(h, table, output, m, E())));
            for (int s = 0; s < TSC_SIGNAL_COUNT; ++s) {
                // Available are three blocks of four, 0 to 3, 6 to 9 and 12 to 15. Signals 4, 5,
                // 10, 11 and those from 16 up stay unavailable even with every headstage
                // connected.
                BOOL expected = (s <= 3) || (s >= 6 && s <= 9) || (s >= 12 && s <= 15);
                EXPECT_EQ(table[s].bAvailable, expected) << "signal " << s;
                EXPECT_EQ(table[s].nIndex, s) << "only the flags are written";
            }
        }
    }

    double scale = 0;
    EXPECT_TRUE(Ok(TSC_GetSignalScaleFactor(h, &scale, 12, E())));
    EXPECT_DOUBLE_EQ(scale, 50.0);
    UINT entries = 0;
    // Asked for output 1, while the gains above were set on output 0.
    EXPECT_TRUE(Ok(TSC_GetScaledOutputGainTable(h, NULL, &entries, 1, mode, E())));
    EXPECT_EQ(entries, 11u);
}

TEST_P(EndToEnd, Meters)
{
    TSC_MeterData data;
    // Every byte starts as 0x5A, so a flag the call skips reads as 0x5A5A5A5A and fails the check
    // for 0 or 1.
    memset(&data, 0x5A, sizeof(data));
    ASSERT_TRUE(Ok(TSC_AcquireMeterData(h, &data, E())));
    EXPECT_EQ(data.bHeadstage1, 1);
    EXPECT_EQ(data.bHeadstage2, 1);
    // Walks from bOverload to the end of the structure as one run of BOOLs. This holds only while
    // everything from that member on is a BOOL, so a member of another type added after it would
    // break the loop.
    const BOOL* flags = data.bOverload;
    for (size_t i = 0; i < (sizeof(data) - offsetof(TSC_MeterData, bOverload)) / sizeof(BOOL); ++i)
        EXPECT_TRUE(flags[i] == 0 || flags[i] == 1) << "flag " << i << " left unwritten";
    for (double value : data.dValue)
        EXPECT_TRUE(isfinite(value));

    for (UINT meter = 0; meter < TSC_METER_COUNT; ++meter) {
        // The signal read in IZERO is the reference for the other modes: a meter has one signal,
        // whatever mode the getter is given.
        UINT first = 99;
        ASSERT_TRUE(Ok(TSC_GetMeterSignal(h, meter, &first, TSC_MODE_IZERO, E())));
        for (UINT mode = 1; mode < TSC_MODE_COUNT; ++mode) {
            UINT signal = 99;
            ASSERT_TRUE(Ok(TSC_GetMeterSignal(h, meter, &signal, mode, E())));
            EXPECT_EQ(signal, first) << "meter " << meter << ", mode " << mode;
        }
    }
    BOOL attenuated = 7;
    // 9 goes in as the enable and must be read back as 1.
    ASSERT_TRUE(Ok(TSC_SetMeterAttenuatorEnable(h, 2, 9, E())));
    ASSERT_TRUE(Ok(TSC_GetMeterAttenuatorEnable(h, 2, &attenuated, E())));
    EXPECT_EQ(attenuated, 1);
}

// The audio signal in the shape of the device-wide choices.
BOOL WINAPI SetAudioSignalOfChannel2(TSC_HANDLE h, UINT signal, int* e)
{
    return TSC_SetAudioSignal(h, signal, 1, TSC_MODE_ICLAMP, e);
}
// Fixes the channel index 1 and the mode, so that the pair has the signatures the table below asks
// for.
BOOL WINAPI GetAudioSignalOfChannel2(TSC_HANDLE h, UINT* signal, int* e)
{
    return TSC_GetAudioSignal(h, signal, 1, TSC_MODE_ICLAMP, e);
}

TEST_P(EndToEnd, AudioScopeAndSyncRoundTrips)
{
    // Setters and getters of the same shape, run through one loop. Each value is written and then
    // read back through the matching getter.
    const struct
    {
        const char* name;
        BOOL(WINAPI* set)(TSC_HANDLE h, UINT value, int* e);
        BOOL(WINAPI* get)(TSC_HANDLE h, UINT* value, int* e);
        UINT value;
    } choices[] = {
        {"audio gain", TSC_SetAudioGain, TSC_GetAudioGain, 100},
        {"audio mode", TSC_SetAudioMode, TSC_GetAudioMode, 1},
        {"scope mode", TSC_SetScopeMode, TSC_GetScopeMode, 1},
        {"sync output", TSC_SetSyncOutput, TSC_GetSyncOutput, 1},
        {"automatic sync output", TSC_SetAutoSyncOutput, TSC_GetAutoSyncOutput, 0},
        {"audio signal of channel 2", SetAudioSignalOfChannel2, GetAudioSignalOfChannel2, 2},
    };
    for (const auto& c : choices) {
        // Starts at a number no row uses, so a getter that reports success without writing fails
        // the comparison.
        UINT value = 4711;
        EXPECT_TRUE(Ok(c.set(h, c.value, E()))) << c.name;
        EXPECT_TRUE(Ok(c.get(h, &value, E()))) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    BOOL enabled = 7;
    // 3 is accepted as on and comes back as 1.
    EXPECT_TRUE(Ok(TSC_SetAudioEnable(h, 3, E())));
    EXPECT_TRUE(Ok(TSC_GetAudioEnable(h, &enabled, E())));
    EXPECT_EQ(enabled, 1);
    TSC_Range range = {};
    EXPECT_TRUE(Ok(TSC_GetAudioGainRange(h, &range, E())));
    // The gain's range ends at 4095, the largest number 12 bits can hold.
    EXPECT_EQ(range.nDacMax, 4095);
}

TEST_P(EndToEnd, DeviceInformation)
{
    char text[32];
    const AmplifierUnderTest& amplifier = GetParam();
    EXPECT_TRUE(Ok(TSC_GetSerialNumber(h, text, sizeof(text), E())));
    EXPECT_STREQ(text, amplifier.serial);
    EXPECT_TRUE(Ok(TSC_GetDeviceName(h, text, sizeof(text), E())));
    EXPECT_STREQ(text, amplifier.deviceName);
    // The demo answers "Demo" to both the name and the firmware query. Without this the name left
    // in the buffer would pass for a version the call never wrote.
    strcpy(text, "untouched");
    // NULL for the first of the two texts is allowed and asks for the other one alone.
    EXPECT_TRUE(Ok(TSC_GetFirmwareVersion(h, NULL, text, sizeof(text), E())));
    EXPECT_STREQ(text, amplifier.firmware);
    // Cut to the buffer.
    char two[4] = {'#', '#', '#', '#'};
    // The call gets the middle two of four bytes, room for one character and the terminator. The
    // marks on either side show any write outside them: the demo must give '#', 'D', NUL, '#'.
    EXPECT_TRUE(Ok(TSC_GetSerialNumber(h, two + 1, 2, E())));
    // The tail is built with an explicit length, since its leading NUL would otherwise end it at
    // once.
    EXPECT_EQ(std::string(two, 4), std::string("#") + amplifier.serial[0] + std::string("\0#", 2));

    BOOL flag = 7;
    EXPECT_TRUE(Ok(TSC_IsDemo(h, &flag, E())));
    EXPECT_EQ(flag, amplifier.demo ? 1 : 0);
    flag = 7;
    EXPECT_TRUE(Ok(TSC_IsDeviceOpen(h, &flag, E())));
    EXPECT_EQ(flag, 1);
    // Starts below zero, so the check also fails when nothing is written.
    double mean = -1;
    EXPECT_TRUE(Ok(TSC_GetMeanCommandTime(h, &mean, E())));
    EXPECT_GE(mean, 0.0);
}

// With access switched off, the values set are still kept and read back, but the command count
// stands still.
TEST_P(EndToEnd, WithoutHardwareAccessSettersOnlyRemember)
{
    ASSERT_TRUE(Ok(TSC_SetHardwareAccessEnable(h, FALSE, E())));
    UINT before = Commands();
    ASSERT_TRUE(Ok(TSC_SetSyncOutput(h, 2, E())));
    ASSERT_TRUE(Ok(TSC_SetHoldingLevel(h, 2e-8, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_EQ(Commands(), before);
    UINT sync = 0;
    double level = 0;
    ASSERT_TRUE(Ok(TSC_GetSyncOutput(h, &sync, E())));
    ASSERT_TRUE(Ok(TSC_GetHoldingLevel(h, &level, 0, TSC_MODE_ICLAMP, E())));
    // Both values differ from those a caller would find if the setters had done nothing but return
    // TRUE.
    EXPECT_EQ(sync, 2u);
    EXPECT_DOUBLE_EQ(level, 2e-8);
}

TEST_P(EndToEnd, SettingsFileRoundTrip)
{
    char folder[MAX_PATH];
    ASSERT_NE(GetTempPathA(sizeof(folder), folder), 0u);
    // The name is built from the run's own key, so runs side by side do not write the same file.
    std::string path = std::string(folder) + appKey + ".ccf";

    ASSERT_TRUE(Ok(TSC_SetScaledOutputGain(h, 20, 1, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_SetHoldingLevel(h, 3e-8, 0, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_SaveProperties(h, path.c_str(), appKey, TRUE, E())));

    // Other values are set after the save. Without them the final checks would pass even if the
    // load changed nothing.
    ASSERT_TRUE(Ok(TSC_SetScaledOutputGain(h, 5, 1, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_SetHoldingLevel(h, -1e-8, 0, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_LoadProperties(h, path.c_str(), appKey, TRUE, E())));
    // The file has done its work once loaded: the checks below read from the handle.
    DeleteFileA(path.c_str());

    double gain = 0, level = 0;
    ASSERT_TRUE(Ok(TSC_GetScaledOutputGain(h, &gain, 1, TSC_MODE_ICLAMP, E())));
    ASSERT_TRUE(Ok(TSC_GetHoldingLevel(h, &level, 0, TSC_MODE_ICLAMP, E())));
    EXPECT_DOUBLE_EQ(gain, 20);
    // The tolerance is relative, 3e-14 here, and leaves room for rounding on the way through the
    // file. It is still about a hundred times finer than one count of the level.
    EXPECT_NEAR(level, 3e-8, 3e-8 * 1e-6);
}

TEST_P(EndToEnd, CallerValuesOutsideTheInterfaceAreRefused)
{
    // The two channels are 0 and 1, so 2 is the first index outside.
    EXPECT_EQ(Fails(TSC_SetMode(h, 2, TSC_MODE_ICLAMP, E())), TSC_ERROR_INVALID_CHANNEL);
    EXPECT_EQ(Fails(TSC_SetScaledOutputSignal(h, 30, 0, TSC_MODE_ICLAMP, E())),
              TSC_ERROR_INVALID_SIGNAL);
    TSC_ScaledOutputCacheEntry entry;
    EXPECT_EQ(Fails(TSC_GetScaledOutputCacheSettings(h, &entry, 18, 0, TSC_MODE_ICLAMP, E())),
              TSC_ERROR_INVALID_SIGNAL);

    // The refusal must come before anything is sent, so the count around the call with mode 6 may
    // not move.
    UINT before = Commands();
    EXPECT_EQ(Fails(TSC_SetHoldingLevel(h, 1e-8, 0, 6, E())), TSC_ERROR_INVALID_MODE);
    EXPECT_EQ(Commands(), before);
}

INSTANTIATE_TEST_SUITE_P(, EndToEnd, ::testing::ValuesIn(kAmplifiers),
                         [](const ::testing::TestParamInfo<AmplifierUnderTest>& info) {
                             // The framework allows only letters, digits and underscores in these
                             // names. That is why the amplifier has a name beside its serial
                             // number, whose hyphen in "417A-0001" would not be accepted.
                             return std::string(info.param.name);
                         });

}  // namespace
