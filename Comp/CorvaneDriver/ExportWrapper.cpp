/*
 * Turns an export's raw handle into its object, and a failed operation into the caller's error
 * field, which may be NULL.
 */
#include "ExportWrapper.h"

CAmplifierHandle* TSC_CheckHandle(TSC_HANDLE h, int* pnError)
{
    if (h == NULL) {
        if (pnError != NULL)
            *pnError = TSC_ERROR_INVALID_HANDLE;
        return NULL;
    }
    return CAmplifierHandle::FromHandle(h);
}

BOOL TSC_FetchError(const CAmplifierHandle* handle, int* pnError)
{
    if (pnError != NULL)
        *pnError = handle->GetLastError();
    return FALSE;
}
