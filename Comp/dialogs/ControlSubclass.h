#pragma once
// Standard controls whose window procedure the library replaces: the edit fields, and the edit
// part of combo boxes. The previous procedure is kept in the window property "TDM_OldWndProc";
// the replacing procedure puts it back when the window is destroyed.
#include <windows.h>

#include "DialogMessages.h"   // WM_TDM_ISCHARALLOWED, WM_TDM_GETDLGCODE

// Keeps the window's procedure in the property and, when that worked, installs `procedure`.
// FALSE when the property could not be set: the window keeps its own procedure.
BOOL TDM_SubclassControl(HWND window, WNDPROC procedure);
// The procedure before subclassing; NULL when the window has none kept.
WNDPROC TDM_GetOldWndProc(HWND window);
// Puts the kept procedure back and removes the property.
void TDM_RestoreOldWndProc(HWND window);

// The common part of the replacing procedures: at WM_DESTROY the old procedure is put back and
// the message answered 0 without passing it on; without a kept procedure every message is
// answered 0; a character that `charTarget` refuses (WM_TDM_ISCHARALLOWED with the item ID) is
// dropped. Returns true with *result when the message has been handled.
bool TDM_HandleSubclassMessage(HWND window, UINT message, WPARAM wParam, HWND charTarget,
                               int itemId, LRESULT* result);
