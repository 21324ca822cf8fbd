// The driver handle over the recording device (exact commands) and the demo amplifier: opening,
// routing, the mode change, the cross-object refusals, the signal tables and the meters.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AmplifierHandle.h"
#include "DemoDevice.h"
#include "RecordingDevice.h"

namespace {

typedef std::vector<std::string> Texts;

// A recording device that another program holds, or that reports another product.
class COtherDevice : public CRecordingDevice
{
public:
    // The product pointer is kept, not copied, so the text must outlive the device; the tests pass
    // constants.
    COtherDevice(bool inUse, const char* product) : CRecordingDevice(false), m_bInUse(inUse), m_product(product) {}
    bool Open(const char* serial) override
    {
        // The device's own code is 5, but the handle is expected to report
        // TSC_ERROR_DEVICE_ALREADY_OPEN; see OpenAndCloseRefusals.
        if (m_bInUse)
            return SetLastError(5);
        return CRecordingDevice::Open(serial);
    }
    bool IsInUseElsewhere() const override { return m_bInUse; }
    const char* GetProductName() const override { return m_product; }

private:
    bool m_bInUse;
    const char* m_product;
};

// A handle over a recording device that answers with canned replies and logs each command. The
// device member must stay declared before handle, because the handle is constructed from that
// pointer.
class Handle : public ::testing::Test
{
protected:
    Handle() : device(new CRecordingDevice(false)), handle(device) {}

    // Clears the log so that a test sees only the commands it causes itself. A failed ASSERT in
    // here returns from this helper only; the test is marked as failed but its body goes on.
    void Open()
    {
        ASSERT_TRUE(handle.Open("TEST0001", FALSE));
        device->ClearLog();
    }
    // Looks for the whole command anywhere in the log, so it says nothing about order or about how
    // often it was sent.
    bool Sent(const std::string& command) const
    {
        Texts texts = device->Texts();
        return std::find(texts.begin(), texts.end(), command) != texts.end();
    }

    CRecordingDevice* device;   // owned by the handle
    CAmplifierHandle handle;
};

TEST_F(Handle, OpenWithRefreshReadsHeadstagesThenCalibrationAndLeavesCachingOn)
{
    // The answers must be in place before Open, because the refresh asks for them during that
    // call. The four low bits of 0F stand for the four inputs.
    device->Answer("<DO?>", "0F");   // all four inputs
    device->Answer("<I0BK?>", "1");  // bridge scales: an unanswered "0" is no scale
    device->Answer("<I1BK?>", "1.5");
    ASSERT_TRUE(handle.Open("TEST0001", TRUE));
    Texts sent = device->Texts();
    ASSERT_GT(sent.size(), 8u);
    // The input mask is asked for again before each headstage type, which shows that the refresh
    // reads with caching off; cached, it would be sent once.
    const Texts headstages = {"<DO?>", "<DH0?>", "<DO?>", "<DH1?>", "<DO?>", "<DH2?>", "<DO?>", "<DH3?>"};
    EXPECT_EQ(Texts(sent.begin(), sent.begin() + 8), headstages);
    // Then the calibration queries, channel 1's before channel 2's.
    char lastDigit = '0';
    for (size_t i = 8; i < sent.size(); ++i) {
        const std::string& q = sent[i];
        EXPECT_TRUE(q.find("K?") != std::string::npos || q.find("N?") != std::string::npos) << q;
        // The third character is the channel: the one in <I0BK?> is 0. The digit may not fall from
        // one query to the next, and the check after the loop that it ended at 1 proves that
        // channel 2 was reached and nothing went beyond it.
        char digit = q.size() > 2 ? q[2] : '?';
        EXPECT_GE(digit, lastDigit) << q;
        lastDigit = std::max(lastDigit, digit);
    }
    EXPECT_EQ(lastDigit, '1');

    device->ClearLog();
    UINT mode = 0;
    // No mode query was among the commands of the refresh, yet this read sends nothing, so the
    // value comes from the cache.
    EXPECT_TRUE(handle.GetMode(0, &mode));
    EXPECT_TRUE(device->Texts().empty()) << "caching is on again";
}

TEST_F(Handle, OpenWithoutRefreshSendsNothing)
{
    EXPECT_TRUE(handle.Open("TEST0001", FALSE));
    EXPECT_TRUE(device->Texts().empty());
    BOOL open = FALSE;
    EXPECT_TRUE(handle.IsDeviceOpen(&open));
    EXPECT_TRUE(open);
}

TEST_F(Handle, OpenAndCloseRefusals)
{
    EXPECT_FALSE(handle.Close());
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_DEVICE_ALREADY_CLOSED);
    EXPECT_FALSE(handle.Open(NULL, FALSE));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(handle.Open("TEST0001", FALSE));
    EXPECT_TRUE(handle.Close());

