/*
 * Drives number fields and their spin controls through a real dialog and checks the text, the spin
 * position, the range and the enabled state after typing, key presses, arrow notifications and
 * scroll messages. SpinCase rows feed RunCase, which binds a float or integer field, types a start
 * value, performs one action and compares. The spin control counts steps from 0 while the field
 * holds the real value, so the rows state both. Further tests call the spin control directly or
 * watch the spinner's picture. The arrow key code reads a tick count that these tests replace, and
 * it has to be put back afterwards.
 */
#include "SpinField.h"

#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"
#include "FieldDialogs.h"
#include "FieldHost.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <string>

namespace {

// Time for the arrow key code moves only when a test adds to this counter, so the speed of the
// machine has no influence on the steps.
DWORD g_ticks = 100000;
DWORD WINAPI TestTicks() { return g_ticks; }

enum Action {
    kNone,
    kArrow1,       // the spinner's own notifications
    kArrow2,
    kShiftArrow1,
    kShiftArrow2,
    kKeyUp,        // keys in the edit
    kKeyDown,
    kShiftKeyUp,
    kScrollLineDown,   // a scroll bar as the field's spin control
    kScrollThumb,
    kType,
};

// The text is what the edit shows after the action, while position and rangeMax are read from the
// spin control and count steps above the minimum. The enabled flag applies to the edit and, where
// the spinner is used, to that as well.
struct SpinCase {
    const char* name;
    bool isFloat;
    double min, max, step;   // double holds every int32 bound exactly
    const char* start;   // typed
    Action action;
    int data;            // thumb position
    const char* text;
    int position;
    int rangeMax;
    BOOL enabled;
};

// Positions are rounded to the nearest step: 2.26 / 0.5 is 4.52, so position 5 of 20. Stepping
// goes to the next grid value in that direction, so 2.26 goes up to 2.5 and integer 5 with step 3
// goes down to 3. A large step covers ten small ones and also lands on its own grid: 2.5 with
// Shift goes to 5 or 0. Values are held at the maximum even off the grid, so thumb position 4 with
// step 3 gives 11, not 12. In the last row 1000000000 / 10000000 makes steps of 100, hence
// 123456700.
const SpinCase kCases[] = {
    {"float grid position", true, 0, 10, 0.5f, "2.26", kNone, 0, "2.26", 5, 20, TRUE},
    {"float key up to the grid", true, 0, 10, 0.5f, "2.26", kKeyUp, 0, "2.5", 5, 20, TRUE},
    {"float shift up a large step", true, 0, 10, 0.5f, "2.5", kShiftKeyUp, 0, "5", 10, 20, TRUE},
    {"float arrow 1", true, 0, 10, 0.5f, "2.5", kArrow1, 0, "3", 6, 20, TRUE},
    {"float arrow 2", true, 0, 10, 0.5f, "2.5", kArrow2, 0, "2", 4, 20, TRUE},
    {"float shift arrow 1", true, 0, 10, 0.5f, "2.5", kShiftArrow1, 0, "5", 10, 20, TRUE},
    {"float shift arrow 2", true, 0, 10, 0.5f, "2.5", kShiftArrow2, 0, "0", 0, 20, TRUE},
    {"float typed above range", true, 0, 10, 0.5f, "12", kNone, 0, "12", 20, 20, TRUE},
    {"float up stops at max", true, 0, 10, 0.5f, "9.8", kArrow1, 0, "10", 20, 20, TRUE},
    {"float empty range", true, 5, 5, 1, "5", kNone, 0, "5", 0, 0, FALSE},
    // A step finer than the six digits shown grows to the finest step that shows.
    {"float fine step up", true, 0, 100000, 0.01, "50000.5", kKeyUp, 0, "50000.6", 5000061, 10000000, TRUE},
    {"float fine step arrow 2", true, 0, 100000, 0.01, "50000.5", kArrow2, 0, "50000.4", 5000040, 10000000, TRUE},
    {"float fine step shows", true, 0, 100000, 0.01, "5000.5", kKeyUp, 0, "5000.51", 500051, 10000000, TRUE},
    {"int up to the grid", false, 0, 100, 3, "5", kKeyUp, 0, "6", 2, 33, TRUE},
    {"int key down", false, 0, 100, 3, "5", kKeyDown, 0, "3", 1, 33, TRUE},
    {"int thumb", false, 0, 100, 3, "5", kScrollThumb, 10, "30", 10, 33, TRUE},
    {"int scroll line down steps up", false, 0, 100, 3, "5", kScrollLineDown, 0, "6", 2, 33, TRUE},
    // Mended: an integer keeps the number its step produced.
    {"int up reaches max", false, 0, 100, 3, "99", kKeyUp, 0, "100", 33, 33, TRUE},
    {"int down from max", false, 0, 100, 3, "100", kKeyDown, 0, "99", 33, 33, TRUE},
    {"int arrow reaches max", false, 0, 11, 3, "9", kArrow1, 0, "11", 3, 4, TRUE},
    {"int thumb past max", false, 0, 11, 3, "9", kScrollThumb, 4, "11", 4, 4, TRUE},
    {"int step 0 steps by 1", false, 0, 100, 0, "50", kKeyUp, 0, "51", 51, 100, TRUE},
    {"int step 0 large step", false, 0, 100, 0, "50", kShiftKeyUp, 0, "60", 60, 100, TRUE},
    // Integers step in whole numbers of 64 bits, whatever their size; the spinner's steps
    // grow to 500 over these ranges.
    {"int up stops at the int32 max", false, 0, 2147483647, 1, "2147483647", kKeyUp, 0,
     "2147483647", 4294967, 4294967, TRUE},
    {"int up stops at a max near int32 max", false, -100, 2147483600, 100, "2147483600", kKeyUp,
     0, "2147483600", 4294967, 4294967, TRUE},
    {"int down keeps digits above 2^24", false, 0, 1000000000, 1, "123456789", kKeyDown, 0,
     "123456700", 1234567, 10000000, TRUE},
};

class SpinFieldTest : public ::testing::TestWithParam<SpinCase> {
protected:
    void SetUp() override
    {
        StartDialogLibrary();
        // The previous source is kept for TearDown; left in place, the test clock would stand
        // still for later tests.
        m_previousTicks = TDM_SetArrowKeyTickSource(TestTicks);
    }
    void TearDown() override
    {
        // Releases Shift even if a test ended early, so the key state does not reach the next one.
        SetShiftState(false);
        TDM_SetArrowKeyTickSource(m_previousTicks);
    }
    TDM_TickSource m_previousTicks = nullptr;
};

// Keys are posted and pumped so that they pass through the message loop like real input. The
// key-down is handled before the key-up is posted, and Shift must stay set until both are done.
// Moving the clock on by 1000 first keeps two presses well apart in time.
void Key(FieldHost& host, int id, UINT vk, bool shift)
{
    g_ticks += 1000;
    SetShiftState(shift);
    PostMessageA(host.Item(id), WM_KEYDOWN, vk, 1);
    host.Pump();
    PostMessageA(host.Item(id), WM_KEYUP, vk, 1);
    host.Pump();
    SetShiftState(false);
}

// Binds the field and its spin control, as a dialog does, and sets the range.
template <class Field, class T>
void BindSpinField(FieldHost& host, Field& field, int editId, TDM_SpinControl& spin, int spinId,
                   T min, T max, T step)
{
    host.Bind(editId, field);
    host.Bind(spinId, spin);
    field.AttachSpinner(&spin);
    field.BindSpinnerEvents();
    // The range comes last, once the field knows its spin control, because it also sets the
    // control's range: 0 to 10 by 0.5 becomes 0 to 20 there.
    field.SetRange(min, max, step);
}

template <class Field>
void RunCase(const SpinCase& c, int editId, int spinnerId)
{
    // Field and spin controls are declared before the host, so they are destroyed after it and
    // outlive the dialog they are bound to.
    Field field;
    bool scroll = c.action == kScrollLineDown || c.action == kScrollThumb;
    TDM_Spinner spinner;
    TDM_SpinControl scrollBar;
    // The two scroll actions bind a plain spin control to the scroll bar; the other actions use
    // the spinner.
    TDM_SpinControl& spin = scroll ? scrollBar : spinner;
    using T = decltype(field.GetValue());
    FieldHost host(IDD_SPINFIELDS);
    BindSpinField(host, field, editId, spin, scroll ? IDC_SCROLL : spinnerId, (T)c.min, (T)c.max,
                  (T)c.step);
    // Typing adds to what the edit holds, so it is emptied first.
    SetWindowTextA(host.Item(editId), "");
    host.Type(editId, c.start);

    HWND spinnerWindow = host.Item(spinnerId);
    switch (c.action) {
    // Sends the dialog the notification a spinner would send: 1 and 2 name the arrow, and 11 and
    // 12 the same arrows with Shift.
    case kArrow1: SendMessageA(host.Dialog(), WM_COMMAND, MAKEWPARAM(spinnerId, 1), (LPARAM)spinnerWindow); break;
    case kArrow2: SendMessageA(host.Dialog(), WM_COMMAND, MAKEWPARAM(spinnerId, 2), (LPARAM)spinnerWindow); break;
    case kShiftArrow1: SendMessageA(host.Dialog(), WM_COMMAND, MAKEWPARAM(spinnerId, 11), (LPARAM)spinnerWindow); break;
    case kShiftArrow2: SendMessageA(host.Dialog(), WM_COMMAND, MAKEWPARAM(spinnerId, 12), (LPARAM)spinnerWindow); break;
    case kKeyUp: Key(host, editId, VK_UP, false); break;
    case kKeyDown: Key(host, editId, VK_DOWN, false); break;
    case kShiftKeyUp: Key(host, editId, VK_UP, true); break;
    case kScrollLineDown:
        // Down on a scroll bar means a higher position, so the value goes up, here from 5 to 6.
        SendMessageA(host.Dialog(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), (LPARAM)host.Item(IDC_SCROLL));
        break;
    case kScrollThumb:
        SendMessageA(host.Dialog(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.data),
                     (LPARAM)host.Item(IDC_SCROLL));
        break;
    default: break;
    }
    host.Pump();
    EXPECT_EQ(c.text, host.Text(editId));
    EXPECT_EQ(c.position, spin.GetPos());
    int min = -1, max = -1;
    spin.GetRange(&min, &max);
    EXPECT_EQ(0, min);
    EXPECT_EQ(c.rangeMax, max);
    EXPECT_EQ(c.enabled, IsWindowEnabled(host.Item(editId)));
    // With the scroll bar in use the spinner window is bound to nothing, so its state says nothing
    // about the field.
    if (!scroll) {
        EXPECT_EQ(c.enabled, IsWindowEnabled(spinnerWindow));
    }
}

// Field type and control ids have to be chosen together, as each edit has a spinner of its own in
// the dialog.
TEST_P(SpinFieldTest, Table)
{
    const SpinCase& c = GetParam();
    if (c.isFloat)
        RunCase<TDM_FloatSpinField>(c, IDC_FLOATSPIN, IDC_FLOATSPINNER);
    else
        RunCase<TDM_IntSpinField>(c, IDC_INTSPIN, IDC_INTSPINNER);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinFieldTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SpinCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold only letters, digits and underscores, so row
                             // names must still differ after the replacement. The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& ch : name)
                                 if (!isalnum((unsigned char)ch))
                                     ch = '_';
                             return name;
                         });

