#pragma once
// Which clamp side of a property record a mode uses: the current-clamp side for modes 0-3 and
// the pseudo-modes 6 and 7, the voltage-clamp side for DSEVC and TEVC.
#include <windows.h>

// Side 0 or 1 for modes 0 to 7; side 0 and false for any other mode.
bool TSC_ModeToClampSide(UINT mode, UINT* side);

// One representative mode per side: ICLAMP for side 0, DSEVC for side 1; DSEVC and false for
// any other side.
bool TSC_ClampSideToMode(UINT side, UINT* mode);

bool TSC_IsVoltageClampMode(UINT mode);
bool TSC_IsCurrentClampMode(UINT mode);
