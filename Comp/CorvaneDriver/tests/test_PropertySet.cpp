/*
 * Tests the engine that turns property sets and gets into device commands, mostly against a device
 * that records what is sent and plays back scripted replies. A test looks a property up by id,
 * channel and mode, passes it to the set, then compares the recorded commands, the cached value
 * and the last error. The live and cache flags of a property, with the caching and hardware
 * switches of the set, decide whether a call reaches the device. A value enters the cache only
 * once the device has accepted it, or when there is nothing to send. The last tests run the same
 * calls on the demo amplifier and read back the trace log.
 */
#include "DemoDevice.h"
#include "PropertySet.h"
#include "RecordingDevice.h"
#include "Trace.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Texts;

// A property set with nothing but a table: the engine as the derived sets see it.
class CTableSet : public CPropertySet {
public:
    // The order matters: the rules are worked out from the properties, so those must be loaded
    // first. InitProperties is checked here because a set without properties would make each later
    // lookup fail.
    CTableSet(CAmplifierDevice* device, const TSC_PropertyDef* table, UINT count, int channel)
    {
        SetDevice(device);
        EXPECT_TRUE(InitProperties(table, count));
        BuildRules(channel);
    }
};

// The device is declared before the three sets because their initializers take its address; it is
// also destroyed after them. All three share its log, so the recorded commands of channel and
// system calls appear in one sequence.
class Engine : public ::testing::Test {
protected:
    CRecordingDevice device;
    CTableSet channel0{&device, TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT, 0};
    CTableSet system{&device, TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT, TSC_CHANNEL_DEVICE};
    CTableSet output0{&device, TSC_ScaledOutputPropertyTable, TSC_SCALED_OUTPUT_PROPERTY_COUNT, 0};

    // Returns the set's own property, not a copy, so a value or flag set through one lookup is
    // seen by the next. A failed lookup is reported but still returns null to the test.
    CProperty* Channel(int id, UINT mode = TSC_MODE_ICLAMP)
    {
        CProperty* p = channel0.FindAvailable(id, 0, mode);
        EXPECT_NE(nullptr, p) << "property " << id << " mode " << mode;
        return p;
    }
    CProperty* Device(int id)
    {
        CProperty* p = system.FindAvailable(id, TSC_CHANNEL_DEVICE, TSC_MODE_ANY);
        EXPECT_NE(nullptr, p) << "property " << id;
        return p;
    }
    // The holding level of channel 1 in I-Clamp, switched live as holding does when enabled.
    CProperty* LiveHolding()
    {
        CProperty* p = Channel(TSC_PROP_HOLDING_LEVEL);
        // This changes the flag only and sends nothing, unlike SetLive of the set, so the device
        // log is still empty when the test begins.
        p->SetLiveFlag(true);
        return p;
    }
};

TEST_F(Engine, SetSendsOneFramedReport)
{
    ASSERT_TRUE(channel0.SetDouble(LiveHolding(), 0, 0.5));
    ASSERT_EQ(1u, device.Count());
    // The template "I%0H%1" takes the channel digit 0 and the code 0.5 * 32000 = 16000. The frame
    // fills ten bytes, and the other six of the report must be zero.
    const BYTE expected[16] = {'<', 'I', '0', 'H', '1', '6', '0', '0', '0', '>'};
    EXPECT_EQ(0, memcmp(expected, device.Commands()[0].bytes, 16));
    EXPECT_EQ(500u, device.LastTimeout());
    EXPECT_EQ(0.5, LiveHolding()->GetValue());

    // Choices and switches, with and without the channel digit.
    EXPECT_TRUE(channel0.SetChoice(Channel(TSC_PROP_OSCKILLER_METHOD), 0, 2u));
    EXPECT_TRUE(channel0.SetBool(Channel(TSC_PROP_TESTSIGNAL_ENBL), 0, 1));
    // Any nonzero switch value goes out as 1 and is cached as 1, as the check after the log shows
    // for this 7.
    EXPECT_TRUE(channel0.SetBool(Channel(TSC_PROP_EXTCMD_ENBL, TSC_MODE_DSEVC), 0, 7));
    EXPECT_TRUE(system.SetChoice(Device(TSC_PROP_AUDIO_GAIN), 29u));
    EXPECT_TRUE(system.SetChoice(Device(TSC_PROP_METER_SIGNAL_1), 0, 3u));
    EXPECT_EQ((Texts{"<I0H16000>", "<I0EK2>", "<I0ET1>", "<V0EX1>", "<AV29>", "<DM03>"}),
              device.Texts());
    EXPECT_EQ(1.0, Channel(TSC_PROP_EXTCMD_ENBL, TSC_MODE_DSEVC)->GetValue());
}

TEST_F(Engine, DriverOnlyPropertiesAreCachedWithoutSending)
{
    // Channel() leaves the live flag down, so the level stays in the driver. The bridge lock
    // further down stays there for another reason: its side has no command.
    CProperty* holding = Channel(TSC_PROP_HOLDING_LEVEL);
    EXPECT_TRUE(channel0.SetDouble(holding, 0, 0.25));
    EXPECT_EQ(0.25, holding->GetValue());
    EXPECT_TRUE(channel0.SetBool(Channel(TSC_PROP_BRIDGE_LOCK_ENBL), 0, 1));
    EXPECT_EQ(0u, device.Count());
}

