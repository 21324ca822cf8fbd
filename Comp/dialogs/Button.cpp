/*
 * Keeps the check state of one button, or the checked index of a set of radio buttons, and moves
 * it between a cached member and the windows. UpdateControl writes the cached value to the windows
 * and UpdateValue reads it back; SaveBaseline and IsChanged compare it with an earlier value.
 * Notification codes go through one table to become library events, and a click refreshes the
 * cached value. A radio group needs its ID list first and then an UpdateControl with a live
 * dialog, which looks up the button windows that the per-button calls use.
 */
#include "Button.h"

#include "Dialog.h"
#include "DlgLibrary.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// BN_SETFOCUS and BN_KILLFOCUS have no entry, so focus changes raise no button event.
const TDM_CodeEvent kButtonEvents[] = {
    {BN_CLICKED, TDM_EV_BUTTON_CLICKED},   {BN_DOUBLECLICKED, TDM_EV_BUTTON_DBLCLK},
    {BN_PAINT, TDM_EV_BUTTON_PAINT},       {BN_HILITE, TDM_EV_BUTTON_HILITE},
    {BN_UNHILITE, TDM_EV_BUTTON_UNHILITE}, {BN_DISABLE, TDM_EV_BUTTON_DISABLE},
};

}  // namespace

BOOL TDM_ButtonCodeToEvent(UINT code, int* event)
{
    return TDM_FindCodeEvent(kButtonEvents, code, event);
}

// --- TDM_Button

void TDM_Button::UpdateControl()
{
    // Storing the cached state again changes nothing; the call is made for the BM_SETCHECK it
    // sends when there is a window.
    SetCheckState(m_checkState);
}

void TDM_Button::UpdateValue()
{
    // Called for its side effect of refreshing m_checkState. Without a window the last cached
    // state stays readable.
    if (GetWindow())
        GetCheckState();
}

BOOL TDM_Button::IsChanged()
{
    // Compares the cached state and does not ask the window. With baseline 0, a box just ticked
    // counts as changed only once UpdateValue or GetCheckState has read the 1.
    return GetTrackChanges() && m_checkState != m_baseline;
}

void TDM_Button::OnCommand(HWND, int, HWND, UINT code)
{
    int event;
    if (TDM_ButtonCodeToEvent(code, &event))
        RaiseEvent(event);
}

// A click asks the dialog to apply at once (when it applies automatically).
BOOL TDM_Button::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    // The base class result is what the caller gets, whether or not an apply request is posted
    // below.
    const BOOL result = TDM_Control::OnControlEvent(source, itemId, event, data);
    if (source == this && event == TDM_EV_BUTTON_CLICKED) {
        // Must come before the request, so that m_checkState already holds the clicked state when
        // the dialog applies.
        UpdateValue();
        if (GetWindow()) {
            auto* dialog = (TDM_Dialog*)TDM_GetDlgObject(::GetParent(GetWindow()));
            if (dialog)
                dialog->PostApplyRequest(this, WM_TDM_APPLYNOW, TDM_EV_BUTTON_CLICKED);
        }
    }
    return result;
}

void TDM_Button::SetCheckState(int state)
{
    // Stored even without a window; a later UpdateControl then shows it.
    m_checkState = state;
    if (GetWindow())
        SendMessageA(GetWindow(), BM_SETCHECK, state, 0);
}

int TDM_Button::GetCheckState()
{
    // While a window exists its state wins over the cached one, which is overwritten here.
    if (GetWindow())
        m_checkState = (int)SendMessageA(GetWindow(), BM_GETCHECK, 0, 0);
    return m_checkState;
}

UINT TDM_Button::GetState() const
{
    // 0 also means an unchecked, unpushed button without focus, so it does not prove that the
    // window is missing.
    return GetWindow() ? (UINT)SendMessageA(GetWindow(), BM_GETSTATE, 0, 0) : 0;
}

void TDM_Button::SetStyle(DWORD style, BOOL redraw)
{
    // BM_SETSTYLE carries the button style in the low word, so high bits such as WS_VISIBLE are
    // dropped.
    if (GetWindow())
        SendMessageA(GetWindow(), BM_SETSTYLE, LOWORD(style), redraw);
}

void TDM_Button::SetHighlight(BOOL on)
{
    if (GetWindow())
        SendMessageA(GetWindow(), BM_SETSTATE, on, 0);
}

HANDLE TDM_Button::SetImage(UINT type, HANDLE image)
{
    // BM_SETIMAGE returns the image set before. Neither that one nor the new one is freed here, so
    // both stay the caller's concern.
    return GetWindow() ? (HANDLE)SendMessageA(GetWindow(), BM_SETIMAGE, type, (LPARAM)image) : NULL;
}