    // The plain pointer is kept to look at the device after the refusal. That works while
    // wrongProduct, which owns the device, is in scope. A refused product must leave the device
    // closed.
    COtherDevice* other = new COtherDevice(false, "Other");
    CAmplifierHandle wrongProduct(other);
    EXPECT_FALSE(wrongProduct.Open("X", FALSE));
    EXPECT_EQ(wrongProduct.GetLastError(), TSC_ERROR_UNKNOWN_DEVICE);
    EXPECT_FALSE(other->IsOpen());

    // The product name is the right one here, so being in use elsewhere is the only reason left to
    // refuse.
    CAmplifierHandle held(new COtherDevice(true, TSC_MODEL_NAME));
    EXPECT_FALSE(held.Open("X", FALSE));
    EXPECT_EQ(held.GetLastError(), TSC_ERROR_DEVICE_ALREADY_OPEN);
}

TEST_F(Handle, EnumerationReportsTheDevicesError)
{
    device->SetSerials({"A1"});
    char serial[16] = "";
    EXPECT_TRUE(handle.FindFirstDevice(serial, sizeof(serial)));
    EXPECT_STREQ(serial, "A1");
    EXPECT_FALSE(handle.FindNextDevice(serial, sizeof(serial)));
    // The device's own code is passed on in the range from TSC_ERROR_DEVICE_BASE upwards; the
    // exact value is left open.
    EXPECT_GE(handle.GetLastError(), TSC_ERROR_DEVICE_BASE);
    // Without a buffer the call still succeeds, so it can be used just to ask whether a device is
    // there.
    EXPECT_TRUE(handle.FindFirstDevice(NULL, 0));
}

TEST_F(Handle, ChannelTwoInVoltageClampIsServedByChannelOne)
{
    Open();
    // Channels count from 0 in the calls, so index 1 is channel 2. The level set there in TEVC is
    // read back through index 0.
    ASSERT_TRUE(handle.SetHoldingLevel(0.0125, 1, TSC_MODE_TEVC));
    double level = 0.0;
    EXPECT_TRUE(handle.GetHoldingLevel(&level, 0, TSC_MODE_TEVC));
    EXPECT_EQ(level, 0.0125);

    // The audio signal is never redirected.
    ASSERT_TRUE(handle.SetAudioSignal(2, 1, TSC_MODE_TEVC));
    UINT signal = 99;
    // Starts from a value that is no signal, so a getter that succeeds without writing is noticed.
    EXPECT_TRUE(handle.GetAudioSignal(&signal, 1, TSC_MODE_TEVC));
    EXPECT_EQ(signal, 2u);
    EXPECT_TRUE(handle.GetAudioSignal(&signal, 0, TSC_MODE_TEVC));
    EXPECT_NE(signal, 2u);
}

TEST_F(Handle, ModeChangeToTevcPutsChannelOneIntoIZeroFirst)
{
    Open();
    // Channel 1 has to be out of IZERO beforehand, otherwise the change to TEVC has nothing to
    // send for it.
    ASSERT_TRUE(handle.SetMode(0, TSC_MODE_ICLAMP));
    device->ClearLog();
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_TEVC));
    Texts sent = device->Texts();
    // The first digit is the channel and the last one the mode: <M0C0> puts channel 1 into IZERO
    // and <M1C3> puts channel 2 into TEVC. Both must be found before their positions are compared,
    // as a missing one would give the end of the list.
    auto first = std::find(sent.begin(), sent.end(), "<M0C0>");
    auto second = std::find(sent.begin(), sent.end(), "<M1C3>");
    ASSERT_NE(first, sent.end());
    ASSERT_NE(second, sent.end());
    EXPECT_LT(first, second);
    UINT mode = 99;
    EXPECT_TRUE(handle.GetMode(1, &mode));
    EXPECT_EQ(mode, (UINT)TSC_MODE_TEVC);
    EXPECT_TRUE(handle.GetMode(0, &mode));
    EXPECT_EQ(mode, (UINT)TSC_MODE_IZERO);

    // Channel 1 already in IZERO is not sent again.
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_ICLAMP));
    // Channel 2 has just left TEVC so that the next call is a real change, while channel 1 is
    // still in IZERO from the first one.
    device->ClearLog();
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_TEVC));
    EXPECT_FALSE(Sent("<M0C0>"));
}

