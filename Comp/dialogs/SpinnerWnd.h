#pragma once
// The spinner windows "TSSpinner32" (vertical: arrow 1 up in the upper half, arrow 2 down in
// the lower half) and "TSSpinnerHoriz32" (horizontal: arrow 2 left, arrow 1 right). A spinner
// holds no value: it tells its parent of every press and auto-repeat step with
// WM_COMMAND(MAKEWPARAM(id, code), window), code 1 or 2 for the arrow, 11 or 12 with Shift down.
#include <windows.h>

extern const char TDM_SPINNER_CLASS[];        // "TSSpinner32"
extern const char TDM_SPINNER_HORIZ_CLASS[];  // "TSSpinnerHoriz32"

enum {
    TDM_SPIN_ARROW1 = 1,
    TDM_SPIN_ARROW2 = 2,
    TDM_SPIN_SHIFT = 10,   // added to the arrow's code while Shift is down
};

// Each takes a spinner window; given any other window they do nothing and answer 0.
int TDM_SpinnerSetRepeatRate(HWND spinner, int ms);   // the old period
int TDM_SpinnerGetRepeatRate(HWND spinner);
void TDM_SpinnerSetDefaultSize(HWND spinner);
void TDM_SpinnerPressArrow(HWND spinner, int part);
void TDM_SpinnerReleaseArrow(HWND spinner);
// A vertical spinner moves to the right of the buddy, as high as it; the result of the move,
// 0 when the buddy has no parent. A horizontal spinner stays where it is.
BOOL TDM_SpinnerAttachBuddy(HWND spinner, HWND buddy);

// Registers both classes in the module; a class another module registered first stays.
void TDM_RegisterSpinnerClasses(HINSTANCE module);