TEST_F(Engine, TextsOfThirteenCharactersFitOneReport)
{
    // Thirteen characters and two brackets make 15 bytes of the 16-byte report; one more character
    // is refused before anything is sent, so the count below is still 1.
    EXPECT_TRUE(channel0.Transact("ABCDEFGHIJKLM", 500, false));
    EXPECT_EQ("<ABCDEFGHIJKLM>", device.LastText());
    EXPECT_FALSE(channel0.Transact("ABCDEFGHIJKLMN", 500, false));
    EXPECT_EQ(TSC_ERROR_BUFFER_OVERFLOW, channel0.GetLastError());
    // A text starting with "#" gets no brackets, yet the limit is the same: "#" with twelve
    // characters passes, with thirteen it fails.
    EXPECT_FALSE(channel0.Transact("#ABCDEFGHIJKLM", 500, true));
    EXPECT_EQ(1u, device.Count());

    // The firmware data line goes raw: "#" and at most twelve characters.
    CProperty* data = Device(TSC_PROP_FIRMWARE_DATA);
    EXPECT_TRUE(system.SetText(data, "0123456789AB", true));
    EXPECT_EQ("#0123456789AB", device.LastText());
    EXPECT_FALSE(system.SetText(data, "0123456789ABC", true));
    EXPECT_EQ(TSC_ERROR_BUFFER_OVERFLOW, system.GetLastError());
    EXPECT_EQ(2u, device.Count());
}

TEST_F(Engine, TextsOfAnyLengthFailBeforeSending)
{
    std::string longText(300, 'x');
    CProperty* control = Device(TSC_PROP_FIRMWARE_CTRL);
    system.SetText(control, "first", false);
    EXPECT_FALSE(system.SetText(control, longText.c_str(), false));
    EXPECT_EQ(TSC_ERROR_BUFFER_OVERFLOW, system.GetLastError());
    // Percent signs mark placeholders in the templates; a long text full of them has to fail like
    // any other and not be expanded.
    EXPECT_FALSE(system.SetText(control, std::string(1000, '%').c_str(), true));
    EXPECT_EQ((Texts{"<SV:SPfirst>"}), device.Texts());
    EXPECT_STREQ("first", control->GetCachedText());
}

TEST_F(Engine, RejectedCommandsKeepTheCachedValue)
{
    CProperty* holding = LiveHolding();
    ASSERT_TRUE(channel0.SetDouble(holding, 0, 0.25));
    // A reply of "?" is the amplifier's refusal. The cache is written after the reply is checked,
    // so it still holds 0.25, the value the amplifier has.
    device.Answer("<I0H16000>", "?");
    EXPECT_FALSE(channel0.SetDouble(holding, 0, 0.5));
    EXPECT_EQ(TSC_ERROR_COMMAND_FAILED, channel0.GetLastError());
    EXPECT_EQ(0.25, holding->GetValue());

    // The meter frame is binary: a first byte of '?' is a reading.
    device.Answer("<D>", "?\x01\x01");
    EXPECT_TRUE(system.Transact("D", 500, false));
    char frame[16];
    // The last argument false asks for the raw bytes, so neither the '?' nor the bytes after it
    // are interpreted.
    EXPECT_TRUE(system.GetText(Device(TSC_PROP_METER_ALL), frame, sizeof frame, false));
    EXPECT_EQ('?', frame[0]);
    EXPECT_EQ(1, frame[1]);
}

TEST_F(Engine, DeviceFailuresBecomeDriverCodes)
{
    CProperty* holding = LiveHolding();
    // The device's own error number is added to TSC_ERROR_DEVICE_BASE, for a failed write as for a
    // failed read, so callers can tell it from the driver's codes.
    device.FailWrite("<I0H16000>", 7);
    EXPECT_FALSE(channel0.SetDouble(holding, 0, 0.5));
    EXPECT_EQ(TSC_ERROR_DEVICE_BASE + 7, channel0.GetLastError());
    device.ClearScript();
    device.FailRead("", 3);
    EXPECT_FALSE(channel0.SetDouble(holding, 0, 0.5));
    EXPECT_EQ(TSC_ERROR_DEVICE_BASE + 3, channel0.GetLastError());
    EXPECT_EQ(0.0, holding->GetValue());

    device.ClearScript();
    device.SetOpen(false);
    // A closed device is noticed before the write, so the count taken here must not grow.
    size_t sent = device.Count();
    EXPECT_FALSE(channel0.SetDouble(holding, 0, 0.5));
    EXPECT_EQ(TSC_ERROR_DEVICE_NOT_OPEN, channel0.GetLastError());
    EXPECT_EQ(sent, device.Count());
}

