#pragma once
// Retired display objects poisoned in place (vtable included) instead of freed, through the
// destroy seam: a call on one faults at once. The memory is left to the process.
#include <string.h>

#include "ScopeInternals.h"

inline int& PoisonedCount()
{
    static int count = 0;
    return count;
}

inline void PoisonRetired(CScopeDisplay* display)
{
    const size_t size = display->ObjectSize();
    display->~CScopeDisplay();
    memset((void*)display, 0xDB, size);
    ++PoisonedCount();
}
