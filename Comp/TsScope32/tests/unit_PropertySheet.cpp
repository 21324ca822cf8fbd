// The "Window Properties" sheet and its pages, driven inside the sheet's modal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/ScopeDialogIds.h"
#include "DialogScript.h"
#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

namespace {

// The sheet's page window now: the child dialog of the tab control that is shown (the sheet
// itself may not be visible yet when it is activated).
HWND CurrentPage(HWND sheet)
{
    // The pages are searched for among the children of the tab control, so a lookup on the sheet
    // itself would not find them.
    HWND tab = GetDlgItem(sheet, IDC_SHEET_TAB);
    // The style bit is read because IsWindowVisible also asks that every parent be visible, and
    // would report a shown page as hidden until the sheet appears.
    for (HWND child = GetWindow(tab, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE)
            return child;
    // With no page shown the callers pass NULL on to GetDlgItem, which finds no control, so the
    // test fails in its checks.
    return NULL;
}

// The index counts from 0, while the tab given to SCOPE_PropertiesDialog and returned by
// SCOPE_GetPropTab counts from 1: index 1 here is tab 2 there.
int CurrentTab(HWND sheet)
{
    return (int)SendMessageA(GetDlgItem(sheet, IDC_SHEET_TAB), TCM_GETCURSEL, 0, 0);
}

// What a click on a tab does.
void ClickTab(HWND sheet, int index)
{
    // TCM_SETCURSEL changes the selection without notifying the parent, so both notifications of a
    // real click are sent by hand around it.
    HWND tab = GetDlgItem(sheet, IDC_SHEET_TAB);
    NMHDR header = {tab, IDC_SHEET_TAB, (UINT)TCN_SELCHANGING};
    // A nonzero answer to TCN_SELCHANGING forbids the change, so the selection stays and no
    // TCN_SELCHANGE follows.
    if (SendMessageA(sheet, WM_NOTIFY, IDC_SHEET_TAB, (LPARAM)&header))
        return;
    // The selection must move before TCN_SELCHANGE is sent, because a handler that asks the
    // control for its current tab has to get the new one.
    SendMessageA(tab, TCM_SETCURSEL, index, 0);
    header.code = (UINT)TCN_SELCHANGE;
    SendMessageA(sheet, WM_NOTIFY, IDC_SHEET_TAB, (LPARAM)&header);
}

// A click on a page's check or radio button, as the user's click reports it.
void ClickItem(HWND sheet, int id)
{
    // BM_CLICK goes through the button itself, so an automatic check or radio button changes its
    // state and then sends BN_CLICKED to the page.
    SendMessageA(GetDlgItem(CurrentPage(sheet), id), BM_CLICK, 0, 0);
}

// Each test gets its own scope with three traces and a timebase of 0.1 ms per sample, in
// continuous mode unless the constructor is told otherwise. Steps run while the sheet is open, so
// tests mostly store what they see in locals and check it after Open returns.
class ScopeSheet : public ::testing::Test {
protected:
    // A NULL mode pointer makes the scope continuous; a pointer to sweepMode makes it a sweep
    // scope.
    explicit ScopeSheet(bool sweep = false) : host(CScopeHost::Made::CreateScope, sweep ? &sweepMode : NULL) {}

    // A failed ASSERT here keeps the test body from running, so the tests can rely on the traces
    // and the timebase being set.
    void SetUp() override
    {
        std::vector<SCOPE_Trace> traces = MakeTraces(3);
        ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
        // The 0.1 is in milliseconds per sample. The X axis tests derive their figures from it: 2
        // s / 0.1 ms = 20000 samples.
        const SCOPE_Timebase timebase = {0.1, 1000};
        ASSERT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
        // Setting up may notify the host too; dropping that here lets a test take everything
        // recorded later as the work of the sheet.
        host.ClearNotifications();
    }

    // Opens the sheet on a tab counted from 1, or on the remembered tab for 0, and returns when it
    // has closed. The steps are used in order, one for each dialog that comes up: a message box
    // takes the second step, and the sheet that is active again behind it takes the third.
    DialogRun Open(int tab, std::vector<DialogStep> steps)
    {
        return RunDialogScript([&] { return SCOPE_PropertiesDialog(scope, tab); }, std::move(steps));
    }

    // Members are initialized in the order they are declared. This one must stand before host,
    // which is given its address, and host must stand before scope, which is read from it.
    int sweepMode = 1;
    CScopeHost host;
    HWND scope = host.Scope();
};

// TEST_F constructs its fixture without arguments, so sweep mode needs a class of its own.
class SweepScopeSheet : public ScopeSheet {
protected:
    SweepScopeSheet() : ScopeSheet(true) {}
};

// A refusal returns -1 without opening a dialog, which is why no steps are passed.
TEST_F(ScopeSheet, RefusedWithoutPropertiesOrTraces)
{
    SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_NO_PROPERTIES);
    EXPECT_EQ(-1, Open(1, {}).result);
    // The flag was just set, so XOR clears it again and leaves the lack of traces as the only
    // reason for the second refusal.
    SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_NO_PROPERTIES);
    SCOPE_Trace none = {};
    SCOPE_SetTraces(scope, &none, 0);
    const DialogRun run = Open(1, {});
    EXPECT_EQ(-1, run.result);
    // A caption is recorded for each dialog that appears, so an empty list shows that none did.
    EXPECT_TRUE(run.captions.empty());
}

