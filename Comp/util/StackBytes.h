#pragma once
// The bytes of arguments that a stdcall function takes from the stack on i686, computed from its
// declaration on either target: pointers and pointer-sized integers (LPARAM) count 4 bytes, and
// a declaration without WINAPI does not match. The export lists' checks compare it with the
// byte counts of the decorated names.
#include <windows.h>
#include <stddef.h>

#include <type_traits>

template <typename T>
constexpr unsigned StackArgumentBytes()
{
    if constexpr (std::is_pointer_v<T> || std::is_same_v<T, LONG_PTR> || std::is_same_v<T, UINT_PTR>)
        return 4u;
    else
        return unsigned((sizeof(T) + 3) & ~size_t(3));
}

template <typename Function>
struct StackBytes;

template <typename R, typename... Args>
struct StackBytes<R WINAPI(Args...)>
{
    static constexpr unsigned value = (0u + ... + StackArgumentBytes<Args>());
};

// One line of an export list checked against its declaration: the argument bytes agree, and the
// entry is exported (state READY; a LATER entry stays out of the .def files).
namespace ts_export {
enum State { LATER, READY };
}
#define TS_CHECK_EXPORT(name, bytes, state) \
    static_assert(StackBytes<decltype(name)>::value == bytes, #name ": argument bytes differ from the export list"); \
    static_assert(ts_export::state == ts_export::READY, #name ": not exported");
