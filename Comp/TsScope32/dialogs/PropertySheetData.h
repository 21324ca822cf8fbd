#pragma once
// What the properties sheet edits: working copies of the display's flags, colours and traces,
// shared by the sheet and its pages and written back on OK only.
#include <windows.h>

#include <vector>

#include "TsScope32.h"

// Traces that maximizing leaves alone (flag bit 2) are not offered on the pages.
inline bool IsListedTrace(const SCOPE_Trace& trace)
{
    return (trace.flags & SCOPE_TRACE_KEEP_ON_MAXIMIZE) == 0;
}

struct CScopeSheetData {
    // Reads the display; FALSE when the traces cannot be held.
    BOOL Load(HWND display);

    HWND scope = NULL;
    UINT flags = 0;
    UINT initialFlags = 0;
    COLORREF colors[11] = {};
    // Every trace, sorted by position and renumbered 0, 1, ...: as many as the display has.
    std::vector<SCOPE_Trace> traces;
    SCOPE_Trace preview = {};
    // The Signals page's trace (an index of `traces`), made active on OK.
    int currentTrace = 0;
};
