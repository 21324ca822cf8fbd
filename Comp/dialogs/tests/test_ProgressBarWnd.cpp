/*
 * Sends messages to real progress bar windows and compares their replies, their stored state and
 * their pixels with expected values. The ProgressBar helper creates a bar inside a parent window
 * of its own, so a test that needs defaults makes a new one: range 0 to 100, position 0, step 10.
 * The message table covers clamping and returned old values, and the later tests grab the client
 * area to measure the fill or to compare drawn text. Text is judged by comparing two pictures,
 * since the bar offers no expanded text to read back.
 */
#include "ProgressBarWnd.h"

#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// StartDialogLibrary has to run before CreateWindowExA, which needs the window class to exist. The
// parent is built first, 40 wider and 60 higher than the bar, to leave room for its frame and the
// offset of 10.
class ProgressBar {
public:
    ProgressBar(int width = 200, int height = 30, const char* caption = "")
        : m_parent(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, width + 40, height + 60)
    {
        StartDialogLibrary();
        m_bar = CreateWindowExA(0, TDM_PROGRESSBAR_CLASS, caption, WS_CHILD | WS_VISIBLE, 10, 10,
                                width, height, m_parent, NULL, GetModuleHandleA(NULL), NULL);
    }
    HWND Get() const { return m_bar; }
    LRESULT Send(const Message& m) const { return SendMessageA(m_bar, m.message, m.wParam, m.lParam); }
    // With a null lParam the range comes back as one end per call: wParam 1 selects the minimum, 0
    // the maximum.
    DWORD Min() const { return (DWORD)SendMessageA(m_bar, TDM_PBM_GETRANGE, 1, 0); }
    DWORD Max() const { return (DWORD)SendMessageA(m_bar, TDM_PBM_GETRANGE, 0, 0); }
    // The stored position, as the next position message returns it.
    DWORD Position() const { return (DWORD)SendMessageA(m_bar, PBM_DELTAPOS, 0, 0); }
    std::unique_ptr<CDibCanvas> Picture() const
    {
        RedrawWindow(m_bar, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return GrabClient(m_bar);
    }

private:
    TestWindow m_parent;
    HWND m_bar;
};

// The result is the reply to the message under test, while min, max and position describe the bar
// after it. Setup messages run first and their replies are ignored.
struct MessageRow {
    const char* name;
    std::vector<Message> setup;
    Message message;
    DWORD result;
    DWORD min, max, position;
};

TEST(ProgressBar, MessagesClampAndReportTheOldState)
{
    // In "delta below minimum" the position 3 is already raised to 10 when set, so the delta of -5
    // returns 10 and leaves 10. "Step it holds at the maximum" goes from 95 by 10 to 100, where
    // the common control would start over. In "delta above the largest value" the sum would wrap
    // to 0x7FFFFFEF in 32 bits, so the bar has to stop at 0xFFFFFFFF instead. The range cut to
    // words returns 4464 and 8928 for 70000 and 140000.
    const MessageRow rows[] = {
        {"set position above range", {}, {PBM_SETPOS, 150, 0}, 0, 0, 100, 100},
        {"set position returns old", {{PBM_SETPOS, 42, 0}}, {PBM_SETPOS, 7, 0}, 42, 0, 100, 7},
        {"delta below zero", {{PBM_SETPOS, 3, 0}}, {PBM_DELTAPOS, (WPARAM)-5, 0}, 3, 0, 100, 0},
        {"delta below minimum",
         {{PBM_SETRANGE, 0, MAKELPARAM(10, 100)}, {PBM_SETPOS, 3, 0}},
         {PBM_DELTAPOS, (WPARAM)-5, 0}, 10, 10, 100, 10},
        {"range keeps an outside position",
         {{PBM_SETRANGE, 0, MAKELPARAM(10, 100)}, {PBM_SETPOS, 50, 0}},
         {PBM_SETRANGE, 0, MAKELPARAM(60, 200)}, MAKELONG(10, 100), 60, 200, 50},
        {"range returns the old ends", {}, {PBM_SETRANGE, 0, MAKELPARAM(0, 200)},
         MAKELONG(0, 100), 0, 200, 0},
        {"32-bit range cut to words in the result",
         {{TDM_PBM_SETRANGE32, 70000, 140000}}, {TDM_PBM_SETRANGE32, 5, 9},
         MAKELONG(70000 & 0xFFFF, 140000 & 0xFFFF), 5, 9, 0},
        {"minimum above maximum is stored", {}, {TDM_PBM_SETRANGE32, 100, 10}, MAKELONG(0, 100),
         100, 10, 0},
        {"step", {}, {PBM_SETSTEP, 25, 0}, 10, 0, 100, 0},
        {"step it", {{PBM_SETSTEP, 30, 0}, {PBM_STEPIT, 0, 0}}, {PBM_STEPIT, 0, 0}, 30, 0, 100, 60},
        {"step it holds at the maximum", {{PBM_SETPOS, 95, 0}}, {PBM_STEPIT, 0, 0}, 95, 0, 100, 100},
        {"delta above the largest value",
         {{TDM_PBM_SETRANGE32, 0, (LPARAM)0xFFFFFFFFu}, {PBM_SETPOS, 0xFFFFFFF0, 0}},
         {PBM_DELTAPOS, 0x7FFFFFFF, 0}, 0xFFFFFFF0, 0, 0xFFFFFFFF, 0xFFFFFFFF},
        {"text format", {}, {TDM_PBM_SETTEXTFORMAT, 0, (LPARAM) "%0 of %1"}, 1, 0, 100, 0},
        {"null text format", {}, {TDM_PBM_SETTEXTFORMAT, 0, 0}, 0, 0, 100, 0},
    };
    for (const MessageRow& row : rows) {
        // A new bar for each row keeps range, step and position from leaking into the next one.
        ProgressBar bar;
        ASSERT_TRUE(bar.Get() != NULL);
        for (const Message& m : row.setup)
            bar.Send(m);
        EXPECT_EQ(row.result, (DWORD)bar.Send(row.message)) << row.name;
        EXPECT_EQ(row.min, bar.Min()) << row.name;
        EXPECT_EQ(row.max, bar.Max()) << row.name;
        EXPECT_EQ(row.position, bar.Position()) << row.name;
    }
}

TEST(ProgressBar, RangeReadsIntoAPair)
{
    ProgressBar bar;
    bar.Send({TDM_PBM_SETRANGE32, 3, 77});
    // The -1 values show that both ends are written through lParam, while the return value still
    // follows wParam.
    int range[2] = {-1, -1};
    EXPECT_EQ(3, SendMessageA(bar.Get(), TDM_PBM_GETRANGE, 1, (LPARAM)range));
    EXPECT_EQ(3, range[0]);
    EXPECT_EQ(77, range[1]);
}

TEST(ProgressBar, CreationCaptionIsNotKept)
{
    ProgressBar bar(200, 30, "Loading");
    ASSERT_TRUE(bar.Get() != NULL);
    EXPECT_EQ(0, GetWindowTextLengthA(bar.Get()));
}

// Row 3 lies between the frame and the text.
const int kRow = 3;

// The first column after the fill, inside the frame (x 2 to width - 2).
int FillEnd(const CDibCanvas& picture, COLORREF bar)
{
    int x = 2;
    while (x < picture.Width() - 2 && picture.At(x, kRow) == bar)
        ++x;
    return x;
}

TEST(ProgressBar, FillFollowsThePosition)
{
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    struct Row {
        std::vector<Message> setup;
        bool enabled;
        double fraction;   // of the inner width (198 pixels)
    } rows[] = {
        {{}, true, 0.0},
        {{{PBM_SETPOS, 42, 0}}, true, 0.42},
        {{{PBM_SETPOS, 42, 0}}, false, 0.42},
        {{{TDM_PBM_SETRANGE32, 1000, 4000}, {PBM_SETPOS, 1750, 0}}, true, 0.25},
        {{{PBM_SETRANGE, 0, MAKELPARAM(50, 50)}}, true, 1.0},   // equal ends: full
        {{{PBM_SETPOS, 80, 0}, {PBM_SETRANGE, 0, MAKELPARAM(0, 40)}}, true, 1.0},   // beyond max
        {{{PBM_SETRANGE, 0, MAKELPARAM(50, 90)}, {PBM_SETPOS, 60, 0},
          {PBM_SETRANGE, 0, MAKELPARAM(70, 90)}}, true, 0.0},   // below min
        {{{PBM_SETPOS, 30, 0}, {TDM_PBM_SETRANGE32, 100, 10}}, true, 1.0},   // min above max
    };
    for (const Row& row : rows) {
        ProgressBar bar;
        for (const Message& m : row.setup)
            bar.Send(m);
        EnableWindow(bar.Get(), row.enabled);
        // Disabling changes the colour of the fill but not its length.
        const COLORREF colour = row.enabled ? caption : GetSysColor(COLOR_BTNFACE);
        auto picture = bar.Picture();
        // The edge lies trunc(fraction x width) right of the inner rectangle's left (x 1);
        // the fill shows inside the frame only.
        const int edge = std::min(std::max(1 + (int)(row.fraction * 198), 2), 198);
        EXPECT_EQ(edge, FillEnd(*picture, colour)) << row.fraction;
        // A full bar has no background column left inside the frame to look at.
        if (edge < 198) {
            EXPECT_EQ(window, picture->At(edge, kRow)) << row.fraction;
        }
    }
}

// Compares the pixel data alone, so both pictures must come from bars of the same size, as they do
// here with the default one.
bool SamePicture(const CDibCanvas& a, const CDibCanvas& b)
{
    return a.Pixels() == b.Pixels();
}

TEST(ProgressBar, TextFormatTakesPositionAndMaximum)
{
    // Each picture comes from a fresh bar with range 0 to 8, so two pictures can differ only by
    // format and position. A format without placeholders serves as the expected text.
    auto show = [](const char* format, DWORD position) {
        ProgressBar bar;
        bar.Send({PBM_SETRANGE, 0, MAKELPARAM(0, 8)});
        bar.Send({PBM_SETPOS, position, 0});
        if (format)
            bar.Send({TDM_PBM_SETTEXTFORMAT, 0, (LPARAM)format});
        return bar.Picture();
    };
    EXPECT_TRUE(SamePicture(*show("%0/%1", 3), *show("3/8", 3)));
    // Shows that one changed digit is enough to make the pictures differ, without which the
    // matches would prove nothing.
    EXPECT_FALSE(SamePicture(*show("%0/%1", 3), *show("3/9", 3)));
    // The default text shows the position itself: 3 in a range of 8 reads as 3, not as 37 or 38
    // percent.
    EXPECT_TRUE(SamePicture(*show(NULL, 3), *show("3%%", 3)));   // the default
    // A null format keeps the old one.
    ProgressBar bar;
    bar.Send({PBM_SETRANGE, 0, MAKELPARAM(0, 8)});
    bar.Send({PBM_SETPOS, 3, 0});
    bar.Send({TDM_PBM_SETTEXTFORMAT, 0, (LPARAM) "%0/%1"});
    bar.Send({TDM_PBM_SETTEXTFORMAT, 0, 0});
    EXPECT_TRUE(SamePicture(*bar.Picture(), *show("3/8", 3)));
}

TEST(ProgressBar, LongExpansionIsCut)
{
    std::string format;
    // Ends at 250 characters, which is 125 copies of the placeholder.
    while (format.size() < 250)
        format += "%0";
    ProgressBar bar;
    bar.Send({TDM_PBM_SETRANGE32, 0, (LPARAM)4000000000u});
    bar.Send({PBM_SETPOS, 3999999999u, 0});   // 10 digits: 1250 characters before the cut
    EXPECT_EQ(1, bar.Send({TDM_PBM_SETTEXTFORMAT, 0, (LPARAM)format.c_str()}));
    auto picture = bar.Picture();
    // The fill is nearly full, so its colour at the first inner column shows that painting got
    // through with the overlong text.
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), picture->At(2, kRow));
}

}  // namespace
