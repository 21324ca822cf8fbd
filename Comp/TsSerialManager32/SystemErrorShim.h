#pragma once
// TEMPORARY: stands in for TSU_FormatSystemError of the utility library's trace module until that
// module is on main; remove this file and SystemErrorShim.cpp, and include "Trace.h" instead.
#include <windows.h>

int TSU_FormatSystemError(DWORD code, char* buffer, int size);
