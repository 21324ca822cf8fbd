// A pane's share of the live data: mapping in chunks that fit the point buffer, clipping to the
// pane, lines (width 1 by GDI, wider by the span rasteriser) and dots.
#include "panes/TracePane.h"

#include <algorithm>

#include "drawing/SpanRaster.h"

namespace {

// Overload resolution on the data pointer picks the mapper's short or float entry point, so the
// templates below can be written once for both sample types.
UINT MapBlock(CSampleMapper& m, POINT* p, UINT capacity, const short* d, UINT c, BOOL az)
{
    return m.MapShortBlock(p, capacity, d, c, az);
}

UINT MapBlock(CSampleMapper& m, POINT* p, UINT capacity, const float* d, UINT c, BOOL az)
{
    return m.MapFloatBlock(p, capacity, d, c, az);
}

UINT MapEach(CSampleMapper& m, POINT* p, UINT capacity, const short* d, UINT c, BOOL az)
{
    return m.MapShortSamples(p, capacity, d, c, az);
}

UINT MapEach(CSampleMapper& m, POINT* p, UINT capacity, const float* d, UINT c, BOOL az)
{
    return m.MapFloatSamples(p, capacity, d, c, az);
}

// Only the pointer's type counts and the pointer is never read, so the test works before the null
// check on the data.
bool IsFloatData(const short*) { return false; }
bool IsFloatData(const float*) { return true; }

}  // namespace

void CTracePane::DrawShort(const DrawSurface& surface, const short* data, UINT sequences, POINT* points,
                           UINT capacity)
{
    DrawSamples(surface, data, sequences, points, capacity);
}

void CTracePane::DrawFloat(const DrawSurface& surface, const float* data, UINT sequences, POINT* points,
                           UINT capacity)
{
    DrawSamples(surface, data, sequences, points, capacity);
}

template <typename T>
void CTracePane::DrawSamples(const DrawSurface& surface, const T* data, UINT sequences, POINT* points,
                             UINT capacity)
{
    // A block of the other sample type is dropped here, which lets the pane list hand every block
    // to every pane. Two points are the least that work: points[0] carries the previous point and
    // one more must fit.
    if (IsFloatData(data) != (IsFloat() != FALSE) || !points || capacity < 2 || !m_mapper || !data)
        return;
    const UINT stride = m_trace.stride ? m_trace.stride : 1;
    // The product is taken in 64 bits because sequences times length can pass 32 bits before the
    // division. With 2 sequences of 1000 values and a stride of 4, the pane has 500 samples.
    const UINT samples = (UINT)((ULONGLONG)sequences * m_sequenceLength / stride);
    data += m_trace.firstValue;
    if (m_trace.drawDots)
        DrawDots(surface, data, samples, points, capacity);
    else
        DrawLines(surface, data, samples, points, capacity);
}

template <typename T>
void CTracePane::DrawLines(const DrawSurface& surface, const T* data, UINT samples, POINT* points, UINT capacity)
{
    const int width = std::max(1, GetLineWidth());
    HGDIOBJ oldPen = NULL;
    if (width == 1) {
        HPEN pen = GetPen();
        oldPen = SelectObject(surface.dc, pen ? (HGDIOBJ)pen : GetStockObject(BLACK_PEN));
    } else {
        // The wide line does not go through the DC's pen, so GDI's batched calls must finish first
        // or they could land on top of it later.
        GdiFlush();
    }
    // One slot stays reserved for the carried point. The floor of 1 keeps the loop from offering
    // the mapper nothing.
    const UINT chunk = std::max(1u, m_mapper->AdjustCount(capacity - 1));
    // The mapper may take fewer samples than offered: loop until it has taken them all.
    while (samples > 0) {
        const UINT before = m_mapper->GetSampleCount();
        // Seeding with the last point joins this chunk to the previous one, also across calls;
        // without it the trace would show a gap at each border.
        points[0] = {m_lastX, m_lastY};
        const UINT k = MapBlock(*m_mapper, points, capacity, data, std::min(chunk, samples), m_autozero);
        const UINT taken = m_mapper->GetSampleCount() - before;
        // No progress means the same samples would be offered forever.
        if (k == 0 || taken == 0)
            break;
        // Must be saved before ClipPoints, which may clamp y in this same buffer; a clamped y
        // carried on would bend the next segment.
        m_lastX = points[k - 1].x;
        m_lastY = points[k - 1].y;
        UINT count = k;
        const POINT* first = ClipPoints(points, &count);
        if (count > 1) {
            if (width == 1)
                Polyline(surface.dc, first, (int)count);
            else
                RasterWideLine(surface, first, count, width, m_trace.color);
        }
        data += (size_t)taken * m_trace.stride;
        // The minimum keeps the unsigned count from wrapping when the mapper reports more samples
        // than are left.
        samples -= std::min(taken, samples);
    }
    if (oldPen)
        SelectObject(surface.dc, oldPen);
}

