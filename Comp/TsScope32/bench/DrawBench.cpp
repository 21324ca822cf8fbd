// Continuous and rolling drawing benchmark. Not a test: it prints figures.
//
//   scope_draw_bench [calls]      (default 400 timed calls of each case, best of three runs)
//
// A display of 900 x 600 pixels is fed from the host's rings the way an acquisition does:
// every call announces `block` new sequences with SCOPE_DrawData. Figures per call (median and
// 99th percentile) and calls per second, for line widths 1-5, dots and eight traces, on typical
// data (a sine over 80 % of the pane with +-10 % noise) and on full-pane noise; then a skip of
// 1e6 sequences and a redraw of 200000.
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "BufferRing.h"
#include "Stopwatch.h"
#include "TsScope32.h"

namespace {

const int WIDTH = 900, HEIGHT = 600;
const UINT PER_BUFFER = 1024;   // sequences per ring buffer

struct Figures {
    double median, p99;   // seconds per call
};

Figures TimeCalls(int calls, const std::function<void()>& body)
{
    std::vector<double> each;
    each.reserve(calls);
    for (int c = 0; c < calls; ++c) {
        CStopwatch watch;
        body();
        each.push_back(watch.ElapsedSeconds());
    }
    std::sort(each.begin(), each.end());
    return {each[each.size() / 2], each[std::min(each.size() - 1, each.size() * 99 / 100)]};
}

// The best median and p99 of three runs.
Figures BestOfThree(int calls, const std::function<void()>& body)
{
    Figures best = {1e9, 1e9};
    for (int run = 0; run < 3; ++run) {
        const Figures f = TimeCalls(calls, body);
        best.median = std::min(best.median, f.median);
        best.p99 = std::min(best.p99, f.p99);
    }
    return best;
}

void Print(const char* what, const Figures& f)
{
    printf("%-52s p50 %8.3f ms  p99 %8.3f ms  %8.0f calls/s\n", what, f.median * 1e3, f.p99 * 1e3, 1.0 / f.median);
}

enum class Data { Typical, Noise };

void Fill(CShortBufferRing& ring, UINT traces, Data data)
{
    std::mt19937 random(417);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    short* s = ring.GetSamples();
    const UINT sequences = ring.GetSampleCount() / traces;
    for (UINT i = 0; i < sequences; ++i) {
        for (UINT t = 0; t < traces; ++t) {
            const double v = data == Data::Typical ? 0.8 * sin(i * 0.01 + t) + 0.1 * unit(random) : unit(random);
            s[i * traces + t] = (short)(v * 32000.0);
        }
    }
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Bench {
    HWND host = NULL;
    HWND scope = NULL;
    CShortBufferRing ring;

    Bench()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "ScopeDrawBenchHost";
        RegisterClassA(&wc);
        host = CreateWindowExA(0, wc.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, NULL, NULL,
                               wc.hInstance, NULL);
        const RECT area = {0, 0, WIDTH, HEIGHT};
        scope = SCOPE_CreateScope(host, WS_VISIBLE, &area, 1, NULL);
    }
    ~Bench() { DestroyWindow(host); }

    // traces interleaved, each its own pane; rings of `buffers` x 1024 sequences.
    bool Setup(UINT traces, UINT width, bool dots, UINT flags, UINT span, Data data, UINT buffers = 4)
    {
        std::vector<SCOPE_Trace> t(traces);
        for (UINT i = 0; i < traces; ++i) {
            SCOPE_Trace& r = t[i];
            r = {};
            sprintf(r.name, "t%u", i);
            r.stride = traces;
            r.firstValue = i;
            r.color = RGB(200, 40 * i % 256, 0);
            r.lineWidth = width;
            r.drawDots = dots;
            r.heightShare = 1.0f;
            r.yMax = r.fullScaleMax = 32767.0f;
            r.yMin = r.fullScaleMin = -32768.0f;
            r.scale = 1.0f;
            r.position = (int)i;
        }
        SCOPE_SetFlags(scope, SCOPE_OP_SET, flags);
        if (!SCOPE_SetTraces(scope, t.data(), (int)traces))
            return false;
        SCOPE_SetDisplayLimits(scope, 0.0f, (float)(span - 1), NULL);
        if (!ring.Build(buffers, (int)(PER_BUFFER * traces)))
            return false;
        Fill(ring, traces, data);
        return SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, (int)buffers) != FALSE;
    }
};

struct Case {
    const char* name;
    UINT traces, width;
    bool dots;
    UINT flags, span, block;
};

}  // namespace

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? std::max(10, atoi(argv[1])) : 400;
    Bench bench;
    if (!bench.scope) {
        fprintf(stderr, "no display window\n");
        return 1;
    }
    const Case cases[] = {
        {"continuous span 1024, width 1", 1, 1, false, 0, 1024, 1024},
        {"continuous span 1e5, width 1", 1, 1, false, 0, 100000, 1024},
        {"continuous span 1024, width 2", 1, 2, false, 0, 1024, 1024},
        {"continuous span 1024, width 3", 1, 3, false, 0, 1024, 1024},
        {"continuous span 1024, width 4", 1, 4, false, 0, 1024, 1024},
        {"continuous span 1024, width 5", 1, 5, false, 0, 1024, 1024},
        {"continuous span 1024, dots", 1, 1, true, 0, 1024, 1024},
        {"continuous span 1024, 8 traces", 8, 1, false, 0, 1024, 1024},
        {"rolling span 1024, DrawData(256)", 1, 1, false, SCOPE_FLAG_ROLLING, 1024, 256},
        {"rolling span 1024, DrawData(1024)", 1, 1, false, SCOPE_FLAG_ROLLING, 1024, 1024},
        {"rolling span 1024, DrawData(1024), width 3", 1, 3, false, SCOPE_FLAG_ROLLING, 1024, 1024},
    };
    for (Data data : {Data::Typical, Data::Noise}) {
        printf("-- %s data\n", data == Data::Typical ? "typical" : "full-pane noise");
        for (const Case& c : cases) {
            if (!bench.Setup(c.traces, c.width, c.dots, c.flags, c.span, data)) {
                printf("%-52s setup failed\n", c.name);
                continue;
            }
            SCOPE_SetFullScreenThreshold(bench.scope, 0.0f);
            Print(c.name, BestOfThree(calls, [&] { SCOPE_DrawData(bench.scope, c.block); }));
        }
    }
    bench.Setup(1, 1, false, 0, 1024, Data::Typical);
    Print("SkipData(1e6)", BestOfThree(10, [&] { SCOPE_SkipData(bench.scope, 1000000); }));
    // 200000 sequences kept in the rings: 256 buffers of 1024.
    bench.Setup(1, 1, false, 0, 200000, Data::Typical, 256);
    SCOPE_DrawData(bench.scope, 200000);
    Print("RedrawDisplay of 200000", BestOfThree(10, [&] { SCOPE_RedrawDisplay(bench.scope); }));
    return 0;
}
