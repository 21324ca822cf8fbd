// Rules every export that works on a handle keeps: the handle check, the error field written on
// failure only, BOOL results of exactly 0 or 1. Called through the DLL as a program calls them.
#include <gtest/gtest.h>
#include <string.h>

#include "TscApi.h"

namespace {

// Room for every kind of answer an export can give.
struct Answers
{
    // The open-device loop picks the calls to check by looking for "&o.flag" in their text, so
    // renaming this field without changing that search would silently drop the 0-or-1 check.
    BOOL flag;
    UINT number;
    double value;
    // The version and CRC calls pass this buffer for both of their texts. Their content is
    // therefore never compared, only the result, the error field and whether anything was written.
    char text[64];
    TSC_Range range;
    TSC_PropertyRules rules;
    TSC_MeterData meters;
    // The signal table call takes no length, so the array has the full TSC_SIGNAL_COUNT entries.
    TSC_SignalInfo signals[TSC_SIGNAL_COUNT];
    TSC_ScaledOutputCacheEntry entry;
};

// Pairs a call with its own source text. The text names the call in a failure message and also
// lets a test leave out or pick out calls with strstr, so it has to stay the literal spelling of
// the call.
struct ExportCall
{
    const char* text;
    // A plain function pointer is enough because the lambdas capture nothing: handle, error field
    // and answers all come in as parameters. That lets one table serve a NULL handle as well as an
    // open one.
    BOOL (*call)(TSC_HANDLE h, int* e, Answers& o);
};

// The expression must use the names h, e and o, which are the lambda's parameters. Its commas sit
// inside the call's parentheses, so the macro still sees one argument. Since o is a reference to
// the whole struct, sizeof(o.text) is the array's 64 and not the size of a pointer. The cast to
// void keeps calls that give no answer from warning about an unused parameter.
#define CALL(expression) \
    {#expression, [](TSC_HANDLE h, int* e, Answers& o) -> BOOL { (void)o; return expression; }}

// One call of each export that takes a handle and an error field, in the header's order, on
// channel 0 (meter, output) in ICLAMP.
const ExportCall kEveryExport[] = {
    CALL(TSC_FindFirstDevice(h, o.text, sizeof(o.text), e)),
    CALL(TSC_FindNextDevice(h, o.text, sizeof(o.text), e)),
    CALL(TSC_OpenDevice(h, "Demo", TRUE, e)),
    CALL(TSC_CloseDevice(h, e)),
    CALL(TSC_IsHeadstagePresent(h, &o.flag, 0, TRUE, e)),
    CALL(TSC_GetHeadstageType(h, &o.number, 0, TRUE, e)),
    CALL(TSC_GetRf(h, &o.value, 0, TRUE, e)),
    CALL(TSC_GetCi(h, &o.value, 0, e)),
    CALL(TSC_SetCustomHeadstageValues(h, 1.0, 1.0, TRUE, 0, e)),
    CALL(TSC_GetCustomHeadstageValues(h, &o.value, &o.value, &o.flag, 0, e)),
    CALL(TSC_CalibrateHeadstageProperties(h, 0, e)),
    CALL(TSC_SetMode(h, 0, 1, e)),
    CALL(TSC_GetMode(h, 0, &o.number, e)),
    CALL(TSC_SetAutoEnable(h, TRUE, 0, e)),
    CALL(TSC_GetAutoEnable(h, &o.flag, 0, e)),
    CALL(TSC_SetAutoPolarity(h, 0, 0, e)),
    CALL(TSC_GetAutoPolarity(h, &o.number, 0, e)),
    CALL(TSC_SetAutoSource(h, 0, 0, e)),
    CALL(TSC_GetAutoSource(h, &o.number, 0, e)),
    CALL(TSC_SetAutoThreshold(h, 1.0, 0, e)),
    CALL(TSC_GetAutoThreshold(h, &o.value, 0, e)),
    CALL(TSC_GetAutoThresholdRange(h, &o.range, 0, e)),
    CALL(TSC_SetAutoICReturn(h, 0, 0, e)),
    CALL(TSC_GetAutoICReturn(h, &o.number, 0, e)),
    CALL(TSC_SetAutoICDelay(h, 1.0, 0, e)),
    CALL(TSC_GetAutoICDelay(h, &o.value, 0, e)),
    CALL(TSC_GetAutoICDelayRange(h, &o.range, 0, e)),
    CALL(TSC_SetAutoVCDelay(h, 1.0, 0, e)),
    CALL(TSC_GetAutoVCDelay(h, &o.value, 0, e)),
    CALL(TSC_GetAutoVCDelayRange(h, &o.range, 0, e)),
    CALL(TSC_SetHoldingEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetHoldingEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetHoldingLevel(h, 1.0, 0, 1, e)),
    CALL(TSC_GetHoldingLevel(h, &o.value, 0, 1, e)),
    CALL(TSC_GetHoldingRange(h, &o.range, 0, 1, e)),
    CALL(TSC_SetExtCmdEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetExtCmdEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_GetExtCmdSensit(h, &o.value, 0, 1, e)),
    CALL(TSC_SetTestSignalEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetTestSignalEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetTestSignalAmplitude(h, 1.0, 0, 1, e)),
    CALL(TSC_GetTestSignalAmplitude(h, &o.value, 0, 1, e)),
    CALL(TSC_GetTestSignalAmplitudeRange(h, &o.range, 0, 1, e)),
    CALL(TSC_SetTestSignalFrequency(h, 1.0, 0, 1, e)),
    CALL(TSC_GetTestSignalFrequency(h, &o.value, 0, 1, e)),
    CALL(TSC_GetTestSignalFreqRange(h, &o.range, 0, 0, 1, e)),
    CALL(TSC_Pulse(h, 0, 1, e)),
    CALL(TSC_SetPulseDuration(h, 1.0, 0, 1, e)),
    CALL(TSC_GetPulseDuration(h, &o.value, 0, 1, e)),
    CALL(TSC_GetPulseDurationTable(h, &o.value, &o.number, 0, 1, e)),
    CALL(TSC_SetPulseAmplitude(h, 1.0, 0, 1, e)),
    CALL(TSC_GetPulseAmplitude(h, &o.value, 0, 1, e)),
    CALL(TSC_GetPulseAmplitudeRange(h, &o.range, 0, 1, e)),
    CALL(TSC_Buzz(h, 0, 1, e)),
    CALL(TSC_SetBuzzDuration(h, 1.0, 0, 1, e)),
    CALL(TSC_GetBuzzDuration(h, &o.value, 0, 1, e)),
    CALL(TSC_GetBuzzDurationTable(h, &o.value, &o.number, 0, 1, e)),
    CALL(TSC_AutoPipetteOffset(h, 0, 1, e)),
    CALL(TSC_SetPipetteOffsetLock(h, TRUE, 0, 1, e)),
    CALL(TSC_GetPipetteOffsetLock(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetPipetteOffset(h, 1.0, 0, 1, e)),
    CALL(TSC_GetPipetteOffset(h, &o.value, 0, 1, e)),
    CALL(TSC_GetPipetteOffsetRange(h, &o.range, 0, 1, e)),
    CALL(TSC_SetOscKillerEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetOscKillerEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetOscKillerMethod(h, 0, 0, 1, e)),
    CALL(TSC_GetOscKillerMethod(h, &o.number, 0, 1, e)),
    CALL(TSC_AutoBridge(h, 0, 1, e)),
    CALL(TSC_SetBridgeEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetBridgeEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetBridgeLock(h, TRUE, 0, 1, e)),
    CALL(TSC_GetBridgeLock(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetBridgeLevel(h, 1.0, 0, 1, e)),
    CALL(TSC_GetBridgeLevel(h, &o.value, 0, 1, e)),
    CALL(TSC_GetBridgeRange(h, &o.range, 0, 1, e)),
    CALL(TSC_ClearElectrode(h, TRUE, 0, 0, 1, e)),
    CALL(TSC_SetCapNeutEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetCapNeutEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetCapNeutLevel(h, 1.0, 0, 1, e)),
    CALL(TSC_GetCapNeutLevel(h, &o.value, 0, 1, e)),
    CALL(TSC_GetCapNeutRange(h, &o.range, 0, 1, e)),
    CALL(TSC_SetTrackEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetTrackEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetTrackLevel(h, 1.0, 0, 1, e)),
    CALL(TSC_GetTrackLevel(h, &o.value, 0, 1, e)),
    CALL(TSC_GetTrackLevelRange(h, &o.range, 0, 1, e)),
    CALL(TSC_SetTrackSpeed(h, 1.0, 0, 1, e)),
    CALL(TSC_GetTrackSpeed(h, &o.value, 0, 1, e)),
    CALL(TSC_GetTrackSpeedTable(h, &o.value, &o.number, 0, 1, e)),
    CALL(TSC_SetSamplePeriod(h, 1.0, 0, 1, e)),
    CALL(TSC_GetSamplePeriod(h, &o.value, 0, 1, e)),
    CALL(TSC_GetSamplePeriodRange(h, &o.range, 0, 1, e)),
    CALL(TSC_SetLoopGain(h, 1.0, 0, 1, e)),
    CALL(TSC_GetLoopGain(h, &o.value, 0, 1, e)),
    CALL(TSC_GetLoopGainRange(h, &o.range, 0, 1, e)),
    CALL(TSC_SetLoopLag(h, 1.0, 0, 1, e)),
    CALL(TSC_GetLoopLag(h, &o.value, 0, 1, e)),
    CALL(TSC_GetLoopLagTable(h, &o.value, &o.number, 0, 1, e)),
    CALL(TSC_SetDCRestoreEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetDCRestoreEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetAudioSignal(h, 0, 0, 1, e)),
    CALL(TSC_GetAudioSignal(h, &o.number, 0, 1, e)),
    CALL(TSC_GetSerialNumber(h, o.text, sizeof(o.text), e)),
    CALL(TSC_IsDeviceOpen(h, &o.flag, e)),
    CALL(TSC_IsDemo(h, &o.flag, e)),
    CALL(TSC_GetCommandCount(h, &o.number, e)),
    CALL(TSC_GetMeanCommandTime(h, &o.value, e)),
    CALL(TSC_Reset(h, e)),
    CALL(TSC_GetPropertyRules(h, &o.rules, 0, 1, e)),
    CALL(TSC_LoadProperties(h, "Demo", "Demo", TRUE, e)),
    CALL(TSC_SaveProperties(h, "Demo", "Demo", TRUE, e)),
    CALL(TSC_SetCacheEnable(h, TRUE, e)),
    CALL(TSC_SetHardwareAccessEnable(h, TRUE, e)),
    CALL(TSC_SetSyncOutput(h, 0, e)),
    CALL(TSC_GetSyncOutput(h, &o.number, e)),
    CALL(TSC_SetAutoSyncOutput(h, 0, e)),
    CALL(TSC_GetAutoSyncOutput(h, &o.number, e)),
    CALL(TSC_GetFirmwareVersion(h, o.text, o.text, sizeof(o.text), e)),
    CALL(TSC_GetDeviceName(h, o.text, sizeof(o.text), e)),
    CALL(TSC_GetManufactureDate(h, o.text, sizeof(o.text), e)),
    CALL(TSC_SetMeterSignal(h, 0, 0, 1, e)),
    CALL(TSC_GetMeterSignal(h, 0, &o.number, 1, e)),
    CALL(TSC_AcquireMeterData(h, &o.meters, e)),
    CALL(TSC_SetMeterAttenuatorEnable(h, 0, TRUE, e)),
    CALL(TSC_GetMeterAttenuatorEnable(h, 0, &o.flag, e)),
    CALL(TSC_SetScaledOutputSignal(h, 0, 0, 1, e)),
    CALL(TSC_GetScaledOutputSignal(h, &o.number, 0, 1, e)),
    CALL(TSC_GetScaledOutputSignalTable(h, o.signals, 0, 1, e)),
    CALL(TSC_SetScaledOutputGain(h, 1.0, 0, 1, e)),
    CALL(TSC_GetScaledOutputGain(h, &o.value, 0, 1, e)),
    CALL(TSC_GetScaledOutputGainTable(h, &o.value, &o.number, 0, 1, e)),
    CALL(TSC_SetScaledOutputLPFType(h, 0, 0, 1, e)),
    CALL(TSC_GetScaledOutputLPFType(h, &o.number, 0, 1, e)),
    CALL(TSC_SetScaledOutputLPF(h, 1.0, 0, 1, e)),
    CALL(TSC_GetScaledOutputLPF(h, &o.value, 0, 1, e)),
    CALL(TSC_GetScaledOutputLPFTable(h, &o.value, &o.number, 0, 1, e)),
    CALL(TSC_SetScaledOutputHPF(h, 1.0, 0, 1, e)),
    CALL(TSC_GetScaledOutputHPF(h, &o.value, 0, 1, e)),
    CALL(TSC_GetScaledOutputHPFTable(h, &o.value, &o.number, 0, 1, e)),
    CALL(TSC_AutoScaledOutputZero(h, 0, 1, e)),
    CALL(TSC_SetScaledOutputZeroEnable(h, TRUE, 0, 1, e)),
    CALL(TSC_GetScaledOutputZeroEnable(h, &o.flag, 0, 1, e)),
    CALL(TSC_SetScaledOutputZeroLevel(h, 1.0, 0, 1, e)),
    CALL(TSC_GetScaledOutputZeroLevel(h, &o.value, 0, 1, e)),
    CALL(TSC_GetScaledOutputZeroRange(h, &o.range, 0, 1, e)),
    CALL(TSC_GetScaledOutputCacheSettings(h, &o.entry, 0, 0, 1, e)),
    CALL(TSC_GetSignalScaleFactor(h, &o.value, 0, e)),
    CALL(TSC_SetAudioEnable(h, TRUE, e)),
    CALL(TSC_GetAudioEnable(h, &o.flag, e)),
    CALL(TSC_SetAudioGain(h, 0, e)),
    CALL(TSC_GetAudioGain(h, &o.number, e)),
    CALL(TSC_GetAudioGainRange(h, &o.range, e)),
    CALL(TSC_SetAudioMode(h, 1, e)),
    CALL(TSC_GetAudioMode(h, &o.number, e)),
    CALL(TSC_SetScopeMode(h, 1, e)),
    CALL(TSC_GetScopeMode(h, &o.number, e)),
    CALL(TSC_EraseFirmware(h, e)),
    CALL(TSC_WriteFirmware(h, "Demo", "Demo", e)),
    CALL(TSC_GetFirmwareCRC(h, o.text, o.text, sizeof(o.text), e)),
};

#undef CALL

// Start value of the error field, which shows whether a call wrote to it. It must differ from
// every TSC_ERROR code, or a written code would pass for an untouched field.
const int kUntouched = -4711;

// Each call gets otherwise ordinary arguments, so the missing handle has to be noticed before any
// answer is stored. No device is needed, which is why this test does without the fixture.
TEST(ExportRules, EveryExportRefusesNoHandle)
{
    // Ties the table to a fixed size, so a lost entry is noticed. Adding or removing an export
    // means changing this number too.
    EXPECT_EQ(sizeof(kEveryExport) / sizeof(kEveryExport[0]), 159u);
    for (const ExportCall& c : kEveryExport) {
        Answers o;
        // A non-zero pattern makes a stray 0, 1 or empty text visible; in zeroed memory a written
        // FALSE would go unseen.
        memset(&o, 0x5A, sizeof(o));
        const Answers before = o;
        int e = kUntouched;
        EXPECT_EQ(c.call(NULL, &e, o), FALSE) << c.text;
        EXPECT_EQ(e, TSC_ERROR_INVALID_HANDLE) << c.text;
        // Compares the whole struct at once, so a write through any of the answer pointers is
        // caught, whichever field the call was given.
        EXPECT_EQ(memcmp(&o, &before, sizeof(o)), 0) << c.text << " wrote an answer";
        // Without an error field the refusal is silent.
        EXPECT_EQ(c.call(NULL, NULL, o), FALSE) << c.text;
    }
}

// Gives each test a new handle with the "Demo" device open on it, so settings made by one test are
// not carried to the next through the handle.
class OpenDemo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = TSC_CreateHandle(TRUE, NULL);
        // A fatal failure here leaves SetUp at once, and the test body is then not run. The open
        // below therefore never gets a NULL handle.
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(TSC_OpenDevice(h, "Demo", TRUE, NULL));
    }
    // Runs after a failed assertion in the test as well, so the handle is given back on that path
    // too.
    void TearDown() override { TSC_DestroyHandle(h); }

    // Starts as NULL because TearDown also runs when SetUp fails, and must then not read an
    // indeterminate value.
    TSC_HANDLE h = NULL;
};

// Does not fix which calls succeed on the demo device, only that result and error field agree. A
// call may go from failing to succeeding without breaking this test.
TEST_F(OpenDemo, EveryFailureBringsACodeAndEverySuccessLeavesTheErrorField)
{
    // All calls share one handle and run in table order, so each meets the state left by those
    // before it: the find calls come first, and the reset comes before the later setters.
    for (const ExportCall& c : kEveryExport) {
        // Closing would make the rest a test of the closed device; saving would leave a file.
        if (strstr(c.text, "TSC_CloseDevice") || strstr(c.text, "TSC_SaveProperties"))
            continue;
        Answers o;
        // The flag starts as 0x5A5A5A5A, neither 0 nor 1, so a getter that reports success without
        // storing an answer fails the check below.
        memset(&o, 0x5A, sizeof(o));
        int e = kUntouched;
        BOOL result = c.call(h, &e, o);
        // Takes any non-zero result as success, and the next check then narrows it to exactly
        // TRUE. A result of 2 would enter here and fail there.
        if (result) {
            EXPECT_EQ(result, TRUE) << c.text;
            EXPECT_EQ(e, kUntouched) << c.text;
            if (strstr(c.text, "&o.flag")) {
                EXPECT_TRUE(o.flag == 0 || o.flag == 1) << c.text << " gave " << o.flag;
            }
        } else {
            // Two different slips are told apart: the first check fails when no code was written,
            // the second when the code written says there was no error.
            EXPECT_NE(e, kUntouched) << c.text;
            EXPECT_NE(e, TSC_ERROR_NONE) << c.text;
        }
    }
}

// The holding answer depends on the setter called first: 7 goes in and 1 must come back. The
// bridge row supplies the opposite case, an answer of 0 on a handle where this test has not
// enabled it.
TEST_F(OpenDemo, BooleanAnswersAreZeroOrOne)
{
    // Any non-zero BOOL given is TRUE; every BOOL answered is 0 or 1 (channel 2's auxiliary input
    // is asked for with a BOOL of 2).
    EXPECT_TRUE(TSC_SetHoldingEnable(h, 7, 0, TSC_MODE_ICLAMP, NULL));
    const struct
    {
        const char* name;
        // The lambdas cannot reach the fixture's handle without a capture, so it is handed in as a
        // parameter.
        BOOL (*call)(TSC_HANDLE h, BOOL* b, int* e);
        BOOL expected;
    } answers[] = {
        {"holding",
         [](TSC_HANDLE h, BOOL* b, int* e) { return TSC_GetHoldingEnable(h, b, 0, 1, e); }, 1},
        {"present",
         [](TSC_HANDLE h, BOOL* b, int* e) { return TSC_IsHeadstagePresent(h, b, 1, 2, e); }, 1},
        {"open", [](TSC_HANDLE h, BOOL* b, int* e) { return TSC_IsDeviceOpen(h, b, e); }, 1},
        {"demo", [](TSC_HANDLE h, BOOL* b, int* e) { return TSC_IsDemo(h, b, e); }, 1},
        {"bridge",
         [](TSC_HANDLE h, BOOL* b, int* e) { return TSC_GetBridgeEnable(h, b, 0, 1, e); }, 0},
    };
    for (const auto& a : answers) {
        // None of the four bytes is zero, so a getter that stores only one byte is noticed: a 1
        // written to the low byte alone would leave 0x12345601, not 1.
        BOOL b = 0x12345678;
        int e = kUntouched;
        EXPECT_EQ(a.call(h, &b, &e), TRUE) << a.name;
        EXPECT_EQ(b, a.expected) << a.name;
        EXPECT_EQ(e, kUntouched) << a.name;
    }
}

TEST_F(OpenDemo, FailingGetterLeavesTheCallersBooleanAlone)
{
    BOOL b = 0x12345678;
    int e = 0;
    // The mode is valid and only the channel is wrong, channels being counted from 0, so the code
    // can only come from the channel check.
    EXPECT_EQ(TSC_GetHoldingEnable(h, &b, 2, TSC_MODE_ICLAMP, &e), FALSE);
    EXPECT_EQ(e, TSC_ERROR_INVALID_CHANNEL);
    EXPECT_EQ(b, 0x12345678);

    // Cleared so that the next code is known to come from the second call and not from the first.
    e = 0;
    // The reverse case: channel 0 is valid and mode 9 is not.
    EXPECT_EQ(TSC_GetHoldingEnable(h, &b, 0, 9, &e), FALSE);
    EXPECT_EQ(e, TSC_ERROR_INVALID_MODE);
    EXPECT_EQ(b, 0x12345678);
}

TEST_F(OpenDemo, NoPlaceForABooleanAnswerIsRefusedBeforeAnythingIsSent)
{
    UINT before = 0, after = 0;
    // With the cache on, a value answered from it could leave the command count unchanged and hide
    // a missing check. It is switched off before the first count is read, so the switch itself
    // cannot disturb the comparison.
    ASSERT_TRUE(TSC_SetCacheEnable(h, FALSE, NULL));
    ASSERT_TRUE(TSC_GetCommandCount(h, &before, NULL));
    int e = 0;
    EXPECT_EQ(TSC_GetHoldingEnable(h, NULL, 0, TSC_MODE_ICLAMP, &e), FALSE);
    EXPECT_EQ(e, TSC_ERROR_INVALID_PARAMETER);
    e = 0;
    double rf = 0, ci = 0;
    // The two other answers have a place, so the refusal must come from the missing BOOL alone.
    EXPECT_EQ(TSC_GetCustomHeadstageValues(h, &rf, &ci, NULL, 0, &e), FALSE);
    EXPECT_EQ(e, TSC_ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(TSC_GetCommandCount(h, &after, NULL));
    // Equal counts show that neither refused call sent a command, and also that reading the count
    // does not add to it.
    EXPECT_EQ(after, before);
}

TEST_F(OpenDemo, TextOfNoRoomWritesNothing)
{
    const struct
    {
        const char* name;
        // Every row passes a size of 0 itself. The "version high" row gives NULL for the first
        // text, so the second text has to be checked in its own right.
        BOOL (*call)(TSC_HANDLE h, char* text, int* e);
    } texts[] = {
        {"serial", [](TSC_HANDLE h, char* t, int* e) { return TSC_GetSerialNumber(h, t, 0, e); }},
        {"name", [](TSC_HANDLE h, char* t, int* e) { return TSC_GetDeviceName(h, t, 0, e); }},
        {"date", [](TSC_HANDLE h, char* t, int* e) { return TSC_GetManufactureDate(h, t, 0, e); }},
        {"version",
         [](TSC_HANDLE h, char* t, int* e) { return TSC_GetFirmwareVersion(h, t, t, 0, e); }},
        {"version high",
         [](TSC_HANDLE h, char* t, int* e) { return TSC_GetFirmwareVersion(h, NULL, t, 0, e); }},
        {"crc", [](TSC_HANDLE h, char* t, int* e) { return TSC_GetFirmwareCRC(h, t, t, 0, e); }},
    };
    for (const auto& t : texts) {
        char buffer[16];
        memset(buffer, '#', sizeof(buffer));
        int e = 0;
        // Pointing at the middle leaves eight guard bytes before the text and eight from its start
        // on. With a size of 0, a terminator put at size - 1 would land in buffer[7], and one put
        // at the start in buffer[8]; both are seen.
        EXPECT_EQ(t.call(h, buffer + 8, &e), FALSE) << t.name;
        EXPECT_EQ(e, TSC_ERROR_INVALID_PARAMETER) << t.name;
        // Compares exactly the 16 bytes of the buffer, leaving out the terminator of the literal.
        EXPECT_EQ(memcmp(buffer, "################", sizeof(buffer)), 0) << t.name;
    }

    // One byte of room holds the terminator alone.
    char one[3] = {'#', '#', '#'};
    // Text cut down to fit still counts as success, unlike a size of 0. The byte on either side
    // shows that the call kept within its one byte.
    EXPECT_TRUE(TSC_GetSerialNumber(h, one + 1, 1, NULL));
    EXPECT_EQ(one[0], '#');
    EXPECT_EQ(one[1], '\0');
    EXPECT_EQ(one[2], '#');
}

}  // namespace
