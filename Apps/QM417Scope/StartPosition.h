#pragma once
// The place that the program which started this one suggested for its first window (the start-up
// position it passed), for a window that has no stored place of its own.
#include <windows.h>

// Moves the window's top-left corner to the suggested position, then into the work area of the
// display there so that the window is whole on the screen. FALSE, leaving the window where it
// is, when no position was suggested.
BOOL MoveToStartPosition(HWND window);
