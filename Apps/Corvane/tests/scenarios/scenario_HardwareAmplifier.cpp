// A hardware amplifier with both headstages, an acquisition program following its channels: a
// headstage unplugged and plugged in again, channel 1 switched to dSEVC by its external input, an
// oscillation while the switch holds it there, a power failure of a few seconds, and a switch to
// the demo amplifier and back.
#include "ScenarioSupport.h"

#include "ChildProcess.h"
#include "CrashReportChecks.h"

#include <stdio.h>

#include <algorithm>

#include "SheetDriver.h"
#include "resource.h"

namespace {

const char kSerial[] = "A1";
const char kPowerText[] = "Corvane 417A power failed. Check power is connected.";
enum
{
    kTabIClamp1,
    kTabDSEVC,
    kTabIClamp2,
    kTabTEVC
};
const int kAnimation = 516;   // the oscillation alarm's clip on a mode page

class HardwareAmplifier : public Scenario
{
protected:
    void SetUp() override
    {
        Scenario::SetUp();
        PrepareProgram(m_program, kSerial);
        m_program.Script(CProgramRunner::AmplifierScript(kSerial));
        // The voltage clamp's oscillation killer halves the gain (method 1).
        m_program.WriteSetting(std::string(kSerial) + "\\CHANNEL1_VCLAMP", "TSC_PROP_OSCKILLER_ENBL",
                               "1");
        m_program.WriteSetting(std::string(kSerial) + "\\CHANNEL1_VCLAMP",
                               "TSC_PROP_OSCKILLER_METHOD", "1");
        // The current clamp's killer switches neutralisation (on, at 2 pF) off (method 0).
        m_program.WriteSetting(std::string(kSerial) + "\\CHANNEL1_ICLAMP", "TSC_PROP_OSCKILLER_ENBL",
                               "1");
        m_program.WriteSetting(std::string(kSerial) + "\\CHANNEL1_ICLAMP",
                               "TSC_PROP_OSCKILLER_METHOD", "0");
        m_program.WriteSetting(std::string(kSerial) + "\\CHANNEL1_ICLAMP", "TSC_PROP_CAPNEUT_ENBL", "1");
        m_program.WriteSetting(std::string(kSerial) + "\\CHANNEL1_ICLAMP", "TSC_PROP_CAPNEUT_LEVEL",
                               "2e-12");
        // The panel on COM3; its first knob on this amplifier's current-clamp page moves the
        // pipette offset (the default is the holding level).
        m_program.WriteSetting("Settings", "Dialbank ID", kPanelPortName);
        m_program.WriteSetting(std::string(kSerial) + "\\DIALBANK_ICLAMP", "KNOB_0", "206");
        // The acquisition program runs first and hears the start's reconnect broadcast.
        ASSERT_TRUE(m_client.Start(NULL, 2, TestBinFolder() + "simamp\\")) << "the telegraph client";
        // A library that a test loads into the program faults by writing at address 0.
        CScopedVariable fault("TS_CRASH_FAULT", "write");
        ASSERT_TRUE(m_program.Start(std::string("/S") + kSerial));
        m_main = m_program.WaitForWindow(NULL, "Corvane 417A");
        ASSERT_NE(nullptr, m_main) << "the main window";
        ASSERT_TRUE(PollsAfter(2)) << "the first meter reads";
        ASSERT_TRUE(SubscribeAfterReconnect(m_client, m_main, 2));
    }

    void TearDown() override
    {
        if (m_program.Process() != NULL && IsWindow(m_main)) {
            CProgramRunner::Close(m_main);
            EXPECT_TRUE(m_program.WaitForExit()) << "the program closing";
        }
        Scenario::TearDown();
    }

    void Status(UINT status) { SetAmplifierStatus(m_program, kSerial, status); }

    // Waits for that many meter reads after the present ones.
    ::testing::AssertionResult PollsAfter(size_t count)
    {
        size_t target = CountMeterReads(SimLog(m_program)) + count;
        return WaitFor([&] { return CountMeterReads(SimLog(m_program)) >= target; },
                       std::to_string(count) + " more meter reads");
    }

