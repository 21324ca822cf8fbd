#pragma once
// What the pointer code uses of the measurement cursors' drawing geometry and operations, as
// functions of the display. PointerStandIns.cpp holds interim versions of them.
#include <windows.h>

class CScopeDisplay;

// The flag above the data area of a cursor at `position`; FALSE when its pixel is outside it.
BOOL CursorFlagRect(const CScopeDisplay& display, int position, RECT* rect);
// The line strip of cursor `index` below the cursor strip; FALSE when outside the data area.
BOOL CursorLineRect(const CScopeDisplay& display, int index, RECT* rect);
// Moves cursor i to the sample at pixel x (clamped), keeps the pair order, notifies 112 + i.
void SetCursorPixel(CScopeDisplay& display, int x, int i);
// The partner's pixel minus `pixel`; the partner index and the pixels of the first and last
// visible sequence.
int GetPartnerPixelOffset(const CScopeDisplay& display, int i, int pixel, int* partner, int* first, int* last);
// The status text of cursor i at `position`.
void ShowCursorStatus(const CScopeDisplay& display, int i, int position);
