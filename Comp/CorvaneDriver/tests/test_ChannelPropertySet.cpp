/*
 * Drives CChannelPropertySet through a scripted recording device and compares the exact command
 * texts, cached values and error codes that result. A typical case scripts replies, calls setters
 * or actions on one of the two channel sets, then takes the sent texts, which also empties the log
 * for the next step. Expected codes follow from the range in force: value divided by full scale,
 * times the largest DAC code, plus a calibration offset. The ranges in turn depend on headstage
 * type and mode, so headstages are scripted before levels are set. The last cases run against the
 * demo amplifier and check Init's channel limit.
 */
#include "ChannelPropertySet.h"
#include "DemoDevice.h"
#include "RecordingDevice.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Texts;

const UINT ICLAMP = TSC_MODE_ICLAMP;

// Two sets share one device, as the two channels of one amplifier do, so the log shows the
// commands of both in the order they went out. The device is declared before the sets and is
// therefore destroyed after them, which matters because Init hands each set a pointer to it.
class ChannelSet : public ::testing::Test {
protected:
    CRecordingDevice device;
    CChannelPropertySet sets[2];
    CChannelPropertySet& ch0 = sets[0];
    CChannelPropertySet& ch1 = sets[1];

    void SetUp() override
    {
        ASSERT_TRUE(ch0.Init(&device, 0));
        ASSERT_TRUE(ch1.Init(&device, 1));
    }

    // The amplifier reports the presence bits (hexadecimal text) and the types of the inputs
    // (main 1, main 2, aux 1, aux 2); both sets read them once with the cache off, as the
    // handle's open does, and then answer from the cache.
    void Headstages(const char* presence, const char* types = "0000")
    {
        // The presence text is a hexadecimal bit mask with bit n for input n: "5" is binary 0101,
        // so main 1 and aux 1 are present, and both belong to channel 1. The types string is
        // indexed by the same input number.
        device.Answer("<DO?>", presence);
        for (int input = 0; input < 4; ++input)
            device.Answer("<DH" + std::to_string(input) + "?>", std::string(1, types[input]));
        for (CChannelPropertySet& set : sets) {
            UINT type;
            // The cache must be off here, or the type queries would be answered from the cached
            // values and the scripted replies never read. The results are ignored, since an absent
            // input is a normal setup; only the cached types matter.
            set.SetCacheEnable(false);
            set.GetHeadstageType(&type, FALSE);
            set.GetHeadstageType(&type, TRUE);
            set.SetCacheEnable(true);
            // Has to follow the type queries: the current ranges are computed from the feedback
            // resistance that belongs to the type just cached.
            set.UpdateRanges(1.0);
        }
        // Drops the setup queries so that a test's first expectation covers only its own commands.
        device.ClearLog();
    }

    // The cached values a load of the built-in configuration leaves: each persistent side's
    // default.
    static void LoadDefaults(CChannelPropertySet& set)
    {
        // SetValue on a property changes the cached value and sends nothing, which is how a test
        // imitates a file load; ApplySettings then does the sending. First and Next keep their
        // position inside the map, so a second walk of the same map must not start within this
        // loop. Call this before setting individual values, because it overwrites every persistent
        // one.
        CPropertyMap& map = set.GetProperties();
        for (CProperty* p = map.First(); p; p = map.Next()) {
            for (UINT mode : {TSC_MODE_ICLAMP, TSC_MODE_DSEVC}) {
                // A property has a current-clamp side and a voltage-clamp side. SelectSide decides
                // which one the following IsPersistent, GetDefault and SetValue calls work on, so
                // it has to come first in each pass.
                p->SelectSide(mode);
                if (p->IsPersistent())
                    p->SetValue(p->GetDefault());
            }
        }
    }

    // Reading the log also empties it, so each comparison covers just the commands since the
    // previous one. A test that needs the log twice, or the send times, has to go to the device
    // directly.
    Texts Sent()
    {
        Texts texts = device.Texts();
        device.ClearLog();
        return texts;
    }

    // Takes the range getter as a member pointer so that one helper serves them all. The range
    // starts zeroed, so a getter that fails gives a reported failure and zeros rather than
    // leftover stack values.
    static TSC_Range Range(CChannelPropertySet& set, BOOL (CChannelPropertySet::*get)(TSC_Range*, UINT),
                           UINT mode = ICLAMP)
    {
        TSC_Range r = {};
        EXPECT_TRUE((set.*get)(&r, mode));
        return r;
    }
};

/* ---- Mode -------------------------------------------------------------------------------- */

TEST_F(ChannelSet, ModeIsSentAsTheChannelsIndexOnce)
{
    // The second call finds the mode already cached and sends nothing, hence a single command for
    // two successful calls.
    EXPECT_TRUE(ch0.SetMode(TSC_MODE_DSEVC));
    EXPECT_TRUE(ch0.SetMode(TSC_MODE_DSEVC));
    EXPECT_EQ((Texts{"<M0C3>"}), Sent());

    // Each channel has its own mode table: DCC is refused on channel 2 and HVIC on channel 1. A
    // refusal happens before any command is formed, so the device count stays at 0.
    EXPECT_FALSE(ch1.SetMode(TSC_MODE_DCC));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());
    EXPECT_FALSE(ch1.SetMode(TSC_MODE_ANY));
    EXPECT_FALSE(ch0.SetMode(TSC_MODE_HVIC));
    EXPECT_EQ(0u, device.Count());

    // Index 3 is TEVC on channel 2 but DSEVC on channel 1, so an index means nothing without its
    // channel.
    EXPECT_TRUE(ch1.SetMode(TSC_MODE_TEVC));
    EXPECT_EQ((Texts{"<M1C3>"}), Sent());
}

TEST_F(ChannelSet, ModeReadBackFromTheAmplifier)
{
    // With the cache off each GetMode asks the amplifier, which gives the two queries counted at
    // the end. The bad reply "7" must leave the caller's variable at the HVIC value of the first
    // read.
    ch1.SetCacheEnable(false);
    UINT mode = 99;
    device.AnswerOnce("<M1C?>", "2");
    EXPECT_TRUE(ch1.GetMode(&mode));
    EXPECT_EQ((UINT)TSC_MODE_HVIC, mode);

    device.AnswerOnce("<M1C?>", "7");
    EXPECT_FALSE(ch1.GetMode(&mode));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());
    EXPECT_EQ((UINT)TSC_MODE_HVIC, mode);
    EXPECT_EQ((Texts{"<M1C?>", "<M1C?>"}), Sent());
}

TEST_F(ChannelSet, ModeRepliesOutsideTheTableAreRefused)
{
    // "-1" and "-2" are no mode index; nor is anything from 4 up.
    for (const char* reply : {"-1", "-2", "4", "4294967295"}) {
        // The value 4294967295 is what -1 becomes in 32 unsigned bits, so a bounds check made
        // after a conversion has to catch it as well. The start value 99 shows that the output is
        // not written on failure.
        SCOPED_TRACE(reply);
        ch0.SetCacheEnable(false);
        device.AnswerOnce("<M0C?>", reply);
        UINT mode = 99;
        EXPECT_FALSE(ch0.GetMode(&mode));
        EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch0.GetLastError());
        EXPECT_EQ(99u, mode);
    }
}

/* ---- High-voltage current clamp ---------------------------------------------------------- */

class HighVoltageClamp : public ChannelSet {
protected:
    void SetUp() override
    {
        ChannelSet::SetUp();
        // Mask 2 is input 1, main 2, and type 3 gives Rf 1e8. The holding range in current clamp
        // is then 1/Rf = 1e-8 A, and the test signal's is ten times that.
        Headstages("2", "0300");   // channel 2: Rf 1e8
        device.Answer("<I1VN?>", "250");   // the HVIC offset of the holding command
        device.Answer("<I1HN?>", "40");
        device.Answer("<I1BK?>", "1");
        // Two offsets come from this read: 40 for the holding command in ordinary current clamp
        // and 250 for it in HVIC. The read comes before the levels are set so that the later codes
        // include them.
        ASSERT_TRUE(ch1.ReadCalibration());
        ASSERT_TRUE(ch1.SetMode(ICLAMP));
        ASSERT_TRUE(ch1.SetHoldingLevel(5e-9, ICLAMP));
        ASSERT_TRUE(ch1.SetTestSignalAmplitude(5e-8, ICLAMP));
        device.ClearLog();
    }