    std::vector<std::string> WritesSince(double ms)
    {
        std::vector<std::string> writes;
        for (const SimEvent& e : SimLog(m_program))
            if (e.event == "write" && e.ms > ms)
                writes.push_back(e.detail);
        return writes;
    }
    double LastLogTime()
    {
        std::vector<SimEvent> log = SimLog(m_program);
        return log.empty() ? 0 : log.back().ms;
    }

    // The program's dialog (no message box) whose texts hold the part; NULL when none shows.
    HWND FindDialogWithText(const std::string& part)
    {
        for (HWND hWnd : m_program.Windows()) {
            char name[32] = "";
            GetClassNameA(hWnd, name, sizeof name);
            if (strcmp(name, "#32770") == 0 && DialogText(hWnd).find(part) != std::string::npos)
                return hWnd;
        }
        return NULL;
    }
    // Message boxes of the program, whatever they say.
    int CountAllBoxes()
    {
        int boxes = 0;
        for (HWND hWnd : m_program.Windows())
            boxes += GetDlgItem(hWnd, 0xFFFF) != NULL;
        return boxes;
    }
    int CountBoxes(const std::string& text)
    {
        int boxes = 0;
        for (HWND hWnd : m_program.Windows())
            boxes += GetDlgItem(hWnd, 0xFFFF) != NULL &&
                     CProgramRunner::ReadBox(hWnd).text == text;
        return boxes;
    }

    // The first knob of the panel turned a click up: the commands it gave.
    std::vector<std::string> TurnFirstKnob()
    {
        const double before = LastLogTime();
        TurnPanelKnob(0, 1);
        std::vector<std::string> writes;
        WaitFor([&] { return !(writes = WritesSince(before)).empty(); }, "a command from the knob");
        return writes;
    }

