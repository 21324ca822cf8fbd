/*
 * Tests check boxes, push buttons, radio groups, the pointer list and the dialog's delayed apply
 * against a real dialog window. Most tests add their controls to a TestDialog first and then open
 * it, so binding happens during Open; they then send notifications or change the buttons directly
 * and compare the control objects with the window's state. A RecordingControl serves as listener
 * where events are counted, and as a plain field where apply requests need a source. The
 * auto-apply tests read the dialog's own count and ticks of applies.
 */
#include "Button.h"

#include "DialogFixtures.h"
#include "PtrList.h"

#include <gtest/gtest.h>

namespace {

using Buttons = DialogTest;

TEST_F(Buttons, CheckBoxThreeStatesAndTracking)
{
    TestDialog dialog;
    TDM_CheckBox check;
    dialog.AddControl(IDC_BASE_CHECK, &check);
    HWND window = Open(dialog);
    check.SetTriState(2);
    EXPECT_EQ(BST_INDETERMINATE, IsDlgButtonChecked(window, IDC_BASE_CHECK));
    EXPECT_EQ(2, check.GetTriState());
    check.SetTriState(7);   // changes nothing
    EXPECT_EQ(2, check.GetTriState());
    EXPECT_TRUE(check.IsModified());
    check.SetTrackChanges(FALSE);
    EXPECT_FALSE(check.IsModified());
    DestroyWindow(window);

    // Never added to a dialog, so the state given to the constructor is what it reports, and it
    // counts as unchanged.
    TDM_CheckBox unbound(BST_CHECKED);
    EXPECT_EQ(1, unbound.GetTriState());
    EXPECT_FALSE(unbound.IsChanged());
}

TEST_F(Buttons, ButtonEventsFromNotifications)
{
    TestDialog dialog;
    TDM_Button button;
    RecordingControl listener;
    button.SetListener(&listener);
    dialog.AddControl(IDC_BASE_LISTED, &button);
    HWND window = Open(dialog);
    // Event numbers follow the order of this array, not the BN_ values: BN_DOUBLECLICKED is 5 in
    // the Windows headers but arrives as 601. The seventh code, 99, is no known notification and
    // raises no event, hence six events for seven commands.
    const UINT codes[] = {BN_CLICKED, BN_DOUBLECLICKED, BN_PAINT, BN_HILITE, BN_UNHILITE, BN_DISABLE, 99};
    for (UINT code : codes)
        SendCommand(window, IDC_BASE_LISTED, code);
    ASSERT_EQ(6u, listener.events.size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(600 + i, listener.events[i].event);
        EXPECT_EQ(&button, listener.events[i].source);
        EXPECT_EQ(IDC_BASE_LISTED, listener.events[i].itemId);
    }
    DestroyWindow(window);
}

TEST_F(Buttons, RadioGroupSelectionValuesAndBounds)
{
    TestDialog dialog;
    TDM_RadioGroup group;
    int values[40];
    for (int i = 0; i < 40; ++i)
        values[i] = 100 + i;
    EXPECT_TRUE(group.AttachRange(&dialog, IDC_BASE_RADIO1, IDC_BASE_RADIO4, 40, values));
    EXPECT_EQ(4, group.GetButtonCount());
    // Of the 40 values offered, index 31 holds 100 + 31 = 131, and index 32 reads as 0.
    EXPECT_EQ(131, group.GetUserValue(31));   // 32 values copied
    EXPECT_EQ(0, group.GetUserValue(32));
    EXPECT_FALSE(group.SetUserValue(32, 5));
    EXPECT_FALSE(group.SetUserValue(-1, 5));
    // A reversed range is refused and leaves the attached four buttons as they were.
    EXPECT_FALSE(group.SetRange(5, 4));
    EXPECT_EQ(4, group.GetButtonCount());

    // Selected before the window exists: Open checks the third button, whose value is 100 + 2 =
    // 102, and the choice counts as the starting state, not as a modification.
    group.SetSelection(2);
    HWND window = Open(dialog);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_BASE_RADIO1 + 2));
    EXPECT_EQ(102, group.GetSelectedUserValue());
    EXPECT_FALSE(group.IsModified());

    // All unchecked by the program: the previous selection.
    for (int id = IDC_BASE_RADIO1; id <= IDC_BASE_RADIO4; ++id)
        CheckDlgButton(window, id, BST_UNCHECKED);
    EXPECT_EQ(2, group.GetSelection());

    // A value only positions beyond the buttons hold is not found (0 there).
    EXPECT_FALSE(group.SelectByUserValue(0));
    // 104 was copied to index 4, but the buttons end at index 3 with value 103, so it cannot be
    // selected.
    EXPECT_FALSE(group.SelectByUserValue(104));
    EXPECT_TRUE(group.SelectByUserValue(101));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_BASE_RADIO1 + 1));
    EXPECT_TRUE(group.IsModified());

    char text[16];
    EXPECT_TRUE(group.GetButtonText(3, text, sizeof text));
    EXPECT_STREQ("Four", text);
    // A failed read empties the buffer, so "Four" from the call before does not linger.
    EXPECT_FALSE(group.GetButtonText(4, text, sizeof text));
    EXPECT_STREQ("", text);
    DestroyWindow(window);
}

