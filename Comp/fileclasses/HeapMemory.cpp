/*
 * Forwards allocation and release to malloc and free, keeping no state.
 */
#include "HeapMemory.h"

#include <stdlib.h>

void* AllocMemory(size_t bytes)
{
    return malloc(bytes);
}

void FreeMemory(void* block)
{
    if (block != NULL)
        free(block);
}
