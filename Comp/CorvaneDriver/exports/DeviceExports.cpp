// Exports of the device, the whole handle, the sync output, the audio monitor, the scope mode and
// the firmware update. The texts are cut to the caller's buffer, which must hold at least the
// terminator.
#include "ExportCall.h"
#include "TscApi.h"

/* ---- Device --------------------------------------------------------------------------------- */

BOOL WINAPI TSC_GetSerialNumber(TSC_HANDLE h, char* pszSerialNum, UINT uBufSize, int* pnError)
{
    // A size of 1 passes the check but leaves room for the terminator alone. Only the size is
    // wrapped; the buffer pointer itself goes to the operation without a NULL test in TSC_Call.
    return TSC_Call(h, pnError, &CAmplifierHandle::GetSerialNumber,
                    pszSerialNum, TSC_TextSize(uBufSize));
}

// The return value says whether the question was answered, and *pbOpen what the answer is. Test
// the first before reading the second.
BOOL WINAPI TSC_IsDeviceOpen(TSC_HANDLE h, BOOL* pbOpen, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::IsDeviceOpen, TSC_BoolOut(pbOpen));
}

BOOL WINAPI TSC_IsDemo(TSC_HANDLE h, BOOL* pbDemo, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::IsDemo, TSC_BoolOut(pbDemo));
}

BOOL WINAPI TSC_GetCommandCount(TSC_HANDLE h, UINT* puCount, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetCommandCount, puCount);
}

// The result is a double written by the operation straight into *pdTime, so no rounding takes
// place on the way.
BOOL WINAPI TSC_GetMeanCommandTime(TSC_HANDLE h, double* pdTime, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetMeanCommandTime, pdTime);
}

/* ---- Whole handle --------------------------------------------------------------------------- */

BOOL WINAPI TSC_Reset(TSC_HANDLE h, int* pnError)
{
    // With no arguments the room check over an empty list is true and the delivery step does
    // nothing. What remains is the handle check, the operation and the error path.
    return TSC_Call(h, pnError, &CAmplifierHandle::Reset);
}

// This call takes a channel and a mode although it stands among the whole-handle exports, so the
// answer for one pair should not be taken for another.
BOOL WINAPI TSC_GetPropertyRules(TSC_HANDLE h, TSC_PropertyRules* pRules, UINT uChannel, UINT uMode,
                                 int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetPropertyRules, pRules, uChannel, uMode);
}

BOOL WINAPI TSC_SetCacheEnable(TSC_HANDLE h, BOOL bEnable, int* pnError)
{
    // The switch has no channel or mode, so it cannot be limited to one channel through this call.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetCacheEnable, TSC_BoolIn(bEnable));
}

BOOL WINAPI TSC_SetHardwareAccessEnable(TSC_HANDLE h, BOOL bEnable, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetHardwareAccessEnable, TSC_BoolIn(bEnable));
}

/* ---- Sync output and device information ----------------------------------------------------- */

BOOL WINAPI TSC_SetSyncOutput(TSC_HANDLE h, UINT uValue, int* pnError)
{
    // uValue is passed as a number. TSC_BoolIn would fold 2 and 3 into 1.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetSyncOutput, uValue);
}

BOOL WINAPI TSC_GetSyncOutput(TSC_HANDLE h, UINT* puValue, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetSyncOutput, puValue);
}

BOOL WINAPI TSC_SetAutoSyncOutput(TSC_HANDLE h, UINT uValue, int* pnError)
{
    // This operation has the same signature as SetSyncOutput; only the member pointer keeps the
    // two settings apart.
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAutoSyncOutput, uValue);
}

BOOL WINAPI TSC_GetAutoSyncOutput(TSC_HANDLE h, UINT* puValue, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAutoSyncOutput, puValue);
}

// One uBufSize serves both buffers, so it must not exceed the smaller: with buffers of 16 and 8
// characters, pass 8. A size of 0 fails the call for both.
BOOL WINAPI TSC_GetFirmwareVersion(TSC_HANDLE h, char* pszLow, char* pszHigh, UINT uBufSize,
                                   int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetFirmwareVersion,
                    pszLow, pszHigh, TSC_TextSize(uBufSize));
}

BOOL WINAPI TSC_GetDeviceName(TSC_HANDLE h, char* pszDeviceName, UINT uBufSize, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetDeviceName,
                    pszDeviceName, TSC_TextSize(uBufSize));
}

BOOL WINAPI TSC_GetManufactureDate(TSC_HANDLE h, char* pszDate, UINT uBufSize, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetManufactureDate,
                    pszDate, TSC_TextSize(uBufSize));
}

/* ---- Audio monitor and scope mode ----------------------------------------------------------- */

BOOL WINAPI TSC_SetAudioEnable(TSC_HANDLE h, BOOL bEnable, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAudioEnable, TSC_BoolIn(bEnable));
}

BOOL WINAPI TSC_GetAudioEnable(TSC_HANDLE h, BOOL* pbEnable, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAudioEnable, TSC_BoolOut(pbEnable));
}

BOOL WINAPI TSC_SetAudioGain(TSC_HANDLE h, UINT uGain, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAudioGain, uGain);
}

BOOL WINAPI TSC_GetAudioGain(TSC_HANDLE h, UINT* puGain, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAudioGain, puGain);
}

// The gain is set and read as a UINT, but its limits come in the same TSC_Range struct that the
// double settings use.
BOOL WINAPI TSC_GetAudioGainRange(TSC_HANDLE h, TSC_Range* pRange, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAudioGainRange, pRange);
}

// uMode is the value to set here, not the selector that goes with a channel in the channel
// exports.
BOOL WINAPI TSC_SetAudioMode(TSC_HANDLE h, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetAudioMode, uMode);
}

BOOL WINAPI TSC_GetAudioMode(TSC_HANDLE h, UINT* puMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetAudioMode, puMode);
}

BOOL WINAPI TSC_SetScopeMode(TSC_HANDLE h, UINT uMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SetScopeMode, uMode);
}

BOOL WINAPI TSC_GetScopeMode(TSC_HANDLE h, UINT* puMode, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetScopeMode, puMode);
}

/* ---- Firmware update ------------------------------------------------------------------------ */

BOOL WINAPI TSC_EraseFirmware(TSC_HANDLE h, int* pnError)
{
    // A valid handle is enough to start the erase. Erasing and writing are separate calls, and
    // this layer keeps no record of their order.
    return TSC_Call(h, pnError, &CAmplifierHandle::EraseFirmware);
}

// Both texts are input and carry no length. TSC_Call passes the pointers on without copying, so
// they must stay valid until the call returns.
BOOL WINAPI TSC_WriteFirmware(TSC_HANDLE h, const char* pszControl, const char* pszData,
                              int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::WriteFirmware, pszControl, pszData);
}

// The CRC comes back as two texts, not numbers, under the same shared-size rule as the firmware
// version.
BOOL WINAPI TSC_GetFirmwareCRC(TSC_HANDLE h, char* pszLow, char* pszHigh, UINT uBufSize,
                               int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::GetFirmwareCRC,
                    pszLow, pszHigh, TSC_TextSize(uBufSize));
}
