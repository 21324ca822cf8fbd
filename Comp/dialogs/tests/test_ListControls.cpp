/*
 * Binds combo box and list box wrappers to real controls on a test dialog and compares the two
 * sides. Some tests act through the wrapper and read the control with plain messages; others act
 * on the control and read the wrapper. FieldHost supplies the dialog, connects a wrapper to a
 * control ID, and gathers the events and apply requests that result. The last tests cover the edit
 * inside a combo and list lines that are objects drawing themselves.
 */
#include "ListControls.h"

#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"
#include "FieldDialogs.h"
#include "FieldHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListControlTest : public ::testing::Test {
protected:
    void SetUp() override { StartDialogLibrary(); }
};

// Goes straight to the window, past the wrapper, so lines can exist before a wrapper is bound.
void FillLines(HWND window, UINT add, int count)
{
    for (int i = 0; i < count; ++i)
        SendMessageA(window, add, 0, (LPARAM)("line " + std::to_string(i)).c_str());
}

// The user picks a line: the control's own selection and its notification.
void Pick(FieldHost& host, int id, UINT setCurSel, UINT notification, int line)
{
    SendMessageA(host.Item(id), setCurSel, line, 0);
    // Setting the selection by message makes the control send no notification, so the one a user's
    // click would cause is sent by hand.
    SendMessageA(host.Dialog(), WM_COMMAND, MAKEWPARAM(id, notification), (LPARAM)host.Item(id));
    host.Pump();
}

TEST_F(ListControlTest, SelectionSetBeforeBindingIsShown)
{
    FieldHost host(IDD_LISTS);
    FillLines(host.Item(IDC_COMBO), CB_ADDSTRING, 5);
    FillLines(host.Item(IDC_LIST), LB_ADDSTRING, 5);
    TDM_ComboBox combo;
    TDM_ListBox list;
    // Without a window the index is just stored. Binding passes it on, so the lines must already
    // be in the control by then.
    combo.SetCurSel(3);
    list.SetCurSel(2);
    EXPECT_EQ(3, combo.GetCurSel());   // kept while unbound
    host.Bind(IDC_COMBO, combo);
    host.Bind(IDC_LIST, list);
    EXPECT_EQ(3, SendMessageA(host.Item(IDC_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(2, SendMessageA(host.Item(IDC_LIST), LB_GETCURSEL, 0, 0));
    EXPECT_EQ("line 3", host.Text(IDC_COMBO));
}

TEST_F(ListControlTest, ItemDataSearches)
{
    TDM_ComboBox combo;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_COMBO, combo);
    const LPARAM data[] = {7, 5, 7, 7, 9};
    for (LPARAM value : data)
        combo.SetItemData((int)combo.AddInt((INT32)value), value);
    EXPECT_EQ(0, combo.FindItemData(-1, 7));   // from line 0
    EXPECT_EQ(3, combo.FindItemData(2, 7));    // from line 3
    EXPECT_EQ(-1, combo.FindItemData(3, 7));
    EXPECT_EQ(2, combo.SelectItemData(2, 7));  // from line 2 itself
    EXPECT_EQ(2, combo.GetCurSel());
    EXPECT_EQ(0, combo.SelectItemData(-5, 7));
    EXPECT_EQ(-1, combo.SelectItemData(0, 42));

    // Filled beforehand to show that a failed GetText empties the buffer instead of leaving the
    // old text.
    char text[64] = "old";
    EXPECT_EQ(0, combo.GetText(99, text));   // a bad index
    EXPECT_STREQ("", text);
    EXPECT_EQ(1, combo.GetText(4, text));
    EXPECT_STREQ("9", text);

    TDM_ListBox unbound;
    EXPECT_EQ(0, unbound.FindItemData(-1, 7));
    EXPECT_EQ(0, unbound.AddString("x"));
}

TEST_F(ListControlTest, NumberLines)
{
    TDM_ListBox list;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_LIST, list);
    list.AddInt(-12);
    list.AddDouble(2.5, 2, 6);
    // With -1 the last argument counts significant digits, so 5 of them turn 1234.5678 into
    // 1234.6. The line above asks for two decimals and gets 2.50.
    list.AddFloat(1234.5678f, -1, 5);
    list.AddString(nullptr);   // nothing added
    char text[64];
    ASSERT_EQ(3, list.GetCount());
    list.GetText(0, text);
    EXPECT_STREQ("-12", text);
    list.GetText(1, text);
    EXPECT_STREQ("2.50", text);
    list.GetText(2, text);
    EXPECT_STREQ("1234.6", text);
}

TEST_F(ListControlTest, SelectionTheWindowCannotTakeIsNoChange)
{
    FieldHost host(IDD_LISTS);
    FillLines(host.Item(IDC_COMBO), CB_ADDSTRING, 3);
    FillLines(host.Item(IDC_LIST), LB_ADDSTRING, 3);
    TDM_ComboBox combo;
    TDM_ListBox list;
    combo.SetCurSel(7);   // more than the window will have
    list.SetCurSel(5);
    host.Bind(IDC_COMBO, combo);
    host.Bind(IDC_LIST, list);
    // Index 7 does not exist among three lines, so the window stays without a selection. The
    // wrapper then gives up its stored 7 and reports -1 too, which is why nothing counts as
    // modified.
    EXPECT_EQ(-1, SendMessageA(host.Item(IDC_COMBO), CB_GETCURSEL, 0, 0));
    EXPECT_FALSE(combo.IsModified());   // nothing touched
    EXPECT_FALSE(combo.IsChanged());
    EXPECT_EQ(-1, combo.GetCurSel());
    EXPECT_EQ(-1, list.GetCurSel());
    // A line picked now is a change.
    Pick(host, IDC_COMBO, CB_SETCURSEL, CBN_SELCHANGE, 1);
    EXPECT_TRUE(combo.IsModified());
}

TEST_F(ListControlTest, OnlyAPickedComboLineIsAChange)
{
    FieldHost host(IDD_LISTS);
    FillLines(host.Item(IDC_COMBO), CB_ADDSTRING, 4);
    FillLines(host.Item(IDC_LIST), LB_ADDSTRING, 4);
    TDM_ComboBox combo;
    TDM_ListBox list;
    host.Bind(IDC_COMBO, combo);
    host.Bind(IDC_LIST, list);
    combo.SaveBaseline();
    EXPECT_FALSE(combo.IsModified());
    Pick(host, IDC_COMBO, CB_SETCURSEL, CBN_SELCHANGE, 2);
    EXPECT_TRUE(combo.IsChanged());
    EXPECT_EQ(TDM_EV_COMBO_SELCHANGE, host.events.back().event);

    // Drops the combo's events, so that events[0] below is the list box's own.
    host.events.clear();
    Pick(host, IDC_LIST, LB_SETCURSEL, LBN_SELCHANGE, 3);
    EXPECT_FALSE(list.IsModified());   // a list box never reports a change
    ASSERT_FALSE(host.events.empty());
    EXPECT_EQ(TDM_EV_LIST_SELCHANGE, host.events[0].event);
    // The counter was not reset after the combo's pick, so this 1 covers both picks.
    EXPECT_EQ(1, host.applyNow);   // then the request to apply at once
    EXPECT_EQ(3, list.GetCurSel());
}

// A combo whose dialog refuses digits.
class LettersCombo : public TDM_ComboBox {
public:
    BOOL IsCharAllowed(HWND, UINT c) override { return !(c >= '0' && c <= '9'); }
};

TEST_F(ListControlTest, RefusedCharactersNeverReachTheComboEdit)
{
    LettersCombo combo;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_COMBO, combo);
    // Characters must go to the edit child of the combo, since that is the window whose input is
    // filtered.
    HWND edit = combo.GetEditWindow();
    ASSERT_NE((HWND)NULL, edit);
    for (char c : std::string("a1b2c"))
        PostMessageA(edit, WM_CHAR, (BYTE)c, 1);
    host.Pump();
    EXPECT_EQ("abc", host.Text(IDC_COMBO));
    // Bound again to the same window, the edit is not subclassed twice.
    combo.UpdateControl();
    EXPECT_EQ(edit, combo.GetEditWindow());
}

