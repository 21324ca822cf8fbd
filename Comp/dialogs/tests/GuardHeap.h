#pragma once
// A guard heap for finding reads of freed objects. While a CGuardHeap lives, every C++
// allocation made on its thread gets pages of its own; freeing such an object decommits its
// pages, so any later access to it is a page fault at once, not a silent read of stale memory.
// The address range stays reserved (a bounded quarantine), so no later allocation reuses it.
// The program that links GuardHeap.cpp replaces the global operator new and delete.
#include <windows.h>

class CGuardHeap {
public:
    CGuardHeap();
    ~CGuardHeap();
    CGuardHeap(const CGuardHeap&) = delete;
    CGuardHeap& operator=(const CGuardHeap&) = delete;
};
