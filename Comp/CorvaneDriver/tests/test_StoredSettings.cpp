// What a save stores, value by value, against reference saves of the same settings made before
// the registry keys were held through a load or save: the registry store and a configuration
// file, each again after a load into a fresh handle and a second save; and how many registry
// keys one load and one save open.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "AmplifierHandle.h"
#include "DemoDevice.h"
#include "Profile.h"
#include "RegistryDump.h"
#include "RegistryOpenCounter.h"
#include "SettingsFile.h"

namespace {

#include "StoredSettingsReference.inc"
#include "RunUnique.h"

typedef std::vector<std::string> Lines;

Lines SortedLines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "[section]key=value" for every entry of the file.
std::string DumpFile(const char* path)
{
    std::vector<char> names(65536);
    DWORD n = GetPrivateProfileSectionNamesA(names.data(), (DWORD)names.size(), path);
    std::string out;
    std::vector<char> entries(65536);
    for (const char* name = names.data(); name < names.data() + n && *name; name += strlen(name) + 1) {
        DWORD m = GetPrivateProfileSectionA(name, entries.data(), (DWORD)entries.size(), path);
        for (const char* e = entries.data(); e < entries.data() + m && *e; e += strlen(e) + 1)
            out += std::string("[") + name + "]" + e + "\n";
    }
    return out;
}

// The lines missing from actual and the lines it has in excess, one per line.
std::string Difference(const Lines& expected, const Lines& actual)
{
    Lines missing, extra;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::back_inserter(missing));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    std::string text;
    for (const std::string& line : missing)
        text += "- " + line + "\n";
    for (const std::string& line : extra)
        text += "+ " + line + "\n";
    return text;
}

// The settings a program would hold after some use: values off their defaults on both channels,
// the outputs' memories filled in several modes, the device-wide values changed.
void ChangeSettings(CAmplifierHandle& handle)
{
    ASSERT_TRUE(handle.SetHoldingLevel(2.5e-7, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetHoldingEnable(TRUE, 0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetHoldingLevel(-0.0123456789, 0, TSC_MODE_DSEVC));
    ASSERT_TRUE(handle.SetAutoThreshold(0.0123456789, 1));
    ASSERT_TRUE(handle.SetAutoPolarity(1, 1));
    ASSERT_TRUE(handle.SetLoopGain(3, 0, TSC_MODE_DSEVC));
    for (UINT mode : {TSC_MODE_ICLAMP, TSC_MODE_DCC, TSC_MODE_DSEVC}) {
        ASSERT_TRUE(handle.SetMode(0, mode));
        ASSERT_TRUE(handle.SetScaledOutputSignal(3, 0, mode));
        ASSERT_TRUE(handle.SetScaledOutputGain(50, 0, mode));
    }
    ASSERT_TRUE(handle.SetMode(0, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetScaledOutputGain(20, 1, TSC_MODE_ICLAMP));
    ASSERT_TRUE(handle.SetAudioGain(17));
    ASSERT_TRUE(handle.SetAudioEnable(TRUE));
    ASSERT_TRUE(handle.SetSyncOutput(2));
}

class StoredSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = "StoredSettingsTest" + RunUniqueTag();
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", root.c_str());
        ASSERT_TRUE(handle.Open("Demo", TRUE));
        ASSERT_TRUE(handle.LoadProperties(TSC_CONFIG_DEFAULT, "App", FALSE));
        ChangeSettings(handle);
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + root).c_str());
        // The module keeps the last root it read: the default goes back before the variable.
        TSU_SetDefaultRegistryRoot();
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", NULL);
    }

    // The registry save under the app key, as lines; the store is emptied first.
    std::string SaveToRegistry(CAmplifierHandle& from)
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + root).c_str());
        EXPECT_TRUE(from.SaveProperties("Demo", "App", FALSE));
        return DumpRegistryTree(HKEY_CURRENT_USER, "Software\\" + root + "\\App");
    }

    // Compares with the reference; on a difference the whole dump goes to a file named in the
    // message, from which a new reference can be taken.
    void ExpectReference(const char* reference, const std::string& actual, const char* what)
    {
        const std::string diff = Difference(SortedLines(reference), SortedLines(actual));
        if (diff.empty())
            return;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        const std::string path = std::string(temp) + "stored_settings_" + what + ".txt";
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written = 0;
        WriteFile(file, actual.data(), (DWORD)actual.size(), &written, NULL);
        CloseHandle(file);
        ADD_FAILURE() << what << " differs from the reference (whole dump in " << path << "):\n" << diff;
    }

    std::string root;
    CAmplifierHandle handle{new CDemoDevice()};
};

TEST_F(StoredSettings, RegistrySaveHoldsTheReferenceValuesAndSurvivesALoad)
{
    BOOL previous = TSU_SetUseIniFiles(FALSE);
    const std::string saved = SaveToRegistry(handle);
    ExpectReference(kRegistryReference, saved, "registry");

    CAmplifierHandle fresh(new CDemoDevice());
    ASSERT_TRUE(fresh.Open("Demo", TRUE));
    ASSERT_TRUE(fresh.LoadProperties("Demo", "App", FALSE)) << fresh.GetLastError();
    ExpectReference(kRegistryReference, SaveToRegistry(fresh), "registry_again");
    TSU_SetUseIniFiles(previous);
}

TEST_F(StoredSettings, FileSaveHoldsTheReferenceValuesAndSurvivesALoad)
{
    CSettingsFile file;
    ASSERT_TRUE(handle.SaveProperties(file.Path(), NULL, TRUE));
    ExpectReference(kFileReference, DumpFile(file.Path()), "file");

    CAmplifierHandle fresh(new CDemoDevice());
    ASSERT_TRUE(fresh.Open("Demo", TRUE));
    ASSERT_TRUE(fresh.LoadProperties(file.Path(), NULL, TRUE)) << fresh.GetLastError();
    CSettingsFile second;
    ASSERT_TRUE(fresh.SaveProperties(second.Path(), NULL, TRUE));
    ExpectReference(kFileReference, DumpFile(second.Path()), "file_again");
}

// Each section key is opened once for a whole load or save, and a load of sections that were
// never stored costs one failed open each at most.
TEST_F(StoredSettings, LoadAndSaveOpenEachSectionOnce)
{
    BOOL previous = TSU_SetUseIniFiles(FALSE);
    SaveToRegistry(handle);
    struct Step {
        const char* what;
        BOOL (CAmplifierHandle::*run)(const char*, const char*, BOOL);
        const char* name;
    } steps[] = {{"save", &CAmplifierHandle::SaveProperties, "Demo"},
                 {"load", &CAmplifierHandle::LoadProperties, "Demo"},
                 {"load of nothing stored", &CAmplifierHandle::LoadProperties, "Elsewhere"}};
    // 7 property sections, 2 x 6 mode and 2 x 6 x 18 signal sections of the output memories,
    // 6 meter sections, the memories' own, and the path to the app key.
    const int kSectionCount = 7 + 12 + 216 + 6 + 1;
    for (const Step& step : steps) {
        CRegistryOpenCounter counter;
        ASSERT_TRUE(counter.IsHooked());
        EXPECT_TRUE((handle.*step.run)(step.name, "App", FALSE)) << step.what;
        EXPECT_LE(counter.Opens(), kSectionCount + 3) << step.what;
    }
    TSU_SetUseIniFiles(previous);
}

}  // namespace
