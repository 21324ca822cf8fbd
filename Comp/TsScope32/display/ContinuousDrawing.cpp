// Live drawing of the continuous displays: how much of what is pending to draw now, the erase
// strip ahead of the trace, the samples of the rings into a bitmap with the wrap at the screen's
// end, event bars and the threshold line, the rolling composition and the copy to the window.
#include <algorithm>

#include "display/DisplayModes.h"
#include "drawing/PixelMath.h"
#include "drawing/Trackers.h"

namespace {

// Rings are read in place: the sequences left in the current buffer, then whole buffers.
template <typename Descriptor, typename Draw>
void WalkRing(const Descriptor* d, UINT position, UINT perBuffer, UINT sequenceLength, UINT count, Draw draw)
{
    // Position and count are in sequences. With 100 sequences per buffer, position 80 and count
    // 250, the pieces drawn are 20, 100, 100 and 30. A missing ring draws nothing, so callers need
    // not check which rings exist.
    if (!d || sequenceLength == 0)
        return;
    UINT rest = perBuffer > position ? perBuffer - position : 0;
    if (rest == 0)
        return;   // elements without a whole sequence left (traces wider than they): nothing to read
    auto data = d->data + (size_t)position * sequenceLength;
    // A count that just uses up the buffer also moves on, and then nothing is left for the last
    // piece. The links are followed unchecked, so the buffers must form a closed ring.
    while (count >= rest && rest > 0) {
        draw(data, rest);
        count -= rest;
        d = d->next;
        data = d->data;
        rest = perBuffer;
    }
    if (count > 0)
        draw(data, count);
}

}  // namespace

BOOL CScopeDisplay::AccountNewSamples(UINT*)
{
    // The base display never has anything to draw; each live mode overrides this with its own
    // rule.
    return FALSE;
}

BOOL CScopeDisplay::PrepareDraw(UINT* count, RECT* eraseRect, RECT* copyRect, BOOL eraseAhead)
{
    // The count goes in as newly arrived sequences and comes back as the number to draw now, which
    // can be less or, with older ones pending, more.
    if (!AccountNewSamples(count))
        return FALSE;
    *eraseRect = *copyRect = m_dataRect;
    m_panes.GetDrawExtents(*count, eraseRect, copyRect);
    for (RECT* r : {eraseRect, copyRect}) {
        // Five extra pixels make the gap that runs ahead of the trace. The limits that follow keep
        // both rectangles inside the data area.
        r->right += 5;
        r->left = std::max(r->left, m_dataRect.left);
        r->right = std::min(r->right, m_dataRect.right);
    }
    if (eraseAhead && eraseRect->left < eraseRect->right)
        EraseBitmapArea(*eraseRect, TRUE);
    // The gap is taken off again after erasing: a strip ending at 300 is erased to 305 but handed
    // on as ending at 300. The threshold line and event bars work with this narrower rectangle.
    eraseRect->right -= 5;
    return TRUE;
}

void CScopeDisplay::DrawSamples(CScopeBitmap& bitmap, UINT count, const SCOPE_Event* events, UINT eventCount,
                                const RECT& eraseRect)
{
    const DrawSurface surface = bitmap.Surface();
    // Both rings are read from the same position for the same count, so they must be filled in
    // step. The position may move only after both walks.
    WalkRing(m_shortRing, m_position, m_sequencesPerBuffer, m_panes.GetShortSequenceLength(), count,
             [&](const short* data, UINT n) { m_panes.DrawShortData(surface, data, n, m_points, m_pointCount); });
    WalkRing(m_floatRing, m_position, m_sequencesPerBuffer, m_panes.GetFloatSequenceLength(), count,
             [&](const float* data, UINT n) { m_panes.DrawFloatData(surface, data, n, m_points, m_pointCount); });
    // The current buffers advance with the data drawn.
    m_counters.totalPassed += count;
    m_counters.drawn += count;
    if (m_sequencesPerBuffer) {
        // From position 80, drawing 250 sequences with 100 per buffer gives 330: three buffers are
        // crossed and the new position is 30. This matches the pieces WalkRing has just drawn.
        for (UINT crossed = (m_position + count) / m_sequencesPerBuffer; crossed > 0; --crossed) {
            if (m_shortRing)
                m_shortRing = m_shortRing->next;
            if (m_floatRing)
                m_floatRing = m_floatRing->next;
        }
        m_position = (m_position + count) % m_sequencesPerBuffer;
    }
    // The threshold line and event bars come after the samples, so they lie on top of the traces.
    // DrawEventBars relies on this check for its pane.
    if (m_eventTrace >= 0 && m_panes.GetPane((UINT)m_eventTrace)) {
        if (IsThresholdShown()) {
            HGDIOBJ old = SelectObject(bitmap.GetDC(), m_thresholdPen);
            m_panes.GetPane((UINT)m_eventTrace)->DrawThresholdLine(bitmap.GetDC(), m_threshold, eraseRect);
            SelectObject(bitmap.GetDC(), old);
        }
        if (eventCount > 0 && events)
            DrawEventBars(bitmap, events, eventCount, eraseRect);
    }
    if (m_counters.drawn < m_sequencesPerScreen)
        return;
    // The screen is full: the last sequence is drawn again as the first of the next screen.
    m_counters.drawn = 0;
    // The mappers restart together with the drawn count, so that the next samples begin at the
    // left edge.
    m_panes.ResetAllMappers();
    m_counters.totalPassed -= 1;
    // The repeated sequence counts as pending again and no longer as passed; otherwise the totals
    // would count it twice.
    m_counters.pending += 1;
    // Stepping back from the start of a buffer means the last sequence of the previous one: with
    // 100 per buffer, position 0 becomes 100 here and 99 below.
    if (m_position == 0) {
        if (m_shortRing)
            m_shortRing = m_shortRing->previous;
        if (m_floatRing)
            m_floatRing = m_floatRing->previous;
        m_position = m_sequencesPerBuffer;
    }
    m_position -= 1;
    NotifyScreenFilled();
}

