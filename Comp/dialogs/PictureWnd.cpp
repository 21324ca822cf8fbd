/*
 * Puts a custom-drawn child window in the place of a dialog control. The first UpdateControl with
 * a bound window calls ReplaceControl, which copies the placeholder's text, font, styles, id and
 * position to a new window and then destroys the placeholder. The object's pointer travels through
 * CreateWindowExA to WM_NCCREATE, where WindowProc stores it in the window's extra bytes; later
 * messages find the object there and go to its On... methods. That slot has to be cleared when
 * either side goes away, which both OnDestroy and the destructor do.
 */
#include "PictureWnd.h"

#include "DrawScope.h"
#include "LibraryWindow.h"

namespace {
const char kPictureClass[] = "TESS_TDM_PictureWndCl32";
}

TDM_PictureWnd::~TDM_PictureWnd()
{
    HWND window = GetWindow() ? GetWindow() : m_createdWindow;
    // The slot is cleared only if it still names this object, so a window that now belongs to
    // another one is left alone.
    if (window && IsWindow(window) && GetWindowLongPtrA(window, 0) == (LONG_PTR)this)
        SetWindowLongPtrA(window, 0, 0);   // the window may outlive its object
}

void TDM_PictureWnd::UpdateControl()
{
    if (GetWindow() == NULL) {
        m_replaced = FALSE;   // a later binding replaces again
        return;
    }
    if (!m_replaced) {
        // Stays set even when the replacement fails, so later calls do not try again until the
        // handle has been NULL.
        m_replaced = TRUE;
        ReplaceControl(::GetParent(GetWindow()));
    }
}

BOOL TDM_PictureWnd::RegisterWndClass(HINSTANCE module)
{
    WNDCLASSA windowClass = {};
    if (GetClassInfoA(module, GetWndClassName(), &windowClass))
        return TRUE;
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    // WindowProc keeps the object's pointer at offset 0 of these bytes; without them
    // SetWindowLongPtrA would have nowhere to store it.
    windowClass.cbWndExtra = sizeof(LONG_PTR);   // the object
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(NULL, (const char*)IDC_ARROW);
    windowClass.lpszClassName = GetWndClassName();
    RegisterClassA(&windowClass);
    return TRUE;
}

BOOL TDM_PictureWnd::ReleaseWndClass(HINSTANCE)
{
    return TRUE;
}

const char* TDM_PictureWnd::GetWndClassName() const
{
    return kPictureClass;
}

BOOL TDM_PictureWnd::CreateWnd(const char* text, DWORD style, const RECT& rect, HWND parent,
                               int itemId, HINSTANCE module, DWORD exStyle)
{
    if (!RegisterWndClass(module))
        return FALSE;
    // The last argument comes back as lpCreateParams in WM_NCCREATE. WindowProc sets the window
    // handle there, so GetWindow() is valid before this call returns.
    HWND window = CreateWindowExA(exStyle, GetWndClassName(), text, style, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent,
                                  (HMENU)(INT_PTR)itemId, module, this);
    if (window == NULL)
        ReleaseWndClass(module);
    return window != NULL;
}

LRESULT TDM_PictureWnd::OnNcCreate(HWND window, CREATESTRUCTA* create)
{
    // A second record of the handle, used by DefProc, OnDestroy and the destructor when
    // GetWindow() is NULL.
    m_createdWindow = window;
    return DefWindowProcA(window, WM_NCCREATE, 0, (LPARAM)create);
}

BOOL TDM_PictureWnd::OnCreate(CREATESTRUCTA*)
{
    RefreshClientRect();
    return TRUE;
}

void TDM_PictureWnd::OnSize(UINT, int, int)
{
    RefreshClientRect();
}

void TDM_PictureWnd::RefreshClientRect()
{
    // Kept for Draw, which fills this rectangle; it has to be renewed with each change of size.
    if (GetWindow())
        ::GetClientRect(GetWindow(), &m_clientRect);
}

LRESULT TDM_PictureWnd::OnSetText(const char* text)
{
    return DefProc(WM_SETTEXT, 0, (LPARAM)text);
}

void TDM_PictureWnd::OnSetFont(HFONT font, BOOL redraw)
{
    m_font = font;
    if (redraw && GetWindow())
        InvalidateRect(GetWindow(), NULL, TRUE);
}

HFONT TDM_PictureWnd::GetDrawFont() const
{
    // Without a font of its own the window draws with the system font, and WM_GETFONT reports that
    // one too, not NULL.
    return m_font ? m_font : (HFONT)GetStockObject(SYSTEM_FONT);
}

