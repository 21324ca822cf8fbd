/*
 * Draws each kind of annotation by turning sequences and values into pixels through
 * COverlayMapping and stroking them into the non-null contexts of COverlayTargets. Items with
 * values find their row through Row, which takes off the baseline under autozero; vertical lines
 * need only an x and the pane's rectangle. Pixels are worked out afresh on each Draw, so items
 * hold no screen coordinates.
 */
#include "cursors/ScopeOverlay.h"

#include <string.h>

#include "HeapMemory.h"
#include "panes/TracePane.h"

namespace {

// The drawing takes one POINT per value: a polyline whose points would not fit a 32-bit size
// is refused on both builds alike.
const UINT MAX_POLYLINE_VALUES = 0xFFFFFFFFu / sizeof(POINT);

}  // namespace

void COverlayTargets::Line(POINT from, POINT to) const
{
    for (HDC dc : dcs) {
        if (!dc)
            continue;
        MoveToEx(dc, from.x, from.y, NULL);
        LineTo(dc, to.x, to.y);
    }
}

void COverlayTargets::Polyline(const POINT* points, int count) const
{
    for (HDC dc : dcs)
        if (dc)
            ::Polyline(dc, points, count);
}

void COverlayTargets::PolyPolyline(const POINT* points, const DWORD* counts, DWORD polylines) const
{
    for (HDC dc : dcs)
        if (dc)
            ::PolyPolyline(dc, points, counts, polylines);
}

COverlayMapping::COverlayMapping(const CTracePane& pane) : m_pane(pane)
{
    // A stride of 0 counts as 1 to avoid dividing by zero. The division is in double so that
    // fractions survive: length 10 at stride 4 is 2.5 samples per sequence, and X(2) then asks for
    // sample 5.
    const UINT stride = pane.GetTrace().stride ? pane.GetTrace().stride : 1;
    m_samplesPerSequence = (double)pane.GetSequenceLength() / stride;
}

BOOL COverlayMapping::IsAutozero() const
{
    return m_pane.IsAutozero();
}

int COverlayMapping::X(double sequences) const
{
    return m_pane.Mapper()->SampleToPixel((float)(sequences * m_samplesPerSequence));
}

int COverlayMapping::Y(int value) const
{
    return m_pane.Mapper()->ShortToPixelY(value);
}

int COverlayMapping::Y(float value) const
{
    return m_pane.Mapper()->FloatToPixelY(value);
}

int COverlayMapping::TickSize() const
{
    return m_pane.Axis().GetAverageCharWidth() - 1;
}

void* CScopeOverlay::operator new(size_t size) noexcept
{
    // Because this operator is noexcept, a new expression that gets NULL here yields NULL and
    // skips the constructor.
    return AllocMemory(size);
}

void CScopeOverlay::operator delete(void* block) noexcept
{
    FreeMemory(block);
}

CScopeOverlay::CScopeOverlay(int channelOffset, int colorCode, BOOL floatData)
    : m_channelOffset(channelOffset), m_colorCode(colorCode), m_float(floatData ? 1 : 0)
{
}

CScopeOverlay::~CScopeOverlay()
{
    // The items behind are taken off one at a time: deleting them through their own
    // destructors would recurse once per item, and a host may draw thousands.
    std::unique_ptr<CScopeOverlay> next = std::move(m_next);
    // The move detaches the rest of the list before the old item is deleted, so that item's own
    // destructor finds an empty link and does not recurse.
    while (next)
        next = std::move(next->m_next);
}

template <typename Value>
void TSymbolOverlay<Value>::Draw(const COverlayTargets& targets, const COverlayMapping& map) const
{
    const int cx = map.X(m_x);
    const int cy = this->Row(map, m_y);
    // Kind 4 has a fixed size of 2 pixels; the others grow with the axis font.
    const int s = m_kind == 4 ? 2 : map.TickSize();
    // Half-lengths of the cross's horizontal and vertical strokes.
    const int across = m_kind == 1 ? 1 : s;
    // With a tick size of 6, kind 1 covers cx - 1 to cx + 1 across and cy - 6 to cy + 6 down; kind
    // 2 swaps the two.
    const int down = m_kind == 2 ? 1 : s;
    const POINT points[] = {
        {cx - across, cy}, {cx + across + 1, cy},    // end points are not drawn
        {cx, cy - down},   {cx, cy + down + 1},
        {cx - s + 1, cy},  {cx, cy + s - 1},       {cx + s - 1, cy}, {cx, cy - s + 1}, {cx - s + 1, cy},
    };
    // Two strokes of 2 points, then the diamond, whose fifth point repeats its first to close it.
    // Passing 2 instead of 3 polylines leaves the diamond's points unused.
    const DWORD counts[] = {2, 2, 5};
    const bool diamond = m_kind != 0 && m_kind != 1 && m_kind != 2 && m_kind != 4;
    targets.PolyPolyline(points, counts, diamond ? 3 : 2);
}

template <typename Value>
BOOL TDataOverlay<Value>::Copy(const Value* values, int count)
{
    // The old values go first, so a refused or failed copy leaves HasData FALSE rather than stale
    // data. The cast of count to UINT relies on the count <= 0 test before it.
    m_values.Free();
    if (!values || count <= 0 || (UINT)count > MAX_POLYLINE_VALUES || !m_values.Resize((UINT)count))
        return FALSE;
    memcpy(m_values.GetData(), values, (size_t)count * sizeof(Value));
    return TRUE;
}

template <typename Value>
void TDataOverlay<Value>::Draw(const COverlayTargets& targets, const COverlayMapping& map) const
{
    const UINT count = m_values.GetCount();
    CHeapArray<POINT> points;
    if (count == 0 || !points.Resize(count))
        return;
    POINT* p = points.GetData();
    const Value* v = m_values.GetData();
    // The start is widened to double before i is added, so a start of 4294967295 is followed by
    // 4294967296 instead of wrapping to 0.
    for (UINT i = 0; i < count; ++i)
        p[i] = {map.X((double)m_start + i), this->Row(map, v[i])};
    targets.Polyline(p, (int)count);
}

template <typename Value>
void TLineOverlay<Value>::Draw(const COverlayTargets& targets, const COverlayMapping& map) const
{
    targets.Line({map.X(m_x1), this->Row(map, m_y1)}, {map.X(m_x2), this->Row(map, m_y2)});
}

void CVLineOverlay::Draw(const COverlayTargets& targets, const COverlayMapping& map) const
{
    const RECT& pane = map.Pane().GetRect();
    const int x = map.X(m_x);
    const int t = map.TickSize();
    // MulDiv rounds to nearest: for t = 7, 14 / 3 becomes 5 and u is 4, so a short mark is 8
    // pixels long against 14 for a full one.
    const int u = MulDiv(t, 2, 3) - 1;
    switch (m_kind) {
    case 0: targets.Line({x, pane.top}, {x, pane.bottom}); break;
    case 1: targets.Line({x, pane.top}, {x, pane.top + 2 * t}); break;
    case 2: targets.Line({x, pane.top}, {x, pane.top + 2 * u}); break;
    case 4: targets.Line({x, pane.bottom}, {x, pane.bottom - 2 * u}); break;
    default: targets.Line({x, pane.bottom}, {x, pane.bottom - 2 * t}); break;
    }
}

// The Draw and Copy bodies are defined in this source file alone, so other files link against
// these instantiations. A further value type needs its own lines here.
template class TSymbolOverlay<short>;
template class TSymbolOverlay<float>;
template class TDataOverlay<short>;
template class TDataOverlay<float>;
template class TLineOverlay<short>;
template class TLineOverlay<float>;