    // The argument is the full scale of the holding range; the test signal and pulse ranges must
    // be ten times as wide. The DAC limit stays at 32000 in both modes, so a wider range means a
    // smaller code for the same current.
    void ExpectCurrentRanges(double holding)
    {
        SCOPED_TRACE(holding);
        EXPECT_DOUBLE_EQ(holding, Range(ch1, &CChannelPropertySet::GetHoldingRange).dMax);
        EXPECT_DOUBLE_EQ(-holding, Range(ch1, &CChannelPropertySet::GetHoldingRange).dMin);
        EXPECT_DOUBLE_EQ(10 * holding, Range(ch1, &CChannelPropertySet::GetTestSignalAmplitudeRange).dMax);
        EXPECT_DOUBLE_EQ(10 * holding, Range(ch1, &CChannelPropertySet::GetPulseAmplitudeRange).dMax);
        EXPECT_EQ(32000, Range(ch1, &CChannelPropertySet::GetHoldingRange).nDacMax);
    }
};

TEST_F(HighVoltageClamp, EnteringSwapsTheOffsetAndWidensTheRanges)
{
    // In current clamp 5e-9 / 1e-8 * 32000 = 16000, plus the offset 40, gives 16040. In HVIC the
    // full scale is 1e-7, so the same current is 1600 plus the HVIC offset 250, or 1850. The test
    // amplitude 5e-8 goes from 16000 on a 1e-7 scale to 1600 on 1e-6.
    ASSERT_TRUE(ch1.SetHoldingEnable(TRUE, ICLAMP));
    EXPECT_EQ((Texts{"<I1H16040>"}), Sent());
    ExpectCurrentRanges(1e-8);

    EXPECT_TRUE(ch1.SetMode(TSC_MODE_HVIC));
    // Holding again with the HVIC offset, and the unchanged test amplitude on the new range.
    EXPECT_EQ((Texts{"<M1C2>", "<I1H1850>", "<I1TA1600>"}), Sent());
    ExpectCurrentRanges(1e-7);

    EXPECT_TRUE(ch1.SetMode(ICLAMP));
    EXPECT_EQ((Texts{"<M1C1>", "<I1H16040>", "<I1TA16000>"}), Sent());
    ExpectCurrentRanges(1e-8);
}

TEST_F(HighVoltageClamp, HoldingOffSendsTheOffsetAlone)
{
    // With holding off the level sent is 0, yet zero current still needs the offset of the mode: 0
    // + 250 in HVIC and 0 + 40 after leaving it. Leaving to IZERO restores the ranges just as
    // leaving to ICLAMP does.
    EXPECT_TRUE(ch1.SetMode(TSC_MODE_HVIC));
    EXPECT_EQ((Texts{"<M1C2>", "<I1H250>", "<I1TA1600>"}), Sent());
    EXPECT_TRUE(ch1.SetMode(TSC_MODE_IZERO));
    EXPECT_EQ((Texts{"<M1C0>", "<I1H40>", "<I1TA16000>"}), Sent());
}

TEST_F(HighVoltageClamp, VoltageClampKeepsTheStateUntilCurrentClampReturns)
{
    ASSERT_TRUE(ch1.SetHoldingEnable(TRUE, ICLAMP));
    ASSERT_TRUE(ch1.SetMode(TSC_MODE_HVIC));
    device.ClearLog();

    // Voltage clamp does not use the current commands, so the switch sends the mode alone and the
    // wide ranges stay. The swap back is put off until a current-clamp mode is entered; if it were
    // forgotten on this detour, 5e-9 would go out as 1850 instead of 16040.
    EXPECT_TRUE(ch1.SetMode(TSC_MODE_TEVC));
    EXPECT_EQ((Texts{"<M1C3>"}), Sent());
    ExpectCurrentRanges(1e-7);

    EXPECT_TRUE(ch1.SetMode(ICLAMP));
    EXPECT_EQ((Texts{"<M1C1>", "<I1H16040>", "<I1TA16000>"}), Sent());
    ExpectCurrentRanges(1e-8);
}

TEST_F(HighVoltageClamp, SlowCurrentInjectionSurvivesTheTripThroughHvic)
{
    // Track drives the holding command: leaving HVIC sends the track level again, not 0.
    ASSERT_TRUE(ch1.SetTrackLevel(0.25, ICLAMP));
    // Track has a full scale of 1 and is negated on channel 2: 0.25 * 32000 = 8000, which becomes
    // -8000, plus the offset 40 gives -7960. The code is the same inside HVIC, so neither the HVIC
    // offset of 250 nor the wider current range applies to a track level.
    ASSERT_TRUE(ch1.SetTrackEnable(TRUE, ICLAMP));
    EXPECT_EQ((Texts{"<I1ED1>", "<I1H-7960>"}), Sent());

    EXPECT_TRUE(ch1.SetMode(TSC_MODE_HVIC));
    EXPECT_EQ((Texts{"<M1C2>", "<I1H-7960>", "<I1TA1600>"}), Sent());
    EXPECT_TRUE(ch1.SetMode(ICLAMP));
    EXPECT_EQ((Texts{"<M1C1>", "<I1H-7960>", "<I1TA16000>"}), Sent());

    // The mode trip must not change what the driver reports: track still on, holding still off,
    // and the level with the caller's sign although the amplifier was sent a negative code.
    BOOL track = FALSE, holding = TRUE;
    double level = 0;
    EXPECT_TRUE(ch1.GetTrackEnable(&track, ICLAMP));
    EXPECT_TRUE(ch1.GetHoldingEnable(&holding, ICLAMP));
    EXPECT_TRUE(ch1.GetTrackLevel(&level, ICLAMP));
    EXPECT_TRUE(track);
    EXPECT_FALSE(holding);
    EXPECT_DOUBLE_EQ(0.25, level);
}

// A reload, a recalibration or new custom values while in HVIC must not shrink the ranges to
// one tenth: 50 nA would then go out as full scale.
TEST_F(HighVoltageClamp, RecomputedRangesFollowTheModeInForce)
{
    // Each entry is a call that recomputes ranges or offsets. The custom values are passed with
    // the enable FALSE, so the headstage's own Rf of 1e8 still decides the ranges and the expected
    // 1e-7 holds for all four.
    const std::pair<const char*, std::function<BOOL()>> disturbances[] = {
        {"reload", [&] { return ch1.ApplySettings(); }},
        {"recalibration", [&] { return ch1.UpdateRanges(1.0); }},
        {"custom values", [&] { return ch1.SetCustomHeadstageValues(5e7, 2e-11, FALSE); }},
        {"calibration read", [&] { return ch1.ReadCalibration(); }},
    };
    ASSERT_TRUE(ch1.SetMode(TSC_MODE_HVIC));
    ASSERT_TRUE(ch1.SetHoldingEnable(TRUE, TSC_MODE_HVIC));
    for (const auto& d : disturbances) {
        SCOPED_TRACE(d.first);
        // Setting 0 first makes the later 5e-8 a real change; an unchanged level would be answered
        // from the cache and send nothing. The log is cleared after the disturbance because a
        // reload sends many commands of its own. On the HVIC range 5e-8 / 1e-7 * 32000 = 16000,
        // plus 250, gives 16250.
        ASSERT_TRUE(ch1.SetHoldingLevel(0.0, TSC_MODE_HVIC));
        d.second();
        ExpectCurrentRanges(1e-7);
        device.ClearLog();
        EXPECT_TRUE(ch1.SetHoldingLevel(5e-8, TSC_MODE_HVIC));
        EXPECT_EQ((Texts{"<I1H16250>"}), Sent());
    }
    // Leaving gives back the holding command's own offset, also after the calibration read.
    ASSERT_TRUE(ch1.SetHoldingLevel(5e-9, TSC_MODE_HVIC));
    device.ClearLog();
    EXPECT_TRUE(ch1.SetMode(ICLAMP));
    EXPECT_EQ((Texts{"<M1C1>", "<I1H16040>", "<I1TA16000>"}), Sent());
    ExpectCurrentRanges(1e-8);
}

/* ---- Headstages -------------------------------------------------------------------------- */

