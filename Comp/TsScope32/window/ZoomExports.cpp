// Exports of the traces' Y zoom, full scale and autoscale, and the "#" menu.
#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

namespace {

// The operation on a trace of the display; FALSE for an index that names no trace.
template <class Operation>
BOOL OnTrace(HWND scope, int trace, Operation operation)
{
    // Only an index that names a pane reaches the operation: with two panes, 0 and 1 pass, while
    // -1 and 2 give FALSE without touching the display.
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        CScopeDisplay* display = e.Display();
        if (trace < 0 || (UINT)trace >= display->Panes().GetCount())
            return FALSE;
        return operation(*display);
    });
}

}  // namespace

BOOL WINAPI SCOPE_TraceAdjustZoom(HWND scope, int trace, float factor)
{
    return OnTrace(scope, trace, [&](CScopeDisplay& d) { return d.TraceAdjustZoom(trace, factor); });
}

BOOL WINAPI SCOPE_InvertTrace(HWND scope, int trace)
{
    // Inversion is a zoom by -1, so it shares the range check and the display method with
    // SCOPE_TraceAdjustZoom.
    return OnTrace(scope, trace, [&](CScopeDisplay& d) { return d.TraceAdjustZoom(trace, -1.0f); });
}

BOOL WINAPI SCOPE_FullScaleTrace(HWND scope, int trace)
{
    return OnTrace(scope, trace, [&](CScopeDisplay& d) { return d.FullScaleTrace(trace); });
}

BOOL WINAPI SCOPE_FullScaleMultipleTraces(HWND scope, int first)
{
    // This goes round OnTrace, so first reaches the display unchecked, even when it is negative or
    // past the last pane.
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->FullScaleMultipleTraces(first); });
}

BOOL WINAPI SCOPE_AutoscaleTrace(HWND scope, int trace)
{
    return OnTrace(scope, trace, [&](CScopeDisplay& d) { return d.AutoscaleTrace(trace); });
}

BOOL WINAPI SCOPE_AutoscaleMultipleTraces(HWND scope, int first)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->AutoscaleMultipleTraces(first); });
}

BOOL WINAPI SCOPE_ChooseActiveTrace(HWND scope)
{
    // The lambda returns nothing, so the BOOL comes from Always and carries no outcome of the
    // choice.
    return Always(scope, [](CScopeDisplay& d) { d.ChooseActiveTrace(); });
}