void CScopeDisplay::DrawEventBars(CScopeBitmap& bitmap, const SCOPE_Event* events, UINT eventCount,
                                  const RECT& eraseRect)
{
    const CTracePane& pane = *m_panes.GetPane((UINT)m_eventTrace);
    const CSampleMapper* mapper = pane.Mapper();
    if (!mapper)
        return;
    const RECT& p = pane.GetRect();
    // A stride of 0 is taken as 1, since event starts and lengths are divided by it.
    const UINT stride = pane.GetTrace().stride ? pane.GetTrace().stride : 1;
    const UINT length = pane.GetSequenceLength();
    const LONGLONG T = ScaledCount(m_counters.totalPassed, length, stride);
    const LONGLONG M = ScaledCount(m_counters.clearMark, length, stride);
    // The trace's sample number at the left edge of the current screen. With T at 1000 and 200
    // samples on screen it is 800, so an event covering samples 850 to 899 lies at 50 to 99.
    const LONGLONG S0 = T - mapper->GetSampleCount();
    // The sample at the pane's right edge, rounded to the nearest; it also serves as the length of
    // a screen below.
    const LONGLONG R = ClampToInt64(mapper->PixelToSample(p.right) + 0.5f);
    // On the window only while updating is on, and only where the bitmap is the window's image
    // (the rolling screen is shown rotated); the bitmap always.
    const BOOL toWindow = !m_state.updatingOff && &bitmap == &m_bitmap && m_bitmap.GetTarget();
    const COLORREF colour = m_colors[SCOPE_COLOR_EVENTS];
    auto bar = [&](int left, int right) {
        const RECT r = {left, p.top, right, p.top + 2};
        for (HDC dc : {bitmap.GetDC(), toWindow ? m_bitmap.GetTarget() : (HDC)NULL}) {
            if (!dc)
                continue;
            const COLORREF old = SetBkColor(dc, colour);
            ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, NULL, 0, NULL);
            SetBkColor(dc, old);
        }
    };
    for (UINT i = 0; i < eventCount; ++i) {
        LONGLONG e = events[i].start / stride;
        // The last sample is inclusive: start 850 and length 50 end at 899.
        LONGLONG f = e + events[i].length / stride - 1;
        // Events that ended before the clear mark are dropped; one that spans the mark is shown
        // from the mark on.
        if (f < M)
            continue;
        e = std::max(e, M) - S0;
        f -= S0;
        if (e > R || f < 0)
            continue;
        // The event began on the previous screen, whose right part is still visible ahead of the
        // trace. With R at 400, a start of -30 maps to sample 370 there. The bar starts no further
        // left than the erase strip's end, and the rest of the event continues from the left edge.
        if (e < 0) {
            const int x = std::max(mapper->SampleToPixel((float)((double)e + (double)R)), (int)eraseRect.right);
            if (x < p.right)
                bar(x, p.right);
            e = 0;
        }
        bar(e > 0 ? mapper->SampleToPixel((float)e) : p.left, f < R ? mapper->SampleToPixel((float)f) : p.right);
    }
}

