/*
 * Implements AllocMemory and FreeMemory over malloc and free, with a count of live blocks and a
 * countdown that a scoped object sets to make later allocations return NULL.
 */
#include "AllocSeam.h"
#include "HeapMemory.h"

#include <stdlib.h>

namespace {
int g_allowed = -1;   // -1: no limit
long g_live = 0;
}

void* AllocMemory(size_t bytes)
{
    if (g_allowed == 0)
        return NULL;
    if (g_allowed > 0)
        --g_allowed;
    // An allocation let through by the countdown can still fail here, and is then not counted.
    void* block = malloc(bytes);
    if (block != NULL)
        ++g_live;
    return block;
}

void FreeMemory(void* block)
{
    if (block == NULL)
        return;
    --g_live;
    free(block);
}

ScopedAllocFailure::ScopedAllocFailure(int successes)
{
    g_allowed = successes;
}

ScopedAllocFailure::~ScopedAllocFailure()
{
    g_allowed = -1;
}

long LiveAllocations()
{
    return g_live;
}
