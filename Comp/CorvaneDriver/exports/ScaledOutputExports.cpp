// Exports of the two scaled outputs.
#include "ExportCall.h"
#include "TscApi.h"

BOOL WINAPI TSC_SetScaledOutputSignal(TSC_HANDLE h, UINT uSignal, UINT uOutput, UINT uMode,
                                      int* pnError)
{
    // Three UINT arguments follow each other, so a wrong order compiles. Signal 1 on output 0 in
    // mode 2, passed with the first two swapped, would select signal 0 on output 1.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScaledOutputSignal, uSignal, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputSignal(TSC_HANDLE h, UINT* puSignal, UINT uOutput, UINT uMode,
                                      int* pnError)
{
    // The result takes the place the value has in the setter; output and mode keep their positions
    // throughout the scaled output calls.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputSignal, puSignal, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputSignalTable(TSC_HANDLE h, TSC_SignalInfo* pTable, UINT uOutput,
                                           UINT uMode, int* pnError)
{
    // No entry count is passed, unlike the gain and filter tables below, so the caller's array
    // must already be large enough for the signal table.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputSignalTable,
                    pTable, uOutput, uMode);
}

BOOL WINAPI TSC_SetScaledOutputGain(TSC_HANDLE h, double dGain, UINT uOutput, UINT uMode,
                                    int* pnError)
{
    // The gain is a double in front of two UINTs. Output and mode can still be swapped unnoticed.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScaledOutputGain, dGain, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputGain(TSC_HANDLE h, double* pdGain, UINT uOutput, UINT uMode,
                                    int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputGain, pdGain, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputGainTable(TSC_HANDLE h, double* pdTable, UINT* puEntries,
                                         UINT uOutput, UINT uMode, int* pnError)
{
    // pdTable may be NULL by the rule in TscApi.h, which turns the call into a query for the
    // count. It is therefore forwarded as it is, and a NULL check added here would break that
    // query.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputGainTable,
                    pdTable, puEntries, uOutput, uMode);
}

BOOL WINAPI TSC_SetScaledOutputLPFType(TSC_HANDLE h, UINT uType, UINT uOutput, UINT uMode,
                                       int* pnError)
{
    // The filter type is a number of its own, set apart from the cutoff in SetScaledOutputLPF, so
    // changing one does not pass the other.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScaledOutputLPFType, uType, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputLPFType(TSC_HANDLE h, UINT* puType, UINT uOutput, UINT uMode,
                                       int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputLPFType, puType, uOutput, uMode);
}

BOOL WINAPI TSC_SetScaledOutputLPF(TSC_HANDLE h, double dLPF, UINT uOutput, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScaledOutputLPF, dLPF, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputLPF(TSC_HANDLE h, double* pdLPF, UINT uOutput, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputLPF, pdLPF, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputLPFTable(TSC_HANDLE h, double* pdTable, UINT* puEntries,
                                        UINT uOutput, UINT uMode, int* pnError)
{
    // Same NULL query as for the gain table.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputLPFTable,
                    pdTable, puEntries, uOutput, uMode);
}

BOOL WINAPI TSC_SetScaledOutputHPF(TSC_HANDLE h, double dHPF, UINT uOutput, UINT uMode,
                                   int* pnError)
{
    // There is no type call for the high-pass filter, only this value and its table.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScaledOutputHPF, dHPF, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputHPF(TSC_HANDLE h, double* pdHPF, UINT uOutput, UINT uMode,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputHPF, pdHPF, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputHPFTable(TSC_HANDLE h, double* pdTable, UINT* puEntries,
                                        UINT uOutput, UINT uMode, int* pnError)
{
    // Count and entries follow the same two-step rule as the low-pass table.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputHPFTable,
                    pdTable, puEntries, uOutput, uMode);
}

BOOL WINAPI TSC_AutoScaledOutputZero(TSC_HANDLE h, UINT uOutput, UINT uMode, int* pnError)
{
    // Takes no level: the caller can read the one in force afterwards with
    // TSC_GetScaledOutputZeroLevel.
    return TSC_Call(h, pnError, &CAmplifierHandle::AutoScaledOutputZero, uOutput, uMode);
}

BOOL WINAPI TSC_SetScaledOutputZeroEnable(TSC_HANDLE h, BOOL bEnable, UINT uOutput, UINT uMode,
                                          int* pnError)
{
    // The enable flag and the level are set by separate calls, so this one carries no level.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScaledOutputZeroEnable,
                    TSC_BoolIn(bEnable), uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputZeroEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uOutput, UINT uMode,
                                          int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputZeroEnable,
                    TSC_BoolOut(pbEnable), uOutput, uMode);
}

BOOL WINAPI TSC_SetScaledOutputZeroLevel(TSC_HANDLE h, double dLevel, UINT uOutput, UINT uMode,
                                         int* pnError)
{
    // The level's limits come from GetScaledOutputZeroRange for the same output and mode.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScaledOutputZeroLevel,
                    dLevel, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputZeroLevel(TSC_HANDLE h, double* pdLevel, UINT uOutput, UINT uMode,
                                         int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputZeroLevel,
                    pdLevel, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputZeroRange(TSC_HANDLE h, TSC_Range* pRange, UINT uOutput, UINT uMode,
                                         int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputZeroRange,
                    pRange, uOutput, uMode);
}

BOOL WINAPI TSC_GetScaledOutputCacheSettings(TSC_HANDLE h, TSC_ScaledOutputCacheEntry* pEntry,
                                             UINT uSignal, UINT uOutput, UINT uMode, int* pnError)
{
    // The signal is a key here, not a result: the entry is chosen by signal, output and mode
    // together, three UINTs whose order has to match the member.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScaledOutputCacheSettings,
                    pEntry, uSignal, uOutput, uMode);
}

BOOL WINAPI TSC_GetSignalScaleFactor(TSC_HANDLE h, double* pdScale, UINT uSignal, int* pnError)
{
    // Only the signal is passed, so the factor cannot depend on an output or mode named by the
    // caller.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetSignalScaleFactor, pdScale, uSignal);
}
