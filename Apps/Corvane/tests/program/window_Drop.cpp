// Files dropped on the running program's window, by a helper library loaded into the program that
// builds the drop list in the program's own memory, as the shell does: one configuration file is
// loaded as a file (a missing one is named in a box; no settings named after its path appear),
// two are refused with the warning and nothing is loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "LiveProgram.h"

namespace {

using DropInProgram = LiveProgramTest;

TEST_F(DropInProgram, OneFileIsLoadedAsAFileAndTwoAreRefused)
{
    const std::string folder = m_stub.Folder() + "\\";
    const std::string missing = folder + "missing.ccf";
    const struct
    {
        const char* name;
        std::vector<std::string> files;
        std::string text;
    } cases[] = {
        {"one file", {missing},
         missing + " not found.\n\nPlease check that the path and file name are correct."},
        {"two files", {folder + "first.ccf", folder + "second.ccf"},
         "Multiple configuration files cannot be opened simultaneously.\r\n\r\nPlease try again "
         "with a single file."},
    };
    StartProgram();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_program.ClearSimLog();
        ASSERT_TRUE(DropFiles(c.files)) << "the helper posted no drop";
        ProgramBox box;
        ASSERT_TRUE(m_program.WaitForBox(&box));
        EXPECT_EQ(c.text, box.text);
        EXPECT_EQ((UINT)MB_ICONWARNING, box.icon);
        CProgramRunner::Press(box.hWnd, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box.hWnd); }));
        WaitForTicks(2);
        EXPECT_EQ(std::vector<std::string>{}, Commands()) << "nothing loaded";
        EXPECT_EQ(0, OpenDialogs());
    }
    EXPECT_FALSE(m_program.SectionExists(missing)) << "settings named after the path";
}

}  // namespace
