// Configuration files and the per-amplifier store: the file dialogs, the replace question, round
// trips, files from outside that are missing, locked or wrong, single entries, and the
// quick-select launcher. The demo amplifier, a registry root of the test's own and a scratch
// folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/CorvaneApp.h"
#include "ConfigTestSupport.h"
#include "MessageBoxWatcher.h"
#include "Profile.h"
#include "TestFolder.h"

namespace {

const int KNOB = DIALBANK_KNOB_VARIABLE;
const int BUTTON = DIALBANK_BUTTON_VARIABLE;

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const char kReplace[] = "%s already exists.\n\nDo you want to replace it?";
const char kNotOpened[] = "%s could not be opened.";
const char kNotFound[] = "%s not found.\n\nPlease check that the path and file name are correct.";

// A box's text with the file's name filled in.
std::string Formatted(const char* format, const std::string& name)
{
    std::string text = format;
    return text.replace(text.find("%s"), 2, name);
}

// Finds the open or save dialog that a thread shows and runs a script on it from a thread of
// its own; the script closes the dialog.
class CFileDialogScript
{
public:
    using Script = std::function<void(HWND dialog)>;
    explicit CFileDialogScript(Script script)
        : m_script(std::move(script)), m_threadId(GetCurrentThreadId())
    {
        m_thread = CreateThread(NULL, 0, Run, this, 0, NULL);
    }
    ~CFileDialogScript()
    {
        m_stop = true;
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    bool Ran() const { return m_ran; }

    // The file-name field's edit control.
    static HWND NameEdit(HWND dialog)
    {
        HWND field = GetDlgItem(dialog, kNameField);
        HWND combo = FindWindowExA(field, NULL, "ComboBox", NULL);
        HWND edit = FindWindowExA(combo != NULL ? combo : field, NULL, "Edit", NULL);
        return edit != NULL ? edit : field;
    }
    static std::string NameText(HWND dialog)
    {
        char text[MAX_PATH] = "";
        GetWindowTextA(NameEdit(dialog), text, sizeof text);
        return text;
    }
    static std::string Folder(HWND dialog)
    {
        char folder[MAX_PATH] = "";
        SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof folder, (LPARAM)folder);
        return folder;
    }
    // Types the path into the name field and presses the dialog's OK button.
    static void Choose(HWND dialog, const std::string& path)
    {
        SendMessageA(GetDlgItem(dialog, kNameField), WM_SETTEXT, 0, (LPARAM)path.c_str());
        PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    }
    static void Cancel(HWND dialog) { PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0); }

private:
    static const int kNameField = 0x47C;

    static BOOL CALLBACK Find(HWND window, LPARAM found)
    {
        char name[16] = "";
        GetClassNameA(window, name, sizeof name);
        if (strcmp(name, "#32770") == 0 && IsWindowVisible(window) &&
            GetDlgItem(window, kNameField) != NULL) {
            *(HWND*)found = window;
            return FALSE;
        }
        return TRUE;
    }
    static DWORD WINAPI Run(void* self)
    {
        CFileDialogScript& script = *static_cast<CFileDialogScript*>(self);
        while (!script.m_stop) {
            HWND dialog = NULL;
            EnumThreadWindows(script.m_threadId, Find, (LPARAM)&dialog);
            // The dialog fills its fields after it shows: the script waits for them.
            if (dialog != NULL && !Folder(dialog).empty() && !NameText(dialog).empty()) {
                script.m_script(dialog);
                script.m_ran = true;
                return 0;
            }
            Sleep(20);
        }
        return 0;
    }

    Script m_script;
    DWORD m_threadId;
    HANDLE m_thread;
    volatile bool m_stop = false;
    volatile bool m_ran = false;
};

class ConfigurationFiles : public ConfigTest
{
protected:
    // A valid configuration file of the demo amplifier with the current assignments.
    std::string SavedFile(const std::string& name)
    {
        std::string path = m_folder.Path(name);
        CMessageBoxWatcher boxes(IDYES);
        EXPECT_TRUE(m_app->SaveConfiguration(path.c_str(), TRUE));
        EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen()[0].text;
        return path;
    }

    TestFolder m_folder;
};

