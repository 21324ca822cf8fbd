#pragma once
// The framework's per-thread state behind the window objects: the handle maps, the window being
// created and the message being handled. Not for programs.
#include <windows.h>

#include <cstddef>

class CWnd;

namespace fw {

// Permanent entries: windows attached to an object. Temporary entries: objects made by
// CWnd::FromHandle for windows that have none, deleted by DeleteTemporaryWindows.
CWnd* FindPermanent(HWND window);
void AddPermanent(HWND window, CWnd* object);
void RemovePermanent(HWND window);
CWnd* FindOrMakeTemporary(HWND window);
void DeleteTemporaryWindows();
size_t PermanentCount();
size_t TemporaryCount();

// While alive, the next window this thread creates is attached to `object` before its first
// message. Nested creations each attach their own window.
class CreationHook {
public:
    explicit CreationHook(CWnd* object);
    ~CreationHook();
    CreationHook(const CreationHook&) = delete;
    CreationHook& operator=(const CreationHook&) = delete;

private:
    CWnd* m_previous;
    HHOOK m_hook;
};

// The window procedure of every subclassed window.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog procedure of framework dialogs: the window procedure already handled everything.
INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The message this thread is handling now (for CWnd::Default).
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
const CurrentMessage& GetCurrentMessage();

// Whether idle time has work: temporaries to delete, and no window procedure of this thread
// running (the loop is nested in a handler that may still hold them). Without work the loops do
// not look whether the queue is empty: under Wine an empty look gives the processor away, at
// every timer tick of a busy window.
bool HasIdleWork();
// Runs at idle in the framework's message loops: deletes the temporaries when there is work.
void OnThreadIdle();

}  // namespace fw
