// Time bases, the conversion between sequences and milliseconds, and the X range shared by the
// mode classes.
#include <math.h>

#include "display/ScopeDisplay.h"

namespace {

// MStoSequences divides by the interval, so zero, negative, infinite and NaN values are refused.
bool IsUsableTimebase(const SCOPE_Timebase& timebase)
{
    return isfinite(timebase.interval) && timebase.interval > 0.0;
}

}  // namespace

BOOL CScopeDisplay::SetTimebases(const SCOPE_Timebase* timebases, int count)
{
    if (!timebases || count < 1 || count > SCOPE_MAX_TIMEBASES)
        return FALSE;
    // All records are checked before one is stored, so a refused call leaves the current time
    // bases as they were.
    for (int i = 0; i < count; ++i) {
        if (!IsUsableTimebase(timebases[i]))
            return FALSE;
    }
    // The caller's records may be this object's own.
    SCOPE_Timebase copy[SCOPE_MAX_TIMEBASES];
    CopyMemory(copy, timebases, count * sizeof(SCOPE_Timebase));
    ApplyTimebases(copy, count);
    ResetAcqCounters();
    return TRUE;
}

void CScopeDisplay::StoreTimebases(const SCOPE_Timebase* timebases, int count)
{
    // The source may overlap the table, since InitMode hands back the display's own first record.
    // The count must already be within the table's size.
    MoveMemory(m_timebases, timebases, count * sizeof(SCOPE_Timebase));
    m_timebaseCount = count;
    m_panes.SetTimebases(m_timebases, m_timebaseCount);
}

// Walks the time bases, using up each one's count in turn. With 100 sequences at 1 ms and then 200
// at 0.5 ms, 150 sequences give 100 + 50 * 0.5 = 125 ms. Past the last one the result stays at the
// total, 200 ms; a single time base has no such end and its count is not read.
double CScopeDisplay::SequencesToMS(double sequences) const
{
    if (m_timebaseCount <= 1)
        return sequences * m_timebases[0].interval;
    double ms = 0.0;
    for (int i = 0; i < m_timebaseCount; ++i) {
        const SCOPE_Timebase& t = m_timebases[i];
        if (sequences <= t.count)
            return ms + sequences * t.interval;
        ms += t.count * t.interval;
        sequences -= t.count;
    }
    return ms;
}

// The inverse walk: with the same two time bases, 125 ms gives 100 + 25 / 0.5 = 150 sequences, and
// anything beyond 200 ms gives 300.
double CScopeDisplay::MStoSequences(double ms) const
{
    if (m_timebaseCount <= 1)
        return ms / m_timebases[0].interval;
    double sequences = 0.0;
    for (int i = 0; i < m_timebaseCount; ++i) {
        const SCOPE_Timebase& t = m_timebases[i];
        const double duration = t.count * t.interval;
        if (ms <= duration)
            return sequences + ms / t.interval;
        sequences += t.count;
        ms -= duration;
    }
    return sequences;
}

// The axis holds milliseconds while the limits are in sequences. Without an axis both come out as
// zero, and either pointer may be NULL.
void CScopeDisplay::GetDisplayLimits(float* xMin, float* xMax) const
{
    double start = 0.0, end = 0.0;
    if (m_xAxis)
        m_xAxis->GetRange(&start, &end);
    if (xMin)
        *xMin = (float)MStoSequences(start);
    if (xMax)
        *xMax = (float)MStoSequences(end);
}

void CScopeDisplay::SetXAxisRange(double startMs, double endMs)
{
    if (m_xAxis)
        m_xAxis->SetRange(startMs, endMs);
    InvalidateRegions(REGION_XAXIS);
}

// A factor above 1 narrows the range. From 100 to 300 ms, a factor of 2 gives 150 to 250 when
// centred, otherwise 100 to 200 with the left edge fixed.
BOOL CScopeDisplay::XAxisAdjustZoom(float factor)
{
    if (!isfinite(factor) || !(factor > 0.0f))
        return FALSE;
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    double left = SequencesToMS(xMin);
    double right = SequencesToMS(xMax);
    if (m_flags & SCOPE_FLAG_XZOOM_CENTRED) {
        const double centre = (left + right) / 2.0;
        const double half = (right - left) / 2.0 / factor;
        left = centre - half;
        right = centre + half;
    } else {
        right = left + (right - left) / factor;
    }
    // The mode class decides whether the range is accepted; the view is redrawn either way, and a
    // refusal only adds the beep.
    const BOOL ok = SetDisplayLimits((float)MStoSequences(left), (float)MStoSequences(right));
    Redraw();
    if (!ok)
        MessageBeep(MB_OK);
    return ok;
}