TEST_F(ChannelSet, PresenceBitsSelectTheInputs)
{
    // Bits 0 and 2 are the main and aux inputs of channel 1; channel 2 would need bits 1 and 3.
    // The answers must come from the cache, so no command may appear.
    Headstages("5");
    BOOL present;
    struct Case {
        CChannelPropertySet* set;
        BOOL aux;
        BOOL expected;
    } cases[] = {{&ch0, FALSE, TRUE}, {&ch0, TRUE, TRUE}, {&ch1, FALSE, FALSE}, {&ch1, TRUE, FALSE}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.set->IsHeadstagePresent(&present, c.aux));
        EXPECT_EQ(c.expected, present) << c.set->GetChannel() << " aux " << c.aux;
    }
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ChannelSet, HeadstageTypesAreCheckedByInput)
{
    // Type 4 is valid on an aux input but refused on a main one, with an error of its own, while 7
    // is valid on neither. In both refusals the caller gets 20, the value for no headstage,
    // although the call returns FALSE.
    device.Answer("<DO?>", "0F");
    device.Answer("<DH0?>", "4");
    device.Answer("<DH2?>", "4");
    device.Answer("<DH1?>", "7");
    ch0.SetCacheEnable(false);
    ch1.SetCacheEnable(false);
    UINT type = 99;

    EXPECT_FALSE(ch0.GetHeadstageType(&type, FALSE));
    EXPECT_EQ(TSC_ERROR_RB_ON_MAIN_PORT, ch0.GetLastError());
    EXPECT_EQ(20u, type);
    EXPECT_TRUE(ch0.GetHeadstageType(&type, TRUE));
    EXPECT_EQ(4u, type);
    EXPECT_FALSE(ch1.GetHeadstageType(&type, FALSE));
    EXPECT_EQ(TSC_ERROR_INVALID_HEADSTAGE, ch1.GetLastError());
    EXPECT_EQ(20u, type);

    // The refused types were cached as no headstage.
    ch0.SetCacheEnable(true);
    ch1.SetCacheEnable(true);
    device.ClearLog();
    BOOL present = TRUE;
    EXPECT_TRUE(ch0.GetHeadstageType(&type, FALSE));
    EXPECT_EQ(20u, type);
    EXPECT_TRUE(ch1.IsHeadstagePresent(&present, FALSE));
    EXPECT_FALSE(present);
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ChannelSet, RfAndCiFollowTheType)
{
    // The string gives main 1 type 3, main 2 type 0, aux 1 type 5 and aux 2 type 2, so the
    // expected resistances are 1e8, 1e5 and 1e7. The second setup uses "D", binary 1101, which
    // lacks bit 1: main 2 is absent, and both Rf and Ci read as 0 with the call still succeeding.
    Headstages("F", "3052");
    double rf, ci;
    EXPECT_TRUE(ch0.GetRf(&rf, FALSE));
    EXPECT_EQ(1e8, rf);
    EXPECT_TRUE(ch0.GetRf(&rf, TRUE));
    EXPECT_EQ(1e5, rf);
    EXPECT_TRUE(ch0.GetCi(&ci));
    EXPECT_EQ(1e-11, ci);
    EXPECT_TRUE(ch1.GetRf(&rf, TRUE));
    EXPECT_EQ(1e7, rf);

    Headstages("D", "3052");
    EXPECT_TRUE(ch1.GetRf(&rf, FALSE));
    EXPECT_EQ(0.0, rf);
    EXPECT_TRUE(ch1.GetCi(&ci));
    EXPECT_EQ(0.0, ci);
}

TEST_F(ChannelSet, CustomHeadstageSetsTheRanges)
{
    Headstages("1", "0000");
    // Custom values replace those of the detected type when enabled. From Rf 2e6 follow a holding
    // limit of 1/Rf = 5e-7 and a bridge limit of Rf itself. From Ci 5e-12 follows a capacitance
    // neutralization range of -Ci to 3.55 * Ci = 1.775e-11. Only the ranges change, so nothing is
    // sent.
    EXPECT_TRUE(ch0.SetCustomHeadstageValues(2e6, 5e-12, TRUE));
    EXPECT_EQ(0u, device.Count());

    TSC_Range holding = Range(ch0, &CChannelPropertySet::GetHoldingRange);
    EXPECT_DOUBLE_EQ(-5e-7, holding.dMin);
    EXPECT_DOUBLE_EQ(5e-7, holding.dMax);
    TSC_Range capNeut = Range(ch0, &CChannelPropertySet::GetCapNeutRange);
    EXPECT_DOUBLE_EQ(-5e-12, capNeut.dMin);
    EXPECT_DOUBLE_EQ(1.775e-11, capNeut.dMax);
    EXPECT_EQ(4095, capNeut.nDacMax);
    EXPECT_DOUBLE_EQ(2e6, Range(ch0, &CChannelPropertySet::GetBridgeRange).dMax);

    double rf, ci;
    BOOL enabled;
    EXPECT_TRUE(ch0.GetCustomHeadstageValues(&rf, &ci, &enabled));
    EXPECT_EQ(2e6, rf);
    EXPECT_EQ(5e-12, ci);
    EXPECT_TRUE(enabled);
}

// Without a headstage the current ranges have no value; nothing may convert into a NaN code.
TEST_F(ChannelSet, NoHeadstageSendsNoNonsense)
{
    // An absent headstage has Rf 0, and a range of 1/Rf would be infinite. Every call here must
    // still succeed, and whatever it sends must hold a plain integer.
    Headstages("0");
    EXPECT_TRUE(ch0.UpdateRanges(1.0));
    EXPECT_TRUE(ch0.SetHoldingEnable(TRUE, ICLAMP));
    EXPECT_TRUE(ch0.SetHoldingLevel(0.5, ICLAMP));
    EXPECT_TRUE(ch0.SetTestSignalAmplitude(1.0, ICLAMP));
    EXPECT_TRUE(ch0.SetCapNeutEnable(TRUE, ICLAMP));
    EXPECT_TRUE(ch0.SetBridgeEnable(TRUE, ICLAMP));
    for (const std::string& text : Sent()) {
        SCOPED_TRACE(text);
        // The search starts at index 3 to skip the channel digit in a text such as "<I0H0>".
        // strtol must then stop exactly at the closing bracket; a NaN or infinity printed into the
        // text would either have no digits or leave other characters behind.
        size_t digits = text.find_first_of("-0123456789", 3);
        ASSERT_NE(std::string::npos, digits);
        char* end;
        strtol(text.c_str() + digits, &end, 10);
        EXPECT_STREQ(">", end);
    }
    TSC_Range r = Range(ch0, &CChannelPropertySet::GetHoldingRange);
    EXPECT_TRUE(isfinite(r.dMin) && isfinite(r.dMax));
}

/* ---- Enables with levels ---------------------------------------------------------------- */

TEST_F(ChannelSet, HoldingAndTrackExcludeEachOther)
{
    // Holding and track share the one holding command, so only one of them may drive it. Turning
    // track on sends the switch and then the track level, here still 0.
    ASSERT_TRUE(ch0.SetTrackEnable(TRUE, ICLAMP));
    EXPECT_EQ((Texts{"<I0ED1>", "<I0H0>"}), Sent());
    BOOL b = TRUE;
    EXPECT_FALSE(ch0.SetHoldingEnable(TRUE, ICLAMP));
    EXPECT_EQ(TSC_ERROR_HOLDING_WITH_TRACK, ch0.GetLastError());
    EXPECT_TRUE(ch0.GetHoldingEnable(&b, ICLAMP));
    EXPECT_FALSE(b);
    EXPECT_EQ(0u, device.Count());

    // Track off hands the holding command back: 0 while holding is off.
    EXPECT_TRUE(ch0.SetTrackEnable(FALSE, ICLAMP));
    EXPECT_EQ((Texts{"<I0ED0>", "<I0H0>"}), Sent());

    // No headstage has been read, so the holding range is still 1 and 0.5 becomes 16000. DCC and
    // ICLAMP use the same side of the properties, which is why a level set under DCC is the one
    // sent again under ICLAMP further down.
    ASSERT_TRUE(ch0.SetHoldingLevel(0.5, TSC_MODE_DCC));
    ASSERT_TRUE(ch0.SetHoldingEnable(TRUE, TSC_MODE_DCC));
    EXPECT_EQ((Texts{"<I0H16000>"}), Sent());
    EXPECT_FALSE(ch0.SetTrackEnable(TRUE, TSC_MODE_DCC));
    EXPECT_EQ(TSC_ERROR_TRACK_WITH_HOLDING, ch0.GetLastError());
    EXPECT_TRUE(ch0.GetTrackEnable(&b, TSC_MODE_DCC));
    EXPECT_FALSE(b);
    EXPECT_EQ(0u, device.Count());

    // Holding on: track off sends the holding level again.
    EXPECT_TRUE(ch0.SetTrackEnable(FALSE, ICLAMP));
    EXPECT_EQ((Texts{"<I0H16000>"}), Sent());

    // Voltage clamp has no track: holding there is never refused.
    ch0.FindProperty(TSC_PROP_TRACK_ENBL, ICLAMP)->SetValue(1.0);
    EXPECT_TRUE(ch0.SetHoldingEnable(TRUE, TSC_MODE_DSEVC));
}

