/*
 * Builds a Win32 popup menu item by item and shows it at a client point of an owner window, which
 * receives the menu's messages. CPopupMenuEx makes a hidden child window the owner, and its window
 * procedure finds the object through a window property and calls the virtual handlers; by default
 * commands and help requests go on to the parent. CIconPopupMenu overrides the measuring and
 * drawing handlers and carries each icon as the item's data. Constructors report no failure, so
 * call IsValid before using a menu.
 */
#include "PopupMenu.h"

namespace {
const char kPopupClass[] = "TesselCPopupMenuEx";
const char kThisProperty[] = "ThisPointer";
}

// CPopupMenu

CPopupMenu::CPopupMenu(HWND owner, HINSTANCE module)
    : m_module(module), m_menu(CreatePopupMenu()), m_owner(owner)
{
}

CPopupMenu::~CPopupMenu()
{
    // DestroyMenu also destroys the submenus attached to this menu, so a handle given to
    // AppendPopup must not be destroyed separately while it is attached.
    if (m_menu != NULL)
        DestroyMenu(m_menu);
}

BOOL CPopupMenu::IsValid() const
{
    return m_menu != NULL && IsMenu(m_menu) && m_owner != NULL && IsWindow(m_owner);
}

BOOL CPopupMenu::Append(UINT flags, UINT_PTR id, const char* text)
{
    return AppendMenuA(m_menu, flags, id, text);
}

BOOL CPopupMenu::AppendString(UINT flags, UINT_PTR id, UINT stringId)
{
    char text[128];
    if (LoadStringA(m_module, stringId, text, sizeof text) <= 0)
        text[0] = '\0';
    return Append(flags, id, text);
}

BOOL CPopupMenu::AppendBitmap(UINT flags, UINT_PTR id, HBITMAP bitmap)
{
    // With MF_BITMAP the text argument carries the bitmap handle, which has to stay valid as long
    // as the menu shows it.
    return AppendMenuA(m_menu, flags | MF_BITMAP, id, (const char*)bitmap);
}

BOOL CPopupMenu::AppendSeparator()
{
    return AppendMenuA(m_menu, MF_SEPARATOR, 0, NULL);
}

BOOL CPopupMenu::AppendPopup(HMENU submenu, UINT stringId)
{
    char text[128];
    if (LoadStringA(m_module, stringId, text, sizeof text) <= 0)
        text[0] = '\0';
    return AppendPopupText(submenu, text);
}

BOOL CPopupMenu::AppendPopupText(HMENU submenu, const char* text)
{
    return AppendMenuA(m_menu, MF_POPUP, (UINT_PTR)submenu, text);
}

BOOL CPopupMenu::InsertItem(UINT item, BOOL byPosition, const MENUITEMINFOA* info)
{
    return InsertMenuItemA(m_menu, item, byPosition, info);
}

int CPopupMenu::GetItemCount() const
{
    return GetMenuItemCount(m_menu);
}

BOOL CPopupMenu::CheckItem(UINT checkFlags, UINT id)
{
    // MF_BYPOSITION is stripped so that id is taken as a command id. CheckMenuItem returns the
    // item's former state, which may be 0, and -1 only for a missing item.
    return CheckMenuItem(m_menu, id, (checkFlags & ~MF_BYPOSITION) | MF_BYCOMMAND) != (DWORD)-1;
}

BOOL CPopupMenu::CheckRadioItem(UINT flags, UINT firstId, UINT lastId, UINT checkedId)
{
    return CheckMenuRadioItem(m_menu, firstId, lastId, checkedId, flags);
}

BOOL CPopupMenu::SetDefaultItem(UINT id)
{
    // The FALSE makes id a command id, not a position.
    return SetMenuDefaultItem(m_menu, id, FALSE);
}

BOOL CPopupMenu::Track(int x, int y, UINT flags)
{
    POINT point = {x, y};
    // TrackPopupMenu wants screen coordinates.
    ClientToScreen(m_owner, &point);
    SetCursor(LoadCursorA(NULL, (const char*)IDC_ARROW));
    return TrackPopupMenu(m_menu, flags, point.x, point.y, 0, m_owner, NULL);
}

UINT CPopupMenu::TrackReturnCommand(int x, int y, UINT flags)
{
    // With TPM_RETURNCMD the BOOL from TrackPopupMenu is really the chosen id, hence the cast.
    return (UINT)Track(x, y, flags | TPM_RETURNCMD | TPM_NONOTIFY);
}

// CPopupMenuEx

