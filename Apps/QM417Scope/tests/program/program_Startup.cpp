// QM417Scope.exe started as a user starts it: which device it opens, with or without the
// chooser, what it shows, and what it keeps when it ends.
#include "ProgramInput.h"
#include "ScopeProgram.h"
#include "TsQM417Scope.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace {

// How long after its start a program shows the chooser when it shows one: the starts with two
// devices find it within this watch, and the starts that must not show it watch as long.
const DWORD kChooserWatchMs = 15000;

// The chooser, within the watch counted from `started` (GetTickCount at the start).
HWND ChooserWithinWatch(const CScopeProgram& program, DWORD started)
{
    const DWORD passed = GetTickCount() - started;
    return program.WaitForWindow("#32770", "Choose Device", passed < kChooserWatchMs ? kChooserWatchMs - passed : 0);
}

bool Checked(HWND main, int id)
{
    return SendMessageA(GetDlgItem(main, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info);
    return info.hwndFocus;
}

TEST(Startup, OneDeviceOpensWithoutChooserAndAcquiresUntilEscape)
{
    CScopeProgram program;
    program.Scenario({kDevice1234});
    const DWORD started = GetTickCount();
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMain();
    ASSERT_NE(main, (HWND)NULL);

    // The driver's open wait (the program answers no message meanwhile): the wait text and
    // the animation.
    EXPECT_TRUE(WaitUntil([&] {
        return CScopeProgram::StoredText(GetDlgItem(main, kSweepRateId)) == "please\nwait..." &&
               IsWindowVisible(GetDlgItem(main, kAnimationId));
    }));
    std::string text;
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, "1000 kHz", 30000, &text)) << text;
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSweepRateId, "[0-9]+/s", 30000, &text)) << text;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(main, kAnimationId)));
    // The sweeps drawn: a blue trace.
    ASSERT_TRUE(BringToFront(main));
    EXPECT_TRUE(WaitUntil([&] { return TraceHeight(GetDlgItem(main, kScopeId)) > 0; }));
    // No chooser came (it would stay up until answered).
    EXPECT_EQ(ChooserWithinWatch(program, started), (HWND)NULL);
    // Nothing stored: the default display flags, persistence on.
    EXPECT_TRUE(Checked(main, kPersistanceId));

    // Enter does nothing; at the top rate the right arrow beeps and sends nothing; the left
    // arrow stops, sets the new divider and starts again. The left arrow's effect, after both,
    // shows that Enter and the right arrow were handled.
    ASSERT_TRUE(BringToFront(main));
    const size_t mark = program.Log().size();
    TypeKeys({VK_RETURN});
    ClickSpinner(main, true);
    ClickSpinner(main, false);
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, "667 kHz", 30000, &text)) << text;
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(program.WaitForLog("-> ok start", mark));
    EXPECT_EQ(AcquisitionSteps(program.Log(), mark), (std::vector<std::string>{"stop", "divider", "start"}));

    ASSERT_TRUE(BringToFront(main));
    TypeKeys({VK_ESCAPE});
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_EQ(atof(program.Setting("Acquisition", "Rate").c_str()), 667.0) << program.Setting("Acquisition", "Rate");
    EXPECT_NE(program.Setting("DialogFrame", "Saved"), "<missing>");
    // The display's settings, persistence as it was.
    EXPECT_NE(strtoul(program.Setting("Scope", "Flags").c_str(), NULL, 0) & 0x10000, 0ul)
        << program.Setting("Scope", "Flags");
    // The device was stopped and let go on the way out.
    EXPECT_FALSE(program.LogLines("-> ok stop", mark).empty());
}

TEST(Startup, NoDeviceShowsAnEmptyChooserThatEnterKeepsAndEscapeEnds)
{
    CScopeProgram program;
    const DWORD started = GetTickCount();
    ASSERT_TRUE(program.Start());
    HWND chooser = ChooserWithinWatch(program, started);
    ASSERT_NE(chooser, (HWND)NULL);
    HWND list = GetDlgItem(chooser, kDeviceListId);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(GetDlgItem(chooser, kPleaseWaitId)); }));
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);

    // Enter with no row chosen keeps the chooser: the Tab typed after it still moves its focus.
    ASSERT_TRUE(BringToFront(chooser));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(chooser) == list; }));
    TypeKeys({VK_RETURN});
    TypeKeys({VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(chooser) == GetDlgItem(chooser, IDOK); }));
    EXPECT_TRUE(IsWindowVisible(chooser));

    TypeKeys({VK_ESCAPE});
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    EXPECT_EQ(atof(program.Setting("Acquisition", "Rate").c_str()), 1000.0);
    EXPECT_NE(program.Setting("DialogFrame", "Saved"), "<missing>");
}

