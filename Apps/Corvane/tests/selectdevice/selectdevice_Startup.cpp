// The "Select Device" sheet of Corvane.exe at start-up, on the simulated amplifier when none
// opens: Exit, its size and buttons, the amplifier page's scan, OK opening the one chosen, and
// an amplifier that answers "?" to the question which headstages are present.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "SheetDriver.h"
#include "TraceTestSupport.h"

namespace {

TEST(SelectDeviceAtStartup, WithoutAmplifierItOffersExitWhichEndsTheProgramUnsaved)
{
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    ASSERT_TRUE(program.Start(""));
    CSheetDriver sheet(program);
    ASSERT_TRUE(sheet.Found());
    EXPECT_EQ("Exit", sheet.Text(IDCANCEL));
    EXPECT_TRUE(sheet.Enabled(IDCANCEL));
    EXPECT_FALSE(sheet.Enabled(IDOK)) << "no amplifier to choose yet";
    EXPECT_TRUE(sheet.Checked(ID_HARDWARE));
    EXPECT_EQ("", sheet.Text(ID_CONNECTION));
    ExpectGeometry(sheet);
    ASSERT_TRUE(sheet.End(IDCANCEL));
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(0u, program.ExitCode());
    for (const char* key : {"Demo", "QM417 Serial Number", "Active Mode"})
        EXPECT_EQ("<missing>", program.Setting("Settings", key)) << key;
}

TEST(SelectDeviceAtStartup, ScanListsTheAmplifiersFoundAndOkOpensTheOneChosen)
{
    std::string record = TempPath(UniqueTestName("selectdevice_trace") + ".bin");
    ViewerProcess viewer;
    ASSERT_TRUE(viewer.Start("normal", record));
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    ASSERT_TRUE(program.Start(""));
    CSheetDriver sheet(program);
    ASSERT_TRUE(sheet.Found());

    const struct {
        std::vector<std::string> added;   // amplifiers attached before the scan
        const char* result;
        std::vector<std::string> list;
        bool okEnabled;
    } scans[] = {
        {{}, "", {"No Device"}, false},
        {{"A1"}, "Found 1 Corvane.", {"A1"}, true},
        // Serial numbers that cannot name a profile section or a mutex are left out.
        {{"A\\B", "A2", std::string("A\x01") + "C"}, "Found 2 Corvanes.", {"A1", "A2"}, true},
    };
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.result);
        for (const std::string& serial : scan.added)
            AddAmplifier(program, serial);
        ASSERT_TRUE(Scan(sheet));
        EXPECT_EQ(scan.list, sheet.List(ID_SERIAL_LIST));
        EXPECT_EQ(scan.result, sheet.Text(ID_SCAN_RESULT));
        EXPECT_EQ(scan.okEnabled, sheet.Enabled(IDOK));
        EXPECT_EQ(scan.okEnabled, sheet.Enabled(ID_SERIAL_LIST));
    }

    // Demo Mode needs no scan; Hardware brings the scan back.
    ASSERT_TRUE(sheet.Click(ID_DEMO, [&] { return !sheet.Enabled(ID_SCAN); }));
    EXPECT_TRUE(sheet.Enabled(IDOK));
    EXPECT_FALSE(sheet.Enabled(ID_SERIAL_LABEL));
    EXPECT_FALSE(sheet.Enabled(ID_SERIAL_LIST));
    ASSERT_TRUE(sheet.Click(ID_HARDWARE, [&] { return sheet.Enabled(ID_SCAN); }));
    EXPECT_TRUE(sheet.Enabled(ID_SERIAL_LIST));

    sheet.Choose(ID_SERIAL_LIST, 1);
    ASSERT_TRUE(sheet.End(IDOK));
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(std::string::npos, TextOf(main).find("Demo")) << TextOf(main);
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    viewer.Close();
    EXPECT_EQ("A2", program.Setting("Settings", "QM417 Serial Number"));
    EXPECT_EQ("FALSE", program.Setting("Settings", "Demo"));

    std::string trace;
    for (const TracePacket& packet : ReadTracePackets(record))
        trace += packet.bytes.c_str();
    DeleteFileA(record.c_str());
    EXPECT_NE(std::string::npos, trace.find("\"A\\B\" is not usable")) << trace;
    EXPECT_NE(std::string::npos, trace.find("\"A\x01" "C\" is not usable")) << trace;
}

// The amplifier answers "?" to the presence query: once (the open's refresh asks first), or to
// every one until the test mends it. Start-up goes on through the device selection: the sheet
// offers the open amplifier, and its OK opens it again.
struct PresenceCase
{
    const char* name;
    std::string fault;        // scripted after the amplifier
    const char* connection;   // the sheet's connection text
    bool noHeadstageBox;      // "No headstage connected" until the mend, then Retry
};

class PresenceRefused : public ::testing::TestWithParam<PresenceCase>
{
};

TEST_P(PresenceRefused, StartUpGoesOnThroughTheDeviceSelection)
{
    const PresenceCase& c = GetParam();
    CProgramRunner program(CProgramRunner::SimulatedLayout);
    std::vector<std::string> script = CProgramRunner::AmplifierScript("A1");
    script.push_back(c.fault);
    program.Script(script);
    program.WriteSetting("Settings", "QM417 Serial Number", "A1");
    ASSERT_TRUE(program.Start(""));
    {
        CSheetDriver sheet(program);
        ASSERT_TRUE(sheet.Found());
        EXPECT_EQ(std::vector<std::string>{"A1"}, sheet.List(ID_SERIAL_LIST)) << "the open amplifier";
        EXPECT_EQ(c.connection, sheet.Text(ID_CONNECTION));
        ASSERT_TRUE(sheet.End(IDOK));
    }
    ProgramBox box;
    if (c.noHeadstageBox) {
        ASSERT_TRUE(program.WaitForBox(&box));
        EXPECT_EQ(0u, box.text.find("No headstage connected.")) << box.text;
        EXPECT_EQ((UINT)MB_ICONERROR, box.icon);
        EXPECT_EQ((std::vector<int>{IDCANCEL, IDRETRY}), box.buttons);
        ASSERT_EQ(0u, program.Sim(CProgramRunner::Reply("A1", "<DO?>", "0F")).find("OK"));
        CProgramRunner::Press(box.hWnd, IDRETRY);
        ASSERT_TRUE(program.ConfirmDeviceSelection());
    }
    HWND main = program.WaitForWindow(NULL, kMainCaption);
    ASSERT_NE(nullptr, main);
    // A poll after start-up: it has ended, or a box of it is up (the box's loop runs the polls).
    const std::vector<std::string> before = program.SimWrites();
    ASSERT_TRUE(program.WaitForSimWrite("<D>", 20000, (int)std::count(before.begin(), before.end(), "<D>") + 1));
    EXPECT_FALSE(program.WaitForBox(&box, 0)) << box.text;
    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(0u, program.ExitCode());
    EXPECT_EQ("A1", program.Setting("Settings", "QM417 Serial Number"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PresenceRefused,
    ::testing::Values(PresenceCase{"Once", "set serial=A1;rejects=1", "Corvane A1 connected.", false},
                      PresenceCase{"Always", CProgramRunner::Reply("A1", "<DO?>", "?"), "", true}),
    [](const ::testing::TestParamInfo<PresenceCase>& info) { return std::string(info.param.name); });

}  // namespace