// Every entry of both sections, as the file holds them through the profile functions.
std::vector<std::string> FileEntries(const std::string& path)
{
    std::vector<std::string> entries;
    for (int page = 0; page < 2; ++page)
        for (int kind : {KNOB, BUTTON})
            for (int index = 0; index < 8; ++index)
                entries.push_back(IniValue(path, CQMDialbank::GetSectionName(page),
                                           CQMDialbank::GetKeyName(kind, index)));
    return entries;
}

std::vector<std::string> TableEntries(CQMDialbank& dialbank)
{
    std::vector<std::string> entries;
    for (int page = 0; page < 2; ++page)
        for (int kind : {KNOB, BUTTON})
            for (int index = 0; index < 8; ++index)
                entries.push_back(std::to_string(Assigned(dialbank, page, kind, index)));
    return entries;
}

TEST_F(ConfigurationFiles, SaveThroughTheDialogWritesBothStoresOfTheFile)
{
    Assigned(Dialbank(), 1, KNOB, 5) = 213;
    const std::string path = m_folder.Path("chosen.ccf");
    std::string caption;
    CString chosen;
    int result = 0;
    {
        CFileDialogScript script([&](HWND dialog) {
            char text[128] = "";
            GetWindowTextA(dialog, text, sizeof text);
            caption = text;
            CFileDialogScript::Choose(dialog, path);
        });
        result = m_app->BrowseSaveConfiguration(NULL, chosen);
        ASSERT_TRUE(script.Ran());
    }
    ASSERT_EQ(result, CCorvaneApp::BROWSE_CHOSEN);
    EXPECT_EQ(caption, "Save Configuration");
    EXPECT_STREQ(chosen, path.c_str());
    EXPECT_STREQ(m_app->GetConfigPath(), path.c_str());

    ASSERT_TRUE(m_app->SaveConfiguration(chosen, TRUE));
    EXPECT_NE(IniValue(path, "SYSTEM", "TSC_PROP_AUDIO_ENBL"), "<missing>") << "the driver's sections";
    EXPECT_EQ(FileEntries(path), TableEntries(Dialbank()));
    EXPECT_EQ(IniValue(path, "DIALBANK_VCLAMP", "KNOB_5"), "213");
}

// The load dialog opens in the folder of the configuration path with its name, or "*.ccf"
// when the path has none; Cancel chooses nothing.
TEST_F(ConfigurationFiles, LoadDialogStartsAtTheConfigurationPath)
{
    const std::string folder = m_folder.MakeFolder("last");
    const struct
    {
        std::string configPath;
        std::string name;
    } cases[] = {
        {folder + "\\before.ccf", "before.ccf"},
        {folder + "\\", "*.ccf"},
    };
    for (const auto& c : cases) {
        m_app->SetConfigPath(c.configPath.c_str());
        std::string shownFolder, shownName;
        CString chosen = "unchanged";
        int result = 0;
        {
            CFileDialogScript script([&](HWND dialog) {
                shownFolder = CFileDialogScript::Folder(dialog);
                shownName = CFileDialogScript::NameText(dialog);
                CFileDialogScript::Cancel(dialog);
            });
            result = m_app->BrowseLoadConfiguration(NULL, chosen);
            ASSERT_TRUE(script.Ran());
        }
        EXPECT_EQ(result, CCorvaneApp::BROWSE_CANCELLED);
        EXPECT_EQ(lstrcmpiA(shownFolder.c_str(), folder.c_str()), 0) << shownFolder;
        EXPECT_EQ(shownName, c.name);
        EXPECT_STREQ(chosen, "unchanged");
        EXPECT_STREQ(m_app->GetConfigPath(), c.configPath.c_str());
    }
}

