// Exports whose work the display does not do yet: each answers FALSE, 0 or NULL.
#include "TsScope32.h"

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