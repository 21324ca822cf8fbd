#pragma once
// Scoped DC and selection holders of the drawing helpers.
#include <windows.h>

// The given DC, or the screen DC when none is given (released at the end).
class CDrawDC {
public:
    explicit CDrawDC(HDC dc) : m_dc(dc ? dc : GetDC(NULL)), m_release(dc == NULL) {}
    ~CDrawDC()
    {
        if (m_release && m_dc)
            ReleaseDC(NULL, m_dc);
    }
    CDrawDC(const CDrawDC&) = delete;
    CDrawDC& operator=(const CDrawDC&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != NULL; }

private:
    HDC m_dc;
    bool m_release;
};

// A window's DC, released at the end.
class CWindowDrawDC {
public:
    explicit CWindowDrawDC(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~CWindowDrawDC()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    CWindowDrawDC(const CWindowDrawDC&) = delete;
    CWindowDrawDC& operator=(const CWindowDrawDC&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != NULL; }

private:
    HWND m_window;
    HDC m_dc;
};

// Selects an object into a DC (nothing when it is NULL) and selects the previous one back.
class CSelection {
public:
    CSelection(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_previous(object ? SelectObject(dc, object) : NULL)
    {
    }
    ~CSelection()
    {
        if (m_previous)
            SelectObject(m_dc, m_previous);
    }
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// A GDI object deleted at the end.
template <typename T>
class CGdiObject {
public:
    explicit CGdiObject(T object) : m_object(object) {}
    ~CGdiObject()
    {
        if (m_object)
            DeleteObject(m_object);
    }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    T Get() const { return m_object; }

private:
    T m_object;
};
