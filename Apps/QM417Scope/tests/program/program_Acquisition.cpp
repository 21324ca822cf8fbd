// QM417Scope.exe acquiring from device 1234: the trace as drawn, what sizing does to the layout
// and to acquisition, the display flags read at start, and failures of the device (a refused
// start, an unplug).
#include "ProgramInput.h"
#include "ScopeProgram.h"
#include "TsQM417Scope.h"

#include <gtest/gtest.h>

namespace {

// Whether a line with the text arrives in the log within the watch, after the index. The same
// watch sees sweeps arrive while the program acquires (each test shows that before relying on it).
bool ArrivesWithinWatch(const CScopeProgram& program, const std::string& part, size_t from)
{
    return program.WaitForLog(part, from, CScopeProgram::kWatchMs);
}

RECT ClientScreenRect(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    MapWindowPoints(window, NULL, (POINT*)&rect, 2);
    return rect;
}

// Device 1234 giving a sine of the amplitude (in samples; the display's range is +-8192).
std::string Device1234(int amplitude)
{
    return kDevice1234 + std::string(";amplitude=") + std::to_string(amplitude);
}

// The trace once it has settled: two reads in a row that agree on a shown trace.
TraceRows SettledTrace(HWND scope)
{
    TraceRows last, now;
    WaitUntil([&] {
        last = now;
        now = ShownTrace(scope);
        return now.Height() > 0 && now.top == last.top && now.bottom == last.bottom;
    });
    return now;
}

// Two starts: the second comes back as large as the first left it, and its sine, twice the
// first's amplitude, is drawn twice as tall about the same row.
TEST(Acquisition, SizingLaysOutMinimisingStopsUntilRestoredAndTheTraceFollowsTheSignal)
{
    const int amplitude = 2000;
    CScopeProgram program;
    program.Scenario({Device1234(amplitude)});
    // Bit 16 (persistence) clear.
    program.WriteSetting("Scope", "Flags", "0x78740A00");
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMain();
    ASSERT_NE(main, (HWND)NULL);
    std::string text;
    ASSERT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, "1000 kHz", 30000, &text)) << text;
    EXPECT_EQ(SendMessageA(GetDlgItem(main, kPersistanceId), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // The frame's bottom-right corner dragged outwards.
    ASSERT_TRUE(BringToFront(main));
    const RECT before = ScreenRect(main);
    DragScreenPoint({before.right - 2, before.bottom - 2}, {before.right + 120, before.bottom + 90});
    ASSERT_TRUE(WaitUntil([&] { return ScreenRect(main).right > before.right + 60; }));
    // The drag's last sizes can still be on their way: the layout is judged once the display and
    // the sweep rate both meet the client's edges of one size.
    ASSERT_TRUE(WaitUntil([&] {
        const RECT client = ClientScreenRect(main), scope = ScreenRect(GetDlgItem(main, kScopeId));
        return scope.right == client.right && scope.bottom == client.bottom &&
               ScreenRect(GetDlgItem(main, kSweepRateId)).bottom == client.bottom;
    })) << "display " << ScreenRect(GetDlgItem(main, kScopeId)).right << "," << ScreenRect(GetDlgItem(main, kScopeId)).bottom
        << " sweep rate bottom " << ScreenRect(GetDlgItem(main, kSweepRateId)).bottom
        << " client " << ClientScreenRect(main).right << "," << ClientScreenRect(main).bottom;
    const RECT enlarged = ScreenRect(main);

    // Acquiring: sweeps are read within the watch, and drawn in blue.
    size_t mark = program.Log().size();
    ASSERT_TRUE(ArrivesWithinWatch(program, "bulk IN", mark));
    ASSERT_TRUE(BringToFront(main));
    const TraceRows single = SettledTrace(GetDlgItem(main, kScopeId));
    EXPECT_GT(single.Height(), 0);
    // Minimised: stopped, and no sweep is read meanwhile.
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(program.WaitForLog("-> ok stop", mark));
    mark = program.Log().size();
    EXPECT_FALSE(ArrivesWithinWatch(program, "bulk IN", mark));

    // Restored: started again.
    PostMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(program.WaitForLog("-> ok start", mark));
    EXPECT_TRUE(program.WaitForLog("bulk IN", mark));
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSweepRateId, "[0-9]+/s", 30000, &text)) << text;

    // The close box ends it; the next start comes back where and as large as it was.
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    program.Scenario({Device1234(2 * amplitude)});
    ASSERT_TRUE(program.Start());
    main = program.WaitForMain();
    ASSERT_NE(main, (HWND)NULL);
    ASSERT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, "1000 kHz", 30000, &text)) << text;
    const RECT again = ScreenRect(main);
    EXPECT_TRUE(EqualRect(&again, &enlarged)) << again.left << "," << again.top << "," << again.right << ","
                                              << again.bottom;
    ASSERT_TRUE(BringToFront(main));
    const TraceRows doubled = SettledTrace(GetDlgItem(main, kScopeId));
    EXPECT_NEAR(doubled.Height(), 2 * single.Height(), 2) << single.Height();
    // Middles within a row of each other.
    EXPECT_NEAR(doubled.top + doubled.bottom, single.top + single.bottom, 2)
        << single.top << "-" << single.bottom << ", " << doubled.top << "-" << doubled.bottom;
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
}

