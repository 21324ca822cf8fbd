#pragma once
// Wide traces drawn straight into a DIB's bits: GDI pens wider than one pixel are far too slow
// for live data. A w x w square (left x + h - w, right x + h, h = (w + 1) / 2, as the dots) is
// swept along each segment and every row of the union is filled as one span. Points are client
// coordinates; only pixels inside the surface are written.
#include <windows.h>

#include "drawing/ScopeBitmap.h"

// COLORREF (0x00BBGGRR) to a DIB pixel (0x00RRGGBB).
inline DWORD DibPixel(COLORREF color)
{
    return (DWORD)(GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color));
}

void RasterWideLine(const DrawSurface& surface, const POINT* points, UINT count, int width, COLORREF color);
// Whether the square covered the whole surface: more squares of the colour would change nothing.
bool RasterSquare(const DrawSurface& surface, POINT point, int width, COLORREF color);
