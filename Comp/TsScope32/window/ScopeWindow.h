#pragma once
// The state behind a display window (window long 0): its current display object, the objects
// that replacements retired, and the number of calls running on the window. A call may send a
// notification in which the host replaces the object or destroys the window; what was retired
// is destroyed only when the outermost call returns, so no method runs on a freed object.
#include <windows.h>

#include <vector>

class CScopeDisplay;

class CScopeWindow {
public:
    explicit CScopeWindow(CScopeDisplay* display) : m_current(display) {}
    ~CScopeWindow();
    CScopeWindow(const CScopeWindow&) = delete;
    CScopeWindow& operator=(const CScopeWindow&) = delete;

    // The window's holder when the handle is a live display window of this library (class name
    // and module), else NULL.
    static CScopeWindow* FromHandle(HWND window);

    CScopeDisplay* Current() const { return m_current; }
    // Makes `display` current; the old object is destroyed when the outermost call returns.
    void Replace(CScopeDisplay* display);
    // The window is going: the object is retired and the holder ends with the outermost call.
    void Detach();

    void Enter() { ++m_depth; }
    // The outermost call's end destroys what was retired, and the holder itself once detached.
    void Leave();

private:
    void Retire(CScopeDisplay* display);
    void DestroyRetired();

    CScopeDisplay* m_current;
    std::vector<CScopeDisplay*> m_retired;
    int m_depth = 0;
    bool m_detached = false;
};

// One call on a display window: looks the window up and counts the call while it lives.
class CScopeEntry {
public:
    explicit CScopeEntry(HWND window);
    ~CScopeEntry();
    CScopeEntry(const CScopeEntry&) = delete;
    CScopeEntry& operator=(const CScopeEntry&) = delete;

    // The object in use now (read again after anything that may have replaced it); NULL for a
    // handle that is no display window or a window that is going.
    CScopeDisplay* Display() const { return m_holder ? m_holder->Current() : NULL; }
    CScopeWindow* Holder() const { return m_holder; }

private:
    CScopeWindow* m_holder;
};

// The one way a display object ends; tests replace it to poison retired objects in place.
using ScopeDestroySeam = void (*)(CScopeDisplay* display);
void ScopeSetDestroySeam(ScopeDestroySeam seam);   // NULL: plain delete
void ScopeDestroyDisplay(CScopeDisplay* display);

LRESULT CALLBACK ScopeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// An export's body, run when the handle is a display window, with no exception leaving it.
template <class Result, class Body>
Result ScopeCall(HWND window, Result fallback, Body body)
{
    try {
        CScopeEntry entry(window);
        if (!entry.Display())
            return fallback;
        return body(entry);
    } catch (...) {
        return fallback;
    }
}

// An export's body that acts on the display and answers TRUE for any display window.
template <class Body>
BOOL Always(HWND window, Body body)
{
    return ScopeCall(window, FALSE, [&](CScopeEntry& e) {
        body(*e.Display());
        return TRUE;
    });
}
