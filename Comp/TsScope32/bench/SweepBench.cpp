// The scope monitor's load on the sweep display. Not a test: it prints figures.
//
//   scope_sweep_bench [sweeps]    (default 400 timed sweeps of each case, best of three runs)
//
// The monitor's set-up: sweep mode, one time base of 1024 sequences at 0.001 ms, one trace, a
// ring of 2 x 1024 and its flags. Every step refills the next buffer (a sine over 80 % of the
// pane with +-10 % noise) and announces it with SCOPE_DrawData(1024). Figures per sweep (median
// and 99th percentile) for line widths 1-5 and dots, RedrawDisplay, and a 10 s live run on an
// 8 ms periodic timer with a redraw every second: sweeps per second and missed ticks.
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "BenchHost.h"
#include "BufferRing.h"
#include "PeriodicTimer.h"
#include "Stopwatch.h"
#include "TsScope32.h"

namespace {

const UINT SPAN = 1024, BUFFERS = 2;
const UINT MONITOR_FLAGS = 0x78750A00u;
const UINT TICK_MS = 8, LIVE_MS = 10000, REDRAW_MS = 1000;

struct Figures {
    double median, p99;   // seconds
};

Figures BestOfThree(int calls, const std::function<void()>& body)
{
    Figures best = {1e9, 1e9};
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
    }
    return best;
}

void Print(const char* what, const Figures& f)
{
    printf("%-40s p50 %7.3f ms  p99 %7.3f ms  %7.0f /s\n", what, f.median * 1e3, f.p99 * 1e3, 1.0 / f.median);
}

struct Monitor {
    HWND host = NULL, scope = NULL;
    CShortBufferRing ring;
    std::mt19937 random{417};
    UINT next = 0, phase = 0;

    Monitor(int width, int height)
    {
        host = CreateBenchHost("ScopeSweepBenchHost", width, height);
        const RECT area = {0, 0, width, height};
        scope = SCOPE_CreateScope(host, WS_VISIBLE, &area, 1, NULL);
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
        if (!ring.Build(BUFFERS, (int)SPAN))
            return false;
        next = 0;
        return SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, (int)BUFFERS) != FALSE;
    }
    // The host's step: the next buffer refilled and announced.
    void Step()
    {
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        short* s = ring.GetSamples() + (size_t)next * SPAN;
        for (UINT i = 0; i < SPAN; ++i)
            s[i] = (short)((0.8 * sin((phase + i) * 0.01) + 0.1 * unit(random)) * 32000.0);
        phase += SPAN;
        next = (next + 1) % BUFFERS;
        SCOPE_DrawData(scope, SPAN);
    }
};

struct LiveRun {
    Monitor* monitor;
    CPeriodicTimer timer;
    UINT sweeps = 0;
};

LRESULT CALLBACK LiveProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LiveRun* run = (LiveRun*)GetWindowLongPtrA(window, GWLP_USERDATA);
    if (message == WM_TIMER && run) {
        run->monitor->Step();
        ++run->sweeps;
        run->timer.ClearPosted();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Live(Monitor& monitor)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = LiveProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ScopeSweepBenchTicks";
    RegisterClassA(&wc);
    HWND ticks = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    LiveRun run;
    run.monitor = &monitor;
    SetWindowLongPtrA(ticks, GWLP_USERDATA, (LONG_PTR)&run);
    if (!run.timer.Start(ticks, 1, TICK_MS, TRUE)) {
        printf("live run: no timer\n");
        DestroyWindow(ticks);
        return;
    }
    CStopwatch watch, sinceRedraw;
    while (watch.ElapsedMs() < LIVE_MS) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (sinceRedraw.ElapsedMs() >= REDRAW_MS) {
            SCOPE_RedrawDisplay(monitor.scope);
            sinceRedraw.Restart();
        }
    }
    run.timer.Stop();
    printf("%-40s %7.1f sweeps/s  %ld missed ticks\n", "live run, 8 ms timer, redraw each second",
           run.sweeps * 1000.0 / (double)watch.ElapsedMs(), (long)run.timer.GetDroppedTicks());
    DestroyWindow(ticks);
}

}  // namespace

int main(int argc, char** argv)
{
    const int sweeps = argc > 1 ? std::max(10, atoi(argv[1])) : 400;
    const struct {
        int width, height;
    } sizes[] = {{490, 360}, {900, 600}};
    for (const auto& size : sizes) {
        printf("-- %d x %d\n", size.width, size.height);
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
            sprintf(name, dots ? "sweep, dots" : "sweep, width %u", width);
            Print(name, BestOfThree(sweeps, [&] { monitor.Step(); }));
        }
        monitor.Setup(1, false);
        for (int i = 0; i < 10; ++i)
            monitor.Step();
        Print("RedrawDisplay", BestOfThree(std::max(10, sweeps / 10), [&] { SCOPE_RedrawDisplay(monitor.scope); }));
        Live(monitor);
    }
    return 0;
}
