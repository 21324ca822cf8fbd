#pragma once
// The window procedure that the edit fields put on their edit control: typed characters are
// approved by the dialog, the dialog answers WM_GETDLGCODE, and the Up and Down keys become step
// commands to the dialog.
#include <windows.h>

// WM_COMMAND notification codes sent by a subclassed edit to its parent.
enum {
    TDM_EN_ARROWRELEASED = 500,
    TDM_EN_ARROWUP = 501,
    TDM_EN_ARROWDOWN = 502,
    TDM_EN_SHIFTARROWUP = 503,
    TDM_EN_SHIFTARROWDOWN = 504,
};

// Step commands of all edits of the process together come at least this far apart.
const DWORD TDM_ARROW_KEY_GAP_MS = 20;

LRESULT CALLBACK TDM_EditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// TRUE for a character that is not printable (Backspace and other control characters always
// pass) or that occurs in the set.
BOOL TDM_IsCharInSet(char c, const char* set);

// The clock of the arrow-key gap (GetTickCount unless a test sets another); returns the previous
// one. NULL sets GetTickCount again.
typedef DWORD(WINAPI* TDM_TickSource)();
TDM_TickSource TDM_SetArrowKeyTickSource(TDM_TickSource source);