void CScopeDisplay::EraseBitmapArea(const RECT& rect, BOOL fill)
{
    HDC dc = m_bitmap.GetDC();
    if (!dc)
        return;
    // Without the fill only the lines are drawn, over whatever the bitmap holds.
    if (fill)
        m_bitmap.FillRect(rect);
    HGDIOBJ old = SelectObject(dc, m_gridPen);
    if (!(m_flags & SCOPE_FLAG_NO_VGRID))
        DrawVerticalGrid(dc, rect);
    if (!(m_flags & SCOPE_FLAG_NO_HGRID))
        m_panes.DrawHorizontalGrids(dc, rect);
    if (m_flags & SCOPE_FLAG_CLIP)
        m_panes.DrawSeparators(dc, rect);
    SelectObject(dc, old);
}

void CScopeDisplay::DrawVerticalGrid(HDC dc, const RECT& rect) const
{
    if (!m_xAxis)
        return;
    int count = 0;
    const TickEntry* ticks = m_xAxis->GetTicks(&count);
    for (int i = 0; i < count; ++i) {
        const int x = ticks[i].pixel;
        // A tick exactly on the right edge is still drawn, so neighbouring strips may both draw
        // the same line.
        if (x < rect.left || x > rect.right)
            continue;
        MoveToEx(dc, x, rect.top, NULL);
        // LineTo leaves out its end point, so one more is needed to reach rect.bottom.
        LineTo(dc, x, rect.bottom + 1);
    }
}

void CScopeDisplay::CopyBitmapToWindow(const RECT& rect)
{
    RECT r = rect;
    r.left = std::max(r.left, m_dataRect.left);
    r.right = std::min(r.right, m_dataRect.right);
    // With updating off only the copy is skipped; the bitmap has already been drawn and stays
    // current.
    if (r.left >= r.right || m_state.updatingOff)
        return;
    // The drag's inverting feedback comes off before the copy and goes back on after it.
    if (m_drag)
        m_drag->DrawAtCurrent();
    m_bitmap.CopyToTarget(r);
    if (m_drag)
        m_drag->DrawAtCurrent();
    SelectObject(m_bitmap.GetDC(), GetStockObject(BLACK_PEN));
}

void CScopeDisplay::NotifyScreenFilled()
{
    // The mark remembers the total at the last notification, so a screen that fills again without
    // the total having grown is not reported twice.
    if (!(m_flags & SCOPE_FLAG_PRINT_WHEN_FILLED) || m_counters.filledMark >= m_counters.totalPassed)
        return;
    m_counters.filledMark = m_counters.totalPassed;
    Notify(SCOPE_NOTIFY_SCREEN_FILLED, (LPARAM)m_window);
}

BOOL CContinuousDisplay::AccountNewSamples(UINT* count)
{
    UINT& pending = m_counters.pending;
    pending += *count;
    // While paused, arrivals are still added to pending, but nothing is drawn.
    if (pending == 0 || IsPaused())
        return FALSE;
    // A screen wider than the rings would walk them one short element at a time.
    SkipOverwrittenPending();
    const UINT span = GetSequencesPerScreen();
    UINT draw = 0;
    if (IsFullScreenActive()) {
        // Full-screen mode waits for a whole screen. With a span of 500, 700 pending draws 500 and
        // leaves 200; 1300 is over two screens, so 800 are skipped and the newest 500 drawn.
        if (pending < span)
            return FALSE;
        if (pending > 2 * span)
            SkipPending(pending - span, TRUE);
        draw = span;
    } else {
        // Taking the smaller value keeps the unsigned subtraction from wrapping if more was drawn
        // than the screen now holds.
        const UINT room = span - std::min(span, m_counters.drawn);
        // Skipping ahead happens only at the start of a screen, so a begun trace gets no hole.
        // Midway the draw stops at the edge: with a span of 500, 450 drawn and 80 pending, 50 are
        // drawn and 30 wait for the next call.
        if (m_counters.drawn == 0 && pending > span) {
            SkipPending(pending - span, TRUE);
            draw = span;
        } else {
            draw = std::min(pending, room);
        }
    }
    pending -= std::min(draw, pending);
    *count = draw;
    return draw > 0;
}

BOOL CContinuousDisplay::DrawData(UINT count, const SCOPE_Event* events, UINT eventCount)
{
    RECT eraseRect, copyRect;
    const BOOL eraseAhead = GetEraseStrategy() == SCOPE_ERASE_SWEEP || GetEraseStrategy() == SCOPE_ERASE_RUN;
    if (!PrepareDraw(&count, &eraseRect, &copyRect, eraseAhead))
        return FALSE;
    // Erasing, in PrepareDraw, and drawing both happen in the bitmap; the window sees only the
    // finished strip.
    DrawSamples(m_bitmap, count, events, eventCount, eraseRect);
    CopyBitmapToWindow(copyRect);
    return TRUE;
}

