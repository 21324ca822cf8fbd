// The Dialbank page of Corvane.exe's "Select Device" sheet, on the simulated knob panels of the
// COM ports: the scan, the status line, a scan while the panel is open, and what the main window
// does with the port chosen.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "ProgramRunner.h"
#include "SheetDriver.h"

namespace {

const char kNone[] = "(None)";
const char kNoDialbank[] = "No Dialbank currently selected.";

// Opens the sheet on its Dialbank page.
bool OpenDialbankPage(const CProgramRunner& program, HWND main, CSheetDriver** ppSheet)
{
    if (!OpenSheet(program, main))
        return false;
    *ppSheet = new CSheetDriver(program);
    return (*ppSheet)->Found() && (*ppSheet)->ShowPage(1);
}

bool ScanPorts(const CSheetDriver& sheet)
{
    // The scan runs on the page's thread: reading the result waits until it has ended.
    SetWindowTextA(sheet.Item(ID_PORT_SCAN_RESULT), "");
    return ClickAndWait(sheet.Item(ID_PORT_SCAN),
                        [&] { return !sheet.Text(ID_PORT_SCAN_RESULT).empty(); }, 60000);
}

TEST(SelectDeviceDialbank, ScanChoosesThePortAndTheMainWindowOpensIt)
{
    SimPorts::ResetAll();
    CProgramRunner program;
    program.WriteSetting("Settings", "Dialbank ID", kNone);
    ASSERT_TRUE(program.Start("/D"));
    HWND main = program.WaitForWindow(NULL, kDemoCaption);
    ASSERT_NE(nullptr, main);
    HWND configure = GetDlgItem(main, ID_MAIN_CONFIG_DIALBANK);
    EXPECT_FALSE(IsWindowEnabled(configure));

    // No panel open: the page offers "(None)" only; the scan finds the panel on COM3.
    CSheetDriver* pSheet = NULL;
    ASSERT_TRUE(OpenDialbankPage(program, main, &pSheet));
    std::unique_ptr<CSheetDriver> sheet(pSheet);
    EXPECT_EQ(std::vector<std::string>{kNone}, sheet->List(ID_PORT_LIST));
    EXPECT_EQ(kNoDialbank, sheet->Text(ID_PORT_STATUS));
    ASSERT_TRUE(ScanPorts(*sheet));
    EXPECT_EQ("Found 1 Dialbank.", sheet->Text(ID_PORT_SCAN_RESULT));
    EXPECT_EQ((std::vector<std::string>{"COM 3", kNone}), sheet->List(ID_PORT_LIST));
    EXPECT_EQ("Dialbank on COM 3 is active.", sheet->Text(ID_PORT_STATUS));
    // The status follows the selection, not the panel.
    sheet->Choose(ID_PORT_LIST, 1);
    EXPECT_EQ(kNoDialbank, sheet->Text(ID_PORT_STATUS));
    EXPECT_EQ("", sheet->Text(ID_PORT_SCAN_RESULT));
    sheet->Choose(ID_PORT_LIST, 0);
    EXPECT_EQ("Dialbank on COM 3 is active.", sheet->Text(ID_PORT_STATUS));
    ASSERT_TRUE(sheet->End(IDOK));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(configure) != FALSE; }, 60000));
    EXPECT_EQ("held", SimPorts::Holding(3));

    // A second panel: the scan closes the open one for its walk and opens it again; OK with
    // the other port moves the panel there.
    SimPorts::Control("COM5 role panel\n");
    ASSERT_TRUE(OpenDialbankPage(program, main, &pSheet));
    sheet.reset(pSheet);
    EXPECT_EQ((std::vector<std::string>{"COM 3", kNone}), sheet->List(ID_PORT_LIST));
    ASSERT_TRUE(ScanPorts(*sheet));
    EXPECT_EQ("Found 2 Dialbanks.", sheet->Text(ID_PORT_SCAN_RESULT));
    EXPECT_EQ((std::vector<std::string>{"COM 5", "COM 3", kNone}), sheet->List(ID_PORT_LIST));
    EXPECT_EQ("held", SimPorts::Holding(3)) << "opened again after the scan";
    EXPECT_FALSE(SimPorts::PanelCommands(3).empty()) << "the scan reached COM3";
    EXPECT_EQ("Dialbank on COM 5 is active.", sheet->Text(ID_PORT_STATUS));
    ASSERT_TRUE(sheet->End(IDOK));
    EXPECT_TRUE(WaitUntil([] { return SimPorts::Holding(5) == "held"; }, 60000));
    EXPECT_EQ("free", SimPorts::Holding(3));
    EXPECT_TRUE(IsWindowEnabled(configure));

    // "(None)": the panel is closed and its command disabled.
    ASSERT_TRUE(OpenDialbankPage(program, main, &pSheet));
    sheet.reset(pSheet);
    sheet->Choose(ID_PORT_LIST, 1);
    ASSERT_TRUE(sheet->End(IDOK));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(configure); }, 60000));
    EXPECT_EQ("free", SimPorts::Holding(5));

    CProgramRunner::Close(main);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(kNone, program.Setting("Settings", "Dialbank ID"));
    SimPorts::ResetAll();
}

}  // namespace
