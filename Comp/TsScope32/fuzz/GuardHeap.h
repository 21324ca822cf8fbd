#pragma once
// The fuzzer's heap: every operator new block ends at an inaccessible page, and freed blocks stay
// inaccessible in a bounded quarantine, so an over-read, an over-write or a use after free faults
// at the instruction that makes it.
#include <stddef.h>

struct GuardHeapStats {
    size_t live;         // blocks allocated and not freed
    size_t quarantined;  // freed blocks still kept inaccessible
};
GuardHeapStats GetGuardHeapStats();
