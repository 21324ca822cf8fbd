// The edit control wrapper.
#include "Edit.h"

#include "ControlSubclass.h"

namespace {

struct EditEvent {
    UINT notification;
    int event;
};

// Edit notifications and the library events they become. The TDM_EN_ codes come from
// TDM_EditSubclassProc, which sends them as WM_COMMAND just as the edit sends its own.
const EditEvent kEditEvents[] = {
    {EN_SETFOCUS, TDM_EV_SETFOCUS},
    {EN_KILLFOCUS, TDM_EV_KILLFOCUS},
    {EN_CHANGE, TDM_EV_EDIT_CHANGE},
    {EN_UPDATE, TDM_EV_EDIT_UPDATE},
    {EN_ERRSPACE, TDM_EV_EDIT_ERRSPACE},
    {EN_MAXTEXT, TDM_EV_EDIT_MAXTEXT},
    {EN_HSCROLL, TDM_EV_EDIT_HSCROLL},
    {EN_VSCROLL, TDM_EV_EDIT_VSCROLL},
    {TDM_EN_ARROWRELEASED, TDM_EV_EDIT_ARROW_RELEASED},
    {TDM_EN_ARROWUP, TDM_EV_EDIT_UP},
    {TDM_EN_ARROWDOWN, TDM_EV_EDIT_DOWN},
    {TDM_EN_SHIFTARROWUP, TDM_EV_EDIT_SHIFT_UP},
    {TDM_EN_SHIFTARROWDOWN, TDM_EV_EDIT_SHIFT_DOWN},
};

// EM_GETLINE reads the buffer's size from its first WORD.
const int kMostLineBuffer = 0xFFFF;

}  // namespace

void TDM_Edit::UpdateControl()
{
    TDM_Control::UpdateControl();
    // Clearing the flag lets the next window bound to this object be subclassed in its turn.
    if (GetWindow() == NULL)
        m_subclassed = FALSE;
    else
        Subclass();
}

// Runs on every UpdateControl, so the flag is what keeps one window from being subclassed again.
void TDM_Edit::Subclass()
{
    if (GetWindow() == NULL || m_subclassed || !m_subclassEnabled)
        return;
    // Counted as done also when the property cannot be set: the edit then keeps its own
    // procedure, without filtering, rather than being tried on every update.
    TDM_SubclassControl(GetWindow(), TDM_EditSubclassProc);
    m_subclassed = TRUE;
}

void TDM_Edit::SelectAllText()
{
    // From 0 to -1 is the edit control's way of saying the whole text.
    SetSel(0, -1);
}

// Raises the event paired with the code in kEditEvents; a code not in the table raises nothing.
void TDM_Edit::OnCommand(HWND, int, HWND, UINT code)
{
    for (const EditEvent& e : kEditEvents) {
        if (e.notification == code) {
            RaiseEvent(e.event);
            return;
        }
    }
}

BOOL TDM_Edit::OnControlEvent(TDM_Control* source, int id, int event, LPARAM data)
{
    // The base class handles the event first and its result is returned; selecting the text does
    // not change it.
    BOOL result = TDM_Control::OnControlEvent(source, id, event, data);
    if (event == TDM_EV_SETFOCUS && m_selectOnFocus)
        SetSel(0, -1);
    return result;
}

// Answers the question that TDM_EditSubclassProc passes to the dialog. The previous procedure is
// called directly, because sending WM_GETDLGCODE to the window would enter the subclass procedure
// again and go round without end. Without a previous procedure the answer is 0.
LRESULT TDM_Edit::GetDlgCode(HWND window, LRESULT)
{
    WNDPROC own = TDM_GetOldWndProc(window);
    return own ? CallWindowProcA(own, window, WM_GETDLGCODE, 0, 0) : 0;
}

// All the message methods below go through here. The 0 given without a window looks the same as a
// 0 answered by the edit, so a caller that must tell them apart has to check the window itself.
LRESULT TDM_Edit::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return GetWindow() ? SendMessageA(GetWindow(), message, wParam, lParam) : 0;
}

LRESULT TDM_Edit::SetSel(int start, int end) { return Send(EM_SETSEL, start, end); }

// Without a window both outputs keep their old values, so the caller should set them beforehand.
// Either pointer may be null.
void TDM_Edit::GetSel(int* start, int* end)
{
    if (GetWindow() == NULL)
        return;
    // Both ends come packed in one value, 16 bits each: a selection from 3 to 7 is 0x00070003,
    // giving start 3 and end 7.
    DWORD selection = (DWORD)Send(EM_GETSEL);
    if (start != nullptr)
        *start = LOWORD(selection);
    if (end != nullptr)
        *end = HIWORD(selection);
}

