// The host's rings and the display's counters: acceptance of the rings, reset, clear, skip,
// rewind and redraw, and the event display's threshold and pretrigger markers.
#include <algorithm>

#include "display/DisplayModes.h"

namespace {

// Longest ring walked when the host gives no count.
const UINT MAX_RING = 1u << 16;
// Upper bound on the sequences one redraw goes back over, however large the ring and the screen
// are.
const UINT MAX_REDRAW = 200000;

// The ring's buffer count when every next link leads on and its previous link leads back, all
// elements hold as many values as the first, and `count` steps (any up to MAX_RING for 0) close
// the circle; else 0.
template <typename Descriptor>
UINT CheckRing(const Descriptor* ring, UINT count)
{
    if (!ring)
        return 0;
    const UINT limit = count ? count : MAX_RING;
    const Descriptor* d = ring;
    for (UINT i = 1; i <= limit; ++i) {
        const Descriptor* next = d->next;
        // The back link is checked as well because RewindSamples walks the ring backwards over the
        // same elements.
        if (!next || next->previous != d || next->sampleCount != ring->sampleCount)
            return 0;
        d = next;
        // A ring that closes before the given count is refused too: with a count of 4, a ring of 2
        // is back at its start at i = 2 and yields 0.
        if (d == ring)
            return count == 0 || i == count ? i : 0;
    }
    return 0;
}

// A null pointer stays null here and in StepOn, so StepRings can move both rings without asking
// which are in use.
template <typename Descriptor>
void StepBack(Descriptor*& d)
{
    if (d)
        d = d->previous;
}

template <typename Descriptor>
void StepOn(Descriptor*& d)
{
    if (d)
        d = d->next;
}

}  // namespace

// The second ring of each kind is ignored here; CSweepDisplay's override checks and keeps them.
BOOL CScopeDisplay::SetDataBuffers(SCOPE_ShortBuffer* shortRing, SCOPE_ShortBuffer*, SCOPE_FloatBuffer* floatRing,
                                   SCOPE_FloatBuffer*, int count)
{
    ResetAcqCounters();
    // Zero or a negative count means that the host gives none, and CheckRing finds the length by
    // walking.
    const UINT wanted = count > 0 ? (UINT)count : 0;
    BOOL ok = TRUE;
    // The former ring is dropped even if the new one is refused. Passing no ring is not an error:
    // ok stays TRUE.
    m_shortRing = NULL;
    m_shortRingCount = 0;
    if (shortRing) {
        m_shortRingCount = CheckRing(shortRing, wanted);
        m_shortRing = m_shortRingCount ? shortRing : NULL;
        ok = m_shortRing != NULL;
    }
    m_floatRing = NULL;
    m_floatRingCount = 0;
    if (floatRing) {
        UINT n = CheckRing(floatRing, wanted);
        // The float ring is stepped with the int16 one: it must have as many buffers, each
        // holding as many sequences.
        if (n && m_shortRing) {
            // Buffers are compared in sequences, not values: 4000 int16 values at 4 per sequence
            // are 1000 sequences, so a float ring with 2 per sequence must hold 2000 values. If
            // either length is 0 only the buffer counts are compared.
            const UINT shortLength = m_panes.GetShortSequenceLength();
            const UINT floatLength = m_panes.GetFloatSequenceLength();
            if (n != m_shortRingCount ||
                (shortLength && floatLength &&
                 shortRing->sampleCount / shortLength != floatRing->sampleCount / floatLength))
                n = 0;
        }
        m_floatRingCount = n;
        m_floatRing = n ? floatRing : NULL;
        // A refused float ring makes the call fail but leaves an accepted int16 ring installed.
        ok = ok && m_floatRing != NULL;
    }
    // The position counts sequences within the current element, and the recomputations below
    // depend on the rings just stored.
    m_position = 0;
    RecomputeSequencesPerBuffer();
    RecomputeFullScreen();
    // The allocation stands first so that it runs even when a ring was refused.
    return AllocatePointBuffer() && ok;
}

