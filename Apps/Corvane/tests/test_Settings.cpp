// The "Settings" section: defaults, how stored texts are read, and what is written back.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/CorvaneApp.h"
#include "Profile.h"
#include "RunUnique.h"

// Stores texts in a registry root of its own, has the global application object load them, and
// checks what its getters return and what a save writes back. The fixture switches to that root
// before each test and deletes it afterwards. The application object outlives the tests, so a
// stored text shows in the getters only after Load() has run.
extern CCorvaneApp theApp;

namespace {

const char kSection[] = "Settings";

// A registry root of this test alone.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = "CorvaneSettingsTest" + RunUniqueTag();
        TSU_SetRegistryRoot(m_root.c_str());
    }
    void TearDown() override
    {
        // Needs the name made in SetUp, and removes the key with everything below it before the
        // default root is put back.
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
        TSU_SetDefaultRegistryRoot();
    }

    // A failed write ends only this helper; the calling test records the failure and goes on.
    void Store(const char* key, const std::string& value)
    {
        ASSERT_TRUE(TSU_WriteProfileString(kSection, key, value.c_str(), CCorvaneApp::GetAppKey()));
    }
    std::string Stored(const char* key)
    {
        // The marker keeps a key that was never written apart from one stored as empty text, which
        // the serial number is expected to be.
        char text[1024] = "<missing>";
        TSU_GetProfileString(kSection, key, "<missing>", text, sizeof text,
                             CCorvaneApp::GetAppKey());
        return text;
    }
    // Every value of the section is read again, as the program does at start-up.
    CCorvaneApp& Load()
    {
        theApp.LoadSettings();
        return theApp;
    }

    std::string m_root;
};

TEST_F(SettingsTest, EmptyStoreGivesTheDefaultsAndWritesThemBack)
{
    CCorvaneApp& app = Load();
    EXPECT_FALSE(app.IsDemo());
    EXPECT_TRUE(app.GetAutoLaunchMonitor());
    EXPECT_TRUE(app.GetOscKillerWarning());
    EXPECT_EQ(0, app.GetActiveChannel());
    EXPECT_EQ(1, app.GetActiveMode());
    std::string folder = CCorvaneApp::GetDefaultConfigFolder().GetString();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ('\\', folder.back());
    EXPECT_EQ(folder, app.GetConfigPath());

    // Changed from its default so that the "TRUE" read back proves the save writes the current
    // state.
    app.SetDemo(TRUE);
    app.SaveSettings();
    const char* expected[][2] = {
        {"Demo", "TRUE"}, {"Auto Launch Monitor", "TRUE"}, {"Oscillation Killer Warning", "TRUE"},
        {"Always On Top", "FALSE"}, {"Advanced Signals", "FALSE"}, {"Active Channel", "0"},
        {"Active Mode", "1"}, {"Active Scaled Output Channel", "0"}, {"QSB Type 1", "UnknownType"},
        {"QSB Type 2", "UnknownType"}, {"QSB Type 3", "UnknownType"}, {"QM417 Serial Number", ""},
    };
    for (const auto& value : expected)
        EXPECT_EQ(value[1], Stored(value[0])) << value[0];
    EXPECT_EQ(folder, Stored("Config Path"));
}

TEST_F(SettingsTest, QuickSelectTypesMatchTheNameTheyBegin)
{
    // A stored text counts when it is the beginning of a type's name. "Config" matches, but
    // "Configure" departs from the name and "ConfigFileX" runs past its end, so both give no type.
    const struct {
        const char* stored;
        int type;
    } cases[] = {
        {"Config", CCorvaneApp::QSB_CONFIG_FILE}, {"", CCorvaneApp::QSB_NONE},
        {"Ext", CCorvaneApp::QSB_PROGRAM},        {"U", CCorvaneApp::QSB_NONE},
        {"Configure", CCorvaneApp::QSB_NONE},     {"ExternalProgram", CCorvaneApp::QSB_PROGRAM},
        {"ConfigFileX", CCorvaneApp::QSB_NONE},
    };
    for (const auto& c : cases) {
        Store("QSB Type 2", c.stored);
        // The keys count from 1 and the getter from 0, so "QSB Type 2" is index 1.
        EXPECT_EQ(c.type, Load().GetQuickSelectType(1)) << '"' << c.stored << '"';
    }
}