class SpinControlTest : public ::testing::Test {
protected:
    void SetUp() override { StartDialogLibrary(); }
};

// Records the events a spin control passes on.
class Recorder : public TDM_Control {
public:
    std::vector<int> events;
    BOOL OnControlEvent(TDM_Control*, int, int event, LPARAM) override
    {
        events.push_back(event);
        return TRUE;
    }
};

TEST_F(SpinControlTest, FieldDrivenLeavesThePosition)
{
    TDM_SpinControl spin;
    Recorder listener;
    spin.SetListener(&listener);
    spin.SetRange(0, 20);
    spin.SetPos(5);
    spin.OnControlEvent(&spin, 1, TDM_EV_SCROLL_LINEDOWN, 0);
    EXPECT_EQ(6, spin.GetPos());
    // The scroll event is passed on first, and the report that the position changed follows it.
    EXPECT_EQ((std::vector<int>{TDM_EV_SCROLL_LINEDOWN, TDM_EV_SPIN_STEPPED}), listener.events);
    spin.OnControlEvent(&spin, 1, TDM_EV_SCROLL_PAGEUP, 0);
    EXPECT_EQ(0, spin.GetPos());   // clamped
    spin.OnControlEvent(&spin, 1, TDM_EV_SCROLL_BOTTOM, 0);
    EXPECT_EQ(20, spin.GetPos());

    listener.events.clear();
    spin.SetFieldDriven(TRUE);
    spin.OnControlEvent(&spin, 1, TDM_EV_SCROLL_LINEDOWN, 0);
    // A field-driven control leaves the new value to its field: it forwards the scroll event, but
    // keeps its position and sends no TDM_EV_SPIN_STEPPED.
    EXPECT_EQ(20, spin.GetPos());
    EXPECT_EQ(std::vector<int>{TDM_EV_SCROLL_LINEDOWN}, listener.events);
    EXPECT_TRUE(spin.IsModified());
}

