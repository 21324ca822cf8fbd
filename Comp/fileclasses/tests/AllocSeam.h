#pragma once
// Test-build allocator: counts blocks and fails on demand.

// Lets the next `successes` allocations pass, then fails every one until it ends.
class ScopedAllocFailure {
public:
    explicit ScopedAllocFailure(int successes);
    ~ScopedAllocFailure();
};

// Blocks taken with AllocMemory and not yet given back.
long LiveAllocations();
