#pragma once
// The operations of SCOPE_SetFlags and SCOPE_SetNonVisibleFlags on a 32-bit word.
#include <windows.h>

// op 0 set, 1 or, 2 and-not, 3 xor (or, when `xorIsOr`), anything else leaves the word.
inline UINT ApplyFlagOp(UINT old, UINT op, UINT bits, bool xorIsOr)
{
    switch (op) {
    case 0: return bits;
    case 1: return old | bits;
    case 2: return old & ~bits;
    case 3: return xorIsOr ? (old | bits) : (old ^ bits);
    }
    return old;
}
