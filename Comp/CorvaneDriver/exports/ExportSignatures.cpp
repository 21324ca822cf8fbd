// Checks each declaration in TscApi.h against the argument bytes of the export list, on both
// targets: pointers count 4 bytes as on i686, and a declaration without WINAPI does not compile.
// Every entry of the list must be exported.
#include <stddef.h>
#include <type_traits>

#include "TscApi.h"

namespace {

template <typename Function>
struct StackBytes;

template <typename R, typename... Args>
struct StackBytes<R WINAPI(Args...)>
{
    static constexpr unsigned value =
        (0u + ... + (std::is_pointer_v<Args> ? 4u : unsigned((sizeof(Args) + 3) & ~size_t(3))));
};

// The interface is complete: every function of the list is in the .def files.
enum ExportState { LATER, READY };

#define TSC_EXPORT(ordinal, name, bytes, naming, state) \
    static_assert(StackBytes<decltype(name)>::value == bytes, #name ": argument bytes differ from the export list"); \
    static_assert(state == READY, #name ": not exported");
#include "ExportList.h"
#undef TSC_EXPORT

}  // namespace