TEST_F(Handle, MeterSignalsFollowTheMode)
{
    Open();
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_ICLAMP));
    // Each mode keeps its own signal for the meter: 7 for ICLAMP here and 12 for IZERO below.
    // Going back to ICLAMP must send the 7 again, as <DM27>, meter 2 and signal 7.
    ASSERT_TRUE(handle.SetMeterSignal(2, 7, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_IZERO));
    ASSERT_TRUE(handle.SetMeterSignal(2, 12, TSC_MODE_IZERO));
    device->ClearLog();
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_ICLAMP));
    EXPECT_TRUE(Sent("<DM27>"));
}

TEST_F(Handle, ModeChangeIsCheckedBeforeAnythingIsSent)
{
    Open();
    // Each row has one thing wrong: TEVC on channel 1, DCC on channel 2, a mode number that does
    // not exist, and a channel index one past the last. The last row uses a valid mode so that
    // only the channel can be blamed.
    const struct
    {
        UINT channel;
        UINT mode;
        int error;
    } cases[] = {
        {0, TSC_MODE_TEVC, TSC_ERROR_INVALID_MODE},
        {1, TSC_MODE_DCC, TSC_ERROR_INVALID_MODE},
        {0, 7, TSC_ERROR_INVALID_MODE},
        {2, TSC_MODE_ICLAMP, TSC_ERROR_INVALID_CHANNEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channel) + ", " + std::to_string(c.mode));
        device->ClearLog();
        EXPECT_FALSE(handle.SetMode(c.channel, c.mode));
        EXPECT_EQ(handle.GetLastError(), c.error);
        EXPECT_TRUE(device->Texts().empty());
    }
}

TEST_F(Handle, SelectorsOutOfRangeAreRefused)
{
    Open();
    double v = 0.0;
    UINT u = 0;
    TSC_ScaledOutputCacheEntry entry;
    // The calls run while this table is being filled, so by the time of the loop GetLastError
    // holds the code of the last call alone. The loop therefore looks at the results, and codes
    // are checked below right after their calls.
    const struct
    {
        const char* call;
        BOOL result;
        int error;
    } cases[] = {
        {"holding on channel 2", handle.GetHoldingLevel(&v, 2, TSC_MODE_ICLAMP), TSC_ERROR_INVALID_CHANNEL},
        {"headstage on channel 5", handle.GetRf(&v, 5, FALSE), TSC_ERROR_INVALID_CHANNEL},
        {"output 2", handle.GetScaledOutputGain(&v, 2, TSC_MODE_ICLAMP), TSC_ERROR_INVALID_CHANNEL},
        {"signal change on output 2", handle.SetScaledOutputSignal(2, 2, TSC_MODE_ICLAMP), TSC_ERROR_INVALID_CHANNEL},
        {"signal change in mode 6", handle.SetScaledOutputSignal(2, 0, 6), TSC_ERROR_INVALID_MODE},
        {"signal 18", handle.SetScaledOutputSignal(18, 0, TSC_MODE_ICLAMP), TSC_ERROR_INVALID_SIGNAL},
        {"cache mode 6", handle.GetScaledOutputCacheSettings(&entry, 2, 0, 6), TSC_ERROR_INVALID_MODE},
        {"cache signal 18", handle.GetScaledOutputCacheSettings(&entry, 18, 0, TSC_MODE_ICLAMP), TSC_ERROR_INVALID_SIGNAL},
        {"cache output 3", handle.GetScaledOutputCacheSettings(&entry, 2, 3, TSC_MODE_ICLAMP), TSC_ERROR_INVALID_CHANNEL},
        {"audio on channel 2", handle.GetAudioSignal(&u, 2, TSC_MODE_ICLAMP), TSC_ERROR_INVALID_CHANNEL},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result) << c.call;
    }
    // Each call's own code, checked one at a time.
    EXPECT_FALSE(handle.SetScaledOutputSignal(18, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_SIGNAL);
    EXPECT_FALSE(handle.GetScaledOutputCacheSettings(&entry, 2, 0, 6));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_MODE);
    EXPECT_FALSE(handle.GetHoldingLevel(&v, 2, TSC_MODE_ICLAMP));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_CHANNEL);
    // The upper edge is still accepted: signal 17 is the last of the 18, and output 1 the last of
    // the two.
    EXPECT_TRUE(handle.GetScaledOutputCacheSettings(&entry, 17, 1, TSC_MODE_TEVC));
}

