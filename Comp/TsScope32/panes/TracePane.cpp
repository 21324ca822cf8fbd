/*
 * Keeps one trace's vertical range consistent between its record, its axis and its sample mapper.
 * Zooming, autoscaling and new records go through SetYRange, which applies the zoom limits, while
 * full scale and scrolling go straight to ApplyRange; both ways end in UpdateYMapping, which hands
 * the axis's scale to the mapper. The mapper is rebuilt for a new X range or rectangle and then
 * needs its Y mapping again. Changes collect in m_changed until InvalidateIfChanged repaints once.
 */
#include "panes/TracePane.h"

#include <math.h>

#include <algorithm>

#include "drawing/PixelMath.h"
#include "drawing/TraceRecord.h"

namespace {

const float TOLERANCE = 1.0f / 100000.0f;
const float MIN_SPAN_PART = 1.0f / 1000.0f;   // of the full-scale span
const int SCROLL_STEPS = 20;                  // steps per shown span
const float AUTOSCALE_FILL = 0.9f;
// Without zoom limits a range may be empty: its scroll step falls back to a tiny positive one.
const float MIN_SCROLL_STEP = 1e-30f;

}  // namespace

// The margin depends on b alone, so the order of arguments matters and b = 0 demands an exact
// match. For b = 100 the values from 99.999 to 100.001 count as equal.
int FloatCompare(float a, float b)
{
    const float margin = fabsf(b) * TOLERANCE;
    if (a > b + margin)
        return 1;
    if (a < b - margin)
        return -1;
    return 0;
}

CTracePane::CTracePane()
{
    Reset();
}

CTracePane::~CTracePane()
{
    if (m_pen)
        DeleteObject(m_pen);
}

// The pen and the fonts survive a reset; GetPen compares the pen with the record anyway.
void CTracePane::Reset()
{
    ZeroMemory(&m_trace, sizeof(m_trace));
    m_trace.stride = 1;
    m_trace.yMax = 1.0f;
    m_trace.yMin = -1.0f;
    m_trace.scale = 1.0f;
    m_trace.offset = 0.0f;
    m_changed = 1;
    m_autozero = 0;
    SetRectEmpty(&m_rect);
    m_flags = 0;
    m_lastX = m_lastY = 0;
    m_autozeroCount = 0;
    m_sequenceLength = 0;
    m_error = 0;
    m_axis.SetRange(-1.0, 1.0);
    m_axis.SetRectVertical(m_rect);
    m_axis.SetUnits(m_trace.units);
    // SetXRange carries the old mapper's sample count and the timebase split into the new one, so
    // both are cleared before it is called below.
    m_mapper.reset();
    m_timebases = NULL;
    m_timebaseCount = 0;
    SetXRange(0.0f, 10.0f, 0);
}

// The pen stays out of the copy because each pane deletes its own; GetPen makes one here when
// needed. The timebases are shared by pointer, not duplicated.
BOOL CTracePane::Assign(const CTracePane& other)
{
    m_changed = other.m_changed;
    m_autozero = other.m_autozero;
    m_trace = other.m_trace;
    m_rect = other.m_rect;
    m_nameFont = other.m_nameFont;
    m_flags = other.m_flags;
    m_lastX = other.m_lastX;
    m_lastY = other.m_lastY;
    m_xMin = other.m_xMin;
    m_xMax = other.m_xMax;
    m_autozeroCount = other.m_autozeroCount;
    m_timebases = other.m_timebases;
    m_timebaseCount = other.m_timebaseCount;
    m_sequenceLength = other.m_sequenceLength;
    m_error = other.m_error;
    m_mapper.reset(other.m_mapper ? other.m_mapper->Clone() : NULL);
    const BOOL axisCopied = m_axis.Assign(other.m_axis);
    // A missing mapper is a failure only if the source had one.
    return axisCopied && (m_mapper || !other.m_mapper);
}

void CTracePane::SetTrace(const SCOPE_Trace& trace)
{
    // The pane keeps its range until the new one passes the limits.
    const float top = m_trace.yMax;
    const float bottom = m_trace.yMin;
    m_trace = trace;
    RepairTraceRecord(&m_trace);
    const float newTop = m_trace.yMax;
    const float newBottom = m_trace.yMin;
    // SetYRange judges a request against the range now shown, so the old range goes back into the
    // record before the new one is tried.
    m_trace.yMax = top;
    m_trace.yMin = bottom;
    m_axis.SetUnits(m_trace.units);
    m_changed = 1;
    // Even a refused range needs ApplyRange, because the new record may bring another scale and
    // offset for the mapper.
    if (!SetYRange(newTop, newBottom))
        ApplyRange(top, bottom);
}

