/*
 * Draws off screen for the lifetime of a CBufferedPaint: the constructor prepares the memory
 * bitmap, the caller draws through DC(), and the destructor copies the result and frees it.
 */
#include "BufferedPaint.h"

CBufferedPaint::CBufferedPaint(CWnd* pWnd) : m_paint(pWnd)
{
    pWnd->GetClientRect(&m_client);
    m_memory.m_hDC = CreateCompatibleDC(m_paint);
    m_bitmap = CreateCompatibleBitmap(m_paint, m_client.Width(), m_client.Height());
    m_oldBitmap = SelectObject(m_memory, m_bitmap);
    m_saved = m_memory.SaveDC();
    m_memory.FillSolidRect(&m_client, GetSysColor(COLOR_BTNFACE));
    m_memory.SetBkColor(GetSysColor(COLOR_BTNFACE));
}

CBufferedPaint::~CBufferedPaint()
{
    BitBlt(m_paint, 0, 0, m_client.Width(), m_client.Height(), m_memory, 0, 0, SRCCOPY);
    // Undoes whatever the caller selected or set. The old bitmap then goes back in, because GDI
    // does not delete a bitmap that is still selected.
    m_memory.RestoreDC(m_saved);
    SelectObject(m_memory, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory.m_hDC);
}

BOOL CreatePointFontFrom(CFont& font, const LOGFONTA& description)
{
    LOGFONTA pixels = description;
    HDC screen = GetDC(NULL);
    // A negative height asks for character height, not cell height. With lfHeight 90 (9 points) at
    // 96 dpi, 90 * 96 / 720 gives -12 pixels.
    pixels.lfHeight = -MulDiv(description.lfHeight, GetDeviceCaps(screen, LOGPIXELSY), 720);
    ReleaseDC(NULL, screen);
    font.DeleteObject();
    return font.CreateFontIndirect(&pixels);
}