void CContinuousDisplay::FlushData()
{
    if (m_counters.pending == 0)
        return;
    const BOOL fullScreen = m_fullScreenActive;
    // Full-screen mode would hold back a partial screen, so it is off for this one draw and then
    // restored. The call adds no new samples, and a draw ends at the screen's edge, so some may
    // stay pending.
    m_fullScreenActive = FALSE;
    DrawData(0, NULL, 0);
    m_fullScreenActive = fullScreen;
}

BOOL CRollingDisplay::AccountNewSamples(UINT* count)
{
    UINT& pending = m_counters.pending;
    pending += *count;
    // Less than one pixel column would not move the picture, so it waits. The test for 0 matters
    // when a column needs 0 sequences.
    if (pending < GetSequencesPerColumn() || IsPaused() || pending == 0)
        return FALSE;
    SkipOverwrittenPending();
    const UINT span = GetSequencesPerScreen();
    if (pending > span)
        SkipPending(pending - span, TRUE);
    *count = std::min(pending, span);
    pending -= *count;
    return *count > 0;
}

void CRollingDisplay::ResizeBitmaps()
{
    CContinuousDisplay::ResizeBitmaps();
    // The second bitmap must have the data area's size, because the composition in DrawData copies
    // between the two by the same coordinates.
    m_second.Resize(GetDataRect());
    UpdateSequencesPerColumn();
}

void CRollingDisplay::EraseSecond(const RECT& rect)
{
    HDC dc = m_second.GetDC();
    m_second.FillRect(rect);
    // Vertical grid lines are left out here: this bitmap is shown rotated, and they would travel
    // with the samples. DrawData adds them to the composed picture.
    HGDIOBJ old = SelectObject(dc, GetGridPen());
    if (!(GetFlags() & SCOPE_FLAG_NO_HGRID))
        Panes().DrawHorizontalGrids(dc, rect);
    if (GetFlags() & SCOPE_FLAG_CLIP)
        Panes().DrawSeparators(dc, rect);
    SelectObject(dc, old);
}

void CRollingDisplay::EraseDataArea()
{
    EraseSecond(GetDataRect());
    CContinuousDisplay::EraseDataArea();
}

BOOL CRollingDisplay::DrawData(UINT count, const SCOPE_Event* events, UINT eventCount)
{
    if (!AccountNewSamples(&count))
        return FALSE;
    const RECT& D = GetDataRect();
    RECT eraseRect = D;
    const UINT span = GetSequencesPerScreen();
    while (count > 0) {
        // The room is taken again for every chunk: the screen wraps between chunks.
        const UINT room = span - std::min(span - 1, m_counters.drawn);
        // The room is at least 1, so the loop always advances. With a span of 500, 450 drawn and
        // 80 to draw, the first chunk is 50 and fills the screen; the second is 30, from the left
        // edge.
        const UINT c = std::min(count, room);
        RECT copyRect = D;
        eraseRect = D;
        Panes().GetDrawExtents(c, &eraseRect, &copyRect);
        eraseRect.left = std::max(eraseRect.left, D.left);
        eraseRect.right = std::min(eraseRect.right, D.right);
        if (eraseRect.left < eraseRect.right)
            EraseSecond(eraseRect);
        DrawSamples(m_second, c, events, eventCount, eraseRect);
        count -= c;
    }
    // The end of the last chunk's strip divides the second bitmap: newest samples to its left,
    // oldest to its right.
    const int X = eraseRect.right;
    // More than a screen has passed since the clear, so the picture is rotated to put the newest
    // sample at the right edge. For an area from 0 to 400 and X at 150, columns 150 to 400 go to
    // 0, and columns 0 to 150 go to 250.
    if (span < GetTotalPassed() - GetClearMark()) {
        if (X < D.right)
            m_bitmap.CopyFrom(D.left, D.top, m_second, {X, D.top, D.right, D.bottom});
        if (D.left < X)
            m_bitmap.CopyFrom(D.left + D.right - X, D.top, m_second, {D.left, D.top, X, D.bottom});
    } else {
        // Until the screen has filled once there is nothing older to show, so the trace grows from
        // the left unrotated.
        m_bitmap.CopyFrom(D.left, D.top, m_second, D);
    }
    if (!(GetFlags() & SCOPE_FLAG_NO_VGRID)) {
        HGDIOBJ old = SelectObject(m_bitmap.GetDC(), GetGridPen());
        DrawVerticalGrid(m_bitmap.GetDC(), D);
        SelectObject(m_bitmap.GetDC(), old);
    }
    // Rolling moves every column, so the whole data area is copied, not just the new strip.
    CopyBitmapToWindow(D);
    return TRUE;
}