void CTracePane::SetRect(const RECT& rect)
{
    m_changed = 1;
    m_rect = rect;
    const int strip = GetNameStripWidth();
    // The axis lies left of the data, between the name strip and the pane's left edge.
    const RECT axis = {strip, rect.top + 1, rect.left - 1, rect.bottom - 1};
    m_axis.SetRectVertical(axis);
    m_axis.SetUnitsOnAxis(strip == 0);
    // This comes after the axis has its rectangle, since it ends in UpdateYMapping, which reads
    // the axis's pixel scale. Passing 0 also clears the stored autozero count.
    SetXRange(m_xMin, m_xMax, 0);
    // SetXRange preserves the sample count, so a separate reset is needed to start the line again
    // at sample 0.
    ResetMapper();
}

void CTracePane::ResetMapper()
{
    if (m_mapper) {
        m_mapper->Reset();
        m_lastX = m_mapper->SampleToPixel(0.0f);
    }
}

void CTracePane::SetXRange(float xMin, float xMax, UINT autozeroCount)
{
    UINT split = 0;
    float factor = 1.0f;
    const UINT stride = m_trace.stride ? m_trace.stride : 1;
    if (m_timebases && m_timebaseCount >= 2 && m_timebases[0].interval > 0.0) {
        // The split is the number of this trace's samples in the first timebase: 100 sequences of
        // 4 values at stride 2 give 200. The product is taken in 64 bits so that it can't wrap
        // before the division.
        split = (UINT)((ULONGLONG)m_timebases[0].count * m_sequenceLength / stride);
        // Intervals of 0.5 and 2 give a factor of 4; the test above keeps the divisor positive.
        factor = (float)(m_timebases[1].interval / m_timebases[0].interval);
    }
    // The count must be read before the old mapper is destroyed, so that the new one goes on from
    // the same sample.
    const UINT start = m_mapper ? m_mapper->GetSampleCount() : 0;
    m_mapper.reset();
    m_mapper.reset(CreateSampleMapper(xMin, xMax, &m_rect, stride, start, split, factor, autozeroCount));
    m_xMin = xMin;
    m_xMax = xMax;
    m_autozeroCount = autozeroCount;
    UpdateYMapping();
}

// Only the pointer is kept, so the array must outlive its use here. The mapper takes notice at the
// next SetXRange.
void CTracePane::SetTimebases(const SCOPE_Timebase* timebases, int count)
{
    m_timebases = timebases;
    m_timebaseCount = count;
}

void CTracePane::SetFlags(UINT flags)
{
    m_flags = flags;
    m_changed = 1;
}

void CTracePane::SetFonts(HFONT axisFont, HFONT nameFont)
{
    m_axis.SetFont(axisFont);
    m_nameFont.SetFont(nameFont);
    m_changed = 1;
}

void CTracePane::SetAutozero(BOOL on)
{
    // The member is a single byte: a BOOL such as 256 would be cut to 0 if stored directly.
    m_autozero = on ? 1 : 0;
    m_axis.SetZeroLabel(on);
    m_changed = 1;
}

int CTracePane::GetNameStripWidth() const
{
    if (m_flags & SCOPE_FLAG_NO_NAME_UNITS)
        return 0;
    const int h = m_nameFont.GetHeight();
    return (m_flags & SCOPE_FLAG_ONE_LINE_NAME) ? h : 2 * h;
}

BOOL CTracePane::Fail(int error)
{
    m_error = error;
    return FALSE;
}

// Sets the range without any limit check. The axis must have it before UpdateYMapping asks for its
// scale.
void CTracePane::ApplyRange(float top, float bottom)
{
    m_trace.yMax = top;
    m_trace.yMin = bottom;
    m_axis.SetRange(bottom, top);
    UpdateYMapping();
}

