// The scroll bars: the vertical one scrolls or zooms the active trace, the sweep classes' horizontal
// one moves the shown part of the sweep. A costly sweep redraw waits for the thumb's release.
#include "display/DisplayModes.h"

void CScopeDisplay::OnHScroll(HWND, UINT, int)
{
    // The continuous classes' horizontal bar is hidden.
    SetFocus(m_window);
}

void CScopeDisplay::OnVScroll(HWND bar, UINT code, int position)
{
    SetFocus(m_window);
    if (m_panes.OnPaneScroll(bar, code, position)) {
        if (const CTracePane* pane = m_panes.GetPane((UINT)m_panes.GetActive())) {
            const RECT strip = {0, pane->GetRect().top, pane->GetRect().right, pane->GetRect().bottom};
            InvalidateRect(m_window, &strip, TRUE);
        }
        Redraw();
        // A thumb drag tells the host once, when it ends.
        if (code == SB_THUMBTRACK)
            m_state.vScrollPending = 1;
        else
            Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)m_window);
    }
    if (code != SB_THUMBTRACK && m_state.vScrollPending) {
        m_state.vScrollPending = 0;
        Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)m_window);
    }
}

BOOL CSweepDisplay::IsRedrawCostly() const
{
    return GetEraseStrategy() != SCOPE_ERASE_SWEEP && m_counters.sweepsPerRun > 20;
}

void CSweepDisplay::OnVScroll(HWND bar, UINT code, int position)
{
    const BOOL costly = IsRedrawCostly();
    switch (code) {
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (costly) {
            SetFocus(GetWindow());
            SetScrollPos(bar, SB_CTL, position, FALSE);
        }
        break;
    case SB_ENDSCROLL:
        // A cheap display has scrolled already; the end of the scroll only sends what a thumb
        // drag left pending.
        if (costly) {
            code = SB_THUMBPOSITION;
            position = GetScrollPos(bar, SB_CTL);
        }
        break;
    }
    CScopeDisplay::OnVScroll(bar, code, position);
}

void CSweepDisplay::OnHScroll(HWND, UINT code, int position)
{
    SetFocus(GetWindow());
    HWND bar = GetChild(ID_HSCROLL);
    const BOOL costly = IsRedrawCostly();
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    const double oldA = SequencesToMS(xMin), oldB = SequencesToMS(xMax);
    const double d = oldB - oldA, u = d / 20.0, total = m_sweepDuration;
    double a = oldA, b = oldB;
    switch (code) {
    case SB_LINEUP: a -= u; b -= u; break;
    case SB_LINEDOWN: a += u; b += u; break;
    case SB_PAGEUP: a -= d; b -= d; break;
    case SB_PAGEDOWN: a += d; b += d; break;
    case SB_TOP: a = 0.0; b = d; break;
    case SB_BOTTOM: b = total; a = total - d; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (costly) {
            // Only the thumb follows; the view moves at the release.
            SetScrollPos(bar, SB_CTL, position, FALSE);
            return;
        }
        a = position * u;
        b = a + d;
        break;
    case SB_ENDSCROLL:
        if (!costly)
            return;
        a = GetScrollPos(bar, SB_CTL) * u;
        b = a + d;
        break;
    default:
        return;
    }
    if (b > total) {
        b = total;
        a = total - d;
    }
    if (a < 0.0) {
        a = 0.0;
        b = d;
    }
    if (a == oldA && b == oldB)
        return;
    SetDisplayLimits((float)MStoSequences(a), (float)MStoSequences(b));
    Redraw();
    if (code != SB_THUMBTRACK)
        Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)GetWindow());
}
