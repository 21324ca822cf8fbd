#pragma once
// Checks and repairs of the trace records that hosts hand to the display.
#include <windows.h>

#include "TsScope32.h"

// Texts terminated; a zero Y or full-scale span taken from the other range (both zero: +-1); a
// reversed full-scale pair ordered.
void RepairTraceRecord(SCOPE_Trace* trace);

// TRUE when every record can be read by the drawing code: a stride above 0, a first value inside
// the stride, and a stride that divides the sequence length of its kind (the largest stride among
// the records of that kind).
BOOL AreTraceRecordsUsable(const SCOPE_Trace* traces, UINT count);
