// The persistent values of the property sets in configuration files: which section each key
// lands in, the round trip, the built-in defaults and what a damaged file may not do.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ChannelPropertySet.h"
#include "Profile.h"
#include "RecordingDevice.h"
#include "SettingsStore.h"
#include "SystemPropertySet.h"

namespace {

// A plain list that keeps order and repeats, so a test can check either the exact file order or
// only which keys are there.
typedef std::vector<std::string> Keys;

// "%g" keeps six significant digits: at most half a unit of the sixth apart.
void ExpectSixDigits(double actual, double expected)
{
    // The bound is relative, because half a unit of the sixth digit weighs most when the number
    // starts with 1: 1.00000 may be off by 5e-6. For 1.23456789e-4 the stored 0.000123457 is about
    // 2.1e-10 away and the bound is about 6.2e-10. An expected 0 leaves no tolerance at all.
    EXPECT_NEAR(actual, expected, fabs(expected) * 5e-6) << expected;
}

// A property set holding one table, as the system and scaled-output sets do.
class CTableSet : public CPropertySet
{
public:
    // The steps run in this order: the device is attached, the table is turned into properties,
    // then the rules are built for the channel. A failed InitProperties is only recorded as a test
    // failure, since gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    CTableSet(CAmplifierDevice* device, const TSC_PropertyDef* table, UINT count, int channel)
    {
        SetDevice(device);
        EXPECT_TRUE(InitProperties(table, count));
        BuildRules(channel);
    }
};

// A configuration file of its own in the temporary folder, with the profile module in INI mode.
class SettingsFile : public ::testing::Test
{
protected:
    // Runs before each test body. The file is named after the running test, so tests of this
    // fixture do not see each other's keys, and the former INI setting is kept so that TearDown
    // can put it back.
    void SetUp() override
    {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // GetTempPathA ends its result with a backslash, so the name is appended without a
        // separator.
        path = std::string(folder) + "store_" + test->name() + ".ccf";
        // A file left by a run that stopped before TearDown would bring old keys into the section
        // listings. When there is no such file the call simply fails, and that is ignored.
        DeleteFileA(path.c_str());
        previousIni = TSU_SetUseIniFiles(TRUE);
        channel0.Init(&device, 0);
        channel1.Init(&device, 1);
    }
    void TearDown() override
    {
        TSU_SetUseIniFiles(previousIni);
        DeleteFileA(path.c_str());
    }

    // The keys of a section of the file, in file order.
    Keys KeysOf(const char* section)
    {
        // GetPrivateProfileSectionA fills this with "key=value" strings, each ended by a zero, and
        // one more zero after the last. A section longer than the buffer would be cut short, so
        // the size has to grow with the key lists. A missing section leaves an empty first string
        // and gives an empty list.
        char buffer[8192] = {};
        GetPrivateProfileSectionA(section, buffer, sizeof(buffer), path.c_str());
        Keys keys;
        // Each step jumps over the text and its zero: "A=1", zero, "B=2", zero, zero gives A, then
        // B, then stops at the empty string.
        for (const char* line = buffer; *line; line += strlen(line) + 1) {
            std::string text(line);
            keys.push_back(text.substr(0, text.find('=')));
        }
        return keys;
    }
    std::string Entry(const char* section, const char* key)
    {
        char text[256];
        // The fallback text lets a test tell a missing key from one stored with an empty value.
        GetPrivateProfileStringA(section, key, "<none>", text, sizeof(text), path.c_str());
        return text;
    }
    void Write(const char* section, const char* key, const char* text)
    {
        // Goes straight to the file and bypasses the store, so a test can plant text that a save
        // would not produce. An existing key is replaced and the other keys of the section stay.
        WritePrivateProfileStringA(section, key, text, path.c_str());
    }
    CProperty* Side(CPropertySet& set, int id, UINT mode)
    {
        // The check does not end the test and the pointer is returned as found, while callers use
        // it at once. Ask only for an id and mode that the set really has.
        CProperty* property = set.FindProperty(id, mode);
        EXPECT_NE(property, nullptr) << id;
        return property;
    }

