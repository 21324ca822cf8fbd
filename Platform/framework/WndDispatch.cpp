// Message dispatch: table lookup, handler calls by signature, and reflection to controls.
#include "Wnd.h"

#include "Gdi.h"
#include "ToolTips.h"

#include <windowsx.h>

// The root of every table chain: the null base stops the walk in DispatchToTables, and the lone
// FwSig_end entry makes the table empty.
const FwMessageMap* CWnd::GetThisMessageMap()
{
    static const FwMsgEntry entries[] = { { 0, 0, 0, 0, nullptr, FwSig_end, nullptr } };
    static const FwMessageMap map = { nullptr, entries };
    return &map;
}

const FwMessageMap* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

namespace {

bool IsColourMessage(UINT message)
{
    // The range test relies on the seven WM_CTLCOLOR messages having consecutive numbers, from
    // 0x0132 to 0x0138.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// What an arriving message is looked up as.
struct Key {
    // For a reflected message this is FW_REFLECT plus the number, which keeps a control's
    // reflected entries apart from those for messages sent to the control itself.
    UINT message;
    UINT code;
    UINT id;
    bool byCode;   // commands and notifications: match code (and id unless reflected)
    bool byId;
};

bool Matches(const FwMsgEntry& e, const Key& key)
{
    // Registered messages get their number at run time, so the entry points to the variable and it
    // is read at each lookup.
    UINT message = e.registered ? *e.registered : e.message;
    // Number 0 never matches, so an entry whose registered number is still 0 does not catch
    // WM_NULL.
    if (message != key.message || message == 0)
        return false;
    if (key.byCode && e.code != key.code)
        return false;
    // Both ends belong to the range: 100 to 102 accepts 100, 101 and 102.
    if (key.byId && (key.id < e.idFirst || key.id > e.idLast))
        return false;
    return true;
}


// Calls the handler with the message cracked by its signature: false when a handler declined
// (FwSig_notifyEx returning FALSE, a reflected colour handler returning NULL).
bool Call(CWnd* wnd, const FwMsgEntry& e, UINT message, WPARAM wParam, LPARAM lParam,
          UINT id, LRESULT* result)
{
    // The entry's signature alone decides which type the stored pointer is converted to, so it
    // must agree with the handler's real parameters; nothing checks this at run time.
    FwHandler h = e.handler;
    *result = 0;
    switch (e.sig) {
    case FwSig_v:
        (wnd->*h)();
        return true;
    case FwSig_vId:
        (wnd->*FwHandlerAs<FwSig_vId>(h))(id);
        return true;
    case FwSig_lwl:
        *result = (wnd->*FwHandlerAs<FwSig_lwl>(h))(wParam, lParam);
        return true;
    case FwSig_notify:
        (wnd->*FwHandlerAs<FwSig_notify>(h))(reinterpret_cast<NMHDR*>(lParam), result);
        return true;
    case FwSig_notifyRange:
        (wnd->*FwHandlerAs<FwSig_notifyRange>(h))(id, reinterpret_cast<NMHDR*>(lParam), result);
        return true;
    // FALSE lets the search go on, so several classes can each answer part of the same
    // notification.
    case FwSig_notifyEx:
        return (wnd->*FwHandlerAs<FwSig_notifyEx>(h))(id, reinterpret_cast<NMHDR*>(lParam),
                                                           result) != FALSE;
    case FwSig_timer:
        (wnd->*FwHandlerAs<FwSig_timer>(h))(wParam);
        return true;
    case FwSig_mouse:
        (wnd->*FwHandlerAs<FwSig_mouse>(h))(static_cast<UINT>(wParam), CPoint(lParam));
        return true;
    case FwSig_size:
        (wnd->*FwHandlerAs<FwSig_size>(h))(static_cast<UINT>(wParam), GET_X_LPARAM(lParam),
                                            GET_Y_LPARAM(lParam));
        return true;
    case FwSig_scroll:
        (wnd->*FwHandlerAs<FwSig_scroll>(h))(LOWORD(wParam), HIWORD(wParam),
                                               CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
        return true;
    case FwSig_ctlColor: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        // The control type is the distance from WM_CTLCOLORMSGBOX: WM_CTLCOLOREDIT gives 1 and
        // WM_CTLCOLORSTATIC 6. This needs the message as it arrived, not the number it was looked
        // up as.
        HBRUSH brush = (wnd->*FwHandlerAs<FwSig_ctlColor>(h))(
            &dc, CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), message - WM_CTLCOLORMSGBOX);
        *result = reinterpret_cast<LRESULT>(brush);
        return true;
    }
    case FwSig_ctlColorReflect: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        HBRUSH brush = (wnd->*FwHandlerAs<FwSig_ctlColorReflect>(h))(&dc, message - WM_CTLCOLORMSGBOX);
        *result = reinterpret_cast<LRESULT>(brush);
        // Without a brush the control has declined, and the parent's own colour handler gets its
        // turn.
        return brush != NULL;
    }
    // Focus messages carry the other window in wParam, WM_CAPTURECHANGED carries it in lParam;
    // taking the nonzero one serves both.
    case FwSig_focus:
        (wnd->*FwHandlerAs<FwSig_focus>(h))(CWnd::FromHandle(reinterpret_cast<HWND>(wParam ? wParam : lParam)));
        return true;
    case FwSig_create:
        *result = (wnd->*FwHandlerAs<FwSig_create>(h))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        return true;
    case FwSig_eraseBkgnd: {
        CDC dc(reinterpret_cast<HDC>(wParam));
        *result = (wnd->*FwHandlerAs<FwSig_eraseBkgnd>(h))(&dc);
        return true;
    }
    // The low word of lParam is the repeat count, the high word the key flags.
    case FwSig_key:
        (wnd->*FwHandlerAs<FwSig_key>(h))(static_cast<UINT>(wParam), LOWORD(lParam),
                                              HIWORD(lParam));
        return true;
    case FwSig_drop:
        (wnd->*FwHandlerAs<FwSig_drop>(h))(reinterpret_cast<HDROP>(wParam));
        return true;
    case FwSig_sizing:
        (wnd->*FwHandlerAs<FwSig_sizing>(h))(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam));
        *result = TRUE;
        return true;
    case FwSig_sysCommand:
        (wnd->*FwHandlerAs<FwSig_sysCommand>(h))(static_cast<UINT>(wParam), lParam);
        return true;
    case FwSig_minMax:
        (wnd->*FwHandlerAs<FwSig_minMax>(h))(reinterpret_cast<MINMAXINFO*>(lParam));
        return true;
    case FwSig_end:
        break;
    }
    // An entry with a signature not listed above counts as declined, and the search continues.
    return false;
}

}  // namespace

