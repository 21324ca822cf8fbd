#pragma once
// The allocator behind the heap arrays and the sample blocks. Kept in a translation unit of its
// own so that a test program can put its own pair in front of it at link time.
#include <stddef.h>
#include <stdint.h>

void* AllocMemory(size_t bytes);
void FreeMemory(void* block);   // NULL is ignored

// count elements of elementSize bytes; NULL when the byte count does not fit a size_t
// (on the 32-bit build a large element count would otherwise wrap to a small block).
inline void* AllocElements(size_t count, size_t elementSize)
{
    if (elementSize != 0 && count > SIZE_MAX / elementSize)
        return NULL;
    return AllocMemory(count * elementSize);
}
