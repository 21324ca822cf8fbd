// Configuration files in the running program: saved and loaded through the file dialogs with a
// path typed as a person types it, loaded by a quick-select button and by a drop on the window;
// a quick-select program is started whatever blanks its path holds, and an unassigned button does
// nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "LiveProgram.h"
#include "TraceTestSupport.h"
#include "resource.h"

namespace {

// A configuration file's sections, each with its lines.
using FileSections = std::map<std::string, std::string>;

FileSections ReadSections(const std::string& path)
{
    FileSections sections;
    std::vector<char> names(1 << 16);
    GetPrivateProfileSectionNamesA(names.data(), (DWORD)names.size(), path.c_str());
    for (const char* name = names.data(); *name != '\0'; name += strlen(name) + 1) {
        std::vector<char> lines(1 << 16);
        const DWORD length = GetPrivateProfileSectionA(name, lines.data(), (DWORD)lines.size(), path.c_str());
        sections[name] = std::string(lines.data(), length);
    }
    return sections;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The text of the control that has the keyboard focus in the window's thread.
std::string FocusText(HWND window)
{
    GUITHREADINFO info = {sizeof info};
    char text[MAX_PATH * 2] = "";
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info) && info.hwndFocus != NULL)
        SendMessageA(info.hwndFocus, WM_GETTEXT, sizeof text, (LPARAM)text);
    return text;
}

class ConfigFilesInProgram : public LiveProgramTest
{
protected:
    // The file dialog the key opens, a path typed into its name box, and Enter.
    void ChooseFile(WORD key, const char* title, const std::string& path)
    {
        Type({key});
        HWND dialog = m_program.WaitForWindow("#32770", title);
        ASSERT_NE(nullptr, dialog) << "no dialog \"" << title << "\"";
        ASSERT_TRUE(BringToFront(dialog));
        // The name box has the focus with the last name in it: replaced by what is typed, until
        // it holds the whole path (a key can be lost while the machine is busy).
        EXPECT_TRUE(WaitUntil([&] {
            TypeKeys({VK_END});
            TypeKeys({VK_SHIFT, VK_HOME});
            TypeText(path);
            return FocusText(dialog) == path;
        }, 30000)) << "the name box holds " << FocusText(dialog);
        TypeKeys({VK_RETURN});
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); })) << "the dialog stays open";
    }
    // The channel 1 mode switched away from I-Clamp, then the file loaded by `load`: the
    // amplifier is told I-Clamp again and the window shows it.
    void ExpectLoadedBy(const std::function<void()>& load)
    {
        Type({VK_CONTROL, 'S'});
        ASSERT_TRUE(m_program.WaitForSimWrite("<M0C3>"));
        ASSERT_TRUE(WaitUntil([&] { return IsChecked(IDC_MODE_1_DSEVC); }));
        m_program.ClearSimLog();
        load();
        EXPECT_TRUE(m_program.WaitForSimWrite("<M0C1>")) << "the file's mode was not sent";
        EXPECT_TRUE(WaitUntil([&] { return IsChecked(IDC_MODE_1_ICLAMP); }));
        WaitForTicks(2);  // a box of the load is up by then
        ProgramBox box;
        EXPECT_FALSE(m_program.WaitForBox(&box, 0)) << box.text;
    }
};

