// The sample-to-pixel mappers: the factory's choice, min/max columns, chunked runs, autozero, two
// time bases and the point buffer's bounds. Chunked runs are compared with the run mapped at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "drawing/SampleMapper.h"

namespace {

using Mapper = std::unique_ptr<CSampleMapper>;

Mapper Make(int width, float xMin, float xMax, UINT split = 0, float factor = 1.0f, UINT stride = 1,
            UINT autozeroCount = 0)
{
    const RECT rect = {0, 0, width, 400};
    Mapper mapper(CreateSampleMapper(xMin, xMax, &rect, stride, 0, split, factor, autozeroCount));
    // Raw values are pixels (32768 raw values span 32768 pixels), so Y reads back the value.
    mapper->SetYMapping(1.0f, 0.0f);
    return mapper;
}

enum class Kind { Linear, MinMax, TwoSlope };

Kind KindOf(const CSampleMapper* mapper)
{
    if (dynamic_cast<const CTwoSlopeMapper*>(mapper))
        return Kind::TwoSlope;
    if (dynamic_cast<const CMinMaxMapper*>(mapper))
        return Kind::MinMax;
    return Kind::Linear;
}

std::vector<short> RandomShorts(size_t n, std::mt19937& random, int spread = 30000)
{
    std::uniform_int_distribution<int> value(-spread, spread);
    std::vector<short> data(n);
    for (short& v : data)
        v = (short)value(random);
    return data;
}

// Maps `data` in the chunks given (a single chunk: at once), each call with element 0 set to the
// previous call's last point; returns the new points of all calls in order.
template <typename T>
std::vector<POINT> MapInChunks(CSampleMapper& mapper, const std::vector<T>& data, const std::vector<UINT>& chunks,
                               std::vector<POINT>* firstJoin = nullptr)
{
    std::vector<POINT> out;
    std::vector<POINT> buffer(data.size() * 2 + 8);
    POINT last = {-1, -1};
    size_t at = 0;
    for (UINT chunk : chunks) {
        buffer[0] = last;
        UINT n;
        if constexpr (sizeof(T) == sizeof(short))
            n = mapper.MapShortBlock(buffer.data(), (UINT)buffer.size(), data.data() + at, chunk, FALSE);
        else
            n = mapper.MapFloatBlock(buffer.data(), (UINT)buffer.size(), data.data() + at, chunk, FALSE);
        if (firstJoin && at == 0)
            firstJoin->assign(buffer.begin(), buffer.begin() + 2);
        out.insert(out.end(), buffer.begin() + 1, buffer.begin() + n);
        last = buffer[n - 1];
        at += chunk;
    }
    return out;
}

std::vector<UINT> RandomChunks(UINT total, UINT multiple, std::mt19937& random)
{
    std::uniform_int_distribution<UINT> size(1, 40);
    std::vector<UINT> chunks;
    for (UINT left = total; left > 0;) {
        const UINT c = std::min(left, size(random) * multiple);
        chunks.push_back(c);
        left -= c;
    }
    return chunks;
}

// Per pixel column, the lowest and highest Y of the points.
std::map<LONG, std::pair<LONG, LONG>> ColumnSpans(const std::vector<POINT>& points)
{
    std::map<LONG, std::pair<LONG, LONG>> spans;
    for (const POINT& p : points) {
        auto it = spans.find(p.x);
        if (it == spans.end())
            spans[p.x] = {p.y, p.y};
        else
            it->second = {std::min(it->second.first, p.y), std::max(it->second.second, p.y)};
    }
    return spans;
}

}  // namespace