// The remembered tab is taken on Cancel as well as on OK, since it belongs to the sheet and not to
// the settings being edited.
TEST_F(ScopeSheet, TabZeroOpensTheTabLastClosedOn)
{
    int opened = -1;
    DialogRun run = Open(0, {[&](HWND sheet) {
        opened = CurrentTab(sheet);
        ClickTab(sheet, 1);
        PressButton(sheet, IDCANCEL);
    }});
    EXPECT_EQ(IDCANCEL, run.result);
    EXPECT_EQ("Window Properties", run.captions.at(0));
    EXPECT_EQ(0, opened);
    // The stored tab counts from 1, so the page at index 1 is kept as 2, and the next opening with
    // 0 selects index 1 again.
    EXPECT_EQ(2, SCOPE_GetPropTab(scope));
    Open(0, {[&](HWND sheet) {
        opened = CurrentTab(sheet);
        PressButton(sheet, IDCANCEL);
    }});
    EXPECT_EQ(1, opened);
}

TEST_F(SweepScopeSheet, TabTwoInSweepModeOpensTheSweepXAxisPage)
{
    bool sweepPage = false;
    Open(2, {[&](HWND sheet) {
        // The sweep form of the page is told by a control that must be found on it. GetDlgItem
        // looks only at direct children, so the page is asked and not the sheet.
        sweepPage = GetDlgItem(CurrentPage(sheet), IDC_X_SWEEP_TEXT) != NULL;
        PressButton(sheet, IDCANCEL);
    }});
    EXPECT_TRUE(sweepPage);
}

// The edits cover two pages with a tab change between them, so leaving a page must not write its
// values either.
TEST_F(ScopeSheet, CancelWritesNothing)
{
    const UINT flags = SCOPE_GetFlags(scope);
    const int erase = SCOPE_GetEraseStrategy(scope);
    const DialogRun run = Open(1, {[&](HWND sheet) {
        ClickItem(sheet, IDC_GEN_CLIP);
        ClickItem(sheet, IDC_GEN_ERASE_FIRST);
        ClickTab(sheet, 1);
        SetDlgItemTextA(CurrentPage(sheet), IDC_X_RIGHT, "7");
        PressButton(sheet, IDCANCEL);
    }});
    EXPECT_EQ(IDCANCEL, run.result);
    EXPECT_EQ(flags, SCOPE_GetFlags(scope));
    EXPECT_EQ(erase, SCOPE_GetEraseStrategy(scope));
    // This holds only because SetUp emptied the list; a single notification caused by opening,
    // editing or cancelling fails the test.
    EXPECT_TRUE(host.Notifications().empty());
}

// One check button and the flag it controls. The sweep member asks for a sweep scope, needed for
// the horizontal scroll bar and Persistent checks, which are disabled in continuous mode.
struct CheckCase {
    int id;
    UINT bit;
    bool sweep;
};

// Clicking a check and OK changes exactly its bit; a second round changes it back.
const CheckCase kChecks[] = {
    {IDC_GEN_HSCROLL, SCOPE_FLAG_NO_HSCROLL, true},
    {IDC_GEN_VSCROLL, SCOPE_FLAG_NO_VSCROLL, false},
    {IDC_GEN_NAME_UNITS, SCOPE_FLAG_NO_NAME_UNITS, false},
    {IDC_GEN_XAXIS, SCOPE_FLAG_NO_XAXIS, false},
    {IDC_GEN_YAXIS, SCOPE_FLAG_NO_YAXIS, false},
    {IDC_GEN_HGRID, SCOPE_FLAG_NO_HGRID, false},
    {IDC_GEN_VGRID, SCOPE_FLAG_NO_VGRID, false},
    {IDC_GEN_AVERAGE, SCOPE_FLAG_NO_AVERAGE, false},
    {IDC_GEN_OVERLAP, SCOPE_FLAG_OVERLAP, false},
    {IDC_GEN_CLIP, SCOPE_FLAG_CLIP, false},
    {IDC_GEN_FULL_SCREEN, SCOPE_FLAG_FULL_SCREEN_UPDATE, false},
    {IDC_GEN_ROLLING, SCOPE_FLAG_ROLLING, false},
    {IDC_GEN_PERSISTENT, SCOPE_FLAG_PERSISTENT, true},
    {IDC_GEN_PRINT_FILLED, SCOPE_FLAG_PRINT_WHEN_FILLED, false},
    {IDC_GEN_REDRAW_ACQ, SCOPE_FLAG_NO_REDRAW_DURING_ACQ, false},
};

