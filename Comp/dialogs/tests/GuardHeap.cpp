/*
 * Replaces the global operator new and delete so that, while a CGuardHeap lives, its thread's
 * allocations come from VirtualAlloc and other threads' from malloc. The guard object holds
 * nothing itself: its constructor and destructor set and clear the thread id that Allocate
 * compares. Free decides by looking the pointer up in the block table, not by the current thread,
 * so a guarded block may be freed on another thread or after the guard is gone.
 */
#include "GuardHeap.h"

#include <cstdlib>
#include <new>

namespace {

struct GuardBlock {
    void* base;
    SIZE_T size;
};

// Each block takes an allocation granule of address space; a test needs a few hundred.
const int kMaxBlocks = 4096;
GuardBlock g_blocks[kMaxBlocks];
int g_blockCount = 0;
SRWLOCK g_lock = SRWLOCK_INIT;
DWORD g_guardThread = 0;   // 0: no guard heap

void* GuardAllocate(size_t size)
{
    AcquireSRWLockExclusive(&g_lock);
    void* block = NULL;
    if (g_blockCount < kMaxBlocks) {
        // VirtualAlloc fails on a size of 0, while new must still return a pointer, so 0 becomes
        // 1.
        block = VirtualAlloc(NULL, size ? size : 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (block)
            g_blocks[g_blockCount++] = {block, size ? size : 1};
    }
    ReleaseSRWLockExclusive(&g_lock);
    return block;
}

// Decommits the block when it is a guarded one; false for any other pointer.
bool GuardFree(void* pointer)
{
    AcquireSRWLockShared(&g_lock);
    const GuardBlock* found = NULL;
    for (int k = 0; k < g_blockCount && !found; ++k)
        if (g_blocks[k].base == pointer)
            found = &g_blocks[k];
    ReleaseSRWLockShared(&g_lock);
    // Table entries are appended and never removed or moved, so found stays valid after the lock
    // is released.
    if (found)
        VirtualFree(found->base, found->size, MEM_DECOMMIT);
    return found != NULL;
}

void* Allocate(size_t size)
{
    // A full table or a failed VirtualAlloc gives NULL here, and the request falls through to
    // malloc, unguarded.
    if (g_guardThread != 0 && g_guardThread == GetCurrentThreadId())
        if (void* block = GuardAllocate(size))
            return block;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void Free(void* pointer)
{
    if (pointer == NULL)
        return;
    if (g_blockCount != 0 && GuardFree(pointer))
        return;
    std::free(pointer);
}

}  // namespace

CGuardHeap::CGuardHeap()
{
    g_guardThread = GetCurrentThreadId();
}

CGuardHeap::~CGuardHeap()
{
    g_guardThread = 0;
}

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return NULL;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void* pointer) noexcept { Free(pointer); }
void operator delete[](void* pointer) noexcept { Free(pointer); }
void operator delete(void* pointer, size_t) noexcept { Free(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Free(pointer); }
