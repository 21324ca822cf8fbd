// The "Select Device" sheet from Corvane.exe's main window: fresh pages per run, the open
// amplifier chosen again, a switch to the demo (what is saved and closed), and an amplifier
// chosen after a demo start.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SheetDriver.h"
#include "TraceTestSupport.h"

namespace {

// One run of the program opens the sheet three times: scan and Cancel, OK on the open amplifier,
// then the demo. Each step starts from the state the previous one left, so their order matters.
TEST(SelectDeviceFromMainWindow, SameAmplifierChangesNothingAndDemoSavesAndClosesIt)
{
    std::string record = TempPath(UniqueTestName("selectdevice_trace") + ".bin");
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start("normal", record));
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    // Both amplifiers are attached before the start, and /SA1 opens the first. A2 can therefore
    // turn up in the list only through a scan.
    std::vector<std::string> script = CProgramRunner::AmplifierScript("A1");
    for (const std::string& line : CProgramRunner::AmplifierScript("A2"))
        script.push_back(line);
    program.Script(script);
    ASSERT_TRUE(program.Start("/SA1"));
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);

    // A first run scans; Cancel; the next run starts from fresh pages.
    ASSERT_TRUE(OpenSheet(program, main));
    {
        // The braces limit each driver to one opening, because its handle dies with the sheet.
        CSheetDriver sheet(program);
        ASSERT_TRUE(sheet.Found());
        EXPECT_EQ("Cancel", sheet.Text(IDCANCEL));
        EXPECT_EQ("Corvane A1 connected.", sheet.Text(ID_CONNECTION));
        EXPECT_EQ(std::vector<std::string>{"A1"}, sheet.List(ID_SERIAL_LIST));
        ExpectGeometry(sheet);
        RECT own = ScreenRect(sheet.Sheet()), owner = ScreenRect(main);
        // The sheet is centred on the main window, compared in screen coordinates with one pixel
        // of tolerance.
        EXPECT_NEAR((owner.left + owner.right) / 2.0, (own.left + own.right) / 2.0, 1.0);
        EXPECT_NEAR((owner.top + owner.bottom) / 2.0, (own.top + own.bottom) / 2.0, 1.0);
        ASSERT_TRUE(Scan(sheet));
        EXPECT_EQ((std::vector<std::string>{"A1", "A2"}), sheet.List(ID_SERIAL_LIST));
        ASSERT_TRUE(sheet.End(IDCANCEL));
    }
    ASSERT_TRUE(OpenSheet(program, main));
    {
        CSheetDriver sheet(program);
        ASSERT_TRUE(sheet.Found());
        // A2, found by the scan before Cancel, must be gone again.
        EXPECT_EQ(std::vector<std::string>{"A1"}, sheet.List(ID_SERIAL_LIST));
        EXPECT_EQ("", sheet.Text(ID_SCAN_RESULT));

        // The open amplifier chosen again: not saved, closed or opened again.
        DeleteSection(program, "A1");
        ASSERT_EQ(0u, program.Sim("clearlog").find("OK"));
        ASSERT_TRUE(sheet.End(IDOK));
    }
    // There is no event to wait for when nothing should happen, so a wrong save or reopening gets
    // time to show.
    Sleep(1500);
    EXPECT_EQ(std::vector<std::string>{"DIALOGFRAME"}, Subsections(program, "A1"))
        << "only the window's layout is saved";
    EXPECT_EQ(std::string::npos, program.Sim("log").find(" open ")) << program.Sim("log");

    // Demo: A1's settings are saved as at shut-down, A1 is closed and the demo opens.
    ASSERT_TRUE(OpenSheet(program, main));
    {
        CSheetDriver sheet(program);
        ASSERT_TRUE(sheet.Found());
        // Deleted once more, so that the sections found below come from the switch to the demo.
        DeleteSection(program, "A1");
        ASSERT_TRUE(sheet.Click(ID_DEMO, [&] { return sheet.Checked(ID_DEMO); }));
        ASSERT_TRUE(sheet.End(IDOK));
    }
    // The caption is the sign that the demo has opened; the saved sections are read after that.
    ASSERT_TRUE(WaitUntil([&] { return TextOf(main) == kDemoCaption; }, 60000)) << TextOf(main);
    std::vector<std::string> saved = Subsections(program, "A1");
    for (const char* section : {"DIALOGFRAME", "DIALBANK_ICLAMP", "DIALBANK_VCLAMP"})
        EXPECT_NE(saved.end(), std::find(saved.begin(), saved.end(), section)) << section;
    // "<missing>" is what Setting gives for an absent value, so this checks that a value was
    // written and not just its key.
    EXPECT_NE("<missing>", program.Setting("A1\\DIALBANK_ICLAMP", "KNOB_0"));
    // The three sections named above must be there, plus at least one more.
    EXPECT_GT(saved.size(), 3u) << "the amplifier's own properties";
    ASSERT_EQ(0u, program.Sim("clearlog").find("OK"));
    Sleep(1500);
    // The reply is the bare "OK " with no log entries behind it, after 1.5 seconds in which a poll
    // would have been logged.
    EXPECT_EQ("OK ", program.Sim("log")) << "A1 is no longer polled";

    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ("Demo", program.Setting("Settings", "QM417 Serial Number"));
    EXPECT_EQ("TRUE", program.Setting("Settings", "Demo"));
    // The viewer is closed before its record is read.
    viewer.Close();
    std::string trace;
    for (const TracePacket& packet : ReadTracePackets(record))
        trace += packet.bytes.c_str();
    DeleteFileA(record.c_str());
    EXPECT_NE(std::string::npos, trace.find("Demo Tx:")) << "the demo's commands";
}

// The opposite direction: the program starts in the demo, and Hardware, a scan and OK lead to A2.
TEST(SelectDeviceFromMainWindow, AfterADemoStartTheChosenAmplifierOpens)
{
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    program.Script(CProgramRunner::AmplifierScript("A2"));
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForWindow(NULL, kDemoCaption);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(OpenSheet(program, main));
    {
        CSheetDriver sheet(program);
        ASSERT_TRUE(sheet.Found());
        EXPECT_TRUE(sheet.Checked(ID_DEMO));
        EXPECT_EQ("", sheet.Text(ID_CONNECTION));
        // The Scan button becoming enabled shows that the page has taken the change to Hardware; a
        // scan clicked earlier would be lost.
        ASSERT_TRUE(sheet.Click(ID_HARDWARE, [&] { return sheet.Enabled(ID_SCAN); }));
        ASSERT_TRUE(Scan(sheet));
        EXPECT_EQ(std::vector<std::string>{"A2"}, sheet.List(ID_SERIAL_LIST));
        ASSERT_TRUE(sheet.End(IDOK));
    }
    ASSERT_TRUE(WaitUntil([&] {
        std::string caption = TextOf(main);
        // The demo's caption begins with kMainCaption as well: "Corvane 417A ( Demo )" passes the
        // first test, so the absence of "Demo" decides.
        return caption.find(kMainCaption) == 0 && caption.find("Demo") == std::string::npos;
    }, 60000)) << TextOf(main);
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    // Read after the exit, so that values written during shut-down are included.
    EXPECT_EQ("A2", program.Setting("Settings", "QM417 Serial Number"));
    EXPECT_EQ("FALSE", program.Setting("Settings", "Demo"));
}

}  // namespace