LRESULT TDM_Edit::LimitText(int count) { return Send(EM_LIMITTEXT, count); }
LRESULT TDM_Edit::GetLineCount() { return Send(EM_GETLINECOUNT); }

LRESULT TDM_Edit::GetLine(int line, char* buffer, int size)
{
    // The buffer must at least hold the WORD written into it next; a size of 70000 is written as
    // 65535, since a larger number would be cut off.
    if (GetWindow() == NULL || buffer == nullptr || size < (int)sizeof(WORD))
        return 0;
    *(WORD*)buffer = (WORD)(size < kMostLineBuffer ? size : kMostLineBuffer);
    // Returns the number of characters copied. The edit adds no terminating zero, so the caller
    // has to place one and leave room for it.
    return Send(EM_GETLINE, line, (LPARAM)buffer);
}

LRESULT TDM_Edit::GetRect(RECT* rect) { return Send(EM_GETRECT, 0, (LPARAM)rect); }
LRESULT TDM_Edit::SetRect(RECT* rect) { return Send(EM_SETRECT, 0, (LPARAM)rect); }
LRESULT TDM_Edit::SetRectNP(RECT* rect) { return Send(EM_SETRECTNP, 0, (LPARAM)rect); }
LRESULT TDM_Edit::GetModify() { return Send(EM_GETMODIFY); }
LRESULT TDM_Edit::SetModify(BOOL modified) { return Send(EM_SETMODIFY, modified); }
LRESULT TDM_Edit::LineFromChar(int index) { return Send(EM_LINEFROMCHAR, index); }
LRESULT TDM_Edit::LineIndex(int line) { return Send(EM_LINEINDEX, line); }
LRESULT TDM_Edit::LineLength(int index) { return Send(EM_LINELENGTH, index); }
// EM_LINESCROLL takes the characters in wParam and the lines in lParam, the reverse of this
// method's order.
LRESULT TDM_Edit::LineScroll(int lines, int characters) { return Send(EM_LINESCROLL, characters, lines); }
LRESULT TDM_Edit::CanUndo() { return Send(EM_CANUNDO); }
LRESULT TDM_Edit::Undo() { return Send(EM_UNDO); }
LRESULT TDM_Edit::EmptyUndoBuffer() { return Send(EM_EMPTYUNDOBUFFER); }
// The cast stops sign extension: 0xB7 in a signed char is -73 and would otherwise reach the edit
// with all its upper bits set.
LRESULT TDM_Edit::SetPasswordChar(char c) { return Send(EM_SETPASSWORDCHAR, (BYTE)c); }
char TDM_Edit::GetPasswordChar() { return (char)Send(EM_GETPASSWORDCHAR); }
LRESULT TDM_Edit::SetTabStops(int count, const int* stops) { return Send(EM_SETTABSTOPS, count, (LPARAM)stops); }
LRESULT TDM_Edit::FmtLines(BOOL on) { return Send(EM_FMTLINES, on); }
HLOCAL TDM_Edit::GetHandle() { return (HLOCAL)Send(EM_GETHANDLE); }
LRESULT TDM_Edit::SetHandle(HLOCAL handle) { return Send(EM_SETHANDLE, (WPARAM)handle); }
LRESULT TDM_Edit::GetFirstVisibleLine() { return Send(EM_GETFIRSTVISIBLELINE); }
LRESULT TDM_Edit::SetReadOnly(BOOL on) { return Send(EM_SETREADONLY, on); }
LRESULT TDM_Edit::SetWordBreakProc(EDITWORDBREAKPROCA proc) { return Send(EM_SETWORDBREAKPROC, 0, (LPARAM)proc); }
EDITWORDBREAKPROCA TDM_Edit::GetWordBreakProc() { return (EDITWORDBREAKPROCA)Send(EM_GETWORDBREAKPROC); }
HICON TDM_Edit::SetIcon(HICON icon) { return (HICON)Send(STM_SETICON, (WPARAM)icon); }
HICON TDM_Edit::GetIcon() { return (HICON)Send(STM_GETICON); }
LRESULT TDM_Edit::ReplaceSel(const char* text) { return Send(EM_REPLACESEL, FALSE, (LPARAM)text); }
LRESULT TDM_Edit::Copy() { return Send(WM_COPY); }
LRESULT TDM_Edit::Clear() { return Send(WM_CLEAR); }
LRESULT TDM_Edit::Paste() { return Send(WM_PASTE); }
LRESULT TDM_Edit::Cut() { return Send(WM_CUT); }