TEST_F(ConfigurationFiles, ReplacingAsksFirstAndNoKeepsEverything)
{
    const std::string path = m_folder.Path("existing.ccf");
    const std::string old = "[SYSTEM]\r\nkept=1\r\n";
    std::ofstream(path, std::ios::binary) << old;
    const std::string registry = RegistrySnapshot();

    {
        CMessageBoxWatcher boxes(IDNO);
        EXPECT_TRUE(m_app->SaveConfiguration(path.c_str(), TRUE)) << "No counts as success";
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, Formatted(kReplace, path));
        EXPECT_EQ(boxes.Seen()[0].icon, LoadIcon(NULL, IDI_QUESTION));
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(RegistrySnapshot(), registry);

    CMessageBoxWatcher boxes(IDYES);
    EXPECT_TRUE(m_app->SaveConfiguration(path.c_str(), TRUE));
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(IniValue(path, "SYSTEM", "kept"), "<missing>") << "the file was written anew";
    EXPECT_EQ(FileEntries(path), TableEntries(Dialbank()));
}

// The load lets go of the file at once: saving over it right after works.
TEST_F(ConfigurationFiles, SavingOverAFileJustLoaded)
{
    const std::string path = SavedFile("twice.ccf");
    ASSERT_TRUE(m_app->LoadConfiguration(path.c_str(), TRUE));
    Assigned(Dialbank(), 0, BUTTON, 7) = 155;
    CMessageBoxWatcher boxes(IDYES);
    EXPECT_TRUE(m_app->SaveConfiguration(path.c_str(), TRUE));
    EXPECT_EQ(boxes.Seen().size(), 1u) << "only the replace question";
    EXPECT_EQ(IniValue(path, "DIALBANK_ICLAMP", "BUTTON_7"), "155");
}

TEST_F(ConfigurationFiles, AssignmentsComeBackFromFileAndRegistry)
{
    Assigned(Dialbank(), 0, KNOB, 2) = 221;
    Assigned(Dialbank(), 1, BUTTON, 4) = DIALBANK_NO_VARIABLE;
    const std::string path = SavedFile("round.ccf");
    ASSERT_TRUE(m_app->SaveConfiguration("Demo", FALSE));
    const std::vector<std::string> saved = TableEntries(Dialbank());

    // The registry form: the same keys behind the serial number.
    for (int page = 0; page < 2; ++page)
        for (int kind : {KNOB, BUTTON})
            for (int index = 0; index < 8; ++index)
                EXPECT_EQ(RegistryValue("Demo\\" + std::string(CQMDialbank::GetSectionName(page)),
                                        std::string(CQMDialbank::GetKeyName(kind, index))),
                          std::to_string(Assigned(Dialbank(), page, kind, index)));

    for (const bool file : {true, false}) {
        ASSERT_TRUE(Dialbank().LoadAssignments(TSC_CONFIG_DEFAULT, kAppKey, FALSE));
        ASSERT_NE(TableEntries(Dialbank()), saved);
        ASSERT_TRUE(m_app->LoadConfiguration(file ? path.c_str() : "Demo", file)) << file;
        EXPECT_EQ(TableEntries(Dialbank()), saved) << (file ? "file" : "registry");
    }
}

// The defaults are built in: a value stored under that name is never read.
TEST_F(ConfigurationFiles, DefaultNameReadsNoStore)
{
    ASSERT_TRUE(TSU_WriteProfileString("TSC_CONFIG_DEFAULT\\DIALBANK_ICLAMP", "KNOB_0", "221", kAppKey));
    for (int page = 0; page < 2; ++page)
        for (int index = 0; index < 8; ++index) {
            Assigned(Dialbank(), page, KNOB, index) = 1;
            Assigned(Dialbank(), page, BUTTON, index) = 1;
        }
    ASSERT_TRUE(m_app->LoadConfiguration(TSC_CONFIG_DEFAULT, FALSE));
    EXPECT_EQ(TableEntries(Dialbank()), DefaultEntries());
}

