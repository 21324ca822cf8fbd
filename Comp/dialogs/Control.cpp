/*
 * Supplies the default behaviour of a dialog control: overridable hooks that do nothing or give a
 * neutral answer, and window operations that act on the bound handle and do nothing without one.
 * Attach binds a window and runs the baseline and display hooks. Events travel outwards: a
 * notification code is mapped through a table, RaiseEvent hands the event to the control's own
 * OnControlEvent, and that passes it to the listener, which is itself a control. IsModified reads
 * the value back through UpdateValue before it asks IsChanged.
 */
#include "Control.h"

#include "MessageBox.h"
#include "StrUtil.h"

#include <string.h>

#include <new>

namespace {

const int kCompareLimit = 255;   // longer window texts are always set again

const TDM_CodeEvent kNotifyEvents[] = {
    {NM_SETFOCUS, TDM_EV_SETFOCUS}, {NM_KILLFOCUS, TDM_EV_KILLFOCUS},
    {NM_CLICK, TDM_EV_CLICK},       {NM_DBLCLK, TDM_EV_DBLCLK},
    {NM_OUTOFMEMORY, TDM_EV_OUTOFMEMORY}, {NM_RETURN, TDM_EV_RETURN},
    {NM_RCLICK, TDM_EV_RCLICK},     {NM_RDBLCLK, TDM_EV_RDBLCLK},
};

}  // namespace

TDM_Control::TDM_Control() = default;

TDM_Control::TDM_Control(HWND window)
{
    // Virtual calls made during construction stay in this class, so the hooks that Attach runs do
    // nothing here, even for a derived object; only the handle and the item ID are taken.
    Attach(window);
}

TDM_Control::~TDM_Control()
{
    delete[] m_name;
}

// A NULL window unbinds the control. Its item ID stays, so a dialog can find the control's window
// again at the next opening.
void TDM_Control::Attach(HWND window)
{
    if (window != NULL) {
        // This runs ahead of the new handle and of UpdateControl, so an override still sees the
        // previous binding.
        SaveBaseline();
        m_itemId = GetDlgCtrlID(window);
    }
    m_window = window;
    UpdateControl();
}

BOOL TDM_Control::IsModified()
{
    // With tracking off the answer is FALSE even when the modified flag has been set.
    if (!m_trackChanges)
        return FALSE;
    if (m_modified)
        return TRUE;
    // IsChanged needs the current input, so the value is read back first; asking whether a control
    // is modified therefore also refreshes its value.
    UpdateValue();
    return IsChanged();
}

BOOL TDM_Control::Validate(BOOL, TDM_Control**)
{
    return TRUE;
}

BOOL TDM_Control::IsEnabled()
{
    return m_window ? ::IsWindowEnabled(m_window) : FALSE;
}

// Setting the text the window shows already would only flicker and send a change notification.
void TDM_Control::SetText(const char* text)
{
    if (m_window == NULL)
        return;
    if (text == NULL)
        text = "";
    const int length = GetWindowTextLengthA(m_window);
    // The buffer holds 255 characters and the terminator. A text of 254 characters is compared;
    // one of 255 goes straight to SetWindowTextA.
    if (length < kCompareLimit) {
        char current[kCompareLimit + 1];
        GetWindowTextA(m_window, current, sizeof current);
        if (strcmp(current, text) == 0)
            return;
    }
    SetWindowTextA(m_window, text);
}

void TDM_Control::OnCommand(HWND, int, HWND, UINT) {}

LRESULT TDM_Control::OnNotify(HWND, int, NMHDR* header)
{
    int event;
    // A code without a row in the table raises no event, and the notification is answered 0 either
    // way.
    if (TDM_FindCodeEvent(kNotifyEvents, header->code, &event))
        RaiseEvent(event, (LPARAM)header);
    return 0;
}

BOOL TDM_Control::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    // FALSE is also the answer when nobody listens, so a caller cannot tell that from a listener's
    // FALSE.
    return m_listener ? m_listener->OnControlEvent(source, itemId, event, data) : FALSE;
}

BOOL TDM_Control::RaiseEvent(int event, LPARAM data)
{
    return OnControlEvent(this, m_itemId, event, data);
}

BOOL TDM_Control::IsCharAllowed(HWND, UINT)
{
    return TRUE;
}

LRESULT TDM_Control::GetDlgCode(HWND, LRESULT)
{
    return 0;
}