BOOL CSweepDisplay::SetDataBuffers(SCOPE_ShortBuffer* shortRing, SCOPE_ShortBuffer* shortRing2,
                                   SCOPE_FloatBuffer* floatRing, SCOPE_FloatBuffer* floatRing2, int count)
{
    // Cleared before the base call, so that a failure at any later point leaves no second ring
    // from an earlier call.
    m_shortRing2 = NULL;
    m_floatRing2 = NULL;
    if (!CScopeDisplay::SetDataBuffers(shortRing, shortRing2, floatRing, floatRing2, count))
        return FALSE;
    // The averaged sweep is stepped with the first rings: as many buffers, each as large.
    const BOOL shortOk = !shortRing2 || (m_shortRing && CheckRing(shortRing2, m_shortRingCount) == m_shortRingCount &&
                                         shortRing2->sampleCount == m_shortRing->sampleCount);
    // A second ring is accepted only beside a first one of its kind. On a mismatch neither second
    // ring is kept, while the first rings stay installed.
    const BOOL floatOk = !floatRing2 || (m_floatRing && CheckRing(floatRing2, m_floatRingCount) == m_floatRingCount &&
                                         floatRing2->sampleCount == m_floatRing->sampleCount);
    if (!shortOk || !floatOk)
        return FALSE;
    m_shortRing2 = shortRing2;
    m_floatRing2 = floatRing2;
    return TRUE;
}

void CScopeDisplay::ResetAcqCounters()
{
    // The sweeps per run are a setting held among the counters, so they are carried over the
    // zeroing.
    const UINT sweepsPerRun = m_counters.sweepsPerRun;
    ZeroMemory(&m_counters, sizeof(m_counters));
    m_counters.sweepsPerRun = sweepsPerRun;
    m_position = 0;
    m_panes.ResetAllMappers();
    m_pie.Reset();
    // With SCOPE_ERASE_NONE the old picture stays on the display while the counters start again.
    if (m_eraseStrategy != SCOPE_ERASE_NONE) {
        FreeOverlays();
        Clear();
    }
}

void CScopeDisplay::EraseDataArea()
{
    EraseBitmapArea(m_dataRect, TRUE);
    m_panes.ResetAllMappers();
    m_pie.Reset();
    // The clear mark is left alone, unlike in Clear, so Redraw can erase the area and still go
    // back over the same data.
    m_counters.drawn = 0;
    InvalidateRegions(REGION_DATA | REGION_XAXIS);
}

void CScopeDisplay::Clear()
{
    EraseDataArea();
    // RewindSamples and GetRedrawSampleCount do not reach back past this mark, so cleared data
    // does not return with a redraw.
    m_counters.clearMark = m_counters.totalPassed;
    Notify(SCOPE_NOTIFY_CLEARED, (LPARAM)m_window);
}

void CScopeDisplay::SkipData(UINT count)
{
    if (count == 0)
        return;
    SkipPending(count, FALSE);
    // Whatever is still pending is dropped too, even if it was more than count. Clear comes last
    // so that its mark lies behind the skipped data.
    m_counters.pending = 0;
    Clear();
}

void CScopeDisplay::SkipOverwrittenPending()
{
    // What the ring can hold, in 64 bits since the product may exceed 32. With 1000 sequences per
    // buffer and 8 buffers, 9500 pending means that the oldest 1500 are skipped.
    const ULONGLONG held = (ULONGLONG)m_sequencesPerBuffer * GetRingElements();
    if (held > 0 && m_counters.pending > held)
        SkipPending((UINT)(m_counters.pending - held), TRUE);
}

void CScopeDisplay::SkipPending(UINT count, BOOL advanceIndicator)
{
    if (m_flags & SCOPE_FLAG_NO_ACTIVITY_PIE)
        advanceIndicator = FALSE;
    while (count > 0) {
        if (advanceIndicator)
            m_pie.Step(m_windowDC);
        // Sequences left in the current element. From position 600 of 1000, a skip of 900 takes
        // 400 to finish the element and then 500 in the next one.
        const UINT rest = m_sequencesPerBuffer > m_position ? m_sequencesPerBuffer - m_position : 0;
        // When rest is 0, as without a buffer length, the whole count goes in one step and the
        // loop ends.
        const UINT step = count < rest || rest == 0 ? count : rest;
        m_counters.totalPassed += step;
        // Bounded by what is pending, because the unsigned counter would wrap below 0.
        m_counters.pending -= std::min(step, m_counters.pending);
        count -= step;
        if (step == rest) {
            StepRings(TRUE);
            m_position = 0;
            SkipWholeTurns(&count, advanceIndicator);
        } else {
            m_position += step;
        }
    }
    m_panes.ResetAllMappers();
}

UINT CScopeDisplay::GetRingElements() const
{
    // Without a ring the answer is 1, so the skip arithmetic still works on a single element.
    return m_shortRing ? m_shortRingCount : m_floatRing ? m_floatRingCount : 1;
}

