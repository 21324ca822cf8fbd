/*
 * Routes the messages of a display window to its current display object and keeps that object
 * alive while calls on it are running. WM_NCCREATE makes the display and its holder and stores the
 * holder in window long 0; later messages and exports reach it through a CScopeEntry, which counts
 * the call. An object replaced or detached during a call goes to the holder's retired list and is
 * destroyed when the count returns to zero. WM_NCDESTROY clears the window long before detaching,
 * so no new call can find a holder that is about to end.
 */
#include "window/ScopeWindow.h"

#include <new>

#include "display/DisplayModes.h"
#include "DrawUtil.h"
#include "TsScope32.h"
#include "window/ScopeCommands.h"
#include "window/ScopeLibrary.h"

namespace {

ScopeDestroySeam g_destroySeam = NULL;

CScopeWindow* HolderOf(HWND window)
{
    return (CScopeWindow*)GetWindowLongPtrA(window, 0);
}

}  // namespace

void ScopeSetDestroySeam(ScopeDestroySeam seam)
{
    g_destroySeam = seam;
}

void ScopeDestroyDisplay(CScopeDisplay* display)
{
    if (g_destroySeam)
        g_destroySeam(display);
    else
        delete display;
}

// After Detach m_current is NULL, unless a call still running made another display current; that
// one is destroyed here.
CScopeWindow::~CScopeWindow()
{
    DestroyRetired();
    if (m_current)
        ScopeDestroyDisplay(m_current);
}

CScopeWindow* CScopeWindow::FromHandle(HWND window)
{
    if (!window || !IsWindow(window))
        return NULL;
    // The window long holds a pointer that means something only in the process that stored it, so
    // windows of other processes are turned away before it is read.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return NULL;
    char name[64];
    if (GetClassNameA(window, name, sizeof(name)) == 0 || lstrcmpiA(name, SCOPE_WINDOW_CLASS) != 0)
        return NULL;
    // Another module may register a class of the same name, whose window long 0 would hold
    // something else.
    if ((HINSTANCE)GetClassLongPtrA(window, GCLP_HMODULE) != ScopeModule())
        return NULL;
    return HolderOf(window);
}

void CScopeWindow::Replace(CScopeDisplay* display)
{
    CScopeDisplay* old = m_current;
    m_current = display;
    Retire(old);
}

void CScopeWindow::Detach()
{
    CScopeDisplay* old = m_current;
    m_current = NULL;
    m_detached = true;
    Retire(old);
}

void CScopeWindow::Retire(CScopeDisplay* display)
{
    if (!display)
        return;
    // With no call running nothing can be using the object, so it need not wait.
    if (m_depth == 0) {
        ScopeDestroyDisplay(display);
        return;
    }
    try {
        m_retired.push_back(display);
    } catch (...) {
        // No room to defer: the object stays alive (a leak is better than a freed object in use).
    }
}

void CScopeWindow::DestroyRetired()
{
    // The list is emptied before the first object is destroyed. A destructor that leads to another
    // call on the window, and so to another Leave, then finds no object that is already being
    // destroyed here.
    std::vector<CScopeDisplay*> retired;
    retired.swap(m_retired);
    for (CScopeDisplay* display : retired)
        ScopeDestroyDisplay(display);
}

// Example: an export runs at depth 1 and its notification makes the host call Replace through
// another export at depth 2. The inner Leave drops to 1 and returns; the outer one drops to 0 and
// destroys the old object. The holder may be gone after this call, so the caller must not touch it
// again.
void CScopeWindow::Leave()
{
    if (--m_depth > 0)
        return;
    DestroyRetired();
    if (m_detached)
        delete this;
}

CScopeEntry::CScopeEntry(HWND window) : m_holder(CScopeWindow::FromHandle(window))
{
    if (m_holder)
        m_holder->Enter();
}

CScopeEntry::~CScopeEntry()
{
    if (m_holder)
        m_holder->Leave();
}

