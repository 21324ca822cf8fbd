// Exports of the measurement cursors. Each one that takes a cursor index or a range of records
// refuses, with FALSE and nothing changed, one that names no cursor.
#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

namespace {

// The body runs on the display for a cursor index that names a cursor.
template <class Body>
BOOL OnCursor(HWND scope, int cursor, Body body)
{
    // The index is tested first, so with a bad one the body never runs and the window isn't
    // consulted.
    return CScopeCursorSet::IsIndex(cursor) && Always(scope, body);
}

}  // namespace

BOOL WINAPI SCOPE_SetScopeCursor(HWND scope, int ignored, int position, int cursor)
{
    // The ignored argument is still handed on to the display; this export makes no use of it
    // itself.
    return OnCursor(scope, cursor, [&](CScopeDisplay& d) { d.SetScopeCursor(ignored, position, cursor); });
}

BOOL WINAPI SCOPE_SetCursorFlags(HWND scope, UINT mask)
{
    // A mask carries no single index to check, so it goes to the display as given, as do the show
    // and lock masks below.
    return Always(scope, [&](CScopeDisplay& d) { d.SetEnabledCursors(mask); });
}

BOOL WINAPI SCOPE_SetCursorProperties(HWND scope, const SCOPE_Cursor* cursors, int first, int count)
{
    // The range of records is judged by the display, whose answer is returned. Always would not do
    // here: its bodies return nothing and so can't pass a refusal on.
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->SetCursorRecords(cursors, first, count); });
}

BOOL WINAPI SCOPE_GetCursorProperties(HWND scope, SCOPE_Cursor* cursors, int first, int count)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return e.Display()->Cursors().CopyOut(cursors, first, count); });
}

BOOL WINAPI SCOPE_SetActiveCursor(HWND scope, int cursor)
{
    return OnCursor(scope, cursor, [&](CScopeDisplay& d) { d.SetActiveCursor(cursor); });
}

int WINAPI SCOPE_GetActiveCursor(HWND scope)
{
    // The second argument is the answer when there is no display to ask, here 0.
    return ScopeCall(scope, 0, [&](CScopeEntry& e) { return e.Display()->Cursors().GetSelected(); });
}

BOOL WINAPI SCOPE_SetCursorsShowState(HWND scope, UINT mask)
{
    // Visibility is changed through the display and not directly in the cursor set, although the
    // getter reads the set. Keep to the display's methods for it.
    return Always(scope, [&](CScopeDisplay& d) { d.SetCursorShowMask(mask); });
}

UINT WINAPI SCOPE_GetCursorsShowState(HWND scope)
{
    return ScopeCall(scope, 0u, [&](CScopeEntry& e) { return e.Display()->Cursors().GetVisibleMask(); });
}

BOOL WINAPI SCOPE_SetCursorsLockedState(HWND scope, UINT mask)
{
    // Lock state, by contrast, is written straight to the cursor set, both here for all cursors by
    // mask and in SCOPE_CursorLockToPartner for one.
    return Always(scope, [&](CScopeDisplay& d) { d.Cursors().SetLockMask(mask); });
}

UINT WINAPI SCOPE_GetCursorsLockedState(HWND scope)
{
    return ScopeCall(scope, 0u, [&](CScopeEntry& e) { return e.Display()->Cursors().GetLockMask(); });
}

BOOL WINAPI SCOPE_CursorLockToPartner(HWND scope, int cursor, BOOL lock)
{
    return OnCursor(scope, cursor, [&](CScopeDisplay& d) { d.Cursors().Lock(cursor, lock); });
}

BOOL WINAPI SCOPE_SetCursorVisibleFlag(HWND scope, int cursor, BOOL visible)
{
    return OnCursor(scope, cursor, [&](CScopeDisplay& d) { d.SetCursorVisible(cursor, visible); });
}

BOOL WINAPI SCOPE_ToggleAllCursorsVisible(HWND scope, BOOL visible)
{
    return Always(scope, [&](CScopeDisplay& d) { d.SetAllCursorsVisible(visible); });
}
