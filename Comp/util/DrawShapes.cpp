// Rectangles, fills, XOR feedback, 3-D frames and button faces.
#include "DrawUtil.h"

#include "DrawScope.h"

#include <string.h>
#include <utility>

// Puts the edges in order in place, each axis by itself: left 30 and right 10 become 10 and 30,
// while a top and bottom already in order stay as they are.
void TSU_NormalizeRect(RECT* rect)
{
    if (rect->left > rect->right)
        std::swap(rect->left, rect->right);
    if (rect->top > rect->bottom)
        std::swap(rect->top, rect->bottom);
}

// The right and bottom edges lie outside the rectangle: with left 0 and right 10, an x of 10 or
// more becomes 9 and an x below 0 becomes 0. The rectangle must be normalised and at least one
// pixel wide and high for the result to lie inside it.
void TSU_ClampPointToRect(const RECT* rect, int* x, int* y)
{
    if (*x < rect->left)
        *x = rect->left;
    else if (*x >= rect->right)
        *x = rect->right - 1;
    if (*y < rect->top)
        *y = rect->top;
    else if (*y >= rect->bottom)
        *y = rect->bottom - 1;
}

void TSU_ClientToScreenRect(HWND window, RECT* rect)
{
    // A RECT is laid out as two POINTs, top left and bottom right, hence the cast and the count of
    // 2.
    MapWindowPoints(window, NULL, reinterpret_cast<POINT*>(rect), 2);
}

void TSU_ScreenToClientRect(HWND window, RECT* rect)
{
    MapWindowPoints(NULL, window, reinterpret_cast<POINT*>(rect), 2);
}

namespace {

// Takes the colour the DC can show without dithering before making the brush. The caller owns the
// brush; the fills below hand it to a CGdiObject, which deletes it.
HBRUSH CreateNearestBrush(HDC dc, COLORREF colour)
{
    return CreateSolidBrush(GetNearestColor(dc, colour));
}

}  // namespace

void TSU_FillRectNearest(HDC dc, const RECT* rect, COLORREF colour)
{
    CGdiObject<HBRUSH> brush(CreateNearestBrush(dc, colour));
    FillRect(dc, rect, brush.Get());
}

void TSU_FillRgnNearest(HDC dc, HRGN region, COLORREF colour)
{
    CGdiObject<HBRUSH> brush(CreateNearestBrush(dc, colour));
    FillRgn(dc, region, brush.Get());
}

void TSU_FillPolygonNearest(HDC dc, const POINT* points, int count, COLORREF colour)
{
    CGdiObject<HBRUSH> brush(CreateNearestBrush(dc, colour));
    // Declared after the brush and so destroyed before it: the old brush is back in the DC when
    // the new one is deleted. A brush still selected must not be deleted. The polygon's outline is
    // drawn in the DC's current pen.
    CSelection selection(dc, brush.Get());
    Polygon(dc, points, count);
}

void TSU_DrawRectOutline(HDC dc, const RECT* rect, HPEN pen)
{
    CSelection penSelection(dc, pen);
    CSelection brushSelection(dc, GetStockObject(NULL_BRUSH));
    // LineTo leaves out its end point; the closing line ends where the first began.
    MoveToEx(dc, rect->left, rect->top, NULL);
    // Right and bottom are exclusive, so the border runs one pixel inside them: for {0, 0, 10, 5}
    // the lines lie on x = 0 and 9 and y = 0 and 4.
    LineTo(dc, rect->right - 1, rect->top);
    LineTo(dc, rect->right - 1, rect->bottom - 1);
    LineTo(dc, rect->left, rect->bottom - 1);
    LineTo(dc, rect->left, rect->top);
}

void TSU_InvertRectPattern(HDC dc, const RECT* rect, HBRUSH pattern)
{
    if (pattern)
        UnrealizeObject(pattern);   // the pattern starts at the DC's brush origin
    CSelection selection(dc, pattern);
    // PATINVERT XORs the brush into the picture. A second call restores it only with the same
    // rectangle, pattern and brush origin, as each pixel must meet the same pattern bit again.
    PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
           PATINVERT);
}

