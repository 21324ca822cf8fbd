// Exports whose work the display does not do yet: each answers FALSE, 0 or NULL.
#include "TsScope32.h"

int WINAPI SCOPE_PropertiesDialog(HWND, int)
{
    return 0;
}

BOOL WINAPI SCOPE_ChooseActiveTrace(HWND)
{
    return FALSE;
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

BOOL WINAPI SCOPE_TraceAdjustZoom(HWND, int, float)
{
    return FALSE;
}

BOOL WINAPI SCOPE_InvertTrace(HWND, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_FullScaleTrace(HWND, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_FullScaleMultipleTraces(HWND, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_AutoscaleTrace(HWND, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_AutoscaleMultipleTraces(HWND, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_SetScopeCursor(HWND, int, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_SetCursorFlags(HWND, UINT)
{
    return FALSE;
}

BOOL WINAPI SCOPE_SetCursorProperties(HWND, const SCOPE_Cursor*, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_GetCursorProperties(HWND, SCOPE_Cursor*, int, int)
{
    return FALSE;
}

BOOL WINAPI SCOPE_SetActiveCursor(HWND, int)
{
    return FALSE;
}

int WINAPI SCOPE_GetActiveCursor(HWND)
{
    return 0;
}

BOOL WINAPI SCOPE_SetCursorsShowState(HWND, UINT)
{
    return FALSE;
}

UINT WINAPI SCOPE_GetCursorsShowState(HWND)
{
    return 0;
}

BOOL WINAPI SCOPE_SetCursorsLockedState(HWND, UINT)
{
    return FALSE;
}

UINT WINAPI SCOPE_GetCursorsLockedState(HWND)
{
    return 0;
}

BOOL WINAPI SCOPE_CursorLockToPartner(HWND, int, BOOL)
{
    return FALSE;
}

BOOL WINAPI SCOPE_SetCursorVisibleFlag(HWND, int, BOOL)
{
    return FALSE;
}

BOOL WINAPI SCOPE_ToggleAllCursorsVisible(HWND, BOOL)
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
