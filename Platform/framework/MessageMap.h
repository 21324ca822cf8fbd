#pragma once
// Message tables: each window class lists the messages it handles; a table is chained to its
// base class's, and the most derived entry that matches wins. An entry matches the message, the
// notification code (for commands and notifications) and a control id or id range.
//
//   class CMyDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//       ON_WM_TIMER()
//       ON_BN_CLICKED(1001, OnStart)
//       ON_COMMAND_RANGE(1181, 1188, OnMode)
//   END_MESSAGE_MAP()
//
// Handler signatures are checked at compile time by the entry macros.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <type_traits>

class CWnd;
class CDC;
class CPoint;

#define afx_msg

// Reflected messages: a parent hands a control's notification, colour or drawing message to the
// control's own object first, looked up in the control's table under this offset.
const UINT FW_REFLECT = 0xBC00;

enum FwSig {
    FwSig_end,
    FwSig_v,             // void ()
    FwSig_vId,           // void (UINT id)
    FwSig_lwl,           // LRESULT (WPARAM, LPARAM)
    FwSig_notify,        // void (NMHDR*, LRESULT*)
    FwSig_notifyRange,   // void (UINT id, NMHDR*, LRESULT*)
    FwSig_notifyEx,      // BOOL (UINT id, NMHDR*, LRESULT*): FALSE lets the search go on
    FwSig_timer,         // void (UINT_PTR id)
    FwSig_mouse,         // void (UINT flags, CPoint point)
    FwSig_size,          // void (UINT type, int cx, int cy)
    FwSig_scroll,        // void (UINT code, UINT position, CWnd* bar)
    FwSig_ctlColor,      // HBRUSH (CDC*, CWnd* control, UINT kind)
    FwSig_ctlColorReflect,  // HBRUSH (CDC*, UINT kind): NULL leaves the colour to the parent
    FwSig_focus,         // void (CWnd* other)
    FwSig_create,        // int (LPCREATESTRUCT)
    FwSig_eraseBkgnd,    // BOOL (CDC*)
    FwSig_key,           // void (UINT key, UINT repeat, UINT flags)
    FwSig_drop,          // void (HDROP)
    FwSig_sizing,        // void (UINT edge, LPRECT)
    FwSig_sysCommand,    // void (UINT id, LPARAM)
    FwSig_minMax,        // void (MINMAXINFO*)
};

typedef void (CWnd::*FwHandler)();

// The handler type of each signature: the one list that the table entries are checked against
// and that dispatch casts back to.
template <FwSig> struct FwSigType;
#define FW_SIG_TYPE(sig, ...) \
    template <> struct FwSigType<sig> { using type = __VA_ARGS__; };
FW_SIG_TYPE(FwSig_v, void())
FW_SIG_TYPE(FwSig_vId, void(UINT))
FW_SIG_TYPE(FwSig_lwl, LRESULT(WPARAM, LPARAM))
FW_SIG_TYPE(FwSig_notify, void(NMHDR*, LRESULT*))
FW_SIG_TYPE(FwSig_notifyRange, void(UINT, NMHDR*, LRESULT*))
FW_SIG_TYPE(FwSig_notifyEx, BOOL(UINT, NMHDR*, LRESULT*))
FW_SIG_TYPE(FwSig_timer, void(UINT_PTR))
FW_SIG_TYPE(FwSig_mouse, void(UINT, CPoint))
FW_SIG_TYPE(FwSig_size, void(UINT, int, int))
FW_SIG_TYPE(FwSig_scroll, void(UINT, UINT, CWnd*))
FW_SIG_TYPE(FwSig_ctlColor, HBRUSH(CDC*, CWnd*, UINT))
FW_SIG_TYPE(FwSig_ctlColorReflect, HBRUSH(CDC*, UINT))
FW_SIG_TYPE(FwSig_focus, void(CWnd*))
FW_SIG_TYPE(FwSig_create, int(LPCREATESTRUCT))
FW_SIG_TYPE(FwSig_eraseBkgnd, BOOL(CDC*))
FW_SIG_TYPE(FwSig_key, void(UINT, UINT, UINT))
FW_SIG_TYPE(FwSig_drop, void(HDROP))
FW_SIG_TYPE(FwSig_sizing, void(UINT, LPRECT))
FW_SIG_TYPE(FwSig_sysCommand, void(UINT, LPARAM))
FW_SIG_TYPE(FwSig_minMax, void(MINMAXINFO*))
#undef FW_SIG_TYPE