// Two devices: the chooser lists both; what is chosen is opened.
class TwoDevices : public ::testing::Test {
protected:
    HWND StartAndWaitForRows()
    {
        program.Scenario({kDevice1234, kDevice5678});
        const DWORD started = GetTickCount();
        if (!program.Start())
            return NULL;
        HWND chooser = ChooserWithinWatch(program, started);
        if (chooser == NULL)
            return NULL;
        list = GetDlgItem(chooser, kDeviceListId);
        return WaitUntil([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) == 2; }) ? chooser : NULL;
    }

    void ExpectOpened(const char* rate)
    {
        HWND main = program.WaitForMain();
        ASSERT_NE(main, (HWND)NULL);
        std::string text;
        EXPECT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, rate, 30000, &text)) << text;
        PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(program.WaitForExit());
        EXPECT_EQ(program.ExitCode(), 0u);
    }

    CScopeProgram program;
    HWND list = NULL;
};

TEST_F(TwoDevices, RowsNameEachDeviceAndDownEnterOpensTheSecond)
{
    HWND chooser = StartAndWaitForRows();
    ASSERT_NE(chooser, (HWND)NULL);
    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(ListViewText(list, 0, 0), "1234");
    EXPECT_EQ(ListViewText(list, 0, 1), "S3.1.5");
    EXPECT_EQ(ListViewText(list, 0, 2), "Corvane 417A Scope");
    EXPECT_EQ(ListViewText(list, 1, 0), "5678");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(chooser, kPleaseWaitId)));
    // Each heading fits its column: its text in the dialog's font, with the header's margins of
    // three edges a side.
    HDC screen = GetDC(NULL);
    HFONT font = CreateFontA(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(screen, font);
    const char* const headings[] = {"Serial", "Firmware", "Name"};
    for (int i = 0; i < 3; ++i) {
        SIZE text = {};
        GetTextExtentPoint32A(screen, headings[i], lstrlenA(headings[i]), &text);
        EXPECT_GE(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0), text.cx + 6 * GetSystemMetrics(SM_CXEDGE))
            << headings[i];
    }
    DeleteObject(SelectObject(screen, old));
    ReleaseDC(NULL, screen);

    ASSERT_TRUE(BringToFront(chooser));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(chooser) == list; }));
    TypeKeys({VK_DOWN});
    TypeKeys({VK_RETURN});
    ExpectOpened("500 kHz");
}

TEST_F(TwoDevices, ADoubleClickOnTheFirstRowOpensIt)
{
    HWND chooser = StartAndWaitForRows();
    ASSERT_NE(chooser, (HWND)NULL);
    ASSERT_TRUE(BringToFront(chooser));
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(chooser) == list; }));
    RECT row = ListViewRowScreenRect(list, 0);
    POINT point = {row.left + 10, (row.top + row.bottom) / 2};
    ClicksWindowAt(list, point, 2);
    ExpectOpened("1000 kHz");
}

// The command line: which device, which caption.
struct CommandLineCase {
    const char* name;
    bool bothDevices;
    std::string arguments;
    std::string caption;
    const char* rate;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ChoosesDeviceAndCaption)
{
    const CommandLineCase& c = GetParam();
    CScopeProgram program;
    if (c.bothDevices)
        program.Scenario({kDevice1234, kDevice5678});
    else
        program.Scenario({kDevice1234});
    ASSERT_TRUE(program.Start(c.arguments));
    HWND main = program.WaitForWindow("#32770", "");
    ASSERT_NE(main, (HWND)NULL);
    std::string text;
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, c.rate, 30000, &text)) << text;
    EXPECT_EQ(CScopeProgram::Text(main), c.caption);
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
}

const std::string kDefaultCaption = "Corvane 417A Scope";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{"lower_s", true, "/s5678", kDefaultCaption, "500 kHz"},
        CommandLineCase{"upper_s", true, "/S5678", kDefaultCaption, "500 kHz"},
        // Serial 0 is no device's: without a number the switch is ignored.
        CommandLineCase{"s_without_number", false, "/s", kDefaultCaption, "1000 kHz"},
        CommandLineCase{"control_program_form", false, "\"C:\\Program Files\\Corvane\\Corvane.exe\" /t\"Electrode Voltage Monitor\"",
                        "Electrode Voltage Monitor", "1000 kHz"},
        CommandLineCase{"title", false, "/tTitle", "Title", "1000 kHz"},
        CommandLineCase{"long_title", false, "/t" + std::string(1000, 'T'), std::string(259, 'T'), "1000 kHz"},
        CommandLineCase{"plain_argument", false, "foo", kDefaultCaption, "1000 kHz"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(Startup, AnUnknownSerialShowsTheDriversErrorAndEnds)
{
    CScopeProgram program;
    program.Scenario({kDevice1234, kDevice5678});
    const DWORD started = GetTickCount();
    ASSERT_TRUE(program.Start("/s9999"));
    std::string caption, text;
    HWND box = program.WaitForBox(&caption, &text);
    ASSERT_NE(box, (HWND)NULL);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, DriverErrorText(QM417S_ERROR_DEVICE_NOT_FOUND));
    // No chooser came before the open whose error this box shows.
    EXPECT_EQ(ChooserWithinWatch(program, started), (HWND)NULL);
    CScopeProgram::Press(box, IDOK);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
}

}  // namespace
