#pragma once
// The "Set Threshold" and "Set Pretrigger Length" dialogs of a display window; FALSE when the
// dialog was refused or cancelled.
#include <windows.h>

BOOL RunThresholdDialog(HWND scope);
BOOL RunPretriggerDialog(HWND scope);
