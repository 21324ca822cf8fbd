// What the drags commit, and the position readout of a data-area drag.
#include <algorithm>

#include "AppCommand.h"
#include "display/ScopeDisplay.h"
#include "drawing/PixelMath.h"
#include "DrawUtil.h"
#include "input/Drags.h"

namespace {

// The sequence at column x (0.5 added, truncated). A sweep of no sequences maps every column to
// NaN, read as sequence 0; positions beyond int's range stop at its ends.
int PositionAtPixel(const CSampleMapper& mapper, int x)
{
    return ClampToInt(mapper.PixelToSample(x) + 0.5f);
}

}  // namespace

// Changes the caller's rectangle: it comes back normalized and one row taller, so fetch it afresh
// before using it again. A missing pane or a short drag returns FALSE silently; a range the panes
// refuse also beeps and records their error.
BOOL CScopeDisplay::ZoomYRange(int trace, RECT* pixels)
{
    TSU_NormalizeRect(pixels);
    const CTracePane* pane = m_panes.GetPane((UINT)trace);
    if (!pane || pixels->bottom - pixels->top < MinimumZoomPixels())
        return FALSE;
    // The last row belongs to the range: a drag from 100 to 140 converts 100 and 141.
    pixels->bottom += 1;
    const AxisScale& scale = pane->Axis().Scale();
    const float top = (float)scale.PixelToWorld(pixels->top);
    const float bottom = (float)scale.PixelToWorld(pixels->bottom);
    if (!m_panes.SetYRangePanes(trace, top, bottom)) {
        m_lastError = m_panes.GetError();
        MessageBeep(MB_OK);
        return FALSE;
    }
    Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)m_window);
    return TRUE;
}

BOOL CScopeDisplay::ZoomXRange(RECT* pixels)
{
    TSU_NormalizeRect(pixels);
    if (!m_xAxis || pixels->right - pixels->left < MinimumZoomPixels())
        return FALSE;
    pixels->right += 1;
    const AxisScale& scale = m_xAxis->Scale();
    // The axis counts in milliseconds and the display limits in sequences, hence the conversion of
    // both edges.
    const double left = MStoSequences(scale.PixelToWorld(pixels->left));
    const double right = MStoSequences(scale.PixelToWorld(pixels->right));
    const BOOL zoomed = SetDisplayLimits((float)left, (float)right);
    if (!zoomed)
        MessageBeep(MB_OK);   // the display's own error stays the last error
    // The host hears of the attempt either way.
    Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)m_window);
    return zoomed;
}

BOOL CScopeDisplay::MovePaneSeparator(int pane, const RECT* move)
{
    const CTracePane* above = m_panes.GetPane((UINT)pane);
    if (!above)
        return FALSE;
    const int y = above->GetRect().bottom;
    // The rectangle is not normalized here, so bottom - top is signed travel: 300 to 280 puts the
    // separator 20 pixels higher.
    if (!m_panes.MoveSeparator((UINT)pane, y + move->bottom - move->top, y))
        return FALSE;
    Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)m_window);
    return TRUE;
}

// Above or below the data area the trace is hidden; inside it, the trace goes to the gap nearest
// the drop. FALSE means that it stays where it was.
BOOL CScopeDisplay::DropTrace(int trace, int /*x*/, int y)
{
    const HWND window = m_window;
    if (y >= m_dataRect.bottom || y < m_dataRect.top) {
        SCOPE_ShowTrace(window, (UINT)trace, FALSE);
        return TRUE;
    }
    const int visible = (int)m_panes.GetVisibleCount();
    // k is a gap counted with the trace still in place; below every middle it is the one after the
    // last pane.
    int k = visible;
    for (int i = 0; i < visible; ++i) {
        const RECT& r = m_panes.GetPane((UINT)i)->GetRect();
        if ((r.top + r.bottom) / 2 > y) {
            k = i;
            break;
        }
    }
    // The gaps just before and just after the trace are both its present place.
    if (k == trace || k == trace + 1)
        return FALSE;
    // Taking the trace out moves the later ones up: trace 0 dropped in gap 3 ends at index 2.
    if (trace < k)
        --k;
    // Each step tells the host, which may replace the object: the exports find the live one.
    SCOPE_MoveTrace(window, (UINT)trace, (UINT)k);
    SCOPE_SetActiveTrace(window, k, FALSE);
    if (CScopeDisplay* live = Live())
        live->Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)window);
    return TRUE;
}

void CScopeDisplay::OnThresholdDragged(int y)
{
    if (!IsThresholdShown())
        return;
    // The host gets the address of a local, good only during the call. The display's own threshold
    // is not changed here.
    float value = (float)m_panes.GetPane((UINT)m_eventTrace)->Axis().Scale().PixelToWorld(y);
    Notify(SCOPE_NOTIFY_THRESHOLD_SET, (LPARAM)&value);
}

void CScopeDisplay::OnPretriggerDragged(int x)
{
    const CTracePane* pane = m_eventTrace >= 0 ? m_panes.GetPane((UINT)m_eventTrace) : NULL;
    if (!pane || !pane->Mapper())
        return;
    const int sequence = std::max(0, PositionAtPixel(*pane->Mapper(), x));
    Notify(SCOPE_NOTIFY_PRETRIGGER_SET, sequence);
}

BOOL CScopeDisplay::ShowPositionReadout(int x, int y)
{
    int index = -1;
    if (m_panes.HitTestPaneArea(x, y, &index) < 0)
        return FALSE;
    const CTracePane* pane = m_panes.GetPane((UINT)index);
    if (!pane || !pane->Mapper())
        return FALSE;
    // The milliseconds shown come from this rounded sequence, so x steps by whole samples while y
    // follows the mouse pixel by pixel.
    const int sequence = PositionAtPixel(*pane->Mapper(), x);
    const double value = pane->Axis().Scale().PixelToWorld(y);
    return TSU_AppShowStatusText(GetParent(m_window), "x=%g ms (%d samples), y=%g %s", SequencesToMS(sequence),
                                 sequence, value, pane->GetTrace().units);
}