    CTelegraphClientProcess m_client;
    CProgramRunner m_program{CProgramRunner::SimulatedLayout};
    HWND m_main = NULL;
};

TEST_F(HardwareAmplifier, HeadstageUnpluggedAndPluggedInAgain)
{
    HWND sheet = ModeSheet(m_main);
    ASSERT_NE(nullptr, sheet);
    ASSERT_EQ(4, TabCount(sheet));

    Status(kStatusAllHeadstages & ~kStatusHeadstage2);
    ASSERT_TRUE(WaitFor([&] { return VisibleItem(m_main, IDC_MODE_2_ICLAMP) == NULL; },
                        "channel 2's mode buttons hidden"));
    ASSERT_TRUE(WaitFor([&] { return TabCount(ModeSheet(m_main)) == 2; },
                        "the mode sheet rebuilt with channel 1's pages only"));
    HWND rebuilt = ModeSheet(m_main);
    EXPECT_NE(sheet, rebuilt);
    EXPECT_FALSE(IsWindow(sheet));
    // Each rebuild broadcasts a reconnect, and the client subscribes again.
    ASSERT_TRUE(SubscribeAfterReconnect(m_client, m_main, 4, false));
    {
        ProgramBox box;
        EXPECT_FALSE(m_program.WaitForBox(&box, 3000)) << box.text;
    }

    Status(kStatusAllHeadstages);
    ASSERT_TRUE(WaitFor([&] { return VisibleItem(m_main, IDC_MODE_2_ICLAMP) != NULL; },
                        "channel 2's mode buttons back"));
    ASSERT_TRUE(WaitFor([&] { return TabCount(ModeSheet(m_main)) == 4; },
                        "the mode sheet rebuilt with both channels' pages"));
    EXPECT_FALSE(IsWindow(rebuilt));
    ASSERT_TRUE(SubscribeAfterReconnect(m_client, m_main, 6));
    // A poll after the rebuild: it ended, or a box of it is up (the box's loop runs the polls).
    ASSERT_TRUE(PollsAfter(1));
    ProgramBox box;
    EXPECT_FALSE(m_program.WaitForBox(&box, 0)) << box.text;
}

TEST_F(HardwareAmplifier, ExternalSwitchOscillationAndPowerFailure)
{
    // External Mode on for channel 1, by a click.
    ASSERT_TRUE(ClickControl(GetDlgItem(m_main, IDC_EXTERNAL_MODE_1)));
    ASSERT_TRUE(WaitFor([&] { return IsChecked(m_main, IDC_EXTERNAL_MODE_1); },
                        "External Mode of channel 1 checked"));
    ASSERT_TRUE(IsChecked(m_main, IDC_MODE_1_ICLAMP));
    const int scopeStarts = ScopeStarts();
    ASSERT_TRUE(PollsAfter(1));
    const double switched = LastLogTime();

    // The amplifier switches channel 1 to dSEVC: the window follows, and sends nothing back.
    Status(kStatusAllHeadstages | kStatusSwitch1);
    ASSERT_TRUE(WaitFor([&] { return IsChecked(m_main, IDC_MODE_1_DSEVC); },
                        "the dSEVC button selected"));
    ASSERT_TRUE(WaitFor([&] { return SelectedTab(ModeSheet(m_main)) == kTabDSEVC; },
                        "the dSEVC page selected"));
    EXPECT_FALSE(IsChecked(m_main, IDC_MODE_1_ICLAMP));
    ASSERT_TRUE(PollsAfter(2));
    for (const std::string& write : WritesSince(switched))
        EXPECT_NE(0u, write.find("<M0")) << "a mode command was sent: " << write;
    EXPECT_EQ(scopeStarts, ScopeStarts()) << "a scope program started on the automatic switch";
    EXPECT_EQ(4, PacketMode(PacketsTo(m_client, 0).back())) << "the client's last packet of channel 1";

    // An oscillation on headstage 1 while the switch holds channel 1 in dSEVC: the alarm on the
    // dSEVC page and the warning with the gain before and after.
    Status(kStatusAllHeadstages | kStatusSwitch1 | kStatusOscillation1);
    HWND warning = NULL;
    const std::string expected = "Oscillation on headstage 1 has been removed by reducing V-Clamp Gain from ";
    ASSERT_TRUE(WaitFor([&] { return (warning = FindDialogWithText(expected)) != NULL; },
                        "the oscillation warning"));
    Status(kStatusAllHeadstages | kStatusSwitch1);
    std::string text = DialogText(warning);
    double before = -1, after = -1, limit = -2;
    const char* at = strstr(text.c_str(), expected.c_str());
    ASSERT_NE(nullptr, at) << text;
    ASSERT_EQ(2, sscanf(at + expected.size(), "%lf to %lf nA/mV.", &before, &after)) << text;
    const char* less = strstr(at, "less than ");
    ASSERT_NE(nullptr, less) << text;
    ASSERT_EQ(1, sscanf(less + 10, "%lf nA/mV", &limit)) << text;
    EXPECT_EQ(before, limit) << text;
    EXPECT_GT(before, 0) << text;
    HWND page = FindWindowExA(ModeSheet(m_main), NULL, "#32770", NULL);
    HWND alarm = page != NULL ? GetDlgItem(page, kAnimation) : NULL;
    EXPECT_TRUE(alarm != NULL && IsWindowVisible(alarm)) << "the alarm clip on the dSEVC page";
    CProgramRunner::Press(warning, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(warning); }, "the warning closed"));
    ASSERT_TRUE(PollsAfter(3));
    EXPECT_EQ(nullptr, FindDialogWithText(expected)) << "a second warning for one oscillation";

    // Power fails for 3 s: one box, which holds the poll until it is answered, and no other
    // while the failure lasts; the next failure has its own box.
    for (int episode = 1; episode <= 2; ++episode) {
        SCOPED_TRACE("power failure " + std::to_string(episode));
        const DWORD failed = GetTickCount();
        Status(kStatusAllHeadstages | kStatusSwitch1 | kStatusPowerFail);
        ProgramBox box;
        ASSERT_TRUE(m_program.WaitForBox(&box)) << "the power box";
        EXPECT_EQ(kPowerText, box.text);
        EXPECT_EQ((UINT)MB_ICONERROR, box.icon);
        CProgramRunner::Press(box.hWnd, IDOK);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hWnd); }, "the power box closed"));
        ASSERT_TRUE(PollsAfter(3));
        EXPECT_EQ(0, CountBoxes(kPowerText)) << "a second box while the power is still off";
        DWORD elapsed = GetTickCount() - failed;
        if (elapsed < 3000)
            Sleep(3000 - elapsed);
        Status(kStatusAllHeadstages | kStatusSwitch1);
        ASSERT_TRUE(PollsAfter(2));
        EXPECT_EQ(0, CountBoxes(kPowerText)) << "a box after the power came back";
    }
}

