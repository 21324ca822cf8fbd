// The configuration dialog, driven from a thread timer inside its modal loop.
#include <windows.h>
#include <commctrl.h>
#include <string.h>

#include <algorithm>
#include <functional>

#include "ConfigureDialogProbe.h"
#include "DialbankHost.h"
#include "PanelUnderTest.h"
#include "TsHWControlPanel_UI.h"

namespace {

// Control ids of the indicators for knob index 2 and button index 0; the names count from one.
const int kKnob3Indicator = 1012;
const int kButton1Indicator = 1018;

// Check states set on indicators, recorded as they are sent, with their times.
struct CheckRecord {
    // The parent of the indicator, which tells apart the same control id on different pages.
    HWND page;
    int id;
    WPARAM state;
    LARGE_INTEGER time;
};
// Global because the hook procedure gets no context pointer. CheckRecorder empties it on
// construction.
std::vector<CheckRecord> g_checks;

// Sees messages sent to windows of this thread before their window procedures do. Posted messages
// do not pass here.
LRESULT CALLBACK RecordChecks(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* message = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && message->message == BM_SETCHECK) {
        CheckRecord record = {GetParent(message->hwnd), GetDlgCtrlID(message->hwnd), message->wParam, {}};
        QueryPerformanceCounter(&record.time);
        g_checks.push_back(record);
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

// Keeps the hook installed for its own lifetime. Tests declare it before the dialog opens, so it
// also records the states set while the dialog starts up; a test that does not want those clears
// g_checks itself.
class CheckRecorder {
public:
    CheckRecorder()
    {
        g_checks.clear();
        hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordChecks, NULL, GetCurrentThreadId());
    }
    ~CheckRecorder() { UnhookWindowsHookEx(hook); }
    // Picks out one indicator's records in the order they were sent, so index 0 is the earliest.
    std::vector<CheckRecord> Of(HWND page, int id) const
    {
        std::vector<CheckRecord> selected;
        for (const CheckRecord& r : g_checks) {
            if (r.page == page && r.id == id)
                selected.push_back(r);
        }
        return selected;
    }

private:
    HHOOK hook;
};

double Ms(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Multiplying by 1000.0 first makes this floating point, so parts of a millisecond survive:
    // 50000 ticks at 10 MHz give 5.0.
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

}  // namespace

class ConfigureDialbank : public DialbankTest {
protected:
    void SetUp() override
    {
        DialbankTest::SetUp();
        OpenHost();
    }
    // A copy by value, which stays as it was while the dialog changes the table.
    DialbankAssignments Snapshot() { return *host.GetCurrentTable(); }
    static bool Same(const DialbankAssignments& a, const DialbankAssignments& b)
    {
        // Compares the whole structure, including its window and panel fields and not just the
        // assignments.
        return memcmp(&a, &b, sizeof a) == 0;
    }
};

// Uses no fixture, so this host has neither a window nor an open panel. The script must never run.
TEST(ConfigureDialbankClosed, WithoutAnActivePanelShowsNothing)
{
    TestDialbank host;
    int error = 12345;
    bool shown = false;
    EXPECT_FALSE(Configure(host, [&](HWND dialog) { shown = true; }, &error));
    EXPECT_EQ(0, error);
    // Leaves time for a window that shows late, which FindDialog would then find.
    PumpFor(100);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(FindDialog() == NULL);
}

TEST_F(ConfigureDialbank, ShowsOneTabPerPageWithThatPagesVariablesAndTheCurrentSelections)
{
    int error = 12345;
    // Declared outside the script so that the last check can tell that the script really ran.
    std::vector<HWND> pages;
    EXPECT_TRUE(Configure(host, [&](HWND dialog) {
        EXPECT_EQ("Configure Dialbank", WindowText(dialog));
        EXPECT_EQ(std::vector<std::string>({"I-Clamp", "V-Clamp"}), TabTitles(dialog));
        pages = Pages(dialog);
        ASSERT_EQ(2u, pages.size());
        const std::string knobs0 = "Holding=201 Amplitude=202 Frequency=203 ";
        const std::string knobs1 = "Seal test=204 Test frequency=205 ";
        const std::string buttons0 = "Hold=112 Tune=113 Holding on=201 ";
        const std::string buttons1 = "Seal=114 DC restore=118 ";
        // Knob lists from 3 on and button lists from 2 on have no assignment on either page, so
        // the same unstarred text fits them all.
        for (int j = 3; j < 8; ++j) {
            EXPECT_EQ(knobs0, ListText(pages[0], kKnobLists[j])) << j;
            EXPECT_EQ(knobs1, ListText(pages[1], kKnobLists[j])) << j;
        }
        for (int j = 2; j < 8; ++j) {
            EXPECT_EQ(buttons0, ListText(pages[0], kButtonLists[j])) << j;
            EXPECT_EQ(buttons1, ListText(pages[1], kButtonLists[j])) << j;
        }
        // Current: page 0 knobs 201, 203, 999 (no such variable); buttons 113, 201.
        EXPECT_EQ("*Holding=201 Amplitude=202 Frequency=203 ", ListText(pages[0], kKnobLists[0]));
        EXPECT_EQ("Holding=201 Amplitude=202 *Frequency=203 ", ListText(pages[0], kKnobLists[1]));
        // Place 2 holds 999, which no line carries, so the list shows its three variables with
        // none selected.
        EXPECT_EQ(knobs0, ListText(pages[0], kKnobLists[2]));
        EXPECT_EQ("Hold=112 *Tune=113 Holding on=201 ", ListText(pages[0], kButtonLists[0]));
        EXPECT_EQ("Hold=112 Tune=113 *Holding on=201 ", ListText(pages[0], kButtonLists[1]));
        EXPECT_EQ("Seal test=204 *Test frequency=205 ", ListText(pages[1], kKnobLists[0]));
        EXPECT_EQ("Seal=114 *DC restore=118 ", ListText(pages[1], kButtonLists[0]));
        Press(dialog, IDCANCEL);
    }, &error));
    EXPECT_EQ(0, error);
    EXPECT_FALSE(pages.empty());
}

// Configure returns TRUE after Cancel as well as after OK, so its result says nothing about the
// choice. The test therefore looks at the table itself after both ways of closing.
TEST_F(ConfigureDialbank, OkWritesTheChangedListsAndCancelLeavesTheTable)
{
    host.GetCurrentTable()->pages[1].knob[3] = 777;   // no such variable: the list shows none
    DialbankAssignments before = {};
    ASSERT_TRUE(Configure(host, [&](HWND dialog) {
        // Taken while the dialog is up, so anything Configure writes to the table before showing
        // it does not count as a change.
        before = Snapshot();
        const std::vector<HWND> pages = Pages(dialog);
        ASSERT_EQ(2u, pages.size());
        Choose(pages[1], kKnobLists[1], 0);
        Choose(pages[0], kButtonLists[4], 1);
        Press(dialog, IDCANCEL);
    }, NULL));
    EXPECT_TRUE(Same(before, Snapshot()));

    ASSERT_TRUE(Configure(host, [&](HWND dialog) {
        const std::vector<HWND> pages = Pages(dialog);
        ASSERT_EQ(2u, pages.size());
        Choose(pages[1], kKnobLists[1], 0);
        Press(dialog, IDOK);
    }, NULL));
    const DialbankPage& page = host.GetCurrentTable()->pages[1];
    // This list was not touched, so OK writes back the 205 it already showed.
    EXPECT_EQ(205, page.knob[0]);
    EXPECT_EQ(204, page.knob[1]);
    // OK stores what the list shows and not what the table held: the unknown 777 gave no
    // selection, so it becomes -1.
    EXPECT_EQ(-1, page.knob[3]);   // left empty
    EXPECT_EQ(118, page.button[0]);
    EXPECT_EQ(204, host.GetKnobVariable(1, 1));
}

TEST_F(ConfigureDialbank, DefaultsFillEveryListOfEveryPageAndOnlyOkKeepsThem)
{
    const DialbankAssignments* defaults = host.GetDefaultTable();
    // Compares all 32 lists with the default table. Empty places count too: on page 0, button 1
    // currently shows 201 but is -1 in the defaults, so that list must lose its selection.
    auto showsDefaults = [&](const std::vector<HWND>& pages) {
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 8; ++j) {
                EXPECT_EQ(defaults->pages[i].knob[j], SelectedId(pages[i], kKnobLists[j])) << i << "," << j;
                EXPECT_EQ(defaults->pages[i].button[j], SelectedId(pages[i], kButtonLists[j])) << i << "," << j;
            }
        }
    };
    DialbankAssignments before = {};
    ASSERT_TRUE(Configure(host, [&](HWND dialog) {
        before = Snapshot();
        // Control id 3 is the defaults button. The click is handled before Press returns, so the
        // lists can be read at once.
        Press(dialog, 3);
        showsDefaults(Pages(dialog));
        Press(dialog, IDCANCEL);
    }, NULL));
    EXPECT_TRUE(Same(before, Snapshot()));

    ASSERT_TRUE(Configure(host, [&](HWND dialog) {
        Press(dialog, 3);
        Press(dialog, IDOK);
    }, NULL));
    for (int i = 0; i < 2; ++i) {
        // 32 bytes are the eight ints of one row.
        EXPECT_EQ(0, memcmp(defaults->pages[i].knob, host.GetCurrentTable()->pages[i].knob, 32)) << i;
        EXPECT_EQ(0, memcmp(defaults->pages[i].button, host.GetCurrentTable()->pages[i].button, 32)) << i;
    }
}