TEST_F(ChannelSet, TrackLevelRunsTheOtherWayOnChannelTwo)
{
    // On channel 2 the level is negated on its way out and again on its way in: 0.05 * 32000 =
    // 1600 is sent as -1600, and a reply of -1600 reads as 0.05. The caller sees the same sign on
    // both channels.
    ASSERT_TRUE(ch1.SetTrackEnable(TRUE, ICLAMP));
    device.ClearLog();
    EXPECT_TRUE(ch1.SetTrackLevel(0.05, ICLAMP));
    EXPECT_TRUE(ch0.SetTrackLevel(0.05, ICLAMP));   // not live on channel 1: cached only
    EXPECT_EQ((Texts{"<I1H-1600>"}), Sent());
    double level = 0;
    EXPECT_TRUE(ch1.GetTrackLevel(&level, ICLAMP));
    EXPECT_DOUBLE_EQ(0.05, level);
    ch1.SetCacheEnable(false);
    device.Answer("<I1H?>", "-1600");
    EXPECT_TRUE(ch1.GetTrackLevel(&level, ICLAMP));
    EXPECT_DOUBLE_EQ(0.05, level);
    // The table's range, not negated.
    EXPECT_EQ(-1.0, Range(ch1, &CChannelPropertySet::GetTrackLevelRange).dMin);
}

TEST_F(ChannelSet, BridgeAndCapNeutLevelsGoLiveWithTheirEnable)
{
    // Rf is 1e7, so the bridge level 5e6 is 0.5 * 4095 = 2047.5, rounded to 2048. Capacitance
    // neutralization runs from -Ci to 3.55 * Ci, so a level of 0 is not code 0 but 4095 / 4.55 =
    // 900. While an enable is off its level is cached without sending.
    Headstages("1", "2000");
    ASSERT_TRUE(ch0.SetBridgeLevel(5e6, ICLAMP));
    ASSERT_TRUE(ch0.SetCapNeutLevel(0.0, ICLAMP));
    EXPECT_EQ(0u, device.Count());
    EXPECT_TRUE(ch0.SetBridgeEnable(TRUE, ICLAMP));
    EXPECT_TRUE(ch0.SetCapNeutEnable(TRUE, ICLAMP));
    EXPECT_TRUE(ch0.SetBridgeEnable(FALSE, ICLAMP));
    EXPECT_EQ((Texts{"<I0B2048>", "<I0N900>", "<I0B0>"}), Sent());
    // Switching the bridge off sends 0 but keeps the level in the cache, ready for the next switch
    // on.
    double level;
    EXPECT_TRUE(ch0.GetBridgeLevel(&level, ICLAMP));
    EXPECT_EQ(5e6, level);
    EXPECT_FALSE(ch0.SetBridgeEnable(TRUE, TSC_MODE_IZERO));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch0.GetLastError());
}

/* ---- External command and test signal ---------------------------------------------------- */

TEST_F(ChannelSet, ExternalCommandSensitivity)
{
    // Only main 2 is present. The sensitivity is 1/Rf = 1e-6 in HVIC and a tenth of that in
    // ICLAMP, a fixed 0.02 in voltage clamp and 0 in IZERO. Channel 1 has no headstage to derive a
    // current from, so its request fails and leaves the output at -1.
    Headstages("2", "0100");   // channel 2: Rf 1e6
    const struct {
        UINT mode;
        double expected;
    } cases[] = {{TSC_MODE_HVIC, 1e-6}, {ICLAMP, 1e-7}, {TSC_MODE_DSEVC, 0.02},
                 {TSC_MODE_TEVC, 0.02}, {TSC_MODE_IZERO, 0.0}};
    for (const auto& c : cases) {
        double s = -1;
        EXPECT_TRUE(ch1.GetExtCmdSensit(&s, c.mode)) << c.mode;
        EXPECT_DOUBLE_EQ(c.expected, s) << c.mode;
    }
    double s = -1;
    EXPECT_FALSE(ch1.GetExtCmdSensit(&s, TSC_MODE_ANY));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());
    EXPECT_FALSE(ch0.GetExtCmdSensit(&s, ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, ch0.GetLastError());
    EXPECT_EQ(-1, s);

    BOOL b = TRUE;
    // Even with the cache off, the external command in IZERO is reported as off without asking the
    // amplifier.
    ch0.SetCacheEnable(false);
    EXPECT_TRUE(ch0.GetExtCmdEnable(&b, TSC_MODE_IZERO));
    EXPECT_FALSE(b);
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ChannelSet, TestSignalFrequencyIsStoredAsItsPeriod)
{
    // The property holds a period, so a frequency of 0 has no stored form, and a NaN would pass a
    // plain comparison with a limit unnoticed. Reading is refused too while the stored period is
    // 0, since its inverse does not exist.
    EXPECT_FALSE(ch0.SetTestSignalFrequency(0.0, ICLAMP));
    EXPECT_EQ(TSC_ERROR_OUT_OF_RANGE, ch0.GetLastError());
    EXPECT_FALSE(ch0.SetTestSignalFrequency(std::numeric_limits<double>::quiet_NaN(), ICLAMP));
    double f;
    EXPECT_FALSE(ch0.GetTestSignalFrequency(&f, ICLAMP));   // period still 0
    EXPECT_EQ(0u, device.Count());

    // A frequency of 100 is stored as 0.01 and sent as 1200, that is, 120000 counts per second.
    EXPECT_TRUE(ch0.SetTestSignalFrequency(100.0, ICLAMP));
    EXPECT_EQ((Texts{"<I0TF1200>"}), Sent());
    EXPECT_DOUBLE_EQ(0.01, ch0.FindProperty(TSC_PROP_TESTSIGNAL_PERIOD, ICLAMP)->GetValue());
    EXPECT_TRUE(ch0.GetTestSignalFrequency(&f, ICLAMP));
    EXPECT_DOUBLE_EQ(100.0, f);

    TSC_Range r = {};
    EXPECT_TRUE(ch0.GetTestSignalFreqRange(&r, 0, ICLAMP));
    // The ends follow the DAC codes, not the size of the frequency: the smallest code 3 is the
    // shortest period, 3 / 120000 s or 40000 Hz, and 60000 is 0.5 s or 2 Hz. Hence dMin is the
    // larger number.
    EXPECT_DOUBLE_EQ(40000.0, r.dMin);
    EXPECT_DOUBLE_EQ(2.0, r.dMax);
    EXPECT_EQ(3, r.nDacMin);
    EXPECT_EQ(60000, r.nDacMax);
    EXPECT_FALSE(ch1.GetTestSignalFreqRange(&r, 0, TSC_MODE_DSEVC));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());
    EXPECT_FALSE(ch0.GetTestSignalFreqRange(NULL, 0, ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, ch0.GetLastError());
}

/* ---- Actions ------------------------------------------------------------------------------ */

class Pulses : public ChannelSet {
protected:
    void SetUp() override
    {
        // No headstage is read, so the test and pulse ranges are 10: the amplitude 1.0 is code
        // 3200 and the pulse's 2.0 is code 6400. Telling the two apart in the log depends on these
        // values being different.
        ChannelSet::SetUp();
        ASSERT_TRUE(ch0.SetTestSignalAmplitude(1.0, ICLAMP));
        ASSERT_TRUE(ch0.SetTestSignalEnable(TRUE, ICLAMP));
        ASSERT_TRUE(ch0.SetPulseAmplitude(2.0, ICLAMP));
        ASSERT_TRUE(ch0.SetPulseDuration(0.01, ICLAMP));
        device.ClearLog();
    }
};

TEST_F(Pulses, PulseTakesOverTheTestSignalForItsDuration)
{
    EXPECT_TRUE(ch0.Pulse(ICLAMP));
    // The pulse borrows the test signal's amplitude command: test signal off, pulse amplitude,
    // pulse trigger, own amplitude back, test signal on. The trigger code is the duration in
    // counts less 2: 0.01 * 120000 - 2 = 1198.
    const auto& c = device.Commands();
    ASSERT_EQ((Texts{"<I0ET0>", "<I0TA6400>", "<I0TP1198>", "<I0TA3200>", "<I0ET1>"}),
              device.Texts());
    // The driver has to wait out the pulse before it puts the amplitude back, otherwise the pulse
    // would change height midway. The log is read through the device here because Sent gives texts
    // without times.
    EXPECT_GE(c[3].atMs - c[2].atMs, 10.0);
    BOOL on = FALSE;
    EXPECT_TRUE(ch0.GetTestSignalEnable(&on, ICLAMP));
    EXPECT_TRUE(on);

    // Without the test signal only the pulse and the restored amplitude go out.
    ASSERT_TRUE(ch0.SetTestSignalEnable(FALSE, ICLAMP));
    // A duration of 0.0001 is 12 counts, less 2 gives 10.
    ASSERT_TRUE(ch0.SetPulseDuration(0.0001, ICLAMP));
    device.ClearLog();
    EXPECT_TRUE(ch0.Pulse(ICLAMP));
    EXPECT_EQ((Texts{"<I0TA6400>", "<I0TP10>", "<I0TA3200>"}), Sent());
}