TEST(SampleMapper, FactoryChoosesByPixelsPerSampleAndTimeBases)
{
    struct Case {
        int width;
        float xMin, xMax;
        UINT split;
        float factor;
        Kind kind;
    } cases[] = {
        {400, 0, 1000, 0, 1.0f, Kind::Linear},     // 2.5 samples per pixel
        {400, 0, 1200, 0, 1.0f, Kind::Linear},     // m = 1/3, above the constant 0.33333f
        {400, 0, 1250, 0, 1.0f, Kind::MinMax},     // m = 0.32
        {1000, 0, 1000, 200, 10.0f, Kind::TwoSlope},
        {1000, 0, 1000, 0, 10.0f, Kind::Linear},   // split not strictly inside the range
        {1000, 0, 1000, 1000, 10.0f, Kind::Linear},
        {1000, 0, 1000, 200, 1.0f, Kind::Linear},  // one slope
        {400, 1000, 0, 0, 1.0f, Kind::Linear},     // reversed range: never a fixed-point walk
        {400, 5, 5, 0, 1.0f, Kind::Linear},        // empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, " << c.xMin << ".." << c.xMax << ", split " << c.split
                                        << " factor " << c.factor);
        Mapper mapper = Make(c.width, c.xMin, c.xMax, c.split, c.factor);
        ASSERT_TRUE(mapper);
        EXPECT_EQ(c.kind, KindOf(mapper.get()));
        Mapper copy(mapper->Clone());
        ASSERT_TRUE(copy);
        EXPECT_EQ(c.kind, KindOf(copy.get()));
        EXPECT_EQ(mapper->SampleToPixel(c.xMax), copy->SampleToPixel(c.xMax));
    }
    Mapper linear = Make(400, 0, 1000);
    EXPECT_FLOAT_EQ(0.4f, static_cast<CLinearMapper*>(linear.get())->GetXScale());
}

TEST(SampleMapper, MinMaxColumnsPairNearestExtremeFirst)
{
    // 0.3 pixels per sample from pixel 0: samples 0-3, 4-6 and 7-8 share columns 0, 1 and 2.
    Mapper mapper = Make(300, 0, 1000);
    ASSERT_EQ(Kind::MinMax, KindOf(mapper.get()));
    const std::vector<short> data = {5, -7, 9, 1, 20, 30, 25, -40, -10};
    std::vector<POINT> points(16, POINT{-1, -1});
    ASSERT_EQ(7u, mapper->MapShortBlock(points.data(), 16, data.data(), 9, FALSE));
    // Element 0 repeats element 1 on a fresh screen; column 2 starts with -10, nearer to 30.
    const POINT expected[7] = {{0, -7}, {0, -7}, {0, 9}, {1, 20}, {1, 30}, {2, -10}, {2, -40}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(expected[i].x, points[i].x) << i;
        EXPECT_EQ(expected[i].y, points[i].y) << i;
    }
    EXPECT_EQ(9u, mapper->GetSampleCount());
}

TEST(SampleMapper, MinMaxColumnsHoldTrueExtremes)
{
    // Four samples per pixel from pixel 0: column c holds samples 4c .. 4c + 3.
    std::mt19937 random(59);
    const std::vector<short> data = RandomShorts(4000, random);
    Mapper mapper = Make(250, 0, 1000);
    ASSERT_EQ(Kind::MinMax, KindOf(mapper.get()));
    std::vector<POINT> join;
    const std::vector<POINT> points = MapInChunks(*mapper, data, {(UINT)data.size()}, &join);
    EXPECT_EQ(join[0].x, join[1].x);   // a fresh screen starts at its own first point
    EXPECT_EQ(join[0].y, join[1].y);
    ASSERT_EQ(2000u, points.size());
    for (LONG c = 0; c < 1000; ++c) {
        const auto [lo, hi] = std::minmax_element(data.begin() + 4 * c, data.begin() + 4 * c + 4);
        const std::pair<LONG, LONG> pair = std::minmax(points[2 * c].y, points[2 * c + 1].y);
        ASSERT_EQ(c, points[2 * c].x);
        ASSERT_EQ(c, points[2 * c + 1].x);
        ASSERT_EQ(*lo, pair.first) << "column " << c;
        ASSERT_EQ(*hi, pair.second) << "column " << c;
    }
}

TEST(SampleMapper, ChunkedRunsGiveTheSamePointsAsOneRun)
{
    std::mt19937 random(417);
    const std::vector<short> shorts = RandomShorts(6000, random);
    std::vector<float> floats(shorts.begin(), shorts.end());
    struct Case {
        int width;
        float xMax;
        UINT split;
        float factor;
        UINT multiple;   // chunk sizes: multiples of the samples per column, for min/max
    } cases[] = {
        {250, 1000, 0, 1.0f, 4},      // min/max, four samples per column
        {100, 1000, 0, 1.0f, 10},     // min/max, ten
        {700, 1000, 0, 1.0f, 1},      // linear, 0.7 pixels per sample
        {997, 1000, 0, 1.0f, 1},      // linear
        {1000, 1000, 200, 10.0f, 1},  // two slopes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px over 0.." << c.xMax);
        for (int round = 0; round < 20; ++round) {
            const std::vector<UINT> chunks = RandomChunks((UINT)shorts.size(), c.multiple, random);
            Mapper whole = Make(c.width, 0, c.xMax, c.split, c.factor);
            Mapper chunked = Make(c.width, 0, c.xMax, c.split, c.factor);
            ASSERT_EQ(MapInChunks(*whole, shorts, {(UINT)shorts.size()}).size(),
                      MapInChunks(*chunked, shorts, chunks).size());
            whole->Reset();
            chunked->Reset();
            const std::vector<POINT> a = MapInChunks(*whole, floats, {(UINT)floats.size()});
            const std::vector<POINT> b = MapInChunks(*chunked, floats, chunks);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i].x, b[i].x) << i;
                ASSERT_EQ(a[i].y, b[i].y) << i;
            }
        }
    }
}