void CScopeDisplay::SkipWholeTurns(UINT* count, BOOL advanceIndicator)
{
    // From the start of an element, whole turns of the ring end where they began: they are
    // counted, not walked (a huge skip on short elements held the host for hours).
    const UINT elements = GetRingElements();
    const ULONGLONG turn = (ULONGLONG)m_sequencesPerBuffer * elements;
    if (turn == 0 || *count < turn)
        return;
    // With 1000 sequences in each of 8 elements a turn is 8000: a count of 20500 drops two turns,
    // 16000, and leaves 4500 to be walked by SkipPending. The product fits a UINT because it is at
    // most the count.
    const ULONGLONG turns = *count / turn;
    const UINT skipped = (UINT)(turns * turn);
    m_counters.totalPassed += skipped;
    m_counters.pending -= std::min(skipped, m_counters.pending);
    *count -= skipped;
    if (advanceIndicator)
        m_pie.Advance(turns * elements, m_windowDC);
}

UINT CScopeDisplay::RewindSamples(UINT count)
{
    // The rewind ends at the clear mark; the result is the count really rewound, which may be less
    // than asked.
    count = std::min(count, m_counters.totalPassed - m_counters.clearMark);
    m_counters.drawn = count >= m_counters.drawn ? 0 : m_counters.drawn - count;
    UINT left = count;
    // With 1000 per buffer, going back 1500 from position 300 leaves 1200, then 200 after another
    // element, and ends at position 800. The comparison is strict, so a rewind that exactly
    // reaches an element's start stays in it at position 0.
    while (left > m_position) {
        left -= m_position;
        StepRings(FALSE);
        m_position = m_sequencesPerBuffer;
        // Without a buffer length the position stays 0 and the loop would not end.
        if (m_sequencesPerBuffer == 0)
            break;
    }
    m_position -= std::min(left, m_position);
    m_counters.totalPassed -= count;
    return count;
}

UINT CScopeDisplay::GetRedrawSampleCount()
{
    const UINT buffers = m_shortRing ? m_shortRingCount : m_floatRingCount;
    // The smallest of four limits wins: the ring's contents, the data since the clear mark, one
    // screen and MAX_REDRAW. A ring of 8000 with 50000 passed and 5001 per screen gives 5001;
    // without a ring the result is 0.
    ULONGLONG n = (ULONGLONG)m_sequencesPerBuffer * buffers;
    n = std::min<ULONGLONG>(n, m_counters.totalPassed - m_counters.clearMark);
    n = std::min<ULONGLONG>(n, m_sequencesPerScreen);
    return (UINT)std::min<ULONGLONG>(n, MAX_REDRAW);
}

void CScopeDisplay::Redraw()
{
    EraseDataArea();
    const UINT wanted = GetRedrawSampleCount();
    // Taken before the rewind, which lowers totalPassed.
    m_counters.filledMark = m_counters.totalPassed;
    // The rewound data and the pending data follow each other in the ring, so one DrawData call
    // covers both and nothing stays pending.
    const UINT n = RewindSamples(wanted) + m_counters.pending;
    m_counters.pending = 0;
    if (!m_state.limitedRedraw)
        m_counters.clearMark = m_counters.totalPassed;
    // The overlays are drawn again also over a display without data.
    if (n == 0) {
        RedrawOverlays();
        return;
    }
    // Full-screen updating is switched off only while the old data is drawn again, unless the flag
    // asks for it, and is then restored.
    const BOOL fullScreen = m_fullScreenActive;
    if (!(m_flags & SCOPE_FLAG_FULL_SCREEN_UPDATE))
        m_fullScreenActive = FALSE;
    DrawData(n, NULL, 0);
    RedrawOverlays();
    m_fullScreenActive = fullScreen;
}

void CScopeDisplay::StepRings(BOOL forward)
{
    // Both rings move together so that they stay on corresponding elements.
    if (forward) {
        StepOn(m_shortRing);
        StepOn(m_floatRing);
    } else {
        StepBack(m_shortRing);
        StepBack(m_floatRing);
    }
}

BOOL CScopeDisplay::DrawData(UINT, const SCOPE_Event*, UINT)
{
    return FALSE;
}

void CScopeDisplay::FlushData()
{
}

void CScopeDisplay::ResizeBitmaps()
{
    m_bitmap.Resize(m_dataRect);
}

void CScopeDisplay::SetDisplayUpdating(BOOL on)
{
    m_state.updatingOff = on ? 0 : 1;
    if (on)
        CopyBitmapToWindow(m_dataRect);
}

