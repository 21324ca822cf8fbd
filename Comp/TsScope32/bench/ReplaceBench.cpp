// Replacement of a display's object: what the process keeps. Not a test: it prints figures.
//
//   scope_replace_bench [replacements] [--bare] [--no-pump]     (default 10000 of each kind)
//
// A display of 600 x 400 pixels with two traces and an int16 ring (--bare: a new display without
// either) has its object replaced again and again, each kind in a fresh display:
// SCOPE_SetFlags(XOR, ROLLING) and SCOPE_ChangeMode 0/1, with the messages pumped after each
// (--no-pump: only before each row). Every 1,000 replacements a row: the commit (the process's
// memory counters), the bytes that the process's heaps hold in use, GDI objects, kernel handles
// and windows. Commit that grows while the heaps' bytes in use stay flat is a heap that has not
// settled; bytes in use that grow with the count are objects kept.
#include <windows.h>
#include <psapi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BenchHost.h"
#include "BufferRing.h"
#include "GdiObjectCount.h"
#include "ResourceCounts.h"
#include "TsScope32.h"

namespace {

const int WIDTH = 600, HEIGHT = 400;
const int ROW = 1000;   // replacements per row

SIZE_T CommitKb()
{
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return memory.PagefileUsage / 1024;
}

// Bytes of the busy blocks of every heap of the process.
SIZE_T HeapInUseKb()
{
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps((DWORD)heaps.size(), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(count, heaps.data());
    }
    SIZE_T busy = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                busy += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return busy / 1024;
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

struct Row {
    SIZE_T commit, heap;
    DWORD gdi, handles, windows;
};

Row Measure()
{
    return {CommitKb(), HeapInUseKb(), (DWORD)CountProcessGdiObjects(), CountKernelHandles(GetCurrentProcessId()),
            CountWindows(GetCurrentProcessId())};
}

// A display as a host has it: two int16 traces over a ring of four buffers of 1024 sequences.
struct Display {
    HWND host;
    HWND scope = NULL;
    CShortBufferRing ring;

    explicit Display(bool bare) : host(CreateBenchHost("ScopeReplaceBenchHost", WIDTH, HEIGHT))
    {
        const RECT area = {0, 0, WIDTH, HEIGHT};
        scope = SCOPE_CreateScope(host, WS_VISIBLE, &area, 1, NULL);
        if (bare) {
            Pump();
            return;
        }
        SCOPE_Trace traces[2] = {};
        for (UINT i = 0; i < 2; ++i) {
            SCOPE_Trace& t = traces[i];
            sprintf(t.name, "t%u", i);
            t.stride = 2;
            t.firstValue = i;
            t.lineWidth = 1;
            t.heightShare = 1.0f;
            t.yMax = t.fullScaleMax = 32767.0f;
            t.yMin = t.fullScaleMin = -32768.0f;
            t.scale = 1.0f;
            t.position = (int)i;
        }
        if (scope && SCOPE_SetTraces(scope, traces, 2) && ring.Build(4, 2 * 1024))
            SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, 4);
        SCOPE_DrawData(scope, 1024);
        Pump();
    }
    ~Display()
    {
        DestroyWindow(host);
        Pump();
    }
};

// Replaces the object `count` times; returns the growth of commit and heap bytes in use over the
// last half of the run, KB per 1,000 replacements.
struct Options {
    int count = 10000;
    bool bare = false, pump = true;
};

void Run(const char* what, const Options& options, const std::function<void(HWND, int)>& replace)
{
    printf("-- %s\n%8s %10s %10s %6s %8s %8s\n", what, "replaced", "commit KB", "heap KB", "GDI", "handles",
           "windows");
    Display display(options.bare);
    if (!display.scope) {
        printf("no display window\n");
        return;
    }
    std::vector<Row> rows;
    auto print = [&](int done) {
        rows.push_back(Measure());
        const Row& r = rows.back();
        printf("%8d %10lu %10lu %6lu %8lu %8lu\n", done, (unsigned long)r.commit, (unsigned long)r.heap,
               (unsigned long)r.gdi, (unsigned long)r.handles, (unsigned long)r.windows);
        fflush(stdout);
    };
    print(0);
    for (int i = 1; i <= options.count; ++i) {
        replace(display.scope, i);
        if (options.pump || i % ROW == 0)
            Pump();
        if (i % ROW == 0)
            print(i);
    }
    if (rows.size() < 3)
        return;
    const Row& first = rows[1];   // after the first 1,000: the heap has its working size
    const Row& mid = rows[rows.size() / 2];
    const Row& last = rows.back();
    const double halfRows = (double)(rows.size() - 1 - rows.size() / 2);
    printf("after the first %d: commit %+ld KB, heap in use %+ld KB, GDI %+ld, handles %+ld, windows %+ld; "
           "second half: commit %+.1f KB and heap in use %+.1f KB per %d\n",
           ROW, (long)last.commit - (long)first.commit, (long)last.heap - (long)first.heap,
           (long)last.gdi - (long)first.gdi, (long)last.handles - (long)first.handles,
           (long)last.windows - (long)first.windows, ((long)last.commit - (long)mid.commit) / halfRows,
           ((long)last.heap - (long)mid.heap) / halfRows, ROW);
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--bare"))
            options.bare = true;
        else if (!strcmp(argv[i], "--no-pump"))
            options.pump = false;
        else
            options.count = std::max(ROW, atoi(argv[i]));
    }
    printf("%s display, messages pumped %s\n", options.bare ? "a bare" : "a two-trace",
           options.pump ? "after each replacement" : "every 1,000");
    Run("SCOPE_SetFlags(XOR, ROLLING)", options,
        [](HWND scope, int) { SCOPE_SetFlags(scope, SCOPE_OP_XOR, SCOPE_FLAG_ROLLING); });
    Run("SCOPE_ChangeMode 0/1", options, [](HWND scope, int i) { SCOPE_ChangeMode(scope, i % 2); });
    return 0;
}