// Files from outside that cannot be loaded change nothing and say why; files without the
// assignments, or with ids nobody declared, load the defaults for what is missing or wrong.
TEST_F(ConfigurationFiles, BadFilesFromOutside)
{
    char documents[MAX_PATH] = "";
    ASSERT_EQ(SHGetFolderPathA(NULL, CSIDL_PERSONAL, NULL, 0, documents), S_OK);
    const std::string subfolder = UniqueName("CorvaneConfigTest");
    const std::string documentsFolder = std::string(documents) + "\\" + subfolder;
    CreateDirectoryA(documentsFolder.c_str(), NULL);
    const std::string valid = SavedFile("valid.ccf");
    const std::string documentsName = strrchr(documents, '\\') + 1;

    Assigned(Dialbank(), 0, KNOB, 0) = 1;  // a marker that no load of a bad file may touch
    const std::vector<std::string> before = TableEntries(Dialbank());

    const std::string missingInDocuments = documentsFolder + "\\missing.ccf";
    const std::string missingElsewhere = m_folder.Path("missing.ccf");
    const std::string locked = m_folder.Path("locked.ccf");
    CopyFileA(valid.c_str(), locked.c_str(), FALSE);
    const std::string noSystem = m_folder.Path("nosystem.ccf");
    std::ofstream(noSystem, std::ios::binary) << "[CHANNEL1]\r\nTSC_PROP_X=1\r\n[DIALBANK_ICLAMP]\r\nKNOB_0=221\r\n";

    const struct
    {
        std::string path;
        std::string box;
    } cases[] = {
        {missingInDocuments,
         Formatted(kNotFound, documentsName + "\\" + subfolder + "\\missing.ccf")},
        {missingElsewhere, Formatted(kNotFound, missingElsewhere)},
        {locked, Formatted(kNotFound, locked)},
        {noSystem, "TSCAPI: Invalid Corvane 417A configuration file"},
    };
    {
        HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL,
                                    OPEN_EXISTING, 0, NULL);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        for (const auto& c : cases) {
            CMessageBoxWatcher boxes;
            EXPECT_FALSE(m_app->LoadConfiguration(c.path.c_str(), TRUE)) << c.path;
            ASSERT_EQ(boxes.Seen().size(), 1u) << c.path;
            EXPECT_EQ(boxes.Seen()[0].text, c.box);
            EXPECT_EQ(boxes.Seen()[0].icon, LoadIcon(NULL, IDI_WARNING));
            EXPECT_EQ(TableEntries(Dialbank()), before) << c.path;
        }
        CloseHandle(holder);
    }
    RemoveDirectoryA(documentsFolder.c_str());

    // Accepted amplifier sections without assignments: every entry its default.
    const std::string bare = m_folder.Path("bare.ccf");
    CopyFileA(valid.c_str(), bare.c_str(), FALSE);
    WritePrivateProfileStringA("DIALBANK_ICLAMP", NULL, NULL, bare.c_str());
    WritePrivateProfileStringA("DIALBANK_VCLAMP", NULL, NULL, bare.c_str());
    CMessageBoxWatcher boxes;
    ASSERT_TRUE(m_app->LoadConfiguration(bare.c_str(), TRUE));
    EXPECT_EQ(TableEntries(Dialbank()), DefaultEntries());
    EXPECT_TRUE(boxes.Seen().empty());
}

// Ids from a file: only -1 and ids declared on that page for that kind are taken.
TEST_F(ConfigurationFiles, StoredIdsThatNobodyDeclaredLoadTheDefault)
{
    Assigned(Dialbank(), 0, KNOB, 2) = 221;
    const std::string path = SavedFile("ids.ccf");
    const struct
    {
        const char* key;
        const char* text;
        int expected;  // 0: the default
    } cases[] = {
        {"KNOB_3", "7", 0},       {"KNOB_3", "", 0},        {"KNOB_3", "abc", 0},
        {"KNOB_3", "99999", 0},   {"KNOB_3", "213x", 0},    {"BUTTON_2", "114", 0},
        {"KNOB_3", "-1", -1},     {"KNOB_3", "216", 216},   {"BUTTON_2", "129", 129},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WritePrivateProfileStringA("DIALBANK_ICLAMP", c.key, c.text, path.c_str()));
        Assigned(Dialbank(), 0, KNOB, 3) = 1;
        Assigned(Dialbank(), 0, BUTTON, 2) = 1;
        ASSERT_TRUE(m_app->LoadConfiguration(path.c_str(), TRUE)) << c.text;
        const int kind = c.key[0] == 'K' ? KNOB : BUTTON;
        const int index = kind == KNOB ? 3 : 2;
        const int expected = c.expected != 0 ? c.expected : Default(Dialbank(), 0, kind, index);
        EXPECT_EQ(Assigned(Dialbank(), 0, kind, index), expected) << c.key << "=" << c.text;
        EXPECT_EQ(Assigned(Dialbank(), 0, KNOB, 2), 221) << "the others load";
        WritePrivateProfileStringA("DIALBANK_ICLAMP", c.key,
                                   kind == KNOB ? "201" : "103", path.c_str());
    }
}

