// Exports whose work the display does not do yet: each answers FALSE, 0 or NULL.
#include "TsScope32.h"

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