TEST_F(Handle, TrackIsNotOfferedOnChannelOneWhileChannelTwoRunsHvic)
{
    Open();
    TSC_PropertyRules rules;
    ASSERT_TRUE(handle.GetPropertyRules(&rules, 0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(rules.bTrackEnable);
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_HVIC));

    ASSERT_TRUE(handle.GetPropertyRules(&rules, 0, TSC_MODE_ICLAMP));
    EXPECT_FALSE(rules.bTrackEnable);
    EXPECT_FALSE(rules.bTrackLevel);
    EXPECT_FALSE(rules.bTrackSpeed);
    EXPECT_TRUE(rules.bHoldingLevel);
    // Also when the rules themselves could not be read.
    memset(&rules, 1, sizeof(rules));
    // The rules were filled with nonzero bytes just before, so the three track flags can read as
    // false only if the refused call cleared them itself.
    EXPECT_FALSE(handle.GetPropertyRules(&rules, 0, 7));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_MODE);
    EXPECT_FALSE(rules.bTrackEnable);
    EXPECT_FALSE(rules.bTrackLevel);
    EXPECT_FALSE(rules.bTrackSpeed);
    // Channel 2's own rules are untouched.
    ASSERT_TRUE(handle.GetPropertyRules(&rules, 1, TSC_MODE_ICLAMP));
    EXPECT_TRUE(rules.bTrackEnable);
}

TEST_F(Handle, MeterSignalRefusals)
{
    Open();
    // Signal 9 is refused on this meter only while tracking is on for channel 1; the same call
    // passes once it is switched off below.
    ASSERT_TRUE(handle.SetTrackEnable(TRUE, 0, TSC_MODE_ICLAMP));
    device->ClearLog();
    EXPECT_FALSE(handle.SetMeterSignal(0, 9, TSC_MODE_ICLAMP));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_METER);
    EXPECT_TRUE(device->Texts().empty());
    ASSERT_TRUE(handle.SetTrackEnable(FALSE, 0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(handle.SetMeterSignal(0, 9, TSC_MODE_ICLAMP));

    // In IZERO these four are refused although tracking has been switched off, while 25 passes on
    // the same meter.
    for (UINT signal : {8u, 9u, 18u, 19u}) {
        EXPECT_FALSE(handle.SetMeterSignal(1, signal, TSC_MODE_IZERO)) << signal;
        EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_METER);
    }
    EXPECT_TRUE(handle.SetMeterSignal(1, 25, TSC_MODE_IZERO));
    // The meter digit is followed directly by the signal number: meter 1, signal 25.
    EXPECT_TRUE(Sent("<DM125>"));
}

