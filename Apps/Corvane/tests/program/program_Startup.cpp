// Corvane.exe started as a user starts it: first start, the command line, and closing.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "ProgramRunner.h"
#include "TraceTestSupport.h"

namespace {

// Runs the real executable through CProgramRunner and judges it from outside, by its boxes, main
// window, exit code, stored settings and trace output. Each start follows one order: start, find
// the main window by its caption, close it, wait for the exit. Settings and the trace record are
// read only after that exit. The command-line test makes a new runner for each row, while the
// stored-defaults test keeps one runner for both its starts.
const char kMainCaption[] = "Corvane 417A";

// Runs first: its start-ups with a box show that the watch for one sees it.
TEST(ProgramStartup, CommandLineBoxesAndTitle)
{
    const struct {
        const char* arguments;
        const char* box;       // the text of the one box expected, NULL for none
        const char* caption;   // of the main window
    } cases[] = {
        // The cases with a box come first: the watch that sees their boxes is the one that then
        // sees none in the others.
        {"/D /T", "Dialog title was not specified.", kMainCaption},
        {"/S /D", "Serial number was not specified.", kMainCaption},
        {"/D /SA1\\B", "Serial number is not valid.", kMainCaption},
        {"/D \"/TRig 2\"", NULL, "Rig 2"},
        {"-d /X", NULL, kMainCaption},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        CProgramRunner program;
        ASSERT_TRUE(program.Start(c.arguments));
        ProgramBox box;
        // A mismatch either way ends the test here, so the code below uses box only when one was
        // reported. The row's own caption is passed because /T changes it: "/TRig 2" gives a
        // window called "Rig 2".
        ASSERT_EQ(c.box != NULL, program.WatchStartForBox(&box, c.caption)) << box.text;
        if (c.box != NULL) {
            EXPECT_NE(std::string::npos, box.text.find(c.box)) << box.text;
            EXPECT_EQ((UINT)MB_ICONERROR, box.icon);
            EXPECT_EQ(std::vector<int>{IDOK}, box.buttons);
            EXPECT_FALSE(program.SplashShown());
            // The box has to be answered before the wait below: a bad argument is reported but
            // does not end the program, which still opens its main window.
            CProgramRunner::Press(box.hWnd, IDOK);
        }
        HWND main = program.WaitForWindow(NULL, c.caption);
        ASSERT_NE(nullptr, main) << "start-up goes on";
        CProgramRunner::Close(main);
        ASSERT_TRUE(program.WaitForExit());
    }
}

TEST(ProgramStartup, FirstDemoStartStoresTheDefaultsAndTheNextStartOpensTheDemoAgain)
{
    CProgramRunner program;
    ASSERT_TRUE(program.Start("/D"));
    ProgramBox box;
    EXPECT_FALSE(program.WatchStartForBox(&box, kMainCaption)) << box.text;
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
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
    // EXPECT rather than ASSERT, so one run reports every key that differs, each by name.
    for (const auto& value : expected)
        EXPECT_EQ(value[1], program.Setting("Settings", value[0])) << value[0];
    std::string folder = program.Setting("Settings", "Config Path");
    EXPECT_NE(std::string::npos, folder.find("Corvane 417A Commander\\")) << folder;
    // The search above accepts the folder anywhere in the path; this pins the backslash as the
    // last character, so a path going on to "Commander\\Sub" passes there and fails here.
    EXPECT_EQ('\\', folder.back()) << folder;
    EXPECT_TRUE(program.SectionExists("Demo")) << "the amplifier's settings under its serial";

    // Without /D the stored choice opens the demo again.
    ASSERT_TRUE(program.Start(""));
    EXPECT_FALSE(program.WatchStartForBox(&box, kMainCaption)) << box.text;
    main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ("TRUE", program.Setting("Settings", "Demo"));
}

}  // namespace

namespace {

// The start-up's statistics reach the trace viewer, and their numbers parse.
TEST(ProgramStartup, StartupStatisticsAreTraced)
{
    std::string record = TempPath(UniqueTestName("corvane_startup_trace") + ".bin");
    // The viewer has to be running before the program starts, since the statistics wanted here
    // come from the start-up itself.
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start("normal", record));
    CProgramRunner program;
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    viewer.Close();

    std::string trace;
    // c_str() ends each packet at its first NUL, so bytes after the terminator stay out and the
    // texts join without a gap.
    for (const TracePacket& packet : ReadTracePackets(record))
        trace += packet.bytes.c_str();
    // Deleted before the checks, so a failing ASSERT below does not leave the record behind.
    DeleteFileA(record.c_str());
    // Reads the number after the label's first occurrence: "Number of commands was    12" gives
    // 12. A missing label or no number returns false and leaves value as it was.
    auto numberAfter = [&](const char* label, double* value) {
        size_t at = trace.find(label);
        return at != std::string::npos &&
               sscanf(trace.c_str() + at + strlen(label), "%lf", value) == 1;
    };
    // The starting values fail the range checks below, so a number that was not parsed cannot pass
    // them.
    double count = 0, commandMs = -1, overheadMs = -1, startupMs = -1;
    ASSERT_TRUE(numberAfter("Number of commands was    ", &count)) << trace;
    EXPECT_GT(count, 0);
    EXPECT_TRUE(numberAfter("The mean command time was ", &commandMs)) << trace;
    EXPECT_GE(commandMs, 0);
    // Only has to parse: no range is checked for the overhead.
    EXPECT_TRUE(numberAfter("The mean app overhead was ", &overheadMs)) << trace;
    EXPECT_TRUE(numberAfter("The startup time was      ", &startupMs)) << trace;
    EXPECT_GE(startupMs, 0);
}

}  // namespace