HANDLE TDM_Button::GetImage(UINT type) const
{
    return GetWindow() ? (HANDLE)SendMessageA(GetWindow(), BM_GETIMAGE, type, 0) : NULL;
}

// --- TDM_CheckBox

void TDM_CheckBox::SetTriState(int state)
{
    // The BST_ values run from 0 to 2, so a 3 or a -1 leaves the state as it was.
    if (state >= BST_UNCHECKED && state <= BST_INDETERMINATE)
        SetCheckState(state);
}

int TDM_CheckBox::GetTriState()
{
    const int state = GetCheckState();
    return state == BST_CHECKED || state == BST_INDETERMINATE ? state : 0;
}

// --- TDM_RadioGroup

TDM_RadioGroup::TDM_RadioGroup()
{
    SetID(TDM_NO_ITEM_ID);
}

TDM_RadioGroup::~TDM_RadioGroup()
{
    delete[] m_entries;
}

HWND TDM_RadioGroup::DialogWindow() const
{
    return m_dialog ? m_dialog->GetWindow() : NULL;
}

// The button windows are looked up again at every binding, so that a later run of the same
// dialog object routes its clicks to the group.
void TDM_RadioGroup::UpdateControl()
{
    HWND dialog = DialogWindow();
    if (dialog == NULL) {
        // The entries keep their old handles here, which is why the methods using them test
        // DialogWindow() first.
        m_windowsResolved = FALSE;
        return;
    }
    for (int i = 0; i < m_count; ++i)
        m_entries[i].window = GetDlgItem(dialog, m_entries[i].itemId);
    m_windowsResolved = TRUE;
    // CheckDlgButton does not clear the neighbours, so each button is set explicitly: with three
    // buttons and selection 1 they get unchecked, checked, unchecked.
    for (int i = 0; i < m_count; ++i)
        CheckDlgButton(dialog, m_entries[i].itemId, i == m_selection ? BST_CHECKED : BST_UNCHECKED);
}

void TDM_RadioGroup::UpdateValue()
{
    HWND dialog = DialogWindow();
    if (m_dialog == NULL || !IsWindow(dialog))
        return;
    for (int i = 0; i < m_count; ++i) {
        // The first checked button wins. If none is checked the loop runs out and m_selection
        // keeps its old value.
        if (IsDlgButtonChecked(dialog, m_entries[i].itemId)) {
            m_selection = i;
            return;
        }
    }
}

BOOL TDM_RadioGroup::IsChanged()
{
    // Reads the windows first, so a changed selection is noticed even without a click event,
    // unlike in TDM_Button.
    UpdateValue();
    return m_selection != m_baseline;
}

BOOL TDM_RadioGroup::HasWindow(HWND window)
{
    if (DialogWindow() == NULL || window == NULL)
        return FALSE;
    // Compares with the handles found by the last UpdateControl; before that they are NULL and
    // nothing matches.
    for (int i = 0; i < m_count; ++i)
        if (m_entries[i].window == window)
            return TRUE;
    return FALSE;
}

void TDM_RadioGroup::OnCommand(HWND, int itemId, HWND, UINT code)
{
    int event;
    // Passes on the ID of the button that sent the notification, since the group's own ID names no
    // window.
    if (TDM_ButtonCodeToEvent(code, &event))
        OnControlEvent(this, itemId, event, 0);
}

BOOL TDM_RadioGroup::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    // The selection is read before the base class handles the event, so that handling already runs
    // with the new index.
    if (source == this && event == TDM_EV_BUTTON_CLICKED)
        UpdateValue();
    return TDM_Control::OnControlEvent(source, itemId, event, data);
}

BOOL TDM_RadioGroup::SetRange(int firstId, int lastId)
{
    if (lastId < firstId)
        return FALSE;
    std::vector<int> ids;
    // Both ends are included: 100 to 103 gives four entries, and ID 102 has index 2.
    for (int id = firstId; id <= lastId; ++id)
        ids.push_back(id);
    return SetList((int)ids.size(), ids.data());
}

BOOL TDM_RadioGroup::SetList(int count, const int* ids)
{
    if (count < 0 || (count > 0 && ids == NULL))
        return FALSE;
    // An empty list still gets one element. The new array is made before the old one is freed, so
    // a failed allocation leaves the existing list usable.
    Entry* entries = new (std::nothrow) Entry[count > 0 ? count : 1];
    if (entries == NULL)
        return FALSE;
    // The windows stay NULL until the next UpdateControl, and the per-button calls skip such
    // entries.
    for (int i = 0; i < count; ++i)
        entries[i] = {ids[i], NULL};
    delete[] m_entries;
    m_entries = entries;
    m_count = count;
    m_windowsResolved = FALSE;
    return TRUE;
}

