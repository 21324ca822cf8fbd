#pragma once
// The progress bar "TESSEL_ProgressBar32": a bar in the active-caption colour with a centred
// text (by default the position and "%"), drawn inverted over the filled part.
//
// It answers the platform progress bar's messages for range, position and step (PBM_SETRANGE,
// PBM_SETPOS, PBM_DELTAPOS, PBM_SETSTEP, PBM_STEPIT), but three numbers above WM_USER are its
// own, below.
#include <windows.h>

extern const char TDM_PROGRESSBAR_CLASS[];   // "TESSEL_ProgressBar32"

enum : UINT {
    // lParam: the text template (at most 255 characters are kept); %0 is the position, %1 the
    // maximum, %% a "%". Returns 1; a NULL template changes nothing and returns 0.
    TDM_PBM_SETTEXTFORMAT = WM_USER + 6,
    // wParam minimum, lParam maximum, 32 bits each. Returns the old range as PBM_SETRANGE does.
    TDM_PBM_SETRANGE32 = WM_USER + 7,
    // wParam nonzero: returns the minimum, zero: the maximum; lParam, when not NULL, points to
    // two ints that receive the minimum and the maximum.
    TDM_PBM_GETRANGE = WM_USER + 8,
};

// Registers the class in the module unless the module has it already; always TRUE.
BOOL TDM_RegisterProgressBarClass(HINSTANCE module);
BOOL TDM_UnregisterProgressBarClass(HINSTANCE module);   // releases nothing; TRUE