HBRUSH TSU_CreateHalftoneBrush()
{
    // Monochrome bitmap rows are WORD aligned: one WORD per 8-pixel row.
    static const WORD kRows[8] = {0xAAAA, 0x5555, 0xAAAA, 0x5555,
                                  0xAAAA, 0x5555, 0xAAAA, 0x5555};
    CGdiObject<HBITMAP> bitmap(CreateBitmap(8, 8, 1, 1, kRows));
    // The brush keeps its own copy of the pattern, so the bitmap can be deleted on return. Being
    // monochrome, it is drawn in the text and background colours of the DC it is used on.
    return bitmap.Get() ? CreatePatternBrush(bitmap.Get()) : NULL;
}

// Works from the outside in: border rectangles first, then the edge inside what is left.
// TSU_FRAME_FLAT wins over the sunken flags, and with none of them the edge is raised.
void TSU_Draw3DFrame(HDC dc, const RECT* rect, UINT flags, int /*unused*/)
{
    RECT r = *rect;
    if (flags & TSU_FRAME_BORDER) {
        int count = GetSystemMetrics(SM_CXBORDER);
        if (flags & TSU_FRAME_THICK)
            ++count;
        // Rectangle also fills its inside with the selected brush; without the null brush it would
        // paint over the face and text drawn before the frame.
        CSelection brushSelection(dc, GetStockObject(NULL_BRUSH));
        for (int i = 0; i < count; ++i) {
            Rectangle(dc, r.left, r.top, r.right, r.bottom);
            // The next rectangle, or the edge, starts one pixel further in; with a count of 2 the
            // edge begins 2 pixels inside the given rectangle.
            InflateRect(&r, -1, -1);
        }
    }
    if (flags & TSU_FRAME_FLAT)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_FLAT | BF_RECT);
    else if (flags & (TSU_FRAME_SUNKEN | TSU_FRAME_SUNKEN2))
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    else
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

// The order matters: the text call fills the whole rectangle, so the focus rectangle and the frame
// have to come after it.
void TSU_DrawButtonFace(HDC dc, const RECT* rect, const char* text, UINT flags, HFONT font)
{
    const bool focused = (flags & TSU_BUTTON_FOCUSED) != 0;
    const bool disabled = (flags & TSU_BUTTON_DISABLED) != 0;
    if (text == NULL)
        text = "";
    const int length = (int)strlen(text);
    {
        CSelection fontSelection(dc, font);
        SIZE size = {0, 0};
        GetTextExtentPoint32A(dc, text, length, &size);
        const int offset = (flags & (TSU_BUTTON_PRESSED | TSU_BUTTON_DOWN)) ? 1 : 0;
        const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        const COLORREF oldText =
            SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        // ETO_OPAQUE paints the face in the background colour even when the text is empty. In a
        // rectangle from 0 to 100 a text 40 wide starts at (0 + 100 - 40) / 2 = 30, or at 31 when
        // pressed or down. This counts on the DC's default top left text alignment.
        ExtTextOutA(dc, (rect->left + rect->right - size.cx) / 2 + offset,
                    (rect->top + rect->bottom - size.cy) / 2 + offset, ETO_CLIPPED | ETO_OPAQUE,
                    rect, text, (UINT)length, NULL);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBack);
    }
    if (focused && !disabled) {
        RECT focus = *rect;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(dc, &focus);
    }
    // A focused button gets the border even when disabled, though its focus rectangle is left out.
    // Pressed wins over down when both are set.
    UINT frame = focused ? TSU_FRAME_BORDER : 0;
    if (flags & TSU_BUTTON_PRESSED)
        frame |= TSU_FRAME_FLAT;
    else if (flags & TSU_BUTTON_DOWN)
        frame |= TSU_FRAME_SUNKEN;
    TSU_Draw3DFrame(dc, rect, frame);
}

void TSU_DrawPushButton(HDC dc, const RECT* rect, const char* text, BOOL pressed, BOOL focused,
                        HFONT font)
{
    TSU_DrawButtonFace(dc, rect, text,
                       (pressed ? TSU_BUTTON_PRESSED : 0) | (focused ? TSU_BUTTON_FOCUSED : 0),
                       font);
}