// Every case builds its own host, because the mode is fixed at creation and flags left by one case
// must not reach the next.
TEST(ScopeSheetGeneral, EveryCheckRoundTripsItsFlag)
{
    for (const CheckCase& c : kChecks) {
        int sweep = 1;
        CScopeHost host(CScopeHost::Made::CreateScope, c.sweep ? &sweep : NULL);
        HWND scope = host.Scope();
        const SCOPE_Trace trace = MakeTrace("a");
        ASSERT_TRUE(SCOPE_SetTraces(scope, &trace, 1));
        // The second round starts from the flags the first one left, so each check is tried in
        // both directions.
        for (int round = 0; round < 2; ++round) {
            const UINT before = SCOPE_GetFlags(scope);
            const DialogRun run = RunDialogScript([&] { return SCOPE_PropertiesDialog(scope, 1); },
                                                  {[&](HWND sheet) {
                                                      ClickItem(sheet, c.id);
                                                      PressButton(sheet, IDOK);
                                                  }});
            EXPECT_EQ(IDOK, run.result) << c.id;
            // XOR leaves just the bits that differ. Equality with the one bit therefore shows that
            // it changed and that no other flag did, whether the check sets or clears it.
            EXPECT_EQ(c.bit, SCOPE_GetFlags(scope) ^ before) << c.id << " round " << round;
        }
    }
}

// The buttons do not stand in the order of the strategy numbers: the second button gives strategy
// 3 and the fourth gives 1. Their control ids must be consecutive, as they are counted up from
// IDC_GEN_ERASE_FIRST.
TEST_F(ScopeSheet, EraseButtonsMapToStrategies)
{
    const int strategies[] = {0, 3, 2, 1};
    for (int button = 0; button < 4; ++button) {
        Open(1, {[&](HWND sheet) {
            ClickItem(sheet, IDC_GEN_ERASE_FIRST + button);
            PressButton(sheet, IDOK);
        }});
        EXPECT_EQ(strategies[button], SCOPE_GetEraseStrategy(scope)) << button;
        // And the strategy shows on its button again.
        bool checked = false;
        // The sheet is opened afresh to show that the button is set from the stored strategy, and
        // cancelled so that reading it writes nothing.
        Open(1, {[&](HWND sheet) {
            checked = IsDlgButtonChecked(CurrentPage(sheet), IDC_GEN_ERASE_FIRST + button) == BST_CHECKED;
            PressButton(sheet, IDCANCEL);
        }});
        EXPECT_TRUE(checked) << button;
    }
}

// The scope is continuous here, so the horizontal scroll bar and Persistent checks are expected
// disabled while Rolling stays available.
TEST_F(ScopeSheet, EnablingFollowsModeFlagsAndAutozero)
{
    // The controls exist only while the sheet is open, so their state is copied out by the step
    // and checked afterwards.
    struct Seen {
        BOOL hscrollEnabled, hscrollChecked, persistentEnabled, rollingEnabled, autozeroEnabled, printVisible,
            eraseEnabled;
    } seen = {};
    // The first flag is there for the print check, expected hidden, and Rolling for the erase
    // buttons, expected disabled while it is on.
    SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_HIDE_PRINT_OPTION | SCOPE_FLAG_ROLLING);
    Open(1, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        // The values are matched to the fields by position, so this list and the members of Seen
        // must keep the same order.
        seen = {IsWindowEnabled(GetDlgItem(page, IDC_GEN_HSCROLL)),
                IsDlgButtonChecked(page, IDC_GEN_HSCROLL) == BST_CHECKED,
                IsWindowEnabled(GetDlgItem(page, IDC_GEN_PERSISTENT)),
                IsWindowEnabled(GetDlgItem(page, IDC_GEN_ROLLING)),
                IsWindowEnabled(GetDlgItem(page, IDC_GEN_AUTOZERO)),
                (GetWindowLongA(GetDlgItem(page, IDC_GEN_PRINT_FILLED), GWL_STYLE) & WS_VISIBLE) != 0,
                IsWindowEnabled(GetDlgItem(page, IDC_GEN_ERASE_FIRST))};
        PressButton(sheet, IDCANCEL);
    }});
    EXPECT_FALSE(seen.hscrollEnabled);
    EXPECT_FALSE(seen.hscrollChecked);
    EXPECT_FALSE(seen.persistentEnabled);
    EXPECT_TRUE(seen.rollingEnabled);
    // Autozero is compared with what the scope itself reports, so the test does not depend on
    // whether this scope allows it.
    EXPECT_EQ(SCOPE_IsAutoZeroAllowed(scope), seen.autozeroEnabled);
    EXPECT_FALSE(seen.printVisible);
    EXPECT_FALSE(seen.eraseEnabled);
}

// Mended: the disabled, unchecked scroll bar check of continuous mode no longer sets its flag.
TEST_F(ScopeSheet, ContinuousClicksLeaveTheHorizontalScrollBarFlag)
{
    // Both starting values are tried, because a flag that is wrongly set shows only from 0 and one
    // that is wrongly cleared only from the set bit.
    for (UINT start : {0u, (UINT)SCOPE_FLAG_NO_HSCROLL}) {
        SCOPE_SetFlags(scope, start ? SCOPE_OP_OR : SCOPE_OP_ANDNOT, SCOPE_FLAG_NO_HSCROLL);
        Open(1, {[&](HWND sheet) {
            // Another check is changed so that OK has something to apply while the horizontal
            // scroll bar check is left alone.
            ClickItem(sheet, IDC_GEN_CLIP);
            PressButton(sheet, IDOK);
        }});
        EXPECT_EQ(start, SCOPE_GetFlags(scope) & SCOPE_FLAG_NO_HSCROLL);
        EXPECT_TRUE(SCOPE_GetFlags(scope) & SCOPE_FLAG_CLIP);
        // The click toggles Clip, so it must be off again before the next pass; otherwise that
        // pass would clear it and the check above would fail.
        SCOPE_SetFlags(scope, SCOPE_OP_ANDNOT, SCOPE_FLAG_CLIP);
    }
}

