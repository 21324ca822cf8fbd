/*
 * Exercises spinner windows of both classes through messages and the library's window functions:
 * sizing, placement beside a buddy, repeat timing, and the step codes sent to the parent.
 * SpinnerTestParent records the steps it receives, and tests compare that list after clicks or
 * page keys. Arrow 1 is the upper or right one and arrow 2 the lower or left one, and Shift adds
 * 10 to the code. The timing rule is tested with tick values passed in, so no test waits for real
 * time. The last test watches sent messages with a hook, because a spinner without a parent has
 * nobody to record for it.
 */
#include "SpinnerWnd.h"

#include "ArrowButtonWnd.h"
#include "SpinnerTestParent.h"

#include <gtest/gtest.h>

namespace {

LPARAM Point(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Drawing size comes out odd across the arrows and even along them.
TEST(Spinner, CreationSizeTakesTheParity)
{
    // Sizes are rounded down, never up: 10 x 21 becomes 9 x 20, while 11 x 20 stays. The
    // horizontal class swaps the rules for width and height, and the top left corner does not
    // move.
    struct Row {
        const char* className;
        int width, height, expectedWidth, expectedHeight;
    } rows[] = {
        {TDM_SPINNER_CLASS, 10, 21, 9, 20},
        {TDM_SPINNER_CLASS, 11, 20, 11, 20},
        {TDM_SPINNER_HORIZ_CLASS, 20, 10, 20, 9},
        {TDM_SPINNER_HORIZ_CLASS, 21, 11, 20, 11},
    };
    for (const Row& row : rows) {
        SpinnerTestParent parent(row.className, 30, 40, row.width, row.height);
        const RECT rect = parent.SpinnerRect();
        EXPECT_EQ(30, rect.left) << row.className << " " << row.width;
        EXPECT_EQ(40, rect.top);
        EXPECT_EQ(row.expectedWidth, rect.right - rect.left) << row.className << " " << row.width;
        EXPECT_EQ(row.expectedHeight, rect.bottom - rect.top) << row.className << " " << row.height;
    }
}

TEST(Spinner, DefaultSizeFollowsTheScrollBarHeight)
{
    // The cast cuts the product before the parity is applied. With a scroll bar height of 17, 11.9
    // becomes 11, so a vertical spinner is 11 wide and 22 high; with 20 it is 14, made odd as 13,
    // and 28 high.
    const int w = (int)(0.7 * GetSystemMetrics(SM_CYHSCROLL));
    auto odd = [](int v) { return v % 2 == 0 ? v - 1 : v; };
    auto even = [](int v) { return v % 2 != 0 ? v - 1 : v; };
    {
        SpinnerTestParent parent(TDM_SPINNER_CLASS, 30, 40, 40, 40);
        TDM_SpinnerSetDefaultSize(parent.Spinner());
        const RECT rect = parent.SpinnerRect();
        EXPECT_EQ(odd(w), rect.right - rect.left);
        EXPECT_EQ(even(2 * w), rect.bottom - rect.top);
        EXPECT_EQ(30, rect.left);
    }
    {
        SpinnerTestParent parent(TDM_SPINNER_HORIZ_CLASS, 30, 40, 40, 40);
        TDM_SpinnerSetDefaultSize(parent.Spinner());
        const RECT rect = parent.SpinnerRect();
        EXPECT_EQ(even(2 * w), rect.right - rect.left);
        EXPECT_EQ(odd(w), rect.bottom - rect.top);
    }
}

TEST(Spinner, AttachBuddyPlacesAVerticalSpinnerBesideIt)
{
    for (const char* className : {TDM_SPINNER_CLASS, TDM_SPINNER_HORIZ_CLASS}) {
        SpinnerTestParent parent(className, 150, 100, 20, 10);
        const RECT before = parent.SpinnerRect();
        HWND buddy = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 21,
                                     parent.Parent(), NULL, GetModuleHandleA(NULL), NULL);
        const BOOL moved = TDM_SpinnerAttachBuddy(parent.Spinner(), buddy);
        const RECT rect = parent.SpinnerRect();
        if (className == TDM_SPINNER_CLASS) {
            EXPECT_TRUE(moved);
            // The buddy spans x 10 to 60, so the spinner starts one pixel beyond it. Its height
            // follows the buddy's 21, rounded down to the even 20.
            EXPECT_EQ(61, rect.left);
            EXPECT_EQ(40, rect.top);
            EXPECT_EQ(13, rect.right - rect.left);
            EXPECT_EQ(20, rect.bottom - rect.top);
        } else {
            // A horizontal spinner refuses the buddy and keeps its place and size.
            EXPECT_FALSE(moved);
            EXPECT_TRUE(EqualRect(&before, &rect));
        }
    }
}

TEST(Spinner, WindowFunctionsIgnoreOtherWindows)
{
    StartDialogLibrary();
    TestWindow plain(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    // This value is not zero but no valid pointer either, so a function that took the user data of
    // any window for spinner state would fail here instead of returning 0.
    SetWindowLongPtrA(plain, GWLP_USERDATA, 12345);
    EXPECT_EQ(0, TDM_SpinnerGetRepeatRate(plain));
    EXPECT_EQ(0, TDM_SpinnerSetRepeatRate(plain, 50));
    EXPECT_FALSE(TDM_SpinnerAttachBuddy(plain, plain));
    TDM_SpinnerSetDefaultSize(plain);
    TDM_SpinnerPressArrow(plain, 1);
    TDM_SpinnerReleaseArrow(plain);
    EXPECT_EQ(0, TDM_SpinnerGetRepeatRate(NULL));
}

TEST(Spinner, RepeatRateReadsBack)
{
    SpinnerTestParent parent(TDM_SPINNER_CLASS, 10, 10, 15, 30);
    EXPECT_EQ(20, TDM_SpinnerGetRepeatRate(parent.Spinner()));
    // Setting a rate returns the one before it, here the default of 20.
    EXPECT_EQ(20, TDM_SpinnerSetRepeatRate(parent.Spinner(), 35));
    EXPECT_EQ(35, TDM_SpinnerGetRepeatRate(parent.Spinner()));
}

// The step rule over a press that starts at tick 1000 (rate 20): (tick, due).
TEST(Spinner, StepScheduleSlowsThenSpeedsUp)
{
    struct Row {
        DWORD offset;
        bool due;
    } rows[] = {
        {0, true},      {10, false},   {390, false},  {400, true},   {590, false},
        {600, true},    {790, false},  {800, true},
    };
    // A start of 0 means that no press has begun: the first call is due at once and records the
    // press. After it, steps fall due at 400, 600 and 800, so the first wait is twice as long as
    // the next ones.
    DWORD start = 0, last = 0;
    for (const Row& row : rows) {
        EXPECT_EQ(row.due, !!TDM_SpinnerStepDue(1000 + row.offset, 20, &start, &last))
            << row.offset;
    }
    // From 2 s after the press on, one step a period.
    start = 1000;
    // The last step is placed at 1800, so at 1990 neither the gap of 200 nor the two seconds have
    // been reached. At 2000 a step is due, and from there on one every 20.
    last = 1000 + 1800;
    struct Row2 {
        DWORD offset;
        bool due;
    } late[] = {{1990, false}, {2000, true}, {2010, false}, {2020, true}, {2039, false},
                {2040, true}};
    for (const Row2& row : late)
        EXPECT_EQ(row.due, !!TDM_SpinnerStepDue(1000 + row.offset, 20, &start, &last))
            << row.offset;
    // The tick count wrapping inside a press changes nothing.
    start = 0;
    EXPECT_TRUE(TDM_SpinnerStepDue(0xFFFFFF00u, 20, &start, &last));
    // Adding 399 wraps the tick count to 143, yet the unsigned difference from the start is still
    // 399, one short of the first repeat.
    EXPECT_FALSE(TDM_SpinnerStepDue(0xFFFFFF00u + 399, 20, &start, &last));
    EXPECT_TRUE(TDM_SpinnerStepDue(0xFFFFFF00u + 400, 20, &start, &last));
}

// A press by message: one step (the button is not really down, so tracking ends after it).
TEST(Spinner, ClickGivesOneStepWithShiftCodes)
{
    struct Row {
        const char* className;
        int x, y;   // within a 20 x 30 (vertical) or 30 x 20 (horizontal) spinner
        bool shift;
        int code;
    } rows[] = {
        {TDM_SPINNER_CLASS, 5, 5, false, 1},
        {TDM_SPINNER_CLASS, 5, 25, false, 2},
        {TDM_SPINNER_CLASS, 5, 5, true, 11},
        {TDM_SPINNER_CLASS, 5, 25, true, 12},
        {TDM_SPINNER_HORIZ_CLASS, 25, 5, false, 1},
        {TDM_SPINNER_HORIZ_CLASS, 5, 5, false, 2},
        {TDM_SPINNER_HORIZ_CLASS, 25, 5, true, 11},
        {TDM_SPINNER_HORIZ_CLASS, 5, 5, true, 12},
    };
    for (const Row& row : rows) {
        // With these sizes the border between the arrows lies at 15, so 5 and 25 fall clearly on
        // different arrows.
        const bool vertical = row.className == TDM_SPINNER_CLASS;
        SpinnerTestParent parent(row.className, 10, 10, vertical ? 21 : 30, vertical ? 30 : 21);
        // Shift has to be down before the click, because the code is chosen when the step is sent,
        // and is released before the checks, which may leave the test.
        SetShiftState(row.shift);
        SendMessageA(parent.Spinner(), WM_LBUTTONDOWN, MK_LBUTTON, Point(row.x, row.y));
        SendMessageA(parent.Spinner(), WM_LBUTTONUP, 0, Point(row.x, row.y));
        SetShiftState(false);
        ASSERT_EQ(1u, parent.steps.size()) << row.className << " " << row.code;
        EXPECT_EQ(row.code, parent.steps[0].code);
        // A capture left behind would keep sending mouse input to the spinner.
        EXPECT_TRUE(GetCapture() == NULL);
    }
}

TEST(Spinner, PageKeysStepUnlessTheOtherArrowIsPressed)
{
    SpinnerTestParent parent(TDM_SPINNER_CLASS, 10, 10, 21, 30);
    SetFocus(parent.Spinner());
    // Key-downs without a key-up, as a held key repeats them, give one step apiece.
    for (int i = 0; i < 3; ++i)
        SendKey(parent.Spinner(), VK_PRIOR, false);
    SendKey(parent.Spinner(), VK_NEXT);
    ASSERT_EQ(4u, parent.steps.size());
    EXPECT_EQ(1, parent.steps[0].code);
    EXPECT_EQ(1, parent.steps[2].code);
    EXPECT_EQ(2, parent.steps[3].code);

    parent.steps.clear();
    // Pressing an arrow by function sends no step of its own, so the list stays empty if the
    // opposite page key is ignored.
    TDM_SpinnerPressArrow(parent.Spinner(), 2);
    SendKey(parent.Spinner(), VK_PRIOR);   // the key-up releases the arrow
    EXPECT_TRUE(parent.steps.empty());
    TDM_SpinnerPressArrow(parent.Spinner(), 1);
    SendKey(parent.Spinner(), VK_NEXT);
    EXPECT_TRUE(parent.steps.empty());
    // The key-up of the call before has released arrow 1, so the same key steps now.
    SendKey(parent.Spinner(), VK_NEXT);
    EXPECT_EQ(1u, parent.steps.size());
}

TEST(Spinner, StepFromInsideTheParentsHandlerIsDropped)
{
    SpinnerTestParent parent(TDM_SPINNER_CLASS, 10, 10, 21, 30);
    // The parent's handler sends another key while the first step is still being delivered. If
    // that step went out as well, it would call the handler again and never end.
    parent.onStep = [&] { SendKey(parent.Spinner(), VK_NEXT); };
    SendKey(parent.Spinner(), VK_PRIOR);
    ASSERT_EQ(1u, parent.steps.size());
    EXPECT_EQ(1, parent.steps[0].code);
    parent.onStep = nullptr;
    SendKey(parent.Spinner(), VK_NEXT);   // the flag was cleared
    EXPECT_EQ(2u, parent.steps.size());
}

// Notifications reach no window when the spinner has no parent: a hook sees every sent message.
std::vector<HWND> g_commandSources;
// A WH_CALLWNDPROC hook runs before a sent message reaches its window and does not see posted
// ones. For a control's WM_COMMAND, lParam is the window of the control. The call has to be passed
// on so that other hooks still get it.
LRESULT CALLBACK RecordCommands(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && sent->message == WM_COMMAND)
        g_commandSources.push_back((HWND)sent->lParam);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

TEST(Spinner, TopLevelSpinnerNeverNotifies)
{
    StartDialogLibrary();
    HWND spinner = CreateWindowExA(0, TDM_SPINNER_CLASS, "", WS_POPUP | WS_VISIBLE, 10, 10, 10,
                                   21, NULL, NULL, GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(spinner != NULL);
    RECT rect;
    GetWindowRect(spinner, &rect);
    EXPECT_EQ(10, rect.left);   // not moved, though its drawing size shrank
    // Cleared before the hook is set, so the list holds nothing but what the following key, click
    // and size messages cause.
    g_commandSources.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordCommands, NULL, GetCurrentThreadId());
    SendKey(spinner, VK_PRIOR);
    SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
    SendMessageA(spinner, WM_LBUTTONUP, 0, Point(3, 3));
    // A size message sent by hand must neither notify nor resize the window, whose width is still
    // 10 below.
    SendMessageA(spinner, WM_SIZE, 0, MAKELPARAM(30, 30));
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(g_commandSources.empty());
    GetWindowRect(spinner, &rect);
    EXPECT_EQ(10, rect.right - rect.left);
    DestroyWindow(spinner);
}

}  // namespace
