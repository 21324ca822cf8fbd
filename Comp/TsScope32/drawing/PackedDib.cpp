/*
 * Copies a bitmap into one global block as a packed DIB, and stretches such a block into a
 * rectangle of a DC. The two halves meet in the header: drawing finds the bits from biSize and
 * biClrUsed, so the copy has to leave there the size of the table it really reserved. Before
 * stretching, the rectangle is shrunk for the frame and fitted to the image's physical shape.
 */
#include "drawing/PackedDib.h"

#include "DrawScope.h"
#include "DrawUtil.h"
#include "TsScope32.h"

namespace {

// Bits per pixel of the packed copy and the entries of its colour table.
void PackedFormat(int sourceBits, WORD* bits, DWORD* colours)
{
    *bits = sourceBits < 2 ? 1 : sourceBits <= 4 ? 4 : sourceBits <= 8 ? 8 : 24;
    *colours = *bits == 1 ? 2 : *bits == 4 ? 16 : 256;
}

// The palette selected and realised in the screen DC for the life of the holder.
class CScreenPalette {
public:
    explicit CScreenPalette(HPALETTE palette)
        : m_dc(GetDC(NULL)),
          m_old(m_dc ? SelectPalette(m_dc, palette ? palette : (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE)
                     : NULL)
    {
        // The palette must be realised before GetDIBits uses this DC to turn palette indices into
        // colours.
        if (m_dc)
            RealizePalette(m_dc);
    }
    ~CScreenPalette()
    {
        // The old palette goes back before the DC is released; after a failed GetDC both members
        // are NULL and nothing is undone.
        if (m_old)
            SelectPalette(m_dc, m_old, FALSE);
        if (m_dc)
            ReleaseDC(NULL, m_dc);
    }
    CScreenPalette(const CScreenPalette&) = delete;
    CScreenPalette& operator=(const CScreenPalette&) = delete;
    HDC DC() const { return m_dc; }

private:
    // Declared before m_old, whose initialiser already uses it.
    HDC m_dc;
    HPALETTE m_old;
};

}  // namespace

PackedDibBlock BitmapToPackedDib(HBITMAP bitmap, HPALETTE palette)
{
    BITMAP source;
    if (!bitmap || !GetObjectA(bitmap, sizeof(source), &source) || source.bmWidth <= 0 || source.bmHeight <= 0)
        return NULL;
    WORD bits = 0;
    DWORD colours = 0;
    PackedFormat(source.bmPlanes * source.bmBitsPixel, &bits, &colours);
    // Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits, so 8 words or 32
    // bytes.
    const ULONGLONG row = ((ULONGLONG)source.bmWidth * bits + 31) / 32 * 4;
    const ULONGLONG image = row * (ULONGLONG)source.bmHeight;
    const ULONGLONG tableEnd = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    // Keeps the whole block, and so biSizeImage, within a DWORD; subtracting on the right avoids a
    // sum that could exceed it.
    if (image > MAXDWORD - tableEnd)
        return NULL;
    // GMEM_FIXED makes the handle itself the address, so the block is used without GlobalLock.
    PackedDibBlock block(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, (SIZE_T)(tableEnd + image)));
    if (!block)
        return NULL;
    BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(block.get());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = source.bmWidth;
    header->biHeight = source.bmHeight;
    header->biPlanes = 1;
    header->biBitCount = bits;
    header->biCompression = BI_RGB;
    header->biSizeImage = (DWORD)image;
    header->biClrUsed = colours;
    CScreenPalette screen(palette);
    if (!screen.DC())
        return NULL;
    BYTE* pixels = static_cast<BYTE*>(block.get()) + tableEnd;
    if (GetDIBits(screen.DC(), bitmap, 0, (UINT)source.bmHeight, pixels, reinterpret_cast<BITMAPINFO*>(header),
                  DIB_RGB_COLORS) == 0)
        return NULL;
    // GetDIBits clears the count of a table that a 24-bit image does not need; the bits stay
    // behind the whole table.
    header->biClrUsed = colours;
    return block;
}

void FitRenderRect(HDC target, RECT* r, int width, int height, UINT flags)
{
    // The frame is drawn one pixel outside the image, so an inset of 2 keeps it inside the
    // caller's rectangle.
    if (flags & SCOPE_RENDER_FRAME)
        InflateRect(r, -2, -2);
    if (!(flags & SCOPE_RENDER_KEEP_ASPECT) || width <= 0 || height <= 0)
        return;
    const double cx = GetDeviceCaps(target, LOGPIXELSX);
    const double cy = GetDeviceCaps(target, LOGPIXELSY);
    CDrawDC screen(NULL);
    const double sx = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    const double sy = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    if (cx <= 0 || cy <= 0 || sx <= 0 || sy <= 0)
        return;
    // Height over width of the image in inches.
    const double aspect = (height / sy) / (width / sx);
    int w = r->right - r->left;
    const int available = r->bottom - r->top;
    // Full width is tried first, then full height. A 200 x 100 image on a 96 dpi screen has aspect
    // 0.5; in 1200 x 300 pixels at 600 dpi the height would be 600, so it becomes 300 and the
    // width 600.
    int h = (int)(cy * (w / cx * aspect));
    if (h > available) {
        h = available;
        w = (int)(cx * (available / cy / aspect));
    }
    if (flags & SCOPE_RENDER_CENTER_HORZ)
        r->left = (r->left + r->right) / 2 - w / 2;
    if (flags & SCOPE_RENDER_CENTER_VERT)
        r->top = (r->top + r->bottom) / 2 - h / 2;
    // Set last, because the centring above still needs the old right and bottom.
    r->right = r->left + w;
    r->bottom = r->top + h;
}

BOOL DrawPackedDib(HDC dc, const BITMAPINFO* dib, const RECT& rect, UINT flags)
{
    if (!dib || IsRectEmpty(&rect))
        return FALSE;
    const BITMAPINFOHEADER& header = dib->bmiHeader;
    // A negative biHeight marks a top-down DIB; the fitting and the source rectangle need the
    // plain number of rows.
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    RECT r = rect;
    FitRenderRect(dc, &r, header.biWidth, height, flags);
    const BYTE* bits = reinterpret_cast<const BYTE*>(dib) + header.biSize + header.biClrUsed * sizeof(RGBQUAD);
    const int lines = StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, header.biWidth,
                                    height, bits, dib, DIB_RGB_COLORS, SRCCOPY);
    if (flags & SCOPE_RENDER_FRAME) {
        // One pixel outside the image on every side.
        const RECT frame = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
        TSU_DrawRectOutline(dc, &frame, (HPEN)GetStockObject(BLACK_PEN));
    }
    return lines > 0;
}
