// Live drawing of the sweep displays: how much of what is pending to draw now, one stretch of a
// sweep at a time from the current ring element (with the stored sweep over the same stretch),
// the end of a sweep and the copy to the window.
#include <algorithm>

#include "display/DisplayModes.h"

// DrawData draws stretch after stretch until DrawSweep finds nothing more to draw.
// AccountNewSamples decides how much of the pending count one stretch takes, limited by the screen
// and by the ring element. Each stretch is drawn at m_position, so the counters advance only
// afterwards, and EndSweepIfComplete then restarts the lines and, at the end of an element, steps
// the rings. The persistent display also draws the previous ring element over the same stretch,
// below the current one.
BOOL CSweepDisplay::GetSweepEraseAhead() const
{
    switch (GetEraseStrategy()) {
    case SCOPE_ERASE_NONE:
    case SCOPE_ERASE_TRIAL: return FALSE;
    // With 4 sweeps per run this erases ahead at sweep counts 0, 4 and 8. A run length of 0 erases
    // for every sweep and is tested first, which keeps the modulo from dividing by zero.
    case SCOPE_ERASE_RUN:
        return m_counters.sweepsPerRun == 0 || m_counters.sweepCount % m_counters.sweepsPerRun == 0;
    default: return TRUE;
    }
}

void CSweepDisplay::SkipSweepSamples(UINT count, BOOL advanceIndicator)
{
    if (!(GetFlags() & SCOPE_FLAG_DRAW_ALL_SWEEPS)) {
        SkipPending(count, advanceIndicator);
        return;
    }
    // When every sweep is to be drawn, the count stays pending. The backlog goes to the bitmap
    // alone, and DrawData copies it to the window once at its end.
    if (!m_redrawing)
        m_deferredCopy = 1;
}

BOOL CSweepDisplay::AccountNewSamples(UINT* count)
{
    UINT& pending = m_counters.pending;
    pending += *count;
    *count = 0;
    if (pending == 0 || IsPaused())
        return FALSE;
    // Even when every sweep is to be drawn (a huge count drew sweeps for hours).
    SkipOverwrittenPending();
    const UINT fill = m_counters.drawn;
    // The autozero baseline is taken from complete data at the start of a sweep.
    if (fill == 0 && (GetFlags() & SCOPE_FLAG_AUTOZERO) && IsAutoZeroAllowed() && pending < m_autozeroWait)
        return FALSE;
    const UINT span = std::max(1u, GetSequencesPerScreen());
    const UINT q = pending / span;
    // With a span of 1000 and 700 drawn, 300 remain; a drawn count beyond the span gives 0 instead
    // of wrapping.
    const UINT room = span - std::min(span, fill);
    UINT draw = 0;
    if (IsFullScreenActive()) {
        if (pending < span)
            return FALSE;
        if (q >= 2)
            SkipSweepSamples((q - 1) * span, TRUE);
        draw = room;
    } else if (fill == 0 && q >= 2) {
        // With a span of 1000 and 3500 pending, q is 3 and 2000 are passed over, so that the
        // newest whole sweep is drawn; if all sweeps are to be drawn, they stay pending for later
        // calls.
        SkipSweepSamples((q - 1) * span, TRUE);
        draw = span;
    } else {
        draw = std::min(pending, room);
    }
    // A sweep never reads past its ring element, whatever the sweep's length.
    draw = std::min(draw, m_sequencesPerBuffer - std::min(m_sequencesPerBuffer, m_position));
    draw = std::min(draw, pending);
    pending -= draw;
    *count = draw;
    return draw > 0;
}

void CSweepDisplay::DrawStretch(CTracePaneList& panes, const SCOPE_ShortBuffer* shorts,
                                const SCOPE_FloatBuffer* floats, UINT count)
{
    const DrawSurface surface = m_bitmap.Surface();
    if (shorts)
        panes.DrawShortData(surface, shorts->data + (size_t)m_position * panes.GetShortSequenceLength(), count,
                            m_points, m_pointCount);
    if (floats)
        panes.DrawFloatData(surface, floats->data + (size_t)m_position * panes.GetFloatSequenceLength(), count,
                            m_points, m_pointCount);
}

BOOL CSweepDisplay::DrawCurrentStretch(UINT count)
{
    DrawStretch(m_panes, m_shortRing, m_floatRing, count);
    // Read before EndSweepIfComplete may step the ring to another element; without a short ring it
    // is FALSE.
    const BOOL autoTriggered = m_shortRing && m_shortRing->reserved != 0;
    if (m_shortRing && m_autoTrigger)
        m_autoLabel.SetVisible(autoTriggered);
    if (!(GetFlags() & SCOPE_FLAG_NO_AVERAGE))
        DrawStretch(m_averaged, m_shortRing2, m_floatRing2, count);
    if (m_stored)
        m_stored->DrawPart(m_bitmap.Surface(), m_position, count, m_points, m_pointCount);
    return autoTriggered;
}

