// The scope monitor's load on the sweep display. Not a test: it prints figures.
//
//   scope_sweep_bench [sweeps]                     per-tick figures (default 400 ticks a case,
//                                                  best of three runs)
//   scope_sweep_bench --long [seconds] [--toggle [period]]
//                                                  8 ms multimedia ticks for the given time
//                                                  (default 600 s); --toggle also changes the
//                                                  display every period seconds (default 5)
//
// The monitor's set-up: sweep mode, one time base of 1024 sequences at 0.001 ms, one trace, a
// ring of 2 x 1024 and its flags, four cursors shown in event mode 3 and the threshold, at high
// priority class as the monitor's process runs once its device is open. A tick copies the next
// sweep from a source table into the next ring element (the read) and announces it with
// SCOPE_DrawData(1024) (the draw); the display is redrawn once a second.
//
// Per tick: p50, p99 and maximum of read + draw for line widths 1-5 and dots, and RedrawDisplay,
// at 490 x 360 (the monitor's control) and 900 x 600. Long: every minute and in total the sweeps
// per second, the timer's missed ticks, the GDI objects in use and the commit (PagefileUsage).
// The toggling variant also flips Persistent, zooms the active trace, resizes the window and
// copies the display to the clipboard every period.
#include <windows.h>

#include <psapi.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "BenchHost.h"
#include "BufferRing.h"
#include "GdiObjectCount.h"
#include "MissedTickLog.h"
#include "PeriodicTimer.h"
#include "Stopwatch.h"
#include "TsScope32.h"