TEST(SampleMapper, ChunksSplittingColumnsCoverTheSameSpans)
{
    // 0.32 pixels per sample: chunks of any size split columns, and every column's span of Y is
    // still that of the run mapped at once.
    std::mt19937 random(1250);
    const std::vector<short> data = RandomShorts(5000, random);
    Mapper whole = Make(400, 0, 1250);
    ASSERT_EQ(Kind::MinMax, KindOf(whole.get()));
    const auto reference = ColumnSpans(MapInChunks(*whole, data, {(UINT)data.size()}));
    for (int round = 0; round < 20; ++round) {
        Mapper chunked = Make(400, 0, 1250);
        EXPECT_EQ(reference, ColumnSpans(MapInChunks(*chunked, data, RandomChunks((UINT)data.size(), 1, random))));
    }
}

TEST(SampleMapper, AutozeroTakesTheBaselineAtTheSweepStart)
{
    struct Case {
        UINT autozeroCount;
        std::vector<short> first;
        int baseline;
    } cases[] = {
        {4, {-1, -2, -3, -4, 100}, -2},   // mean -2.5, truncated toward zero
        {3, {10, 11, 13, -50}, 11},       // 34 / 3
        {0, {-1, -2, -3, -4}, 0},         // no baseline
        {8, {-3, -3}, -3},                // fewer samples than the count: those there are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "autozero count " << c.autozeroCount);
        Mapper mapper = Make(1000, 0, 1000, 0, 1.0f, 1, c.autozeroCount);
        POINT points[16];
        const UINT n = mapper->MapShortBlock(points, 16, c.first.data(), (UINT)c.first.size(), TRUE);
        ASSERT_EQ(c.first.size() + 1, n);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(c.first[i] - c.baseline, points[i + 1].y);
        // A second block of the same sweep keeps the baseline, whatever its values.
        const short second[3] = {1000, 2000, 3000};
        mapper->MapShortBlock(points, 16, second, 3, TRUE);
        EXPECT_EQ(1000 - c.baseline, points[1].y);
        // The next sweep takes a new one (the mean of 1000, 2000 and 3000).
        mapper->Reset();
        mapper->MapShortBlock(points, 16, second, 3, TRUE);
        EXPECT_EQ(c.autozeroCount ? -1000 : 1000, points[1].y);
    }
    // Float samples: the mean, and autozero off leaves the values as they are.
    Mapper mapper = Make(1000, 0, 1000, 0, 1.0f, 2, 2);
    const float interleaved[6] = {10.0f, 99.0f, 20.0f, 99.0f, 40.0f, 99.0f};
    POINT points[8];
    mapper->MapFloatBlock(points, 8, interleaved, 3, TRUE);
    EXPECT_FLOAT_EQ(15.0f, mapper->GetFloatBaseline());
    EXPECT_EQ(25, points[3].y);
    mapper->MapFloatBlock(points, 8, interleaved, 3, FALSE);
    EXPECT_EQ(40, points[3].y);   // autozero switched off: nothing is subtracted any more
}

TEST(SampleMapper, TwoTimeBasesMeetAtTheSplit)
{
    // 200 samples at 0.1 ms, then 800 at 1.0 ms, over 0..1000 on 1000 pixels.
    Mapper mapper = Make(1000, 0, 1000, 200, 10.0f);
    ASSERT_EQ(Kind::TwoSlope, KindOf(mapper.get()));
    EXPECT_EQ(24, mapper->SampleToPixel(200.0f));                         // the second line
    EXPECT_EQ(24, mapper->SampleToPixel(std::nextafter(200.0f, 0.0f)));  // the first line
    EXPECT_EQ(1000, mapper->SampleToPixel(1000.0f));
    EXPECT_EQ(0, mapper->SampleToPixel(0.0f));
    for (int px = 0; px <= 1000; ++px)
        ASSERT_NEAR(px, mapper->SampleToPixel(mapper->PixelToSample(px)), 1) << px;

    std::vector<short> data(1000, 0);
    std::vector<POINT> points(1001);
    ASSERT_EQ(1001u, mapper->MapShortBlock(points.data(), 1001, data.data(), 1000, FALSE));
    for (UINT i = 0; i < 1000; ++i)
        ASSERT_EQ(mapper->SampleToPixel((float)i), points[i + 1].x) << i;
}

