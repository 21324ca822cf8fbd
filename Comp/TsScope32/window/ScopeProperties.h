#pragma once
// What the properties and the settings exports share: the handle check, the whole set of
// properties with every trace record, and the display values that have no export of their own
// yet.
#include <windows.h>

#include <vector>

#include "TsScope32.h"

// The handle check of the five functions with an error field: FALSE, with 1001 in the error
// field when one is given, for a handle that is no live display window of this library.
BOOL CheckScopeHandle(HWND scope, int* error);

// Every trace record of the display, in display order; FALSE when they cannot be allocated.
BOOL GetAllTraces(HWND scope, std::vector<SCOPE_Trace>* traces);

// The properties with every trace record (props->traceCount of them); FALSE, with 1000 in the
// error field when one is given, when the records cannot be allocated.
BOOL GetAllProperties(HWND scope, SCOPE_Properties* props, std::vector<SCOPE_Trace>* traces, int* error);

// The erase strategy and the cursor masks, set on the display object in use.
void SetDisplayEraseStrategy(HWND scope, int strategy);
void SetDisplayCursorMasks(HWND scope, UINT lockMask, UINT showMask);
