/*
 * Ties GDI handles to C++ objects, so that leaving a scope gives the resource back. Drawing goes
 * through m_hDC, which the derived classes set in their constructors, and the methods mostly
 * forward to the Win32 function of the same name. Selecting and colour-setting methods return the
 * former value, which the caller needs to restore the DC.
 */
#pragma once
// Device contexts and fonts. CDC borrows a DC; CPaintDC and CClientDC own theirs for their
// lifetime; CFont owns its font.
#include "Geometry.h"

#include <windows.h>

class CWnd;

class CFont {
public:
    CFont() : m_font(NULL) {}
    // Select the font out of any DC before the object goes.
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Height in tenths of a point at the screen's vertical resolution; FALSE when a font is held
    // already or cannot be made.
    BOOL CreatePointFont(int tenthsOfPoint, const char* faceName);
    BOOL CreateFontIndirect(const LOGFONTA* font);
    int GetLogFont(LOGFONTA* font) const;
    // FALSE when no font is held. Afterwards the object can create a new one.
    BOOL DeleteObject();
    HFONT GetSafeHandle() const { return m_font; }
    operator HFONT() const { return m_font; }

private:
    HFONT m_font;
};

class CDC {
public:
    explicit CDC(HDC dc = NULL) : m_hDC(dc) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }

    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    // font is dereferenced and must not be NULL. Returns the font selected before; select it again
    // before this one is destroyed.
    HFONT SelectObject(CFont* font)
    {
        return static_cast<HFONT>(::SelectObject(m_hDC, static_cast<HFONT>(*font)));
    }
    void FillSolidRect(const RECT* rect, COLORREF colour);
    int FillRect(const RECT* rect, HBRUSH brush) { return ::FillRect(m_hDC, rect, brush); }
    BOOL TextOut(int x, int y, const char* text, int length)
    {
        return ::TextOutA(m_hDC, x, y, text, length);
    }
    // A length of -1 means NUL-terminated text, and DT_CALCRECT writes the needed size to rect
    // instead of drawing.
    int DrawText(const char* text, int length, LPRECT rect, UINT format)
    {
        return ::DrawTextA(m_hDC, text, length, rect, format);
    }
    CSize GetTextExtent(const char* text, int length) const;
    BOOL Rectangle(const RECT* rect)
    {
        return ::Rectangle(m_hDC, rect->left, rect->top, rect->right, rect->bottom);
    }
    BOOL MoveTo(int x, int y) { return ::MoveToEx(m_hDC, x, y, NULL); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    // saved is SaveDC's return value, or -1 for the latest saved state.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
};

// For use while handling WM_PAINT only: BeginPaint validates the update region, without which the
// system would keep sending the message. m_ps.rcPaint is the part to redraw.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

private:
    HWND m_window;
};

class CClientDC : public CDC {
public:
    // A NULL wnd gives the DC of the whole screen.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_window;
};