TEST_F(ScopeSheet, HelpAsksForThePagesTopic)
{
    host.SetHelpAvailable(true);
    Open(1, {[&](HWND sheet) {
        // The Help button belongs to the sheet and not to a page, so the same handle serves both
        // requests and only the current tab changes the topic, from 10 to 11.
        HWND help = GetDlgItem(sheet, IDC_SCOPE_HELP);
        SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDC_SCOPE_HELP, BN_CLICKED), (LPARAM)help);
        ClickTab(sheet, 1);
        SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDC_SCOPE_HELP, BN_CLICKED), (LPARAM)help);
        PressButton(sheet, IDCANCEL);
    }});
    ASSERT_EQ(2u, host.HelpRequests().size());
    EXPECT_EQ("TSSCOPE32", host.HelpRequests()[0].file);
    EXPECT_EQ(10, host.HelpRequests()[0].topic);
    EXPECT_EQ(11, host.HelpRequests()[1].topic);
}

// At 0.1 ms per sample 0.01 s is sample 100 and 0.03 s is sample 300, which makes a span of 200
// samples.
TEST_F(SweepScopeSheet, XAxisInSecondsShowsSamplesAndAppliesWholeSequences)
{
    ASSERT_TRUE(SCOPE_SetXAxisUnits(scope, "s"));
    std::string span, first, last;
    const DialogRun run = Open(2, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        SetDlgItemTextA(page, IDC_X_LEFT, "0.01");
        SetDlgItemTextA(page, IDC_X_RIGHT, "0.03");
        // No messages are pumped between setting the limits and reading these texts, so the page
        // must update them while it handles the change of the edit box.
        span = ItemText(page, IDC_X_SPAN_TEXT);
        first = ItemText(page, IDC_X_FIRST_SAMPLE);
        last = ItemText(page, IDC_X_LAST_SAMPLE);
        PressButton(sheet, IDOK);
    }});
    EXPECT_EQ(IDOK, run.result);
    EXPECT_EQ("Span is 0.02 s = 200 samples per signal.", span);
    EXPECT_EQ("= sample 100.", first);
    EXPECT_EQ("= sample 300.", last);
    float xMin = 0, xMax = 0;
    SCOPE_GetDisplayLimits(scope, &xMin, &xMax);
    // The display limits are kept as sequence numbers, whatever unit the page shows.
    EXPECT_EQ(100.0f, xMin);
    EXPECT_EQ(300.0f, xMax);
}

TEST_F(ScopeSheet, XAxisSpanOfTwoSecondsIsTwentyThousandSamples)
{
    ASSERT_TRUE(SCOPE_SetXAxisUnits(scope, "s"));
    std::string span;
    Open(2, {[&](HWND sheet) {
        // In continuous mode this one box gives the whole span: 2 s / 0.0001 s = 20000 samples.
        SetDlgItemTextA(CurrentPage(sheet), IDC_X_RIGHT, "2");
        span = ItemText(CurrentPage(sheet), IDC_X_SPAN_TEXT);
        PressButton(sheet, IDCANCEL);
    }});
    EXPECT_EQ("= 20000 samples per signal.", span);
}

// Mended: 0.7 ms at 0.1 ms per sequence is sequence 7, not 6.
TEST_F(SweepScopeSheet, XAxisInMillisecondsTakesNearWholeSequences)
{
    // In double arithmetic 0.7 / 0.1 comes out just below 7 and 2.3 / 0.1 just below 23, so
    // cutting off the fraction would give 6 and 22. A quotient this near a whole number has to be
    // taken as that number.
    ASSERT_TRUE(SCOPE_SetXAxisUnits(scope, "ms"));
    Open(2, {[&](HWND sheet) {
        SetDlgItemTextA(CurrentPage(sheet), IDC_X_LEFT, "0.7");
        SetDlgItemTextA(CurrentPage(sheet), IDC_X_RIGHT, "2.3");
        PressButton(sheet, IDOK);
    }});
    float xMin = 0, xMax = 0;
    SCOPE_GetDisplayLimits(scope, &xMin, &xMax);
    EXPECT_EQ(7.0f, xMin);
    EXPECT_EQ(23.0f, xMax);
}

