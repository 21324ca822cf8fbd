// QM417Scope.exe linked to a launcher that plays the control program: the notice when it ends,
// the close request arriving at every stage of its start, and client windows named by others.
#include "ProgramInput.h"
#include "ScopeLauncher.h"
#include "ScopeProgram.h"

#include <commctrl.h>
#include <stdlib.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

const char kMonitorCaption[] = "Electrode Voltage Monitor";

// Waits until the monitor acquires: its main window shows the rate and a sweep count.
HWND WaitForAcquiring(const CScopeProgram& program)
{
    HWND main = program.WaitForMain(kMonitorCaption);
    std::string text;
    if (main == NULL || !CScopeProgram::WaitForText(main, kSweepRateId, "[0-9]+/s", 30000, &text))
        return NULL;
    return main;
}

// Launched and given the launcher's window, as the control program does; its main window once
// it acquires, NULL when it does not.
HWND LaunchLinked(CScopeLauncher& launcher, CScopeProgram& program)
{
    if (!launcher.Launch() || !launcher.PostClient())
        return NULL;
    return WaitForAcquiring(program);
}

TEST(Link, ACloseRequestEndsTheRunWithTheSettingsStoredBeforeTheOneNotice)
{
    CScopeProgram program;
    program.Scenario({kDevice1234});
    CScopeLauncher launcher(program);
    HWND main = LaunchLinked(launcher, program);
    ASSERT_NE(main, (HWND)NULL);
    EXPECT_EQ(CScopeProgram::ItemText(main, kSampleRateId), "1000 kHz");
    EXPECT_TRUE(launcher.Notices().empty());

    ASSERT_TRUE(launcher.PostCloseRequest());
    ASSERT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    const auto notices = launcher.Notices();
    ASSERT_EQ(notices.size(), 1u);
    // Nothing was stored before this run: what the notice found had been written for it.
    EXPECT_EQ(atof(notices[0].rate.c_str()), 1000.0) << notices[0].rate;
    EXPECT_NE(notices[0].flags, "<missing>");
    EXPECT_NE(notices[0].frame, "<missing>");
}

// The client window and the close request arriving together at a stage of the start: the
// client is kept, the request ends the program in order, and no device is opened after it.
struct ArrivalCase {
    const char* name;
    bool twoDevices;
    const char* switches;   // after the title switch
    DWORD idleCapMs;        // how long the launcher waits for the program to be idle
    // Devices opened in the whole run, none after the request: the chooser's search and an
    // open by serial number open each device once.
    size_t opens;
    // Brings the program to the stage; false when it did not get there.
    std::function<bool(CScopeProgram&)> reach;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

class Arrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(Arrival, KeepsTheClientAndEndsInOrder)
{
    const ArrivalCase& c = GetParam();
    CScopeProgram program;
    if (c.twoDevices)
        program.Scenario({kDevice1234, kDevice5678});
    else
        program.Scenario({kDevice1234});
    CScopeLauncher launcher(program);
    ASSERT_TRUE(launcher.Launch(std::string(CScopeLauncher::kTitleSwitch) + " " + c.switches, c.idleCapMs));
    ASSERT_TRUE(c.reach(program)) << ::testing::PrintToString(program.Log());
    ASSERT_TRUE(launcher.PostClient());
    ASSERT_TRUE(launcher.PostCloseRequest());

    ASSERT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_EQ(launcher.Notices().size(), 1u);
    EXPECT_EQ(program.LogLines("setinterface").size(), c.opens) << ::testing::PrintToString(program.Log());
    EXPECT_NE(program.Setting("Acquisition", "Rate"), "<missing>");
}

bool AtOnce(CScopeProgram&)
{
    return true;
}

// The driver waits 2 s after it first finds the device, with the wait indicator up (the program
// answers no message meanwhile).
bool DuringTheOpenWait(CScopeProgram& program)
{
    HWND main = program.WaitForMain(kMonitorCaption);
    return main != NULL && WaitUntil([&] { return IsWindowVisible(GetDlgItem(main, kAnimationId)) != FALSE; }) &&
           program.LogLines("req=0x40").empty();
}

bool WhileTheChooserIsUp(CScopeProgram& program)
{
    HWND chooser = program.WaitForWindow("#32770", "Choose Device");
    HWND list = GetDlgItem(chooser, kDeviceListId);
    return chooser != NULL && WaitUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 2; });
}

