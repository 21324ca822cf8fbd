// Corvane.exe on the demo amplifier with the real scope monitor beside it, on a simulated scope
// device: F11 and the mode buttons start the monitor, the user closes it, a mode and the control
// program's end close it, each program judged from outside as a person sees it.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ProgramInput.h"
#include "ProgramRunner.h"
#include "ScopeProgram.h"
#include "ScratchFolder.h"
#include "TraceTestSupport.h"
#include "TsScope32.h"
#include "resource.h"

namespace {

const char kMonitorCaption[] = "Electrode Voltage Monitor";
// A press that starts a monitor shows its process within this (each test's first press proves
// it); a press that must start none is watched as long.
const DWORD kStartWatchMs = 10000;

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           lstrcmpiA(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

// The monitor processes that the program started and that still run.
std::vector<DWORD> MonitorsStartedBy(DWORD parent)
{
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return found;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent || !EndsWith(entry.szExeFile, "QM417Scope.exe"))
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        DWORD code = 0;
        if (process != NULL && GetExitCodeProcess(process, &code) && code == STILL_ACTIVE)
            found.push_back(entry.th32ProcessID);
        if (process != NULL)
            CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

class MonitorFromControlProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder's name has a blank: the monitor's path must reach it whole.
        m_folder = m_scratch.MakeFolder("Scope Monitor");
        ASSERT_TRUE(m_program.CopyProgramTo(m_folder));
        const std::string bin = TestBinFolder();
        const std::string files[][2] = {{"QM417Scope.exe", ""}, {"TsScope32.dll", ""},
                                         {"TsQM417Scope.dll", ""}, {"TsUsbKit.dll", "simscope\\"}};
        for (const auto& file : files)
            ASSERT_TRUE(CopyFileA((bin + file[1] + file[0]).c_str(), (m_folder + "\\" + file[0]).c_str(), FALSE))
                << file[0];
        m_scenario.Scenario({kDevice1234});
    }

    void TearDown() override
    {
        if (m_main != NULL && IsWindow(m_main)) {
            CProgramRunner::Close(m_main);
            m_program.WaitForExit();
        }
        for (auto& monitor : m_monitors)
            monitor->WaitForExit(0);
        ParkPointer();
    }

    // Corvane.exe /D from the folder, its monitors on the simulated device, with "Auto Launch
    // Monitor" as asked; once its main window takes input.
    void StartControlProgram(bool autoLaunch)
    {
        m_program.WriteSetting("Settings", "Auto Launch Monitor", autoLaunch ? "TRUE" : "FALSE");
        {
            CScopedVariable scenario("TSSIM_SCOPE_SCENARIO", m_scenario.WriteScenario().c_str());
            ASSERT_TRUE(m_program.Start("/D"));
        }
        m_main = m_program.WaitForMainWindow();
        ASSERT_NE(nullptr, m_main) << "no main window";
        ASSERT_EQ(0u, WaitForInputIdle(m_program.Process(), 60000));
    }

    // The keys or a click in the main window, which must start a monitor: the new one, followed,
    // once it shows the electrode voltage acquiring and drawing its trace; NULL when it does not.
    CScopeProgram* StartsMonitor(const std::function<void()>& act)
    {
        const std::vector<DWORD> before = Monitors();
        act();
        DWORD started = 0;
        const bool shown = WaitUntil(
            [&] {
                for (DWORD id : Monitors())
                    if (std::find(before.begin(), before.end(), id) == before.end())
                        started = id;
                return started != 0;
            },
            kStartWatchMs);
        EXPECT_TRUE(shown) << "no monitor started";
        if (!shown)
            return nullptr;
        m_monitors.push_back(std::make_unique<CScopeProgram>());
        CScopeProgram& monitor = *m_monitors.back();
        monitor.UseRegistryRoot(m_program.RegistryRoot());
        if (!monitor.Attach(started)) {
            ADD_FAILURE() << "monitor " << started << " ended at once";
            return nullptr;
        }
        return ShowsLiveTrace(monitor) ? &monitor : nullptr;
    }

