// Linked ahead of the file classes' allocator (same names), for the library classes compiled
// into this program; the DLL keeps its own.
#include "GuardedAlloc.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "HeapMemory.h"

namespace {

const size_t kGuardBytes = 32;
const unsigned char kGuard = 0xFD;
volatile LONG g_overruns = 0;

struct BlockHeader
{
    size_t bytes;
    size_t padding;   // keeps the caller's block 16-byte aligned
};

} // namespace

void* AllocMemory(size_t bytes)
{
    auto* header = static_cast<BlockHeader*>(malloc(sizeof(BlockHeader) + bytes + kGuardBytes));
    if (header == NULL)
        return NULL;
    header->bytes = bytes;
    unsigned char* block = reinterpret_cast<unsigned char*>(header + 1);
    memset(block + bytes, kGuard, kGuardBytes);
    return block;
}

void FreeMemory(void* block)
{
    if (block == NULL)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    const unsigned char* guard = static_cast<unsigned char*>(block) + header->bytes;
    for (size_t i = 0; i < kGuardBytes; ++i) {
        if (guard[i] != kGuard) {
            InterlockedIncrement(&g_overruns);
            break;
        }
    }
    free(header);
}

long OverrunBlocks()
{
    return g_overruns;
}
