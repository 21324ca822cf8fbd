// The Y zoom, full-scale and autoscale operations of the traces, as the context menu, the Y zoom
// spinner and the exports call them: the pane list does the work, the display repaints, redraws
// and tells the host; a refusal beeps and is reported.
#include <math.h>

#include "display/ScopeDisplay.h"

// Common ending of the scale operations: the host is notified only on success, and a failure takes
// its error code from the pane list.
BOOL CScopeDisplay::FinishScaleChange(BOOL ok)
{
    if (!ok) {
        SetLastError(m_panes.GetError());
        MessageBeep(MB_OK);
        return FALSE;
    }
    Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)m_window);
    return TRUE;
}

void CScopeDisplay::InvalidateTraceAxis(int trace) const
{
    const CTracePane* pane = m_panes.GetPane((UINT)trace);
    if (!m_window || !pane)
        return;
    // Covers just the axis area left of the pane; the data area is left to Redraw.
    const RECT strip = {0, pane->GetRect().top, pane->GetRect().left, pane->GetRect().bottom};
    InvalidateRect(m_window, &strip, TRUE);
}

BOOL CScopeDisplay::CanZoomOut(int trace) const
{
    const CTracePane* pane = m_panes.GetPane((UINT)trace);
    if (!pane)
        return FALSE;
    float top = 0.0f, bottom = 0.0f;
    pane->GetFullScaleRange(&top, &bottom);
    // Spans are compared by size, so an inverted axis works too: a shown span of 10 within a full
    // scale of 20 can zoom out, a span of 20 cannot.
    return FloatCompare(fabsf(pane->GetYTop() - pane->GetYBottom()), fabsf(top - bottom)) < 0;
}

BOOL CScopeDisplay::TraceAdjustZoom(int trace, float factor)
{
    const BOOL ok = m_panes.ZoomPanes(trace, factor);
    // The view is drawn again whatever the outcome.
    InvalidateRegions(-1);
    Redraw();
    return FinishScaleChange(ok);
}

BOOL CScopeDisplay::FullScaleTrace(int trace)
{
    m_panes.FullScalePanes(trace);
    InvalidateTraceAxis(trace);
    Redraw();
    return FinishScaleChange(TRUE);
}

BOOL CScopeDisplay::FullScaleMultipleTraces(int first)
{
    // A negative index means all traces; cast directly to UINT it would be huge and the loop would
    // never run.
    for (UINT i = first < 0 ? 0 : (UINT)first; i < m_panes.GetCount(); ++i)
        m_panes.GetPane(i)->FullScale();
    m_panes.UpdateScrollBar();
    InvalidateRegions(-1);
    Redraw();
    return FinishScaleChange(TRUE);
}

BOOL CScopeDisplay::AutoscaleTrace(int trace)
{
    // With no samples to measure, the call succeeds before the scale is touched, and the host is
    // not notified.
    const UINT sequences = GetRedrawSampleCount();
    if (sequences == 0)
        return TRUE;
    m_panes.FullScalePanes(trace);
    if (!m_panes.AutoscalePanes(trace, sequences, m_shortRing, m_floatRing, m_position))
        return FinishScaleChange(FALSE);
    InvalidateTraceAxis(trace);
    Redraw();
    return FinishScaleChange(TRUE);
}

BOOL CScopeDisplay::AutoscaleMultipleTraces(int first)
{
    const UINT sequences = GetRedrawSampleCount();
    for (UINT i = first < 0 ? 0 : (UINT)first; i < m_panes.GetCount(); ++i) {
        CTracePane* pane = m_panes.GetPane(i);
        pane->FullScale();
        // Each pane is measured on the ring of its own sample type, from the same read position.
        const BOOL ok = pane->IsFloat() ? pane->AutoscaleFloat(sequences, m_floatRing, m_position)
                                        : pane->AutoscaleShort(sequences, m_shortRing, m_position);
        if (!ok) {
            // The first failure ends the loop, and earlier panes keep their new scale, so the
            // scroll bar must still follow them. The error is held by the pane itself, whereas
            // FinishScaleChange would read the pane list's.
            m_panes.UpdateScrollBar();
            SetLastError(pane->GetError());
            MessageBeep(MB_OK);
            return FALSE;
        }
    }
    m_panes.UpdateScrollBar();
    InvalidateRegions(-1);
    Redraw();
    return FinishScaleChange(TRUE);
}