TEST_F(SpinControlTest, StepsStopAtTheEndsOfTheWholeIntRange)
{
    const struct {
        int event, start, expected;
    } cases[] = {
        {TDM_EV_SCROLL_LINEDOWN, INT_MAX, INT_MAX},
        {TDM_EV_SCROLL_PAGEDOWN, INT_MAX - 3, INT_MAX},
        {TDM_EV_SCROLL_LINEUP, INT_MIN, INT_MIN},
        {TDM_EV_SCROLL_PAGEUP, INT_MIN + 3, INT_MIN},
    };
    for (const auto& c : cases) {
        TDM_SpinControl spin;
        // The width of this range, 4294967295, does not fit an int, and neither does a page step
        // from INT_MAX - 3, so sums in plain int would overflow.
        spin.SetRange(INT_MIN, INT_MAX);
        spin.SetPos(c.start);
        spin.OnControlEvent(&spin, 1, c.event, 0);
        EXPECT_EQ(c.expected, spin.GetPos()) << c.event << " from " << c.start;
    }
}

TEST_F(SpinControlTest, TypedAboveTheRangeFailsValidation)
{
    TDM_FloatSpinField field;
    TDM_Spinner spinner;
    FieldHost host(IDD_SPINFIELDS);
    BindSpinField(host, field, IDC_FLOATSPIN, spinner, IDC_FLOATSPINNER, 0.0f, 10.0f, 0.5f);
    SetWindowTextA(host.Item(IDC_FLOATSPIN), "");
    host.Type(IDC_FLOATSPIN, "12");
    // Moving the focus away runs the edit's focus-loss handling, which must leave the typed 12 in
    // place although the spinner stops at 20.
    SetFocus(host.Item(IDC_INTSPIN));
    host.Pump();
    EXPECT_EQ("12", host.Text(IDC_FLOATSPIN));
    EXPECT_EQ(20, spinner.GetPos());
    EXPECT_FALSE(field.Validate(TRUE, nullptr));
    // A non-empty range enables the field again.
    field.SetRange(5, 5, 1);
    EXPECT_FALSE(IsWindowEnabled(host.Item(IDC_FLOATSPIN)));
    field.SetRange(0, 5, 1);
    EXPECT_TRUE(IsWindowEnabled(host.Item(IDC_FLOATSPIN)));
    EXPECT_TRUE(IsWindowEnabled(host.Item(IDC_FLOATSPINNER)));
}

