// Loading and saving every setting of a handle: configuration files, the registry store, the
// built-in defaults and the refusals.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "AmplifierHandle.h"
#include "DemoDevice.h"
#include "Profile.h"
#include "RecordingDevice.h"
#include "SettingsFile.h"
#include "RunUnique.h"

namespace {

typedef std::vector<std::string> Keys;

// The property sections only; the CACHE_ sections are not part of the comparisons that loop over
// this list.
const char* const kPropertySections[] = {
    "CHANNEL1", "CHANNEL1_ICLAMP", "CHANNEL1_VCLAMP", "CHANNEL2", "CHANNEL2_ICLAMP",
    "CHANNEL2_VCLAMP", "SYSTEM",
};

Keys KeysOf(const char* path, const char* section)
{
    // Windows returns the section as null-terminated "key=value" strings closed by an empty one.
    // The zeroed buffer makes a missing section an empty list.
    char buffer[16384] = {};
    GetPrivateProfileSectionA(section, buffer, sizeof(buffer), path);
    Keys lines;
    for (const char* line = buffer; *line; line += strlen(line) + 1)
        lines.push_back(line);
    return lines;
}

Keys NamesOf(const Keys& lines)
{
    Keys names;
    for (const std::string& line : lines)
        names.push_back(line.substr(0, line.find('=')));
    return names;
}

bool Holds(const Keys& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// An amplifier (not yet open) with headstages of Rf 1e6 on every input, for a handle to own.
CRecordingDevice* AmplifierWithHeadstages()
{
    // The handle built on this device takes ownership, so the raw pointer a test keeps is valid
    // only as long as that handle.
    CRecordingDevice* device = new CRecordingDevice(false);
    // A hexadecimal bit mask, one bit per input: 0F reports four headstages, where the test with
    // one headstage answers 1.
    device->Answer("<DO?>", "0F");
    device->Answer("<DH0?>", "1");
    device->Answer("<DH1?>", "1");
    device->Answer("<I0BK?>", "1");
    device->Answer("<I1BK?>", "1");
    return device;
}

// A demo handle, open and refreshed, as the control program starts one.
class DemoSettings : public ::testing::Test
{
protected:
    DemoSettings() : handle(new CDemoDevice()) {}
    // The control program's start: open, then the built-in defaults.
    void SetUp() override
    {
        ASSERT_TRUE(handle.Open("Demo", TRUE));
        // The built-in name loads defaults without touching the store, so tests start from known
        // values whatever the registry holds.
        ASSERT_TRUE(handle.LoadProperties(TSC_CONFIG_DEFAULT, "App", FALSE)) << handle.GetLastError();
    }

    // Declared before the handle, so the handle is destroyed first and the file outlives it.
    CSettingsFile file;
    CAmplifierHandle handle;
};

TEST_F(DemoSettings, NewFileHoldsThePersistentKeysWithPrintfG)
{
    // TRUE selects a file by path; the application key belongs to the registry form and can be
    // NULL here.
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));
    EXPECT_EQ(KeysOf(file.Path(), "CHANNEL1").size(), 11u);
    EXPECT_EQ(KeysOf(file.Path(), "CHANNEL2").size(), 11u);
    EXPECT_EQ(KeysOf(file.Path(), "SYSTEM").size(), 10u);
    for (const char* section : kPropertySections) {
        Keys names = NamesOf(KeysOf(file.Path(), section));
        // Two keys are stored in a single section although the sections otherwise look alike: the
        // sample period with channel 1's current clamp, the loop gain with its voltage clamp.
        EXPECT_EQ(Holds(names, "TSC_PROP_SAMPLE_PERIOD"), strcmp(section, "CHANNEL1_ICLAMP") == 0) << section;
        EXPECT_EQ(Holds(names, "TSC_PROP_LOOP_GAIN"), strcmp(section, "CHANNEL1_VCLAMP") == 0) << section;
    }
    Keys voltageClamp2 = NamesOf(KeysOf(file.Path(), "CHANNEL2_VCLAMP"));
    EXPECT_EQ(voltageClamp2.size(), 9u);
    EXPECT_TRUE(Holds(voltageClamp2, "TSC_PROP_AUDIO_SIGNAL"));
    EXPECT_TRUE(Holds(voltageClamp2, "TSC_PROP_SIGNAL_ZERO_LEVEL"));
    // %g writes no trailing zeros: 10000 and not 10000.000000, 0.01 and not 0.010000.
    EXPECT_EQ(file.Read("CHANNEL1_ICLAMP", "TSC_PROP_SIGNAL_LPF"), "10000");
    EXPECT_EQ(file.Read("CHANNEL1_ICLAMP", "TSC_PROP_PULSE_DUR"), "0.01");
}

