// Keeping and restoring a subclassed control's window procedure.
#include "ControlSubclass.h"

#include "DlgLibrary.h"

// The property is set before the procedure is installed, because the new procedure looks it up
// from its first message on and answers 0 without it.
BOOL TDM_SubclassControl(HWND window, WNDPROC procedure)
{
    WNDPROC current = (WNDPROC)GetWindowLongPtrA(window, GWLP_WNDPROC);
    if (!TDM_SetWindowProp(window, TDM_OLD_WNDPROC_PROP, (HANDLE)current))
        return FALSE;
    SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)procedure);
    return TRUE;
}

WNDPROC TDM_GetOldWndProc(HWND window)
{
    return (WNDPROC)TDM_GetWindowProp(window, TDM_OLD_WNDPROC_PROP);
}

void TDM_RestoreOldWndProc(HWND window)
{
    WNDPROC previous = TDM_GetOldWndProc(window);
    if (previous != NULL)
        SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)previous);
    TDM_RemoveWindowProp(window, TDM_OLD_WNDPROC_PROP);
}

bool TDM_HandleSubclassMessage(HWND window, UINT message, WPARAM wParam, HWND charTarget,
                               int itemId, LRESULT* result)
{
    *result = 0;
    // With nothing kept there is no procedure to pass the message to, so the caller is told that
    // it is done.
    if (TDM_GetOldWndProc(window) == NULL)
        return true;
    switch (message) {
    case WM_DESTROY:
        // The control frees its own state at WM_NCDESTROY, which its procedure still gets.
        TDM_RestoreOldWndProc(window);
        return true;
    case WM_CHAR:
        // The character travels in wParam and the item ID in lParam. An answer of 0 means refused:
        // true is returned and the character goes no further.
        return SendMessageA(charTarget, WM_TDM_ISCHARALLOWED, wParam, itemId) == 0;
    }
    return false;
}