TEST_F(Engine, TriggersAcceptOneOrAnEmptyReply)
{
    // The reply is cut at the colon before it is judged, which is why "1:done" counts as 1. An
    // empty reply passes, but any other text or number is a failed trigger.
    const struct {
        const char* reply;
        bool ok;
    } cases[] = {{"1", true}, {"", true}, {"1:done", true}, {"0", false}, {"2", false}, {"x", false}};
    CProperty* zero = Channel(TSC_PROP_PIPETTE_AUTO);
    for (const auto& c : cases) {
        device.AnswerOnce("<I0OZ>", c.reply);
        // Cleared in each round, so that the check below sees what this trigger left and not the
        // failure of the row before.
        channel0.SetError(0);
        EXPECT_EQ(c.ok, channel0.Trigger(zero, 0)) << c.reply;
        EXPECT_EQ(c.ok ? 0 : TSC_ERROR_TRIGGER_FAILED, channel0.GetLastError()) << c.reply;
    }
    EXPECT_EQ("<I0OZ>", device.LastText());
    // Buzz waits 600 ms for its reply.
    EXPECT_TRUE(channel0.Trigger(Channel(TSC_PROP_BUZZ_ENBL), 1));
    EXPECT_EQ("<I1ZE>", device.LastText());
    EXPECT_EQ(600u, device.LastTimeout());
    // A trigger that cannot be sent keeps the transaction's reason.
    device.SetOpen(false);
    EXPECT_FALSE(channel0.Trigger(zero, 0));
    EXPECT_EQ(TSC_ERROR_DEVICE_NOT_OPEN, channel0.GetLastError());
}

TEST_F(Engine, EqualValuesAreSentOnceWhileCaching)
{
    CProperty* holding = LiveHolding();
    CProperty* method = Channel(TSC_PROP_OSCKILLER_METHOD);
    CProperty* test = Channel(TSC_PROP_TESTSIGNAL_ENBL);
    CProperty* control = Device(TSC_PROP_FIRMWARE_CTRL);   // not cached: always sent
    // The first round sends all four. In the second, the three cached properties already hold the
    // value and stay silent, and only the firmware control text goes out again.
    for (int round = 0; round < 2; ++round) {
        channel0.SetDouble(holding, 0, 0.5);
        channel0.SetChoice(method, 0, 2u);
        channel0.SetBool(test, 0, 1);
        system.SetText(control, "A1", false);
    }
    EXPECT_EQ((Texts{"<I0H16000>", "<I0EK2>", "<I0ET1>", "<SV:SPA1>", "<SV:SPA1>"}),
              device.Texts());

    device.ClearLog();
    // With caching off, even a value equal to the stored one is sent, each time it is set.
    channel0.SetCacheEnable(false);
    EXPECT_FALSE(channel0.IsCacheEnabled());
    channel0.SetDouble(holding, 0, 0.5);
    channel0.SetDouble(holding, 0, 0.5);
    EXPECT_EQ((Texts{"<I0H16000>", "<I0H16000>"}), device.Texts());
}

TEST_F(Engine, WithoutHardwareAccessSetsOnlyStore)
{
    CProperty* holding = LiveHolding();
    channel0.SetError(0);   // building the rules leaves the last refusal behind
    // The level is live and would normally be sent; this switch overrides the flag, and a trigger
    // succeeds without being sent too.
    channel0.SetHardwareAccessEnable(false);
    EXPECT_FALSE(channel0.IsHardwareAccessEnabled());
    device.SetOpen(false);   // not even a closed device is noticed
    EXPECT_TRUE(channel0.SetDouble(holding, 0, 0.5));
    EXPECT_EQ(0.5, holding->GetValue());
    EXPECT_TRUE(channel0.Trigger(Channel(TSC_PROP_PIPETTE_AUTO), 0));
    EXPECT_EQ(0u, device.Count());
    EXPECT_EQ(0, channel0.GetLastError());
}