TEST_F(DemoSettings, ReloadIntoAFreshHandleRestoresAndSendsEveryValue)
{
    // The settings cover both channels and the system section; a holding level of 2.5e-7 must
    // later go out as 8000.
    ASSERT_TRUE(handle.SetHoldingLevel(2.5e-7, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetHoldingEnable(TRUE, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetAutoThreshold(0.0123456789, 1));
    ASSERT_TRUE(handle.SetAutoPolarity(1, 1));
    ASSERT_TRUE(handle.SetScaledOutputGain(20, 1, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetAudioGain(17));
    ASSERT_TRUE(handle.SetAudioEnable(TRUE));
    ASSERT_TRUE(handle.SetSyncOutput(2));
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));

    CRecordingDevice* device = AmplifierWithHeadstages();
    CAmplifierHandle fresh(device);
    ASSERT_TRUE(fresh.Open("TEST0001", TRUE));
    // Drops the commands of Open, so the log holds just what the load sends.
    device->ClearLog();
    ASSERT_TRUE(fresh.LoadProperties(file.Path(), NULL, TRUE)) << fresh.GetLastError();
    Keys sent = device->Texts();
    // What the file holds goes out: holding on at its level, the automatic-switching polarity,
    // the gain split into its stages, the audio monitor with its gain, the sync output and the
    // meter signals.
    for (const char* command : {"<I0H8000>", "<M1AP1>", "<O1P1>", "<O1G1>", "<AV17>", "<SS2>", "<DM03>"})
        EXPECT_TRUE(Holds(sent, command)) << command;

    double level = 0.0;
    EXPECT_TRUE(fresh.GetHoldingLevel(&level, 0, TSC_MODE_ICLAMP));
    // %g keeps six significant digits, so a value can shift by up to 5e-6 of itself. The threshold
    // 0.0123456789 is stored as 0.0123457, off by about 2.1e-8, within the 6.2e-8 allowed below.
    EXPECT_NEAR(level, 2.5e-7, 2.5e-7 * 5e-6);
    double threshold = 0.0;
    EXPECT_TRUE(fresh.GetAutoThreshold(&threshold, 1));
    EXPECT_NEAR(threshold, 0.0123456789, 0.0123456789 * 5e-6);
    double gain = 0.0;
    EXPECT_TRUE(fresh.GetScaledOutputGain(&gain, 1, TSC_MODE_ICLAMP));
    EXPECT_EQ(gain, 20.0);
    UINT audio = 0;
    EXPECT_TRUE(fresh.GetAudioGain(&audio));
    EXPECT_EQ(17u, audio);

    // Every persistent value survives: a second save writes the same texts.
    CSettingsFile second;
    // A value already cut to six digits prints the same again, so the texts must match exactly.
    ASSERT_TRUE(fresh.SaveProperties(second.Path(), NULL, TRUE));
    for (const char* section : kPropertySections)
        EXPECT_EQ(KeysOf(second.Path(), section), KeysOf(file.Path(), section)) << section;
}

TEST_F(DemoSettings, LoadedMeterSignalsPassTheMeterExportsRule)
{
    // Channel 1's mode and track come from the file, and a meter signal with them that the
    // meter export refuses is not sent: the meter gets its default and the load says 9015.
    struct Case {
        const char* mode;    // channel 1's mode index
        const char* track;
        const char* meterKey;
        const char* signal;
        const char* sent;    // what goes out for that meter
        int error;
    } cases[] = {
        {"0", "0", "TSC_PROP_METER_SIGNAL_1", "8", "<DM03>", TSC_ERROR_INVALID_METER},   // IZERO
        {"1", "1", "TSC_PROP_METER_SIGNAL_2", "9", "<DM12>", TSC_ERROR_INVALID_METER},   // tracking
        {"1", "0", "TSC_PROP_METER_SIGNAL_1", "8", "<DM08>", TSC_ERROR_NONE},
        {"1", "0", "TSC_PROP_METER_SIGNAL_2", "9", "<DM19>", TSC_ERROR_NONE},
    };
    // One saved file serves the four rows; each row rewrites the keys it depends on, since the row
    // before has changed them.
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.meterKey) + "=" + c.signal + " in mode " + c.mode + ", track " + c.track);
        ASSERT_TRUE(WritePrivateProfileStringA("CHANNEL1", "TSC_PROP_MODE", c.mode, file.Path()));
        ASSERT_TRUE(WritePrivateProfileStringA("CHANNEL1_ICLAMP", "TSC_PROP_HOLDING_ENBL", "0", file.Path()));
        ASSERT_TRUE(WritePrivateProfileStringA("CHANNEL1_ICLAMP", "TSC_PROP_TRACK_ENBL", c.track, file.Path()));
        // Both meters are reset first; the row's own key must be written after them or it would be
        // overwritten.
        ASSERT_TRUE(WritePrivateProfileStringA("SYSTEM", "TSC_PROP_METER_SIGNAL_1", "3", file.Path()));
        ASSERT_TRUE(WritePrivateProfileStringA("SYSTEM", "TSC_PROP_METER_SIGNAL_2", "2", file.Path()));
        ASSERT_TRUE(WritePrivateProfileStringA("SYSTEM", c.meterKey, c.signal, file.Path()));

        CRecordingDevice* device = AmplifierWithHeadstages();
        CAmplifierHandle fresh(device);
        ASSERT_TRUE(fresh.Open("TEST0001", TRUE));
        device->ClearLog();
        // A refused signal makes the load return false, but the load is carried through and the
        // meter still gets its default. The !! turns BOOL into bool for the comparison.
        EXPECT_EQ(c.error == TSC_ERROR_NONE, !!fresh.LoadProperties(file.Path(), NULL, TRUE));
        EXPECT_EQ(c.error, fresh.GetLastError());
        Keys sent = device->Texts();
        Keys meters;
        std::copy_if(sent.begin(), sent.end(), std::back_inserter(meters),
                     [](const std::string& text) { return text.compare(0, 3, "<DM") == 0; });
        // The key's last digit gives the zero-based meter: TSC_PROP_METER_SIGNAL_2 is '2' - '1' =
        // 1.
        const UINT meter = c.meterKey[strlen(c.meterKey) - 1] - '1';
        EXPECT_TRUE(Holds(meters, c.sent)) << testing::PrintToString(meters);
        UINT signal = 99;
        EXPECT_TRUE(fresh.GetMeterSignal(meter, &signal, 0));
        // Cuts the signal out of the command, past "<DM" and the meter digit: "<DM03>" has 6
        // characters, so substr(4, 1) gives "3".
        EXPECT_EQ(std::string(c.sent).substr(4, std::string(c.sent).size() - 5), std::to_string(signal));
    }
}