// A span beyond a limit is cut to that limit, and refused only if the pane already stands there.
// With a full scale of -10 to 10 the smallest span is 0.02: asking for 0.01 while showing 1 gives
// 0.02, asking again fails with the zoom-in error. Asking for 40 gives 20 in the same way.
BOOL CTracePane::SetYRange(float top, float bottom)
{
    m_error = 0;
    m_changed = 1;
    // This refusal leaves the error code at 0.
    if (!isfinite(top) || !isfinite(bottom))
        return FALSE;
    float centre = (top + bottom) / 2.0f;
    float span = fabsf(top - bottom);
    // The span is handled as a positive size and the sign turns an inverted range back at the end:
    // centre 0, span 4 and sign -1 give top -2 and bottom 2.
    const float sign = top < bottom ? -1.0f : 1.0f;
    if (!(m_flags & SCOPE_FLAG_NO_Y_ZOOM_LIMITS)) {
        const float full = m_trace.fullScaleMax - m_trace.fullScaleMin;
        const float minimum = full * MIN_SPAN_PART;
        const float current = fabsf(m_trace.yMax - m_trace.yMin);
        if (FloatCompare(span, minimum) < 0) {
            if (FloatCompare(current, minimum) <= 0)
                return Fail(SCOPE_ERROR_Y_ZOOM_IN);
            span = minimum;
        }
        if (FloatCompare(span, full) > 0) {
            if (FloatCompare(current, full) >= 0)
                return Fail(SCOPE_ERROR_Y_ZOOM_OUT);
            span = full;
        }
        // Only the centre is held inside the full scale, so up to half a span may show beyond it;
        // GetScrollRange allows for the same excess.
        if (centre < m_trace.fullScaleMin)
            centre = m_trace.fullScaleMin;
        if (centre > m_trace.fullScaleMax)
            centre = m_trace.fullScaleMax;
    }
    ApplyRange(centre + span / 2.0f * sign, centre - span / 2.0f * sign);
    return TRUE;
}

// A factor of 2 halves the span and a negative one turns the range over. From 4..0, factor 2 gives
// 3..1 around the centre, or 2..0 when anchored at the bottom. An anchored factor of -1 takes the
// top as its edge and gives 0..4, the same values inverted.
BOOL CTracePane::Zoom(float factor)
{
    if (!isfinite(factor) || factor == 0.0f)
        return FALSE;
    const float top = m_trace.yMax;
    const float bottom = m_trace.yMin;
    if (m_trace.anchoredZoom) {
        const float edge = factor > 0.0f ? bottom : top;
        return SetYRange(edge + (top - bottom) / factor, edge);
    }
    const float centre = (top + bottom) / 2.0f;
    const float half = (top - bottom) / 2.0f / factor;
    return SetYRange(centre + half, centre - half);
}

void CTracePane::FullScale()
{
    m_changed = 1;
    if (m_trace.yMax < m_trace.yMin)
        ApplyRange(m_trace.fullScaleMin, m_trace.fullScaleMax);
    else
        ApplyRange(m_trace.fullScaleMax, m_trace.fullScaleMin);
}

template <typename Descriptor>
BOOL CTracePane::ScanExtremes(UINT sequences, const Descriptor* ring, UINT position, float* low, float* high) const
{
    const UINT stride = m_trace.stride;
    const UINT length = m_sequenceLength;
    if (!ring || stride == 0 || length == 0)
        return FALSE;
    const Descriptor* d = ring;
    // Position 0 has no samples before it in this descriptor, so the walk starts behind the last
    // whole sequence of the previous one.
    if (position == 0) {
        d = d->previous;
        if (!d)
            return FALSE;
        position = d->sampleCount / length;
    }
    // This is the trace's last value before position: with length 4, stride 2, first value 1 and
    // position 3 it is 11, followed by 9, 7 and 5. The index is signed because the walk goes below
    // zero at a descriptor's start.
    LONGLONG index = (LONGLONG)position * length + m_trace.firstValue - stride;
    ULONGLONG samples = (ULONGLONG)sequences * length / stride;
    if (samples == 0)
        samples = 1;
    for (ULONGLONG k = 0; k < samples; ++k, index -= stride) {
        // An index of -1 becomes 99 in a previous descriptor of 100 samples. The loop covers
        // descriptors shorter than a stride, and stopping at an empty one keeps it from circling
        // the ring without progress.
        while (index < 0) {
            d = d->previous;
            if (!d || d->sampleCount == 0)
                return FALSE;
            index += d->sampleCount;
        }
        if (!d->data || index >= (LONGLONG)d->sampleCount)
            return FALSE;
        const float value = (float)d->data[index];
        if (k == 0 || value < *low)
            *low = value;
        if (k == 0 || value > *high)
            *high = value;
    }
    return TRUE;
}