TEST_F(Engine, GetsAskTheDeviceOnlyWhenTheCacheMayNotAnswer)
{
    CProperty* holding = LiveHolding();
    // Written straight into the property, so a get that returned anything but 0.25 would have
    // asked the device.
    holding->SetValue(0.25);
    double v = 0;
    EXPECT_TRUE(channel0.GetDouble(holding, 0, &v));
    EXPECT_EQ(0.25, v);
    EXPECT_EQ(0u, device.Count());

    channel0.SetCacheEnable(false);
    // A get fills the value placeholder with "?", and the reply is a device code: 16000 comes back
    // as 0.5 and also refreshes the cache.
    device.Answer("<I0H?>", "16000");
    EXPECT_TRUE(channel0.GetDouble(holding, 0, &v));
    EXPECT_EQ(0.5, v);
    EXPECT_EQ(0.5, holding->GetValue());

    device.Answer("<I0EK?>", "3");
    UINT choice = 0;
    EXPECT_TRUE(channel0.GetChoice(Channel(TSC_PROP_OSCKILLER_METHOD), 0, &choice));
    EXPECT_EQ(3u, choice);
    // Any nonzero reply reads as 1, so the caller never sees the 2.
    device.Answer("<I0ET?>", "2");
    BYTE on = 0;
    EXPECT_TRUE(channel0.GetBool(Channel(TSC_PROP_TESTSIGNAL_ENBL), 0, &on));
    EXPECT_EQ(1, on);
    system.SetCacheEnable(false);
    device.Answer("<AV?>", "77");
    EXPECT_TRUE(system.GetChoice(Device(TSC_PROP_AUDIO_GAIN), &choice));
    EXPECT_EQ(77u, choice);
    EXPECT_EQ((Texts{"<I0H?>", "<I0EK?>", "<I0ET?>", "<AV?>"}), device.Texts());

    // A property that is not live answers from the driver, caching or not.
    CProperty* lock = Channel(TSC_PROP_PIPETTE_LOCK_ENBL);
    lock->SetValue(1);
    EXPECT_TRUE(channel0.GetBool(lock, 0, &on));
    EXPECT_EQ(4u, device.Count());

    // A failed get leaves the output and the cache alone.
    device.Answer("<I0H?>", "?");
    // A value no reply could produce here, so that a write to the output on failure would show.
    v = -7;
    EXPECT_FALSE(channel0.GetDouble(holding, 0, &v));
    EXPECT_EQ(-7, v);
    EXPECT_EQ(0.5, holding->GetValue());
    EXPECT_FALSE(channel0.GetDouble(holding, 0, nullptr));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, channel0.GetLastError());
}

TEST_F(Engine, TextReadsAreCutAtColonAndCarriageReturn)
{
    CProperty* name = Device(TSC_PROP_DEVICE_NAME);
    device.Answer("<S?>", "417A:rev\r");
    // Caching is turned off so that the read goes to the device; the reply "417A:rev" then leaves
    // "417A" in the cache for the later part of the test.
    system.SetCacheEnable(false);
    char text[16];
    EXPECT_TRUE(system.GetText(name, text, sizeof text, true));
    EXPECT_STREQ("417A", text);
    device.Answer("<SF?>", "2024\r05");
    EXPECT_TRUE(system.GetText(Device(TSC_PROP_DEVICE_DATE), text, sizeof text, true));
    EXPECT_STREQ("2024", text);
    // The CRC templates have no placeholder: no "?" goes out.
    EXPECT_TRUE(system.GetText(Device(TSC_PROP_FIRMWARE_CRC_LOW), text, sizeof text, true));
    EXPECT_EQ("<SC0>", device.LastText());

    // With caching on, the text read before answers.
    system.SetCacheEnable(true);
    size_t sent = device.Count();
    // Room for two characters and the terminating zero: the cached "417A" is cut to "41".
    char small[3];
    EXPECT_TRUE(system.GetText(name, small, sizeof small, true));
    EXPECT_STREQ("41", small);
    EXPECT_EQ(sent, device.Count());

    // A buffer of size 0 gets nothing.
    char guard = 'g';
    EXPECT_FALSE(system.GetText(name, &guard, 0, true));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, system.GetLastError());
    EXPECT_EQ(nullptr, system.GetReplyText(&guard, 0, true));
    EXPECT_EQ('g', guard);

    // The number ends where a text would be cut: "12:34" is 12, and "-7\r9" is -7.
    device.Answer("<I0H?>", "12:34");
    int value = 0;
    EXPECT_TRUE(channel0.TransactInt(&value, "I0H?", 500));
    EXPECT_EQ(12, value);
    device.Answer("<I0H?>", "-7\r9");
    EXPECT_TRUE(channel0.TransactInt(&value, "I0H?", 500));
    EXPECT_EQ(-7, value);
    char raw[16];
    // The reply of the last transaction stays in the set. With false it is copied uncut, so the
    // "\r9" that the number ignored is still there, with zeros after it.
    EXPECT_EQ(raw, channel0.GetReplyText(raw, sizeof raw, false));
    EXPECT_EQ(0, memcmp("-7\r9\0\0", raw, 6));
}

TEST_F(Engine, SetLiveSendsTheValueOrZeroAndKeepsIt)
{
    CProperty* holding = Channel(TSC_PROP_HOLDING_LEVEL);
    channel0.SetDouble(holding, 0, 0.5);   // not live: cached only
    // Switching on sends the cached 0.5, switching off sends 0. The 0 never enters the cache, so
    // the level can come back with its old value when it is switched on again.
    EXPECT_TRUE(channel0.SetLive(holding, 0, true));
    EXPECT_TRUE(holding->IsLive());
    EXPECT_TRUE(channel0.SetLive(holding, 0, false));
    EXPECT_FALSE(holding->IsLive());
    EXPECT_EQ(0.5, holding->GetValue());
    // The property is still marked as cached afterwards, so ordinary sets go on skipping equal
    // values.
    EXPECT_TRUE(holding->IsCache());
    // Sending again what the cache holds still goes out.
    EXPECT_TRUE(channel0.SetLive(holding, 0, false));
    EXPECT_EQ((Texts{"<I0H16000>", "<I0H0>", "<I0H0>"}), device.Texts());

    // Without a channel digit: the audio gain.
    CProperty* gain = Device(TSC_PROP_AUDIO_GAIN);
    gain->SetValue(29);
    EXPECT_TRUE(system.SetLive(gain, false));
    EXPECT_EQ("<AV0>", device.LastText());
    EXPECT_EQ(29.0, gain->GetValue());
}