// Walks the tables from the most derived class to CWnd's; the first matching handler that
// accepts the message ends the search.
static BOOL DispatchToTables(CWnd* wnd, const FwMessageMap* map, const Key& key, UINT message,
                             WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const FwMsgEntry* e = map->entries; e->sig != FwSig_end; ++e) {
            // A declining handler does not end the walk: later entries and then the base classes
            // are tried, and Call clears the result before each attempt.
            if (Matches(*e, key) && Call(wnd, *e, message, wParam, lParam, key.id, result))
                return TRUE;
        }
    }
    return FALSE;
}

// TRUE means that a child or a table entry took the message and *result holds the answer. Messages
// that name a child control are offered to that control first, then to this window's tables.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
        *result = 0;
        return OnCommand(wParam, lParam);
    case WM_NOTIFY:
        *result = 0;
        // OnNotify reads the header without a check, so a null lParam is turned away here.
        return lParam && OnNotify(wParam, lParam, result);
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // For menus hwndItem holds a menu handle, hence the type check. Only a control with an
        // attached object can be asked; for others the lookup continues in this window's tables.
        CWnd* child = item && item->CtlType != ODT_MENU ? FromHandlePermanent(item->hwndItem) : NULL;
        if (child && child != this && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
        break;
    }
    case WM_NOTIFYFORMAT:
        // The framework's tool tips ask their texts in 8-bit characters (TTN_NEEDTEXTA).
        if (GetToolTips() && reinterpret_cast<HWND>(wParam) == GetToolTips()->m_hWnd &&
            lParam == NF_QUERY) {
            *result = NFR_ANSI;
            return TRUE;
        }
        break;
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Unlike WM_DRAWITEM, this structure names the control only by its id, so the window has
        // to be found first.
        CWnd* child = item && item->CtlType != ODT_MENU
                          ? FromHandlePermanent(::GetDlgItem(m_hWnd, item->CtlID)) : NULL;
        if (child && child->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
        break;
    }
    default:
        if (IsColourMessage(message)) {
            CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
            if (child && child != this && child->OnChildNotify(message, wParam, lParam, result))
                return TRUE;
            // One table entry serves all the colour messages. The arriving number still goes to
            // Call, which derives the control type from it.
            Key key = { WM_CTLCOLORSTATIC, 0, 0, false, false };
            return DispatchToTables(this, GetMessageMap(), key, message, wParam, lParam, result);
        }
        break;
    }
    // Messages whose case ended in a break arrive here too, so this window can handle what the
    // child declined.
    Key key = { message, 0, 0, false, false };
    return DispatchToTables(this, GetMessageMap(), key, message, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    UINT code = HIWORD(wParam);
    // A nonzero lParam means that a control sent the command, and its own reflected entry goes
    // before the parent's.
    if (control) {
        CWnd* child = FromHandlePermanent(control);
        LRESULT ignored = 0;
        if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    } else {
        code = 0;   // menus (0) and accelerators (1) alike
    }
    // An accelerator for command 100 arrives as wParam 0x00010064 and is looked up as code 0, id
    // 100. BN_CLICKED is 0 as well, so a button with that id reaches the same entry.
    Key key = { WM_COMMAND, code, LOWORD(wParam), true, true };
    LRESULT ignored = 0;
    return DispatchToTables(this, GetMessageMap(), key, WM_COMMAND, wParam, lParam, &ignored);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    CWnd* child = FromHandlePermanent(header->hwndFrom);
    if (child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
        return TRUE;
    UINT id = static_cast<UINT>(header->idFrom);
    if (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // With this flag idFrom is a window handle, not a control id. Such requests are looked up
        // as id 0, which is why CLoggingPage maps its tip handler to 0.
        if (info->uFlags & TTF_IDISHWND)
            id = 0;
    }
    Key key = { WM_NOTIFY, header->code, id, true, true };
    return DispatchToTables(this, GetMessageMap(), key, WM_NOTIFY, wParam, lParam, result);
}

// Runs on the control's object, called by the parent that received the message. FALSE hands the
// message back to the parent.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The table searched is the control's own, so its id need not match. Handlers that take an id
    // receive 0 here.
    Key key = { 0, 0, 0, true, false };
    if (message == WM_COMMAND) {
        key.message = FW_REFLECT + WM_COMMAND;
        key.code = HIWORD(wParam);
    } else if (message == WM_NOTIFY) {
        key.message = FW_REFLECT + WM_NOTIFY;
        key.code = reinterpret_cast<NMHDR*>(lParam)->code;
    } else if (IsColourMessage(message)) {
        key.message = FW_REFLECT + WM_CTLCOLORSTATIC;
        // Colour messages have no notification code to compare.
        key.byCode = false;
    } else {
        // WM_DRAWITEM and WM_MEASUREITEM end here and go back to the parent.
        return FALSE;
    }
    // The caller's result changes only when a handler accepted, so a declined attempt leaves
    // nothing behind for the parent's lookup.
    LRESULT local = 0;
    BOOL handled = DispatchToTables(this, GetMessageMap(), key, message, wParam, lParam, &local);
    if (handled)
        *result = local;
    return handled;
}
