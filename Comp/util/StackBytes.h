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
