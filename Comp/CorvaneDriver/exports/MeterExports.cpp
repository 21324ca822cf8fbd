// Exports of the four meters.
#include "ExportCall.h"
#include "TscApi.h"

BOOL WINAPI TSC_SetMeterSignal(TSC_HANDLE h, UINT uMeter, UINT uSignal, UINT uMode, int* pnError)
{
    // The meter comes first and the signal second, the reverse of the scaled outputs, where the
    // signal leads. All three are UINT, so copying the order from there would still compile.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetMeterSignal, uMeter, uSignal, uMode);
}

BOOL WINAPI TSC_GetMeterSignal(TSC_HANDLE h, UINT uMeter, UINT* puSignal, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetMeterSignal, uMeter, puSignal, uMode);
}

BOOL WINAPI TSC_AcquireMeterData(TSC_HANDLE h, TSC_MeterData* pData, int* pnError)
{
    // No meter number is passed: one call fills the record for the four meters together.
    return TSC_Call(h, pnError, &CAmplifierHandle::AcquireMeterData, pData);
}

BOOL WINAPI TSC_SetMeterAttenuatorEnable(TSC_HANDLE h, UINT uMeter, BOOL bEnable, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetMeterAttenuatorEnable,
                    uMeter, TSC_BoolIn(bEnable));
}

BOOL WINAPI TSC_GetMeterAttenuatorEnable(TSC_HANDLE h, UINT uMeter, BOOL* pbEnable, int* pnError)
{
    // The meter number precedes the result pointer, as in GetMeterSignal.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetMeterAttenuatorEnable,
                    uMeter, TSC_BoolOut(pbEnable));
}
