/*
 * Ties C++ objects to window handles and carries messages between them. An object gets its window
 * by creation, subclassing or plain attachment, and the way it did decides whether the window's
 * procedure is restored and whether the window is destroyed with the object. A message enters
 * WindowProc, which tries the message tables and otherwise falls to DefWindowProc, and that calls
 * the procedure replaced by subclassing or the system's default. The permanent map and m_hWnd
 * change together, so a handle leads to at most one object.
 */
#include "Wnd.h"

#include "DataExchange.h"
#include "Gdi.h"
#include "ToolTips.h"
#include "WinApp.h"
#include "WndMaps.h"

#include "WindowUtil.h"

#include <shellapi.h>

#include <vector>

// Subclassing and detaching need the object's private state.
class CWndAccess {
public:
    // The handle and the map entry are set first, so PreSubclassWindow can already use the window
    // and the first message through the new procedure finds its object.
    static void Subclass(CWnd* object, HWND window)
    {
        object->m_hWnd = window;
        fw::AddPermanent(window, object);
        object->PreSubclassWindow();
        object->m_oldProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fw::WindowProcedure)));
        // A window that already ran the framework's procedure has nothing older to fall back on.
        // Keeping the pointer would make DefWindowProc call back into the same object without end.
        if (object->m_oldProc == fw::WindowProcedure)
            object->m_oldProc = NULL;
    }
    static void MarkCreated(CWnd* object) { object->m_created = true; }
    // Clearing m_created also gives up ownership: after a detach the destructor no longer destroys
    // a window the object had made.
    static void Detach(CWnd* object)
    {
        HWND window = object->m_hWnd;
        if (object->m_oldProc) {
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->m_oldProc));
            object->m_oldProc = NULL;
        }
        fw::RemovePermanent(window);
        object->m_hWnd = NULL;
        object->m_created = false;
    }
    static void PostNcDestroy(CWnd* object) { object->PostNcDestroy(); }
};

namespace fw {

void AttachCreated(CWnd* object, HWND window)
{
    CWndAccess::Subclass(object, window);
    CWndAccess::MarkCreated(object);
}

void DetachDestroyed(CWnd* object)
{
    if (object->m_hWnd)
        CWndAccess::Detach(object);
    // This comes last because the object may delete itself in PostNcDestroy; nothing may touch it
    // afterwards.
    CWndAccess::PostNcDestroy(object);
}

}  // namespace fw

CWnd::CWnd() : m_hWnd(NULL), m_oldProc(NULL), m_created(false) {}

CWnd::~CWnd()
{
    // An object that merely holds a handle, without being the one in the map, must neither destroy
    // nor detach the window.
    if (m_hWnd && fw::FindPermanent(m_hWnd) == this) {
        // A window this object made goes with it; a subclassed one is handed back.
        if (m_created)
            ::DestroyWindow(m_hWnd);
        // Destroying the window may already have cleared the handle through DetachDestroyed, hence
        // the second test.
        if (m_hWnd)
            CWndAccess::Detach(this);
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    return window ? fw::FindPermanent(window) : NULL;
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return NULL;
    CWnd* object = fw::FindPermanent(window);
    return object ? object : fw::FindOrMakeTemporary(window);
}

// Neither m_oldProc nor m_created is set, so the destructor only drops the map entry and the
// window lives on. An object that has a window, or a window that has an object, is refused.
BOOL CWnd::Attach(HWND window)
{
    if (m_hWnd || !window || fw::FindPermanent(window))
        return FALSE;
    m_hWnd = window;
    fw::AddPermanent(window, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    if (window)
        CWndAccess::Detach(this);
    return window;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    if (m_hWnd || !::IsWindow(window) || fw::FindPermanent(window))
        return FALSE;
    CWndAccess::Subclass(this, window);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // A missing control gives a NULL handle, which SubclassWindow refuses.
    return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, id));
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    // For a child window the menu argument of CreateWindowEx carries the control id; for other
    // windows `id` is ignored and no menu is given.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : NULL;
    // The hook must exist before the call below, since messages arrive while the window is still
    // being created.
    fw::CreationHook hook(this);
    // The rectangle holds edges, the system wants a size: (10, 20, 110, 70) becomes 100 by 50 at
    // 10, 20.
    HWND window = ::CreateWindowExA(exStyle, className, windowName, style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top,
                                    parent ? parent->m_hWnd : NULL, menu, AfxGetInstanceHandle(),
                                    param);
    // A window that did not end up attached to this object counts as a failure.
    return window != NULL && m_hWnd == window;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

// Wheel and double-click messages are not among those relayed to the tool tips.
static bool IsMouseMessage(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    }
    return false;
}

BOOL CWnd::PreTranslateMessage(MSG* msg)
{
    if (m_toolTips && m_toolTips->m_hWnd && IsMouseMessage(msg->message) &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        m_toolTips->RelayEvent(msg);
    // The tips only watch; FALSE lets the message go on to its window.
    return FALSE;
}

BOOL CWnd::EnableToolTips(BOOL enable)
{
    if (!enable) {
        m_toolTips.reset();
        return TRUE;
    }
    // A living control is kept, along with its tools and delay times; one whose window is gone is
    // replaced below.
    if (m_toolTips && m_toolTips->m_hWnd)
        return TRUE;
    m_toolTips.reset(new CToolTipCtrl);
    if (m_toolTips->Create(this))
        return TRUE;
    m_toolTips.reset();
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_oldProc)
        return ::CallWindowProcA(m_oldProc, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // The values come from the record of the current message, not from a handler's arguments, so
    // changing those arguments before calling the base handler has no effect on the default
    // handling.
    const fw::CurrentMessage& current = fw::GetCurrentMessage();
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return !dx.m_failed;
}

void CWnd::GetWindowText(CString& text) const
{
    // For "OK" the length is 2 and the buffer 3, leaving room for the terminator; ReleaseBuffer
    // then cuts the text back to 2.
    int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) {
        text.Empty();
        return 0;
    }
    FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

// A RECT is laid out as two points, so one call with a count of 2 maps both corners.
void CWnd::ScreenToClient(LPRECT rect) const
{
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<LPPOINT>(rect), 2);
}

static BOOL ModifyLong(HWND window, int index, DWORD remove, DWORD add, UINT flags)
{
    DWORD old = static_cast<DWORD>(::GetWindowLongPtrA(window, index));
    // Removal comes first, so a bit in both masks ends up set: old 5, remove 4, add 2 gives 3.
    DWORD now = (old & ~remove) | add;
    if (now == old)
        return FALSE;
    ::SetWindowLongPtrA(window, index, now);
    // Flags such as SWP_FRAMECHANGED make the system apply a changed frame style; unchanged bits
    // returned above without this step.
    if (flags)
        ::SetWindowPos(window, NULL, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

// The control does not take the font over, so it must outlive its use there; NULL selects the
// system font.
void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SetFont(font ? static_cast<HFONT>(*font) : NULL, redraw);
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    ::DragAcceptFiles(m_hWnd, accept);
}

void CWnd::CenterWindow(CWnd* alternate)
{
    HWND reference = alternate ? alternate->m_hWnd : NULL;
    // An alternate without a window counts as none. A pop-up without an owner leaves the reference
    // NULL.
    if (!reference)
        reference = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    TSU_CenterWindowOver(m_hWnd, reference);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    // Given a NULL caption, the system would title the box "Error".
    return ::MessageBoxA(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}