void CScopeDisplay::SetEventDisplay(int mode, int trace)
{
    // Mode 0 forces the trace to -1, which the marker and cursor tests take as no trace. The
    // layout is then redone because the cursor strip changes the top of the data area.
    SetEventDisplayState(mode, mode ? trace : -1);
    Relayout();
}

BOOL CScopeDisplay::IsThresholdShown() const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    const CTracePane* pane = m_eventTrace >= 0 ? m_panes.GetPane((UINT)m_eventTrace) : NULL;
    return (m_eventMode == 2 || m_eventMode == 3) && pane && !pane->IsHidden();
}

BOOL CScopeDisplay::IsPretriggerMarkerShown() const
{
    return IsSweepMode() && (m_eventMode == 2 || m_eventMode == 3) && m_eventTrace >= 0 &&
           m_panes.GetPane((UINT)m_eventTrace) && !(m_flags & SCOPE_FLAG_NO_PRETRIGGER_MARKER);
}

BOOL CScopeDisplay::GetPretriggerMarkerRect(RECT* rect) const
{
    const CTracePane* first = m_panes.GetPane(0);
    if (!first || !first->Mapper())
        return FALSE;
    const int x = first->Mapper()->SampleToPixel((float)m_pretrigger);
    if (x < m_dataRect.left || x > m_dataRect.right)
        return FALSE;
    const int c = GetAverageCharWidth();
    // This comes out as c itself: with a character width of 7 the marker is 14 wide and 14 high,
    // starting one row below the data bottom.
    const int e = MulDiv(2 * c, 2, 4);
    *rect = {x - e, m_dataRect.bottom + 1, x + e, m_dataRect.bottom + 2 * c + 1};
    return TRUE;
}

namespace {

// The union of the two marker rectangles that exist, grown by 2, repainted with erasing.
void InvalidateMarkers(HWND window, BOOL hadOld, RECT oldRect, BOOL hasNew, RECT newRect)
{
    RECT area = {0, 0, 0, 0};
    if (hadOld)
        area = oldRect;
    // UnionRect ignores an empty rectangle, so without an old marker the area is just the new one.
    if (hasNew)
        UnionRect(&area, &area, &newRect);
    // The empty test must come before the inflation, which would make a real 4 by 4 area out of an
    // empty one.
    if (!window || IsRectEmpty(&area))
        return;
    InflateRect(&area, 2, 2);
    InvalidateRect(window, &area, TRUE);
}

}  // namespace

void CScopeDisplay::SetThreshold(float value)
{
    if (!IsThresholdShown()) {
        m_threshold = value;
        return;
    }
    const CTracePane* pane = m_panes.GetPane((UINT)m_eventTrace);
    RECT before = {}, after = {};
    // The old rectangle has to be taken before the value changes, as it is computed from the
    // value.
    const BOOL hadOld = pane->GetThresholdMarkerRect(m_threshold, &before);
    m_threshold = value;
    const BOOL hasNew = pane->GetThresholdMarkerRect(m_threshold, &after);
    InvalidateMarkers(m_window, hadOld, before, hasNew, after);
}

void CScopeDisplay::CenterThreshold()
{
    if (!IsThresholdShown())
        return;
    const CTracePane* pane = m_panes.GetPane((UINT)m_eventTrace);
    double scale = 0.0, offset = 0.0;
    pane->Axis().GetScale(&scale, &offset);
    const RECT& r = pane->GetRect();
    // Inverts pixel = scale * value + offset at the pane's middle: for rows 100 to 300, offset 250
    // and scale -0.5 it is (200 - 250) / -0.5 = 100. A zero scale gives 0 instead of a division.
    float value = scale != 0.0 ? (float)(((r.top + r.bottom) / 2 - offset) / scale) : 0.0f;
    // The value is only announced, m_threshold is not set here. The pointer is to a local and is
    // good only until this method returns.
    Notify(SCOPE_NOTIFY_THRESHOLD_SET, (LPARAM)&value);
}

void CScopeDisplay::SetPretrigger(int samples)
{
    if (!IsPretriggerMarkerShown()) {
        m_pretrigger = samples;
        return;
    }
    RECT before = {}, after = {};
    // A marker outside the data area has no rectangle; moving it in or out repaints only the place
    // inside.
    const BOOL hadOld = GetPretriggerMarkerRect(&before);
    m_pretrigger = samples;
    const BOOL hasNew = GetPretriggerMarkerRect(&after);
    InvalidateMarkers(m_window, hadOld, before, hasNew, after);
}
