#pragma once
// Drawing and measuring on a device context: text measures, a DC's font as a LOGFONTA, text kept
// inside a rectangle, hand-drawn 3-D frames and button faces, fills in the nearest displayable
// colour, XOR drag feedback, unit conversions and dialog-unit arithmetic.
//
// A NULL DC stands for the screen DC. A font argument is selected for the measurement and the
// previous font selected back. Out-parameters may be NULL; a failed measurement gives 0 in each.
#include <windows.h>

// Text measurement.
int TSU_GetTextWidth(HDC dc, const char* text);    // in the DC's current font
int TSU_GetTextHeight(HDC dc, const char* text);
void TSU_GetTextExtent(HDC dc, HFONT font, const char* text, int* height, int* width);
void TSU_GetFontMetrics(HDC dc, HFONT font, int* height, int* averageWidth);
// Lines are cut at each line feed: width of the widest, sum of the heights.
void TSU_GetMultilineTextExtent(HDC dc, HFONT font, const char* text, int* height, int* width);
// Low word: average character width of the font (NULL: the system font); high word: its height.
DWORD TSU_GetAverageCharSize(HFONT font);
HFONT TSU_GetCurrentFont(HDC dc);

// Fonts.
// A LOGFONTA describing the DC's font (with `font` selected), with a substitute face by family:
// "Times New Roman" (roman), "Courier New" (modern), else "Arial". FALSE when no DC can be had.
BOOL TSU_GetDCLogFont(HDC dc, HFONT font, LOGFONTA* logFont);
// "MS Sans Serif" 9 points on the screen; the caller deletes it.
HFONT TSU_CreateDialogFont();

// Text kept inside a rectangle (drawn clipped to it).
// For a DC aligned TA_CENTER: x is moved so that the text stays inside the rectangle.
void TSU_DrawTextCenteredX(HDC dc, int x, int y, const char* text, const RECT* rect);
// y is the wanted vertical centre; the text's top is moved so that it stays inside the rectangle.
void TSU_DrawTextCenteredY(HDC dc, int x, int y, const char* text, const RECT* rect);

// Rectangles and points.
void TSU_NormalizeRect(RECT* rect);
void TSU_ClampPointToRect(const RECT* rect, int* x, int* y);   // into [left, right) x [top, bottom)
void TSU_ClientToScreenRect(HWND window, RECT* rect);
void TSU_ScreenToClientRect(HWND window, RECT* rect);

// Fills in the nearest colour the DC can show, and lines.
void TSU_FillRectNearest(HDC dc, const RECT* rect, COLORREF colour);
void TSU_FillRgnNearest(HDC dc, HRGN region, COLORREF colour);
void TSU_FillPolygonNearest(HDC dc, const POINT* points, int count, COLORREF colour);
// The rectangle's border pixels, with `pen` (NULL: the DC's pen).
void TSU_DrawRectOutline(HDC dc, const RECT* rect, HPEN pen);
// XOR of the rectangle with the pattern (NULL: the DC's brush): drawn twice, the picture is back.
void TSU_InvertRectPattern(HDC dc, const RECT* rect, HBRUSH pattern);
// A checkerboard pattern brush for TSU_InvertRectPattern; the caller deletes it.
HBRUSH TSU_CreateHalftoneBrush();

// Frames and button faces.
enum : UINT {
    TSU_FRAME_SUNKEN = 0x01,
    TSU_FRAME_FLAT = 0x02,       // flat sunken
    TSU_FRAME_BORDER = 0x04,     // border rectangles in the DC's pen around the edge
    TSU_FRAME_THICK = 0x08,      // with TSU_FRAME_BORDER: one border rectangle more
    TSU_FRAME_SUNKEN2 = 0x10,    // the same as TSU_FRAME_SUNKEN
};
enum : UINT {
    TSU_BUTTON_PRESSED = 0x01,
    TSU_BUTTON_DOWN = 0x02,
    TSU_BUTTON_FOCUSED = 0x04,
    TSU_BUTTON_DISABLED = 0x08,
};
void TSU_Draw3DFrame(HDC dc, const RECT* rect, UINT flags, int unused = 0);
void TSU_DrawButtonFace(HDC dc, const RECT* rect, const char* text, UINT flags, HFONT font);
void TSU_DrawPushButton(HDC dc, const RECT* rect, const char* text, BOOL pressed, BOOL focused,
                        HFONT font);

// Unit conversions on the screen.
int TSU_MillimetresToPixelsX(float millimetres);
float TSU_PixelsToMillimetresX(int pixels);
int TSU_PointsToPixels(int points);
int TSU_PixelsToPoints(int pixels);

// Dialog units, from the average character size of the window's font. Both return the new bottom.
int TSU_DialogUnitsToPixels(HWND window, RECT* rect);
int TSU_PixelsToDialogUnits(HWND window, RECT* rect);
// Puts `newWindow` in the place of the dialog's item `id`: id, text, font, extended style,
// rectangle and z-order; the old control is destroyed. FALSE when the dialog has no such item.
BOOL TSU_ReplaceDialogItem(HWND dialog, int id, HWND newWindow);
BOOL TSU_DestroyWindowSafe(HWND window);
void TSU_SetWindowId(HWND window, int id);
