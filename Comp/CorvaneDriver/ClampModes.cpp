/*
 * Maps modes to clamp sides and back; both conversions write their output even when they return
 * false, so a mode of 8 yields the current-clamp side with false.
 */
#include "ClampModes.h"

#include "PropertyDefs.h"

bool TSC_ModeToClampSide(UINT mode, UINT* side)
{
    *side = TSC_IsVoltageClampMode(mode) ? TSC_SIDE_VOLTAGE_CLAMP : TSC_SIDE_CURRENT_CLAMP;
    return mode <= 7;
}

bool TSC_ClampSideToMode(UINT side, UINT* mode)
{
    *mode = side == TSC_SIDE_CURRENT_CLAMP ? TSC_MODE_ICLAMP : TSC_MODE_DSEVC;
    return side == TSC_SIDE_CURRENT_CLAMP || side == TSC_SIDE_VOLTAGE_CLAMP;
}

bool TSC_IsVoltageClampMode(UINT mode)
{
    return mode == TSC_MODE_DSEVC || mode == TSC_MODE_TEVC;
}

bool TSC_IsCurrentClampMode(UINT mode)
{
    return mode <= TSC_MODE_HVIC;
}
