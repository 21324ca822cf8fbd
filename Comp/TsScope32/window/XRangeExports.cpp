// Exports of the time bases and the X range.
#include <math.h>

#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

BOOL WINAPI SCOPE_SetTimebases(HWND scope, const SCOPE_Timebase* timebases, int count)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->SetTimebases(timebases, count); });
}

BOOL WINAPI SCOPE_GetTimebases(HWND scope, SCOPE_Timebase* timebases, UINT first, UINT count)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        const CScopeDisplay* display = e.Display();
        // The sum is made in 64 bits: first 4294967295 with count 2 would wrap to 1 in 32 bits and
        // pass. A NULL buffer is accepted only for a count of 0, which copies nothing.
        if ((ULONGLONG)first + count > (ULONGLONG)display->GetTimebaseCount() || (count > 0 && !timebases))
            return FALSE;
        for (UINT i = 0; i < count; ++i)
            timebases[i] = display->GetTimebase((int)(first + i));
        return TRUE;
    });
}

int WINAPI SCOPE_GetNumTimebases(HWND scope)
{
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return e.Display()->GetTimebaseCount(); });
}

BOOL WINAPI SCOPE_SetDisplayLimits(HWND scope, float xMin, float xMax, int* error)
{
    // ScopeCall reports a bad handle only through its fallback, so the error field is filled by a
    // lookup of its own beforehand. On success the field is not written, and the caller must set
    // it before the call if it wants to test it.
    CScopeWindow* holder = CScopeWindow::FromHandle(scope);
    if ((!holder || !holder->Current()) && error)
        *error = SCOPE_ERROR_BAD_HANDLE;
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        // NaN and infinities are turned away before they reach the display; the error field stays
        // untouched in this case.
        if (!isfinite(xMin) || !isfinite(xMax))
            return FALSE;
        CScopeDisplay* display = e.Display();
        const BOOL ok = display->SetDisplayLimits(xMin, xMax);
        // The host may have replaced the object when told of the new span.
        if ((display = e.Display()) == NULL)
            return ok;
        // Redraws after a refused range as well. From here on the object is the one in use now,
        // which may not be the one that was given the limits.
        display->Redraw();
        if (!ok && error)
            *error = display->GetLastError();
        return ok;
    });
}

BOOL WINAPI SCOPE_GetDisplayLimits(HWND scope, float* xMin, float* xMax)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        e.Display()->GetDisplayLimits(xMin, xMax);
        return TRUE;
    });
}

BOOL WINAPI SCOPE_XAxisAdjustZoom(HWND scope, float factor)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->XAxisAdjustZoom(factor); });
}

BOOL WINAPI SCOPE_FullScaleXAxis(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->FullScaleXAxis(); });
}

BOOL WINAPI SCOPE_SetXAxisUnits(HWND scope, const char* units)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        CScopeDisplay* display = e.Display();
        display->XAxis()->SetUnits(units);
        // New units change only the text at the X axis, so just that region is marked for drawing.
        display->InvalidateRegions(CScopeDisplay::REGION_XAXIS);
        return TRUE;
    });
}

char* WINAPI SCOPE_GetXAxisUnits(HWND scope, char* buffer, int size)
{
    return ScopeCall(scope, (char*)NULL, [&](CScopeEntry& e) {
        // lstrcpynA cuts the text to size - 1 characters and ends it with a zero: with size 4,
        // "msec" becomes "mse". Without room nothing is written and the buffer pointer comes back
        // as given; NULL is also the answer for a bad handle.
        if (buffer && size > 0)
            lstrcpynA(buffer, e.Display()->XAxis()->GetUnits(), size);
        return buffer;
    });
}

double WINAPI SCOPE_SequencesToMS(HWND scope, float sequences)
{
    return ScopeCall(scope, 0.0, [&](CScopeEntry& e) { return e.Display()->SequencesToMS(sequences); });
}

double WINAPI SCOPE_MStoSequences(HWND scope, float ms)
{
    return ScopeCall(scope, 0.0, [&](CScopeEntry& e) { return e.Display()->MStoSequences(ms); });
}
