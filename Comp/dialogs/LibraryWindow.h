#pragma once
// Shared pieces of the library's own window classes.
#include <windows.h>

// Registers a global class of the library: its window object in the first window word
// (pointer-sized), arrow cursor, no background. Another module's class of that name stays.
void TDM_RegisterLibraryClass(HINSTANCE module, const char* name, WNDPROC procedure);

// Runs paint(dc) between BeginPaint and EndPaint.
template <class Paint>
void TDM_PaintWindow(HWND window, Paint paint)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    paint(dc);
    EndPaint(window, &ps);
}