namespace {

// A creation parameter other than NULL selects sweep mode. The holder is stored before Create
// runs, so that calls made on the window during Create find the display.
LRESULT OnNcCreate(HWND window, const CREATESTRUCTA* create)
{
    CScopeDisplay* display = CreateDisplay(NULL, create->lpCreateParams ? SCOPE_MODE_SWEEP : SCOPE_MODE_CONTINUOUS, 0);
    CScopeWindow* holder = display ? new (std::nothrow) CScopeWindow(display) : NULL;
    if (!holder) {
        // Reached with a NULL display too, which delete accepts. Otherwise the holder could not be
        // allocated and the display has no other owner.
        delete display;
        SetWindowLongPtrA(window, 0, 0);
        return FALSE;
    }
    SetWindowLongPtrA(window, 0, (LONG_PTR)holder);
    CScopeEntry entry(window);
    return display->Create(window);
}

void OnNcDestroy(HWND window)
{
    // The entry must be opened before the window long is cleared, as it finds the holder there. It
    // also holds the depth above zero, so Detach only retires the display and the holder ends in
    // the entry's destructor.
    CScopeEntry entry(window);
    if (CScopeDisplay* display = entry.Display())
        display->Notify(SCOPE_NOTIFY_DESTROYED, (LPARAM)window);
    // The host may have called anything on the display in its handler, but not destroyed it
    // again: the window is already going.
    SetWindowLongPtrA(window, 0, 0);
    if (entry.Holder())
        entry.Holder()->Detach();
}

void OnSetFont(CScopeDisplay* display, HFONT font, BOOL redraw)
{
    LOGFONTA description;
    if (font && TSU_GetDCLogFont(NULL, font, &description))
        display->SetFont(&description, redraw);
    else
        display->SetFont(NULL, redraw);
}

}  // namespace

LRESULT CALLBACK ScopeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An exception must not pass through the system code that called the window procedure. For
    // WM_NCCREATE the 0 makes the creation of the window fail.
    try {
        switch (message) {
        case WM_NCCREATE:
            return OnNcCreate(window, (const CREATESTRUCTA*)lParam);
        case WM_NCDESTROY:
            OnNcDestroy(window);
            return 0;
        case WM_ERASEBKGND:
        case WM_SETCURSOR:
            return 0;
        // In a dialog the arrow keys would otherwise move the focus and not arrive as WM_KEYDOWN.
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        }

        CScopeEntry entry(window);
        CScopeDisplay* display = entry.Display();
        // Covers messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, and those
        // after the holder was detached.
        if (!display)
            return DefWindowProcA(window, message, wParam, lParam);
        // The cast keeps the sign: with the mouse captured, a point 5 pixels left of the client
        // area arrives as 0xFFFB and must become -5, not 65531.
        const int x = (short)LOWORD(lParam);
        const int y = (short)HIWORD(lParam);
        const UINT keys = (UINT)wParam;
        switch (message) {
        case WM_SIZE:
            display->RecalcLayout();
            // The layout may have notified the host, which may have replaced the display or
            // destroyed the window, so the pointer is read again.
            if ((display = entry.Display()) != NULL)
                display->Redraw();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            display->OnPaint(dc, paint.rcPaint, TRUE);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SETFONT:
            OnSetFont(display, (HFONT)wParam, (BOOL)LOWORD(lParam));
            return 0;
        case WM_GETFONT:
            return (LRESULT)(display->GetNormalFont() ? display->GetNormalFont() : GetStockObject(SYSTEM_FONT));
        case WM_SETFOCUS: display->OnSetFocus(); return 0;
        case WM_KILLFOCUS: display->OnKillFocus(); return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            display->OnKey((UINT)wParam, message == WM_KEYDOWN, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_COMMAND:
            ScopeDispatchCommand(window, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const int position = (short)HIWORD(wParam);
            if (message == WM_HSCROLL)
                display->OnHScroll((HWND)lParam, LOWORD(wParam), position);
            else
                display->OnVScroll((HWND)lParam, LOWORD(wParam), position);
            return 0;
        }
        case WM_MOUSEMOVE: display->OnMouseMove(x, y, keys); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: display->OnLButtonDown(message == WM_LBUTTONDBLCLK, x, y, keys); return 0;
        case WM_LBUTTONUP: display->OnLButtonUp(x, y, keys); return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: display->OnRButtonDown(message == WM_RBUTTONDBLCLK, x, y, keys); return 0;
        case WM_RBUTTONUP: display->OnRButtonUp(x, y, keys); return 0;
        case WM_CAPTURECHANGED: display->OnCaptureChanged((HWND)lParam); return 0;
        case WM_ENTERSIZEMOVE: display->SetSizing(TRUE); return 0;
        case WM_EXITSIZEMOVE: display->SetSizing(FALSE); return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}
