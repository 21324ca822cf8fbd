// Shell open commands and sound events; every test makes and removes its registry keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Profile.h"
#include "ShellEvents.h"
#include "RunUnique.h"

namespace {

const REGSAM kAll = KEY_ALL_ACCESS;

// Gives the same name again for the same stem within a run; the sound removal test relies on this
// when it calls it repeatedly for one key.
std::string Unique(const char* stem)
{
    return std::string(stem) + RunUniqueTag();
}

bool KeyExists(HKEY root, const std::string& path)
{
    HKEY key = NULL;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Creates the missing keys along the path as well. A failed ASSERT leaves only this helper, not
// the test that called it.
void SetDefault(HKEY root, const std::string& path, const char* value)
{
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, path.c_str(), 0, NULL, 0, kAll, NULL, &key, NULL));
    RegSetValueExA(key, NULL, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
    RegCloseKey(key);
}

std::string GetDefault(HKEY root, const std::string& path)
{
    char value[600] = {};
    LONG size = sizeof(value);
    // A missing key gets a text of its own, so that it cannot pass for an empty value in a
    // comparison.
    if (RegQueryValueA(root, path.c_str(), value, &size) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

// A key tree removed when the test ends.
struct ScopedTree {
    HKEY root;
    std::string path;
    // Running from the destructor, the removal also happens when an ASSERT leaves the test early.
    // It takes along keys that the tested functions created below the path.
    ~ScopedTree() { RegDeleteTreeA(root, path.c_str()); }
};

const std::string kApps = "AppEvents\\Schemes\\Apps\\";

// The file name without folder and extension: C:\out\tests.exe gives "tests". The sound functions
// are expected to register the running program under this name.
std::string ProgramName()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string name = strrchr(path, '\\') + 1;
    return name.substr(0, name.rfind('.'));
}

}  // namespace

TEST(EventSounds, ReadsTrimmedValuesAndTellsBlanksFromSounds)
{
    std::string app = Unique("TsSoundApp");
    ScopedTree tree{HKEY_CURRENT_USER, kApps + app};
    SetDefault(HKEY_CURRENT_USER, kApps + app + "\\Ding\\.Current", "  chimes.wav \t");
    SetDefault(HKEY_CURRENT_USER, kApps + app + "\\Blank\\.Current", "   ");
    char sound[64];
    EXPECT_TRUE(GetEventSound(app.c_str(), "Ding", sound, sizeof(sound)));
    EXPECT_STREQ("chimes.wav", sound);
    // "chimes.wav" needs 11 bytes with its terminator.
    EXPECT_FALSE(GetEventSound(app.c_str(), "Ding", sound, 5));   // does not fit
    // Without a buffer the call only tells whether a sound is set; blanks alone count as none.
    EXPECT_TRUE(GetEventSound(app.c_str(), "Ding", NULL, 0));
    EXPECT_FALSE(GetEventSound(app.c_str(), "Blank", NULL, 0));
    EXPECT_FALSE(GetEventSound(app.c_str(), "Missing", sound, sizeof(sound)));
    // A failed lookup must leave an empty string in the buffer.
    EXPECT_STREQ("", sound);
}

TEST(EventSounds, SettingAMissingEventFailsAndCreatesNothing)
{
    std::string app = Unique("TsSoundApp");
    ScopedTree tree{HKEY_CURRENT_USER, kApps + app};
    EXPECT_FALSE(SetEventSound(app.c_str(), "Ding", "x.wav"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kApps + app));
    // An empty value is enough to make the event exist, and the same call that failed above now
    // succeeds.
    SetDefault(HKEY_CURRENT_USER, kApps + app + "\\Ding\\.Current", "");
    EXPECT_TRUE(SetEventSound(app.c_str(), "Ding", "%SystemRoot%\\x.wav"));
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, (kApps + app + "\\Ding\\.Current").c_str(), 0,
                                           KEY_READ, &key));
    DWORD type = 0;
    // Asks for the type alone. A sound path with %variables% has to be stored as REG_EXPAND_SZ for
    // readers to expand it.
    RegQueryValueExA(key, NULL, NULL, &type, NULL, NULL);
    RegCloseKey(key);
    EXPECT_EQ((DWORD)REG_EXPAND_SZ, type);
}