TEST_F(Engine, ForceReadAndForceWriteIgnoreTheFlags)
{
    CProperty* holding = Channel(TSC_PROP_HOLDING_LEVEL);
    device.Answer("<I0H?>", "-16000");
    // The level is not live, so a normal get would answer from the driver. The forced read asks
    // anyway, stores -16000 / 32000 = -0.5, and leaves both flags as they were.
    EXPECT_TRUE(channel0.ForceRead(holding, 0));
    EXPECT_EQ(-0.5, holding->GetValue());
    EXPECT_FALSE(holding->IsLive());
    EXPECT_TRUE(holding->IsCache());

    // Sends the value just read, although the level is not live and the cache already holds it.
    EXPECT_TRUE(channel0.ForceWrite(holding, 0));
    // A side without a command has nothing to send, forced or not.
    EXPECT_TRUE(channel0.ForceWrite(Channel(TSC_PROP_PIPETTE_LOCK_ENBL), 0));
    EXPECT_TRUE(channel0.SetLive(Channel(TSC_PROP_BRIDGE_LOCK_ENBL), 0, true));
    EXPECT_TRUE(system.ForceWrite(Device(TSC_PROP_SCOPE_MODE)));
    // A trigger cannot be written this way: the call fails and adds nothing to the log.
    EXPECT_FALSE(channel0.ForceWrite(Channel(TSC_PROP_PIPETTE_AUTO), 0));
    EXPECT_EQ((Texts{"<I0H?>", "<I0H-16000>", "<M0S0>"}), device.Texts());
}

TEST_F(Engine, ValueTablesAndTheirReciprocals)
{
    CProperty* duration = Channel(TSC_PROP_PULSE_DUR);
    UINT count = 0;
    // Without a buffer the call only reports the number of entries, so the caller can make room
    // and call again.
    EXPECT_TRUE(channel0.GetValueTable(duration, nullptr, &count, false));
    EXPECT_EQ(12u, count);
    std::vector<double> values(count);
    // With a buffer the count is neither read nor written: 99 stays and twelve entries are stored.
    // The caller must provide room for the whole list.
    count = 99;
    EXPECT_TRUE(channel0.GetValueTable(duration, values.data(), &count, false));
    EXPECT_EQ(99u, count);
    EXPECT_EQ(0.0001, values[0]);
    EXPECT_EQ(0.5, values[11]);
    EXPECT_TRUE(channel0.GetValueTable(duration, values.data(), nullptr, true));
    EXPECT_DOUBLE_EQ(2.0, values[11]);

    CProperty* highpass = output0.FindAvailable(TSC_PROP_SIGNAL_HPF, 0, TSC_MODE_ICLAMP);
    ASSERT_NE(nullptr, highpass);
    // Asking for this list as reciprocals fails with an out-of-range error; the pulse durations
    // above allow it, 0.5 becoming 2.
    EXPECT_FALSE(output0.GetValueTable(highpass, values.data(), &count, true));
    EXPECT_EQ(TSC_ERROR_OUT_OF_RANGE, output0.GetLastError());
    EXPECT_FALSE(channel0.GetValueTable(duration, nullptr, nullptr, false));
    EXPECT_EQ(TSC_ERROR_INVALID_PARAMETER, channel0.GetLastError());

    // The loop lag has no list yet. That is a success with a count of 0, not an error, and the 5
    // is overwritten.
    count = 5;
    EXPECT_TRUE(channel0.GetValueTable(Channel(TSC_PROP_LOOP_LAG, TSC_MODE_DSEVC), nullptr, &count, false));
    EXPECT_EQ(0u, count);
}

