/*
 * Lets a test draw through GDI and then check the result directly in memory. The bitmap stays
 * selected for the canvas's whole life, so drawing on the DC and reading pixels reach the same
 * memory. Each access to that memory flushes GDI first, and colours are converted between COLORREF
 * and the pixel layout on the way.
 */
#pragma once
// A 32-bit top-down DIB section selected into a memory DC, for tests that read back pixels.
#include <windows.h>

#include <vector>

class CDibCanvas {
public:
    CDibCanvas(int width, int height, COLORREF background = RGB(255, 255, 255))
        : m_width(width), m_height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;   // top-down: row 0 first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(NULL);
        void* bits = NULL;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        m_bits = static_cast<DWORD*>(bits);
        // Kept because a bitmap should not be deleted while selected; the destructor puts this one
        // back first.
        m_previous = SelectObject(m_dc, m_bitmap);
        Fill(background);
    }
    ~CDibCanvas()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    CDibCanvas(const CDibCanvas&) = delete;
    CDibCanvas& operator=(const CDibCanvas&) = delete;

    bool Valid() const { return m_bits != NULL; }
    HDC DC() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void Fill(COLORREF colour)
    {
        // GDI may batch drawing calls; without the flush, an earlier one could land on top of the
        // fill.
        GdiFlush();
        for (int i = 0; i < m_width * m_height; ++i)
            m_bits[i] = ToPixel(colour);
    }
    // The pixel as a COLORREF.
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        // Rows of 32-bit pixels have no padding, so at width 10 the pixel (3, 2) is entry 23.
        DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    std::vector<DWORD> Pixels() const
    {
        GdiFlush();
        return std::vector<DWORD>(m_bits, m_bits + m_width * m_height);
    }

private:
    static DWORD ToPixel(COLORREF c)
    {
        // A COLORREF holds red in its lowest byte, a pixel holds blue there: RGB(255, 0, 0) is
        // 0x0000FF and becomes 0xFF0000.
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }

    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
    // Points into memory that belongs to the bitmap and goes away with it.
    DWORD* m_bits = NULL;
};