TEST_F(Pulses, AFailedPulseLeavesTheTestSignalAsItWas)
{
    // Whichever step fails, the test amplitude goes back out and the test signal on again: the
    // amplifier never keeps the pulse amplitude (twice the test amplitude here) as its signal.
    struct Case {
        const char* refused;
        Texts sent;
    } const cases[] = {
        {"<I0TA6400>", {"<I0ET0>", "<I0TA6400>", "<I0TA3200>", "<I0ET1>"}},
        {"<I0TP1198>", {"<I0ET0>", "<I0TA6400>", "<I0TP1198>", "<I0TA3200>", "<I0ET1>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        // Clears the refusal of the previous case, which would otherwise stay in force. The reply
        // "?" is the amplifier's refusal and shows up as TSC_ERROR_COMMAND_FAILED.
        device.ClearScript();
        device.Answer(c.refused, "?");
        EXPECT_FALSE(ch0.Pulse(ICLAMP));
        EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, ch0.GetLastError());
        EXPECT_EQ(c.sent, Sent());
        BOOL on = FALSE;
        double amplitude = 0;
        EXPECT_TRUE(ch0.GetTestSignalEnable(&on, ICLAMP));
        EXPECT_TRUE(on);
        EXPECT_TRUE(ch0.GetTestSignalAmplitude(&amplitude, ICLAMP));
        EXPECT_DOUBLE_EQ(1.0, amplitude);
    }

    // When the amplitude cannot be put back, the driver reports the pulse amplitude that the
    // amplifier holds, the test signal stays off, and setting the old amplitude sends it.
    device.ClearScript();
    // Now the restoring command itself is refused. The cache must then hold 2.0, because a cached
    // 1.0 would make the later SetTestSignalAmplitude(1.0) look unchanged and send nothing,
    // leaving the amplifier on the pulse amplitude. For the same reason the test signal is not
    // switched on again.
    device.Answer("<I0TA3200>", "?");
    EXPECT_FALSE(ch0.Pulse(ICLAMP));
    EXPECT_EQ((Texts{"<I0ET0>", "<I0TA6400>", "<I0TP1198>", "<I0TA3200>"}), Sent());
    double amplitude = 0;
    EXPECT_TRUE(ch0.GetTestSignalAmplitude(&amplitude, ICLAMP));
    EXPECT_DOUBLE_EQ(2.0, amplitude);
    BOOL on = TRUE;
    EXPECT_TRUE(ch0.GetTestSignalEnable(&on, ICLAMP));
    EXPECT_FALSE(on);
    device.ClearScript();
    EXPECT_TRUE(ch0.SetTestSignalAmplitude(1.0, ICLAMP));
    EXPECT_EQ(Texts{"<I0TA3200>"}, Sent());

    // Unavailable in the mode: refused before anything is sent.
    EXPECT_FALSE(ch0.Pulse(TSC_MODE_IZERO));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch0.GetLastError());
    EXPECT_FALSE(ch1.Pulse(TSC_MODE_DSEVC));
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ChannelSet, ARefusedSwitchLeavesTheDriverReportingWhatTheAmplifierHolds)
{
    Headstages("1", "2000");   // Rf 1e7
    // With Rf 1e7 the holding range is 1e-7, so 5e-8 is code 16000 and the later 2.5e-8 is 8000.
    // Seeing 8000 go out after the refused switch shows that the level is still treated as live.
    ASSERT_TRUE(ch0.SetHoldingLevel(5e-8, ICLAMP));
    ASSERT_TRUE(ch0.SetHoldingEnable(TRUE, ICLAMP));
    ASSERT_TRUE(ch0.SetBridgeEnable(TRUE, ICLAMP));
    device.ClearLog();

    // Holding off is refused: the amplifier keeps holding, the driver says so, and a second
    // try sends the command again.
    device.Answer("<I0H0>", "?");
    EXPECT_FALSE(ch0.SetHoldingEnable(FALSE, ICLAMP));
    EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, ch0.GetLastError());
    BOOL on = FALSE;
    EXPECT_TRUE(ch0.GetHoldingEnable(&on, ICLAMP));
    EXPECT_TRUE(on);
    device.ClearScript();
    EXPECT_TRUE(ch0.SetHoldingLevel(2.5e-8, ICLAMP));   // still live: it goes out
    EXPECT_TRUE(ch0.SetHoldingEnable(FALSE, ICLAMP));
    EXPECT_EQ((Texts{"<I0H0>", "<I0H8000>", "<I0H0>"}), Sent());

    // The same for the bridge.
    device.Answer("<I0B0>", "?");
    EXPECT_FALSE(ch0.SetBridgeEnable(FALSE, ICLAMP));
    EXPECT_TRUE(ch0.GetBridgeEnable(&on, ICLAMP));
    EXPECT_TRUE(on);

    // Track on whose level cannot go out: track is switched off again, and holding (off)
    // keeps the holding command.
    device.ClearScript();
    ASSERT_TRUE(ch0.SetTrackLevel(0.1, ICLAMP));
    device.ClearLog();
    device.Answer("<I0H3200>", "?");
    // The switch is accepted but its level is not, so the driver takes the switch back. Without
    // that step the amplifier would be tracking while the holding command still carried the
    // holding value.
    EXPECT_FALSE(ch0.SetTrackEnable(TRUE, ICLAMP));
    EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, ch0.GetLastError());
    EXPECT_EQ((Texts{"<I0ED1>", "<I0H3200>", "<I0ED0>"}), Sent());
    EXPECT_TRUE(ch0.GetTrackEnable(&on, ICLAMP));
    EXPECT_FALSE(on);
    device.ClearScript();
    EXPECT_TRUE(ch0.SetTrackLevel(0.2, ICLAMP));   // not live: nothing goes out
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ChannelSet, ARefusedTrackSwitchSendsNothingAfterIt)
{
    // The track switch goes out first; when the amplifier refuses it, the holding command must
    // stay with the level that drives it now, and later track levels reach it only while it tracks.
    struct Case {
        BOOL wasOn;
        const char* refused;
        const char* laterLevel;   // what a track level change sends afterwards ("" for nothing)
    };
    const Case cases[] = {
        {FALSE, "<I0ED1>", ""},
        {TRUE, "<I0ED0>", "<I0H6400>"},
    };
    Headstages("1", "2000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        device.ClearScript();
        // At this point track is off in both cases, so the level is only cached; it is sent when
        // the next line switches track on. For the second case that leaves 0.1 live, and the later
        // 0.2 goes out as 0.2 * 32000 = 6400. In the first case track never came on, so 0.2 stays
        // in the cache.
        ASSERT_TRUE(ch0.SetTrackLevel(0.1, ICLAMP));
        ASSERT_TRUE(ch0.SetTrackEnable(c.wasOn, ICLAMP));
        device.ClearLog();
        device.Answer(c.refused, "?");
        EXPECT_FALSE(ch0.SetTrackEnable(!c.wasOn, ICLAMP));
        EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, ch0.GetLastError());
        // A single text is expected: after the refused switch no holding command may follow.
        EXPECT_EQ(Texts{c.refused}, Sent());
        BOOL on = !c.wasOn;
        EXPECT_TRUE(ch0.GetTrackEnable(&on, ICLAMP));
        EXPECT_EQ(c.wasOn, on);
        EXPECT_TRUE(ch0.SetTrackLevel(0.2, ICLAMP));
        EXPECT_EQ(*c.laterLevel ? Texts{c.laterLevel} : Texts{}, Sent());
    }
}

