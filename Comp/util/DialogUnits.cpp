// Unit conversions on the screen, dialog units and dialog items.
#include "DrawUtil.h"

#include "DrawScope.h"

#include <math.h>

namespace {

// Returns 0 when no screen DC is to be had; the callers that divide by a capability test for that
// first.
int ScreenCaps(int index)
{
    CDrawDC screen(NULL);
    return screen ? GetDeviceCaps(screen.Get(), index) : 0;
}

int RoundHalfUp(double value)
{
    // Halves go upwards for negative values too: 2.5 gives 3 and -2.5 gives -2, where a plain cast
    // would cut towards zero.
    return (int)floor(value + 0.5);
}

}  // namespace

int TSU_MillimetresToPixelsX(float millimetres)
{
    const int size = ScreenCaps(HORZSIZE);
    // With 1920 pixels over 508 mm, 25.4 mm gives 96 pixels.
    return size ? RoundHalfUp((double)ScreenCaps(HORZRES) * millimetres / size) : 0;
}

float TSU_PixelsToMillimetresX(int pixels)
{
    const int resolution = ScreenCaps(HORZRES);
    return resolution ? (float)ScreenCaps(HORZSIZE) * pixels / resolution : 0.0f;
}

int TSU_PointsToPixels(int points)
{
    // Font heights are vertical, hence LOGPIXELSY. At 96 dpi, 10 points are 13.33 and give 13
    // pixels.
    return RoundHalfUp((double)ScreenCaps(LOGPIXELSY) * points / 72.0);
}

int TSU_PixelsToPoints(int pixels)
{
    const int dpi = ScreenCaps(LOGPIXELSY);
    return dpi ? RoundHalfUp(pixels * 72.0 / dpi) : 0;
}

namespace {

SIZE WindowFontCharSize(HWND window)
{
    DWORD size = TSU_GetAverageCharSize((HFONT)SendMessageA(window, WM_GETFONT, 0, 0));
    // The packed size holds the width in its low word and the height in its high word.
    return SIZE{LOWORD(size), HIWORD(size)};
}

}  // namespace

// A horizontal unit is a quarter of the average character width, a vertical one an eighth of the
// height. With a 6 by 13 font, 50 units across give 75 pixels and 14 down give 23, as MulDiv
// rounds to nearest. The returned bottom is the height when top is 0.
int TSU_DialogUnitsToPixels(HWND window, RECT* rect)
{
    const SIZE c = WindowFontCharSize(window);
    rect->left = MulDiv(rect->left, c.cx, 4);
    rect->right = MulDiv(rect->right, c.cx, 4);
    rect->top = MulDiv(rect->top, c.cy, 8);
    rect->bottom = MulDiv(rect->bottom, c.cy, 8);
    return rect->bottom;
}

int TSU_PixelsToDialogUnits(HWND window, RECT* rect)
{
    const SIZE c = WindowFontCharSize(window);
    rect->left = MulDiv(rect->left, 4, c.cx);
    rect->right = MulDiv(rect->right, 4, c.cx);
    rect->top = MulDiv(rect->top, 8, c.cy);
    rect->bottom = MulDiv(rect->bottom, 8, c.cy);
    return rect->bottom;
}

// Everything is taken from the old control while it still exists, so its destruction has to come
// last.
BOOL TSU_ReplaceDialogItem(HWND dialog, int id, HWND newWindow)
{
    HWND old = GetDlgItem(dialog, id);
    if (old == NULL)
        return FALSE;
    TSU_SetWindowId(newWindow, id);
    char text[80];
    GetWindowTextA(old, text, sizeof text);
    SetWindowTextA(newWindow, text);
    if (HFONT font = (HFONT)SendMessageA(old, WM_GETFONT, 0, 0))
        SendMessageA(newWindow, WM_SETFONT, (WPARAM)font, FALSE);
    SetWindowLongPtrA(newWindow, GWL_EXSTYLE, GetWindowLongPtrA(old, GWL_EXSTYLE));
    SetParent(newWindow, dialog);

    RECT r;
    GetWindowRect(old, &r);
    TSU_ScreenToClientRect(dialog, &r);
    HWND before = GetWindow(old, GW_HWNDPREV);
    // Placing the new window behind the old one's predecessor keeps the tab order, which follows
    // the z-order. SWP_FRAMECHANGED makes the copied extended style take effect.
    SetWindowPos(newWindow, before ? before : HWND_TOP, r.left, r.top, r.right - r.left,
                 r.bottom - r.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    DestroyWindow(old);
    return TRUE;
}

BOOL TSU_DestroyWindowSafe(HWND window)
{
    // A window that is NULL or already gone counts as destroyed.
    return IsWindow(window) ? DestroyWindow(window) : TRUE;
}

void TSU_SetWindowId(HWND window, int id)
{
    SetWindowLongPtrA(window, GWLP_ID, (LONG_PTR)id);
}