namespace {

const UINT SPAN = 1024, BUFFERS = 2, SOURCE_SWEEPS = 64;
const UINT MONITOR_FLAGS = 0x78750A00u;
const UINT TICK_MS = 8, REDRAW_MS = 1000, SAMPLE_MS = 60000;
const int EVENT_MODE = 3;
const UINT SHOWN_CURSORS = 0x0F;

struct Figures {
    double median, p99, max;   // seconds
};

// Each figure the best of three runs: the machine is shared.
Figures BestOfThree(int calls, const std::function<void()>& body)
{
    Figures best = {1e9, 1e9, 1e9};
    for (int run = 0; run < 3; ++run) {
        std::vector<double> each;
        for (int c = 0; c < calls; ++c) {
            CStopwatch watch;
            body();
            each.push_back(watch.ElapsedSeconds());
        }
        std::sort(each.begin(), each.end());
        best.median = std::min(best.median, each[each.size() / 2]);
        best.p99 = std::min(best.p99, each[std::min(each.size() - 1, each.size() * 99 / 100)]);
        best.max = std::min(best.max, each.back());
    }
    return best;
}

void Print(const char* what, const Figures& f)
{
    printf("%-28s p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, f.median * 1e3, f.p99 * 1e3, f.max * 1e3);
}

struct Monitor {
    HWND host = NULL, scope = NULL;
    CShortBufferRing ring;
    std::vector<short> source;   // SOURCE_SWEEPS sweeps: a sine over 80 % of the pane, +-10 % noise
    UINT next = 0, sweep = 0;

    Monitor(int width, int height)
    {
        host = CreateBenchHost("ScopeSweepBenchHost", width, height);
        const RECT area = {0, 0, width, height};
        scope = SCOPE_CreateScope(host, WS_VISIBLE, &area, 1, NULL);
        std::mt19937 random(417);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        source.resize((size_t)SOURCE_SWEEPS * SPAN);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = (short)((0.8 * sin(i * 0.01) + 0.1 * unit(random)) * 32000.0);
    }
    ~Monitor() { DestroyWindow(host); }

    bool Setup(UINT width, bool dots)
    {
        SCOPE_Trace t = {};
        sprintf(t.name, "input");
        t.stride = 1;
        t.color = RGB(200, 0, 0);
        t.lineWidth = width;
        t.drawDots = dots;
        t.heightShare = 1.0f;
        t.yMax = t.fullScaleMax = 32767.0f;
        t.yMin = t.fullScaleMin = -32768.0f;
        t.scale = 1.0f;
        if (!SCOPE_ChangeMode(scope, SCOPE_MODE_SWEEP) || !SCOPE_SetTraces(scope, &t, 1))
            return false;
        SCOPE_SetFlags(scope, SCOPE_OP_SET, MONITOR_FLAGS);
        const SCOPE_Timebase tb = {0.001, SPAN};
        SCOPE_SetTimebases(scope, &tb, 1);
        // Cursors, event markers and the threshold take part in every draw.
        SCOPE_SetEventDisplay(scope, EVENT_MODE, 0);
        SCOPE_SetThreshold(scope, 16000.0f);
        SCOPE_SetCursorsShowState(scope, SHOWN_CURSORS);
        for (int c = 0; c < 4; ++c)
            SCOPE_SetScopeCursor(scope, 0, (int)(SPAN / 5 * (c + 1)), c);
        if (!ring.Build(BUFFERS, (int)SPAN))
            return false;
        next = 0;
        return SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, (int)BUFFERS) != FALSE;
    }
    // The read: the next sweep of the source into the next ring element.
    void Read()
    {
        memcpy(ring.GetSamples() + (size_t)next * SPAN, source.data() + (size_t)sweep * SPAN, SPAN * sizeof(short));
        sweep = (sweep + 1) % SOURCE_SWEEPS;
        next = (next + 1) % BUFFERS;
    }
    void Draw() { SCOPE_DrawData(scope, SPAN); }
};

int PerTick(int ticks)
{
    const struct {
        int width, height;
    } sizes[] = {{490, 360}, {900, 600}};
    for (const auto& size : sizes) {
        printf("-- %d x %d, read + draw per tick\n", size.width, size.height);
        Monitor monitor(size.width, size.height);
        if (!monitor.scope) {
            fprintf(stderr, "no display window\n");
            return 1;
        }
        for (UINT width = 1; width <= 6; ++width) {
            const bool dots = width == 6;
            if (!monitor.Setup(dots ? 1 : width, dots)) {
                printf("setup failed\n");
                return 1;
            }
            char name[64];
            sprintf(name, dots ? "dots" : "width %u", width);
            Print(name, BestOfThree(ticks, [&] {
                      monitor.Read();
                      monitor.Draw();
                  }));
        }
        monitor.Setup(1, false);
        for (int i = 0; i < 10; ++i) {
            monitor.Read();
            monitor.Draw();
        }
        Print("RedrawDisplay", BestOfThree(std::max(10, ticks / 10), [&] { SCOPE_RedrawDisplay(monitor.scope); }));
    }
    return 0;
}

// ---- long mode

struct LongRun {
    Monitor* monitor;
    CPeriodicTimer timer;
    ULONGLONG sweeps = 0;
    CMissedTickLog misses;
};

LRESULT CALLBACK TickProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LongRun* run = (LongRun*)GetWindowLongPtrA(window, GWLP_USERDATA);
    if (message == WM_TIMER && run) {
        run->monitor->Read();
        run->monitor->Draw();
        ++run->sweeps;
        run->timer.ClearPosted();
        run->misses.Note(run->timer.GetDroppedTicks());
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

SIZE_T CommitKb()
{
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return memory.PagefileUsage / 1024;
}

// One of the toggling variant's changes, in turn.
void Toggle(Monitor& monitor, int round)
{
    SCOPE_SetFlags(monitor.scope, SCOPE_OP_XOR, SCOPE_FLAG_PERSISTENT);
    SCOPE_TraceAdjustZoom(monitor.scope, SCOPE_GetActiveTrace(monitor.scope), round % 2 ? 0.5f : 2.0f);
    const SIZE sizes[] = {{900, 600}, {490, 360}};
    const SIZE s = sizes[round % 2];
    SetWindowPos(monitor.host, NULL, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveWindow(monitor.scope, 0, 0, s.cx, s.cy, TRUE);
    SCOPE_CopyToClipboard(monitor.scope);
}

int Long(int seconds, int togglePeriod)
{
    printf("-- long run: %d s of %u ms ticks%s\n", seconds, TICK_MS,
           togglePeriod ? ", toggling Persistent, zoom, size and a clipboard copy" : "");
    Monitor monitor(490, 360);
    if (!monitor.scope || !monitor.Setup(1, false)) {
        fprintf(stderr, "no display window\n");
        return 1;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TickProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ScopeSweepBenchTicks";
    RegisterClassA(&wc);
    HWND ticks = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    LongRun run;
    run.monitor = &monitor;
    SetWindowLongPtrA(ticks, GWLP_USERDATA, (LONG_PTR)&run);
    if (!run.timer.Start(ticks, 1, TICK_MS, TRUE)) {
        printf("no timer\n");
        DestroyWindow(ticks);
        return 1;
    }
    printf("%7s %10s %7s %6s %10s\n", "minute", "sweeps/s", "missed", "GDI", "commit KB");
    const LONGLONG total = (LONGLONG)seconds * 1000;
    const LONGLONG sampleMs = std::min<LONGLONG>(SAMPLE_MS, total);
    CStopwatch watch, sinceRedraw, sinceToggle, sinceSample;
    ULONGLONG sweepsAtSample = 0;
    LONG missedAtSample = 0;
    int samples = 0, round = 0, firstGdi = -1, gdiChanges = 0;
    SIZE_T firstCommit = 0, lastCommit = 0;
    double lowestRate = 1e9;
    // One row: the sweep rate and missed ticks since the previous one, GDI objects and commit.
    auto sample = [&] {
        const double span = sinceSample.ElapsedSeconds();
        sinceSample.Restart();
        const double rate = (double)(run.sweeps - sweepsAtSample) / span;
        const LONG missed = run.timer.GetDroppedTicks();
        const int gdi = CountProcessGdiObjects();
        lastCommit = CommitKb();
        printf("%7d %10.1f %7ld %6d %10lu\n", ++samples, rate, missed - missedAtSample, gdi, (unsigned long)lastCommit);
        fflush(stdout);
        if (samples == 1) {
            firstGdi = gdi;
            firstCommit = lastCommit;
        } else {
            gdiChanges += gdi != firstGdi;
        }
        lowestRate = std::min(lowestRate, rate);
        sweepsAtSample = run.sweeps;
        missedAtSample = missed;
    };
    while (watch.ElapsedMs() < total) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (sinceRedraw.ElapsedMs() >= REDRAW_MS) {
            SCOPE_RedrawDisplay(monitor.scope);
            sinceRedraw.Restart();
        }
        if (togglePeriod && sinceToggle.ElapsedMs() >= togglePeriod * 1000LL) {
            Toggle(monitor, round++);
            sinceToggle.Restart();
        }
        if (sinceSample.ElapsedMs() >= sampleMs)
            sample();
    }
    // The last minute ends with the run.
    if (sinceSample.ElapsedMs() >= sampleMs / 2)
        sample();
    run.timer.Stop();
    const double elapsed = watch.ElapsedSeconds();
    printf("total: %.1f sweeps/s over %.0f s, %ld missed ticks, lowest minute %.1f sweeps/s\n",
           run.sweeps / elapsed, elapsed, (long)run.timer.GetDroppedTicks(), lowestRate);
    printf("GDI objects: %d after the first minute, %d later samples differ; commit %lu KB then, %lu KB at the "
           "end (%+ld KB)\n",
           firstGdi, gdiChanges, (unsigned long)firstCommit, (unsigned long)lastCommit,
           (long)lastCommit - (long)firstCommit);
    run.misses.Print();
    DestroyWindow(ticks);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The monitor's process runs at high priority class once its device is open.
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    if (argc > 1 && !strcmp(argv[1], "--long")) {
        const int seconds = argc > 2 && argv[2][0] != '-' ? std::max(1, atoi(argv[2])) : 600;
        int togglePeriod = 0;
        for (int i = 2; i < argc; ++i) {
            if (!strcmp(argv[i], "--toggle"))
                togglePeriod = i + 1 < argc ? std::max(1, atoi(argv[i + 1])) : 5;
        }
        return Long(seconds, togglePeriod);
    }
    return PerTick(argc > 1 ? std::max(10, atoi(argv[1])) : 400);
}
