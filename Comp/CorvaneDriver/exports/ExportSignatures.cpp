// Checks each declaration in TscApi.h against the argument bytes of the export list, on both
// targets (StackBytes.h).
// Every entry of the list must be exported.
#include "StackBytes.h"
#include "TscApi.h"

#define TSC_EXPORT(ordinal, name, bytes, naming, state) TS_CHECK_EXPORT(name, bytes, state)
#include "ExportList.h"
#undef TSC_EXPORT