TEST_F(DemoSettings, LoadedAutomaticSwitchingEndsOff)
{
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));
    // The file asks for automatic switching on; the load must still end with it off.
    file.Write("CHANNEL1", "TSC_PROP_AUTO_ENBL", "1");
    handle.LoadProperties(file.Path(), NULL, TRUE);
    BOOL on = TRUE;
    EXPECT_TRUE(handle.GetAutoEnable(&on, 0));
    EXPECT_FALSE(on);
}

TEST_F(DemoSettings, RefusedFilesLeaveTheIniSwitchAsItWas)
{
    std::string missing = std::string(file.Path()) + ".none";
    const struct
    {
        const char* name;
        const char* probe;   // NULL: no SYSTEM entry at all
    } cases[] = {
        {"no file", NULL},
        {"no audio switch", NULL},
        {"audio switch NOT_FOUND", "NOT_FOUND"},
    };
    // With the INI switch off beforehand, a refused load that left it on would be noticed.
    // TSU_SetUseIniFiles returns the previous setting, which the last check of the loop reads.
    TSU_SetUseIniFiles(FALSE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const char* path = file.Path();
        if (strcmp(c.name, "no file") == 0)
            path = missing.c_str();
        else {
            // Another SYSTEM key is present, so the audio switch alone decides about the file. The
            // text NOT_FOUND counts the same as a missing key.
            file.Write("SYSTEM", "TSC_PROP_AUDIO_GAIN", "3");
            file.Write("SYSTEM", "TSC_PROP_AUDIO_ENBL", c.probe);
        }
        EXPECT_FALSE(handle.LoadProperties(path, NULL, TRUE));
        EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_CONFIG_FILE);
        EXPECT_FALSE(TSU_SetUseIniFiles(FALSE)) << "INI switch put back";
    }

    // A file holding only the probe key loads the defaults.
    ASSERT_TRUE(handle.SetHoldingLevel(1e-9, 0, TSC_MODE_ICLAMP));
    CSettingsFile bare;
    bare.Write("SYSTEM", "TSC_PROP_AUDIO_ENBL", "0");
    EXPECT_TRUE(handle.LoadProperties(bare.Path(), NULL, TRUE));
    double level = 1.0;
    EXPECT_TRUE(handle.GetHoldingLevel(&level, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(level, 0.0);
    TSU_SetUseIniFiles(TRUE);
}

TEST(HandleSettings, ClosedDeviceIsRefusedWithTheStoreUntouched)
{
    CSettingsFile file;
    CAmplifierHandle handle(new CDemoDevice());
    // No Open was called, so both calls must stop before they change the INI switch for good or
    // create the file.
    TSU_SetUseIniFiles(FALSE);
    EXPECT_FALSE(handle.SaveProperties(file.Path(), NULL, TRUE));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_DEVICE_NOT_OPEN);
    EXPECT_FALSE(handle.LoadProperties(file.Path(), NULL, TRUE));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_DEVICE_NOT_OPEN);
    // Reads the switch through the returned previous value and turns it back on in one call.
    EXPECT_FALSE(TSU_SetUseIniFiles(TRUE));
    EXPECT_EQ(GetFileAttributesA(file.Path()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DemoSettings, SaveIntoAMissingFolderFails)
{
    EXPECT_FALSE(handle.SaveProperties(CSettingsFile::Unwritable(), NULL, TRUE));
    EXPECT_EQ(handle.GetLastError(), TSC_ERROR_INVALID_CONFIG_FILE);
}

TEST_F(DemoSettings, BareFileNamesAreInTheCurrentFolder)
{
    // The profile functions of Windows look for a bare name in the Windows folder, so the driver
    // has to resolve it against the current one. The test moves to the temp folder and back,
    // because the current folder belongs to the whole process.
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    ASSERT_TRUE(SetCurrentDirectoryA(folder));
    std::string expected = std::string(folder) + "handle_bare_name.ccf";
    DeleteFileA(expected.c_str());

    EXPECT_TRUE(handle.SaveProperties("handle_bare_name.ccf", NULL, TRUE));
    EXPECT_NE(GetFileAttributesA(expected.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(handle.LoadProperties("handle_bare_name.ccf", NULL, TRUE));

    DeleteFileA(expected.c_str());
    SetCurrentDirectoryA(previous);
}

TEST_F(DemoSettings, DamagedFileLoadsWithoutHarm)
{
    // A valid file is damaged key by key, in the properties as well as in the cache sections, so
    // the load has to check both sources.
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));
    file.Write("CHANNEL1", "TSC_PROP_MODE", "9");
    file.Write("CHANNEL1_ICLAMP", "TSC_PROP_HOLDING_LEVEL", "nan");
    file.Write("CHANNEL1_ICLAMP", "TSC_PROP_SIGNAL", "200");
    file.Write("CACHE_SCALED_OUTPUT", "LAST_MODE", "-1");
    file.Write("CACHE_SCALED_OUTPUT\\SOCHANNEL1\\ICLAMP", "TSC_PROP_SIGNAL", "99");
    file.Write("CACHE_METER\\IZERO", "TSC_PROP_METER_SIGNAL_1", "8");
    file.Write("CACHE_METER\\ICLAMP", "TSC_PROP_METER_SIGNAL_2", "-5");

    CRecordingDevice* device = new CRecordingDevice(true);
    device->Answer("<DO?>", "0F");
    CAmplifierHandle damaged(device);
    // The load reports the refusal, sends nothing outside the amplifier's domain, and leaves
    // values the driver can report.
    EXPECT_FALSE(damaged.LoadProperties(file.Path(), NULL, TRUE));
    EXPECT_NE(0, damaged.GetLastError());
    for (const std::string& text : device->Texts()) {
        EXPECT_EQ(std::string::npos, text.find("nan")) << text;
        EXPECT_NE("<M0C9>", text);
        EXPECT_NE("<O0M200>", text);
        EXPECT_NE("<O0M99>", text);
        // -5 read as unsigned is 4294967291 (2^32 - 5); meter 1 with that number would give this
        // text.
        EXPECT_EQ(std::string::npos, text.find("<DM14294967291>")) << text;
    }
    // The meter memory brings back only signals the meters take in each mode.
    for (UINT mode : {TSC_MODE_IZERO, TSC_MODE_ICLAMP, TSC_MODE_IZERO}) {
        // Changing mode brings back the remembered meter signals. IZERO is entered twice, the
        // second time out of ICLAMP, and signal 8 must not go out in it.
        device->ClearLog();
        damaged.SetMode(0, mode);
        for (const std::string& text : device->Texts()) {
            EXPECT_EQ(std::string::npos, text.find("4294967291")) << text;
            if (mode == TSC_MODE_IZERO)
                EXPECT_NE("<DM08>", text);
        }
    }

    UINT mode = 99;
    EXPECT_TRUE(damaged.GetMode(0, &mode));
    // Mode 9 from the file must have been replaced by a mode in range, and the starting 99 would
    // not pass either.
    EXPECT_LT(mode, (UINT)TSC_MODE_COUNT);
    double level = 1.0;
    EXPECT_TRUE(damaged.GetHoldingLevel(&level, 0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(isfinite(level));
    UINT signal = 99;
    EXPECT_TRUE(damaged.GetScaledOutputSignal(&signal, 0, TSC_MODE_ICLAMP));
    EXPECT_LT(signal, (UINT)TSC_SIGNAL_COUNT);
}

TEST(HandleSettings, ChannelWithoutHeadstageKeepsItsSectionsButItsOutputIsWritten)
{
    CSettingsFile file;
    CRecordingDevice* device = new CRecordingDevice(true);
    device->Answer("<DO?>", "1");   // channel 1's main input only
    CAmplifierHandle handle(device);
    handle.SetCacheEnable(FALSE);
    // A marker no save would write: it survives only if the section is skipped.
    file.Write("CHANNEL2", "TSC_PROP_MODE", "keep");
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));
    EXPECT_EQ(NamesOf(KeysOf(file.Path(), "CHANNEL2")), Keys{"TSC_PROP_MODE"});
    EXPECT_EQ(file.Read("CHANNEL2", "TSC_PROP_MODE"), "keep");
    Keys current2 = NamesOf(KeysOf(file.Path(), "CHANNEL2_ICLAMP"));
    // The scaled output of channel 2 is set up even without a headstage, so its keys still go to
    // the two clamp sections.
    EXPECT_EQ(current2.size(), 8u);
    EXPECT_TRUE(Holds(current2, "TSC_PROP_SIGNAL_GAINCOMBINED"));
    EXPECT_EQ(NamesOf(KeysOf(file.Path(), "CHANNEL2_VCLAMP")).size(), 8u);
    EXPECT_EQ(KeysOf(file.Path(), "CHANNEL1").size(), 11u);
}

// The registry store under a root of the test's own, removed afterwards.
class RegistrySettings : public DemoSettings
{
protected:
    void SetUp() override
    {
        // The base start-up loads built-in defaults, so it can run before the root is redirected.
        // The INI switch goes off last and its old value is kept for TearDown.
        DemoSettings::SetUp();
        root = "HandleTest" + RunUniqueTag();
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", root.c_str());
        previousIni = TSU_SetUseIniFiles(FALSE);
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + root).c_str());
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", NULL);
        TSU_SetUseIniFiles(previousIni);
    }
    bool KeyExists(const std::string& below)
    {
        // The argument starts with a backslash, or is empty to ask for the root key itself.
        HKEY key = NULL;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\" + root + below).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    std::string root;
    BOOL previousIni = FALSE;
};