struct FwMsgEntry {
    UINT message;
    UINT code;              // notification code of WM_COMMAND / WM_NOTIFY entries
    UINT idFirst, idLast;   // control id range of WM_COMMAND / WM_NOTIFY entries
    const UINT* registered; // a registered message's number, read when a message arrives
    FwSig sig;
    FwHandler handler;
};

struct FwMessageMap {
    const FwMessageMap* (*base)();
    const FwMsgEntry* entries;
};

// A handler of class T with signature S, as stored in a table. The table keeps every handler
// as a pointer to a CWnd member of no arguments: a member pointer of T converts to one of its
// base CWnd (with the base's offset), and one member function pointer type converts to another
// of the same class and back unchanged. The checks keep a class or compiler for which this
// would not hold from building.
template <class S, class T>
FwHandler FwHandlerOf(S T::*handler)
{
    static_assert(std::is_function<S>::value, "a message handler is a member function");
    static_assert(std::is_base_of<CWnd, T>::value, "a message handler is a member of a window class");
    static_assert(sizeof(S T::*) == sizeof(FwHandler) && sizeof(void (T::*)()) == sizeof(FwHandler),
                  "every member function pointer of a window class has the table's size");
    return static_cast<FwHandler>(reinterpret_cast<void (T::*)()>(handler));
}

// The same for an entry of signature `sig`, whose handler type must be that signature's.
template <FwSig sig, class S, class T>
FwHandler FwHandlerFor(S T::*handler)
{
    static_assert(std::is_same<S, typename FwSigType<sig>::type>::value,
                  "the entry's handler type is its signature's");
    return FwHandlerOf<S>(handler);
}

// A stored handler back as a CWnd member of signature `sig`.
template <FwSig sig>
typename FwSigType<sig>::type CWnd::*FwHandlerAs(FwHandler handler)
{
    return reinterpret_cast<typename FwSigType<sig>::type CWnd::*>(handler);
}

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const FwMessageMap* GetThisMessageMap(); \
    const FwMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const FwMessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const FwMessageMap* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        static const FwMsgEntry entries[] = {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, nullptr, FwSig_end, nullptr } \
        }; \
        static const FwMessageMap map = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &map; \
    }

#define FW_ENTRY(msg, code, first, last, sig, type, fn) \
    { msg, code, first, last, nullptr, sig, FwHandlerFor<sig, type>(&ThisClass::fn) },

// Commands and control notifications (WM_COMMAND). Menu and accelerator commands have code 0.
#define ON_COMMAND(id, fn)                  FW_ENTRY(WM_COMMAND, 0, id, id, FwSig_v, void(), fn)
#define ON_COMMAND_RANGE(first, last, fn)   FW_ENTRY(WM_COMMAND, 0, first, last, FwSig_vId, void(UINT), fn)
#define ON_CONTROL(code, id, fn)            FW_ENTRY(WM_COMMAND, code, id, id, FwSig_v, void(), fn)
#define ON_CONTROL_RANGE(code, first, last, fn) \
    FW_ENTRY(WM_COMMAND, code, first, last, FwSig_vId, void(UINT), fn)
#define ON_BN_CLICKED(id, fn)       ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn)      ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn)     ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn)        ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_SETFOCUS(id, fn)      ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn)     ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_STN_CLICKED(id, fn)      ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn)       ON_CONTROL(STN_DBLCLK, id, fn)
#define ON_CBN_SELCHANGE(id, fn)    ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn)    ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn)       ON_CONTROL(LBN_DBLCLK, id, fn)

