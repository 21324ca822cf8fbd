// Painting of the display window, on screen and in the export look: the fill and the frame
// around the data area, the size grip and the activity indicator, the axis areas with the
// threshold and pretrigger markers, the copy of the off-screen bitmap, and the cursors.
#include "display/DisplayModes.h"
#include "DrawScope.h"
#include "DrawUtil.h"
#include "panes/AxisDrawing.h"

namespace {

const COLORREF BLACK = RGB(0, 0, 0);

// A diamond through the midpoints of the rectangle's sides, filled, with a black outline.
void FillDiamond(HDC dc, const RECT& r, COLORREF colour)
{
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const POINT corners[4] = {{cx, r.top}, {r.left, cy}, {cx, r.bottom}, {r.right, cy}};
    CSelection pen(dc, GetStockObject(BLACK_PEN));
    TSU_FillPolygonNearest(dc, corners, 4, colour);
}

}  // namespace

void CScopeDisplay::OnPaint(HDC dc, const RECT& update, BOOL onScreen)
{
    CSelection font(dc, GetNormalFont());
    CTextLook text(dc, m_colors[SCOPE_COLOR_TEXT]);
    const RECT& D = m_dataRect;
    const BOOL hasPanes = m_panes.GetVisibleCount() > 0;
    if (!hasPanes) {
        const RECT area = {0, D.top, D.right, D.bottom};
        TSU_FillRectNearest(dc, &area, m_colors[SCOPE_COLOR_PANE_BACKGROUND]);
    }
    PaintFrame(dc, update, onScreen);
    if (!hasPanes)
        return;
    if (onScreen && !(m_flags & SCOPE_FLAG_NO_ACTIVITY_PIE)) {
        CSelection pen(dc, GetStockObject(BLACK_PEN));
        m_pie.Paint(dc);
    }
    if (update.left < D.left || update.bottom > D.bottom) {
        m_panes.DrawAxisAreas(dc, onScreen);
        if (m_xAxis) {
            CSelection pen(dc, GetStockObject(BLACK_PEN));
            m_xAxis->Draw(dc);
        }
        DrawMarkers(dc);
    }
    RECT copy;
    if (IntersectRect(&copy, &update, &D)) {
        const HDC target = m_bitmap.SetTarget(dc);
        // A snapshot shows the bitmap whatever the updating switch says.
        if (onScreen)
            CopyBitmapToWindow(copy);
        else
            m_bitmap.CopyToTarget(copy);
        m_bitmap.SetTarget(target);
    }
    DrawCursors(dc);
}

void CScopeDisplay::PaintFrame(HDC dc, const RECT& update, BOOL onScreen) const
{
    const RECT& D = m_dataRect;
    // The data area widened to the left edge, and its frame.
    const RECT inner = {-1, D.top - 1, D.right + 1, D.bottom + 1};
    CGdiObject<HRGN> outside(CreateRectRgnIndirect(&update));
    CGdiObject<HRGN> inside(CreateRectRgnIndirect(&inner));
    if (outside.Get() && inside.Get() && CombineRgn(outside.Get(), outside.Get(), inside.Get(), RGN_DIFF) != ERROR)
        TSU_FillRgnNearest(dc, outside.Get(),
                           m_colors[onScreen ? SCOPE_COLOR_AXIS_BACKGROUND : SCOPE_COLOR_PANE_BACKGROUND]);
    if (onScreen && !(m_flags & SCOPE_FLAG_NO_SIZE_GRIP) && m_window) {
        RECT client;
        GetClientRect(m_window, &client);
        RECT grip = {D.right, client.bottom - GetSystemMetrics(SM_CYHSCROLL), client.right, client.bottom};
        DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
    RECT frame = D;
    InflateRect(&frame, 1, 1);
    TSU_DrawRectOutline(dc, &frame, (HPEN)GetStockObject(BLACK_PEN));
    if (update.right >= inner.right) {
        // The frame's top goes on over the vertical scroll bar's column.
        CSelection pen(dc, GetStockObject(BLACK_PEN));
        AxisLine(dc, inner.right, inner.top, update.right, inner.top);
    }
}

void CScopeDisplay::DrawMarkers(HDC dc) const
{
    const COLORREF colour = m_window && GetFocus() == m_window ? m_colors[SCOPE_COLOR_THRESHOLDS] : BLACK;
    RECT marker;
    if (IsThresholdShown() && m_panes.GetPane((UINT)m_eventTrace)->GetThresholdMarkerRect(m_threshold, &marker))
        FillDiamond(dc, marker, colour);
    if (IsPretriggerMarkerShown() && GetPretriggerMarkerRect(&marker))
        FillDiamond(dc, marker, colour);
}

void CSweepDisplay::OnPaint(HDC dc, const RECT& update, BOOL onScreen)
{
    SetStoredSweepColor(m_colors[SCOPE_COLOR_STORED_SWEEP]);
    CScopeDisplay::OnPaint(dc, update, onScreen);
    m_autoLabel.Draw(dc);
}