    // Its main window under the title the control program gave, counting sweeps, the trace
    // drawn in the display.
    static bool ShowsLiveTrace(CScopeProgram& monitor)
    {
        HWND window = monitor.WaitForMain(kMonitorCaption);
        if (window == NULL) {
            ADD_FAILURE() << "no monitor window";
            return false;
        }
        const std::string caption = CScopeProgram::StoredText(window);
        EXPECT_EQ(kMonitorCaption, caption);
        std::string rate;
        const bool counting = CScopeProgram::WaitForText(window, kSweepRateId, "[1-9][0-9]*/s", 30000, &rate);
        EXPECT_TRUE(counting) << rate;
        const bool inFront = BringToFront(window);
        EXPECT_TRUE(inFront);
        const RECT rect = ScreenRect(GetDlgItem(window, kScopeId));
        // A sine across the display: a blue pixel in most of its columns at least.
        const bool drawn =
            WaitUntil([&] { return CountColour(rect, RGB(0, 0, 255)) >= (rect.right - rect.left) / 2; });
        EXPECT_TRUE(drawn) << CountColour(rect, RGB(0, 0, 255));
        return caption == kMonitorCaption && counting && inFront && drawn;
    }

    std::vector<DWORD> Monitors() const { return MonitorsStartedBy(m_program.ProcessId()); }

    void TypeInMain(std::initializer_list<WORD> keys)
    {
        ASSERT_TRUE(BringToFront(m_main)) << "the main window did not come to the front";
        TypeKeys(keys);
    }

    void ClickInMain(int id)
    {
        ASSERT_TRUE(BringToFront(m_main)) << "the main window did not come to the front";
        ClickWindow(GetDlgItem(m_main, id));
        ParkPointer();
    }

    void QuitControlProgram()
    {
        CProgramRunner::Close(m_main);
        EXPECT_TRUE(m_program.WaitForExit()) << "the control program did not end";
        EXPECT_EQ(0u, m_program.ExitCode());
        m_main = NULL;
    }

    ScratchFolder m_scratch;
    std::string m_folder;
    CProgramRunner m_program{CProgramRunner::DemoLayout};
    CScopeProgram m_scenario;  // the simulated scope device of every monitor started
    std::vector<std::unique_ptr<CScopeProgram>> m_monitors;
    HWND m_main = NULL;
};

// F11 starts one monitor; pressed again while it runs, nothing; once its user has closed it, a
// new one; the control program's end closes that one.
TEST_F(MonitorFromControlProgram, F11StartsOneMonitorAndTheProgramsEndClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartControlProgram(false));
    CScopeProgram* first = StartsMonitor([&] { TypeInMain({VK_F11}); });
    ASSERT_NE(nullptr, first);

    TypeInMain({VK_F11});
    EXPECT_FALSE(WaitUntil([&] { return Monitors().size() > 1; }, kStartWatchMs)) << "a second monitor";
    EXPECT_TRUE(first->Running());

    // Closed by its user (Escape): the control program hears of it and starts a new one.
    HWND window = first->WaitForMain(kMonitorCaption);
    ASSERT_TRUE(BringToFront(window));
    TypeKeys({VK_ESCAPE});
    ASSERT_TRUE(first->WaitForExit());
    EXPECT_EQ(0u, first->ExitCode());
    CScopeProgram* second = StartsMonitor([&] { TypeInMain({VK_F11}); });
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1u, Monitors().size());

    QuitControlProgram();
    EXPECT_TRUE(second->WaitForExit()) << "the monitor stays after the control program";
    EXPECT_EQ(0u, second->ExitCode());
}