// An item that counts its draw and delete requests.
class CountingItem : public TDM_OwnerDrawItem {
public:
    int drawn = 0;
    int deleted = 0;
    bool fromList = false;
    void Draw(HWND control, DRAWITEMSTRUCT* draw) override
    {
        ++drawn;
        fromList = draw->CtlType == ODT_LISTBOX;
        // The base class still does the painting; the override just counts and notes the control
        // type.
        TDM_OwnerDrawItem::Draw(control, draw);
    }
    void OnDelete(HWND, DELETEITEMSTRUCT*) override { ++deleted; }
};

TEST_F(ListControlTest, OwnerDataItemsDrawThemselves)
{
    TDM_OwnerDataListBox list;
    FieldHost host(IDD_LISTS);
    host.Bind(IDC_OWNERLIST, list);
    // The list keeps pointers to these two objects and the test owns them. ResetContent below
    // empties the list before they go out of scope.
    CountingItem first, second;
    list.AddItem(&first);
    // This takes index 1 with null item data, so drawing and deleting must cope with a line that
    // has no object. It also puts the second item at index 2.
    SendMessageA(host.Item(IDC_OWNERLIST), LB_ADDSTRING, 0, 0);   // a line without an item
    list.AddItem(&second);
    // Forces the paint at once, since the draw counts are checked right after.
    RedrawWindow(host.Item(IDC_OWNERLIST), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    host.Pump();
    EXPECT_GT(first.drawn, 0);
    EXPECT_GT(second.drawn, 0);
    EXPECT_TRUE(first.fromList);
    EXPECT_EQ(&second, list.GetItem(2));
    EXPECT_EQ(nullptr, list.GetSelectedItem());
    list.SetCurSel(2);
    EXPECT_EQ(&second, list.GetSelectedItem());
    list.ResetContent();
    EXPECT_EQ(1, first.deleted);
    EXPECT_EQ(1, second.deleted);
}

}  // namespace
