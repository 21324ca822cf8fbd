#include "ModalLoop.h"

#include "WinApp.h"
#include "WndMaps.h"

namespace fw {
namespace {

thread_local const MSG* t_preTranslating = nullptr;

class PreTranslating {
public:
    explicit PreTranslating(const MSG* msg) : m_previous(t_preTranslating) { t_preTranslating = msg; }
    ~PreTranslating() { t_preTranslating = m_previous; }

private:
    const MSG* m_previous;
};

// The window objects from the target up to its top-level window, nearest first.
BOOL WalkPreTranslate(MSG* msg)
{
    for (HWND window = msg->hwnd; window; window = ::GetParent(window)) {
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (object && object->PreTranslateMessage(msg))
            return TRUE;
        if (!(::GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

void PumpOne(MSG& msg)
{
    {
        PreTranslating guard(&msg);
        CWinApp* app = AfxGetApp();
        if (app && app->PreTranslateMessage(&msg))
            return;
        if (WalkPreTranslate(&msg))
            return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

struct PopupSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindEnabledPopup(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<PopupSearch*>(lParam);
    if (::GetWindow(window, GW_OWNER) != search->owner || !::IsWindowVisible(window) ||
        !::IsWindowEnabled(window) || (::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW))
        return TRUE;
    search->found = window;
    return FALSE;
}

LRESULT CALLBACK FilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    CWinApp* app = AfxGetApp();
    if (code >= 0 && app && app->ProcessMessageFilter(code, reinterpret_cast<MSG*>(lParam)))
        return TRUE;
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

}  // namespace

HWND TopModalWindow(HWND root)
{
    HWND top = ::GetLastActivePopup(root);
    if (!top || !::IsWindowVisible(top))
        top = root;
    // The last active pop-up follows activation, which the system does not promise: a dialog
    // shown while another program has the foreground is never activated, and a late activation
    // can fall on the window under it. A disabled window is under a modal run, whose window is
    // the enabled one it owns (tool windows such as tips and menus left out).
    for (int depth = 0; depth < 32 && !::IsWindowEnabled(top); ++depth) {
        PopupSearch search = {top, NULL};
        ::EnumThreadWindows(::GetWindowThreadProcessId(top, NULL), FindEnabledPopup,
                            reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            break;
        top = search.found;
    }
    return top;
}

HWND ModalOwnerOf(const CWnd* self, const CWnd* parent)
{
    const bool ofMainWindow = !parent;
    if (!parent)
        parent = AfxGetMainWnd();
    if (!parent || parent == self || !::IsWindow(parent->m_hWnd))
        return NULL;
    HWND owner = ::GetAncestor(parent->m_hWnd, GA_ROOT);
    // With no parent given, the window on top of the main window's modal runs owns the new one,
    // so that a dialog opened over another disables the one underneath.
    if (ofMainWindow) {
        HWND top = TopModalWindow(owner);
        if (top != (self ? self->m_hWnd : NULL))
            owner = top;
    }
    return owner;
}

DisabledOwner::DisabledOwner(HWND owner)
    : m_owner(owner), m_disabled(owner && ::IsWindowEnabled(owner))
{
    if (m_disabled)
        ::EnableWindow(m_owner, FALSE);
}

void DisabledOwner::Restore()
{
    if (m_disabled && ::IsWindow(m_owner))
        ::EnableWindow(m_owner, TRUE);
    m_disabled = false;
}

bool RunModalLoop(const std::function<bool()>& done, WPARAM* quitCode)
{
    for (;;) {
        if (done())
            return true;
        MSG msg;
        if (HasIdleWork() && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            OnThreadIdle();
            if (done())
                return true;
        }
        BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got == 0) {
            if (quitCode)
                *quitCode = msg.wParam;
            return false;
        }
        if (got > 0)
            PumpOne(msg);
    }
}

bool IsBeingPreTranslated(const MSG* msg)
{
    const MSG* current = t_preTranslating;
    return current && msg && current->hwnd == msg->hwnd && current->message == msg->message &&
           current->wParam == msg->wParam && current->lParam == msg->lParam;
}

MessageFilterHook::MessageFilterHook()
    : m_hook(::SetWindowsHookExA(WH_MSGFILTER, FilterProc, NULL, ::GetCurrentThreadId()))
{
}

MessageFilterHook::~MessageFilterHook()
{
    if (m_hook)
        ::UnhookWindowsHookEx(m_hook);
}

}  // namespace fw