TEST_F(SettingsTest, OnlyAModeOfTheStoredChannelIsTaken)
{
    // A refused channel becomes 0 and a refused mode becomes 1. Mode 3 is taken with channel 1 but
    // not with channel 0, where the channel stays and only the mode falls back.
    const struct {
        const char* channel;
        const char* mode;
        int expectedChannel;
        int expectedMode;
    } cases[] = {
        {"1", "3", 1, 3}, {"0", "4", 0, 4}, {"1", "5", 1, 5}, {"0", "3", 0, 1}, {"2", "1", 0, 1},
        {"010", "1", 0, 1}, {"-1", "-1", 0, 1}, {"abc", "x", 0, 1}, {"0", "", 0, 1},
    };
    for (const auto& c : cases) {
        // Both texts are stored before the load because the mode is judged against the channel.
        Store("Active Channel", c.channel);
        Store("Active Mode", c.mode);
        CCorvaneApp& app = Load();
        EXPECT_EQ(c.expectedChannel, app.GetActiveChannel()) << c.channel << ", " << c.mode;
        EXPECT_EQ(c.expectedMode, app.GetActiveMode()) << c.channel << ", " << c.mode;
    }
}

TEST_F(SettingsTest, ConfigPathKeepsTheFolderOfAStoredFile)
{
    // Everything after the last backslash is dropped and the backslash stays, so a file in the
    // root of a drive gives "D:\" and a plain folder is unchanged.
    const char* cases[][2] = {
        {"C:\\Data\\Rig 2\\cell.ccf", "C:\\Data\\Rig 2\\"},
        {"C:\\Data\\Rig 2\\", "C:\\Data\\Rig 2\\"},
        {"D:\\setup.ccf", "D:\\"},
    };
    for (const auto& c : cases) {
        Store("Config Path", c[0]);
        EXPECT_STREQ(c[1], Load().GetConfigPath()) << c[0];
    }
}

TEST_F(SettingsTest, LongValuesAreCutAtTheirLimits)
{
    // 3 characters for the drive, 250 for the folder and 6 for the file name make 259, the longest
    // text that fits MAX_PATH with its terminator.
    std::string path = "C:\\" + std::string(250, 'p') + "\\a.ccf";   // 259 characters
    ASSERT_EQ(259u, path.size());
    Store("Config Path", path + "x");
    // One character more than is kept: 512 are stored and 511 come back.
    Store("Dialbank ID", std::string(512, 'd'));
    Store("QSB Path 3", std::string(512, 'q'));
    CCorvaneApp& app = Load();
    EXPECT_EQ("C:\\" + std::string(250, 'p') + "\\", app.GetConfigPath());
    EXPECT_EQ(std::string(511, 'd'), app.GetDialbankId().GetString());
    EXPECT_EQ(std::string(511, 'q'), app.GetQuickSelectPath(2).GetString());
}

TEST_F(SettingsTest, OnlyUsableSerialNumbersAreTaken)
{
    // An unusable number is refused whole, not shortened: 15 characters are taken, while 16 give
    // an empty text. A backslash, which separates registry keys, and a tab are refused as well.
    const struct {
        std::string stored;
        const char* taken;
    } cases[] = {
        {"417A-0001", "417A-0001"},
        {std::string(15, '7'), "777777777777777"},
        {std::string(16, '7'), ""},
        {"A1\\DIALOGFRAME", ""},
        {"A1\tB", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Store("QM417 Serial Number", c.stored);
        EXPECT_STREQ(c.taken, Load().GetSerialNumber()) << c.stored;
    }
}

}  // namespace