// While the Options sheet is open: an oscillation, a power failure that begins and ends, and
// meter reads that time out. The oscillation killer acts at once; the power failure is told in
// one box once the sheet is closed; the missed reads are told nowhere.
TEST_F(HardwareAmplifier, OscillationPowerFailureAndReadOutageWhileADialogIsOpen)
{
    ASSERT_TRUE(IsChecked(m_main, IDC_MODE_1_ICLAMP));
    ASSERT_TRUE(ClickControl(GetDlgItem(m_main, IDC_OPTIONS)));
    HWND sheet = m_program.WaitForWindow("#32770", "Options");
    ASSERT_NE(nullptr, sheet) << "the Options sheet";
    ASSERT_FALSE(IsWindowEnabled(m_main));

    const double opened = LastLogTime();
    Status(kStatusAllHeadstages | kStatusOscillation1);
    auto killed = [&] {
        const std::vector<std::string> writes = WritesSince(opened);
        return std::find(writes.begin(), writes.end(), "<I0N900>") != writes.end();
    };
    EXPECT_TRUE(WaitFor(killed, "neutralisation switched off while the sheet is open"));
    Status(kStatusAllHeadstages);
    Status(kStatusAllHeadstages | kStatusPowerFail);
    ASSERT_TRUE(PollsAfter(2));
    Status(kStatusAllHeadstages);
    ASSERT_TRUE(PollsAfter(2));
    EXPECT_EQ("OK", m_program.Sim(std::string("set serial=") + kSerial + ";timeouts=3").substr(0, 2));
    ASSERT_TRUE(PollsAfter(5));
    EXPECT_EQ(0, CountAllBoxes()) << "a box over the open sheet";
    EXPECT_TRUE(IsWindow(sheet));

    CProgramRunner::Press(sheet, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }, "the sheet closed"));
    ProgramBox box;
    ASSERT_TRUE(m_program.WaitForBox(&box)) << "the power box";
    EXPECT_EQ(kPowerText, box.text);
    CProgramRunner::Press(box.hWnd, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hWnd); }, "the power box closed"));
    // The tick that showed the box goes on; two more see nothing new.
    ASSERT_TRUE(PollsAfter(2));
    EXPECT_EQ(0, CountAllBoxes()) << (m_program.WaitForBox(&box, 0) ? box.text : "");
    EXPECT_EQ(nullptr, FindDialogWithText("Oscillation on headstage 1")) << "a warning after the sheet";
}