TEST_F(ChannelSet, ALoadNeverSendsALevelThatItsSwitchHoldsOff)
{
    // Holding and track are on with their levels; the file holds both off with other levels.
    Headstages("1", "2000");   // Rf 1e7
    ASSERT_TRUE(ch0.SetHoldingLevel(5e-8, ICLAMP));
    ASSERT_TRUE(ch0.SetHoldingEnable(TRUE, ICLAMP));
    // Replaces the cached switch and levels without telling the amplifier, which still holds the
    // earlier values. On the 1e-7 range -9e-8 is -28800, and the track level 0.3 is 9600; neither
    // may appear, because both switches are off in the loaded values.
    LoadDefaults(ch0);
    ch0.FindProperty(TSC_PROP_HOLDING_LEVEL, ICLAMP)->SetValue(-9e-8);
    ch0.FindProperty(TSC_PROP_HOLDING_ENBL, ICLAMP)->SetValue(0);
    ch0.FindProperty(TSC_PROP_TRACK_LEVEL, ICLAMP)->SetValue(0.3);
    device.ClearLog();
    EXPECT_TRUE(ch0.ApplySettings());
    for (const std::string& text : Sent()) {
        EXPECT_NE("<I0H-28800>", text);   // the file's holding level
        EXPECT_NE("<I0H9600>", text);     // the file's track level
    }

    // Switched on by the file: the level is in place before the switch sends it.
    LoadDefaults(ch0);
    ch0.FindProperty(TSC_PROP_HOLDING_LEVEL, ICLAMP)->SetValue(-9e-8);
    ch0.FindProperty(TSC_PROP_HOLDING_ENBL, ICLAMP)->SetValue(1);
    EXPECT_TRUE(ch0.ApplySettings());
    Texts sent = Sent();
    // The level is expected twice: once when holding itself is applied and once when switching
    // track off hands the holding command back. A 0 in between would drop the cell's holding
    // current for a moment during the load.
    EXPECT_EQ(2, std::count(sent.begin(), sent.end(), "<I0H-28800>"));
    EXPECT_EQ(0, std::count(sent.begin(), sent.end(), "<I0H0>"));
}

TEST_F(ChannelSet, BuzzAndElectrodeClear)
{
    // Buzz gives the device its own timeout of 600. Clearing the electrode is sent on every call,
    // even when repeated with the same arguments, and turning it off sends 0 whatever number is
    // passed.
    EXPECT_TRUE(ch0.Buzz(TSC_MODE_DCC));
    EXPECT_EQ(600u, device.LastTimeout());
    EXPECT_TRUE(ch0.ClearElectrode(TRUE, 2, ICLAMP));
    EXPECT_TRUE(ch0.ClearElectrode(TRUE, 2, ICLAMP));
    EXPECT_TRUE(ch0.ClearElectrode(FALSE, 2, ICLAMP));
    EXPECT_EQ((Texts{"<I0ZE>", "<I0C2>", "<I0C2>", "<I0C0>"}), Sent());
    // A trigger answered with "0" was understood but did not succeed, which gives
    // TSC_ERROR_TRIGGER_FAILED; a reply of "?" gives TSC_ERROR_COMMAND_FAILED instead.
    device.Answer("<I1ZE>", "0");
    EXPECT_FALSE(ch1.Buzz(ICLAMP));
    EXPECT_EQ(TSC_ERROR_TRIGGER_FAILED, ch1.GetLastError());
    EXPECT_FALSE(ch1.Buzz(TSC_MODE_HVIC));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());
    EXPECT_EQ((Texts{"<I1ZE>"}), Sent());
}

class PipetteOffset : public ChannelSet {
protected:
    // Holding and the test signal start switched on so that the tests can see the zeroing switch
    // them off.
    void SetUp() override
    {
        ChannelSet::SetUp();
        ASSERT_TRUE(ch0.SetHoldingLevel(0.5, ICLAMP));
        ASSERT_TRUE(ch0.SetHoldingEnable(TRUE, ICLAMP));
        ASSERT_TRUE(ch0.SetTestSignalEnable(TRUE, ICLAMP));
        device.ClearLog();
    }
    void ExpectHoldingAndTestOff()
    {
        BOOL holding = TRUE, test = TRUE;
        EXPECT_TRUE(ch0.GetHoldingEnable(&holding, ICLAMP));
        EXPECT_TRUE(ch0.GetTestSignalEnable(&test, ICLAMP));
        EXPECT_FALSE(holding);
        EXPECT_FALSE(test);
    }
};

TEST_F(PipetteOffset, LockRefusesBeforeSending)
{
    // The lock is kept in the driver: setting it sends nothing, and it is checked before holding
    // and the test signal are touched.
    ASSERT_TRUE(ch0.SetPipetteOffsetLock(TRUE, ICLAMP));
    EXPECT_FALSE(ch0.AutoPipetteOffset(ICLAMP));
    EXPECT_EQ(TSC_ERROR_PIPETTE_OFFSET_LOCKED, ch0.GetLastError());
    EXPECT_EQ(0u, device.Count());
}

TEST_F(PipetteOffset, ZeroingReadsTheOffsetBack)
{
    // Holding and the test signal must be off before the trigger, since the amplifier would
    // otherwise zero on a driven electrode. The value found is then read back: 8000 / 32000 * 0.25
    // = 0.0625. On success the lock is set, so a second automatic zeroing needs it released first.
    device.Answer("<I0O?>", "8000");
    EXPECT_TRUE(ch0.AutoPipetteOffset(ICLAMP));
    EXPECT_EQ((Texts{"<I0H0>", "<I0ET0>", "<I0OZ>", "<I0O?>"}), Sent());
    BOOL lock = FALSE;
    EXPECT_TRUE(ch0.GetPipetteOffsetLock(&lock, ICLAMP));
    EXPECT_TRUE(lock);
    double offset;
    EXPECT_TRUE(ch0.GetPipetteOffset(&offset, ICLAMP));
    EXPECT_DOUBLE_EQ(0.0625, offset);
    ExpectHoldingAndTestOff();
    // The lock guards only the automatic zeroing.
    EXPECT_TRUE(ch0.SetPipetteOffset(0.125, ICLAMP));
    EXPECT_EQ((Texts{"<I0O16000>"}), Sent());
}

TEST_F(PipetteOffset, FailedZeroingLeavesHoldingAndTestOff)
{
    // A failed trigger skips the read-back and leaves the lock open, so the zeroing can be tried
    // again. Holding and the test signal are not switched back on, and the cached switches must
    // say so.
    device.Answer("<I0OZ>", "0");
    EXPECT_FALSE(ch0.AutoPipetteOffset(ICLAMP));
    EXPECT_EQ(TSC_ERROR_TRIGGER_FAILED, ch0.GetLastError());
    EXPECT_EQ((Texts{"<I0H0>", "<I0ET0>", "<I0OZ>"}), Sent());
    ExpectHoldingAndTestOff();
    BOOL lock = TRUE;
    EXPECT_TRUE(ch0.GetPipetteOffsetLock(&lock, ICLAMP));
    EXPECT_FALSE(lock);
}

TEST_F(ChannelSet, BridgeBalance)
{
    Headstages("1", "2000");   // Rf 1e7
    ASSERT_TRUE(ch0.SetBridgeLock(TRUE, ICLAMP));
    EXPECT_FALSE(ch0.AutoBridge(ICLAMP));
    EXPECT_EQ(TSC_ERROR_BRIDGE_LOCKED, ch0.GetLastError());
    EXPECT_EQ(0u, device.Count());

    ASSERT_TRUE(ch0.SetBridgeLock(FALSE, ICLAMP));
    // After the trigger the driver reads the level found and sends it back as its own bridge
    // level, with the bridge enabled, so later level changes go out directly. 2048 / 4095 * 1e7 is
    // about 5.0012e6, not 5e6, hence the comparison with the code's own fraction.
    device.Answer("<I0B?>", "2048");
    EXPECT_TRUE(ch0.AutoBridge(ICLAMP));
    EXPECT_EQ((Texts{"<I0BZ>", "<I0B?>", "<I0B2048>"}), Sent());
    BOOL lock = FALSE, enabled = FALSE;
    EXPECT_TRUE(ch0.GetBridgeLock(&lock, ICLAMP));
    EXPECT_TRUE(ch0.GetBridgeEnable(&enabled, ICLAMP));
    EXPECT_TRUE(lock);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(ch0.FindProperty(TSC_PROP_BRIDGE_LEVEL, ICLAMP)->IsLive());
    double level;
    EXPECT_TRUE(ch0.GetBridgeLevel(&level, ICLAMP));
    EXPECT_NEAR(2048.0 / 4095 * 1e7, level, 1e-6);

    EXPECT_FALSE(ch1.AutoBridge(TSC_MODE_IZERO));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());
    EXPECT_EQ(0u, device.Count());
}