void CSweepDisplay::ResetSweepMappers()
{
    m_panes.ResetAllMappers();
    m_averaged.ResetAllMappers();
    if (m_stored)
        m_stored->ResetMappers();
}

void CSweepDisplay::EndSweepIfComplete(BOOL autoTriggered, BOOL countSweep)
{
    // A screen may end before its ring element does. With 1000 sequences per buffer and 400 per
    // screen, drawn restarts at 400 and 800 while m_position runs on; at 1000 both restart and the
    // rings step.
    const BOOL bufferDone = m_position >= m_sequencesPerBuffer;
    if (!bufferDone && m_counters.drawn < GetSequencesPerScreen())
        return;
    if (bufferDone) {
        m_position = 0;
        StepRings(TRUE);
    }
    m_counters.drawn = 0;
    ResetSweepMappers();
    if (!autoTriggered)
        NotifyScreenFilled();
    if (countSweep)
        m_counters.sweepCount += 1;
}

BOOL CSweepDisplay::DrawSweep(UINT count)
{
    RECT eraseRect, copyRect;
    if (!PrepareDraw(&count, &eraseRect, &copyRect, GetSweepEraseAhead()))
        return FALSE;
    const BOOL autoTriggered = DrawCurrentStretch(count);
    m_counters.drawn += count;
    m_position += count;
    m_counters.totalPassed += count;
    if (m_eventTrace >= 0 && IsThresholdShown()) {
        HDC dc = m_bitmap.GetDC();
        HGDIOBJ old = SelectObject(dc, m_thresholdPen);
        m_panes.GetPane((UINT)m_eventTrace)->DrawThresholdLine(dc, m_threshold, eraseRect);
        SelectObject(dc, old);
    }
    if (m_eventMode >= 3 && m_eventTrace >= 0)
        DrawCursorLines(m_bitmap.GetDC());
    EndSweepIfComplete(autoTriggered, TRUE);
    if (!m_deferredCopy)
        CopyBitmapToWindow(copyRect);
    return TRUE;
}

BOOL CPersistentSweepDisplay::DrawSweep(UINT count)
{
    RECT eraseRect, copyRect;
    if (!PrepareDraw(&count, &eraseRect, &copyRect, FALSE))
        return FALSE;
    // The previous sweep is drawn only if the current element began after the clear mark. At
    // position 300 with 2300 passed it began at 2000, so a mark of 2000 leaves the previous sweep
    // out and one of 1000 lets it show.
    if (m_counters.clearMark + m_position < m_counters.totalPassed) {
        DrawStretch(m_persistent, m_shortRing ? m_shortRing->previous : NULL,
                    m_floatRing ? m_floatRing->previous : NULL, count);
        if (!(GetFlags() & SCOPE_FLAG_NO_AVERAGE))
            DrawStretch(m_persistentAveraged, m_shortRing2 ? m_shortRing2->previous : NULL,
                        m_floatRing2 ? m_floatRing2->previous : NULL, count);
    }
    const BOOL autoTriggered = DrawCurrentStretch(count);
    m_counters.drawn += count;
    m_position += count;
    m_counters.totalPassed += count;
    // The sweep count stays; the cursors go over the finished sweep.
    EndSweepIfComplete(autoTriggered, FALSE);
    if (m_eventMode >= 3 && m_eventTrace >= 0)
        DrawCursorLines(m_bitmap.GetDC());
    if (!m_deferredCopy)
        CopyBitmapToWindow(copyRect);
    return TRUE;
}

void CPersistentSweepDisplay::ResetSweepMappers()
{
    CSweepDisplay::ResetSweepMappers();
    m_persistent.ResetAllMappers();
    m_persistentAveraged.ResetAllMappers();
}

BOOL CSweepDisplay::DrawData(UINT count, const SCOPE_Event*, UINT)
{
    if (!DrawSweep(count))
        return FALSE;
    // A count of 0 adds nothing new and draws what is still pending.
    while (DrawSweep(0)) {
    }
    if (m_deferredCopy) {
        m_deferredCopy = 0;
        CopyBitmapToWindow(GetDataRect());
    }
    return TRUE;
}

void CSweepDisplay::FlushData()
{
    // Only the backlog is dropped; the position within the sweep stays, so the next samples
    // continue it.
    m_counters.pending = 0;
}

void CSweepDisplay::StepRings(BOOL forward)
{
    CScopeDisplay::StepRings(forward);
    // The averaged rings step together with the main ones, because the one m_position indexes them
    // all.
    for (SCOPE_ShortBuffer** d : {&m_shortRing2})
        if (*d)
            *d = forward ? (*d)->next : (*d)->previous;
    if (m_floatRing2)
        m_floatRing2 = forward ? m_floatRing2->next : m_floatRing2->previous;
}
