// Exports that make, check and describe handles.
#include <limits.h>
#include <new>
#include <string.h>

#include "AmplifierHandle.h"
#include "DriverModule.h"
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

TSC_HANDLE WINAPI TSC_CreateHandle(BOOL /*bDemo*/, int* pnError)
{
    CAmplifierHandle* handle = NULL;
    try {
        handle = new CAmplifierHandle();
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