// A read-only target: the replace question, then the box, and the old file stays.
TEST_F(ConfigurationFiles, ReadOnlyTargetIsReportedAndKept)
{
    const std::string path = m_folder.Path("readonly.ccf");
    const std::string old = "[SYSTEM]\r\nold=1\r\n";
    std::ofstream(path, std::ios::binary) << old;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    CMessageBoxWatcher boxes(IDYES);
    EXPECT_FALSE(m_app->SaveConfiguration(path.c_str(), TRUE));
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[1].text, Formatted(kNotOpened, path));
    EXPECT_EQ(boxes.Seen()[1].icon, LoadIcon(NULL, IDI_WARNING));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FolderFiles(m_folder.Root()), std::vector<std::string>{"readonly.ccf"})
        << "no half-written file is left";
}

// A folder where no file can be made: the "could not be opened" box, not the driver's text about
// the file's content. Under Wine the system's own folder of the host refuses every new file,
// and the temporary name is reported made although it is not.
TEST_F(ConfigurationFiles, AFolderWhereNoFileCanBeMadeIsReported)
{
    const char kFolder[] = "Z:\\sys";
    const DWORD attributes = GetFileAttributesA(kFolder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        GTEST_SKIP() << "no folder that refuses new files";
    const std::string path = std::string(kFolder) + "\\saved.ccf";
    CMessageBoxWatcher boxes(IDYES);
    EXPECT_FALSE(m_app->SaveConfiguration(path.c_str(), TRUE));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, Formatted(kNotOpened, path));
    EXPECT_EQ(boxes.Seen()[0].icon, LoadIcon(NULL, IDI_WARNING));
}

// A relative name is a file in the current folder, for the save and for the load.
TEST_F(ConfigurationFiles, RelativeNamesAreTakenFromTheCurrentFolder)
{
    ASSERT_TRUE(SetCurrentDirectoryA(m_folder.Root().c_str()));
    Assigned(Dialbank(), 1, KNOB, 7) = 220;
    {
        CMessageBoxWatcher boxes;
        ASSERT_TRUE(m_app->SaveConfiguration("relative.ccf", TRUE));
        EXPECT_TRUE(boxes.Seen().empty());
    }
    EXPECT_EQ(IniValue(m_folder.Path("relative.ccf"), "DIALBANK_VCLAMP", "KNOB_7"), "220");
    Assigned(Dialbank(), 1, KNOB, 7) = 1;
    ASSERT_TRUE(m_app->LoadConfiguration("relative.ccf", TRUE));
    EXPECT_EQ(Assigned(Dialbank(), 1, KNOB, 7), 220);
}

// A quick-select program in a folder with a blank in its name runs as itself; a program named
// by the path's first word does not.
TEST_F(ConfigurationFiles, RunProgramStartsThePathItself)
{
    const std::string folder = m_folder.MakeFolder("My Programs");
    const std::string program = folder + "\\recorder.exe";
    const std::string decoy = m_folder.Path("My.exe");
    ASSERT_TRUE(CopyFileA(RecorderPath().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(RecorderPath().c_str(), decoy.c_str(), FALSE));

    ASSERT_TRUE(m_app->RunProgram(program.c_str()));
    const std::string record = WaitForRecord(folder + "\\recorded.txt");
    EXPECT_EQ(record, program + "\n");
    EXPECT_FALSE(TestFolder::Exists(m_folder.Path("recorded.txt"))) << "the decoy ran";

    const std::string missing = m_folder.Path("Not There\\tool.exe");
    CMessageBoxWatcher boxes;
    EXPECT_FALSE(m_app->RunProgram(missing.c_str()));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text,
              missing + "\n\nFile not found. Please verify that the path and\nfile name are correct.\n");
    EXPECT_EQ(boxes.Seen()[0].icon, LoadIcon(NULL, IDI_WARNING));
}

}  // namespace