BOOL TDM_RadioGroup::AttachRange(TDM_Dialog* dialog, int firstId, int lastId)
{
    m_dialog = dialog;
    if (!SetRange(firstId, lastId))
        return FALSE;
    // The list is already in place when the dialog receives the group. With a NULL dialog the list
    // is kept but the result is FALSE.
    return dialog ? dialog->AddControl(TDM_NO_ITEM_ID, this) : FALSE;
}

BOOL TDM_RadioGroup::AttachRange(TDM_Dialog* dialog, int firstId, int lastId, int valueCount,
                                 const int* values)
{
    const BOOL attached = AttachRange(dialog, firstId, lastId);
    CopyValues(valueCount, values);
    return attached;
}

BOOL TDM_RadioGroup::AttachList(TDM_Dialog* dialog, int count, const int* ids)
{
    m_dialog = dialog;
    if (!SetList(count, ids))
        return FALSE;
    return dialog ? dialog->AddControl(TDM_NO_ITEM_ID, this) : FALSE;
}

BOOL TDM_RadioGroup::AttachList(TDM_Dialog* dialog, int count, const int* ids, int valueCount,
                                const int* values)
{
    const BOOL attached = AttachList(dialog, count, ids);
    CopyValues(valueCount, values);
    return attached;
}

void TDM_RadioGroup::CopyValues(int valueCount, const int* values)
{
    if (values == NULL)
        return;
    // A count of 40 becomes 32 and -5 becomes 0. Slots past the copied ones keep their earlier
    // values.
    const int count = std::min(std::max(valueCount, 0), kMaxValues);
    std::copy(values, values + count, m_userValues);
}

void TDM_RadioGroup::SetSelection(int index)
{
    // The index is not limited to the list. With -1 no button gets checked, and GetSelection then
    // returns that -1, because UpdateValue finds no checked button.
    m_selection = index;
    UpdateControl();
}

int TDM_RadioGroup::GetSelection()
{
    UpdateValue();
    return m_selection;
}

BOOL TDM_RadioGroup::SetUserValue(int position, int value)
{
    if (position < 0 || position >= kMaxValues)
        return FALSE;
    m_userValues[position] = value;
    return TRUE;
}

int TDM_RadioGroup::GetUserValue(int position) const
{
    // A bad position reads as 0, the same as a slot that was not set, so a selection of -1 gives
    // user value 0.
    return position >= 0 && position < kMaxValues ? m_userValues[position] : 0;
}

int TDM_RadioGroup::GetSelectedUserValue()
{
    return GetUserValue(GetSelection());
}

BOOL TDM_RadioGroup::SelectByUserValue(int value)
{
    // The first match wins for duplicate values. Unset slots hold 0, so with values 10 and 20 for
    // three buttons, searching for 0 selects index 2.
    for (int i = 0; i < std::min(m_count, (int)kMaxValues); ++i) {
        if (m_userValues[i] == value) {
            SetSelection(i);
            return TRUE;
        }
    }
    return FALSE;
}

template <class Fn>
void TDM_RadioGroup::ForButtons(int index, Fn fn)
{
    if (DialogWindow() == NULL)
        return;
    for (int i = 0; i < m_count; ++i)
        if ((index == -1 || index == i) && m_entries[i].window)
            fn(m_entries[i].window);
}

void TDM_RadioGroup::EnableButton(int index, BOOL enable)
{
    ForButtons(index, [enable](HWND w) { EnableWindow(w, enable); });
}

void TDM_RadioGroup::ShowButton(int index, int showCommand)
{
    ForButtons(index, [showCommand](HWND w) { ShowWindow(w, showCommand); });
}

BOOL TDM_RadioGroup::SetButtonText(int index, const char* text)
{
    if (DialogWindow() == NULL || index < 0 || index >= m_count || !m_entries[index].window)
        return FALSE;
    return SetWindowTextA(m_entries[index].window, text);
}

BOOL TDM_RadioGroup::GetButtonText(int index, char* buffer, int size)
{
    // Emptied before the checks, so a usable buffer holds a valid string even when the result is
    // FALSE.
    if (buffer && size > 0)
        buffer[0] = '\0';
    if (DialogWindow() == NULL || index < 0 || index >= m_count || !m_entries[index].window)
        return FALSE;
    // A button with an empty caption also gives FALSE.
    return GetWindowTextA(m_entries[index].window, buffer, size) > 0;
}
