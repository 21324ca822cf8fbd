#pragma once
// The off-screen image of the data area: a 32-bpp top-down DIB section in a memory DC whose
// viewport origin is minus the covered rectangle's top-left corner, so that drawing and copying
// use client coordinates. Its bits are open to the span rasteriser (SpanRaster.h).
#include <windows.h>

// Where a pane draws: GDI calls go to dc; wide lines and squares go straight into bits.
struct DrawSurface {
    HDC dc;
    DWORD* bits;     // 0x00RRGGBB, top-down; NULL when there is no bitmap
    int width;
    int height;
    POINT origin;    // client coordinates of bits[0]
};

class CScopeBitmap {
public:
    CScopeBitmap();
    // A new memory DC and a bitmap of the source's rectangle; the target and erase colour are
    // shared, the picture is not copied.
    CScopeBitmap(const CScopeBitmap& other);
    CScopeBitmap& operator=(const CScopeBitmap&) = delete;
    ~CScopeBitmap();

    // Makes a bitmap for the rectangle (width + 2 columns); nothing when the rectangle is the
    // covered one. FALSE when it cannot be made (then no bitmap).
    BOOL Resize(const RECT& rect);
    HDC SetTarget(HDC target);
    HDC GetTarget() const { return m_target; }
    HDC GetDC() const { return m_dc; }
    const RECT& GetRect() const { return m_rect; }
    void SetEraseColor(COLORREF color) { m_eraseColor = color; }
    COLORREF GetEraseColor() const { return m_eraseColor; }
    // Fills the rectangle (client coordinates) with the erase colour.
    void FillRect(const RECT& rect) const;
    // Copies `rect` of the other bitmap to (x, y) of this one.
    void CopyFrom(int x, int y, const CScopeBitmap& other, const RECT& rect) const;
    // Copies `rect` to the same place of the target DC.
    void CopyToTarget(const RECT& rect) const;
    // Copies made to the target since the bitmap was created.
    UINT GetCopyCount() const { return m_copies; }
    DrawSurface Surface() const;

private:
    void Release();

    HDC m_dc = NULL;
    HDC m_target = NULL;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_oldBitmap = NULL;
    DWORD* m_bits = NULL;
    int m_width = 0;
    int m_height = 0;
    RECT m_rect = {0, 0, 0, 0};
    COLORREF m_eraseColor = 0xFFFFFF;
    mutable UINT m_copies = 0;
};