// Equal limits count as out of order too: the right one must be greater than the left.
TEST_F(SweepScopeSheet, XAxisLimitsOutOfOrderAreRefusedAndTheSheetStays)
{
    ASSERT_TRUE(SCOPE_SetXAxisUnits(scope, "s"));
    float xMin = 0, xMax = 0;
    SCOPE_GetDisplayLimits(scope, &xMin, &xMax);
    int focused = 0;
    // The first step causes the error box, the second closes it, and the third finds the sheet
    // still open, which is why three captions are expected.
    const DialogRun run = Open(2, {[&](HWND sheet) {
                                       SetDlgItemTextA(CurrentPage(sheet), IDC_X_LEFT, "0.05");
                                       SetDlgItemTextA(CurrentPage(sheet), IDC_X_RIGHT, "0.05");
                                       PressButton(sheet, IDOK);
                                   },
                                   [&](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); },
                                   [&](HWND sheet) {
                                       // The focus may be moved by messages still in the queue, so
                                       // they are handled before it is read.
                                       PumpMessages();
                                       focused = GetDlgCtrlID(GetFocus());
                                       PressButton(sheet, IDCANCEL);
                                   }});
    ASSERT_EQ(3u, run.captions.size());
    EXPECT_EQ("Error", run.captions[1]);
    EXPECT_EQ("Window Properties", run.captions[2]);
    // The focus goes to the right limit, ready for a new value.
    EXPECT_EQ(IDC_X_RIGHT, focused);
    EXPECT_EQ(IDCANCEL, run.result);
    float after = 0, afterMax = 0;
    SCOPE_GetDisplayLimits(scope, &after, &afterMax);
    // A refused OK must leave both limits as they were before the sheet opened.
    EXPECT_EQ(xMin, after);
    EXPECT_EQ(xMax, afterMax);
}

// The order at the end matters to a host that reacts to each notification: the layout comes first,
// then the active trace, then the scale. Earlier notifications are allowed and not compared.
TEST_F(ScopeSheet, ApplyEndsWithFlagsTracesActiveTraceAndOneScaleNotification)
{
    Open(1, {[&](HWND sheet) {
        ClickItem(sheet, IDC_GEN_CLIP);
        PressButton(sheet, IDOK);
    }});
    std::vector<int> codes;
    for (const ScopeNotification& n : host.Notifications())
        codes.push_back(n.code);
    // At least three codes are needed before the tail is cut, as codes.end() - 3 would otherwise
    // point before the start.
    ASSERT_GE(codes.size(), 3u);
    const std::vector<int> tail(codes.end() - 3, codes.end());
    EXPECT_EQ((std::vector<int>{SCOPE_NOTIFY_LAYOUT_CHANGED, SCOPE_NOTIFY_ACTIVE_TRACE, SCOPE_NOTIFY_SCALE_CHANGED}),
              tail);
    // The count covers the whole run, so a second scale notification before the tail fails as
    // well.
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_SCALE_CHANGED));
}

// Mended: the sheet holds every trace, however many.
TEST_F(ScopeSheet, EightyTracesSurviveOk)
{
    std::vector<SCOPE_Trace> traces(80, MakeTrace("t"));
    // The copies are alike, so each gets its own position and an equal share of the height to form
    // a proper layout.
    for (int i = 0; i < 80; ++i) {
        traces[(size_t)i].position = i;
        traces[(size_t)i].heightShare = 1.0f;
    }
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 80));
    Open(1, {[&](HWND sheet) {
        ClickItem(sheet, IDC_GEN_CLIP);
        PressButton(sheet, IDOK);
    }});
    // OK hands the traces of the sheet back to the scope, so one dropped while the sheet held them
    // would be missing from this count.
    EXPECT_EQ(80, SCOPE_GetNumTraces(scope));
}

// A combo's line picked as the user picks it.
void PickLine(HWND page, int id, int line)
{
    // CB_SETCURSEL does not send CBN_SELCHANGE, so without the message below the page would not
    // learn of the new line.
    HWND combo = GetDlgItem(page, id);
    SendMessageA(combo, CB_SETCURSEL, line, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

// The two limits are typed as text, as a user would enter them, and accepted tells whether OK
// should close the sheet.
struct SpanCase {
    const char* top;
    const char* bottom;
    bool accepted;
};

// Full scale is -10..10: a span may exceed 20 by a factor 1.0001.
TEST_F(ScopeSheet, SignalsSpanBeyondFullScaleIsRefused)
{
    // The widest span allowed is 20 * 1.0001 = 20.002. The first case spans 20.004 and is refused;
    // the second spans exactly 20.002 and is accepted. The refused case must come first, since the
    // accepted one changes the limits that the yMax check below expects to be 10.
    const SpanCase cases[] = {{"10.002", "-10.002", false}, {"10.001", "-10.001", true}};
    for (const SpanCase& c : cases) {
        // All three steps are given in both cases. An accepted span closes the sheet in the first,
        // leaving the other two unused and a single caption.
        const DialogRun run = Open(3, {[&](HWND sheet) {
                                           SetDlgItemTextA(CurrentPage(sheet), IDC_SIG_TOP, c.top);
                                           SetDlgItemTextA(CurrentPage(sheet), IDC_SIG_BOTTOM, c.bottom);
                                           PressButton(sheet, IDOK);
                                       },
                                       [&](HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); },
                                       [&](HWND sheet) { PressButton(sheet, IDCANCEL); }});
        EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, run.result) << c.top;
        EXPECT_EQ(c.accepted ? 1u : 3u, run.captions.size()) << c.top;
        if (!c.accepted)
            EXPECT_EQ("Error", run.captions.at(1));
        SCOPE_Trace t = {};
        ASSERT_TRUE(SCOPE_GetTraces(scope, &t, 0, 1));
        if (!c.accepted)
            EXPECT_EQ(10.0f, t.yMax);
    }
}

