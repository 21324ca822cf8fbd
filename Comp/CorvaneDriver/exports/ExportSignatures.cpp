// Checks each declaration in TscApi.h against the argument bytes of the export list, on both
// targets (StackBytes.h).
// Every entry of the list must be exported.
#include "StackBytes.h"
#include "TscApi.h"

namespace {

// The interface is complete: every function of the list is in the .def files.
enum ExportState { LATER, READY };

#define TSC_EXPORT(ordinal, name, bytes, naming, state) \
    static_assert(StackBytes<decltype(name)>::value == bytes, #name ": argument bytes differ from the export list"); \
    static_assert(state == READY, #name ": not exported");
#include "ExportList.h"
#undef TSC_EXPORT

}  // namespace
