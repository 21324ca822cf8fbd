#include <math.h>

#include <new>

#include "drawing/PixelMath.h"
#include "drawing/SampleMapper.h"

namespace {

const double FIXED_ONE = 4294967296.0;   // 2^32
// The screen's origin is kept within +-2^28 pixels, so that origin + index x step fits 63 bits.
const double ORIGIN_LIMIT = 268435456.0;
const UINT NO_END = 0xFFFFFFFFu;
const LONGLONG FIXED_UNIT = 1LL << 32;   // one pixel

template <typename T>
void TakeExtremes(const T* p, UINT n, UINT stride, T* lo, T* hi)
{
    T a = *lo, b = *hi;
    for (UINT i = 0; i < n; ++i, p += stride) {
        const T v = *p;
        a = v < a ? v : a;
        b = v > b ? v : b;
    }
    *lo = a;
    *hi = b;
}

}  // namespace

CMinMaxMapper::CMinMaxMapper(float xScale, float xOffset, UINT stride, UINT startCount, UINT autozeroCount)
    : CLinearMapper(xScale, xOffset, stride, startCount, autozeroCount)
{
    const double step = xScale > 0.0f && xScale < 1.0f ? (double)xScale * FIXED_ONE : 0.0;
    m_step = (UINT)step;
    double origin = xOffset;
    if (!(origin > -ORIGIN_LIMIT))
        origin = -ORIGIN_LIMIT;
    else if (origin > ORIGIN_LIMIT)
        origin = ORIGIN_LIMIT;
    // Floor, not truncation: a screen whose origin lies left of pixel 0 walks the same columns.
    m_origin = (LONGLONG)floor(origin * FIXED_ONE);
}

CSampleMapper* CMinMaxMapper::Clone() const
{
    return new (std::nothrow) CMinMaxMapper(*this);
}

UINT CMinMaxMapper::AdjustCount(UINT points) const
{
    // A chunk of n samples spans (n - 1) x xScale pixels and can touch one partial column at
    // each end: it needs at most floor((n - 1) x xScale) + 2 columns of two points each beside
    // the join point.
    const UINT columns = points / 2;
    if (columns < 2)
        return columns;
    const double n = floor((columns - 2) / (double)m_xScale) + 1.0;
    return n < (double)NO_END ? (UINT)n : NO_END;
}

int CMinMaxMapper::ColumnOf(UINT index) const
{
    return ClampToPixel((double)(Position(index) >> 32));
}

template <typename T>
UINT CMinMaxMapper::MapColumns(POINT* points, UINT capacity, const T* data, UINT count, BOOL autozero)
{
    if (capacity == 0)
        return 0;
    ApplyAutozero(data, count, autozero);
    const UINT first = m_sampleCount;
    const UINT maxColumns = (capacity - 1) / 2;
    UINT taken = 0;
    UINT written = 0;
    for (UINT columns = 0; taken < count && columns < maxColumns; ++columns) {
        // The column of the next sample, and the first sample index past it.
        const UINT index = first + taken;
        const LONGLONG column = Position(index) >> 32;
        UINT end = NO_END;
        if (m_step != 0) {
            const LONGLONG past = (column + 1) * FIXED_UNIT - m_origin;   // > index x step >= 0
            const ULONGLONG e = ((ULONGLONG)past + m_step - 1) / m_step;
            end = e < NO_END ? (UINT)e : NO_END;
        }
        // At least the sample itself: at the end of the counter's range `end` is no further on.
        UINT n = end > index ? end - index : 1;
        if (n > count - taken)
            n = count - taken;
        const T* p = data + (size_t)taken * m_stride;
        T lo = *p, hi = *p;
        TakeExtremes(p + m_stride, n - 1, m_stride, &lo, &hi);
        taken += n;
        const int x = ClampToPixel((double)column);
        points[written + 1] = {x, Y(lo)};
        points[written + 2] = {x, Y(hi)};
        written += 2;
    }
    JoinFreshScreen(points, written, first);
    OrderColumnPairs(points, written + 1);
    m_sampleCount += taken;
    return written + 1;
}

UINT CMinMaxMapper::MapFloatSamples(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero)
{
    return MapOnePerSample(points, capacity, data, count, autozero, [this](UINT i) { return ColumnOf(i); });
}

UINT CMinMaxMapper::MapShortSamples(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero)
{
    return MapOnePerSample(points, capacity, data, count, autozero, [this](UINT i) { return ColumnOf(i); });
}

UINT CMinMaxMapper::MapFloatBlock(POINT* points, UINT capacity, const float* data, UINT count, BOOL autozero)
{
    return MapColumns(points, capacity, data, count, autozero);
}

UINT CMinMaxMapper::MapShortBlock(POINT* points, UINT capacity, const short* data, UINT count, BOOL autozero)
{
    return MapColumns(points, capacity, data, count, autozero);
}