// Dots, line width and colour reach all three traces, while the new top limit stays with the trace
// the page was showing, the first one.
TEST_F(ScopeSheet, SignalsApplyToAllCopiesTheLookButNotTheLimits)
{
    Open(3, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        ClickItem(sheet, IDC_SIG_DOTS);
        SetDlgItemTextA(page, IDC_SIG_WIDTH, "3");
        PickLine(page, IDC_SIG_COLOR, 2);   // green
        SetDlgItemTextA(page, IDC_SIG_TOP, "5");
        ClickItem(sheet, IDC_SIG_APPLY_ALL);
        PressButton(sheet, IDOK);
    }});
    std::vector<SCOPE_Trace> traces(3);
    ASSERT_TRUE(SCOPE_GetTraces(scope, traces.data(), 0, 3));
    for (size_t i = 0; i < traces.size(); ++i) {
        EXPECT_TRUE(traces[i].drawDots) << i;
        EXPECT_EQ(3u, traces[i].lineWidth) << i;
        EXPECT_EQ(RGB(0, 128, 0), traces[i].color) << i;
        EXPECT_EQ(i == 0 ? 5.0f : 10.0f, traces[i].yMax) << i;
    }
    // The Apply to All check is itself remembered as a flag of the scope.
    EXPECT_TRUE(SCOPE_GetFlags(scope) & SCOPE_FLAG_APPLY_TO_ALL);
}

TEST_F(ScopeSheet, SignalsListsTracesWithoutBitTwoAndKeepsAnUnlistedColour)
{
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    traces[1].flags = SCOPE_TRACE_KEEP_ON_MAXIMIZE;
    // This colour is not among the lines of the combo, so the page has no line to show for it and
    // must not put a listed colour in its place on OK.
    traces[0].color = RGB(1, 2, 3);
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
    std::vector<std::string> names;
    Open(3, {[&](HWND sheet) {
        HWND combo = GetDlgItem(CurrentPage(sheet), IDC_SIG_TRACE);
        for (int i = 0; i < (int)SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
            char name[64] = "";
            // CB_GETLBTEXT takes no buffer size, so name must have room for the longest trace name
            // and its ending zero.
            SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)name);
            names.push_back(name);
        }
        // A change to the same trace makes OK write it back, which is when its colour could be
        // lost.
        ClickItem(sheet, IDC_SIG_DOTS);
        PressButton(sheet, IDOK);
    }});
    EXPECT_EQ((std::vector<std::string>{"t0", "t2"}), names);
    SCOPE_Trace t = {};
    ASSERT_TRUE(SCOPE_GetTraces(scope, &t, 0, 1));
    EXPECT_TRUE(t.drawDots);
    EXPECT_EQ(RGB(1, 2, 3), t.color);
}

TEST_F(ScopeSheet, SignalsPageTraceBecomesActive)
{
    Open(3, {[&](HWND sheet) {
        PickLine(CurrentPage(sheet), IDC_SIG_TRACE, 2);
        PressButton(sheet, IDOK);
    }});
    EXPECT_EQ(2, SCOPE_GetActiveTrace(scope));
    ASSERT_GE(host.Count(SCOPE_NOTIFY_ACTIVE_TRACE), 1);
}

}  // namespace

namespace {

// The sheet opened from inside a call on the display (as its double click opens it) replaces
// the object when Persistent is toggled; the call's object lives until the call returns.
TEST(ScopeReplacementSheet, TogglingPersistentReplacesTheObjectUnderTheCaller)
{
    // Sweep mode is needed because the Persistent check is disabled in continuous mode.
    int sweep = 1;
    CScopeHost host(CScopeHost::Made::CreateScope, &sweep);
    HWND scope = host.Scope();
    const SCOPE_Trace trace = MakeTrace("a");
    ASSERT_TRUE(SCOPE_SetTraces(scope, &trace, 1));
    CScopeDisplay* before = DisplayOf(scope);
    int result = 0;
    // The outer call keeps its entry on the display for as long as the sheet runs inside it, so
    // the replacement happens while the old object is still in use.
    ScopeCall(scope, 0, [&](CScopeEntry& entry) {
        result = RunDialogScript([&] { return SCOPE_PropertiesDialog(scope, 1); },
                                 {[&](HWND sheet) {
                                     ClickItem(sheet, IDC_GEN_PERSISTENT);
                                     PressButton(sheet, IDOK);
                                 }})
                     .result;
        // The caller's object is retired, not freed, while its call runs.
        EXPECT_EQ(DisplayClass::Sweep, before->Class());
        // The old object is still alive, so its address cannot have been used again, and a
        // different pointer proves that there is a new object.
        EXPECT_NE(before, entry.Display());
        return 0;
    });
    EXPECT_EQ(IDOK, result);
    // Once the call has returned, before may point to a freed object, so the display is asked for
    // again and the old pointer is not used.
    ASSERT_TRUE(DisplayOf(scope) != NULL);
    EXPECT_EQ(DisplayClass::PersistentSweep, DisplayOf(scope)->Class());
    EXPECT_TRUE(SCOPE_GetFlags(scope) & SCOPE_FLAG_PERSISTENT);
    // The new object must take over the traces along with the flags.
    EXPECT_EQ(1, SCOPE_GetNumTraces(scope));
}

}  // namespace