TEST_F(Handle, PipetteAndBridgeAreRefusedInHvicWhileAnOutputShowsSignal10)
{
    Open();
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_HVIC));
    ASSERT_TRUE(handle.SetScaledOutputSignal(10, 1, TSC_MODE_HVIC));
    // The calls are stored as functions so that each runs inside the loop, after the log is
    // cleared and just before its own error code is read. Called while the table is filled, they
    // would overwrite each other's code.
    const struct
    {
        const char* call;
        std::function<BOOL()> run;
        int error;
    } cases[] = {
        {"AutoBridge", [&] { return handle.AutoBridge(1, TSC_MODE_HVIC); }, TSC_ERROR_BRIDGE_NOT_APPLICABLE},
        {"SetBridgeLevel", [&] { return handle.SetBridgeLevel(1e6, 1, TSC_MODE_HVIC); }, TSC_ERROR_BRIDGE_NOT_APPLICABLE},
        {"AutoPipetteOffset", [&] { return handle.AutoPipetteOffset(1, TSC_MODE_HVIC); }, TSC_ERROR_PIPETTE_OFFSET_NOT_APPLICABLE},
        {"SetPipetteOffset", [&] { return handle.SetPipetteOffset(0.01, 1, TSC_MODE_HVIC); }, TSC_ERROR_PIPETTE_OFFSET_NOT_APPLICABLE},
    };
    for (const auto& c : cases) {
        device->ClearLog();
        EXPECT_FALSE(c.run()) << c.call;
        EXPECT_EQ(handle.GetLastError(), c.error) << c.call;
        EXPECT_TRUE(device->Texts().empty()) << c.call;
    }
    // With another signal on both outputs the bridge proceeds.
    ASSERT_TRUE(handle.SetScaledOutputSignal(11, 1, TSC_MODE_HVIC));
    device->ClearLog();
    // The result is left unchecked, since the adjustment itself is not the subject. What counts is
    // that the refusal is gone and that commands reach the device.
    handle.AutoBridge(1, TSC_MODE_HVIC);
    EXPECT_NE(handle.GetLastError(), TSC_ERROR_BRIDGE_NOT_APPLICABLE);
    EXPECT_FALSE(device->Texts().empty());
}

TEST_F(Handle, SignalTableFollowsHeadstagesAndChannelTwosMode)
{
    Open();
    TSC_SignalInfo table[TSC_SIGNAL_COUNT];
    // Writes the table as one character for each signal, so the position in the text is the signal
    // number and a mismatch shows the whole table at once.
    auto flags = [&] {
        std::string set;
        for (const TSC_SignalInfo& info : table)
            set += info.bAvailable ? '1' : '0';
        return set;
    };
    memcpy(table, TSC_SignalTable, sizeof(table));
    device->Answer("<DO?>", "0");
    handle.SetCacheEnable(FALSE);
    EXPECT_TRUE(handle.GetScaledOutputSignalTable(table, 0, 0));
    EXPECT_EQ(flags(), "000000000000000000");

    // Caching was switched off above, so these new answers take effect at the next call.
    device->Answer("<DO?>", "0F");
    device->Answer("<DH2?>", "2");
    device->Answer("<DH3?>", "2");
    device->Answer("<M1C?>", "3");   // TEVC
    // The expected text offers signals 0 to 3, 6 to 8 and 10 to 15. The demo test below, with
    // channel 2 in ICLAMP, has 9 instead and neither 10 nor 11.
    EXPECT_TRUE(handle.GetScaledOutputSignalTable(table, 1, 5));
    //              0         1
    //              012345678901234567
    EXPECT_EQ(flags(), "111100111011111100");
}

