// Exports of the properties record: read, apply, copy between displays and put back to defaults.
#include <algorithm>
#include <new>

#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeProperties.h"
#include "window/ScopeWindow.h"

namespace {

const COLORREF DEFAULT_TRACE_COLOR = 0xFF0000;
// The order in which the defaults go back: text before the axis colours, separators late.
const UINT DEFAULT_COLOR_ORDER[SCOPE_COLOR_COUNT] = {0, 1, 5, 2, 3, 6, 7, 8, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

void FillProperties(const CScopeDisplay& display, SCOPE_Properties* props, SCOPE_Trace* traces, UINT maxTraces)
{
    ZeroMemory(props, sizeof(*props));
    if (traces)
        ZeroMemory(traces, (SIZE_T)maxTraces * sizeof(*traces));
    props->mode = display.GetMode();
    props->flags = display.GetFlags();
    props->eraseStrategy = display.GetEraseStrategy();
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        props->colors[i] = display.GetColor(i);
    props->yAxisWidth = display.GetYAxisWidth();
    props->font = display.GetLogFont();
    display.GetDisplayLimits(&props->xMin, &props->xMax);
    // One time base is reported, as hosts have always read it.
    props->timebaseCount = 1;
    props->timebases[0] = display.GetTimebase(0);
    if (traces) {
        const UINT n = std::min(maxTraces, display.Panes().GetCount());
        props->traceCount = n;
        display.Panes().GetTraces(0, traces, n);
    }
    props->cursorLockMask = display.Cursors().GetLockMask();
    props->cursorShowMask = display.Cursors().GetVisibleMask();
}

}  // namespace

BOOL CheckScopeHandle(HWND scope, int* error)
{
    CScopeWindow* holder = CScopeWindow::FromHandle(scope);
    if (holder && holder->Current())
        return TRUE;
    if (error)
        *error = SCOPE_ERROR_BAD_HANDLE;
    return FALSE;
}

BOOL GetAllTraces(HWND scope, std::vector<SCOPE_Trace>* traces)
{
    try {
        traces->assign((size_t)SCOPE_GetNumTraces(scope), SCOPE_Trace());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return traces->empty() || SCOPE_GetTraces(scope, traces->data(), 0, (UINT)traces->size());
}

BOOL GetAllProperties(HWND scope, SCOPE_Properties* props, std::vector<SCOPE_Trace>* traces, int* error)
{
    if (!GetAllTraces(scope, traces)) {
        if (error)
            *error = SCOPE_ERROR_OUT_OF_MEMORY;
        return FALSE;
    }
    return SCOPE_GetProperties(scope, props, traces->empty() ? NULL : traces->data(), (UINT)traces->size(), error);
}

void SetDisplayEraseStrategy(HWND scope, int strategy)
{
    ScopeCall(scope, 0, [&](CScopeEntry& e) {
        e.Display()->SetEraseStrategy(strategy);
        return 0;
    });
}

void SetDisplayCursorMasks(HWND scope, UINT lockMask, UINT showMask)
{
    ScopeCall(scope, 0, [&](CScopeEntry& e) {
        CScopeCursorSet& cursors = e.Display()->Cursors();
        cursors.SetLockMask(lockMask);
        cursors.SetVisibleMask(showMask);
        return 0;
    });
}

BOOL WINAPI SCOPE_GetProperties(HWND scope, SCOPE_Properties* props, SCOPE_Trace* traces, UINT maxTraces, int* error)
{
    if (!CheckScopeHandle(scope, error))
        return FALSE;
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        if (!props)
            return FALSE;
        FillProperties(*e.Display(), props, traces, maxTraces);
        return TRUE;
    });
}

BOOL WINAPI SCOPE_SetProperties(HWND scope, const SCOPE_Properties* props, const SCOPE_Trace* traces, int* error)
{
    if (!CheckScopeHandle(scope, error))
        return FALSE;
    // Each step goes through its export: a mode or flag change replaces the display object.
    return ScopeCall(scope, FALSE, [&](CScopeEntry&) {
        if (!props)
            return FALSE;
        SCOPE_ChangeMode(scope, props->mode);
        SCOPE_SetFlags(scope, SCOPE_OP_SET, props->flags);
        SetDisplayEraseStrategy(scope, props->eraseStrategy);
        for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
            SCOPE_SetColor(scope, i, props->colors[i]);
        SCOPE_SetFont(scope, &props->font, FALSE);
        // A count beyond the int range is refused with the records.
        if (traces)
            SCOPE_SetTraces(scope, traces, (int)props->traceCount);
        SCOPE_SetYAxisWidth(scope, props->yAxisWidth);
        // A set of time bases the display cannot use is refused; the old one stays.
        SCOPE_SetTimebases(scope, props->timebases, (int)props->timebaseCount);
        SCOPE_SetDisplayLimits(scope, props->xMin, props->xMax, NULL);
        SetDisplayCursorMasks(scope, props->cursorLockMask, props->cursorShowMask);
        return TRUE;
    });
}

BOOL WINAPI SCOPE_CloneProperties(HWND destination, HWND source, int* error)
{
    if (!CheckScopeHandle(source, error) || !CheckScopeHandle(destination, error))
        return FALSE;
    return ScopeCall(source, FALSE, [&](CScopeEntry&) {
        SCOPE_Properties props;
        std::vector<SCOPE_Trace> traces;
        if (!GetAllProperties(source, &props, &traces, error))
            return FALSE;
        // The record reports one time base; a copy takes all of them, so that a sweep of two
        // time bases stays the same sweep.
        const int timebases = SCOPE_GetNumTimebases(source);
        if (timebases >= 1 && timebases <= SCOPE_MAX_TIMEBASES &&
            SCOPE_GetTimebases(source, props.timebases, 0, (UINT)timebases))
            props.timebaseCount = (UINT)timebases;
        // A source without traces leaves the destination without traces.
        SCOPE_Trace none = {};
        SCOPE_SetProperties(destination, &props, traces.empty() ? &none : traces.data(), error);
        return TRUE;
    });
}

BOOL WINAPI SCOPE_ResetToDefaults(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry&) {
        SCOPE_SetFlags(scope, SCOPE_OP_SET, 0);
        for (UINT i : DEFAULT_COLOR_ORDER)
            SCOPE_SetColor(scope, i, CScopeDisplay::DefaultColor(i));
        SCOPE_SetFont(scope, NULL, TRUE);
        SCOPE_SetYAxisWidth(scope, -1);
        SetDisplayEraseStrategy(scope, SCOPE_ERASE_RUN);
        // Every trace keeps its name, layout and scaling and gets the default look.
        std::vector<SCOPE_Trace> traces;
        if (GetAllTraces(scope, &traces) && !traces.empty()) {
            for (SCOPE_Trace& t : traces) {
                t.color = DEFAULT_TRACE_COLOR;
                t.lineWidth = 1;
                t.drawDots = 0;
                t.flags &= SCOPE_TRACE_KEEP_ON_MAXIMIZE;
                t.heightShare = 1.0f;
            }
            SCOPE_SetTraces(scope, traces.data(), (int)traces.size());
        }
        return SCOPE_FullScaleAllAxis(scope);
    });
}