namespace {

TEST_F(ScopeSheet, CursorsPairLoadsAndApplyToAllMakesEveryCursorAlike)
{
    SCOPE_Cursor cursors[SCOPE_CURSOR_COUNT] = {};
    // All cursors are read first, so writing the whole array back changes only the two that are
    // edited.
    ASSERT_TRUE(SCOPE_GetCursorProperties(scope, cursors, 0, SCOPE_CURSOR_COUNT));
    cursors[4].color = cursors[5].color = RGB(0, 0, 128);
    cursors[4].visible = cursors[5].visible = 1;
    cursors[4].locked = cursors[5].locked = 1;
    ASSERT_TRUE(SCOPE_SetCursorProperties(scope, cursors, 0, SCOPE_CURSOR_COUNT));
    // Setting the cursors may notify as well, so the list is emptied again to leave the count
    // below to the sheet.
    host.ClearNotifications();
    BOOL visible = FALSE, locked = FALSE;
    int colorLine = -1;
    const DialogRun run = Open(6, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        PickLine(page, IDC_CUR_PAIR, 2);
        visible = IsDlgButtonChecked(page, IDC_CUR_VISIBLE);
        locked = IsDlgButtonChecked(page, IDC_CUR_LOCK);
        colorLine = (int)SendDlgItemMessageA(page, IDC_CUR_COLOR, CB_GETCURSEL, 0, 0);
        ClickItem(sheet, IDC_CUR_APPLY_ALL);
        PressButton(sheet, IDOK);
    }});
    EXPECT_EQ(IDOK, run.result);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(locked);
    EXPECT_EQ(4, colorLine);   // navy
    ASSERT_TRUE(SCOPE_GetCursorProperties(scope, cursors, 0, SCOPE_CURSOR_COUNT));
    for (int i = 0; i < SCOPE_CURSOR_COUNT; ++i) {
        EXPECT_EQ(RGB(0, 0, 128), cursors[i].color) << i;
        EXPECT_EQ(1, cursors[i].visible) << i;
        EXPECT_EQ(1, cursors[i].locked) << i;
    }
    EXPECT_GE(host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED), 1);
    EXPECT_EQ(6, SCOPE_GetPropTab(scope));
}

}  // namespace

namespace {

// A list box's line picked as the user picks it.
void PickListLine(HWND page, int id, int line)
{
    // Like the combo, a list box sends no notification for a selection set by message, so
    // LBN_SELCHANGE is sent by hand.
    HWND list = GetDlgItem(page, id);
    SendMessageA(list, LB_SETCURSEL, line, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)list);
}

// One of the eleven colours is changed on the page; the other ten and the font must come through
// OK unchanged.
TEST_F(ScopeSheet, ColorsAndTheFontReadBackAfterOk)
{
    LOGFONTA font = {};
    ASSERT_TRUE(SCOPE_GetFont(scope, &font));
    // A negative height asks for a character height instead of a cell height, so the sign has to
    // survive the round trip too.
    font.lfHeight = -17;
    font.lfItalic = TRUE;
    ASSERT_TRUE(SCOPE_SetFont(scope, &font, FALSE));
    // The font is read back so that the comparison at the end is with what the scope stored.
    ASSERT_TRUE(SCOPE_GetFont(scope, &font));
    // This differs from the black picked on the page, so the change made by the sheet can be seen.
    ASSERT_TRUE(SCOPE_SetColor(scope, 3, RGB(255, 255, 0)));
    COLORREF colors[11];
    for (UINT i = 0; i < 11; ++i)
        colors[i] = SCOPE_GetColor(scope, i);
    int lines = 0;
    COLORREF shown = CLR_INVALID;
    Open(5, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        lines = (int)SendDlgItemMessageA(page, IDC_CF_LIST, LB_GETCOUNT, 0, 0);
        // The list line must be picked before the colour, since the combo applies to the item
        // selected in the list.
        PickListLine(page, IDC_CF_LIST, 3);
        PickLine(page, IDC_CF_COLOR, 0);
        shown = (COLORREF)SendDlgItemMessageA(page, IDC_CF_COLOR, CB_GETCURSEL, 0, 0);
        PressButton(sheet, IDOK);
    }});
    EXPECT_EQ(11, lines);
    EXPECT_EQ(0u, shown);
    colors[3] = RGB(0, 0, 0);   // the combo's first line
    for (UINT i = 0; i < 11; ++i)
        EXPECT_EQ(colors[i], SCOPE_GetColor(scope, i)) << i;
    LOGFONTA after = {};
    ASSERT_TRUE(SCOPE_GetFont(scope, &after));
    EXPECT_EQ(font.lfHeight, after.lfHeight);
    EXPECT_EQ(font.lfItalic, after.lfItalic);
    EXPECT_STREQ(font.lfFaceName, after.lfFaceName);
}

