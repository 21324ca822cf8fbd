/*
 * Keeps one memory DC for the object's life and swaps DIB sections in and out of it as the covered
 * rectangle changes. Resize selects the new section and shifts the viewport, so the fill and copy
 * methods can work in client coordinates. Surface hands out the same pixels as a raw pointer,
 * which goes stale when a later Resize replaces the bitmap or the object ends.
 */
#include "drawing/ScopeBitmap.h"

CScopeBitmap::CScopeBitmap()
{
    m_dc = CreateCompatibleDC(NULL);
    if (m_dc)
        SelectObject(m_dc, GetStockObject(NULL_BRUSH));
}

CScopeBitmap::CScopeBitmap(const CScopeBitmap& other) : CScopeBitmap()
{
    m_target = other.m_target;
    m_eraseColor = other.m_eraseColor;
    Resize(other.m_rect);
}

CScopeBitmap::~CScopeBitmap()
{
    Release();
    if (m_dc)
        DeleteDC(m_dc);
}

void CScopeBitmap::Release()
{
    if (m_bitmap) {
        // GDI does not delete a bitmap that is still selected into a DC, so the DC's first bitmap
        // goes back in before DeleteObject.
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_bitmap);
    }
    m_bitmap = NULL;
    m_bits = NULL;
    m_width = m_height = 0;
}

BOOL CScopeBitmap::Resize(const RECT& rect)
{
    // The bitmap test lets a call with an unchanged rectangle try again after a failed one.
    if (EqualRect(&rect, &m_rect) && m_bitmap)
        return TRUE;
    m_rect = rect;
    Release();
    if (!m_dc)
        return FALSE;
    const int dx = rect.right - rect.left;
    // Left 10 and right 110 give 102 columns; a reversed rectangle gives 1, as a DIB section
    // cannot be 0 wide.
    const int width = dx < 0 ? 1 : dx + 2;
    const int height = rect.bottom - rect.top < 2 ? 1 : rect.bottom - rect.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!m_bitmap)
        return FALSE;
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    m_bits = static_cast<DWORD*>(bits);
    m_width = width;
    m_height = height;
    SetViewportOrgEx(m_dc, -rect.left, -rect.top, NULL);
    return TRUE;
}

HDC CScopeBitmap::SetTarget(HDC target)
{
    HDC old = m_target;
    m_target = target;
    if (target)
        SelectObject(target, GetStockObject(NULL_BRUSH));
    return old;
}

void CScopeBitmap::FillRect(const RECT& rect) const
{
    const COLORREF old = SetBkColor(m_dc, m_eraseColor);
    // With ETO_OPAQUE and no text this fills with the background colour and needs no brush.
    ExtTextOutA(m_dc, 0, 0, ETO_OPAQUE, &rect, NULL, 0, NULL);
    SetBkColor(m_dc, old);
}

void CScopeBitmap::CopyFrom(int x, int y, const CScopeBitmap& other, const RECT& rect) const
{
    BitBlt(m_dc, x, y, rect.right - rect.left, rect.bottom - rect.top, other.m_dc, rect.left, rect.top, SRCCOPY);
}

void CScopeBitmap::CopyToTarget(const RECT& rect) const
{
    if (!m_target)
        return;
    ++m_copies;
    BitBlt(m_target, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, m_dc, rect.left,
               rect.top, SRCCOPY);
}

DrawSurface CScopeBitmap::Surface() const
{
    return {m_dc, m_bits, m_width, m_height, {m_rect.left, m_rect.top}};
}