    std::string path;
    BOOL previousIni = FALSE;
    // Declared ahead of the table sets below, because their constructors take its address and
    // members are built in order of declaration. The channel sets get the device later, through
    // Init in SetUp.
    CRecordingDevice device;
    CChannelPropertySet channel0;
    CChannelPropertySet channel1;
    CTableSet system{&device, TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT, TSC_CHANNEL_DEVICE};
    CTableSet output0{&device, TSC_ScaledOutputPropertyTable, TSC_SCALED_OUTPUT_PROPERTY_COUNT, 0};
    CTableSet output1{&device, TSC_ScaledOutputPropertyTable, TSC_SCALED_OUTPUT_PROPERTY_COUNT, 1};
};

// Expected in the current-clamp and the voltage-clamp section of both channels, so the lists are
// kept once and joined to those of the channel set.
const Keys kScaledOutputKeys = {
    "TSC_PROP_SIGNAL",           "TSC_PROP_SIGNAL_GAINCOMBINED", "TSC_PROP_SIGNAL_LPFTYPE",
    "TSC_PROP_SIGNAL_LPF",       "TSC_PROP_SIGNAL_HPF",          "TSC_PROP_SIGNAL_ZERO_AUTO",
    "TSC_PROP_SIGNAL_ZERO_ENBL", "TSC_PROP_SIGNAL_ZERO_LEVEL",
};

// The first list is taken by value, so the caller's own list stays as it was and can be joined or
// compared again.
Keys Join(Keys a, const Keys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Checks the naming alone, without a file. The owner comes from the argument and not from the
// channel the set was initialised for: the one set made for channel 0 also yields CHANNEL2 names.
TEST(SettingsSections, EachSideHasTheSectionOfItsOwnerAndClampSide)
{
    CRecordingDevice device;
    CChannelPropertySet channel;
    channel.Init(&device, 0);
    CTableSet system(&device, TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT, TSC_CHANNEL_DEVICE);
    const struct
    {
        CPropertySet* set;
        int id;
        int owner;
        UINT mode;
        // NULL gives the bare section name; "Demo" puts the name and one backslash in front of it.
        const char* prefix;
        const char* section;   // NULL: not stored
    } cases[] = {
        {&channel, TSC_PROP_HOLDING_LEVEL, TSC_STORE_CHANNEL1, TSC_MODE_ICLAMP, NULL, "CHANNEL1_ICLAMP"},
        {&channel, TSC_PROP_HOLDING_LEVEL, TSC_STORE_CHANNEL1, TSC_MODE_DSEVC, NULL, "CHANNEL1_VCLAMP"},
        {&channel, TSC_PROP_HOLDING_LEVEL, TSC_STORE_CHANNEL2, TSC_MODE_ICLAMP, NULL, "CHANNEL2_ICLAMP"},
        {&channel, TSC_PROP_HOLDING_LEVEL, TSC_STORE_CHANNEL1, 7, NULL, NULL},
        {&channel, TSC_PROP_MODE, TSC_STORE_CHANNEL1, TSC_MODE_ICLAMP, NULL, "CHANNEL1"},
        {&channel, TSC_PROP_MODE, TSC_STORE_CHANNEL2, TSC_MODE_ICLAMP, "Demo", "Demo\\CHANNEL2"},
        {&channel, TSC_PROP_MODE, TSC_STORE_CHANNEL1, TSC_MODE_DSEVC, NULL, NULL},
        {&channel, TSC_PROP_LOOP_GAIN, TSC_STORE_CHANNEL1, TSC_MODE_DSEVC, NULL, "CHANNEL1_VCLAMP"},
        {&channel, TSC_PROP_LOOP_GAIN, TSC_STORE_CHANNEL2, TSC_MODE_DSEVC, NULL, NULL},
        {&channel, TSC_PROP_SAMPLE_PERIOD, TSC_STORE_CHANNEL2, TSC_MODE_ICLAMP, NULL, NULL},
        {&channel, TSC_PROP_HOLDING_LEVEL, 2, TSC_MODE_ICLAMP, NULL, NULL},
        {&system, TSC_PROP_AUDIO_ENBL, TSC_STORE_SYSTEM, TSC_MODE_ICLAMP, NULL, "SYSTEM"},
        {&system, TSC_PROP_AUDIO_ENBL, TSC_STORE_SYSTEM, TSC_MODE_DSEVC, "Demo", "Demo\\SYSTEM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " owner " + std::to_string(c.owner) + " mode " +
                     std::to_string(c.mode));
        CProperty* property = c.set->GetProperties().Find(c.id);
        // Stops the test here, since the property is dereferenced below.
        ASSERT_NE(property, nullptr);
        // The start text makes a call that reports success without filling the buffer fail the
        // comparison. When no section is expected, only the returned value is checked.
        char section[TSC_SECTION_NAME_SIZE] = "untouched";
        EXPECT_EQ(TSC_GetSectionName(*property, section, c.prefix, c.owner, c.mode), c.section != NULL);
        if (c.section != NULL) {
            EXPECT_STREQ(section, c.section);
        }
    }
}

// All five saves go to one file. A channel set and its scaled-output set share the clamp sections,
// so a later save must add to what is there and not replace the section.
TEST_F(SettingsFile, SaveWritesThePersistentKeysOfEachSection)
{
    EXPECT_TRUE(TSC_SaveValues(channel0, NULL, path.c_str(), TSC_STORE_CHANNEL1));
    EXPECT_TRUE(TSC_SaveValues(channel1, NULL, path.c_str(), TSC_STORE_CHANNEL2));
    EXPECT_TRUE(TSC_SaveValues(output0, NULL, path.c_str(), TSC_STORE_CHANNEL1));
    EXPECT_TRUE(TSC_SaveValues(output1, NULL, path.c_str(), TSC_STORE_CHANNEL2));
    EXPECT_TRUE(TSC_SaveValues(system, NULL, path.c_str(), TSC_STORE_SYSTEM));

    const Keys channelWide = {
        "TSC_PROP_MODE",          "TSC_PROP_AUTO_ENBL",      "TSC_PROP_AUTO_POLARITY",
        "TSC_PROP_AUTO_SOURCE",   "TSC_PROP_AUTO_THRESHOLD", "TSC_PROP_AUTO_ICRETURN",
        "TSC_PROP_AUTO_ICDELAY",  "TSC_PROP_AUTO_VCDELAY",   "TSC_PROP_HEADSTAGE_CUSTOM_ENBL",
        "TSC_PROP_HEADSTAGE_CUSTOM_RF", "TSC_PROP_HEADSTAGE_CUSTOM_CI",
    };
    const Keys currentClamp1 = {
        "TSC_PROP_HOLDINGDAC_ENBL", "TSC_PROP_HOLDING_ENBL",     "TSC_PROP_HOLDING_LEVEL",
        "TSC_PROP_EXTCMD_ENBL",     "TSC_PROP_TESTSIGNAL_ENBL",  "TSC_PROP_TESTSIGNAL_AMP",
        "TSC_PROP_TESTSIGNAL_PERIOD", "TSC_PROP_OSCKILLER_ENBL", "TSC_PROP_OSCKILLER_METHOD",
        "TSC_PROP_PULSE_DUR",       "TSC_PROP_PULSE_AMP",        "TSC_PROP_AUDIO_SIGNAL",
        "TSC_PROP_SAMPLE_PERIOD",   "TSC_PROP_PIPETTE_LOCK_ENBL", "TSC_PROP_PIPETTE_LEVEL",
        "TSC_PROP_BRIDGE_LOCK_ENBL", "TSC_PROP_BRIDGE_ENBL",     "TSC_PROP_BRIDGE_LEVEL",
        "TSC_PROP_CAPNEUT_ENBL",    "TSC_PROP_CAPNEUT_LEVEL",    "TSC_PROP_BUZZ_ENBL",
        "TSC_PROP_BUZZ_DUR",        "TSC_PROP_TRACK_ENBL",       "TSC_PROP_TRACK_LEVEL",
        "TSC_PROP_TRACK_SPEED",
    };
    Keys currentClamp2 = currentClamp1;
    // Position 12 is TSC_PROP_SAMPLE_PERIOD, counted from zero. A key added or removed before it
    // in currentClamp1 shifts the position, and this number must follow.
    currentClamp2.erase(currentClamp2.begin() + 12);   // channel 2 has no sample period
    const Keys voltageClamp1 = {
        "TSC_PROP_HOLDING_ENBL",   "TSC_PROP_HOLDING_LEVEL",     "TSC_PROP_EXTCMD_ENBL",
        "TSC_PROP_TESTSIGNAL_ENBL", "TSC_PROP_TESTSIGNAL_AMP",   "TSC_PROP_TESTSIGNAL_PERIOD",
        "TSC_PROP_OSCKILLER_ENBL", "TSC_PROP_OSCKILLER_METHOD",  "TSC_PROP_PULSE_DUR",
        "TSC_PROP_PULSE_AMP",      "TSC_PROP_AUDIO_SIGNAL",      "TSC_PROP_LOOP_GAIN",
        "TSC_PROP_LOOP_LAG",       "TSC_PROP_LOOP_DCRESTORE_ENBL",
    };
    // Unlike the others this list is compared in order, so its sequence matters.
    const Keys systemKeys = {
        "TSC_PROP_SYNCOUTPUT",     "TSC_PROP_SYNCOUTPUT_AUTO", "TSC_PROP_METER_SIGNAL_1",
        "TSC_PROP_METER_SIGNAL_2", "TSC_PROP_METER_SIGNAL_3",  "TSC_PROP_METER_SIGNAL_4",
        "TSC_PROP_AUDIO_ENBL",     "TSC_PROP_AUDIO_GAIN",      "TSC_PROP_AUDIO_MODE",
        "TSC_PROP_SCOPE_MODE",
    };
    // Sorted comparison: the file keeps the order of writing, the walks go by id per set.
    auto sorted = [](Keys keys) { return std::multiset<std::string>(keys.begin(), keys.end()); };
    // The multiset ignores order but still counts, so a missing, extra or doubled key fails.
    EXPECT_EQ(sorted(KeysOf("CHANNEL1")), sorted(channelWide));
    EXPECT_EQ(sorted(KeysOf("CHANNEL2")), sorted(channelWide));
    EXPECT_EQ(sorted(KeysOf("CHANNEL1_ICLAMP")), sorted(Join(currentClamp1, kScaledOutputKeys)));
    EXPECT_EQ(sorted(KeysOf("CHANNEL2_ICLAMP")), sorted(Join(currentClamp2, kScaledOutputKeys)));
    EXPECT_EQ(sorted(KeysOf("CHANNEL1_VCLAMP")), sorted(Join(voltageClamp1, kScaledOutputKeys)));
    EXPECT_EQ(sorted(KeysOf("CHANNEL2_VCLAMP")),
              sorted(Join({"TSC_PROP_AUDIO_SIGNAL"}, kScaledOutputKeys)));
    // One save alone fills this section, so the file order is the order in which the set was
    // walked.
    EXPECT_EQ(KeysOf("SYSTEM"), systemKeys);
    EXPECT_EQ(KeysOf("CHANNEL1")[0], "TSC_PROP_MODE") << "ascending ids within a set";
}

// The load goes into newly made sets, so the values changed here can only arrive there through the
// file. 0.75, 2 and 29 fit in six digits and are compared exactly; the holding levels go through
// ExpectSixDigits.
TEST_F(SettingsFile, ValuesAreWrittenWithSixDigitsAndReadBack)
{
    Side(channel0, TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP)->SetValue(1.23456789e-4);
    Side(channel0, TSC_PROP_HOLDING_LEVEL, TSC_MODE_DSEVC)->SetValue(-0.0123456);
    Side(channel0, TSC_PROP_AUTO_THRESHOLD, TSC_MODE_ANY)->SetValue(0.75);
    Side(channel0, TSC_PROP_OSCKILLER_METHOD, TSC_MODE_ICLAMP)->SetValue(2);
    Side(system, TSC_PROP_AUDIO_GAIN, TSC_MODE_ANY)->SetValue(29);
    ASSERT_TRUE(TSC_SaveValues(channel0, NULL, path.c_str(), TSC_STORE_CHANNEL1));
    ASSERT_TRUE(TSC_SaveValues(system, NULL, path.c_str(), TSC_STORE_SYSTEM));
    EXPECT_EQ(Entry("CHANNEL1_ICLAMP", "TSC_PROP_HOLDING_LEVEL"), "0.000123457");
    EXPECT_EQ(Entry("CHANNEL1_ICLAMP", "TSC_PROP_OSCKILLER_METHOD"), "2");
    EXPECT_EQ(Entry("SYSTEM", "TSC_PROP_AUDIO_GAIN"), "29");

    CChannelPropertySet fresh;
    fresh.Init(&device, 0);
    CTableSet freshSystem(&device, TSC_DevicePropertyTable, TSC_DEVICE_PROPERTY_COUNT, TSC_CHANNEL_DEVICE);
    EXPECT_TRUE(TSC_LoadValues(fresh, NULL, path.c_str(), TSC_STORE_CHANNEL1));
    EXPECT_TRUE(TSC_LoadValues(freshSystem, NULL, path.c_str(), TSC_STORE_SYSTEM));
    ExpectSixDigits(Side(fresh, TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP)->GetValue(), 1.23456789e-4);
    ExpectSixDigits(Side(fresh, TSC_PROP_HOLDING_LEVEL, TSC_MODE_DSEVC)->GetValue(), -0.0123456);
    EXPECT_EQ(Side(fresh, TSC_PROP_AUTO_THRESHOLD, TSC_MODE_ANY)->GetValue(), 0.75);
    EXPECT_EQ(Side(fresh, TSC_PROP_OSCKILLER_METHOD, TSC_MODE_ICLAMP)->GetValue(), 2.0);
    EXPECT_EQ(Side(freshSystem, TSC_PROP_AUDIO_GAIN, TSC_MODE_ANY)->GetValue(), 29.0);
    EXPECT_TRUE(device.Texts().empty()) << "a load only changes the cached values";
}

TEST_F(SettingsFile, MissingKeysAndTheDefaultNameGiveTheDefaults)
{
    CProperty* holding = Side(channel0, TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP);
    CProperty* gain = Side(output0, TSC_PROP_SIGNAL_LPF, TSC_MODE_ICLAMP);
    // The first pass reads the file and finds the two keys missing; the second uses the built-in
    // default name. The cast gives both list elements the same type, which the loop needs.
    for (const char* prefix : {(const char*)NULL, TSC_CONFIG_DEFAULT}) {
        // Both properties are moved off their defaults before each load, so a load that skipped
        // missing keys would leave 0.5 and 42 behind and fail.
        holding->SetValue(0.5);
        gain->SetValue(42);
        // Makes the section exist without the two tested keys, so defaults must be applied key by
        // key. The default-name pass comes last and must ignore this 3, which the check after the
        // loop relies on.
        Write("CHANNEL1_ICLAMP", "TSC_PROP_AUDIO_SIGNAL", "3");   // some other key
        EXPECT_TRUE(TSC_LoadValues(channel0, prefix, path.c_str(), TSC_STORE_CHANNEL1));
        EXPECT_TRUE(TSC_LoadValues(output0, prefix, path.c_str(), TSC_STORE_CHANNEL1));
        EXPECT_EQ(Side(channel0, TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP)->GetValue(),
                  Side(channel0, TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP)->GetDefault());
        EXPECT_EQ(Side(output0, TSC_PROP_SIGNAL_LPF, TSC_MODE_ICLAMP)->GetValue(), 10000.0);
    }
    // Under the default name the store is not read.
    EXPECT_EQ(Side(channel0, TSC_PROP_AUDIO_SIGNAL, TSC_MODE_ICLAMP)->GetValue(),
              Side(channel0, TSC_PROP_AUDIO_SIGNAL, TSC_MODE_ICLAMP)->GetDefault());
}

// Three kinds of bad text: not finite ("1e999" is beyond the range of a double), negative where
// the property is a choice, a switch or a list value, and a mode outside its choices.
TEST_F(SettingsFile, ValuesNoSideCouldHoldLoadTheDefault)
{
    const struct
    {
        const char* section;
        int id;
        UINT mode;
        const char* text;
    } cases[] = {
        {"CHANNEL1_ICLAMP", TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP, "nan"},
        {"CHANNEL1_ICLAMP", TSC_PROP_TESTSIGNAL_AMP, TSC_MODE_ICLAMP, "1e999"},
        {"CHANNEL1_VCLAMP", TSC_PROP_HOLDING_LEVEL, TSC_MODE_DSEVC, "-inf"},
        {"CHANNEL1_ICLAMP", TSC_PROP_OSCKILLER_METHOD, TSC_MODE_ICLAMP, "-1"},   // a choice
        {"CHANNEL1_ICLAMP", TSC_PROP_HOLDING_ENBL, TSC_MODE_ICLAMP, "-1"},       // on/off
        {"CHANNEL1_ICLAMP", TSC_PROP_TRACK_SPEED, TSC_MODE_ICLAMP, "-0.5"},      // list value
        {"CHANNEL1", TSC_PROP_MODE, TSC_MODE_ANY, "9"},
        {"CHANNEL1", TSC_PROP_MODE, TSC_MODE_ANY, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.id) + " = " + c.text);
        CProperty* property = Side(channel0, c.id, c.mode);
        // The key is taken from the property itself, so the entry is the one the load looks up.
        // Entries of earlier rows stay in the file, unless a later row writes the same key.
        Write(c.section, property->GetName(), c.text);
        // A marker, so that a load which rejects the text but keeps the old value is noticed.
        property->SetValue(123.0);
        // A bad value does not make the load fail: it still returns true and the property falls
        // back to its default.
        EXPECT_TRUE(TSC_LoadValues(channel0, NULL, path.c_str(), TSC_STORE_CHANNEL1));
        property = Side(channel0, c.id, c.mode);
        EXPECT_EQ(property->GetValue(), property->GetDefault());
    }
    // A negative continuous value is an ordinary value.
    Write("CHANNEL1_ICLAMP", "TSC_PROP_HOLDING_LEVEL", "-2e-09");
    // The entry now replaces the "nan" of the first row, so the same key goes from rejected to
    // accepted.
    TSC_LoadValues(channel0, NULL, path.c_str(), TSC_STORE_CHANNEL1);
    EXPECT_EQ(Side(channel0, TSC_PROP_HOLDING_LEVEL, TSC_MODE_ICLAMP)->GetValue(), -2e-9);
}

TEST_F(SettingsFile, SaveThatCannotWriteFailsWithTheConfigurationError)
{
    // The folder in this path does not exist, and Windows creates a missing INI file but not a
    // missing folder, so the write must fail.
    std::string missing = path + ".missing\\settings.ccf";
    EXPECT_FALSE(TSC_SaveValues(system, NULL, missing.c_str(), TSC_STORE_SYSTEM));
    // This is the error kept by the property set, not the Windows function of the same name.
    EXPECT_EQ(system.GetLastError(), TSC_ERROR_INVALID_CONFIG_FILE);
}

}  // namespace

