// Corvane.exe started as a user starts it: first start, the command line, and closing.
#include <gtest/gtest.h>

#include <windows.h>

#include "ProgramRunner.h"

namespace {

const char kMainCaption[] = "Corvane 417A";

TEST(ProgramStartup, FirstDemoStartStoresTheDefaultsAndTheNextStartOpensTheDemoAgain)
{
    CProgramRunner program;
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    ProgramBox box;
    EXPECT_FALSE(program.WaitForBox(&box, 0)) << box.text;
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(0u, program.ExitCode());

    const char* expected[][2] = {
        {"Demo", "TRUE"},
        {"Auto Launch Monitor", "TRUE"},
        {"Oscillation Killer Warning", "TRUE"},
        {"Always On Top", "FALSE"},
        {"Advanced Signals", "FALSE"},
        {"Active Channel", "0"},
        {"Active Mode", "1"},
        {"Active Scaled Output Channel", "0"},
        {"QSB Type 1", "UnknownType"},
        {"QSB Type 2", "UnknownType"},
        {"QSB Type 3", "UnknownType"},
        {"QM417 Serial Number", "Demo"},
    };
    for (const auto& value : expected)
        EXPECT_EQ(value[1], program.Setting("Settings", value[0])) << value[0];
    std::string folder = program.Setting("Settings", "Config Path");
    EXPECT_NE(std::string::npos, folder.find("Corvane 417A Commander\\")) << folder;
    EXPECT_EQ('\\', folder.back()) << folder;
    EXPECT_TRUE(program.SectionExists("Demo")) << "the amplifier's settings under its serial";

    // Without /D the stored choice opens the demo again.
    ASSERT_TRUE(program.Start(""));
    main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    EXPECT_FALSE(program.WaitForBox(&box, 0)) << box.text;
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ("TRUE", program.Setting("Settings", "Demo"));
}

TEST(ProgramStartup, CommandLineBoxesAndTitle)
{
    const struct {
        const char* arguments;
        const char* box;       // the text of the one box expected, NULL for none
        const char* caption;   // of the main window
    } cases[] = {
        {"-d /X", NULL, kMainCaption},
        {"/D /T", "Dialog title was not specified.", kMainCaption},
        {"/S /D", "Serial number was not specified.", kMainCaption},
        {"/D /SA1\\B", "Serial number is not valid.", kMainCaption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        CProgramRunner program;
        ASSERT_TRUE(program.Start(c.arguments));
        if (c.box != NULL) {
            ProgramBox box;
            ASSERT_TRUE(program.WaitForBox(&box));
            EXPECT_NE(std::string::npos, box.text.find(c.box)) << box.text;
            EXPECT_EQ((UINT)MB_ICONERROR, box.icon);
            EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
            CProgramRunner::Press(box.hWnd, IDOK);
        }
        HWND main = program.WaitForWindow(NULL, c.caption);
        ASSERT_NE(nullptr, main) << "start-up goes on";
        CProgramRunner::Close(main);
        ASSERT_TRUE(program.WaitForExit());
    }
}

}  // namespace