TEST(EventSounds, RegisteringKeepsExistingEventsAndRemovingTouchesOnlyTheProgram)
{
    std::string program = ProgramName();
    // The two arrays go together by index: the current user's events, and those of the .Default
    // profile below HKEY_USERS.
    const std::string roots[] = {kApps, ".Default\\" + kApps};
    const HKEY hives[] = {HKEY_CURRENT_USER, HKEY_USERS};
    // Declared before the first key is written, so that both hives are cleaned up however the test
    // ends.
    ScopedTree user{HKEY_CURRENT_USER, kApps + program};
    ScopedTree machine{HKEY_USERS, ".Default\\" + kApps + program};
    ScopedTree other{HKEY_CURRENT_USER, kApps + Unique("TsOtherApp")};
    // "Kept" has a sound before registration, which must not be overwritten with the empty value
    // that new events get.
    for (int i = 0; i < 2; ++i)
        SetDefault(hives[i], roots[i] + program + "\\Kept\\.Current", "kept.wav");
    SetDefault(HKEY_CURRENT_USER, kApps + Unique("TsOtherApp") + "\\New\\.Current", "other.wav");

    const char* events[] = {"Kept", "New"};
    EXPECT_TRUE(RegisterAppSoundEvents(events, 2));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The program's key carries its name as the default value, and a new event gets both a
        // .Current and a .Default key, each empty.
        EXPECT_EQ(program, GetDefault(hives[i], roots[i] + program));
        EXPECT_EQ("kept.wav", GetDefault(hives[i], roots[i] + program + "\\Kept\\.Current"));
        EXPECT_EQ("", GetDefault(hives[i], roots[i] + program + "\\New\\.Current"));
        EXPECT_EQ("", GetDefault(hives[i], roots[i] + program + "\\New\\.Default"));
    }
    // A registered event with an empty value does not count as having a sound.
    EXPECT_FALSE(IsAppEventSoundSet("New"));
    EXPECT_TRUE(IsAppEventSoundSet("Kept"));

    const char* removed[] = {"New"};
    EXPECT_TRUE(RemoveAppSoundEvents(removed, 1));
    for (int i = 0; i < 2; ++i) {
        // Removal of one event takes its key in both hives and leaves its neighbour.
        EXPECT_FALSE(KeyExists(hives[i], roots[i] + program + "\\New"));
        EXPECT_TRUE(KeyExists(hives[i], roots[i] + program + "\\Kept"));
    }
    EXPECT_TRUE(RemoveAllAppSoundEvents());
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(KeyExists(hives[i], roots[i] + program));
    // The other program has an event named "New" too, so a removal that went by event name alone
    // would be noticed here.
    EXPECT_EQ("other.wav", GetDefault(HKEY_CURRENT_USER, kApps + Unique("TsOtherApp") + "\\New\\.Current"));
}

TEST(LastAcquiredFile, WritesTheProgramsKeyAndThePlainOne)
{
    std::string name = Unique("Trace");
    ASSERT_TRUE(SetLastAcquiredFile(name.c_str(), "C:\\data\\run1.dat"));
    char file[MAX_PATH];
    // One set call fills two entries: this reads the one for the program, and the NULL further
    // down reads the one without a program.
    EXPECT_TRUE(GetLastAcquiredFile(ProgramName().c_str(), name.c_str(), file, sizeof(file)));
    EXPECT_STREQ("C:\\data\\run1.dat", file);
    EXPECT_TRUE(GetLastAcquiredFile(NULL, name.c_str(), file, sizeof(file)));
    EXPECT_STREQ("C:\\data\\run1.dat", file);
    // Removes both entries, named "<name>-<program>" and plain "<name>".
    TSU_WriteProfileString("LastAcquiredFile", (name + "-" + ProgramName()).c_str(), NULL, "CommonSettings");
    TSU_WriteProfileString("LastAcquiredFile", name.c_str(), NULL, "CommonSettings");
}

TEST(ShellOpen, OpenCommandsOfAnExtensionWithOrWithoutItsDot)
{
    std::string extension = "." + Unique("tsx");
    std::string type = Unique("TsTestFile");
    ScopedTree a{HKEY_CLASSES_ROOT, extension};
    ScopedTree b{HKEY_CLASSES_ROOT, type};
    // The lookup takes two steps: the extension's default value names the file type, and the
    // type's key holds the command.
    SetDefault(HKEY_CLASSES_ROOT, extension, type.c_str());
    SetDefault(HKEY_CLASSES_ROOT, type + "\\shell\\open\\command", "viewer.exe -a %1 \"%1\" /x");
    char command[520];
    char* placeholder = NULL;
    for (const std::string& asked : {extension, extension.substr(1)}) {
        SCOPED_TRACE(asked);
        ASSERT_TRUE(GetShellOpenCommand(asked.c_str(), command, sizeof(command), &placeholder));
        EXPECT_STREQ("viewer.exe -a %1 \"%1\" /x", command);
        // Offset 17 is the opening quote of "%1". The bare %1 at offset 14 comes first, but the
        // quoted one is preferred.
        EXPECT_EQ(command + 17, placeholder);   // the quoted one
    }
    EXPECT_FALSE(GetShellOpenCommand(extension.c_str(), command, 10, &placeholder));   // does not fit
    EXPECT_FALSE(GetShellOpenCommand(".tsx-none-such", command, sizeof(command), &placeholder));
}

TEST(ShellOpen, UrlCommands)
{
    // 509 characters. With "browser.exe ", the quotes and the terminator that makes 524 bytes,
    // which would fit the 600-byte line, so the refusal does not come from lack of room there.
    const std::string longUrl = "http://h/" + std::string(500, 'a');
    // The command is cut at its placeholder and the URL put there in quotes, so "-new" is dropped.
    // Without a placeholder the URL follows after a space, which gives two spaces when the command
    // already ends in one. A URL with a quote or a line break is refused, since a quote would end
    // the argument early and let the rest pass as further options.
    const struct {
        const char* command;
        std::string url;
        const char* expected;   // NULL: refused
    } cases[] = {
        {"browser.exe \"%1\" -new", "http://x/a b", "browser.exe \"http://x/a b\""},
        {"browser.exe %1 -new", "http://x/", "browser.exe \"http://x/\""},
        {"browser.exe", "http://x/", "browser.exe \"http://x/\""},
        {"browser.exe ", "http://x/", "browser.exe  \"http://x/\""},
        {"browser.exe", longUrl, NULL},
        {"browser.exe %1", "http://x/\" -evil", NULL},
        {"browser.exe %1", "http://x/\r\nmore", NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + std::string(" | ") + c.url);
        char line[600];
        BOOL built = BuildOpenUrlCommand(c.command, c.url.c_str(), line, sizeof(line));
        if (c.expected == NULL) {
            EXPECT_FALSE(built);
        } else {
            ASSERT_TRUE(built);
            EXPECT_STREQ(c.expected, line);
        }
    }
}