TEST_F(ChannelSet, AutomaticSwitching)
{
    // Switching on sends the threshold first, even if it was sent before, so that the amplifier
    // never starts switching on an old one. Here 0.1 is code 16000. Switching off needs just the
    // one command.
    EXPECT_TRUE(ch1.SetAutoEnable(TRUE));
    EXPECT_EQ((Texts{"<I1A0>", "<M1AV0>", "<M1AE1>"}), Sent());
    EXPECT_TRUE(ch0.SetAutoThreshold(0.1));
    EXPECT_TRUE(ch0.SetAutoEnable(TRUE));
    EXPECT_TRUE(ch0.SetAutoEnable(FALSE));
    EXPECT_EQ((Texts{"<I0A16000>", "<I0A16000>", "<M0AV1>", "<M0AE1>", "<M0AE0>"}), Sent());
    BOOL b = TRUE;
    EXPECT_TRUE(ch0.GetAutoEnable(&b));
    EXPECT_FALSE(b);
}

/* ---- Sample period and the voltage-clamp loop --------------------------------------------- */

TEST_F(ChannelSet, SamplePeriodBelongsToChannelOne)
{
    double v;
    TSC_Range r;
    // Channel 2 is refused for setting, reading and the range alike, and with a channel error
    // rather than a mode error, even for TSC_MODE_ANY.
    EXPECT_FALSE(ch1.SetSamplePeriod(0.0002, TSC_MODE_DCC));
    EXPECT_EQ(TSC_ERROR_INVALID_CHANNEL, ch1.GetLastError());
    EXPECT_FALSE(ch1.GetSamplePeriod(&v, TSC_MODE_ANY));
    EXPECT_FALSE(ch1.GetSamplePeriodRange(&r, TSC_MODE_ANY));
    EXPECT_EQ(TSC_ERROR_INVALID_CHANNEL, ch1.GetLastError());

    EXPECT_TRUE(ch0.SetSamplePeriod(0.002, TSC_MODE_DCC));
    EXPECT_EQ((Texts{"<I0F1104>"}), Sent());
    // DSEVC offers it with an empty side: nothing is sent and the range is empty.
    EXPECT_TRUE(ch0.SetSamplePeriod(0.002, TSC_MODE_DSEVC));
    EXPECT_EQ(0u, device.Count());
    EXPECT_TRUE(ch0.GetSamplePeriodRange(&r, TSC_MODE_DSEVC));
    EXPECT_EQ(0.0, r.dMin);
    EXPECT_EQ(0.0, r.dMax);
    EXPECT_FALSE(ch0.SetSamplePeriod(0.002, ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch0.GetLastError());
}

TEST_F(ChannelSet, LoopGainIsStoredAsFactorOverGain)
{
    // The stored value is a factor divided by the gain: 200 for TEVC and 3 for DSEVC. As with the
    // frequency, the smallest code belongs to the stored minimum, which is the largest gain. A
    // gain of 0 has no stored form and is refused.
    const struct {
        CChannelPropertySet* set;
        UINT mode;
        double min, max;
    } ranges[] = {{&ch0, TSC_MODE_TEVC, 20, 10000}, {&ch0, TSC_MODE_DSEVC, 0.3, 3000}};
    for (const auto& c : ranges) {
        TSC_Range r = {};
        EXPECT_TRUE(c.set->GetLoopGainRange(&r, c.mode));
        EXPECT_DOUBLE_EQ(c.min, r.dMin) << c.mode;
        EXPECT_DOUBLE_EQ(c.max, r.dMax) << c.mode;
        EXPECT_EQ(4, r.nDacMin);
    }
    TSC_Range r;
    EXPECT_FALSE(ch1.GetLoopGainRange(&r, TSC_MODE_TEVC));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());
    EXPECT_FALSE(ch0.SetLoopGain(100, ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch0.GetLastError());
    EXPECT_FALSE(ch0.SetLoopGain(0.0, TSC_MODE_DSEVC));
    EXPECT_EQ(TSC_ERROR_OUT_OF_RANGE, ch0.GetLastError());
    EXPECT_EQ(0u, device.Count());

    // 3 / 300 = 0.01 is stored. Both voltage-clamp modes share that value, so reading it under
    // TEVC gives 200 / 0.01 = 20000: changing the mode changes the reported gain without any new
    // setting.
    EXPECT_TRUE(ch0.SetLoopGain(300, TSC_MODE_DSEVC));   // stores 0.01
    EXPECT_DOUBLE_EQ(0.01, ch0.FindProperty(TSC_PROP_LOOP_GAIN, TSC_MODE_DSEVC)->GetValue());
    EXPECT_EQ(1u, device.Count());
    double g;
    EXPECT_TRUE(ch0.GetLoopGain(&g, TSC_MODE_DSEVC));
    EXPECT_DOUBLE_EQ(300, g);
    EXPECT_TRUE(ch0.GetLoopGain(&g, TSC_MODE_TEVC));   // the same side, another factor
    EXPECT_DOUBLE_EQ(20000, g);
}

TEST_F(ChannelSet, LoopLagTable)
{
    UINT count = 0;
    // The usual pair of calls: NULL asks for the number of entries, then the caller's buffer of
    // that size is filled. The table runs from long lags to short ones.
    EXPECT_TRUE(ch0.GetLoopLagTable(NULL, &count, TSC_MODE_DSEVC));
    ASSERT_EQ(128u, count);
    std::vector<double> lags(count);
    EXPECT_TRUE(ch0.GetLoopLagTable(lags.data(), &count, TSC_MODE_DSEVC));
    EXPECT_NEAR(0.052217, lags[0], 1e-9);
    EXPECT_NEAR(4.7e-5, lags[96], 1e-12);
    EXPECT_NEAR(5.3714e-6, lags[127], 1e-10);
    EXPECT_FALSE(ch1.GetLoopLagTable(NULL, &count, TSC_MODE_TEVC));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch1.GetLastError());

    // Until settings are applied the loop lag has no list to choose from.
    EXPECT_EQ(0, ch0.FindProperty(TSC_PROP_LOOP_LAG, TSC_MODE_DSEVC)->GetValueCount());
    LoadDefaults(ch0);
    EXPECT_TRUE(ch0.ApplySettings());
    // Applying twice checks that the list is replaced each time; appending would give 256 entries.
    // What is sent for a lag is its index in this list, so 4.7e-5, entry 96, goes out as 96, and
    // extra entries would make the codes wrong.
    EXPECT_TRUE(ch0.ApplySettings());   // rebuilt, not grown
    UINT listed = 0;
    EXPECT_TRUE(ch0.GetValueTable(ch0.FindProperty(TSC_PROP_LOOP_LAG, TSC_MODE_DSEVC), NULL, &listed, false));
    EXPECT_EQ(128u, listed);
    device.ClearLog();
    EXPECT_TRUE(ch0.SetLoopLag(4.7e-5, TSC_MODE_TEVC));
    EXPECT_EQ((Texts{"<V0L96>"}), Sent());
}

TEST_F(ChannelSet, AudioSignalCarriesNoChannelDigit)
{
    // One audio output serves both channels, so the command names none. Each set keeps its own
    // cached value, which is why channel 1 sends 3 although channel 2 has sent that before.
    EXPECT_TRUE(ch1.SetAudioSignal(3, ICLAMP));
    EXPECT_TRUE(ch1.SetAudioSignal(5, TSC_MODE_TEVC));
    EXPECT_TRUE(ch0.SetAudioSignal(3, ICLAMP));
    EXPECT_EQ((Texts{"<AM3>", "<AM5>", "<AM3>"}), Sent());
    ch0.SetCacheEnable(false);
    UINT v;
    device.Answer("<AM?>", "4");
    EXPECT_TRUE(ch0.GetAudioSignal(&v, TSC_MODE_DSEVC));
    EXPECT_EQ(4u, v);
}

/* ---- Re-sending the settings ------------------------------------------------------------- */

