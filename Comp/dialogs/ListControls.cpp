// Combo boxes, list boxes and their owner-data variants.
#include "ListControls.h"

#include "ApplyRequest.h"
#include "ControlSubclass.h"
#include "DialogMessages.h"
#include "NumberFormat.h"
#include "StrUtil.h"

#include <string.h>

namespace {

// The initializers are matched to the fields of TDM_ListMessages by position alone, so both tables
// must keep the order of that struct; a swapped pair would still compile and send the wrong
// message.
const TDM_ListMessages kComboMessages = {
    CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_SETCURSEL,
    CB_GETCURSEL, CB_GETITEMDATA, CB_SETITEMDATA, CB_FINDSTRING, CB_FINDSTRINGEXACT,
    CB_SELECTSTRING, CB_DIR, CB_GETITEMHEIGHT, CB_SETITEMHEIGHT, CB_GETLBTEXT, CB_GETLBTEXTLEN,
    CB_ERR};
const TDM_ListMessages kListMessages = {
    LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_SETCURSEL,
    LB_GETCURSEL, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRING, LB_FINDSTRINGEXACT,
    LB_SELECTSTRING, LB_DIR, LB_GETITEMHEIGHT, LB_SETITEMHEIGHT, LB_GETTEXT, LB_GETTEXTLEN,
    LB_ERR};

// Texts of numbers and resource strings added as lines.
const int kLineTextSize = 255;

}  // namespace

// ---- shared ----------------------------------------------------------------------------------

LRESULT TDM_ListControl::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a window the answer is 0, which is also a valid line index; a caller that must tell
    // the two apart checks GetWindow() first.
    return GetWindow() ? SendMessageA(GetWindow(), message, wParam, lParam) : 0;
}

LRESULT TDM_ListControl::AddString(const char* text)
{
    return text ? Send(m_messages.addString, 0, (LPARAM)text) : 0;
}

// Index -1 appends the line. Unlike AddString, the window does not sort an inserted line into
// place, even with a sorting style.
LRESULT TDM_ListControl::InsertString(int index, const char* text)
{
    return Send(m_messages.insertString, index, (LPARAM)text);
}

LRESULT TDM_ListControl::DeleteString(int index) { return Send(m_messages.deleteString, index); }
LRESULT TDM_ListControl::ResetContent() { return Send(m_messages.resetContent); }
LRESULT TDM_ListControl::GetCount() { return Send(m_messages.getCount); }

LRESULT TDM_ListControl::SetCurSel(int index)
{
    // Stored before sending, so that without a window the index is kept until UpdateControl sends
    // it. With five lines, SetCurSel(9) is refused, the window then reports -1 and m_selection
    // ends as -1. The returned value is the answer to the set message, not the selection read
    // back.
    m_selection = index;
    const LRESULT result = Send(m_messages.setCurSel, index);
    // A bound control holds what its window shows: a line it does not have selects none.
    if (GetWindow() != NULL)
        m_selection = (int)Send(m_messages.getCurSel);
    return result;
}

int TDM_ListControl::GetCurSel()
{
    return GetWindow() ? (int)Send(m_messages.getCurSel) : m_selection;
}

// A bad index yields the window's error value -1, which looks the same as a stored value of -1.
LPARAM TDM_ListControl::GetItemData(int index) { return Send(m_messages.getItemData, index); }

LRESULT TDM_ListControl::SetItemData(int index, LPARAM value)
{
    return Send(m_messages.setItemData, index, value);
}

// The window matches the beginning of a line without regard to case, starts after the given line
// and wraps round to the top; -1 searches from the first line. FindItemData does not wrap.
LRESULT TDM_ListControl::FindString(int start, const char* text)
{
    return Send(m_messages.findString, start, (LPARAM)text);
}

LRESULT TDM_ListControl::FindStringExact(int start, const char* text)
{
    return Send(m_messages.findStringExact, start, (LPARAM)text);
}

// The window moves its selection without passing through SetCurSel, so m_selection keeps its old
// value until the next UpdateValue, while GetCurSel asks the window and sees the new line.
LRESULT TDM_ListControl::SelectString(int start, const char* text)
{
    return Send(m_messages.selectString, start, (LPARAM)text);
}

LRESULT TDM_ListControl::Dir(UINT attributes, const char* pattern)
{
    return Send(m_messages.dir, attributes, (LPARAM)pattern);
}