template <typename T>
void CTracePane::DrawDots(const DrawSurface& surface, const T* data, UINT samples, POINT* points, UINT capacity)
{
    const int width = std::max(1, GetLineWidth());
    GdiFlush();
    // Once a dot (of a huge width) has covered the surface, the rest are only mapped: drawing
    // each would fill the whole surface again, for every sample.
    bool covered = false;
    while (samples > 0) {
        const UINT before = m_mapper->GetSampleCount();
        points[0] = {m_lastX, m_lastY};
        const UINT k = MapEach(*m_mapper, points, capacity, data, samples, m_autozero);
        const UINT taken = m_mapper->GetSampleCount() - before;
        // points[0] is the carried point, so fewer than two points means that no new sample was
        // mapped.
        if (k < 2 || taken == 0)
            break;
        m_lastX = points[k - 1].x;
        m_lastY = points[k - 1].y;
        UINT count = k - 1;
        const POINT* first = ClipPoints(points + 1, &count);
        for (UINT i = 0; i < count && !covered; ++i)
            covered = RasterSquare(surface, first[i], width, m_trace.color);
        data += (size_t)taken * m_trace.stride;
        samples -= std::min(taken, samples);
    }
}

// Puts back both halves of the drawing position, the last point and the mapper's count. They
// belong together: the count decides where the next sample lands, the point where its line starts.
void CTracePane::RestoreDrawState(const DrawState& state)
{
    m_lastX = state.last.x;
    m_lastY = state.last.y;
    if (m_mapper)
        m_mapper->SetSampleCount(state.sampleCount);
}

// Narrows the points to those the pane needs, plus one neighbour on each side so that lines reach
// the edges. It relies on x not decreasing. With left 100, right 200 and x of 90, 95, 110, 190,
// 205, 210, it returns a pointer to 95 and a count of 4. Points all left of the pane leave one,
// which draws no line.
POINT* CTracePane::ClipPoints(POINT* points, UINT* count) const
{
    UINT begin = 0;
    while (begin < *count && points[begin].x < m_rect.left)
        ++begin;
    if (begin > 0)
        --begin;   // the line enters from the left edge
    UINT end = begin;
    while (end < *count && points[end].x <= m_rect.right)
        ++end;
    if (end < *count)
        ++end;     // and leaves across the right edge
    if (m_flags & SCOPE_FLAG_CLIP) {
        // Clamping in place makes the trace run along the pane's edge instead of crossing into a
        // neighbour.
        for (UINT i = begin; i < end; ++i)
            points[i].y = std::min(std::max(points[i].y, m_rect.top), m_rect.bottom - 1);
    }
    *count = end - begin;
    return points + begin;
}

void CTracePane::DrawHorizontalGrid(HDC dc, const RECT& rect) const
{
    int count = 0;
    const TickEntry* ticks = m_axis.GetTicks(&count);
    for (int i = 0; i < count; ++i) {
        const int y = ticks[i].pixel;
        if (y < rect.top || y > rect.bottom)
            continue;
        MoveToEx(dc, rect.left, y, NULL);
        // LineTo leaves out its end point, hence the extra column.
        LineTo(dc, rect.right + 1, y);
    }
}

void CTracePane::DrawThresholdLine(HDC dc, float threshold, const RECT& rect) const
{
    const int y = m_axis.WorldToPixel(threshold);
    // The pane's own rows decide whether the line shows, while the given rectangle only sets its
    // horizontal extent.
    if (y < m_rect.top || y > m_rect.bottom)
        return;
    MoveToEx(dc, rect.left, y, NULL);
    LineTo(dc, rect.right + 1, y);
}

BOOL CTracePane::GetThresholdMarkerRect(float threshold, RECT* rect) const
{
    const int y = m_axis.WorldToPixel(threshold);
    if (y < m_rect.top || y > m_rect.bottom)
        return FALSE;
    const int c = m_nameFont.GetAverageCharWidth();
    // Half the marker's height, which comes to c: with c = 6 the marker is 12 wide, from 14 to 2
    // pixels left of the data area, and reaches 6 above and below y.
    const int d = MulDiv(2 * c, 2, 4);
    *rect = {m_rect.left - 2 * c - 2, y - d, m_rect.left - 2, y + d};
    return TRUE;
}
