#pragma once
// The ohm sign after a value, in the DC's current font: a "Symbol" face, whose "W" is the
// capital omega.
#include <windows.h>

// As DrawTextA of the sign: the rectangle and format flags are DrawText's; returns the height.
int DrawOhmSign(HDC dc, RECT* rect, UINT format);
// The sign's width, for the layout around it.
int OhmSignWidth(HDC dc);
