#pragma once
// The steps every export that takes a handle and an error field shares:
//
//   CAmplifierHandle* handle = TSC_CheckHandle(h, pnError);
//   if (!handle)
//       return FALSE;
//   if (!handle->Operation(...))
//       return TSC_FetchError(handle, pnError);
//   return TRUE;                      // the error field is left as the caller set it
#include "AmplifierHandle.h"

// The handle object, or NULL after writing TSC_ERROR_INVALID_HANDLE through pnError (when given).
CAmplifierHandle* TSC_CheckHandle(TSC_HANDLE h, int* pnError);

// Writes the handle's last error through pnError (when given) and returns FALSE.
BOOL TSC_FetchError(const CAmplifierHandle* handle, int* pnError);