TEST_F(ConfigureDialbank, DefaultsDoNothingWhileThePanelIsLost)
{
    ASSERT_TRUE(Configure(host, [&](HWND dialog) {
        PanelUnderTest::Lose();
        // The script runs inside a timer callback, so it must pump messages itself while it waits
        // for the loss to be noticed.
        EXPECT_TRUE(PumpUntil([&] { return !host.IsActive(); }, 5000));
        const std::vector<HWND> pages = Pages(dialog);
        // Both first lists would change if the defaults were taken: from 201 to 202 on page 0 and
        // from 205 to 204 on page 1.
        const std::string before = ListText(pages[0], kKnobLists[0]) + ListText(pages[1], kKnobLists[0]);
        Press(dialog, 3);
        EXPECT_EQ(before, ListText(pages[0], kKnobLists[0]) + ListText(pages[1], kKnobLists[0]));
        Press(dialog, IDCANCEL);
    }, NULL));
}

// A knob turn is a passing event, so its indicator goes on and then off by itself. A button has a
// state, so its indicator stays on until the release arrives.
TEST_F(ConfigureDialbank, IndicatorsFlashForKnobsAndFollowTheButtons)
{
    CheckRecorder checks;
    ASSERT_TRUE(Configure(host, [&](HWND dialog) {
        const HWND page = Pages(dialog).at(0);
        g_checks.clear();   // the dialog's own start-up
        PanelUnderTest::Queue({KnobTurn(2, 1)});
        // Waits for two records, the check and the uncheck of one flash.
        ASSERT_TRUE(PumpUntil([&] { return checks.Of(page, kKnob3Indicator).size() >= 2; }, 3000));
        const std::vector<CheckRecord> flash = checks.Of(page, kKnob3Indicator);
        EXPECT_EQ((WPARAM)BST_CHECKED, flash[0].state);
        EXPECT_EQ((WPARAM)BST_UNCHECKED, flash[1].state);
        // A lower bound only: the flash must last long enough to be seen, and a slow machine may
        // stretch it.
        EXPECT_GE(Ms(flash[0].time, flash[1].time), 25.0);

        HWND indicator = GetDlgItem(page, kButton1Indicator);
        PanelUnderTest::Queue({ButtonState(0, 1)});
        ASSERT_TRUE(PumpUntil([&] { return SendMessageA(indicator, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 3000));
        // Long enough for a knob-like flash to have ended, so an indicator that is still checked
        // is following the button.
        PumpFor(300);
        EXPECT_EQ(BST_CHECKED, SendMessageA(indicator, BM_GETCHECK, 0, 0));
        PanelUnderTest::Queue({ButtonState(0, 0)});
        EXPECT_TRUE(PumpUntil([&] { return SendMessageA(indicator, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, 3000));

        g_checks.clear();
        // Index 9 lies outside the eight knobs and buttons, and the page must ignore it. Sent
        // messages are handled before the call returns, so the empty record can be checked without
        // waiting.
        SendMessageA(page, host.GetKnobMessage(), 9, 1);
        SendMessageA(page, host.GetButtonMessage(), 9, 1);
        EXPECT_TRUE(g_checks.empty());
        Press(dialog, IDCANCEL);
    }, NULL));
}

// Opens and closes the dialog once, then registers ten windows of its own. Had the closed pages
// kept their places as monitors, some of the ten could be left without the knob message.
TEST_F(ConfigureDialbank, ClosedPagesLeaveTheMonitorSlotsFree)
{
    ASSERT_TRUE(Configure(host, [&](HWND dialog) { Press(dialog, IDOK); }, NULL));
    HANDLE panel = host.GetCurrentTable()->panel;
    std::vector<HWND> monitors;
    for (int i = 0; i < 10; ++i) {
        monitors.push_back(windows.Create());
        TSHWCP_RegisterMonitor(panel, monitors.back(), 0);
    }
    PanelUnderTest::Queue({KnobTurn(4, 1)});
    // Counts messages to the ten monitors alone; the host's own window also gets the turn and is
    // left out.
    auto reached = [&] {
        size_t count = 0;
        for (const Received& r : windows.Log("Knobs"))
            count += std::count(monitors.begin(), monitors.end(), r.window);
        return count;
    };
    EXPECT_TRUE(PumpUntil([&] { return reached() == 10; }, 3000)) << reached();
    for (HWND w : monitors)
        DestroyWindow(w);
}

// Calls the library directly with a table whose panel is NULL. The lists must still fill and OK
// must still store choices, while knob turns leave the indicators alone.
TEST_F(ConfigureDialbank, WithoutAPanelInTheTableThePagesWatchNothing)
{
    CheckRecorder checks;
    DialbankAssignments* table = host.GetCurrentTable();
    // Filled in by hand here, because this test does not go through the host's Configure.
    table->window = window;
    table->panel = NULL;
    RunWithDialogScript([&] { TSHWCP_UI_Configure(&host, "Knob panel"); }, [&](HWND dialog) {
        const HWND page = Pages(dialog).at(0);
        EXPECT_EQ("*Holding=201 Amplitude=202 Frequency=203 ", ListText(page, kKnobLists[0]));
        PanelUnderTest::Queue({KnobTurn(2, 1)});
        // The host's window still hears from the open panel. Its log entry proves the turn was
        // delivered, so an indicator that stays dark is not just early.
        ASSERT_TRUE(PumpUntil([&] { return !windows.Log("Knobs").empty(); }, 3000));
        PumpFor(100);
        for (const CheckRecord& r : checks.Of(page, kKnob3Indicator))
            EXPECT_EQ((WPARAM)BST_UNCHECKED, r.state);   // the dialog's own start-up only
        Choose(page, kKnobLists[0], 1);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(202, table->pages[0].knob[0]);
}
