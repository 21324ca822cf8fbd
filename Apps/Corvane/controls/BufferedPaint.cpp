/*
 * Draws a window's content in memory and copies it over in one step. CBufferedPaint takes its
 * context from the caller's CBackBuffer or from its own, and its destructor does the copy, so all
 * drawing must happen while the object lives.
 */
#include "controls/BufferedPaint.h"

CBackBuffer::~CBackBuffer()
{
    if (m_dc == NULL)
        return;
    // GDI does not delete a bitmap that is still selected into a context, so the original one goes
    // back first.
    SelectObject(m_dc, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

HDC CBackBuffer::Prepare(HDC dc, int width, int height)
{
    if (m_dc == NULL) {
        m_dc = CreateCompatibleDC(dc);
        m_oldBitmap = GetCurrentObject(m_dc, OBJ_BITMAP);
    }
    if (m_bitmap == NULL || width != m_width || height != m_height) {
        // Made from the window's context: a new memory context holds a monochrome bitmap, and one
        // compatible with it would be monochrome too.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        SelectObject(m_dc, bitmap);
        if (m_bitmap != NULL)
            DeleteObject(m_bitmap);
        m_bitmap = bitmap;
        m_width = width;
        m_height = height;
    }
    return m_dc;
}

void CBackBuffer::KeepFont(HFONT font)
{
    if (m_dc != NULL && GetCurrentObject(m_dc, OBJ_FONT) != font)
        SelectObject(m_dc, font);
}

CBufferedPaint::CBufferedPaint(CWnd* pWnd, CBackBuffer* pBuffer) : m_paint(pWnd)
{
    pWnd->GetClientRect(&m_client);
    CBackBuffer& buffer = pBuffer != NULL ? *pBuffer : m_ownBuffer;
    m_memory.m_hDC = buffer.Prepare(m_paint, m_client.Width(), m_client.Height());
    m_saved = m_memory.SaveDC();
    m_memory.FillSolidRect(&m_client, GetSysColor(COLOR_BTNFACE));
    m_memory.SetBkColor(GetSysColor(COLOR_BTNFACE));
}

CBufferedPaint::~CBufferedPaint()
{
    BitBlt(m_paint, 0, 0, m_client.Width(), m_client.Height(), m_memory, 0, 0, SRCCOPY);
    // Undoes this paint's selections and colours for the next user of a kept buffer. The bitmap
    // stays, as Prepare selected it before SaveDC.
    m_memory.RestoreDC(m_saved);
}

BOOL CreatePointFontFrom(CFont& font, const LOGFONTA& description)
{
    LOGFONTA pixels = description;
    HDC screen = GetDC(NULL);
    // For example, 80 (8 points) at 96 dpi gives -11; the minus sign asks for character height
    // rather than cell height.
    pixels.lfHeight = -MulDiv(description.lfHeight, GetDeviceCaps(screen, LOGPIXELSY), 720);
    ReleaseDC(NULL, screen);
    font.DeleteObject();
    return font.CreateFontIndirect(&pixels);
}
