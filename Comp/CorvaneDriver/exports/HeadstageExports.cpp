// Exports of a channel's headstages, its amplifier mode and its automatic mode switching.
#include "ExportCall.h"
#include "TscApi.h"

/* ---- Headstages (the set of the channel, whatever its mode) --------------------------------- */

BOOL WINAPI TSC_IsHeadstagePresent(TSC_HANDLE h, BOOL* pbPresent, UINT uChannel, BOOL bAux,
                                   int* pnError)
{
    // TSC_Call takes the handle, the error field and the member to run; the arguments after those
    // follow the order of that member's parameters, so a reordering in CAmplifierHandle has to be
    // repeated here. BOOL arguments go through TSC_BoolOut or TSC_BoolIn, while UINT and double
    // arguments are passed unwrapped.
    return TSC_Call(h, pnError, &CAmplifierHandle::IsHeadstagePresent,
                    TSC_BoolOut(pbPresent), uChannel, TSC_BoolIn(bAux));
}

BOOL WINAPI TSC_GetHeadstageType(TSC_HANDLE h, UINT* puType, UINT uChannel, BOOL bAux, int* pnError)
{
    // The result is a UINT, so puType goes through as it is and only bAux needs a wrapper.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetHeadstageType,
                    puType, uChannel, TSC_BoolIn(bAux));
}

BOOL WINAPI TSC_GetRf(TSC_HANDLE h, double* pdRf, UINT uChannel, BOOL bAux, int* pnError)
{
    // bAux is handed on, so Rf is read for one headstage input, unlike Ci below, which is asked
    // for by channel alone.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetRf, pdRf, uChannel, TSC_BoolIn(bAux));
}

BOOL WINAPI TSC_GetCi(TSC_HANDLE h, double* pdCi, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetCi, pdCi, uChannel);
}

// Both values and the enable flag are set in one call, so a caller who wants to change just one of
// them has to supply the other two again, for instance from TSC_GetCustomHeadstageValues.
BOOL WINAPI TSC_SetCustomHeadstageValues(TSC_HANDLE h, double dRf, double dCi, BOOL bEnable,
                                         UINT uChannel, int* pnError)
{
    // dRf and dCi are both double: swapping them here would still compile.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetCustomHeadstageValues,
                    dRf, dCi, TSC_BoolIn(bEnable), uChannel);
}

BOOL WINAPI TSC_GetCustomHeadstageValues(TSC_HANDLE h, double* pdRf, double* pdCi, BOOL* pbEnable,
                                         UINT uChannel, int* pnError)
{
    // Same order as the setter, Rf before Ci, so that values read here can be handed back
    // unchanged.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetCustomHeadstageValues,
                    pdRf, pdCi, TSC_BoolOut(pbEnable), uChannel);
}

BOOL WINAPI TSC_CalibrateHeadstageProperties(TSC_HANDLE h, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::CalibrateHeadstageProperties, uChannel);
}

/* ---- Mode ----------------------------------------------------------------------------------- */

BOOL WINAPI TSC_SetMode(TSC_HANDLE h, UINT uChannel, UINT uMode, int* pnError)
{
    // Both arguments are UINT, so a swap would compile: a request for channel 1, mode 0 would then
    // arrive as channel 0, mode 1, which is also a valid pair.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetMode, uChannel, uMode);
}

BOOL WINAPI TSC_GetMode(TSC_HANDLE h, UINT uChannel, UINT* puMode, int* pnError)
{
    // The result pointer follows the channel here, whereas the other getters in this file put it
    // first.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetMode, uChannel, puMode);
}

/* ---- Automatic mode switching (per channel, in every mode) ---------------------------------- */

BOOL WINAPI TSC_SetAutoEnable(TSC_HANDLE h, BOOL bEnable, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoEnable, TSC_BoolIn(bEnable), uChannel);
}

BOOL WINAPI TSC_GetAutoEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoEnable, TSC_BoolOut(pbEnable), uChannel);
}

BOOL WINAPI TSC_SetAutoPolarity(TSC_HANDLE h, UINT uValue, UINT uChannel, int* pnError)
{
    // The value comes before the channel, the reverse of SetMode above. Both are UINT, so the
    // compiler cannot catch a mix-up.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoPolarity, uValue, uChannel);
}

BOOL WINAPI TSC_GetAutoPolarity(TSC_HANDLE h, UINT* puValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoPolarity, puValue, uChannel);
}

BOOL WINAPI TSC_SetAutoSource(TSC_HANDLE h, UINT uValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoSource, uValue, uChannel);
}

BOOL WINAPI TSC_GetAutoSource(TSC_HANDLE h, UINT* puValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoSource, puValue, uChannel);
}

BOOL WINAPI TSC_SetAutoThreshold(TSC_HANDLE h, double dValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoThreshold, dValue, uChannel);
}

BOOL WINAPI TSC_GetAutoThreshold(TSC_HANDLE h, double* pdValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoThreshold, pdValue, uChannel);
}

BOOL WINAPI TSC_GetAutoThresholdRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, int* pnError)
{
    // One record returns the physical limits together with their device codes, so no second call
    // is needed for the codes.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoThresholdRange, pRange, uChannel);
}

BOOL WINAPI TSC_SetAutoICReturn(TSC_HANDLE h, UINT uValue, UINT uChannel, int* pnError)
{
    // The value is a UINT, as for polarity and source, while the threshold and the two delays are
    // double.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoICReturn, uValue, uChannel);
}

BOOL WINAPI TSC_GetAutoICReturn(TSC_HANDLE h, UINT* puValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoICReturn, puValue, uChannel);
}

BOOL WINAPI TSC_SetAutoICDelay(TSC_HANDLE h, double dValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoICDelay, dValue, uChannel);
}

BOOL WINAPI TSC_GetAutoICDelay(TSC_HANDLE h, double* pdValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoICDelay, pdValue, uChannel);
}

BOOL WINAPI TSC_GetAutoICDelayRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, int* pnError)
{
    // The IC and VC delays each have their own range call, so limits read for one should not be
    // applied to the other.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoICDelayRange, pRange, uChannel);
}

BOOL WINAPI TSC_SetAutoVCDelay(TSC_HANDLE h, double dValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoVCDelay, dValue, uChannel);
}

BOOL WINAPI TSC_GetAutoVCDelay(TSC_HANDLE h, double* pdValue, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoVCDelay, pdValue, uChannel);
}

BOOL WINAPI TSC_GetAutoVCDelayRange(TSC_HANDLE h, TSC_Range* pRange, UINT uChannel, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoVCDelayRange, pRange, uChannel);
}