bool WhileTheErrorBoxIsUp(CScopeProgram& program)
{
    std::string caption;
    return program.WaitForBox(&caption, nullptr) != NULL && caption == "Error";
}

bool WhileMinimised(CScopeProgram& program)
{
    HWND main = WaitForAcquiring(program);
    if (main == NULL)
        return false;
    const size_t mark = program.Log().size();
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return WaitUntil([&] { return IsIconic(main) != FALSE; }) && program.WaitForLog("-> ok stop", mark);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, Arrival,
    // Without the idle wait the messages come as soon as the program has a message queue, before
    // its first window; with it (under Wine) once the first loop finds nothing to do.
    ::testing::Values(ArrivalCase{"before_first_window", false, "", 0, 0, AtOnce},
                      ArrivalCase{"right_after_idle", false, "", CScopeLauncher::kIdleCapMs, 1, AtOnce},
                      ArrivalCase{"during_open_wait", false, "", 0, 1, DuringTheOpenWait},
                      ArrivalCase{"chooser_up", true, "", CScopeLauncher::kIdleCapMs, 2, WhileTheChooserIsUp},
                      ArrivalCase{"error_box_up", true, "/s9999", CScopeLauncher::kIdleCapMs, 2, WhileTheErrorBoxIsUp},
                      ArrivalCase{"minimised", false, "", CScopeLauncher::kIdleCapMs, 1, WhileMinimised}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

// Closed by its user: the launcher hears of it.
TEST(Link, TheNoticeComesWhenTheUserClosesTheMonitor)
{
    const struct {
        const char* how;
        std::function<void(HWND)> close;
    } ways[] = {
        {"close box", [](HWND main) { PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", [](HWND main) {
             ASSERT_TRUE(BringToFront(main));
             TypeKeys({VK_ESCAPE});
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        CScopeProgram program;
        program.Scenario({kDevice1234});
        CScopeLauncher launcher(program);
        HWND main = LaunchLinked(launcher, program);
        ASSERT_NE(main, (HWND)NULL);
        way.close(main);
        ASSERT_TRUE(launcher.WaitForExit());
        EXPECT_EQ(program.ExitCode(), 0u);
        EXPECT_EQ(launcher.Notices().size(), 1u);
    }
}

TEST(Link, WithoutAClientWindowNoNoticeIsSent)
{
    CScopeProgram program;
    program.Scenario({kDevice1234});
    CScopeLauncher launcher(program);
    ASSERT_TRUE(launcher.Launch());
    ASSERT_NE(WaitForAcquiring(program), (HWND)NULL);
    ASSERT_TRUE(launcher.PostCloseRequest());
    ASSERT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_TRUE(launcher.Notices().empty());
}

// Windows of other processes named as the client, before and after the starter's: only the
// starter hears of the end.
TEST(Link, OnlyTheStartingProcessesWindowIsTold)
{
    CScopeProgram program;
    program.Scenario({kDevice1234});
    CScopeLauncher launcher(program);
    ASSERT_TRUE(launcher.Launch());
    CStrangerClient before, after;
    ASSERT_TRUE(before.PostTo(program.ThreadId()));
    ASSERT_TRUE(launcher.PostClient());
    ASSERT_TRUE(after.PostTo(program.ThreadId()));
    ASSERT_NE(WaitForAcquiring(program), (HWND)NULL);

    ASSERT_TRUE(launcher.PostCloseRequest());
    ASSERT_TRUE(launcher.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_EQ(launcher.Notices().size(), 1u);
    EXPECT_EQ(before.NoticesReceived(), 0);
    EXPECT_EQ(after.NoticesReceived(), 0);
}

}  // namespace
