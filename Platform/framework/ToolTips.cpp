#include "ToolTips.h"

BEGIN_MESSAGE_MAP(CToolTipCtrl, CWnd)
    ON_MESSAGE(TTM_WINDOWFROMPOINT, OnWindowFromPoint)
END_MESSAGE_MAP()

BOOL CToolTipCtrl::Create(CWnd* owner)
{
    if (m_hWnd || !owner || !owner->m_hWnd)
        return FALSE;
    m_owner = owner->m_hWnd;
    // A tip shows while the owner is inactive too (a page of a sheet in a dialog).
    if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                  CRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT), owner, 0))
        return FALSE;
    for (HWND child = ::GetWindow(m_owner, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        AddTool(child);
    return TRUE;
}

// The tool of a control of the owner, named by its window, with the given text.
static TTTOOLINFOA ToolOf(HWND owner, HWND control, char* text)
{
    TTTOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    return tool;
}

BOOL CToolTipCtrl::AddTool(HWND control)
{
    TTTOOLINFOA tool = ToolOf(m_owner, control, LPSTR_TEXTCALLBACKA);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)));
}

void CToolTipCtrl::AddToolOnce(HWND control)
{
    // A control made after the tool tips were enabled gets its tool when the pointer first
    // comes over it.
    char text[80] = "";
    TTTOOLINFOA tool = ToolOf(m_owner, control, text);
    if (!SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)))
        AddTool(control);
}

HWND CToolTipCtrl::ChildAt(POINT screen) const
{
    // A frame or group box holds the controls drawn on it: of the children under the pointer the
    // smallest is the one meant (the first in the window order among equals).
    HWND found = NULL;
    LONGLONG foundArea = 0;
    for (HWND child = ::GetWindow(m_owner, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        if (!::IsWindowVisible(child) || (::GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) ||
            !::GetWindowRect(child, &rect) || !::PtInRect(&rect, screen))
            continue;
        const LONGLONG area = LONGLONG(rect.right - rect.left) * (rect.bottom - rect.top);
        if (!found || area < foundArea) {
            found = child;
            foundArea = area;
        }
    }
    return found;
}

void CToolTipCtrl::RelayEvent(const MSG* msg)
{
    if (!m_hWnd)
        return;
    MSG relayed = *msg;
    // The system sends the mouse messages over a disabled control to its parent: hand them on
    // as the control's own, in its client coordinates.
    if (HWND child = ChildAt(msg->pt)) {
        AddToolOnce(child);
        POINT client = msg->pt;
        ::ScreenToClient(child, &client);
        relayed.hwnd = child;
        relayed.lParam = MAKELPARAM(client.x, client.y);
    }
    SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

LRESULT CToolTipCtrl::OnWindowFromPoint(WPARAM, LPARAM lParam)
{
    // The system's own answer skips disabled windows, whose tools would never show.
    const POINT* screen = reinterpret_cast<const POINT*>(lParam);
    HWND child = screen ? ChildAt(*screen) : NULL;
    return child ? reinterpret_cast<LRESULT>(child) : Default();
}
