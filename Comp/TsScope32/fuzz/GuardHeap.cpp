// Replaces the global operator new and delete of the fuzzer (and so of the library it links).
//
// A block of n bytes is its own allocation: a header page (size and marker), the data placed so
// that it ends where the last, inaccessible page begins. Freed blocks are made inaccessible
// whole and kept in a FIFO quarantine; only the oldest are released. The quarantine is bounded
// by count and bytes: each kept block costs the kernel one or two memory maps and the process's
// limit is 65530.
#include "GuardHeap.h"

#include <windows.h>

#include <new>

#include <stdint.h>

namespace {

const size_t PAGE = 4096;
const size_t ALIGN = 16;
const size_t QUARANTINE_BLOCKS = 8192;
const size_t QUARANTINE_BYTES = (size_t)512 << 20;
const DWORD MARKER = 0x47554152;   // "GUAR"

struct Header {
    DWORD marker;
    size_t total;   // bytes of the allocation, guard page included
};

struct Kept {
    void* base;
    size_t total;
};

// The lock is a plain critical section, set up before any constructor can allocate.
CRITICAL_SECTION* Lock()
{
    static CRITICAL_SECTION lock;
    static LONG ready = 0;
    if (InterlockedCompareExchange(&ready, 1, 0) == 0) {
        InitializeCriticalSection(&lock);
        InterlockedExchange(&ready, 2);
    }
    while (ready != 2)
        Sleep(0);
    return &lock;
}

Kept g_quarantine[QUARANTINE_BLOCKS];   // a ring, oldest at g_head
size_t g_head = 0, g_kept = 0, g_keptBytes = 0, g_live = 0;

void* Allocate(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (bytes > SIZE_MAX / 4)   // no room for the header and the guard page
        return NULL;
    const size_t data = (bytes + ALIGN - 1) & ~(ALIGN - 1);
    const size_t used = (sizeof(Header) + ALIGN - 1 + data + PAGE - 1) & ~(PAGE - 1);
    const size_t total = used + PAGE;
    BYTE* base = (BYTE*)VirtualAlloc(NULL, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!base)
        return NULL;
    DWORD old;
    if (!VirtualProtect(base + used, PAGE, PAGE_NOACCESS, &old)) {
        VirtualFree(base, 0, MEM_RELEASE);
        return NULL;
    }
    Header* h = (Header*)base;
    h->marker = MARKER;
    h->total = total;
    EnterCriticalSection(Lock());
    ++g_live;
    LeaveCriticalSection(Lock());
    return base + used - data;
}

void Release(void* block)
{
    if (!block)
        return;
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(block, &info, sizeof(info)) || !info.AllocationBase)
        __builtin_trap();   // not one of ours: a wild delete
    BYTE* base = (BYTE*)info.AllocationBase;
    Header* h = (Header*)base;
    if (h->marker != MARKER)
        __builtin_trap();   // a second delete, or a pointer into a block
    const size_t total = h->total;
    h->marker = 0;
    DWORD old;
    VirtualProtect(base, total, PAGE_NOACCESS, &old);
    Kept out[2] = {};
    size_t outCount = 0;
    EnterCriticalSection(Lock());
    --g_live;
    while (g_kept && (g_kept == QUARANTINE_BLOCKS || g_keptBytes + total > QUARANTINE_BYTES)) {
        out[outCount++] = g_quarantine[g_head];
        g_keptBytes -= g_quarantine[g_head].total;
        g_head = (g_head + 1) % QUARANTINE_BLOCKS;
        --g_kept;
        if (outCount == 2)
            break;
    }
    g_quarantine[(g_head + g_kept) % QUARANTINE_BLOCKS] = {base, total};
    ++g_kept;
    g_keptBytes += total;
    LeaveCriticalSection(Lock());
    for (size_t i = 0; i < outCount; ++i)
        VirtualFree(out[i].base, 0, MEM_RELEASE);
}

void* AllocateOrThrow(size_t bytes)
{
    void* block = Allocate(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

}  // namespace

GuardHeapStats GetGuardHeapStats()
{
    EnterCriticalSection(Lock());
    const GuardHeapStats stats = {g_live, g_kept};
    LeaveCriticalSection(Lock());
    return stats;
}

void* operator new(size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new[](size_t bytes) { return AllocateOrThrow(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

// The heap arrays and sample blocks of the file classes go through the same pages.
void* AllocMemory(size_t bytes) { return Allocate(bytes); }
void FreeMemory(void* block) { Release(block); }