TEST_F(Engine, AvailabilityByChannelAndMode)
{
    CTableSet channel1{&device, TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT, 1};
    // Availability depends on id, channel and mode together: id 103 in mode 4 exists on channel 0
    // but not on channel 1. A bad channel, a mode that does not fit and an unknown id each have
    // their own error.
    const struct {
        int id, channel;
        UINT mode;
        int error;   // 0: available
    } cases[] = {
        {100, 0, 6, 0}, {104, 0, 1, TSC_ERROR_INVALID_MODE}, {104, 0, 6, 0}, {124, 1, 7, 0},
        {103, 2, 1, TSC_ERROR_INVALID_CHANNEL}, {125, 0, 4, 0}, {125, 1, 2, TSC_ERROR_INVALID_MODE},
        {100, 1, 3, 0}, {104, 1, 3, 0}, {103, 1, 4, TSC_ERROR_INVALID_MODE}, {103, 0, 4, 0},
        {103, -1, 1, TSC_ERROR_INVALID_CHANNEL}, {124, 0, 100, TSC_ERROR_INVALID_MODE},
        {103, 0, 6, TSC_ERROR_INVALID_MODE}, {999, 0, 1, TSC_ERROR_PROPERTY_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Channels 2 and -1 go to channel0's set as well, so it is the lookup itself that has to
        // refuse them.
        CPropertySet& set = c.channel == 1 ? channel1 : channel0;
        set.SetError(0);
        CProperty* p = set.FindAvailable(c.id, c.channel, c.mode);
        EXPECT_EQ(c.error == 0, p != nullptr) << c.id << "/" << c.channel << "/" << c.mode;
        EXPECT_EQ(c.error, set.GetLastError()) << c.id << "/" << c.channel << "/" << c.mode;
    }
    // Device-wide properties answer to channel 3 in mode 6 only.
    EXPECT_NE(nullptr, system.FindAvailable(TSC_PROP_AUDIO_GAIN, TSC_CHANNEL_DEVICE, TSC_MODE_ANY));
    EXPECT_EQ(nullptr, system.FindAvailable(TSC_PROP_AUDIO_GAIN, TSC_CHANNEL_DEVICE, TSC_MODE_ICLAMP));
    EXPECT_EQ(0u, device.Count());
}

TEST_F(Engine, UnavailablePropertiesAreNeitherSentNorChanged)
{
    // The set a channel would make for the HVIC offset in I-Clamp: the lookup refuses it.
    CProperty* offset = channel0.FindProperty(TSC_PROP_HVIC_DACOFFSET, TSC_MODE_ICLAMP);
    ASSERT_NE(nullptr, offset);
    offset->SetValue(3);
    EXPECT_EQ(nullptr, channel0.FindAvailable(TSC_PROP_HVIC_DACOFFSET, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, channel0.GetLastError());
    // Set and Trigger accept the null of a failed lookup and return false, so a caller may pass
    // the result on unchecked.
    EXPECT_FALSE(channel0.SetDouble(nullptr, 0, 1.0));
    EXPECT_FALSE(channel0.Trigger(nullptr, 0));
    EXPECT_EQ(3.0, offset->GetValue());
    EXPECT_EQ(0u, device.Count());
}

TEST_F(Engine, RulesFollowTheAvailabilityOfEachField)
{
    CTableSet channel1{&device, TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT, 1};
    for (int channel = 0; channel < 2; ++channel) {
        CPropertySet& set = channel ? channel1 : channel0;
        for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
            TSC_PropertyRules rules;
            ASSERT_TRUE(set.GetRules(&rules, mode));
            // Reads the structure as an array of 48 BOOLs starting at bMode. This holds only while
            // bMode is the first field, all fields are BOOL and their order is kept, since the
            // loops below go by index.
            const BOOL* field = &rules.bMode;
            // The sample period is offered on channel 0 alone, and there only in these two modes.
            bool samplePeriod = channel == 0 && (mode == TSC_MODE_DCC || mode == TSC_MODE_DSEVC);
            EXPECT_EQ(samplePeriod, rules.bSamplePeriod == TRUE) << channel << "/" << mode;
            EXPECT_EQ(rules.bPulse, rules.bPulseDuration);
            EXPECT_EQ(FALSE, rules.bReserved);
            for (int f = 35; f <= 42; ++f)
                EXPECT_EQ(FALSE, field[f]) << "field " << f;
            EXPECT_EQ(TRUE, rules.bMode);
            EXPECT_EQ(TRUE, rules.bAudioSignal);
            // Each field must be exactly TRUE or FALSE; another nonzero value would break
            // comparisons such as the one with TRUE above.
            for (int f = 0; f < 48; ++f)
                EXPECT_TRUE(field[f] == TRUE || field[f] == FALSE) << "field " << f;
        }
    }
    TSC_PropertyRules rules;
    channel1.GetRules(&rules, TSC_MODE_HVIC);
    EXPECT_EQ(TRUE, rules.bHoldingLevel);
    EXPECT_EQ(FALSE, rules.bOscKillerEnable);
    channel0.GetRules(&rules, TSC_MODE_TEVC);
    EXPECT_EQ(TRUE, rules.bLoopGain);
    // TSC_MODE_ANY works in a lookup but is no mode that rules exist for.
    EXPECT_FALSE(channel0.GetRules(&rules, TSC_MODE_ANY));
    EXPECT_EQ(TSC_ERROR_INVALID_MODE, channel0.GetLastError());

    // The scaled-output table fills the signal fields in every mode.
    output0.GetRules(&rules, TSC_MODE_DSEVC);
    EXPECT_EQ(TRUE, rules.bSignal);
    EXPECT_EQ(TRUE, rules.bSignalZeroLevel);
    EXPECT_EQ(FALSE, rules.bMode);
}

TEST_F(Engine, CalibrationReadsScaleAndOffset)
{
    // The calibration query is the command with one more letter and "?" as its value: N asks for
    // the offset, K for the scale.
    device.Answer("<I0HN?>", "-120");
    EXPECT_TRUE(channel0.ReadDacOffset(Channel(TSC_PROP_HOLDING_LEVEL), 0));
    EXPECT_EQ(-120, Channel(TSC_PROP_HOLDING_LEVEL)->GetDacOffset());
    // Each side has its own query, so the offset of the V side is read separately, and no reply is
    // scripted for it.
    EXPECT_TRUE(channel0.ReadDacOffset(Channel(TSC_PROP_HOLDING_LEVEL, TSC_MODE_DSEVC), 0));
    device.Answer("<I0BK?>", "10");
    CProperty* bridge = Channel(TSC_PROP_BRIDGE_LEVEL);
    EXPECT_TRUE(channel0.ReadScale(bridge, 0));
    EXPECT_EQ(10.0, bridge->GetScale());
    // The text is cut at the colon before it is converted, so "2.5:x" reads as 2.5.
    device.Answer("<I0BK?>", "2.5:x");
    EXPECT_TRUE(channel0.ReadScale(bridge, 0));
    EXPECT_EQ(2.5, bridge->GetScale());
    EXPECT_EQ((Texts{"<I0HN?>", "<V0HN?>", "<I0BK?>", "<I0BK?>"}), device.Texts());

    // A failed read keeps the old calibration.
    device.Answer("<I0BK?>", "?");
    EXPECT_FALSE(channel0.ReadScale(bridge, 0));
    EXPECT_EQ(2.5, bridge->GetScale());
}

TEST_F(Engine, CalibrationTheConverterCannotHoldIsRefused)
{
    // An offset may move the zero by an eighth of the span of the codes at most: the holding
    // level's codes run from -32000 to 32000; the HVIC offset has none of its own and is held to
    // the 16-bit converter's.
    struct Case {
        const char* command;
        const char* reply;
        bool accepted;
    } const cases[] = {
        {"<I0HN?>", "8000", true},    {"<I0HN?>", "-8000", true},  {"<I0HN?>", "8001", false},
        {"<I0HN?>", "-8001", false},  {"<I0HN?>", "32000", false}, {"<I0HN?>", "-32000", false},
        {"<I0HN?>", "40000", false},  {"<I0HN?>", "99999999999", false},
        {"<I0VN?>", "250", true},     {"<I0VN?>", "8191", true},   {"<I0VN?>", "8192", false},
        {"<I0VN?>", "40000", false},
        {"<I0BK?>", "1.5", true},     {"<I0BK?>", "nan", false},   {"<I0BK?>", "inf", false},
        {"<I0BK?>", "-1", false},     {"<I0BK?>", "0", false},     {"<I0BK?>", "1e999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.reply);
        // A new set for each row, so that an accepted calibration cannot pass for the default in
        // the next one.
        CTableSet fresh(&device, TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT, 0);
        CProperty* holding = fresh.FindProperty(TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
        CProperty* hvic = fresh.FindProperty(TSC_PROP_HVIC_DACOFFSET, TSC_MODE_ICLAMP);
        CProperty* bridge = fresh.FindProperty(TSC_PROP_BRIDGE_LEVEL, TSC_MODE_ICLAMP);
        device.Answer(c.command, c.reply);
        // The query text selects the call: 'K' at index 4 means a scale; otherwise 'V' at index 3
        // means the HVIC offset and 'H' the holding level.
        bool ok = c.command[4] == 'K' ? fresh.ReadScale(bridge, 0)
                                      : fresh.ReadDacOffset(c.command[3] == 'V' ? hvic : holding, 0);
        EXPECT_EQ(c.accepted, ok);
        if (!c.accepted) {
            EXPECT_EQ(TSC_ERROR_OUT_OF_RANGE, fresh.GetLastError());
            // The default calibration stays: holding 0 A still goes out as code 0.
            EXPECT_EQ(0, holding->GetDacOffset());
            EXPECT_EQ(0, hvic->GetDacOffset());
            EXPECT_EQ(1.0, bridge->GetScale());
            TSC_Range range;
            bridge->GetRange(&range);
            // The scale stretches this range, so a bad scale would show here as an infinite,
            // undefined or reversed range.
            EXPECT_TRUE(isfinite(range.dMax) && range.dMax >= range.dMin);
            EXPECT_EQ(0, holding->ToDac(0.0));
        }
    }
}

TEST_F(Engine, ARefusedSwitchLeavesTheLevelAsItWas)
{
    // Switching a level off sends 0; when the amplifier refuses, it keeps the level, and so
    // does the driver: the level stays live and its value cached.
    CProperty* holding = LiveHolding();
    ASSERT_TRUE(channel0.SetDouble(holding, 0, 0.5));
    device.Answer("<I0H0>", "?");
    EXPECT_FALSE(channel0.SetLive(holding, 0, false));
    EXPECT_TRUE(holding->IsLive());
    EXPECT_EQ(0.5, holding->GetValue());
    // Switching on, refused: still off.
    holding->SetLiveFlag(false);
    device.Answer("<I0H16000>", "?");
    EXPECT_FALSE(channel0.SetLive(holding, 0, true));
    EXPECT_FALSE(holding->IsLive());
}

TEST_F(Engine, ValuesThatAreNotNumbersAreRefused)
{
    CProperty* holding = LiveHolding();
    channel0.SetDouble(holding, 0, 0.5);
    // The property by itself would clamp infinity to its end code. The set refuses these values
    // first, so a failed calculation does not go out as full scale.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        EXPECT_FALSE(channel0.SetDouble(holding, 0, bad));
        EXPECT_EQ(TSC_ERROR_OUT_OF_RANGE, channel0.GetLastError());
        EXPECT_EQ(0.5, holding->GetValue());
    }
    EXPECT_EQ(1u, device.Count());
}

TEST(EngineOnDemo, RunsTheProtocolAgainstTheDemoAmplifier)
{
    CDemoDevice demo;
    CTableSet channel0{&demo, TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT, 0};
    CProperty* holding = channel0.FindAvailable(TSC_PROP_HOLDING_LEVEL, 0, TSC_MODE_ICLAMP);
    ASSERT_NE(nullptr, holding);
    holding->SetLiveFlag(true);
    // The demo device has not been opened yet, and the engine treats it like any closed device.
    EXPECT_FALSE(channel0.SetDouble(holding, 0, 0.5));
    EXPECT_EQ(TSC_ERROR_DEVICE_NOT_OPEN, channel0.GetLastError());

    demo.Open("Demo");
    EXPECT_TRUE(channel0.SetDouble(holding, 0, 0.5));
    channel0.SetCacheEnable(false);
    // The cache is overwritten with 0, so the 0.5 read below can only come from the demo
    // amplifier, which kept the code sent before.
    holding->SetValue(0);
    double v = 0;
    EXPECT_TRUE(channel0.GetDouble(holding, 0, &v));
    EXPECT_EQ(0.5, v);

    CTableSet system{&demo, TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT, TSC_CHANNEL_DEVICE};
    // Caching is switched per set: turning it off for channel0 has no effect here, and the name
    // has to come from the device.
    system.SetCacheEnable(false);
    char name[16];
    CProperty* deviceName = system.FindAvailable(TSC_PROP_DEVICE_NAME, TSC_CHANNEL_DEVICE, TSC_MODE_ANY);
    EXPECT_TRUE(system.GetText(deviceName, name, sizeof name, true));
    EXPECT_STREQ("Demo", name);
    char frame[16];
    CProperty* meters = system.FindAvailable(TSC_PROP_METER_ALL, TSC_CHANNEL_DEVICE, TSC_MODE_ANY);
    EXPECT_TRUE(system.GetText(meters, frame, sizeof frame, false));
    EXPECT_EQ(0x0F, frame[13]);
    EXPECT_TRUE(channel0.ReadScale(channel0.FindAvailable(TSC_PROP_BRIDGE_LEVEL, 0, TSC_MODE_ICLAMP), 0));
    EXPECT_EQ(10.0, channel0.FindProperty(TSC_PROP_BRIDGE_LEVEL, TSC_MODE_ICLAMP)->GetScale());
}

}  // namespace

namespace {

// Reads the bytes as they are on disk; a stream in text mode would turn "\r\n" into "\n" and hide
// what the trace test checks. Sharing for writing lets the file be opened while a writer still has
// it. A file that cannot be opened gives an empty string.
std::string ReadWholeFile(const char* path)
{
    std::string text;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[512];
    DWORD got;
    // At the end of the file ReadFile succeeds with 0 bytes, so both the result and the count are
    // tested.
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

TEST(EngineTrace, OneTransactionIsOneLineInColumns)
{
    char path[MAX_PATH];
    GetTempPathA(sizeof path, path);
    strcat(path, "engine-trace-test.log");
    // A log left by an earlier run would add its lines to the comparison at the end.
    DeleteFileA(path);
    TSU_SetTraceLogFile(path, TRUE);

    CDemoDevice demo;
    demo.Open("Demo");
    CTableSet channel0{&demo, TSC_ChannelPropertyTable, TSC_CHANNEL_PROPERTY_COUNT, 0};
    CProperty* holding = channel0.FindAvailable(TSC_PROP_HOLDING_LEVEL, 0, TSC_MODE_ICLAMP);
    holding->SetLiveFlag(true);
    EXPECT_TRUE(channel0.SetDouble(holding, 0, 0.5));
    // The number may be discarded by passing null; the transaction still runs and is traced.
    EXPECT_TRUE(channel0.TransactInt(nullptr, "I0H?", 500));
    // Without hardware access nothing reaches the device, and nothing the trace.
    channel0.SetHardwareAccessEnable(false);
    EXPECT_TRUE(channel0.SetDouble(holding, 0, 0.25));

    // Tracing is switched off before the log is read, so nothing more is added while it is
    // compared and deleted.
    TSU_SetTraceLogFile(NULL, FALSE);
    // The log is a text file: each "\n" the driver writes ends a line there.
    EXPECT_EQ("Demo Tx: <I0H16000>      Rx: \r\n"
              "Demo Tx: <I0H?>          Rx: 16000\r\n",
              ReadWholeFile(path));
    DeleteFileA(path);
}

}  // namespace