TEST_F(ConfigFilesInProgram, SaveAndLoadThroughTheFileDialogsQuickSelectAndDrop)
{
    const std::string folder = m_stub.Folder() + "\\";
    const std::string saved = folder + "Rig Files\\first rig.ccf";
    const std::string again = folder + "Rig Files\\saved again.ccf";
    const std::string tools = folder + "Quick Tools\\";
    const std::string recorder = tools + "corvane_args_recorder.exe";
    ASSERT_TRUE(CreateDirectoryA((folder + "Rig Files").c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryA(tools.c_str(), NULL));
    ASSERT_TRUE(CopyFileA((TestBinFolder() + "args_recorder.exe").c_str(),
                          recorder.c_str(), FALSE));
    StartProgram({{"QSB Path 1", saved}, {"QSB Type 1", "ConfigFile"},
                  {"QSB Path 2", recorder}, {"QSB Type 2", "ExternalProgram"}});
    // Enabled exactly where a path is set.
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_QUICK_SELECT_1)));
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_QUICK_SELECT_2)));
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_QUICK_SELECT_3)));
    ASSERT_TRUE(IsChecked(IDC_MODE_1_ICLAMP));

    ChooseFile(VK_F5, "Save Configuration", saved);
    ASSERT_TRUE(WaitUntil([&] { return Exists(saved); })) << "nothing saved";
    const FileSections sections = ReadSections(saved);
    // The driver's sections and both Dialbank pages' assignments.
    for (const char* name : {"SYSTEM", "CHANNEL1", "CHANNEL2", "CHANNEL1_ICLAMP", "CHANNEL1_VCLAMP",
                             "CHANNEL2_ICLAMP", "CHANNEL2_VCLAMP", "DIALBANK_ICLAMP", "DIALBANK_VCLAMP"})
        EXPECT_NE("", sections.count(name) ? sections.at(name) : "") << name;

    {
        SCOPED_TRACE("Load Configuration");
        ExpectLoadedBy([&] { ChooseFile(VK_F4, "Load Configuration", saved); });
        EXPECT_FALSE(m_program.SectionExists(saved)) << "settings named after the path";
        ChooseFile(VK_F5, "Save Configuration", again);
        ASSERT_TRUE(WaitUntil([&] { return Exists(again); }));
        EXPECT_EQ(sections, ReadSections(again));
    }
    {
        SCOPED_TRACE("quick select 1");
        ExpectLoadedBy([&] { Click(IDC_QUICK_SELECT_1); });
    }
    {
        SCOPED_TRACE("dropped");
        ExpectLoadedBy([&] { EXPECT_TRUE(DropFiles({saved})) << "the helper posted no drop"; });
    }
    {
        SCOPED_TRACE("quick select 2 and 3");
        m_program.ClearSimLog();
        Click(IDC_QUICK_SELECT_2);
        EXPECT_TRUE(WaitUntil([&] { return Exists(tools + "recorded.txt"); }))
            << "the program was not started";
        Type({VK_CONTROL, '3'});
        WaitForTicks(2);
        EXPECT_EQ(std::vector<std::string>{}, Commands());
        EXPECT_EQ(0, OpenDialogs());
    }
}

// A file saved by the program, changed (the automatic switching's source and polarity of both
// channels) and dropped on the window: loaded, and External Mode's tips describe the new settings.
TEST_F(ConfigFilesInProgram, ADroppedFilesSettingsAreApplied)
{
    const std::string file = m_stub.Folder() + "\\auto.ccf";
    StartProgram();
    ChooseFile(VK_F5, "Save Configuration", file);
    ASSERT_TRUE(WaitUntil([&] { return Exists(file); })) << "nothing saved";
    const struct
    {
        const char* section;
        const char* source;
        const char* polarity;
    } channels[] = {{"CHANNEL1", "1", "1"}, {"CHANNEL2", "0", "1"}};
    for (const auto& channel : channels) {
        ASSERT_TRUE(WritePrivateProfileStringA(channel.section, "TSC_PROP_AUTO_SOURCE", channel.source,
                                               file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA(channel.section, "TSC_PROP_AUTO_POLARITY",
                                               channel.polarity, file.c_str()));
    }
    WritePrivateProfileStringA(NULL, NULL, NULL, file.c_str());

    m_program.ClearSimLog();
    ASSERT_TRUE(DropFiles({file})) << "the helper posted no drop";
    for (const char* command : {"<M0AM1>", "<M0AP1>", "<M1AP1>"})
        EXPECT_TRUE(m_program.WaitForSimWrite(command)) << command;
    WaitForTicks(2);  // a box of the drop is up by then
    ProgramBox box;
    ASSERT_FALSE(m_program.WaitForBox(&box, 0)) << box.text;
    const struct
    {
        int id;
        const char* tip;
    } cases[] = {
        {IDC_EXTERNAL_MODE_1,
         "Switch to dSEVC on positive-to-negative crossing of membrane potential threshold. To adjust "
         "settings, go to Options / Auto.  (Ctrl+A)"},
        {IDC_EXTERNAL_MODE_2,
         "Switch to TEVC when external input goes LOW, and I-Clamp when external input goes HIGH. To "
         "adjust settings, go to Options / Auto.  (Shift+A)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tip, HoverTip(c.id)) << c.id;
    // The caption names channel 1's new source.
    char caption[64] = "";
    GetWindowTextA(Control(IDC_EXTERNAL_MODE_1), caption, sizeof caption);
    EXPECT_STREQ("Switch to dSEVC at threshold", caption);
}

}  // namespace