CPopupMenuEx::CPopupMenuEx(HWND parent, HINSTANCE module)
    : CPopupMenu(NULL, module), m_registered(FALSE)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kPopupClass;
    // A class already registered means another menu of this kind is alive: stay invalid.
    m_registered = RegisterClassA(&windowClass) != 0;
    // The base class was given a NULL owner because the window needs the class first. If either
    // step fails, m_owner stays NULL and IsValid returns FALSE. The object's address travels as
    // the creation parameter to WM_NCCREATE.
    if (m_registered)
        m_owner = CreateWindowExA(0, kPopupClass, "", WS_CHILD, 0, 0, 0, 0, parent, NULL, module,
                                  this);
}

CPopupMenuEx::~CPopupMenuEx()
{
    // The window goes first, as a class cannot be unregistered while a window of it exists.
    if (m_owner != NULL)
        DestroyWindow(m_owner);
    // Only the object that registered the class may take it away.
    if (m_registered)
        UnregisterClassA(kPopupClass, m_module);
}

void CPopupMenuEx::OnCommand(WORD id, LPARAM lParam, WORD notifyCode)
{
    SendMessageA(GetParent(m_owner), WM_COMMAND, MAKEWPARAM(id, notifyCode), lParam);
}

void CPopupMenuEx::OnHelp(LPARAM lParam)
{
    SendMessageA(GetParent(m_owner), WM_HELP, 0, lParam);
}

void CPopupMenuEx::OnMeasureItem(MEASUREITEMSTRUCT*)
{
}

void CPopupMenuEx::OnDrawItem(const DRAWITEMSTRUCT*)
{
}

LRESULT CALLBACK CPopupMenuEx::WindowProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam)
{
    // The object is attached here, so later messages find it. WM_NCCREATE itself still reaches
    // DefWindowProcA below, whose nonzero result lets the creation go on.
    if (message == WM_NCCREATE) {
        const CREATESTRUCTA* create = (const CREATESTRUCTA*)lParam;
        SetPropA(window, kThisProperty, create->lpCreateParams);
    } else if (message == WM_NCDESTROY) {
        // Once the property is gone self is NULL, so this last message gets default handling and
        // does not touch the object.
        RemovePropA(window, kThisProperty);
    }
    CPopupMenuEx* self = (CPopupMenuEx*)GetPropA(window, kThisProperty);
    if (self == NULL)
        return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_COMMAND:
        self->OnCommand(LOWORD(wParam), lParam, HIWORD(wParam));
        return 0;
    case WM_HELP:
        self->OnHelp(lParam);
        return TRUE;
    case WM_MEASUREITEM:
        self->OnMeasureItem((MEASUREITEMSTRUCT*)lParam);
        return TRUE;
    case WM_DRAWITEM:
        self->OnDrawItem((const DRAWITEMSTRUCT*)lParam);
        return TRUE;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// CIconPopupMenu

CIconPopupMenu::CIconPopupMenu(HWND parent, HINSTANCE module)
    : CPopupMenuEx(parent, module), m_iconSize(GetSystemMetrics(SM_CYICON))
{
}

BOOL CIconPopupMenu::AppendIcon(UINT flags, UINT_PTR id, UINT iconId)
{
    // Icons from LoadIcon are shared by the system and need no destroying.
    HICON icon = LoadIconA(m_module, MAKEINTRESOURCEA(iconId));
    // With MF_OWNERDRAW the last argument is not text but item data, which returns as itemData in
    // OnDrawItem.
    return AppendMenuA(m_menu, flags | MF_OWNERDRAW, id, (const char*)icon);
}

void CIconPopupMenu::OnMeasureItem(MEASUREITEMSTRUCT* item)
{
    // Windows asks for the size before an item is first shown, so SetIconSize belongs before the
    // first Track.
    item->itemWidth = m_iconSize;
    item->itemHeight = m_iconSize;
}

void CIconPopupMenu::OnDrawItem(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    const RECT& rect = item->rcItem;
    FillRect(dc, &rect,
             GetSysColorBrush((item->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_MENU));
    DrawIconEx(dc, rect.right - m_iconSize, rect.top, (HICON)item->itemData, m_iconSize,
               m_iconSize, 0, NULL, DI_NORMAL);
    if (item->itemState & ODS_CHECKED) {
        // Centre of the space left of the icon: with left 0, right 52 and icon size 32, x is 10.
        const int x = (rect.left + rect.right - m_iconSize) / 2;
        const int y = (rect.top + rect.bottom) / 2;
        HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_MENUTEXT));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, x - 4, y - 4, x + 5, y + 5);
        // The device context comes from the system and must get its own pen and brush back. The
        // stock pen and system brush used here are not to be deleted.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }
}
