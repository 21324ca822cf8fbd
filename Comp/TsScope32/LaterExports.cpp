// Exports whose work the display does not do yet: each answers FALSE, 0 or NULL.
#include "TsScope32.h"

int WINAPI SCOPE_PropertiesDialog(HWND, int)
{
    return 0;
}

int WINAPI SCOPE_GetSeqLength(HWND)
{
    return 0;
}

int WINAPI SCOPE_GetIntegerSequenceLength(HWND)
{
    return 0;
}

int WINAPI SCOPE_GetFloatSeqLength(HWND)
{
    return 0;
}

int WINAPI SCOPE_GetFloatSequenceLength(HWND)
{
    return 0;
}

BOOL WINAPI SCOPE_DrawSymbol(HWND, int, int, short, float, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_DrawSymbolUU(HWND, int, int, float, float, int, float)
{
    return FALSE;
}

BOOL WINAPI SCOPE_OverlayData(HWND, int, int, const short*, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_OverlayDataUU(HWND, int, int, const float*, int, int, float)
{
    return FALSE;
}

BOOL WINAPI SCOPE_DrawHLine(HWND, int, short, int, int, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_DrawHLineUU(HWND, int, float, float, float, int, float)
{
    return FALSE;
}

BOOL WINAPI SCOPE_DrawVLine(HWND, int, int, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_DrawDiagonalLine(HWND, int, int, int, int, int, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_DrawDiagonalLineUU(HWND, int, float, float, float, float, int, float)
{
    return FALSE;
}

BOOL WINAPI SCOPE_RenderScope(HWND, HDC, const RECT*, UINT)
{
    return FALSE;
}

BOOL WINAPI SCOPE_CopyToClipboard(HWND)
{
    return FALSE;
}