LRESULT TDM_ListControl::GetItemHeight(int index) { return Send(m_messages.getItemHeight, index); }

LRESULT TDM_ListControl::SetItemHeight(int index, int height)
{
    // The window takes the height from the low word. For a combo box, index -1 means the selection
    // field and 0 the lines of the list.
    return Send(m_messages.setItemHeight, index, MAKELPARAM(height, 0));
}

LRESULT TDM_ListControl::GetTextLen(int index) { return Send(m_messages.getTextLen, index); }

int TDM_ListControl::FindItemData(int start, LPARAM value)
{
    if (GetWindow() == NULL)
        return 0;
    int count = (int)GetCount();
    for (int i = start + 1; i < count; ++i) {
        if (GetItemData(i) == value)
            return i;
    }
    return -1;
}

int TDM_ListControl::SelectItemData(int start, LPARAM value)
{
    if (GetWindow() == NULL)
        return 0;
    int count = (int)GetCount();
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        if (GetItemData(i) == value) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

LRESULT TDM_ListControl::AddInt(INT32 value)
{
    char text[kLineTextSize];
    TSU_StrPrintf(text, sizeof text, "%d", value);
    return AddString(text);
}

LRESULT TDM_ListControl::AddLong(INT32 value)
{
    return AddInt(value);
}

LRESULT TDM_ListControl::AddDouble(double value, int decimals, int digits)
{
    // decimals -1 is a switch, not a count: it selects the significant-digits mode and is then
    // replaced by 1. Both text routines must get the same mode, decimals and digits, as the second
    // works on the text of the first.
    int mode = decimals == -1 ? TSU_FORMAT_SIGNIFICANT : 0;
    if (decimals == -1)
        decimals = 1;
    char text[kLineTextSize];
    TSU_DoubleToText(value, text, sizeof text, mode, decimals, digits, NULL);
    TSU_NormalizeDoubleText(text, sizeof text, &value, mode, decimals, digits, NULL);
    return AddString(text);
}

// A float stays with the float routines instead of going through AddDouble, since widening exposes
// digits it never meant: 0.1f becomes 0.10000000149 as a double.
LRESULT TDM_ListControl::AddFloat(float value, int decimals, int digits)
{
    int mode = decimals == -1 ? TSU_FORMAT_SIGNIFICANT : 0;
    if (decimals == -1)
        decimals = 1;
    char text[kLineTextSize];
    TSU_FloatToText(value, text, sizeof text, mode, decimals, digits, NULL);
    TSU_NormalizeFloatText(text, sizeof text, &value, mode, decimals, digits, NULL);
    return AddString(text);
}

LRESULT TDM_ListControl::AddResourceString(HINSTANCE module, UINT id)
{
    char text[kLineTextSize];
    // The size includes the terminator, so a longer resource string is cut to 254 characters. An
    // empty string counts as not loaded and adds no line.
    if (LoadStringA(module, id, text, sizeof text) <= 0)
        return 0;
    return AddString(text);
}

// The first row with the code wins, and a code without a row raises nothing. Both sides are cut to
// 16 bits for the comparison: LBN_ERRSPACE is -2 in the table and arrives as 65534, and both
// become 0xFFFE.
int TDM_ListControl::RaiseNotification(const Notification* table, int count, UINT code)
{
    for (int i = 0; i < count; ++i) {
        // Negative codes arrive as the high word of WM_COMMAND's wParam.
        if ((WORD)table[i].code == (WORD)code) {
            // The selection is read before the event is raised, so that a handler looking at the
            // kept selection finds the new line and not the previous one.
            if (table[i].syncFirst)
                BeforeSelectionEvent();
            RaiseEvent(table[i].event);
            return table[i].event;
        }
    }
    return 0;
}

// ---- combo box -------------------------------------------------------------------------------

namespace {

// The rows that concern the list and its selection read the selection first; those for focus,
// typing, double click and lack of memory do not. To pass on another notification, add a row here.
const TDM_ListControl::Notification kComboNotifications[] = {
    {CBN_SELCHANGE, TDM_EV_COMBO_SELCHANGE, true},
    {CBN_DBLCLK, TDM_EV_COMBO_DBLCLK, false},
    {CBN_SETFOCUS, TDM_EV_SETFOCUS, false},
    {CBN_KILLFOCUS, TDM_EV_KILLFOCUS, false},
    {CBN_EDITCHANGE, TDM_EV_COMBO_EDITCHANGE, false},
    {CBN_EDITUPDATE, TDM_EV_COMBO_EDITUPDATE, false},
    {CBN_DROPDOWN, TDM_EV_COMBO_DROPDOWN, true},
    {CBN_CLOSEUP, TDM_EV_COMBO_CLOSEUP, true},
    {CBN_SELENDOK, TDM_EV_COMBO_SELENDOK, true},
    {CBN_SELENDCANCEL, TDM_EV_COMBO_SELENDCANCEL, true},
    {CBN_ERRSPACE, TDM_EV_COMBO_ERRSPACE, false},
};

}  // namespace

// Runs for the edit inside the combo box. The dialog gets the identifier of the combo box, because
// the inner edit has an identifier of its own that the dialog does not use. What the shared
// handler does not take goes to the window procedure saved when the edit was subclassed.
LRESULT CALLBACK TDM_ComboEditSubclassProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam)
{
    // The edit's parent is the combo, whose parent is the dialog.
    HWND combo = GetParent(window);
    LRESULT result;
    if (TDM_HandleSubclassMessage(window, message, wParam, GetParent(combo), GetDlgCtrlID(combo),
                                  &result))
        return result;
    return CallWindowProcA(TDM_GetOldWndProc(window), window, message, wParam, lParam);
}