// "Auto Launch Monitor": channel 1's DCC starts the monitor, its I=0 closes it, and the monitor
// stores what its user changed before it goes.
TEST_F(MonitorFromControlProgram, ChannelOneModesStartAndCloseTheMonitorWhichKeepsItsSettings)
{
    ASSERT_NO_FATAL_FAILURE(StartControlProgram(true));
    CScopeProgram* monitor = StartsMonitor([&] { ClickInMain(IDC_MODE_1_DCC); });
    ASSERT_NE(nullptr, monitor);
    EXPECT_EQ("<missing>", monitor->Setting("Scope", "Flags")) << "stored before the monitor ends";
    EXPECT_EQ("<missing>", monitor->Setting("Acquisition", "Rate")) << "stored before the monitor ends";

    // Persistence, on unless stored otherwise, turned off by a click.
    HWND window = monitor->WaitForMain(kMonitorCaption);
    HWND persistence = GetDlgItem(window, kPersistanceId);
    ASSERT_EQ(BST_CHECKED, SendMessageA(persistence, BM_GETCHECK, 0, 0));
    ASSERT_TRUE(BringToFront(window));
    ClickWindow(persistence);
    ASSERT_TRUE(WaitUntil([&] { return SendMessageA(persistence, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));

    ClickInMain(IDC_MODE_1_IZERO);
    ASSERT_TRUE(monitor->WaitForExit()) << "the monitor stays after I=0";
    EXPECT_EQ(0u, monitor->ExitCode());
    const std::string flags = monitor->Setting("Scope", "Flags");
    EXPECT_EQ(0ul, strtoul(flags.c_str(), NULL, 0) & SCOPE_FLAG_PERSISTENT) << flags;
    EXPECT_EQ(1000.0, atof(monitor->Setting("Acquisition", "Rate").c_str()));
    EXPECT_NE("<missing>", monitor->Setting("DialogFrame", "Saved"));
    EXPECT_TRUE(Monitors().empty());

    QuitControlProgram();
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

// With no scope device the monitor opens its Choose Device dialog: beside the control program's
// window, off channel 1's mode buttons, whole on the screen. I=0 clicked while the monitor still starts
// is taken once, after DCC: the monitor closes, chooser and all. A monitor left with its chooser
// open closes with the control program.
TEST_F(MonitorFromControlProgram, TheChooserOpensBesideTheModeButtonsAndClosesWithTheProgram)
{
    m_scenario.Scenario({});
    ASSERT_NO_FATAL_FAILURE(StartControlProgram(true));
    // A monitor closed by I=0 can come and go while the pointer moves to I=0, before a look at
    // the process list: its start is learnt from the system's record instead.
    CProcessStarts starts(m_program.Process());
    ASSERT_TRUE(starts.Watching());

    for (bool clickIZeroAtOnce : {true, false}) {
        SCOPED_TRACE(clickIZeroAtOnce ? "I=0 clicked while it starts" : "left open");
        const size_t before = Monitors().size();
        ASSERT_EQ(0u, before);
        ASSERT_TRUE(BringToFront(m_main));
        ClickWindow(GetDlgItem(m_main, IDC_MODE_1_DCC));
        if (clickIZeroAtOnce)
            ClickWindow(GetDlgItem(m_main, IDC_MODE_1_IZERO));
        ParkPointer();
        ASSERT_NE(0u, starts.Next(kStartWatchMs)) << "no monitor";
        if (clickIZeroAtOnce) {
            EXPECT_TRUE(WaitUntil([&] { return Monitors().empty(); }, 30000)) << "I=0 left the monitor";
            EXPECT_TRUE(WaitUntil([&] {
                return SendMessageA(GetDlgItem(m_main, IDC_MODE_1_IZERO), BM_GETCHECK, 0, 0) == BST_CHECKED;
            }));
            EXPECT_EQ(BST_UNCHECKED, SendMessageA(GetDlgItem(m_main, IDC_MODE_1_DCC), BM_GETCHECK, 0, 0));
            // Nothing starts later from a click taken twice: watched as long as a start takes.
            EXPECT_EQ(0u, starts.Next(kStartWatchMs)) << "a second monitor";
            continue;
        }
        HWND chooser = NULL;
        ASSERT_TRUE(WaitUntil([&] {
            chooser = FindWindowA(NULL, "Choose Device");
            return chooser != NULL && IsWindowVisible(chooser);
        }, 30000)) << "no chooser";
        HWND monitorWindow = FindWindowA(NULL, kMonitorCaption);
        ASSERT_NE(nullptr, monitorWindow);
        MONITORINFO screen = {sizeof screen};
        GetMonitorInfoA(MonitorFromWindow(m_main, MONITOR_DEFAULTTONEAREST), &screen);
        for (HWND window : {chooser, monitorWindow}) {
            const RECT rect = ScreenRect(window);
            // Channel 1's buttons: on the test desktop the two windows do not fit side by side.
            for (int id : {IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, IDC_MODE_1_DSEVC})
                EXPECT_FALSE(Overlap(rect, ScreenRect(GetDlgItem(m_main, id)))) << "covers mode button " << id;
            RECT inside;
            IntersectRect(&inside, &rect, &screen.rcWork);
            EXPECT_TRUE(EqualRect(&inside, &rect)) << "not whole on the screen";
        }
    }

    ASSERT_EQ(1u, Monitors().size());
    const DWORD parent = m_program.ProcessId();
    QuitControlProgram();
    EXPECT_TRUE(WaitUntil([&] { return MonitorsStartedBy(parent).empty(); }, 20000))
        << "a monitor stays after the control program";
}

}  // namespace