TEST(Acquisition, ARefusedStartIsShownAndLeavesNothingRunningUntilARateClick)
{
    CScopeProgram program;
    // The second acquisition request is the first start (the arm comes before it).
    program.Scenario({kDevice1234, "fault serial=1234;request=0x41;kind=stall;error=7;nth=2"});
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMain();
    ASSERT_NE(main, (HWND)NULL);
    std::string caption, text;
    HWND box = program.WaitForBox(&caption, &text);
    ASSERT_NE(box, (HWND)NULL);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, DriverErrorText(QM417S_ERROR_START_FAILED));
    CScopeProgram::Press(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));

    // The program runs on, and nothing is asked of the device: no read, no stop.
    size_t mark = program.Log().size();
    EXPECT_FALSE(ArrivesWithinWatch(program, "1234 ", mark)) << program.LogLines("1234 ", mark)[0];
    EXPECT_TRUE(program.Running());

    // A rate click tries again, and sweeps come within the watch.
    ASSERT_TRUE(BringToFront(main));
    ClickSpinner(main, false);
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, "667 kHz", 30000, &text)) << text;
    mark = program.Log().size();
    EXPECT_TRUE(ArrivesWithinWatch(program, "bulk IN", mark));

    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
}

// An unplug stops acquisition without a box, and the sweep rate then says that none come. A
// drag-resize while the device is gone tells it once, in the driver's words for a device that is
// not there; after the plug the next size change starts acquisition.
TEST(Acquisition, AnUnplugStopsAcquisitionWithoutABoxAndAResizeAfterThePlugStartsItAgain)
{
    CScopeProgram program;
    program.Scenario({kDevice1234, "unplug serial=1234;after=3000", "plug serial=1234;after=15000"});
    ASSERT_TRUE(program.Start());
    HWND main = program.WaitForMain();
    ASSERT_NE(main, (HWND)NULL);
    std::string text;
    ASSERT_TRUE(CScopeProgram::WaitForText(main, kSampleRateId, "1000 kHz", 30000, &text)) << text;
    ASSERT_TRUE(program.WaitForLog("detach"));
    size_t mark = program.Log().size();
    // Sweeps were read before the unplug; none after it, and no box comes.
    EXPECT_FALSE(program.LogLines("bulk IN").empty());
    EXPECT_EQ(program.WaitForBox(nullptr, nullptr, CScopeProgram::kWatchMs), (HWND)NULL);
    // A read already waiting for samples when the device went ends with "gone"; none is made after.
    std::vector<std::string> after = program.LogLines("bulk IN", mark);
    EXPECT_LE(after.size(), 1u);
    for (const std::string& line : after)
        EXPECT_NE(line.find("-> gone"), std::string::npos) << line;
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(CScopeProgram::ItemText(main, kSampleRateId), "1000 kHz");
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSweepRateId, "0/s", 5000, &text)) << text;

    // Resized while it is gone: one box, which says so; the rest of the drag shows no more. The
    // plug (due 15 s after the start) must come after both: checked by the log's order below.
    const size_t beforeDrag = program.Log().size();
    ASSERT_TRUE(BringToFront(main));
    RECT frame = ScreenRect(main);
    DragScreenPoint({frame.right - 2, frame.bottom - 2}, {frame.right + 40, frame.bottom + 30});
    std::string caption;
    HWND box = program.WaitForBox(&caption, &text, 10000);
    ASSERT_NE(box, (HWND)NULL);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, DriverErrorText(QM417S_ERROR_DEVICE_NOT_FOUND));
    CScopeProgram::Press(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_EQ(program.WaitForBox(nullptr, nullptr, CScopeProgram::kWatchMs), (HWND)NULL);
    const size_t judged = program.Log().size();

    // Back again (its firmware loaded anew, and the driver has read it once it answers with its
    // interface set): the next size change starts acquisition.
    ASSERT_TRUE(program.WaitForLog("renumerate", mark));
    const size_t plugs = program.LogLines("renumerate", mark).size();
    ASSERT_EQ(program.LogLines("renumerate", beforeDrag).size(), plugs);
    ASSERT_EQ(program.LogLines("renumerate", judged).size(), plugs) << "the plug came before the box was judged";
    ASSERT_TRUE(program.WaitForLog("setinterface", mark));
    ASSERT_TRUE(program.WaitForLog("req=0x20", mark));
    mark = program.Log().size();
    ASSERT_TRUE(BringToFront(main));
    frame = ScreenRect(main);
    DragScreenPoint({frame.right - 2, frame.bottom - 2}, {frame.right + 40, frame.bottom + 30});
    EXPECT_TRUE(program.WaitForLog("-> ok start", mark));
    EXPECT_TRUE(program.WaitForLog("bulk IN", mark));
    EXPECT_TRUE(CScopeProgram::WaitForText(main, kSweepRateId, "[0-9]+/s", 30000, &text)) << text;

    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
}

}  // namespace
