// The mode sheet in a host dialog: its tabs by the headstages present, page selection, the
// remembered channel and mode, the tabs' mode squares and colours, and rebuilding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource.h"
#include "ModeSheetHost.h"

namespace {

// Reads each caption back through the control into a 64-byte buffer, so a longer text would come
// back cut. Trailing blanks are dropped, which lets the expected lists name the plain captions.
std::vector<std::string> TabTexts(CTabCtrl& tabs)
{
    std::vector<std::string> texts;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        tabs.GetItem(i, &item);
        std::string trimmed(text);
        // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased.
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        texts.push_back(trimmed);
    }
    return texts;
}

BOOL CALLBACK CountOne(HWND, LPARAM counter)
{
    // The LPARAM carries the address of the caller's int. Returning TRUE keeps the enumeration
    // going; FALSE would end it after one window.
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// EnumChildWindows descends into children of children, so the controls inside the pages count as
// well as the sheet itself.
int CountChildren(HWND window)
{
    int count = 0;
    EnumChildWindows(window, CountOne, reinterpret_cast<LPARAM>(&count));
    return count;
}

class ModeSheet : public ModeSheetTest
{
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, ModeSheet, ::testing::Values(Amplifier::Demo), AmplifierName);

class ModeSheetPresence : public ModeSheetTest
{
};

INSTANTIATE_TEST_SUITE_P(Amplifiers, ModeSheetPresence, ::testing::Values(Amplifier::Simulated), AmplifierName);

TEST_P(ModeSheetPresence, TabsFollowTheHeadstagesPresent)
{
    struct Case
    {
        const char* name;
        // Whether channel 1 and channel 2 have a headstage, in that order.
        bool first, second;
        std::vector<std::string> tabs;
    };
    const Case cases[] = {
        {"both", true, true, {"I-Clamp 1", "dSEVC", "I-Clamp 2", "TEVC"}},
        {"channel 2 only", false, true, {"I-Clamp 2", "TEVC"}},
        {"channel 1 only", true, false, {"I-Clamp 1", "dSEVC"}},
        {"none", false, false, {}},
    };
    for (const Case& c : cases) {
        Open(WithHeadstages(c.first, c.second));
        BOOL created = m_host->CreateSheet();
        // An empty tab list stands for a sheet that must refuse to be created, and then there is
        // no tab control to read.
        EXPECT_EQ(created, !c.tabs.empty()) << c.name;
        if (created) {
            EXPECT_EQ(TabTexts(*Sheet().GetTabControl()), c.tabs) << c.name;
            EXPECT_TRUE(Sheet().GetTabControl()->GetStyle() & TCS_OWNERDRAWFIXED) << c.name;
        }
        m_host.reset();
    }
}

// Two-electrode clamp needs both headstages: with only channel 2's, its page is shown wholly
// disabled when its tab is clicked.
TEST_P(ModeSheetPresence, ClickedTevcTabWithoutChannelOneIsWhollyDisabled)
{
    Open(WithHeadstages(false, true));
    ASSERT_TRUE(m_host->CreateSheet());
    Pump(100);
    CTabCtrl* tabs = Sheet().GetTabControl();
    RECT tab;
    // With channel 2 alone the tabs are "I-Clamp 2" and "TEVC", so TEVC is tab 1 here, not 3 as
    // with both headstages.
    ASSERT_TRUE(tabs->GetItemRect(1, &tab));
    // GetItemRect answers in the tab control's client coordinates; mapping to NULL turns them into
    // screen coordinates for the pointer.
    tabs->MapWindowPoints(NULL, &tab);
    const POINT middle = {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    ASSERT_TRUE(PointerOn(tabs->m_hWnd, middle));
    Button(middle, MOUSEEVENTF_LEFTDOWN);
    Button(middle, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return Sheet().GetActiveIndex() == 1; }));
    Pump(100);
    CModePage* page = Page(CModeSheet::PAGE_TEVC);
    ASSERT_TRUE(page && page->m_hWnd);
    int enabled = 0, children = 0;
    // IsWindowEnabled reports a window's own state, not its parent's, so disabling just the page
    // would leave its controls counted as enabled.
    for (HWND child = GetWindow(page->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        ++children;
        enabled += IsWindowEnabled(child) != FALSE;
    }
    // Without a lower bound, a page with no controls would pass the check for none enabled.
    EXPECT_GT(children, 20);
    EXPECT_EQ(enabled, 0);
    // Channels count from 0 here: 1 is channel 2. The click moves the remembered pair even though
    // the page is disabled.
    EXPECT_EQ(App().GetActiveChannel(), 1);
    EXPECT_EQ(App().GetActiveMode(), TSC_MODE_TEVC);
}

// The remembered channel has no headstage: the sheet starts on the other channel's present mode.
TEST_P(ModeSheetPresence, StartsOnTheOtherChannelsPresentMode)
{
    Open(WithHeadstages(false, true));
    ASSERT_TRUE(Controller().SetMode(1, TSC_MODE_HVIC));
    App().SetActiveChannel(0);
    App().SetActiveMode(TSC_MODE_DCC);
    ASSERT_TRUE(m_host->CreateSheet());
    // Tab 0 is "I-Clamp 2", the first tab when channel 1 has none.
    EXPECT_EQ(Sheet().GetActiveIndex(), 0);
    EXPECT_EQ(App().GetActiveChannel(), 1);
    EXPECT_EQ(App().GetActiveMode(), TSC_MODE_HVIC);
}

// Only a pair that was shown is remembered, so that the next sheet can always be built.
TEST_P(ModeSheet, SelectModeTakesOnlyModesOfTheChannel)
{
    Open();
    ASSERT_TRUE(m_host->CreateSheet());
    struct Case
    {
        int channel, mode;
        BOOL result;
        // The tab expected after an accepted pair. Refused rows hold -1, which is not compared:
        // they must leave the earlier tab in place.
        int index;
    };
    // The rows build on each other. {1, TEVC} moves to tab 3 and {0, DCC} to tab 0, so the refused
    // {0, 6} after it must leave tab 0, channel 0 and DCC.
    const Case cases[] = {
        {0, TSC_MODE_HVIC, FALSE, -1}, {1, TSC_MODE_DSEVC, FALSE, -1}, {1, TSC_MODE_TEVC, TRUE, 3},
        {0, TSC_MODE_DCC, TRUE, 0},    {0, 6, FALSE, -1},             {2, TSC_MODE_ICLAMP, FALSE, -1},
        {0, TSC_MODE_DSEVC, TRUE, 1},  {1, TSC_MODE_IZERO, TRUE, 2},  {0, -1, FALSE, -1},
    };
    for (const Case& c : cases) {
        int channelBefore = App().GetActiveChannel();
        int modeBefore = App().GetActiveMode();
        int indexBefore = Sheet().GetActiveIndex();
        EXPECT_EQ(Sheet().SelectMode(c.channel, c.mode), c.result) << c.channel << ", " << c.mode;
        Pump(30);
        if (c.result) {
            EXPECT_EQ(Sheet().GetActiveIndex(), c.index) << c.channel << ", " << c.mode;
            EXPECT_EQ(App().GetActiveChannel(), c.channel);
            EXPECT_EQ(App().GetActiveMode(), c.mode);
        } else {
            EXPECT_EQ(Sheet().GetActiveIndex(), indexBefore) << c.channel << ", " << c.mode;
            EXPECT_EQ(App().GetActiveChannel(), channelBefore) << c.channel << ", " << c.mode;
            EXPECT_EQ(App().GetActiveMode(), modeBefore) << c.channel << ", " << c.mode;
        }
    }
    // A refused pair left nothing behind that would keep the next sheet from being built.
    EXPECT_FALSE(Sheet().SelectMode(0, TSC_MODE_HVIC));
    // The new sheet starts from the remembered pair. The last one accepted was {1, IZERO}, whose
    // tab is 2.
    ASSERT_TRUE(m_host->CreateSheet());
    EXPECT_EQ(Sheet().GetActiveIndex(), 2);
}

TEST_P(ModeSheet, TabsShowTheChannelsModeInTheirFamily)
{
    Open();
    ASSERT_TRUE(m_host->CreateSheet());
    const COLORREF none = GetSysColor(COLOR_BTNFACE);
    struct Case
    {
        int channel, mode;
        int squareTab;
        COLORREF colour;
        int plainTab;  // the channel's other tab: no square
    };
    const Case cases[] = {
        {0, TSC_MODE_DCC, 0, RGB(255, 255, 0), 1},     {0, TSC_MODE_DSEVC, 1, RGB(255, 0, 0), 0},
        {0, TSC_MODE_ICLAMP, 0, RGB(0, 255, 0), 1},    {0, TSC_MODE_IZERO, 0, RGB(238, 155, 160), 1},
        {1, TSC_MODE_HVIC, 2, RGB(117, 197, 240), 3},  {1, TSC_MODE_TEVC, 3, RGB(0, 0, 255), 2},
    };
    CTabCtrl* tabs = Sheet().GetTabControl();
    // Samples one point, 11 pixels right of and 9 below the tab's corner, where the square is
    // expected. Tab rectangle and device context both use client coordinates, so nothing needs
    // mapping.
    auto squarePixel = [&](int index) {
        RECT item;
        tabs->GetItemRect(index, &item);
        HDC dc = GetDC(tabs->m_hWnd);
        COLORREF pixel = GetPixel(dc, item.left + 11, item.top + 9);
        ReleaseDC(tabs->m_hWnd, dc);
        return pixel;
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Controller().SetMode(c.channel, c.mode)) << c.mode;
        ASSERT_TRUE(Sheet().SelectMode(c.channel, c.mode)) << c.mode;
        // The default flags invalidate and repaint at once, so the pixels read next are not those
        // of the previous case.
        tabs->RedrawWindow();
        Pump(60);
        EXPECT_EQ(squarePixel(c.squareTab), c.colour) << c.channel << ", " << c.mode;
        EXPECT_EQ(squarePixel(c.plainTab), none) << c.channel << ", " << c.mode;
    }
    // Channel colours of the texts.
    const COLORREF text[] = {RGB(0, 0, 128), RGB(0, 0, 128), RGB(0, 80, 0), RGB(0, 80, 0)};
    for (int index = 0; index < 4; ++index) {
        RECT item;
        tabs->GetItemRect(index, &item);
        HDC dc = GetDC(tabs->m_hWnd);
        int found = 0;
        // Starts 20 pixels in, past the point sampled for the square, and counts exact matches
        // only; smoothed edges of letters blend with the background and do not count.
        for (int y = item.top; y < item.bottom; ++y)
            for (int x = item.left + 20; x < item.right; ++x)
                found += GetPixel(dc, x, y) == text[index];
        ReleaseDC(tabs->m_hWnd, dc);
        EXPECT_GT(found, 5) << "tab " << index;
    }
}

