// The hit test: which region of the display window a point lies in, and the pointer shape that
// each region shows.
#include "display/ScopeDisplay.h"
#include "window/ScopeLibrary.h"

namespace {

BOOL HitsInflated(RECT rect, int grow, int x, int y)
{
    InflateRect(&rect, grow, grow);
    const POINT point = {x, y};
    return PtInRect(&rect, point);
}

}  // namespace

int CScopeDisplay::HitTest(int x, int y, int* index) const
{
    if (m_panes.GetCount() == 0)
        return HIT_NOTHING;
    if (m_dragCursors && AreCursorsShown()) {
        // Cursors that are hidden are not drawn, so there is nothing to grab.
        for (int i = 0; i < CScopeCursorSet::COUNT; ++i) {
            const SCOPE_Cursor& cursor = m_cursors.Get(i);
            if (!(m_cursors.GetEnabledMask() & (1u << i)) || !cursor.visible)
                continue;
            *index = i;
            RECT rect;
            if (GetCursorFlagRect(cursor.position, &rect) && HitsInflated(rect, 1, x, y))
                return HIT_CURSOR;
            if (m_shortRing && GetCursorLineRect(i, &rect) && HitsInflated(rect, 1, x, y))
                return HIT_CURSOR;
        }
    }
    *index = -1;
    const RECT& data = m_dataRect;
    if (x >= data.right || y < data.top)
        return HIT_NOTHING;
    RECT marker;
    if (IsPretriggerMarkerShown() && GetPretriggerMarkerRect(&marker) && HitsInflated(marker, 2, x, y))
        return HIT_PRETRIGGER;
    if (y >= data.bottom) {
        if (x < data.left)
            return HIT_NOTHING;
        if (IsSweepMode() && !(m_flags & SCOPE_FLAG_NO_HSCROLL) && m_window) {
            // The sweep's scroll bar runs along the bottom of the client area.
            RECT client;
            GetClientRect(m_window, &client);
            if (y >= client.bottom - GetSystemMetrics(SM_CYHSCROLL))
                return HIT_NOTHING;
        }
        return HIT_XAXIS;
    }
    const int w = GetYAxisWidth();
    if (x >= w - 2 && x <= w + 1)
        return HIT_YAXIS_WIDTH;
    if (IsOnPaneSeparator(x, y, index))
        return HIT_SEPARATOR;
    const POINT point = {x, y};
    if (PtInRect(&data, point))
        return HIT_DATA;
    if (IsThresholdShown() && m_panes.GetPane((UINT)m_eventTrace)->GetThresholdMarkerRect(m_threshold, &marker) &&
        HitsInflated(marker, 2, x, y))
        return HIT_THRESHOLD;
    return HitTestPanes(x, y, index);
}

int CScopeDisplay::HitTestPanes(int x, int y, int* pane) const
{
    switch (m_panes.HitTestPaneArea(x, y, pane)) {
    case 0: return HIT_SEPARATOR;
    case 1: return HIT_YAXIS;
    case 2: return HIT_TRACE_NAME;
    }
    return HIT_NOTHING;
}

BOOL CScopeDisplay::IsOnPaneSeparator(int x, int y, int* pane) const
{
    if (x >= m_dataRect.right)
        return FALSE;
    const POINT point = {x, y};
    // Without clipping a trace may be drawn over the line between panes: there the press
    // belongs to the data.
    if (!(m_flags & SCOPE_FLAG_CLIP) && PtInRect(&m_dataRect, point))
        return FALSE;
    int index = -1;
    if (m_panes.HitTestPaneArea(x, y, &index) != 0)
        return FALSE;
    *pane = index;
    return TRUE;
}

HCURSOR CScopeDisplay::GetHitCursor(int code) const
{
    // Their drags are refused without properties: the plain arrow says so.
    if ((m_flags & SCOPE_FLAG_NO_PROPERTIES) && code >= HIT_DATA && code <= HIT_YAXIS)
        return LoadCursor(NULL, IDC_ARROW);
    UINT id = 0;
    switch (code) {
    case HIT_DATA: id = (m_flags & SCOPE_FLAG_ZOOM_AREA) ? 103 : 0; break;
    case HIT_SEPARATOR: id = 104; break;
    case HIT_XAXIS: id = 101; break;
    case HIT_YAXIS_WIDTH: id = 116; break;
    case HIT_YAXIS: id = 102; break;
    case HIT_THRESHOLD: id = 118; break;
    case HIT_PRETRIGGER:
    case HIT_CURSOR: id = 119; break;
    }
    HCURSOR cursor = id ? ScopeCursor(id) : NULL;
    return cursor ? cursor : LoadCursor(NULL, IDC_ARROW);
}