TEST(SampleMapper, LinearBlocksTruncateWhereSampleToPixelRounds)
{
    const RECT rect = {10, 0, 410, 100};
    Mapper mapper(CreateSampleMapper(0, 999, &rect, 1, 0, 0, 1.0f, 0));
    ASSERT_EQ(Kind::Linear, KindOf(mapper.get()));
    EXPECT_EQ(410, mapper->SampleToPixel(999.0f));
    std::vector<short> data(1000, 0);
    std::vector<POINT> points(1001);
    mapper->MapShortBlock(points.data(), 1001, data.data(), 1000, FALSE);
    const double m = static_cast<CLinearMapper*>(mapper.get())->GetXScale();
    bool rounded = false;
    for (UINT i = 0; i < 1000; ++i) {
        const double exact = i * m + 10;
        ASSERT_LE(points[i + 1].x, exact + 1e-3) << i;
        ASSERT_GT(points[i + 1].x + 1, exact - 1e-3) << i;
        rounded |= mapper->SampleToPixel((float)i) == points[i + 1].x + 1;
    }
    EXPECT_TRUE(rounded);
    for (int px = 10; px <= 410; ++px)
        ASSERT_NEAR(px, mapper->SampleToPixel(mapper->PixelToSample(px)), 1) << px;
}

TEST(SampleMapper, NoFormWritesPastTheCapacity)
{
    const POINT guard = {0x5A5A5A5A, 0x5A5A5A5A};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> width(50, 1200), start(0, 3000), chunk(0, 40), form(0, 3);
    const std::vector<short> shorts = RandomShorts(6000, random);
    const std::vector<float> floats(shorts.begin(), shorts.end());
    for (UINT capacity : {7u, 8u, 9u}) {
        for (int round = 0; round < 400; ++round) {
            const int w = width(random);
            const UINT split = round % 3 == 0 ? 300 : 0;
            Mapper mapper = Make(w, 0, 2000, split, 4.0f);
            Mapper reference(mapper->Clone());
            const UINT at = (UINT)start(random);
            mapper->SetSampleCount(at);
            reference->SetSampleCount(at);
            UINT count = (UINT)chunk(random);
            const int f = form(random);
            if (f == 3)   // the line loop's chunk always fits whole
                count = mapper->AdjustCount(capacity - 1);
            std::vector<POINT> buffer(capacity + 4, guard), big(200, guard);
            UINT n = 0, r = 0;
            switch (f) {
            case 0:
            case 3:
                n = mapper->MapShortBlock(buffer.data(), capacity, shorts.data() + at, count, FALSE);
                r = reference->MapShortBlock(big.data(), 200, shorts.data() + at, count, FALSE);
                break;
            case 1:
                n = mapper->MapShortSamples(buffer.data(), capacity, shorts.data() + at, count, FALSE);
                r = reference->MapShortSamples(big.data(), 200, shorts.data() + at, count, FALSE);
                break;
            case 2:
                n = mapper->MapFloatSamples(buffer.data(), capacity, floats.data() + at, count, FALSE);
                r = reference->MapFloatSamples(big.data(), 200, floats.data() + at, count, FALSE);
                break;
            }
            SCOPED_TRACE(testing::Message() << "capacity " << capacity << ", width " << w << ", form " << f
                                            << ", count " << count);
            ASSERT_LE(n, capacity);
            for (UINT i = capacity; i < buffer.size(); ++i)
                ASSERT_EQ(guard.x, buffer[i].x) << i;
            const UINT taken = mapper->GetSampleCount() - at;
            ASSERT_LE(taken, count);
            if (f == 1 || f == 2) {
                ASSERT_EQ(std::min(count, capacity - 1), taken);
            } else if (f == 3) {
                ASSERT_EQ(count, taken);
            }
            // The points that fit are those of the unbounded call.
            ASSERT_LE(n, r);
            for (UINT i = 1; i < n; ++i) {
                ASSERT_EQ(big[i].x, buffer[i].x) << i;
                ASSERT_EQ(big[i].y, buffer[i].y) << i;
            }
        }
    }
}
