// Checks each declaration in TsScope32.h against the argument bytes of the export list, on both
// targets (StackBytes.h). Every entry of the list must be exported.
#include "StackBytes.h"
#include "TsScope32.h"

#define SCOPE_EXPORT(ordinal, name, bytes, naming, state) TS_CHECK_EXPORT(name, bytes, state)
#include "exports/ExportList.h"
#undef SCOPE_EXPORT