TEST_F(ChannelSet, ApplySettingsSendsEverySettingInOrder)
{
    Headstages("3", "2300");   // Rf 1e7 and 1e8
    for (CChannelPropertySet& set : sets) {
        LoadDefaults(set);
        // Values are planted after the defaults, which would overwrite them. The same -5e-9
        // becomes -1600 on channel 1 with its 1e-7 range and -16000 on channel 2 with 1e-8.
        set.FindProperty(TSC_PROP_HOLDING_LEVEL, ICLAMP)->SetValue(-5e-9);
        set.FindProperty(TSC_PROP_HOLDING_ENBL, ICLAMP)->SetValue(1);
        set.FindProperty(TSC_PROP_TRACK_LEVEL, ICLAMP)->SetValue(0.25);
        set.FindProperty(TSC_PROP_AUDIO_SIGNAL, ICLAMP)->SetValue(2);
        set.FindProperty(TSC_PROP_AUTO_ENBL, TSC_MODE_ANY)->SetValue(1);
        // Loaded automatic-switching settings (the amplifier must hold what the driver reports).
        set.FindProperty(TSC_PROP_AUTO_POLARITY, TSC_MODE_ANY)->SetValue(1);
        set.FindProperty(TSC_PROP_AUTO_SOURCE, TSC_MODE_ANY)->SetValue(2);
        set.FindProperty(TSC_PROP_AUTO_ICRETURN, TSC_MODE_ANY)->SetValue(1);
        set.FindProperty(TSC_PROP_AUTO_ICDELAY, TSC_MODE_ANY)->SetValue(0.03);
        set.FindProperty(TSC_PROP_AUTO_VCDELAY, TSC_MODE_ANY)->SetValue(0.1);
    }
    // With DSEVC loaded, the audio command must carry the voltage-clamp side's 7 and not the
    // current-clamp side's 2. Channel 2 keeps its default mode, current clamp, and sends 2.
    ch0.FindProperty(TSC_PROP_MODE, TSC_MODE_ANY)->SetValue(3);   // DSEVC
    ch0.FindProperty(TSC_PROP_AUDIO_SIGNAL, TSC_MODE_DSEVC)->SetValue(7);

    // The cache is off to check that ApplySettings works from the loaded values rather than asking
    // the amplifier, and that it leaves the cache setting as it found it. It is turned on again
    // below so that GetAutoEnable does not add a query.
    ch0.SetCacheEnable(false);
    EXPECT_TRUE(ch0.ApplySettings());
    EXPECT_FALSE(ch0.IsCacheEnabled());
    EXPECT_EQ((Texts{
                  "<I0EH1>",                                     // holding DAC switch
                  "<M0C3>", "<AM7>", "<M0AE0>",                  // mode, its audio, auto off
                  "<M0AP1>", "<M0AM2>", "<M0AX1>", "<M0AW1>", "<M0AD50>",   // auto settings
                  "<I0H-1600>", "<I0EX1>", "<I0TA32>", "<I0TF12000>", "<I0ET0>",   // current clamp
                  "<I0EK0>", "<I0EF0>",
                  "<V0H0>", "<V0EX1>", "<V0TA320>", "<V0TF11998>", "<V0ET0>",   // voltage clamp
                  "<V0EK0>", "<V0EF0>",
                  "<I0F109>",                                    // sample period
                  "<I0O0>", "<I0Z16>", "<I0N900>", "<I0B0>",     // offset, buzz, cap. neut., bridge
                  "<I0ED0>", "<I0H-1600>", "<I0D0>",             // track off (holding), speed
                  "<V0G4095>", "<V0L127>", "<V0ED0>",            // loop gain, lag, DC restore
              }),
              Sent());
    ch0.SetCacheEnable(true);
    // The loaded settings had automatic switching on, but a load sends it as off and the cache
    // must agree, so a load cannot start mode changes by itself.
    BOOL automatic = TRUE;
    EXPECT_TRUE(ch0.GetAutoEnable(&automatic));
    EXPECT_FALSE(automatic);

    // Channel 2: current clamp only; the track level keeps the amplifier's sign.
    EXPECT_TRUE(ch1.ApplySettings());
    EXPECT_TRUE(ch1.IsCacheEnabled());
    EXPECT_EQ((Texts{
                  "<I1EH1>", "<M1C1>", "<AM2>", "<M1AE0>",
                  "<M1AP1>", "<M1AM2>", "<M1AX1>", "<M1AW1>", "<M1AD50>",
                  "<I1H-16000>", "<I1EX1>", "<I1TA320>", "<I1TF12000>", "<I1ET0>", "<I1EK0>",
                  "<I1EF0>",
                  "<I1O0>", "<I1Z16>", "<I1N900>", "<I1B0>", "<I1ED0>", "<I1H-16000>", "<I1D0>",
              }),
              Sent());
    double track;
    // The file's 0.25 is in the amplifier's sign. GetTrackLevel negates on channel 2, so the
    // caller reads -0.25.
    EXPECT_TRUE(ch1.GetTrackLevel(&track, ICLAMP));
    EXPECT_DOUBLE_EQ(-0.25, track);
}

TEST_F(ChannelSet, ApplySettingsRefusesAModeIndexOutsideTheTable)
{
    // NaN belongs in the list because each comparison with it is false, so a check written as "too
    // small or too large" would let it through. Other settings may be sent, but no text may begin
    // with the mode command; rfind from position 0 tests just that prefix.
    for (double index : {7.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 4.0}) {
        SCOPED_TRACE(index);
        LoadDefaults(ch0);
        ch0.FindProperty(TSC_PROP_MODE, TSC_MODE_ANY)->SetValue(index);
        EXPECT_FALSE(ch0.ApplySettings());
        EXPECT_EQ(TSC_ERROR_INVALID_MODE, ch0.GetLastError());
        for (const std::string& text : Sent())
            EXPECT_NE(0u, text.rfind("<M0C", 0)) << text;
    }
    // The refusal must not stick: with a valid mode the same set applies its settings normally.
    LoadDefaults(ch0);
    EXPECT_TRUE(ch0.ApplySettings());
}

/* ---- Demo amplifier --------------------------------------------------------------------- */

TEST(ChannelSetOnDemo, CalibrationAndRanges)
{
    CDemoDevice demo;
    ASSERT_TRUE(demo.Open("Demo"));
    CChannelPropertySet sets[2];
    for (int channel = 0; channel < 2; ++channel) {
        CChannelPropertySet& set = sets[channel];
        ASSERT_TRUE(set.Init(&demo, channel));
        // Type and calibration have to come from the demo, so the cache stays off until both are
        // read. UpdateRanges follows because the ranges need both.
        set.SetCacheEnable(false);
        UINT type;
        EXPECT_TRUE(set.GetHeadstageType(&type, FALSE));
        EXPECT_EQ(channel == 0 ? 2u : 3u, type);
        EXPECT_TRUE(set.ReadCalibration());
        set.SetCacheEnable(true);
        EXPECT_TRUE(set.UpdateRanges(1.0));

        // The bridge scale read from the demo widens the range: channel 1 has type 2 with Rf 1e7,
        // and 10 * 1e7 gives the 1e8 checked below. All calibration offsets of the demo are 0 on
        // both sides of each property.
        EXPECT_EQ(10.0, set.FindProperty(TSC_PROP_BRIDGE_LEVEL, ICLAMP)->GetScale());
        CPropertyMap& map = set.GetProperties();
        for (CProperty* p = map.First(); p; p = map.Next()) {
            for (UINT mode : {TSC_MODE_ICLAMP, TSC_MODE_DSEVC}) {
                p->SelectSide(mode);
                EXPECT_EQ(0, p->GetDacOffset()) << p->GetName();
            }
        }
    }
    TSC_Range bridge = {};
    EXPECT_TRUE(sets[0].GetBridgeRange(&bridge, ICLAMP));
    EXPECT_EQ(0.0, bridge.dMin);
    EXPECT_DOUBLE_EQ(1e8, bridge.dMax);

    // The demo remembers what it was sent: a balanced bridge reads back and goes live.
    EXPECT_TRUE(sets[0].AutoBridge(ICLAMP));
    double level = -1;
    EXPECT_TRUE(sets[0].GetBridgeLevel(&level, ICLAMP));
    EXPECT_GE(level, 0.0);
    EXPECT_LE(level, 1e8);
    EXPECT_TRUE(sets[1].SetMode(TSC_MODE_HVIC));
    UINT mode;
    // With the cache off the mode is asked of the demo, so this checks that the demo stored the
    // command, not merely that the set remembers it.
    sets[1].SetCacheEnable(false);
    EXPECT_TRUE(sets[1].GetMode(&mode));
    EXPECT_EQ((UINT)TSC_MODE_HVIC, mode);
    sets[0].SetCacheEnable(false);
    EXPECT_TRUE(sets[0].AutoPipetteOffset(ICLAMP));
    double offset = 0;
    EXPECT_TRUE(sets[0].GetPipetteOffset(&offset, ICLAMP));
    EXPECT_GT(offset, 0.0);
}

TEST(ChannelSetInit, RefusesAChannelBeyondTwo)
{
    CRecordingDevice device;
    CChannelPropertySet set;
    // Channels count from 0, so 2 is the first invalid one. After a failed Init the set refuses
    // further calls and sends nothing to the device it was given.
    EXPECT_FALSE(set.Init(&device, 2));
    EXPECT_EQ(TSC_ERROR_INVALID_CHANNEL, set.GetLastError());
    EXPECT_FALSE(set.SetMode(ICLAMP));
    EXPECT_EQ(0u, device.Count());
}

}  // namespace