void TDM_PictureWnd::OnPaint()
{
    TDM_PaintWindow(GetWindow(), [this](HDC dc) {
        CSelection fontSelection(dc, GetDrawFont());
        Draw(dc);
    });
}

// The parent chooses the colours, as for a static control.
void TDM_PictureWnd::Draw(HDC dc)
{
    // The parent sets the colours in the device context. The brush it returns is not used:
    // ETO_OPAQUE below fills the rectangle with the context's background colour.
    SendMessageA(::GetParent(GetWindow()), WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)GetWindow());
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &m_clientRect, NULL, 0, NULL);
}

void TDM_PictureWnd::OnDestroy()
{
    HWND window = GetWindow() ? GetWindow() : m_createdWindow;
    if (GetWindow())
        ReleaseWndClass((HINSTANCE)GetWindowLongPtrA(GetWindow(), GWLP_HINSTANCE));
    // With the slot empty, messages that still follow, such as WM_NCDESTROY, go to DefWindowProcA
    // and no longer reach the object.
    if (window)
        SetWindowLongPtrA(window, 0, 0);
    SetWindowHandle(NULL);
    m_createdWindow = NULL;
}

LRESULT TDM_PictureWnd::DefProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetWindow() ? GetWindow() : m_createdWindow;
    return window ? DefWindowProcA(window, message, wParam, lParam) : 1;
}

BOOL TDM_PictureWnd::ReplaceControl(HWND parent)
{
    HWND placeholder = GetWindow();
    // The object lets go of the placeholder first, because creating the new window sets the handle
    // again. The local variable keeps the old window within reach.
    SetWindowHandle(NULL);
    char text[256] = "";
    GetWindowTextA(placeholder, text, sizeof text);
    HFONT font = (HFONT)SendMessageA(placeholder, WM_GETFONT, 0, 0);
    RECT rect;
    ::GetWindowRect(placeholder, &rect);
    // Screen coordinates become the parent's client coordinates, which a child window is created
    // with. The count of 2 converts both corners of the rectangle.
    MapWindowPoints(NULL, parent, (POINT*)&rect, 2);
    const DWORD style = (DWORD)GetWindowLongPtrA(placeholder, GWL_STYLE);
    const DWORD exStyle = (DWORD)GetWindowLongPtrA(placeholder, GWL_EXSTYLE);
    const int itemId = GetDlgCtrlID(placeholder);
    HINSTANCE module = (HINSTANCE)GetWindowLongPtrA(parent, GWLP_HINSTANCE);
    // The placeholder is still alive at this point, so a failed creation can simply bind it again.
    if (!CreateWnd(text, style | WS_CHILD | WS_VISIBLE, rect, parent, itemId, module, exStyle)) {
        SetWindowHandle(placeholder);
        return FALSE;
    }
    if (font)
        SendMessageA(GetWindow(), WM_SETFONT, (WPARAM)font, TRUE);
    // Where the placeholder was in the z-order, so that the tab order stays.
    SetWindowPos(GetWindow(), placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::DestroyWindow(placeholder);
    return TRUE;
}

LRESULT CALLBACK TDM_PictureWnd::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam)
{
    // Messages that arrive before this one, such as WM_GETMINMAXINFO, find an empty slot and get
    // the default handling below.
    if (message == WM_NCCREATE) {
        auto* create = (CREATESTRUCTA*)lParam;
        auto* self = (TDM_PictureWnd*)create->lpCreateParams;
        if (self == NULL)
            return DefWindowProcA(window, message, wParam, lParam);
        SetWindowLongPtrA(window, 0, (LONG_PTR)self);
        self->SetWindowHandle(window);
        return self->OnNcCreate(window, create);
    }
    auto* self = (TDM_PictureWnd*)GetWindowLongPtrA(window, 0);
    if (self == NULL)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        // -1 makes Windows destroy the new window and CreateWindowExA return NULL.
        return self->OnCreate((CREATESTRUCTA*)lParam) ? 0 : -1;
    case WM_DESTROY:
        self->OnDestroy();
        return 0;
    case WM_SIZE:
        self->OnSize((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_SETTEXT:
        self->OnSetText((const char*)lParam);
        return 0;
    case WM_PAINT:
        self->OnPaint();
        return 0;
    case WM_SETFONT:
        self->OnSetFont((HFONT)wParam, LOWORD(lParam));
        return 0;
    case WM_GETFONT:
        return (LRESULT)self->GetDrawFont();
    }
    return self->DefProc(message, wParam, lParam);
}
