/*
 * Holds the font and DC operations that take more than one step. CPaintDC and CClientDC remember
 * the window handle, so that the destructor releases the DC to the same window it came from.
 */
#include "Gdi.h"

#include "Wnd.h"

BOOL CFont::CreatePointFont(int tenthsOfPoint, const char* faceName)
{
    LOGFONTA font = {};
    HDC screen = ::GetDC(NULL);
    // Negative means character height without internal leading. 720 is 72 points per inch times
    // ten: 120 (12 points) at 96 dpi gives -16.
    font.lfHeight = -MulDiv(tenthsOfPoint, ::GetDeviceCaps(screen, LOGPIXELSY), 720);
    ::ReleaseDC(NULL, screen);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, faceName ? faceName : "", LF_FACESIZE);
    return CreateFontIndirect(&font);
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font)
{
    if (m_font || !font)
        return FALSE;
    m_font = ::CreateFontIndirectA(font);
    return m_font != NULL;
}

int CFont::GetLogFont(LOGFONTA* font) const
{
    return m_font ? ::GetObjectA(m_font, sizeof *font, font) : 0;
}

BOOL CFont::DeleteObject()
{
    if (!m_font)
        return FALSE;
    ::DeleteObject(m_font);
    m_font = NULL;
    return TRUE;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour)
{
    // ETO_OPAQUE with no text fills the rectangle with the background colour, so no brush is
    // needed; the old colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, colour);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, NULL, 0, NULL);
    ::SetBkColor(m_hDC, old);
}

CSize CDC::GetTextExtent(const char* text, int length) const
{
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hDC, text, length, &size);
    return CSize(size.cx, size.cy);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_ps(), m_window(wnd->m_hWnd)
{
    m_hDC = ::BeginPaint(m_window, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_window, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_window(wnd ? wnd->m_hWnd : NULL)
{
    m_hDC = ::GetDC(m_window);
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_window, m_hDC);
}
