#include "WndMaps.h"

#include "WinApp.h"
#include "Wnd.h"

#include "Trace.h"

#include <exception>
#include <memory>
#include <unordered_map>

namespace fw {
namespace {

struct ThreadMaps {
    std::unordered_map<HWND, CWnd*> permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    CWnd* creating = nullptr;
    CurrentMessage current = {};
    int handlerDepth = 0;   // window procedures running on this thread now
};

ThreadMaps& Maps()
{
    thread_local ThreadMaps maps;
    return maps;
}

}  // namespace

CWnd* FindPermanent(HWND window)
{
    auto& map = Maps().permanent;
    auto it = map.find(window);
    return it == map.end() ? nullptr : it->second;
}

void AddPermanent(HWND window, CWnd* object)
{
    Maps().permanent[window] = object;
    // A temporary stand-in for the same window would now be stale.
    auto& temporary = Maps().temporary;
    auto it = temporary.find(window);
    if (it != temporary.end()) {
        it->second->m_hWnd = NULL;
        temporary.erase(it);
    }
}

void RemovePermanent(HWND window)
{
    Maps().permanent.erase(window);
}

CWnd* FindOrMakeTemporary(HWND window)
{
    auto& temporary = Maps().temporary;
    auto it = temporary.find(window);
    if (it != temporary.end())
        return it->second.get();
    std::unique_ptr<CWnd> object(new CWnd);
    object->m_hWnd = window;
    CWnd* result = object.get();
    temporary.emplace(window, std::move(object));
    return result;
}

void DeleteTemporaryWindows()
{
    auto& temporary = Maps().temporary;
    for (auto& entry : temporary)
        entry.second->m_hWnd = NULL;   // a stand-in never owns its window
    temporary.clear();
}

size_t PermanentCount()
{
    return Maps().permanent.size();
}

size_t TemporaryCount()
{
    return Maps().temporary.size();
}

const CurrentMessage& GetCurrentMessage()
{
    return Maps().current;
}

bool HasIdleWork()
{
    // A loop nested in a handler (a modal dialog opened from a button) must not delete the
    // temporaries that the handler still holds.
    const ThreadMaps& maps = Maps();
    return maps.handlerDepth == 0 && !maps.temporary.empty();
}

void OnThreadIdle()
{
    if (HasIdleWork())
        DeleteTemporaryWindows();
}

// --- Creation ---------------------------------------------------------------------------------

class CWndAccess;   // defined in Wnd.cpp: attaches with the object's private state

void AttachCreated(CWnd* object, HWND window);   // Wnd.cpp

static LRESULT CALLBACK CreationHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    ThreadMaps& maps = Maps();
    if (code == HCBT_CREATEWND && maps.creating) {
        CWnd* object = maps.creating;
        maps.creating = nullptr;   // only the first window: the dialog, not its controls
        AttachCreated(object, reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(NULL, code, wParam, lParam);
}

CreationHook::CreationHook(CWnd* object)
    : m_previous(Maps().creating),
      m_hook(SetWindowsHookExA(WH_CBT, CreationHookProc, NULL, GetCurrentThreadId()))
{
    Maps().creating = object;
}

CreationHook::~CreationHook()
{
    Maps().creating = m_previous;
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
}

// --- Window procedure -------------------------------------------------------------------------

void DetachDestroyed(CWnd* object);   // Wnd.cpp

static void TraceHandlerException(HWND window, UINT message, const char* what)
{
    TSU_Trace("Window %p: message 0x%04X: handler failed: %s", static_cast<void*>(window),
              message, what);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* object = FindPermanent(window);
    if (!object)
        return DefWindowProcA(window, message, wParam, lParam);

    ThreadMaps& maps = Maps();
    CurrentMessage saved = maps.current;
    maps.current = { message, wParam, lParam };
    ++maps.handlerDepth;
    LRESULT result = 0;
    // No exception crosses into the system: it is traced and the message gets its default.
    try {
        result = object->WindowProc(message, wParam, lParam);
    } catch (const std::exception& e) {
        TraceHandlerException(window, message, e.what());
        result = object->DefWindowProc(message, wParam, lParam);
    } catch (...) {
        TraceHandlerException(window, message, "unknown exception");
        result = object->DefWindowProc(message, wParam, lParam);
    }
    --maps.handlerDepth;
    maps.current = saved;
    if (message == WM_NCDESTROY)
        DetachDestroyed(object);
    return result;
}

INT_PTR CALLBACK DialogProcedure(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

}  // namespace fw
