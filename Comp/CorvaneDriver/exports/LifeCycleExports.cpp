// Exports that make, check and describe handles.
#include <limits.h>
#include <memory>
#include <new>
#include <string.h>

#include "AmplifierHandle.h"
#include "DriverModule.h"
#include "ExportCall.h"
#include "ExportWrapper.h"
#include "NumberFormat.h"
#include "StrUtil.h"
#include "TscApi.h"

BOOL WINAPI TSC_CheckAPIVersion(const char* pszQueryVersion)
{
    if (IsBadStringPtrA(pszQueryVersion, 255))
        return FALSE;
    // Callers whose first two version parts agree with the driver's are served.
    int difference = TSU_CompareVersionStrings(pszQueryVersion, TSC_API_VERSION);
    return difference >= -2 && difference <= 2;
}

TSC_HANDLE WINAPI TSC_CreateHandle(BOOL bDemo, int* pnError)
{
    CAmplifierHandle* handle = NULL;
    try {
        // The handle owns the device from the moment its constructor takes it; until then the
        // device is freed here, and only here.
        std::unique_ptr<CAmplifierDevice> device(TSC_CreateDevice(bDemo));
        if (device)
            handle = new CAmplifierHandle(device.release());
    } catch (...) {
        handle = NULL;
    }
    if (handle == NULL) {
        if (pnError != NULL)
            *pnError = TSC_ERROR_OUT_OF_MEMORY;
        return NULL;
    }
    return handle->ToHandle();
}

void WINAPI TSC_DestroyHandle(TSC_HANDLE h)
{
    delete CAmplifierHandle::FromHandle(h);
}

BOOL WINAPI TSC_FindFirstDevice(TSC_HANDLE h, char* pszSerialNum, UINT uBufSize, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::FindFirstDevice, pszSerialNum, uBufSize);
}

BOOL WINAPI TSC_FindNextDevice(TSC_HANDLE h, char* pszSerialNum, UINT uBufSize, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::FindNextDevice, pszSerialNum, uBufSize);
}

BOOL WINAPI TSC_OpenDevice(TSC_HANDLE h, const char* pszSerialNum, BOOL bRefresh, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::Open, pszSerialNum, TSC_BoolIn(bRefresh));
}

BOOL WINAPI TSC_CloseDevice(TSC_HANDLE h, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::Close);
}

BOOL WINAPI TSC_BuildErrorText(TSC_HANDLE h, int nErrorNum, char* sTxtBuf, UINT uMaxLen)
{
    // With no room for even the terminator nothing may be written.
    if (sTxtBuf == NULL || uMaxLen == 0)
        return FALSE;
    int room = uMaxLen > INT_MAX ? INT_MAX : int(uMaxLen);

    TSU_StrCopy(sTxtBuf, "TSCAPI: ", room);
    int prefixLength = int(strlen(sTxtBuf));
    char* text = sTxtBuf + prefixLength;
    room -= prefixLength;

    if (h == NULL) {
        TSU_StrCopy(text, "Invalid DLL handle", room);
        return FALSE;
    }
    const char* errorText = CAmplifierHandle::FromHandle(h)->GetErrorText(nErrorNum);
    if (errorText == NULL)
        return FALSE;
    TSU_StrCopy(text, errorText, room);
    return TRUE;
}
