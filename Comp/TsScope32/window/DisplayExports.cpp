// Exports of the display object: mode and object replacement, flags, colours, fonts and the
// Y-axis width.
#include "display/DisplayModes.h"
#include "drawing/FlagOps.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

// Zero selects continuous mode and any other value sweep, so 7 is stored as SCOPE_MODE_SWEEP. A
// call that returns TRUE leaves the display without the zoom-area flag, whether or not the mode
// changed.
BOOL WINAPI SCOPE_ChangeMode(HWND scope, int mode)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        // Comes before the mode comparison, so asking for the mode already in use still resets the
        // counters.
        e.Display()->ResetAcqCounters();
        CScopeDisplay* display = e.Display();   // the host may have replaced it when told of the clear
        if (!display)
            return FALSE;
        const int newMode = mode ? SCOPE_MODE_SWEEP : SCOPE_MODE_CONTINUOUS;
        const UINT flags = display->GetFlags() & ~SCOPE_FLAG_ZOOM_AREA;
        // With the mode unchanged the object stays, and flags are applied again only if the
        // zoom-area bit was set.
        if (newMode == display->GetMode()) {
            if (flags != display->GetFlags())
                display->ApplyFlags(flags);
            return TRUE;
        }
        // The new object starts from the full old flags. The set without the zoom area goes
        // through ApplyFlags once the object is installed and laid out.
        CScopeDisplay* replacement = CreateDisplay(display, newMode, display->GetFlags());
        if (!replacement)
            return FALSE;
        e.Holder()->Replace(replacement);
        replacement->RecalcLayout();
        replacement->ApplyFlags(flags);
        // The display is fetched again because the calls above may have led the host to replace
        // it. Whatever the holder has now is redrawn, and nothing is if it has none.
        if (CScopeDisplay* current = e.Display())
            current->Redraw();
        return TRUE;
    });
}

int WINAPI SCOPE_GetMode(HWND scope)
{
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return e.Display()->GetMode(); });
}

// Returns the flags as they were before the call, even when the change of class could not be
// carried out.
UINT WINAPI SCOPE_SetFlags(HWND scope, UINT op, UINT bits)
{
    return ScopeCall(scope, 0u, [&](CScopeEntry& e) {
        CScopeDisplay* display = e.Display();
        const UINT old = display->GetFlags();
        // One computed value serves both the choice of class and the final ApplyFlags, so the two
        // cannot disagree.
        const UINT flags = ApplyFlagOp(old, op, bits, false);
        // Only a change of class replaces the object: a variant bit that the mode does not use
        // is just stored.
        if (DisplayClassFor(display->GetMode(), flags) != display->Class()) {
            // If no replacement can be made, the old object stays and still receives the new flags
            // below.
            if (CScopeDisplay* replacement = CreateDisplay(display, display->GetMode(), flags)) {
                e.Holder()->Replace(replacement);
                float xMin = 0.0f, xMax = 0.0f;
                display->GetDisplayLimits(&xMin, &xMax);
                replacement->SetDisplayLimits(xMin, xMax);
                replacement->Clear();
            }
        }
        // Read from the holder again, since Replace may just have put another object there.
        if (CScopeDisplay* current = e.Display())
            current->ApplyFlags(flags);
        return old;
    });
}

UINT WINAPI SCOPE_GetFlags(HWND scope)
{
    return ScopeCall(scope, 0u, [&](CScopeEntry& e) { return e.Display()->GetFlags(); });
}

// Reads, combines and writes back in one step. The visible flags pass false as the last argument
// of ApplyFlagOp, these pass true, and no change here replaces the display object.
UINT WINAPI SCOPE_SetNonVisibleFlags(HWND scope, UINT op, UINT bits)
{
    return ScopeCall(scope, 0u, [&](CScopeEntry& e) {
        CScopeDisplay* display = e.Display();
        return display->SetNonVisibleFlags(ApplyFlagOp(display->GetNonVisibleFlags(), op, bits, true));
    });
}

UINT WINAPI SCOPE_GetNonVisibleFlags(HWND scope)
{
    return ScopeCall(scope, 0u, [&](CScopeEntry& e) { return e.Display()->GetNonVisibleFlags(); });
}

// TRUE clears the component bits and FALSE sets them all. The bits go straight to ApplyFlags,
// without the class comparison that SCOPE_SetFlags makes. The result is that of the notification,
// or 0 if the display is gone by then.
LRESULT WINAPI SCOPE_ShowAllComponents(HWND scope, BOOL standard)
{
    return ScopeCall(scope, (LRESULT)0, [&](CScopeEntry& e) {
        CScopeDisplay* display = e.Display();
        const UINT flags = display->GetFlags();
        display->ApplyFlags(standard ? (flags & ~SCOPE_FLAGS_COMPONENTS) : (flags | SCOPE_FLAGS_COMPONENTS));
        // ApplyFlags may end with another display in the holder or with none, so the earlier
        // pointer is not used again.
        display = e.Display();
        if (!display)
            return (LRESULT)0;
        // Just a width at or below the minimum is given back with -1. With a minimum of 40, a
        // width of 40 is reset and one of 41 is kept.
        if (standard && display->GetYAxisWidth() <= display->GetMinYAxisWidth())
            display->SetYAxisWidth(-1);
        display = e.Display();
        return display ? display->Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)scope) : (LRESULT)0;
    });
}

BOOL WINAPI SCOPE_IsAutoZeroAllowed(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->IsAutoZeroAllowed(); });
}

BOOL WINAPI SCOPE_SetColor(HWND scope, UINT index, COLORREF color)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->SetColor(index, color); });
}

COLORREF WINAPI SCOPE_GetColor(HWND scope, UINT index)
{
    return ScopeCall(scope, (COLORREF)0, [&](CScopeEntry& e) { return e.Display()->GetColor(index); });
}

// A NULL font is passed on as it is; SCOPE_ResetToDefaults relies on that to put the default font
// back.
BOOL WINAPI SCOPE_SetFont(HWND scope, const LOGFONTA* font, BOOL redraw)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->SetFont(font, redraw); });
}

BOOL WINAPI SCOPE_GetFont(HWND scope, LOGFONTA* font)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        if (!font)
            return FALSE;
        *font = e.Display()->GetLogFont();
        return TRUE;
    });
}

// TRUE means that the width was handed to the display, not that it was taken unchanged. The reset
// to defaults passes -1 here.
BOOL WINAPI SCOPE_SetYAxisWidth(HWND scope, int width)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        e.Display()->SetYAxisWidth(width);
        return TRUE;
    });
}

int WINAPI SCOPE_GetYAxisWidth(HWND scope)
{
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return e.Display()->GetYAxisWidth(); });
}

int WINAPI SCOPE_GetPropTab(HWND scope)
{
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return e.Display()->GetPropTab(); });
}

BOOL WINAPI SCOPE_SetPropTab(HWND scope, int tab)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        e.Display()->SetPropTab(tab);
        return TRUE;
    });
}

BOOL WINAPI SCOPE_EnableDragCursor(HWND scope, BOOL on)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        e.Display()->EnableDragCursor(on);
        return TRUE;
    });
}