namespace {

// Save of the set depends on the headstage, whereas TSC_SaveValues, used above, wrote channel 2
// with no such answer set up. A channel without a headstage still reports success and leaves its
// sections empty.
TEST_F(SettingsFile, ChannelSavesOnlyWithItsHeadstage)
{
    device.Answer("<DO?>", "1");   // a headstage on channel 1's main input only
    channel0.SetCacheEnable(false);
    channel1.SetCacheEnable(false);
    EXPECT_TRUE(channel0.Save(NULL, path.c_str()));
    EXPECT_TRUE(channel1.Save(NULL, path.c_str()));
    // The same eleven keys as the channelWide list in the section test; a new persistent
    // channel-wide property changes both.
    EXPECT_EQ(KeysOf("CHANNEL1").size(), 11u);
    EXPECT_TRUE(KeysOf("CHANNEL2").empty());
    EXPECT_TRUE(KeysOf("CHANNEL2_ICLAMP").empty());
}

// The file asks for automatic switching on, yet the set must end with it off, both in the cached
// value and in what the device was sent. Load thus differs from TSC_LoadValues, which sends
// nothing.
TEST_F(SettingsFile, ChannelLoadSendsTheValuesAndEndsWithAutomaticSwitchingOff)
{
    Write("CHANNEL1", "TSC_PROP_AUTO_ENBL", "1");
    Write("CHANNEL1", "TSC_PROP_MODE", "1");
    EXPECT_TRUE(channel0.Load(NULL, path.c_str()));
    EXPECT_EQ(Side(channel0, TSC_PROP_AUTO_ENBL, TSC_MODE_ANY)->GetValue(), 0.0);
    // Kept in a variable so that the begin and end iterators below belong to the same list. Only
    // the presence of the two commands is checked, not their order.
    Keys sent = device.Texts();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "<M0C1>"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "<M0AE0>"), sent.end());
}

}  // namespace

namespace {

// A second set does the loading, so the 17 has to come from the file and not from the set that was
// saved.
TEST_F(SettingsFile, SystemSetStoresItsValuesBesideTheMeterMemory)
{
    CSystemPropertySet saved;
    saved.Init(&device);
    Side(saved, TSC_PROP_AUDIO_GAIN, TSC_MODE_ANY)->SetValue(17);
    ASSERT_TRUE(saved.Save(NULL, path.c_str()));
    EXPECT_EQ(Entry("SYSTEM", "TSC_PROP_AUDIO_GAIN"), "17");
    // Ten is the length of systemKeys above, so whatever else this Save stores must not land in
    // the SYSTEM section.
    EXPECT_EQ(KeysOf("SYSTEM").size(), 10u);

    CSystemPropertySet loaded;
    loaded.Init(&device);
    loaded.Load(NULL, path.c_str());
    EXPECT_EQ(Side(loaded, TSC_PROP_AUDIO_GAIN, TSC_MODE_ANY)->GetValue(), 17.0);
}

}  // namespace
