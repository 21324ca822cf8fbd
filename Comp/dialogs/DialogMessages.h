#pragma once
// The private messages of a library dialog window (wParam and lParam as noted).
#include <windows.h>

// Posted to a page: lParam the control object to focus.
const UINT WM_TDM_FOCUSCONTROL = WM_APP + 0x64;
// Posted by the dialog to itself after initialisation: every control saves its baseline.
const UINT WM_TDM_SAVEBASELINE = WM_APP + 0x65;
// Posted by the dialog to itself: at most one pending update of the controls.
const UINT WM_TDM_UPDATECONTROLS = WM_APP + 0x66;
// Sent by a subclassed edit: wParam the character, lParam the item ID; 0 drops the character.
const UINT WM_TDM_ISCHARALLOWED = WM_APP + 0x67;
// Sent by a subclassed edit: lParam the item ID; the answer is the edit's WM_GETDLGCODE answer.
const UINT WM_TDM_GETDLGCODE = WM_APP + 0x68;
// Posted by buttons, check boxes and list boxes: wParam the control, lParam the event; the
// dialog applies at once when auto-apply is on.
const UINT WM_TDM_APPLYNOW = WM_APP + 0x69;
// Posted by number and combo-edit fields on a text change: wParam the control, lParam the
// event; the dialog applies after its auto-apply delay.
const UINT WM_TDM_APPLYLATER = WM_APP + 0x6A;