void TDM_Control::OnDrawItem(HWND, DRAWITEMSTRUCT*) {}
void TDM_Control::OnDeleteItem(HWND, DELETEITEMSTRUCT*) {}

int TDM_Control::OnCompareItem(HWND, COMPAREITEMSTRUCT*)
{
    return 0;
}

HBRUSH TDM_Control::OnCtlColor(HWND, HDC, HWND, int)
{
    return NULL;
}

void TDM_Control::Show(int showCommand)
{
    if (m_window)
        ShowWindow(m_window, showCommand);
}

void TDM_Control::Enable(BOOL enable)
{
    if (m_window)
        EnableWindow(m_window, enable);
}

BOOL TDM_Control::SetName(const char* name)
{
    // The old name goes first: after a NULL name or a failed allocation the control has no name,
    // and only the failure returns FALSE.
    delete[] m_name;
    m_name = NULL;
    if (name == NULL)
        return TRUE;
    const size_t size = strlen(name) + 1;
    m_name = new (std::nothrow) char[size];
    if (m_name == NULL)
        return FALSE;
    memcpy(m_name, name, size);
    return TRUE;
}

void TDM_Control::SetFocus()
{
    if (m_window)
        ::SetFocus(m_window);
}

BOOL TDM_Control::HasFocus() const
{
    return m_window != NULL && ::GetFocus() == m_window;
}

BOOL TDM_Control::Move(int x, int y, int width, int height, BOOL repaint)
{
    return m_window ? MoveWindow(m_window, x, y, width, height, repaint) : FALSE;
}

BOOL TDM_Control::Invalidate(const RECT* rect, BOOL erase)
{
    return m_window ? InvalidateRect(m_window, rect, erase) : FALSE;
}

BOOL TDM_Control::GetClientRect(RECT* rect) const
{
    return m_window ? ::GetClientRect(m_window, rect) : FALSE;
}

BOOL TDM_Control::GetWindowRect(RECT* rect) const
{
    return m_window ? ::GetWindowRect(m_window, rect) : FALSE;
}

void TDM_Control::SetRedraw(BOOL redraw)
{
    if (m_window)
        SendMessageA(m_window, WM_SETREDRAW, redraw, 0);
}

void TDM_Control::Update()
{
    if (m_window)
        UpdateWindow(m_window);
}

int TDM_Control::GetTextLength() const
{
    return m_window ? GetWindowTextLengthA(m_window) : 0;
}

int TDM_Control::GetText(char* buffer, int size) const
{
    if (m_window == NULL) {
        // The buffer is emptied so that a caller who ignores the returned 0 still reads a valid
        // string.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return GetWindowTextA(m_window, buffer, size);
}

void TDM_Control::LoadText(HINSTANCE module, UINT id)
{
    char text[256] = "";
    // A missing string resource clears the control's text; a string longer than 255 characters is
    // cut by LoadStringA.
    if (LoadStringA(module, id, text, sizeof text) <= 0)
        text[0] = '\0';
    SetText(text);
}

BOOL TDM_Control::IsWindowEnabled() const
{
    return m_window ? ::IsWindowEnabled(m_window) : FALSE;
}

BOOL TDM_Control::IsVisible() const
{
    return m_window ? IsWindowVisible(m_window) : FALSE;
}

void TDM_Control::SetFont(HFONT font, BOOL redraw)
{
    if (m_window)
        SendMessageA(m_window, WM_SETFONT, (WPARAM)font, redraw);
}

HFONT TDM_Control::GetFont() const
{
    return m_window ? (HFONT)SendMessageA(m_window, WM_GETFONT, 0, 0) : NULL;
}

HWND TDM_Control::GetParent() const
{
    return m_window ? ::GetParent(m_window) : NULL;
}

BOOL TDM_Control::DestroyWindow()
{
    return m_window ? ::DestroyWindow(m_window) : FALSE;
}

int TDM_Control::ShowMessage(const char* text, const char* heading, UINT style)
{
    return TDM_ShowErrorText(GetOwnerWindow(), text, heading, style);
}

int TDM_Control::ShowValidationError(const char* text)
{
    return TDM_ShowMessageBox(GetOwnerWindow(), (HINSTANCE)NULL, "%0:\r\n\r\n%1", MB_ICONERROR,
                              "Validation Error", text);
}
