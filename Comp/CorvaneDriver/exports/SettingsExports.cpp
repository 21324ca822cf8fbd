// Exports that load and save every setting of a handle.
#include "ExportCall.h"
#include "TscApi.h"

BOOL WINAPI TSC_LoadProperties(TSC_HANDLE h, const char* pszName, const char* pszAppKey,
                               BOOL bFile, int* pnError)
{
    // pszName and pszAppKey have the same type, so a swap would compile. Loading and saving must
    // keep the same order, or settings saved under one pair would be looked up under another.
    return TSC_Call(h, pnError, &CAmplifierHandle::LoadProperties, pszName, pszAppKey,
                    TSC_BoolIn(bFile));
}

BOOL WINAPI TSC_SaveProperties(TSC_HANDLE h, const char* pszName, const char* pszAppKey,
                               BOOL bFile, int* pnError)
{
    return TSC_Call(h, pnError, &CAmplifierHandle::SaveProperties, pszName, pszAppKey,
                    TSC_BoolIn(bFile));
}