// Data from -0.9 to 0.9 yields the range 1 to -1, turned over if the pane is inverted. Constant
// data asks for a zero span, which SetYRange widens or refuses unless the limits are off.
BOOL CTracePane::AutoscaleTo(float low, float high)
{
    const float centre = (low + high) / 2.0f;
    float span = (high - low) / AUTOSCALE_FILL;
    if (m_trace.yMax < m_trace.yMin)
        span = -span;
    return SetYRange(centre + span / 2.0f, centre - span / 2.0f);
}

BOOL CTracePane::AutoscaleShort(UINT sequences, const SCOPE_ShortBuffer* ring, UINT position)
{
    float low = 0.0f, high = 0.0f;
    if (IsFloat() || !ScanExtremes(sequences, ring, position, &low, &high))
        return FALSE;
    float a = low * m_trace.scale + m_trace.offset;
    float b = high * m_trace.scale + m_trace.offset;
    // A negative scale swaps the ends: raw -100 and 200 at scale -0.01 and offset 0 become 1 and
    // -2, so they are ordered again.
    return AutoscaleTo(fminf(a, b), fmaxf(a, b));
}

BOOL CTracePane::AutoscaleFloat(UINT sequences, const SCOPE_FloatBuffer* ring, UINT position)
{
    float low = 0.0f, high = 0.0f;
    if (!IsFloat() || !ScanExtremes(sequences, ring, position, &low, &high))
        return FALSE;
    return AutoscaleTo(low, high);
}

void CTracePane::GetFullScaleRange(float* top, float* bottom) const
{
    *top = m_trace.fullScaleMax;
    *bottom = m_trace.fullScaleMin;
}

// Full scale -10 to 10 gives 20 and -20, enough for a full-scale span centred on either limit.
void CTracePane::GetScrollRange(float* first, float* second, BOOL inverted) const
{
    const float centre = (m_trace.fullScaleMax + m_trace.fullScaleMin) / 2.0f;
    const float full = m_trace.fullScaleMax - m_trace.fullScaleMin;
    *first = inverted ? centre - full : centre + full;
    *second = inverted ? centre + full : centre - full;
}

// The step is negative for an inverted range, as is the distance from first to second, so the
// callers' quotients stay positive. It is never zero because they divide by it.
float CTracePane::ScrollStep() const
{
    const float step = (m_trace.yMax - m_trace.yMin) / SCROLL_STEPS;
    if (step != 0.0f)
        return step;
    // An empty range (only without zoom limits) scrolls by the smallest span's step.
    float fallback = (m_trace.fullScaleMax - m_trace.fullScaleMin) * MIN_SPAN_PART / SCROLL_STEPS;
    if (!(fallback > 0.0f))
        fallback = MIN_SCROLL_STEP;
    return fallback;
}

