#pragma once
// The driver's trace lines, behind a level gate of its own (the trace module has none). The
// gate is shared by all handles; level 0 silences the driver.
#include <windows.h>

// Writes the text literally as one trace line when the trace level is not 0 and level is at
// most the trace level.
void TSC_TraceAtLevel(UINT level, const char* text);

// Writes the text padded with blanks, or cut, to exactly width characters (at most 511) through
// TSC_TraceAtLevel. Returns whether the text fitted.
bool TSC_TracePadded(UINT level, const char* text, UINT width);

void TSC_SetTraceLevel(int level);
int TSC_GetTraceLevel();
