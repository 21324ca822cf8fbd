#pragma once
// WM_COMMAND of a display window: its child controls and its context menu.
#include <windows.h>

void ScopeDispatchCommand(HWND window, UINT id, UINT code);
