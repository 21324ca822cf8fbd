#pragma once
// The names of the amplifier modes in settings sections ("CACHE_METER\ICLAMP").
#include <windows.h>

// "IZERO", "ICLAMP", "DCC", "HVIC", "DSEVC" or "TEVC"; NULL for a mode above 5.
const char* TSC_ModeName(UINT mode);