// The base keeps a reference to the table, not a copy, so the table must outlive the control; a
// namespace-scope constant does.
TDM_ComboBox::TDM_ComboBox() : TDM_ListControl(kComboMessages) {}

void TDM_ComboBox::UpdateControl()
{
    TDM_Control::UpdateControl();
    if (GetWindow() == NULL) {
        // Forgetting the old edit here is what lets SubclassEdit work again on the next window.
        m_editSubclassed = FALSE;
        m_editWindow = NULL;
    } else {
        SubclassEdit();
    }
    // The baseline is what the window shows: a selection it could not take is no change.
    const bool atBaseline = m_selection == m_baselineSelection;
    // SetCurSel may change m_selection, so the comparison with the baseline has to come first.
    // With kept index and baseline both 5 and only three lines, both become -1 and IsChanged stays
    // FALSE; with index 2 and baseline 0 the baseline stays and the change is still reported.
    SetCurSel(m_selection);
    if (atBaseline)
        m_baselineSelection = m_selection;
}

// Walks the direct children of the combo box. ::GetWindow is the Win32 function; the unqualified
// name is the method that returns this control's window.
void TDM_ComboBox::SubclassEdit()
{
    if (m_editSubclassed)
        return;
    // A drop-down list has no edit part and is left alone.
    for (HWND child = ::GetWindow(GetWindow(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[32];
        GetClassNameA(child, className, sizeof className);
        // The comparison is exact. A class name too long for the buffer arrives cut to 31
        // characters and so cannot match by accident.
        if (strcmp(className, "Edit") == 0) {
            TDM_SubclassControl(child, TDM_ComboEditSubclassProc);
            m_editWindow = child;
            m_editSubclassed = TRUE;
            return;
        }
    }
}

// Without a window the kept selection stays as it is. With one, -1 is stored when no line is
// selected.
void TDM_ComboBox::UpdateValue()
{
    if (GetWindow() != NULL)
        m_selection = (int)Send(CB_GETCURSEL);
}

// Takes the kept selection without asking the window, so UpdateValue must run first if the
// baseline is to be what the user sees.
void TDM_ComboBox::SaveBaseline()
{
    m_baselineSelection = m_selection;
}

// Compares line indexes as last read, not texts: going back to the original line counts as
// unchanged, and so does everything while tracking is off.
BOOL TDM_ComboBox::IsChanged()
{
    return GetTrackChanges() && m_selection != m_baselineSelection;
}

void TDM_ComboBox::SyncSelection()
{
    // The qualified call bypasses virtual dispatch, so an UpdateValue overridden in a derived
    // class does not run in the middle of a notification.
    TDM_ComboBox::UpdateValue();
}

void TDM_ComboBox::OnCommand(HWND, int, HWND, UINT code)
{
    RaiseNotification(kComboNotifications, ARRAYSIZE(kComboNotifications), code);
}

// The caller provides room for GetTextLen(index) + 1 characters. For an owner-drawn combo box
// without strings the window writes the item data instead, so the buffer must then hold a pointer.
// A result of 0 means an empty line as well as a failure.
LRESULT TDM_ComboBox::GetText(int index, char* buffer)
{
    if (buffer != nullptr)
        buffer[0] = '\0';
    LRESULT result = Send(CB_GETLBTEXT, index, (LPARAM)buffer);
    if (result == CB_ERR) {
        if (buffer != nullptr)
            buffer[0] = '\0';
        return 0;
    }
    return result;
}

LRESULT TDM_ComboBox::LimitText(int count) { return Send(CB_LIMITTEXT, count); }
LRESULT TDM_ComboBox::GetEditSel() { return Send(CB_GETEDITSEL); }
// Both positions are packed into 16 bits each. A start of -1 removes the selection, and an end of
// -1 extends it to the end of the text.
LRESULT TDM_ComboBox::SetEditSel(int start, int end) { return Send(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }
LRESULT TDM_ComboBox::ShowDropDown(BOOL show) { return Send(CB_SHOWDROPDOWN, show); }
LRESULT TDM_ComboBox::GetDroppedState() { return Send(CB_GETDROPPEDSTATE); }
// The rectangle is in screen coordinates.
LRESULT TDM_ComboBox::GetDroppedControlRect(RECT* rect) { return Send(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)rect); }
LRESULT TDM_ComboBox::GetExtendedUI() { return Send(CB_GETEXTENDEDUI); }
LRESULT TDM_ComboBox::SetExtendedUI(BOOL on) { return Send(CB_SETEXTENDEDUI, on); }

// ---- list box --------------------------------------------------------------------------------

namespace {

// No row reads the selection first, so m_selection is that of the last UpdateValue or SetCurSel
// while an event is raised; a handler gets the current line from GetCurSel.
const TDM_ListControl::Notification kListNotifications[] = {
    {LBN_SELCHANGE, TDM_EV_LIST_SELCHANGE, false},
    {LBN_DBLCLK, TDM_EV_LIST_DBLCLK, false},
    {LBN_SELCANCEL, TDM_EV_LIST_SELCANCEL, false},
    {LBN_SETFOCUS, TDM_EV_SETFOCUS, false},
    {LBN_KILLFOCUS, TDM_EV_KILLFOCUS, false},
    {LBN_ERRSPACE, TDM_EV_LIST_ERRSPACE, false},
};

}  // namespace

TDM_ListBox::TDM_ListBox() : TDM_ListControl(kListMessages) {}

void TDM_ListBox::UpdateControl()
{
    TDM_Control::UpdateControl();
    SetCurSel(m_selection);
}

void TDM_ListBox::UpdateValue()
{
    if (GetWindow() != NULL)
        m_selection = (int)Send(LB_GETCURSEL);
}

void TDM_ListBox::OnCommand(HWND, int, HWND, UINT code)
{
    RaiseNotification(kListNotifications, ARRAYSIZE(kListNotifications), code);
}

BOOL TDM_ListBox::OnControlEvent(TDM_Control* source, int id, int event, LPARAM data)
{
    // The base class handles the event before the apply request is made, and its result is
    // returned whatever comes of the request. Testing the source keeps a selection change in
    // another list from causing a request here.
    BOOL result = TDM_Control::OnControlEvent(source, id, event, data);
    if (source == this && event == TDM_EV_LIST_SELCHANGE)
        TDM_RequestApply(this, WM_TDM_APPLYNOW, event);
    return result;
}

// Unlike the combo box's GetText, this does not empty the buffer and passes on LB_ERR (-1) for a
// bad index.
LRESULT TDM_ListBox::GetText(int index, char* buffer) { return Send(LB_GETTEXT, index, (LPARAM)buffer); }
LRESULT TDM_ListBox::GetSel(int index) { return Send(LB_GETSEL, index); }
// For multiple-selection lists; index -1 applies to all lines. The order of the arguments is that
// of the message: the state first, then the line.
LRESULT TDM_ListBox::SetSel(BOOL select, int index) { return Send(LB_SETSEL, select, index); }
LRESULT TDM_ListBox::GetSelCount() { return Send(LB_GETSELCOUNT); }
LRESULT TDM_ListBox::GetSelItems(int maximum, int* items) { return Send(LB_GETSELITEMS, maximum, (LPARAM)items); }
// First and last line share one 32-bit parameter, so neither may exceed 65535.
LRESULT TDM_ListBox::SelItemRange(BOOL select, int first, int last) { return Send(LB_SELITEMRANGE, select, MAKELPARAM(first, last)); }
LRESULT TDM_ListBox::GetCaretIndex() { return Send(LB_GETCARETINDEX); }
LRESULT TDM_ListBox::SetCaretIndex(int index) { return Send(LB_SETCARETINDEX, index); }
LRESULT TDM_ListBox::GetTopIndex() { return Send(LB_GETTOPINDEX); }
LRESULT TDM_ListBox::SetTopIndex(int index) { return Send(LB_SETTOPINDEX, index); }
LRESULT TDM_ListBox::SetColumnWidth(int width) { return Send(LB_SETCOLUMNWIDTH, width); }
LRESULT TDM_ListBox::GetHorizontalExtent() { return Send(LB_GETHORIZONTALEXTENT); }
LRESULT TDM_ListBox::SetHorizontalExtent(int width) { return Send(LB_SETHORIZONTALEXTENT, width); }
// The stops are in dialog units, and the window heeds them when it was created with
// LBS_USETABSTOPS.
LRESULT TDM_ListBox::SetTabStops(int count, const int* stops) { return Send(LB_SETTABSTOPS, count, (LPARAM)stops); }
LRESULT TDM_ListBox::GetItemRect(int index, RECT* rect) { return Send(LB_GETITEMRECT, index, (LPARAM)rect); }

// ---- owner data ------------------------------------------------------------------------------

namespace {

// The item behind a line's item data, when there is a readable one.
TDM_OwnerDrawItem* ItemOf(ULONG_PTR data)
{
    TDM_OwnerDrawItem* item = (TDM_OwnerDrawItem*)data;
    if (item == nullptr || IsBadReadPtr(item, sizeof(TDM_OwnerDrawItem)))
        return nullptr;
    return item;
}

}  // namespace

template <class Base>
LRESULT TDM_OwnerData<Base>::AddItem(TDM_OwnerDrawItem* item)
{
    // The item takes the place of the text: an owner-drawn list without the HASSTRINGS style
    // stores this pointer as the line's item data, where GetItem finds it again. The item must
    // therefore live as long as its line. this-> is needed because the names come from a dependent
    // base class.
    return this->Send(this->m_messages.addString, 0, (LPARAM)item);
}

template <class Base>
LRESULT TDM_OwnerData<Base>::InsertItem(int index, TDM_OwnerDrawItem* item)
{
    return this->Send(this->m_messages.insertString, index, (LPARAM)item);
}

template <class Base>
TDM_OwnerDrawItem* TDM_OwnerData<Base>::GetItem(int index)
{
    // The index must be that of an existing line; for others the window answers -1, which would
    // come back as a pointer.
    return (TDM_OwnerDrawItem*)this->GetItemData(index);
}

template <class Base>
TDM_OwnerDrawItem* TDM_OwnerData<Base>::GetSelectedItem()
{
    int selected = this->GetCurSel();
    // The window is tested as well because an unbound control still returns its kept index, which
    // names no line.
    return selected < 0 || this->GetWindow() == NULL ? nullptr : GetItem(selected);
}

template <class Base>
void TDM_OwnerData<Base>::OnDrawItem(HWND, DRAWITEMSTRUCT* draw)
{
    if (TDM_OwnerDrawItem* item = draw ? ItemOf(draw->itemData) : nullptr)
        item->Draw(this->GetWindow(), draw);
}

// The window sends this for each line removed, also when the list is emptied or destroyed, which
// gives the item the chance to free itself.
template <class Base>
void TDM_OwnerData<Base>::OnDeleteItem(HWND, DELETEITEMSTRUCT* deleted)
{
    if (TDM_OwnerDrawItem* item = deleted ? ItemOf(deleted->itemData) : nullptr)
        item->OnDelete(this->GetWindow(), deleted);
}

// The member functions are defined in this source file, so other sources link against these two
// instances; a further base class needs its own line here.
template class TDM_OwnerData<TDM_ComboBox>;
template class TDM_OwnerData<TDM_ListBox>;
