// Checks each declaration in TsScope32.h against the argument bytes of the export list, on both
// targets (StackBytes.h). Every entry of the list must be exported.
#include "StackBytes.h"
#include "TsScope32.h"

namespace {

enum ExportState { LATER, READY };

#define SCOPE_EXPORT(ordinal, name, bytes, naming, state) \
    static_assert(StackBytes<decltype(name)>::value == bytes, #name ": argument bytes differ from the export list"); \
    static_assert(state == READY, #name ": not exported");
#include "exports/ExportList.h"
#undef SCOPE_EXPORT

}  // namespace
