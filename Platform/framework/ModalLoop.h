#pragma once
// The framework's own message loop, used by the modal dialogs and sheets and by CWinApp::Run,
// and the thread's message filter hook that the system's loops (message boxes, menus, common
// dialogs) and IsDialogMessage call.
#include <windows.h>

#include <functional>

namespace fw {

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
