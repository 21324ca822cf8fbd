/*
 * Gives each configuration test a registry root of its own and the demo device, and removes both
 * afterwards. The free functions read back what a test left behind, in the Dialbank tables, INI
 * files, folders and the argument recorder's output, mostly as strings that can be compared
 * directly.
 */
#include "ConfigTestSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Profile.h"
#include "RegistryDump.h"
#include "TscApi.h"
#include "RunUnique.h"

const char kAppKey[] = "Corvane 417A Commander";

void ConfigTest::SetUp()
{
    m_app = GetCorvaneApp();
    ASSERT_NE(m_app, nullptr);
    // The root is switched before the controller is opened and its properties loaded, so that the
    // registry use from then on falls under this test's key.
    m_root = UniqueName("CorvaneConfigTest");
    TSU_SetRegistryRoot(m_root.c_str());
    CQM417Controller& controller = m_app->GetController();
    ASSERT_TRUE(controller.Open("Demo", TRUE)) << controller.GetLastError();
    ASSERT_TRUE(controller.LoadProperties(TSC_CONFIG_DEFAULT, kAppKey, FALSE));
    Dialbank().DeclareVariables();
}

void ConfigTest::TearDown()
{
    // The device is closed while the test's root is still in force; then the key is deleted and
    // the default root restored.
    m_app->GetController().CloseDevice();
    m_app->SetConfigPath("");
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
    TSU_SetDefaultRegistryRoot();
}

std::string ConfigTest::RegistrySnapshot()
{
    return DumpRegistryTree(HKEY_CURRENT_USER, "Software\\" + m_root);
}

std::string ConfigTest::RegistryValue(const std::string& section, const std::string& key)
{
    const std::string path = "Software\\" + m_root + "\\" + kAppKey + "\\" + section;
    char value[512] = "";
    DWORD size = sizeof value;
    // A value of another type, or one too long for the buffer, also comes back as "<missing>".
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key.c_str(), RRF_RT_REG_SZ, NULL, value,
                     &size) != ERROR_SUCCESS)
        return "<missing>";
    return value;
}

// Returns a reference, so a test can change the assignment in the current table; Default returns a
// copy. A kind other than DIALBANK_KNOB_VARIABLE means a button.
int& Assigned(CQMDialbank& dialbank, int page, int kind, int index)
{
    DialbankPage& entry = dialbank.GetCurrentTable()->pages[page];
    return kind == DIALBANK_KNOB_VARIABLE ? entry.knob[index] : entry.button[index];
}

int Default(CQMDialbank& dialbank, int page, int kind, int index)
{
    const DialbankPage& entry = dialbank.GetDefaultTable()->pages[page];
    return kind == DIALBANK_KNOB_VARIABLE ? entry.knob[index] : entry.button[index];
}

std::vector<std::string> DefaultEntries()
{
    // Per page: knobs 0-7, then buttons 0-7.
    const int defaults[2][16] = {
        {201, 202, 207, 213, 214, 216, 218, 219, 103, 107, 113, 115, 124, 129, 100, 101},
        {201, 204, 207, 208, 211, 212, 218, 219, 103, 107, 114, 112, 128, 133, 100, 101},
    };
    std::vector<std::string> entries;
    // Gives 32 strings, page after page: index 0 is "201", index 8 the first page's first button
    // "103", and index 16 starts the second page.
    for (const auto& page : defaults)
        for (int id : page)
            entries.push_back(std::to_string(id));
    return entries;
}

std::string IniValue(const std::string& path, const char* section, const char* key)
{
    char text[512] = "";
    // The default tells an absent key from an empty one, which gives "".
    GetPrivateProfileStringA(section, key, "<missing>", text, sizeof text, path.c_str());
    return text;
}

std::string UniqueName(const char* stem)
{
    // The counter keeps names with the same stem apart within one run.
    static int count = 0;
    return std::string(stem) + RunUniqueTag() + "_" + std::to_string(++count);
}

std::vector<std::string> FolderFiles(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Leaves out subfolders, and with them "." and "..".
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // The search promises no order, so sorting makes the result comparable. A folder that cannot
    // be searched gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string RecorderPath()
{
    char self[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, self, sizeof self);
    std::string folder(self, length);
    // From D:\out\tests\t.exe this leaves D:\out\tests, and the next line yields
    // D:\out\args_recorder.exe.
    folder.erase(folder.find_last_of('\\'));   // the tests run from a folder below the tools
    return folder.substr(0, folder.find_last_of('\\') + 1) + "args_recorder.exe";
}

std::string WaitForRecord(const std::string& path)
{
    // Up to 300 tries 50 ms apart, about 15 seconds, for the file to appear; after that the result
    // is empty.
    for (int tries = 0; tries < 300; ++tries) {
        std::ifstream file(path, std::ios::binary);
        if (file)
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        Sleep(50);
    }
    return "";
}