TEST_F(ScopeSheet, FontButtonOpensTheFontDialog)
{
    const DialogRun run = Open(5, {[&](HWND sheet) {
                                       HWND page = CurrentPage(sheet);
                                       // The font dialog runs its own modal loop, so a sent
                                       // message would not return until it had closed, and this
                                       // step would never end to let the next one close it. A
                                       // posted message lets the step finish first.
                                       PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_CF_FONT, BN_CLICKED),
                                                    (LPARAM)GetDlgItem(page, IDC_CF_FONT));
                                   },
                                   [&](HWND fontDialog) { PressButton(fontDialog, IDCANCEL); },
                                   [&](HWND sheet) { PressButton(sheet, IDCANCEL); }});
    ASSERT_EQ(3u, run.captions.size());
    EXPECT_EQ("Font", run.captions[1]);
    EXPECT_EQ("Window Properties", run.captions[2]);
    EXPECT_EQ(IDCANCEL, run.result);
}

}  // namespace

namespace {

// Unlike ClickItem, this sends just the button's command to the page and leaves the button itself
// alone, which is enough for a push button with no state to change.
void Click(HWND sheet, int id)
{
    HWND page = CurrentPage(sheet);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(page, id));
}

TEST_F(ScopeSheet, ShowHideMovingATraceToTheHiddenListHidesIt)
{
    int selected = -1;
    Open(4, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        selected = (int)SendDlgItemMessageA(page, IDC_SH_SHOWN, LB_GETSELCOUNT, 0, 0);
        // An index of -1 applies to every line, so the initial selection is cleared and only t1 is
        // moved.
        SendDlgItemMessageA(page, IDC_SH_SHOWN, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageA(page, IDC_SH_SHOWN, LB_SETSEL, TRUE, 1);
        Click(sheet, IDC_SH_MOVE);
        PressButton(sheet, IDOK);
    }});
    EXPECT_EQ(1, selected);   // the active trace
    std::vector<SCOPE_Trace> traces(3);
    ASSERT_TRUE(SCOPE_GetTraces(scope, traces.data(), 0, 3));
    // The traces are told apart by name, because hiding one may change the order in which they
    // come back.
    for (const SCOPE_Trace& t : traces) {
        const bool hidden = std::string(t.name) == "t1";
        // A hidden trace carries both bits, and the two that were not moved must have no flags at
        // all.
        EXPECT_EQ(hidden ? SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN : 0, t.flags) << t.name;
    }
}

TEST_F(ScopeSheet, ShowHideTraceMovedBackGetsItsShare)
{
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    // These are the same two bits that moving a trace to the hidden list sets, so this test starts
    // where that one ends.
    traces[2].flags = SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN;
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
    std::string hiddenLine;
    Open(4, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        char text[80] = "";
        SendDlgItemMessageA(page, IDC_SH_HIDDEN, LB_GETTEXT, 0, (LPARAM)text);
        hiddenLine = text;
        SendDlgItemMessageA(page, IDC_SH_HIDDEN, LB_SETSEL, TRUE, 0);
        Click(sheet, IDC_SH_MOVE);
        PressButton(sheet, IDOK);
    }});
    // Finding the name at 0 asks only that the line begin with it; more text may follow.
    EXPECT_EQ(0u, hiddenLine.find("t2"));
    std::vector<SCOPE_Trace> after(3);
    ASSERT_TRUE(SCOPE_GetTraces(scope, after.data(), 0, 3));
    // The trace is looked up by name, since moving it back may give it another position.
    const SCOPE_Trace& t = *std::find_if(after.begin(), after.end(), [](const SCOPE_Trace& r) { return std::string(r.name) == "t2"; });
    // Shown again; the display shares the height among the shown traces itself.
    EXPECT_EQ(0, t.flags);
    EXPECT_GT(t.heightShare, 0.0f);
}

// The selection has to follow the moved trace: the second Down is sent without selecting again and
// must still move t0.
TEST_F(ScopeSheet, ShowHideUpAndDownReorderThePositions)
{
    Open(4, {[&](HWND sheet) {
        HWND page = CurrentPage(sheet);
        SendDlgItemMessageA(page, IDC_SH_SHOWN, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageA(page, IDC_SH_SHOWN, LB_SETSEL, TRUE, 0);
        Click(sheet, IDC_SH_DOWN);   // t1 t0 t2
        Click(sheet, IDC_SH_DOWN);   // t1 t2 t0
        SendDlgItemMessageA(page, IDC_SH_SHOWN, LB_SETSEL, FALSE, -1);
        SendDlgItemMessageA(page, IDC_SH_SHOWN, LB_SETSEL, TRUE, 1);
        Click(sheet, IDC_SH_UP);     // t2 t1 t0
        PressButton(sheet, IDOK);
    }});
    std::vector<SCOPE_Trace> traces(3);
    ASSERT_TRUE(SCOPE_GetTraces(scope, traces.data(), 0, 3));
    std::vector<std::string> order;
    for (const SCOPE_Trace& t : traces)
        order.push_back(t.name);
    // The traces come back in the order of their positions, so the names alone show the new order.
    EXPECT_EQ((std::vector<std::string>{"t2", "t1", "t0"}), order);
}

}  // namespace
