// Exports of the traces: the display's pane list, in display order.
#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

// A negative count is refused before the cast, which would turn -1 into 4294967295 records to
// read.
BOOL WINAPI SCOPE_SetTraces(HWND scope, const SCOPE_Trace* traces, int count)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        return count >= 0 && e.Display()->SetTraces(traces, (UINT)count);
    });
}

// A NULL record is refused here, before it is dereferenced; the index is passed on unchecked for
// the display to judge.
BOOL WINAPI SCOPE_UpdateTrace(HWND scope, UINT index, const SCOPE_Trace* trace)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return trace && e.Display()->UpdateTrace(index, *trace); });
}

// TRUE says only that the handle is a display window, not that a trace has moved.
BOOL WINAPI SCOPE_MoveTrace(HWND scope, UINT from, UINT to)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        e.Display()->MoveTrace(from, to);
        return TRUE;
    });
}

// Reads straight from the pane list, which takes the first index ahead of the buffer, unlike this
// export.
BOOL WINAPI SCOPE_GetTraces(HWND scope, SCOPE_Trace* traces, UINT first, UINT count)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->Panes().GetTraces(first, traces, count); });
}

// The answer 0 stands both for a display without traces and for a handle that is no display
// window.
int WINAPI SCOPE_GetNumTraces(HWND scope)
{
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return (int)e.Display()->Panes().GetCount(); });
}

int WINAPI SCOPE_GetNumVisibleTraces(HWND scope)
{
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return (int)e.Display()->Panes().GetVisibleCount(); });
}

BOOL WINAPI SCOPE_ShowTrace(HWND scope, UINT trace, BOOL show)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->ShowTrace(trace, show); });
}

namespace {

// Common path of the pane exports below. Commands that concern no single trace leave index at 0,
// and those without a switch leave on at FALSE; the display receives both values in any case.
BOOL RunPaneCommand(HWND scope, CScopeDisplay::PaneCommand command, UINT index = 0, BOOL on = FALSE)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->RunPaneCommand(command, index, on); });
}

}  // namespace

BOOL WINAPI SCOPE_ShowAllTrace(HWND scope)
{
    return RunPaneCommand(scope, CScopeDisplay::PaneCommand::ShowAll);
}

BOOL WINAPI SCOPE_TileTraces(HWND scope)
{
    return RunPaneCommand(scope, CScopeDisplay::PaneCommand::Tile);
}

BOOL WINAPI SCOPE_UnMaximizeTrace(HWND scope)
{
    return RunPaneCommand(scope, CScopeDisplay::PaneCommand::Unmaximize);
}

BOOL WINAPI SCOPE_ResizeAllTrace(HWND scope)
{
    return RunPaneCommand(scope, CScopeDisplay::PaneCommand::Equalize);
}

BOOL WINAPI SCOPE_MaximizeTrace(HWND scope, UINT trace)
{
    return RunPaneCommand(scope, CScopeDisplay::PaneCommand::Maximize, trace);
}

// The unnamed int is accepted from the caller but has no effect; only the switch reaches the
// display.
BOOL WINAPI SCOPE_ApplyToAll(HWND scope, int, BOOL on)
{
    return RunPaneCommand(scope, CScopeDisplay::PaneCommand::ApplyToAll, 0, on);
}

BOOL WINAPI SCOPE_IsApplyToAll(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->Panes().IsApplyToAll(); });
}

BOOL WINAPI SCOPE_SetActiveTrace(HWND scope, int trace, BOOL notify)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->SetActiveTrace(trace, notify); });
}

// A handle that is no display window gives 0 and not a negative number, so a caller unsure of its
// handle has to check it separately.
int WINAPI SCOPE_GetActiveTrace(HWND scope)
{
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return e.Display()->Panes().GetActive(); });
}
