// Mapper and tick-engine benchmark. Not a test: it prints figures.
//
//   scope_mapper_bench [runs]      (default 2000 timed runs of each case)
//
// Nanoseconds per sample of the line forms as the display drives them (chunks of
// AdjustCount(capacity - 1) into a point buffer of three points per pixel of a 1920-pixel screen),
// and microseconds per Recalc of a trace axis over a zoom sequence. Each run is timed on the
// performance counter; the median and the 99th percentile of the runs are printed.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "drawing/SampleMapper.h"
#include "panes/Axis.h"
#include "Stopwatch.h"

namespace {

const UINT CAPACITY = 3 * 1920 + 5;

struct Figures {
    double median, p99;
};

// Times `runs` calls of `body`, each repeated `batch` times (to lift it above the counter's
// resolution), and gives the figures per unit of `units` per call.
Figures Time(int runs, int batch, double units, const std::function<void()>& body)
{
    std::vector<double> each;
    each.reserve(runs);
    for (int r = 0; r < runs; ++r) {
        CStopwatch watch;
        for (int b = 0; b < batch; ++b)
            body();
        each.push_back(watch.ElapsedSeconds() / batch / units);
    }
    std::sort(each.begin(), each.end());
    return {each[each.size() / 2], each[std::min(each.size() - 1, each.size() * 99 / 100)]};
}

void Print(const char* what, const char* unit, double scale, const Figures& f, int runs)
{
    printf("%-48s median %8.3f %s, p99 %8.3f %s (%d runs)\n", what, f.median * scale, unit, f.p99 * scale, unit,
           runs);
}

// One screen of `data` mapped by the line forms, in chunks as the display draws.
template <typename T>
void MapScreen(CSampleMapper& mapper, POINT* points, const std::vector<T>& data)
{
    mapper.Reset();
    const UINT chunk = mapper.AdjustCount(CAPACITY - 1);
    points[0] = {0, 0};
    for (UINT at = 0; at < data.size();) {
        const UINT before = mapper.GetSampleCount();
        UINT n;
        if constexpr (sizeof(T) == sizeof(short))
            n = mapper.MapShortBlock(points, CAPACITY, data.data() + at, std::min<UINT>(chunk, (UINT)data.size() - at),
                                     FALSE);
        else
            n = mapper.MapFloatBlock(points, CAPACITY, data.data() + at, std::min<UINT>(chunk, (UINT)data.size() - at),
                                     FALSE);
        at += mapper.GetSampleCount() - before;
        points[0] = points[n - 1];
    }
}

std::unique_ptr<CSampleMapper> Mapper(float samples, int width, UINT split = 0, float factor = 1.0f)
{
    const RECT rect = {0, 0, width, 400};
    std::unique_ptr<CSampleMapper> mapper(CreateSampleMapper(0, samples, &rect, 1, 0, split, factor, 0));
    mapper->SetYMapping(-0.01f, 200.0f);
    return mapper;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;
    std::mt19937 random(59);
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<short> shorts(1000000);
    for (short& v : shorts)
        v = (short)value(random);
    const std::vector<float> floats(shorts.begin(), shorts.end());
    const std::vector<short> sweep(shorts.begin(), shorts.begin() + 1024);
    std::vector<POINT> points(CAPACITY);

    auto linear = Mapper(1024, 1024);
    Print("linear, 1024 int16 samples on 1024 px", "ns/sample", 1e9,
          Time(runs, 50, 1024, [&] { MapScreen(*linear, points.data(), sweep); }), runs);
    auto minMax = Mapper(1e6f, 1000);
    Print("min/max, 1e6 int16 samples on 1000 px", "ns/sample", 1e9,
          Time(runs, 1, 1e6, [&] { MapScreen(*minMax, points.data(), shorts); }), runs);
    Print("min/max, 1e6 float samples on 1000 px", "ns/sample", 1e9,
          Time(runs, 1, 1e6, [&] { MapScreen(*minMax, points.data(), floats); }), runs);
    auto twoSlope = Mapper(1e6f, 1000, 100000, 10.0f);
    Print("two slopes, 1e6 int16 samples on 1000 px", "ns/sample", 1e9,
          Time(std::max(10, runs / 10), 1, 1e6, [&] { MapScreen(*twoSlope, points.data(), shorts); }),
          std::max(10, runs / 10));

    // A trace axis zoomed in by halves from +-10 to +-0.01 and out again, its centre moving.
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CTraceAxis axis;
    axis.SetFont(font);
    axis.SetRectVertical({0, 0, 60, 300});
    std::vector<std::pair<double, double>> zoom;
    for (double half = 10; half > 0.01; half /= 2)
        zoom.push_back({half * 0.3 - half, half * 0.3 + half});
    for (double half = 0.01; half < 10; half *= 2)
        zoom.push_back({-half * 0.7 - half, -half * 0.7 + half});
    size_t step = 0;
    Print("trace axis Recalc over a zoom sequence", "us", 1e6, Time(runs, 100, 1, [&] {
              const auto& range = zoom[step++ % zoom.size()];
              axis.SetRange(range.first, range.second);
          }),
          runs);
    DeleteObject(font);
    return 0;
}