// The group finds its buttons again in every run of its dialog.
TEST_F(Buttons, RadioGroupGetsClicksInASecondRun)
{
    TestDialog dialog;
    TDM_RadioGroup group;
    RecordingControl listener;
    group.SetListener(&listener);
    group.AttachRange(&dialog, IDC_BASE_RADIO1, IDC_BASE_RADIO4);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        listener.events.clear();
        HWND window = Open(dialog);
        // CheckDlgButton changes one button and leaves its neighbours alone, so the first is
        // cleared by hand, as a real click in the group would do.
        CheckDlgButton(window, IDC_BASE_RADIO1, BST_UNCHECKED);
        CheckDlgButton(window, IDC_BASE_RADIO1 + 3, BST_CHECKED);
        SendCommand(window, IDC_BASE_RADIO1 + 3);
        ASSERT_EQ(1u, listener.events.size());
        EXPECT_EQ(600, listener.events[0].event);
        EXPECT_EQ(IDC_BASE_RADIO1 + 3, listener.events[0].itemId);
        EXPECT_EQ(3, group.GetSelection());
        // Moves the selection away from 3 before the window goes, so the 3 expected in the second
        // run has to come from that run's click.
        group.SetSelection(0);
        DestroyWindow(window);
    }
}

TEST_F(Buttons, PointerListInsertAndCheckedIndex)
{
    TDM_PtrList list;
    int a, b, c;
    EXPECT_TRUE(list.Insert(0, &a));
    EXPECT_TRUE(list.Insert(1, &b));    // at the count: appended
    EXPECT_FALSE(list.Insert(3, &c));   // count + 1
    EXPECT_FALSE(list.Insert(-1, &c));
    // The list is now c, a, b: inserting at 0 shifts the others up. Removing index 0 below leaves
    // a, b, so index 5 is out of range and a can be removed once.
    EXPECT_TRUE(list.Insert(0, &c));
    EXPECT_EQ(&c, list.Get(0));
    EXPECT_EQ(&b, list.Get(2));
    EXPECT_TRUE(list.Get(3) == NULL);
    EXPECT_EQ(&c, list.RemoveAt(0));
    EXPECT_TRUE(list.RemoveAt(5) == NULL);
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_FALSE(list.Remove(&a));

    // These buttons belong to no dialog, so the check states are kept and read without any window.
    TDM_Button buttons[3];
    TDM_PtrList group;
    for (TDM_Button& button : buttons)
        group.Add(&button);
    group.SetCheckedIndex(1);
    EXPECT_EQ(1, group.GetCheckedIndex());
    EXPECT_EQ(1, buttons[1].GetCheckState());
    group.SetCheckedIndex(3);   // the count: every button unchecked
    for (TDM_Button& button : buttons)
        EXPECT_EQ(0, button.GetCheckState());
    buttons[2].SetCheckState(1);
    group.SetCheckedIndex(4);   // beyond: nothing changes
    EXPECT_EQ(1, buttons[2].GetCheckState());
    group.ApplyChecked();
    EXPECT_EQ(1, buttons[2].GetCheckState());
}

// The quiet time counts from the change even when the timer's check comes within the change's
// own millisecond, on an even tick as on an odd one: the difference is then 0, never a
// wrapped-round wait long over.
TEST_F(Buttons, AutoApplyWaitsForQuietWhenTheCheckComesInTheChangesMillisecond)
{
    TestDialog dialog;
    RecordingControl field;
    dialog.AddControl(IDC_BASE_EDIT, &field);
    HWND window = Open(dialog);
    ASSERT_TRUE(dialog.EnableAutoApply(TRUE, 3000));
    // Repeated so that the change and the check get many chances to share a tick, odd or even. A
    // single apply here would mean the 3000 ms wait was cut short.
    for (int change = 0; change < 40; ++change) {
        dialog.PostApplyRequest(&field, WM_TDM_APPLYLATER, 300);
        PumpMessages();
        SendMessageA(window, WM_TIMER, 1, 0);   // the auto-apply timer's tick, at once
    }
    EXPECT_EQ(0, dialog.applies);
    DestroyWindow(window);
}

TEST_F(Buttons, AutoApplyWaitsForQuietAndClicksApplyAtOnce)
{
    TestDialog dialog;
    TDM_CheckBox check;
    RecordingControl field;
    dialog.AddControl(IDC_BASE_CHECK, &check);
    dialog.AddControl(IDC_BASE_EDIT, &field);
    HWND window = Open(dialog);
    ASSERT_TRUE(dialog.EnableAutoApply(TRUE, 3000));

    const DWORD start = GetTickCount();
    DWORD last = start;
    while (GetTickCount() - start < 1500) {
        dialog.PostApplyRequest(&field, WM_TDM_APPLYLATER, 300);
        last = GetTickCount();
        PumpUntil([&] { return GetTickCount() - last >= 100; }, 1000);
    }
    EXPECT_EQ(0, dialog.applies);
    ASSERT_TRUE(PumpUntil([&] { return dialog.applies > 0; }, 10000));
    EXPECT_EQ(1, dialog.applies);
    // Shows that each request restarts the wait. Requests run for about 1500 ms, so a wait counted
    // from the first would end about 1500 ms after the last, and this would fail.
    EXPECT_GE(dialog.applyTicks[0] - last, 3000u);

    // The count goes from 1 to 2 after a single pump, with no quiet time in between.
    SendCommand(window, IDC_BASE_CHECK);
    PumpMessages();
    EXPECT_EQ(2, dialog.applies);
    DestroyWindow(window);
}

}  // namespace