// The main window rebuilds the sheet whenever the headstages change.
TEST_P(ModeSheet, RebuildsLeaveNoWindowsBehind)
{
    Open();
    ASSERT_TRUE(m_host->CreateSheet());
    Pump(50);
    int children = CountChildren(m_host->m_hWnd);
    int channel = App().GetActiveChannel(), mode = App().GetActiveMode();
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_TRUE(m_host->CreateSheet()) << cycle;
        // Even cycles show channel 0's DSEVC, odd ones channel 1's TEVC, so each rebuild follows a
        // sheet that was left on the other channel.
        ASSERT_TRUE(Sheet().SelectMode(cycle % 2, cycle % 2 ? TSC_MODE_TEVC : TSC_MODE_DSEVC)) << cycle;
        Pump(10);
    }
    // Cycle 19 leaves channel 1 and TEVC remembered. Putting the first pair back makes the last
    // sheet start as the counted one did, so the two window counts compare like with like.
    App().SetActiveChannel(channel);
    App().SetActiveMode(mode);
    ASSERT_TRUE(m_host->CreateSheet());
    Pump(50);
    EXPECT_EQ(CountChildren(m_host->m_hWnd), children);
    EXPECT_TRUE(Sheet().SelectMode(1, TSC_MODE_ICLAMP));
    EXPECT_EQ(Sheet().GetActiveIndex(), 2);
}

}  // namespace