TEST(HandleOnDemo, SignalTableMeterDataAndScaleFactors)
{
    CAmplifierHandle handle(new CDemoDevice());
    ASSERT_TRUE(handle.Open("Demo", TRUE));
    ASSERT_TRUE(handle.SetMode(0, TSC_MODE_ICLAMP));
    // Both modes are set explicitly because the availability of signals depends on the mode of
    // channel 2.
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_ICLAMP));

    TSC_SignalInfo table[TSC_SIGNAL_COUNT];
    memcpy(table, TSC_SignalTable, sizeof(table));
    ASSERT_TRUE(handle.GetScaledOutputSignalTable(table, 0, TSC_MODE_ICLAMP));
    for (UINT signal = 0; signal < TSC_SIGNAL_COUNT; ++signal) {
        bool expected = signal <= 3 || (signal >= 6 && signal <= 9) || (signal >= 12 && signal <= 15);
        EXPECT_EQ(table[signal].bAvailable != FALSE, expected) << signal;
    }

    TSC_MeterData data;
    // The fill makes a flag that the call leaves unwritten differ from both 0 and 1, so the checks
    // below prove that each of them was set.
    memset(&data, 0x55, sizeof(data));
    ASSERT_TRUE(handle.AcquireMeterData(&data));
    EXPECT_EQ(data.bHeadstage1, 1);
    EXPECT_EQ(data.bHeadstage2, 1);
    EXPECT_EQ(data.bAuxiliary1, 1);
    EXPECT_EQ(data.bAuxiliary2, 1);
    EXPECT_EQ(data.bPowerFail, 0);
    EXPECT_EQ(data.bOscillation1, 0);
    EXPECT_EQ(data.bOscillation2, 0);
    for (double value : data.dValue)
        EXPECT_TRUE(isfinite(value));

    double scale = -1.0;
    EXPECT_TRUE(handle.GetSignalScaleFactor(&scale, 8));
    EXPECT_EQ(scale, 10.0);
    // A signal number out of range fails and also resets the factor to 0, replacing the 10 read
    // just before.
    EXPECT_FALSE(handle.GetSignalScaleFactor(&scale, 25));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_SIGNAL);
    EXPECT_EQ(scale, 0.0);
    // The demo's auxiliary input of channel 2 carries type 4: its Rf times 10.
    EXPECT_TRUE(handle.GetSignalScaleFactor(&scale, 15));
    // Type 4 has an Rf of 1e6 here, and ten times that is 1e7. The comparison allows for rounding
    // because the value is calculated.
    EXPECT_DOUBLE_EQ(scale, 1e7);
    ASSERT_TRUE(handle.SetMode(1, TSC_MODE_HVIC));
    // The same signal had the factor 10 while channel 2 was in ICLAMP; the mode change alone
    // brings it to 1.
    EXPECT_TRUE(handle.GetSignalScaleFactor(&scale, 8));
    EXPECT_EQ(scale, 1.0);
}

TEST_F(Handle, ScaleFactors)
{
    Open();
    handle.SetCacheEnable(FALSE);
    device->Answer("<DO?>", "0");
    // With no headstage in the input mask the call succeeds and gives 0, even for 25, which the
    // demo test sees refused when headstages are present.
    for (UINT signal : {0u, 8u, 17u, 25u}) {
        double scale = -1.0;
        EXPECT_TRUE(handle.GetSignalScaleFactor(&scale, signal)) << signal;
        EXPECT_EQ(scale, 0.0) << signal;
    }
    device->Answer("<DO?>", "0F");
    device->Answer("<DH1?>", "2");
    device->Answer("<DH3?>", "4");
    // The mode is changed through the device's answer and not through SetMode. This works because
    // caching is off and each call asks again.
    for (const char* mode : {"0", "1"}) {   // channel 2 in IZERO, ICLAMP
        device->Answer("<M1C?>", mode);
        double scale = -1.0;
        EXPECT_TRUE(handle.GetSignalScaleFactor(&scale, 8));
        EXPECT_EQ(scale, 10.0);
    }
    for (const char* mode : {"2", "3"}) {   // HVIC, TEVC
        device->Answer("<M1C?>", mode);
        double scale = -1.0;
        EXPECT_TRUE(handle.GetSignalScaleFactor(&scale, 8));
        EXPECT_EQ(scale, 1.0);
    }
    double scale = -1.0;
    EXPECT_TRUE(handle.GetSignalScaleFactor(&scale, 15));
    EXPECT_DOUBLE_EQ(scale, 1e7);
    // An unknown headstage type fails and leaves the caller's value as it was, unlike an invalid
    // signal number, which sets it to 0.
    device->Answer("<DH3?>", "7");
    scale = -1.0;
    EXPECT_FALSE(handle.GetSignalScaleFactor(&scale, 15));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_HEADSTAGE);
    EXPECT_EQ(scale, -1.0);
}

TEST_F(Handle, FailuresNeverReportCodeZero)
{
    // On a closed device every exchange fails with 9002, never with a code left behind by the
    // sets' start-up.
    handle.SetCacheEnable(FALSE);
    UINT type = 0;
    // The fixture's handle has not been opened, and with caching off the read has to go to the
    // device, where it fails. A cached value could otherwise answer it.
    EXPECT_FALSE(handle.GetHeadstageType(&type, 0, FALSE));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_DEVICE_NOT_OPEN);
    UINT mode = 0;
    EXPECT_FALSE(handle.GetMode(1, &mode));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_DEVICE_NOT_OPEN);
}

}  // namespace