void CTracePane::UpdateScrollBar(HWND bar) const
{
    if (!bar)
        return;
    float first = 0.0f, second = 0.0f;
    GetScrollRange(&first, &second, m_trace.yMax < m_trace.yMin);
    const float visible = m_trace.yMax - m_trace.yMin;
    const float d = ScrollStep();
    SCROLLINFO info = {sizeof(info), SIF_ALL | SIF_DISABLENOSCROLL};
    info.nMin = 0;
    // For full scale -10 to 10 showing 5 to -5, the step is 0.5: nMax is 79, the page 20 and the
    // position 30.
    info.nMax = ClampToInt((first - second) / d + 0.5) - 1;
    if (info.nMax < 0)
        info.nMax = 0;
    info.nPage = (UINT)ClampToInt(visible / d + 0.5);
    info.nPos = ClampToInt((first - m_trace.yMax) / d + 0.5);
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

BOOL CTracePane::OnScroll(UINT code, int position, HWND bar)
{
    // SB_ENDSCROLL is above SB_BOTTOM and moves nothing.
    if (code > SB_BOTTOM)
        return FALSE;
    m_changed = 1;
    float first = 0.0f, second = 0.0f;
    GetScrollRange(&first, &second, m_trace.yMax < m_trace.yMin);
    const float visible = m_trace.yMax - m_trace.yMin;
    const float d = ScrollStep();
    float top = m_trace.yMax;
    switch (code) {
    case SB_LINEUP: top += d; break;
    case SB_LINEDOWN: top -= d; break;
    case SB_PAGEUP: top += SCROLL_STEPS * d; break;
    case SB_PAGEDOWN: top -= SCROLL_STEPS * d; break;
    case SB_THUMBPOSITION:
    // The inverse of nPos in UpdateScrollBar: position 30 with step 0.5 and first 20 puts the top
    // at 5.
    case SB_THUMBTRACK: top = first - position * d; break;
    case SB_TOP: top = first; break;
    case SB_BOTTOM: top = second + visible; break;
    }
    // Scrolling keeps the span, so a view that runs past an end is pushed back against it whole
    // instead of being shortened.
    float bottom = top - visible;
    const float hi = fmaxf(first, second);
    const float lo = fminf(first, second);
    if (top < lo || top > hi) {
        top = first;
        bottom = first - visible;
    }
    if (bottom < lo || bottom > hi) {
        bottom = second;
        top = second + visible;
    }
    if (top == m_trace.yMax && bottom == m_trace.yMin)
        return FALSE;
    ApplyRange(top, bottom);
    if (bar)
        SetScrollPos(bar, SB_CTL, ClampToInt((first - top) / d + 0.5), TRUE);
    return TRUE;
}

BOOL CTracePane::IsYViewPartial() const
{
    float first = 0.0f, second = 0.0f;
    GetScrollRange(&first, &second, m_trace.yMax < m_trace.yMin);
    const float margin = 0.001f * (first - second);
    return m_trace.yMax < first - margin || m_trace.yMin > second + margin;
}

void CTracePane::UpdateYMapping()
{
    if (!m_mapper)
        return;
    double s = 0.0, o = 0.0;
    m_axis.GetScale(&s, &o);
    // Two linear steps become one, from raw sample to pixel: scale 0.01 and offset 1 with an axis
    // of -10 and 200 give -0.1 and 190. Raw 100 is value 2, pixel 180 either way.
    m_mapper->SetYMapping((float)(m_trace.scale * s), (float)(m_trace.offset * s + o));
}

// Hiding a trace sets both bits, while maximizing another sets only SCOPE_TRACE_NOT_SHOWN. That
// difference lets Unmaximize bring back just the panes that maximizing took away.
void CTracePane::SetHidden(BOOL hidden)
{
    const int bits = SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN;
    m_trace.flags = hidden ? (m_trace.flags | bits) : (m_trace.flags & ~bits);
    m_changed = 1;
}

void CTracePane::SetHiddenByMaximize(BOOL hidden)
{
    if (m_trace.flags & SCOPE_TRACE_KEEP_ON_MAXIMIZE)
        return;
    m_trace.flags = hidden ? (m_trace.flags | SCOPE_TRACE_NOT_SHOWN) : (m_trace.flags & ~SCOPE_TRACE_NOT_SHOWN);
    m_changed = 1;
}

void CTracePane::Unmaximize()
{
    if (!(m_trace.flags & SCOPE_TRACE_HIDDEN))
        m_trace.flags &= ~SCOPE_TRACE_NOT_SHOWN;
    m_changed = 1;
}

BOOL CTracePane::IsHiddenByMaximize() const
{
    return (m_trace.flags & (SCOPE_TRACE_NOT_SHOWN | SCOPE_TRACE_HIDDEN)) == SCOPE_TRACE_NOT_SHOWN;
}

HPEN CTracePane::GetPen()
{
    // Only one-pixel lines take the pen: a width beyond int's range is drawn one pixel wide, and
    // GDI would make a pen of the negative int's magnitude, each line of it taking seconds.
    const int width = std::max(0, GetLineWidth());
    // A change destroys the old pen, so a handle from an earlier call must be neither reused nor
    // still selected into a device context.
    if (!m_pen || width != m_penWidth || m_trace.color != m_penColour) {
        if (m_pen)
            DeleteObject(m_pen);
        m_pen = CreatePen(PS_SOLID, width, m_trace.color);
        m_penWidth = width;
        m_penColour = m_trace.color;
    }
    return m_pen;
}

void CTracePane::InvalidateIfChanged(HWND window)
{
    if (!m_changed)
        return;
    // The mark is cleared even without a window, so that change won't be repainted by a later
    // call.
    m_changed = 0;
    if (!window)
        return;
    const RECT axisArea = {0, m_rect.top, m_rect.left, m_rect.bottom};
    InvalidateRect(window, &axisArea, TRUE);
    InvalidateRect(window, &m_rect, TRUE);
}
