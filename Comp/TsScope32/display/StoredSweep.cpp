#include "display/StoredSweep.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// The values of a buffer, or none for a missing buffer; FALSE when memory runs out.
template <typename T, typename Descriptor>
BOOL CopyValues(std::vector<T>& to, const Descriptor* from)
{
    to.clear();
    if (!from || !from->data)
        return TRUE;
    try {
        to.assign(from->data, from->data + from->sampleCount);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

// Sequences that a copy holds at the sequence length; no limit for a kind without a copy or
// without a pane that draws it.
template <typename T>
UINT SequencesIn(const std::vector<T>& values, UINT sequenceLength)
{
    if (values.empty() || sequenceLength == 0)
        return UINT_MAX;
    return (UINT)std::min<size_t>(values.size() / sequenceLength, UINT_MAX - 1);
}

}  // namespace

BOOL CStoredSweep::Capture(const SCOPE_ShortBuffer* shorts, const SCOPE_FloatBuffer* floats,
                           const CTracePaneList& panes, float xMin, float xMax, UINT autozeroCount,
                           const SCOPE_Timebase* timebases, int timebaseCount)
{
    if (!m_panes.Assign(panes))
        return FALSE;
    // The display's controls stay with the display.
    m_panes.SetScrollWindows(NULL, NULL);
    m_timebaseCount = timebases ? std::max(0, std::min(timebaseCount, (int)SCOPE_MAX_TIMEBASES)) : 0;
    CopyMemory(m_timebases, timebases, m_timebaseCount * sizeof(SCOPE_Timebase));
    m_panes.SetTimebases(m_timebases, m_timebaseCount);
    m_panes.SetTraceColour(m_colour);
    if (!MakeRoomForStates() || !CopyValues(m_shorts, shorts) || !CopyValues(m_floats, floats))
        return FALSE;
    SetXRange(xMin, xMax, autozeroCount);
    return TRUE;
}

void CStoredSweep::Relayout(const CTracePaneList& panes, UINT autozeroCount)
{
    std::vector<SCOPE_Trace> saved;
    try {
        saved.resize(m_panes.GetCount());
    } catch (const std::bad_alloc&) {
        saved.clear();   // the display's vertical scale, then
    }
    m_panes.GetTraces(0, saved.data(), (UINT)saved.size());
    if (!m_panes.Assign(panes))
        return;
    MakeRoomForStates();   // without it DrawAll leaves the lines at the end of the sweep
    m_panes.SetScrollWindows(NULL, NULL);
    m_panes.SetTimebases(m_timebases, m_timebaseCount);
    for (const SCOPE_Trace& trace : saved) {
        for (UINT i = 0; i < m_panes.GetCount(); ++i) {
            CTracePane* pane = m_panes.GetPane(i);
            const SCOPE_Trace& now = pane->GetTrace();
            if (now.firstValue == trace.firstValue && (now.floatData != 0) == (trace.floatData != 0)) {
                pane->SetYRange(trace.yMax, trace.yMin);
                break;
            }
        }
    }
    m_panes.SetTraceColour(m_colour);
    SetXRange(m_xMin, m_xMax, autozeroCount);
}

BOOL CStoredSweep::MakeRoomForStates()
{
    try {
        m_states.resize(m_panes.GetCount());
    } catch (const std::bad_alloc&) {
        m_states.clear();
        return FALSE;
    }
    return TRUE;
}

void CStoredSweep::Layout(const RECT& data, UINT autozeroCount)
{
    m_panes.Layout(data);
    SetXRange(m_xMin, m_xMax, autozeroCount);
}

void CStoredSweep::SetXRange(float xMin, float xMax, UINT autozeroCount)
{
    m_xMin = xMin;
    m_xMax = xMax;
    m_panes.SetXRange(xMin, xMax, autozeroCount);
}

void CStoredSweep::SetColour(COLORREF colour)
{
    m_colour = colour;
    m_panes.SetTraceColour(colour);
}

void CStoredSweep::SetAutoZero(BOOL on)
{
    m_panes.SetAutozero(on);
}

void CStoredSweep::ResetMappers()
{
    m_panes.ResetAllMappers();
}

UINT CStoredSweep::Length() const
{
    // The panes' sequence lengths follow the display's traces, which may have changed since the
    // capture: the copies bound what is read, whatever the traces say now.
    const UINT length = std::min(SequencesIn(m_shorts, m_panes.GetShortSequenceLength()),
                                 SequencesIn(m_floats, m_panes.GetFloatSequenceLength()));
    return length == UINT_MAX ? 0 : length;
}

void CStoredSweep::DrawPart(const DrawSurface& surface, UINT first, UINT count, POINT* points, UINT capacity)
{
    const UINT length = Length();
    if (first >= length)
        return;
    count = std::min(count, length - first);
    if (!m_shorts.empty())
        m_panes.DrawShortData(surface, m_shorts.data() + (size_t)first * m_panes.GetShortSequenceLength(), count,
                              points, capacity);
    if (!m_floats.empty())
        m_panes.DrawFloatData(surface, m_floats.data() + (size_t)first * m_panes.GetFloatSequenceLength(), count,
                              points, capacity);
}

UINT CStoredSweep::Reached() const
{
    for (UINT i = 0; i < m_panes.GetVisibleCount(); ++i) {
        const CTracePane* pane = m_panes.GetPane(i);
        if (pane->Mapper() && pane->GetSequenceLength())
            return (UINT)((ULONGLONG)pane->Mapper()->GetSampleCount() * pane->GetTrace().stride /
                          pane->GetSequenceLength());
    }
    return 0;
}

void CStoredSweep::DrawAll(const DrawSurface& surface, POINT* points, UINT capacity)
{
    const UINT length = Length();
    const UINT reached = std::min(Reached(), length);
    const UINT panes = std::min((UINT)m_states.size(), m_panes.GetCount());
    for (UINT i = 0; i < panes; ++i)
        m_states[i] = m_panes.GetPane(i)->SaveDrawState();
    // In two parts, so that each line then stands at this sweep's own point of the sample it had
    // reached, and the next part drawn joins it.
    ResetMappers();
    DrawPart(surface, 0, reached, points, capacity);
    for (UINT i = 0; i < panes; ++i)
        m_states[i].last = m_panes.GetPane(i)->GetLastPoint();
    DrawPart(surface, reached, length - reached, points, capacity);
    for (UINT i = 0; i < panes; ++i)
        m_panes.GetPane(i)->RestoreDrawState(m_states[i]);
}