// Select Device: the demo, then this amplifier again. Its properties and panel assignments are
// kept under its serial number meanwhile, and work again when it is back.
TEST_F(HardwareAmplifier, DemoAndBackKeepsTheAmplifiersSettings)
{
    std::vector<std::string> turned = TurnFirstKnob();
    ASSERT_FALSE(turned.empty());
    EXPECT_EQ(0u, turned[0].find("<I0O")) << "the pipette offset moved by the first knob";

    ASSERT_TRUE(OpenSheet(m_program, m_main));
    {
        CSheetDriver sheet(m_program);
        ASSERT_TRUE(sheet.Found());
        ASSERT_TRUE(sheet.Click(ID_DEMO, [&] { return sheet.Checked(ID_DEMO); }));
        ASSERT_TRUE(sheet.End(IDOK));
    }
    ASSERT_TRUE(WaitFor([&] { return TextOf(m_main) == kDemoCaption; }, "the demo's caption"))
        << TextOf(m_main);
    EXPECT_EQ("206", m_program.Setting(std::string(kSerial) + "\\DIALBANK_ICLAMP", "KNOB_0"));
    std::vector<std::string> saved = Subsections(m_program, kSerial);
    EXPECT_NE(saved.end(), std::find(saved.begin(), saved.end(), "CHANNEL1_ICLAMP"))
        << "the amplifier's properties";

    ASSERT_TRUE(OpenSheet(m_program, m_main));
    {
        CSheetDriver sheet(m_program);
        ASSERT_TRUE(sheet.Found());
        ASSERT_TRUE(sheet.Click(ID_HARDWARE, [&] { return sheet.Enabled(ID_SCAN); }));
        ASSERT_TRUE(Scan(sheet));
        ASSERT_EQ(std::vector<std::string>{kSerial}, sheet.List(ID_SERIAL_LIST));
        ASSERT_TRUE(sheet.End(IDOK));
    }
    ASSERT_TRUE(WaitFor([&] { return TextOf(m_main).find(kSerial) != std::string::npos; },
                        "the amplifier's caption"))
        << TextOf(m_main);
    ASSERT_TRUE(PollsAfter(2));
    turned = TurnFirstKnob();
    ASSERT_FALSE(turned.empty());
    EXPECT_EQ(0u, turned[0].find("<I0O")) << "the first knob's assignment back";
}

// A library of another maker, loaded into the program, faults on a thread of its own while the
// program works: the program ends, leaving one complete report and one minidump beside itself.
TEST_F(HardwareAmplifier, CrashInTheMiddleLeavesOneReport)
{
    Status(kStatusAllHeadstages & ~kStatusHeadstage2);
    ASSERT_TRUE(WaitFor([&] { return TabCount(ModeSheet(m_main)) == 2; }, "the window rebuilt"));
    ASSERT_TRUE(CopyFileA((TestBinFolder() + "crash_faults.dll").c_str(),
                          (ProgramCopy() + "crash_faults.dll").c_str(), FALSE));
    ASSERT_TRUE(m_program.LoadLibraryInto(ProgramCopy() + "crash_faults.dll"));
    // The end waits for the minidump, which Wine's DbgHelp writes slowly (20-45 s alone here,
    // over a minute in a full run), and then for Wine's debugger: a wide guard against a hang.
    const DWORD kCrashEndLimit = 240000;
    ASSERT_TRUE(m_program.WaitForExit(kCrashEndLimit)) << "the program did not end";
    EXPECT_NE(0u, m_program.ExitCode());

    auto files = [&](const char* pattern) {
        std::vector<std::string> found;
        WIN32_FIND_DATAA data;
        HANDLE search = FindFirstFileA((ProgramCopy() + pattern).c_str(), &data);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &data))
            found.push_back(ProgramCopy() + data.cFileName);
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        return found;
    };
    std::vector<std::string> logs = files("StackDump_Corvane_*.log");
    std::vector<std::string> dumps = files("StackDump_Corvane_*.dmp");
    ASSERT_EQ(1u, logs.size());
    ASSERT_EQ(1u, dumps.size());
    std::string log = ReadFileBytes(logs[0]);
    EXPECT_EQ(0u, log.find("Corvane caused an Access Violation (0xc0000005) access=write\r\n"))
        << log.substr(0, 200);
    EXPECT_EQ("", CheckCompleteReport(log));
    EXPECT_NE(std::string::npos, log.find("crash_faults.dll")) << "the faulting library listed";
    EXPECT_EQ("MDMP", ReadFileBytes(dumps[0]).substr(0, 4));
}

}  // namespace