TEST_F(RegistrySettings, SectionsStandBehindTheNameBelowTheAppKey)
{
    // FALSE selects the registry: the application key comes first, then the configuration name,
    // then the section, with a backslash in a section name making a deeper key.
    ASSERT_TRUE(handle.SaveProperties("Demo", "App", FALSE));
    EXPECT_TRUE(KeyExists("\\App\\Demo\\SYSTEM"));
    EXPECT_TRUE(KeyExists("\\App\\Demo\\CHANNEL1_ICLAMP"));
    EXPECT_TRUE(KeyExists("\\App\\Demo\\CACHE_METER\\ICLAMP"));
    EXPECT_TRUE(handle.LoadProperties("Demo", "App", FALSE));
}

TEST_F(RegistrySettings, DefaultNameLoadsDefaultsWithoutTouchingTheStore)
{
    ASSERT_TRUE(handle.SetHoldingLevel(1e-9, 0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(handle.LoadProperties(TSC_CONFIG_DEFAULT, "App", FALSE));
    // Not even the root key may appear, as a load that opened the store with creation would leave
    // it behind.
    EXPECT_FALSE(KeyExists("")) << "no key was created";
    double level = 1.0;
    EXPECT_TRUE(handle.GetHoldingLevel(&level, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(level, 0.0);

    // Saving under that name writes ordinary keys.
    ASSERT_TRUE(handle.SaveProperties(TSC_CONFIG_DEFAULT, "App", FALSE));
    EXPECT_TRUE(KeyExists("\\App\\TSC_CONFIG_DEFAULT\\SYSTEM"));
}

}  // namespace

namespace {

TEST_F(DemoSettings, ScaledOutputsFollowTheMode)
{
    ASSERT_TRUE(handle.SetMode(0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetScaledOutputSignal(3, 0, TSC_MODE_ICLAMP));
    // The gain is remembered for the signal selected at that moment, so the signal has to be set
    // first.
    ASSERT_TRUE(handle.SetScaledOutputGain(50, 0, TSC_MODE_ICLAMP));

    // Leaving the mode must keep signal 3 and gain 50 for it, while DCC brings its own signal 2.
    ASSERT_TRUE(handle.SetMode(0, TSC_MODE_DCC));
    UINT signal = 99;
    EXPECT_TRUE(handle.GetScaledOutputSignal(&signal, 0, TSC_MODE_DCC));
    EXPECT_EQ(signal, 2u) << "DCC's own signal";

    ASSERT_TRUE(handle.SetMode(0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(handle.GetScaledOutputSignal(&signal, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(signal, 3u);
    double gain = 0.0;
    EXPECT_TRUE(handle.GetScaledOutputGain(&gain, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(gain, 50.0);
    TSC_ScaledOutputCacheEntry entry;
    // The memory entry is looked up by signal, channel and mode, here signal 3 on channel 0.
    EXPECT_TRUE(handle.GetScaledOutputCacheSettings(&entry, 3, 0, TSC_MODE_ICLAMP));
    EXPECT_TRUE(entry.bInUse);
    EXPECT_EQ(entry.dGain, 50.0);
}

TEST_F(DemoSettings, SignalsWhoseNamesEndInABlankKeepTheirMemoryThroughAFile)
{
    // "10mV DC Test signal " and "Ground ": their cache sections are named with the blank.
    const struct {
        UINT signal;
        double gain;
    } used[] = {{16, 20}, {17, 50}};
    for (const auto& u : used) {
        ASSERT_TRUE(handle.SetScaledOutputSignal(u.signal, 0, TSC_MODE_ICLAMP));
        ASSERT_TRUE(handle.SetScaledOutputGain(u.gain, 0, TSC_MODE_ICLAMP));
    }
    // Selecting signal 2 last means that 16 and 17 are no longer current, so their gains can reach
    // the file through the cache sections only.
    ASSERT_TRUE(handle.SetScaledOutputSignal(2, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));

    CAmplifierHandle fresh(new CDemoDevice());
    ASSERT_TRUE(fresh.Open("Demo", TRUE));
    ASSERT_TRUE(fresh.LoadProperties(file.Path(), NULL, TRUE)) << fresh.GetLastError();
    for (const auto& u : used) {
        // Zeroed, so an entry the call does not fill reads as unused.
        TSC_ScaledOutputCacheEntry entry = {};
        EXPECT_TRUE(fresh.GetScaledOutputCacheSettings(&entry, u.signal, 0, TSC_MODE_ICLAMP));
        EXPECT_TRUE(entry.bInUse) << u.signal;
        EXPECT_EQ(u.gain, entry.dGain) << u.signal;
    }
}

TEST_F(DemoSettings, RegistryStoreIsBelowTheMakersRootByDefault)
{
    // This test writes below the default root and not a redirected one, so its key has a unique
    // name and is deleted at the end.
    std::string appKey = "HandleTest_" + RunUniqueTag();
    SetEnvironmentVariableA("TSU_REGISTRY_ROOT", NULL);
    BOOL previous = TSU_SetUseIniFiles(FALSE);
    EXPECT_TRUE(handle.SaveProperties("Demo", appKey.c_str(), FALSE));
    TSU_SetUseIniFiles(previous);

    std::string key = "Software\\Tessel\\" + appKey;
    HKEY system = NULL;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (key + "\\Demo\\SYSTEM").c_str(), 0, KEY_READ, &system),
              ERROR_SUCCESS);
    if (system != NULL)
        RegCloseKey(system);
    // Deletes the test's own key; the maker's root above it can hold other settings.
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
}

}  // namespace