// Notifications (WM_NOTIFY). Tool-tip text requests for tools named by their window
// (TTF_IDISHWND) are looked up under id 0.
#define ON_NOTIFY(code, id, fn)   FW_ENTRY(WM_NOTIFY, code, id, id, FwSig_notify, void(NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_RANGE(code, first, last, fn) \
    FW_ENTRY(WM_NOTIFY, code, first, last, FwSig_notifyRange, void(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_EX(code, id, fn) \
    FW_ENTRY(WM_NOTIFY, code, id, id, FwSig_notifyEx, BOOL(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_EX_RANGE(code, first, last, fn) \
    FW_ENTRY(WM_NOTIFY, code, first, last, FwSig_notifyEx, BOOL(UINT, NMHDR*, LRESULT*), fn)

// Reflected to the control's own object (in the control's table).
#define ON_CONTROL_REFLECT(code, fn) \
    FW_ENTRY(FW_REFLECT + WM_COMMAND, code, 0, 0, FwSig_v, void(), fn)
#define ON_NOTIFY_REFLECT(code, fn) \
    FW_ENTRY(FW_REFLECT + WM_NOTIFY, code, 0, 0, FwSig_notify, void(NMHDR*, LRESULT*), fn)
#define ON_WM_CTLCOLOR_REFLECT() \
    FW_ENTRY(FW_REFLECT + WM_CTLCOLORSTATIC, 0, 0, 0, FwSig_ctlColorReflect, HBRUSH(CDC*, UINT), CtlColor)

// Any message, with wParam and lParam as they came; a registered message by its variable.
#define ON_MESSAGE(msg, fn)   FW_ENTRY(msg, 0, 0, 0, FwSig_lwl, LRESULT(WPARAM, LPARAM), fn)
#define ON_REGISTERED_MESSAGE(variable, fn) \
    { 0, 0, 0, 0, &variable, FwSig_lwl, FwHandlerFor<FwSig_lwl, LRESULT(WPARAM, LPARAM)>(&ThisClass::fn) },

// Window messages with their usual handler names.
#define FW_WM(msg, sig, type, fn) FW_ENTRY(msg, 0, 0, 0, sig, type, fn)
#define ON_WM_CREATE()        FW_WM(WM_CREATE, FwSig_create, int(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY()       FW_WM(WM_DESTROY, FwSig_v, void(), OnDestroy)
#define ON_WM_CLOSE()         FW_WM(WM_CLOSE, FwSig_v, void(), OnClose)
#define ON_WM_PAINT()         FW_WM(WM_PAINT, FwSig_v, void(), OnPaint)
#define ON_WM_ERASEBKGND()    FW_WM(WM_ERASEBKGND, FwSig_eraseBkgnd, BOOL(CDC*), OnEraseBkgnd)
#define ON_WM_TIMER()         FW_WM(WM_TIMER, FwSig_timer, void(UINT_PTR), OnTimer)
#define ON_WM_SIZE()          FW_WM(WM_SIZE, FwSig_size, void(UINT, int, int), OnSize)
#define ON_WM_SIZING()        FW_WM(WM_SIZING, FwSig_sizing, void(UINT, LPRECT), OnSizing)
#define ON_WM_GETMINMAXINFO() FW_WM(WM_GETMINMAXINFO, FwSig_minMax, void(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_SYSCOMMAND()    FW_WM(WM_SYSCOMMAND, FwSig_sysCommand, void(UINT, LPARAM), OnSysCommand)
#define ON_WM_LBUTTONDOWN()   FW_WM(WM_LBUTTONDOWN, FwSig_mouse, void(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP()     FW_WM(WM_LBUTTONUP, FwSig_mouse, void(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() FW_WM(WM_LBUTTONDBLCLK, FwSig_mouse, void(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()   FW_WM(WM_RBUTTONDOWN, FwSig_mouse, void(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP()     FW_WM(WM_RBUTTONUP, FwSig_mouse, void(UINT, CPoint), OnRButtonUp)
#define ON_WM_MOUSEMOVE()     FW_WM(WM_MOUSEMOVE, FwSig_mouse, void(UINT, CPoint), OnMouseMove)
#define ON_WM_HSCROLL()       FW_WM(WM_HSCROLL, FwSig_scroll, void(UINT, UINT, CWnd*), OnHScroll)
#define ON_WM_VSCROLL()       FW_WM(WM_VSCROLL, FwSig_scroll, void(UINT, UINT, CWnd*), OnVScroll)
#define ON_WM_CTLCOLOR()      FW_WM(WM_CTLCOLORSTATIC, FwSig_ctlColor, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_SETFOCUS()      FW_WM(WM_SETFOCUS, FwSig_focus, void(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS()     FW_WM(WM_KILLFOCUS, FwSig_focus, void(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() FW_WM(WM_CAPTURECHANGED, FwSig_focus, void(CWnd*), OnCaptureChanged)
#define ON_WM_KEYDOWN()       FW_WM(WM_KEYDOWN, FwSig_key, void(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP()         FW_WM(WM_KEYUP, FwSig_key, void(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR()          FW_WM(WM_CHAR, FwSig_key, void(UINT, UINT, UINT), OnChar)
#define ON_WM_DROPFILES()     FW_WM(WM_DROPFILES, FwSig_drop, void(HDROP), OnDropFiles)