TEST_F(SpinControlTest, HeldKeyShowsTheArrowPressed)
{
    TDM_IntSpinField field;
    TDM_Spinner spinner;
    FieldHost host(IDD_SPINFIELDS);
    BindSpinField(host, field, IDC_INTSPIN, spinner, IDC_INTSPINNER, 0, 100, 1);
    HWND spinnerWindow = host.Item(IDC_INTSPINNER);
    auto pixels = [&] {
        RedrawWindow(spinnerWindow, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return GrabClient(spinnerWindow)->Pixels();
    };
    auto released = pixels();
    // This fixture does not replace the tick source, so the test does it around the key press and
    // restores it itself.
    TDM_TickSource previous = TDM_SetArrowKeyTickSource(TestTicks);
    g_ticks += 1000;
    PostMessageA(host.Item(IDC_INTSPIN), WM_KEYDOWN, VK_UP, 1);
    host.Pump();
    // The picture is taken between key-down and key-up, the only time the arrow shows as pressed.
    auto held = pixels();
    PostMessageA(host.Item(IDC_INTSPIN), WM_KEYUP, VK_UP, 1);
    host.Pump();
    TDM_SetArrowKeyTickSource(previous);
    EXPECT_NE(released, held);
    EXPECT_EQ(released, pixels());
    EXPECT_EQ("1", host.Text(IDC_INTSPIN));
}

}  // namespace
