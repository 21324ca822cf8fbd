#pragma once
// The framework's own message loop, used by the modal dialogs and sheets and by CWinApp::Run,
// and the thread's message filter hook that the system's loops (message boxes, menus, common
// dialogs) and IsDialogMessage call.
#include <windows.h>

#include <functional>

class CWnd;

namespace fw {

// The window on top of the root's modal runs, which owns a box or dialog opened over them: the
// root's last active pop-up, or, when that is disabled under a modal run, the run's window.
HWND TopModalWindow(HWND root);

// The top-level window a modal run of `self` disables: the parent's, else the window on top of
// the main window's modal runs (unless that is `self`); NULL for none.
HWND ModalOwnerOf(const CWnd* self, const CWnd* parent);

// Disables the owner for a modal run when it was enabled; Restore (or the end) enables it again.
class DisabledOwner {
public:
    explicit DisabledOwner(HWND owner);
    ~DisabledOwner() { Restore(); }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;
    HWND Window() const { return m_owner; }
    void Restore();

private:
    HWND m_owner;
    bool m_disabled;
};

// Pumps messages until `done` holds (true) or WM_QUIT arrives (false, its wParam in quitCode,
// and WM_QUIT taken off the queue). Each message goes to the application's
// PreTranslateMessage, then to the window objects from the target up to its top-level window,
// then is translated and dispatched. Temporary window objects are deleted when the queue is
// empty.
bool RunModalLoop(const std::function<bool()>& done, WPARAM* quitCode);

// TRUE while the framework's loop pre-translates this very message: the filter hook then does
// not hand a thread message to PreTranslateMessage a second time.
bool IsBeingPreTranslated(const MSG* msg);

// The thread's WH_MSGFILTER hook calling the application's ProcessMessageFilter.
class MessageFilterHook {
public:
    MessageFilterHook();
    ~MessageFilterHook();
    MessageFilterHook(const MessageFilterHook&) = delete;
    MessageFilterHook& operator=(const MessageFilterHook&) = delete;

private:
    HHOOK m_hook;
};

}  // namespace fw
