// Exports that load and save every setting of a handle.
#include "AmplifierHandle.h"
#include "ExportWrapper.h"
#include "TscApi.h"

BOOL WINAPI TSC_LoadProperties(TSC_HANDLE h, const char* pszName, const char* pszAppKey,
                               BOOL bFile, int* pnError)
{
    CAmplifierHandle* handle = TSC_CheckHandle(h, pnError);
    if (handle == NULL)
        return FALSE;
    if (!handle->LoadProperties(pszName, pszAppKey, bFile != FALSE))
        return TSC_FetchError(handle, pnError);
    return TRUE;
}

BOOL WINAPI TSC_SaveProperties(TSC_HANDLE h, const char* pszName, const char* pszAppKey,
                               BOOL bFile, int* pnError)
{
    CAmplifierHandle* handle = TSC_CheckHandle(h, pnError);
    if (handle == NULL)
        return FALSE;
    if (!handle->SaveProperties(pszName, pszAppKey, bFile != FALSE))
        return TSC_FetchError(handle, pnError);
    return TRUE;
}
