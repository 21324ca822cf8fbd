/*
 * Turns a command identifier into a call of a scope export. Child controls are tried first, then
 * commands with a fixed identifier, then those that carry a trace or cursor index in the
 * identifier; what none of them claims goes to the display itself. The first stage to recognise an
 * identifier ends the search. The tables hold plain functions that receive the window handle, so a
 * new command usually needs just a new row.
 */
#include "window/ScopeCommands.h"

#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

namespace {

// Per-trace and per-cursor items: identifier = base + n, n = (identifier - 1024) mod 100.
const UINT ITEM_ORIGIN = 1024;
// Leaves room for the indices 0 to 99 behind each base.
const UINT ITEM_STEP = 100;

// Spinner codes: the first half (up, right), the second half, and the same with Shift.
bool IsZoomIn(UINT code) { return code == 1 || code == 11; }
bool IsZoomOut(UINT code) { return code == 2 || code == 12; }

// Matched by its exact identifier. The plain function pointer requires lambdas without captures.
struct FixedCommand {
    UINT id;
    void (*run)(HWND window);
};

// Searched before the item table, so a row here hides an item command with the same identifier.
// The blocks in use here, 1124, 1224, 1924 and 3024, are therefore not item bases.
const FixedCommand FIXED_COMMANDS[] = {
    {1125, [](HWND w) { SCOPE_SetFlags(w, SCOPE_OP_OR, SCOPE_FLAG_ZOOM_AREA); }},
    {1126, [](HWND w) { SCOPE_FullScaleAllAxis(w); }},
    {1127, [](HWND w) { SCOPE_PropertiesDialog(w, 0); }},
    {1128, [](HWND w) { SCOPE_PropertiesDialog(w, 2); }},
    {1129, [](HWND w) { SCOPE_PropertiesDialog(w, 3); }},
    {1130, [](HWND w) { SCOPE_ShowAllComponents(w, TRUE); }},
    {1131, [](HWND w) { SCOPE_ShowAllComponents(w, FALSE); }},
    {1135, [](HWND w) { SCOPE_UnMaximizeTrace(w); }},
    {1224, [](HWND w) { SCOPE_XAxisAdjustZoom(w, 2.0f); }},
    {1225, [](HWND w) { SCOPE_XAxisAdjustZoom(w, 0.5f); }},
    {1226, [](HWND w) { SCOPE_FullScaleXAxis(w); }},
    {1227, [](HWND w) { SCOPE_ToggleAllCursorsVisible(w, FALSE); }},
    {1228, [](HWND w) { SCOPE_ToggleAllCursorsVisible(w, TRUE); }},
    {1924, [](HWND w) { SCOPE_TileTraces(w); }},
    {3024, [](HWND w) { SCOPE_PropertiesDialog(w, 6); }},
};

struct ItemCommand {
    UINT base;
    bool cursor;   // n is a cursor index (else a trace index)
    void (*run)(HWND window, int n);
};

// Each base must be 1024 plus a multiple of 100; the dispatcher computes no other bases, so a row
// that breaks this is not reached.
const ItemCommand ITEM_COMMANDS[] = {
    {1324, false, [](HWND w, int n) { SCOPE_TraceAdjustZoom(w, n, 2.0f); }},
    {1424, false, [](HWND w, int n) { SCOPE_TraceAdjustZoom(w, n, 0.5f); }},
    {1524, false, [](HWND w, int n) { SCOPE_AutoscaleTrace(w, n); }},
    {1624, false, [](HWND w, int n) { SCOPE_FullScaleTrace(w, n); }},
    {1724, false, [](HWND w, int n) { SCOPE_ShowTrace(w, n, FALSE); }},
    {1824, false, [](HWND w, int n) { SCOPE_MaximizeTrace(w, n); }},
    {2024, false, [](HWND w, int n) { SCOPE_InvertTrace(w, n); }},
    {2124, false, [](HWND w, int n) { SCOPE_SetActiveTrace(w, n, FALSE); }},
    {2424, false, [](HWND w, int n) { SCOPE_ApplyToAll(w, n, !SCOPE_IsApplyToAll(w)); }},
    {3124, true, [](HWND w, int n) { SCOPE_CursorLockToPartner(w, n, TRUE); }},
    {3224, true, [](HWND w, int n) { SCOPE_CursorLockToPartner(w, n, FALSE); }},
    {3324, true, [](HWND w, int n) { SCOPE_SetCursorVisibleFlag(w, n, FALSE); }},
    {3424, true, [](HWND w, int n) { SCOPE_SetCursorVisibleFlag(w, n, TRUE); }},
};

// True means that the identifier belongs to a child control, even if its code caused no action, so
// the tables are not searched for it.
bool DispatchChild(HWND window, UINT id, UINT code)
{
    switch (id) {
    case CScopeDisplay::ID_YSPINNER:
    case CScopeDisplay::ID_XSPINNER: {
        // Gives the scope window the focus for every spinner code, including those that do not
        // zoom.
        SetFocus(window);
        // Codes 1 and 11 double the zoom, 2 and 12 halve it. Any other code leaves 0, which ends
        // the command without a zoom.
        const float factor = IsZoomIn(code) ? 2.0f : IsZoomOut(code) ? 0.5f : 0.0f;
        if (factor == 0.0f)
            return true;
        // The Y spinner acts on the active trace, the X spinner on the time axis.
        if (id == CScopeDisplay::ID_YSPINNER)
            SCOPE_TraceAdjustZoom(window, SCOPE_GetActiveTrace(window), factor);
        else
            SCOPE_XAxisAdjustZoom(window, factor);
        return true;
    }
    case CScopeDisplay::ID_CHOOSE_TRACE:
        // Other notifications of the button are consumed without effect.
        if (code == BN_CLICKED) {
            SetFocus(window);
            SCOPE_ChooseActiveTrace(window);
        }
        return true;
    }
    return false;
}

}  // namespace

void ScopeDispatchCommand(HWND window, UINT id, UINT code)
{
    if (DispatchChild(window, id, code))
        return;
    for (const FixedCommand& command : FIXED_COMMANDS) {
        if (command.id == id) {
            command.run(window);
            return;
        }
    }
    // The identifier is unsigned, so a smaller one would wrap around in the subtraction.
    if (id >= ITEM_ORIGIN) {
        // For 1527, (1527 - 1024) % 100 is 3 and the base is 1524, which autoscales trace 3.
        const int n = (int)((id - ITEM_ORIGIN) % ITEM_STEP);
        const UINT base = id - n;
        for (const ItemCommand& command : ITEM_COMMANDS) {
            if (command.base != base)
                continue;
            // An index beyond the cursors or the traces is no item of this display.
            const int limit = command.cursor ? SCOPE_CURSOR_COUNT : SCOPE_GetNumTraces(window);
            // An index out of range is dropped here and does not reach the display's own handler.
            if (n < limit)
                command.run(window, n);
            return;
        }
    }
    // Reached by identifiers below 1024 that are in no table and by unknown bases such as 2224.
    ScopeCall(window, 0, [&](CScopeEntry& entry) {
        entry.Display()->OnCommand(id);
        return 0;
    });
}
