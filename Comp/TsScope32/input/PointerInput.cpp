// The mouse on the display window: hover cursors, left presses and double clicks by region, the
// drags they start and how those end. Every notification lets the host run anything, replacing
// this object included, so each step after one goes to the window's live object.
#include <new>

#include "display/ScopeDisplay.h"
#include "input/Drags.h"
#include "window/ScopeWindow.h"

// Looks the display up through the window handle, so the result may be another object than this
// one. NULL when there is no window or nothing holds a display for it, so callers test it before
// going on.
CScopeDisplay* CScopeDisplay::Live() const
{
    CScopeWindow* holder = m_window ? CScopeWindow::FromHandle(m_window) : NULL;
    return holder ? holder->Current() : NULL;
}

// The host answers first: a 1 consumes the move, and neither a running drag nor the hover cursor
// sees it.
void CScopeDisplay::OnMouseMove(int x, int y, UINT)
{
    if (Notify(SCOPE_NOTIFY_MOUSEMOVE, (LPARAM)m_window) == 1)
        return;
    CScopeDisplay* live = Live();
    if (!live)
        return;
    // A running drag gets the move whatever region lies under the pointer; only moves without a
    // drag are hit-tested for a cursor shape.
    if (live->m_drag) {
        live->m_drag->Track(x, y);
        return;
    }
    int index = -1;
    SetCursor(live->GetHitCursor(live->HitTest(x, y, &index)));
}

// Setting the focus sends messages that can run other code, so the live display is looked up after
// it and again after the notification. The region handlers then run on that object, not on this.
void CScopeDisplay::OnLButtonDown(BOOL doubleClick, int x, int y, UINT keys)
{
    SetFocus(m_window);
    CScopeDisplay* live = Live();
    if (!live || !(keys & MK_LBUTTON) || live->m_state.contextMenuOpen)
        return;
    // While this window already holds the capture, the host is not told of the press.
    if (GetCapture() != m_window) {
        const int code = doubleClick ? SCOPE_NOTIFY_LBUTTONDBLCLK : SCOPE_NOTIFY_LBUTTONDOWN;
        if (live->Notify(code, (LPARAM)m_window) == 1 || !(live = Live()))
            return;
    }
    // Receives a pane number or, for HIT_CURSOR, a cursor number; it stays -1 for regions that
    // have neither. HIT_NOTHING matches no case, so such a press ends here.
    int index = -1;
    switch (live->HitTest(x, y, &index)) {
    case HIT_DATA: live->OnDataAreaButtonDown(doubleClick, x, y, keys); break;
    case HIT_SEPARATOR: live->OnSeparatorButtonDown(doubleClick, x, y, index); break;
    case HIT_XAXIS: live->OnXAxisButtonDown(doubleClick, x, y); break;
    case HIT_YAXIS_WIDTH: live->OnYAxisWidthButtonDown(doubleClick, x, y); break;
    case HIT_YAXIS: live->OnYAxisButtonDown(doubleClick, x, y, index); break;
    case HIT_TRACE_NAME: live->OnTraceNameButtonDown(doubleClick, x, y, index); break;
    case HIT_THRESHOLD: live->OnThresholdButtonDown(doubleClick, x, y); break;
    case HIT_PRETRIGGER: live->OnPretriggerButtonDown(doubleClick, x, y); break;
    case HIT_CURSOR: live->OnCursorButtonDown(doubleClick, x, y, index, live->m_cursors.Get(index).position); break;
    }
}

// With the capture held, the release ends the drag without telling the host. Otherwise the host
// hears of it first, and an answer of 1 skips EndDrag.
void CScopeDisplay::OnLButtonUp(int, int, UINT)
{
    if (GetCapture() == m_window) {
        EndDrag();
        return;
    }
    if (Notify(SCOPE_NOTIFY_LBUTTONUP, (LPARAM)m_window) == 1)
        return;
    if (CScopeDisplay* live = Live())
        live->EndDrag();
}

// Losing the capture to another window commits the drag just as a button release does; it does not
// cancel it.
void CScopeDisplay::OnCaptureChanged(HWND)
{
    EndDrag();
}

// Also runs when no drag exists: the deletion then does nothing, but the zoom-area flag is still
// cleared, so that mode ends with the first release or capture change that gets here.
void CScopeDisplay::EndDrag()
{
    // Cleared first: the capture's release inside the deletion comes back here.
    CTracker* drag = m_drag;
    m_drag = NULL;
    delete drag;
    // The commit may have replaced this object; without a window this one is the display.
    CScopeDisplay* live = Live();
    (live ? live : this)->SetFlagBits(SCOPE_FLAG_ZOOM_AREA, FALSE);
}

void CScopeDisplay::AbandonDrag()
{
    CTracker* drag = m_drag;
    m_drag = NULL;
    if (drag) {
        // Has to precede the deletion, because the destructor is what commits the drag's result.
        drag->Abandon();
        delete drag;
    }
}

// Takes ownership of the tracker, whose constructor has already run. A failed allocation arrives
// as NULL and leaves any current drag as it was.
void CScopeDisplay::StartDrag(CTracker* drag)
{
    if (!drag)
        return;   // no memory: the press does nothing
    if (m_drag) {
        // Not expected (a drag ends with the button), but one drag at a time.
        CTracker* old = m_drag;
        m_drag = NULL;
        old->Abandon();
        delete old;
    }
    m_drag = drag;
}

namespace {

// The visible pane at the point's height, or -1.
int PaneAt(const CTracePaneList& panes, int x, int y)
{
    int index = -1;
    // Every area code from 0 up counts, so a point on the separator, the Y axis or the trace name
    // also yields its pane.
    return panes.HitTestPaneArea(x, y, &index) >= 0 ? index : -1;
}

// Makes the pane active with notification 107 and repaints now; the live object after it.
CScopeDisplay* Activate(CScopeDisplay* display, int pane)
{
    display->SetActiveTrace(pane, TRUE);
    CScopeDisplay* live = display->Live();
    if (live)
        UpdateWindow(live->GetWindow());
    // UpdateWindow paints before it returns, so the display is looked up once more. Callers must
    // test the result and read flags and panes again from it.
    return live ? live->Live() : NULL;
}

}  // namespace

void CScopeDisplay::OnDataAreaButtonDown(BOOL doubleClick, int x, int y, UINT keys)
{
    const int pane = PaneAt(m_panes, x, y);
    if (pane < 0)
        return;
    if (doubleClick) {
        if (!(m_flags & SCOPE_FLAG_NO_PROPERTIES))
            SCOPE_PropertiesDialog(m_window, 0);
        return;
    }
    CScopeDisplay* live = Activate(this, pane);
    // Activating the pane notifies the host, which may have changed the flags or removed the pane,
    // so both are tested now and not before.
    if (!live || (live->m_flags & SCOPE_FLAG_NO_PROPERTIES) || !live->m_panes.GetPane((UINT)pane))
        return;
    // Holding Ctrl zooms for this one drag without the flag being set.
    if ((live->m_flags & SCOPE_FLAG_ZOOM_AREA) || (keys & MK_CONTROL))
        live->StartDrag(new (std::nothrow) CZoomAreaDrag(live, pane, x, y));
    else
        live->StartDrag(new (std::nothrow) CDataAreaDrag(live, x, y));
}

void CScopeDisplay::OnSeparatorButtonDown(BOOL doubleClick, int x, int, int pane)
{
    if (doubleClick || (m_flags & SCOPE_FLAG_NO_PROPERTIES) || pane < 0 || !m_panes.GetPane((UINT)pane + 1))
        return;
    // With clipping the separator can be grabbed across the data, so the limit is the data's right
    // edge. Without it the limit stays beside the data: a Y-axis width of 60 gives 59.
    const int right = (m_flags & SCOPE_FLAG_CLIP) ? m_dataRect.right : GetYAxisWidth() - 1;
    // The pointer jumps onto the separator.
    const int y = m_panes.GetPane((UINT)pane)->GetRect().bottom;
    StartDrag(new (std::nothrow) CPaneSeparatorDrag(this, pane, x, y, right));
}

void CScopeDisplay::OnXAxisButtonDown(BOOL doubleClick, int x, int y)
{
    if (m_flags & SCOPE_FLAG_NO_PROPERTIES)
        return;
    if (doubleClick)
        SCOPE_PropertiesDialog(m_window, 2);
    else
        StartDrag(new (std::nothrow) CXRangeDrag(this, x, y));
}

// The drag starts from the axis width, not the pointer's x, since the hit test accepts a few
// pixels around the line: with a width of 60, a press at 58 still starts at 60.
void CScopeDisplay::OnYAxisWidthButtonDown(BOOL, int, int y)
{
    // A double click starts the drag as well.
    if (!(m_flags & SCOPE_FLAG_NO_PROPERTIES))
        StartDrag(new (std::nothrow) CYAxisWidthDrag(this, GetYAxisWidth(), y));
}

void CScopeDisplay::OnYAxisButtonDown(BOOL doubleClick, int x, int y, int pane)
{
    if (pane < 0)
        return;
    // Answered before Activate, so a double click opens the dialog without changing the active
    // trace.
    if (doubleClick) {
        if (!(m_flags & SCOPE_FLAG_NO_PROPERTIES))
            SCOPE_PropertiesDialog(m_window, 3);
        return;
    }
    CScopeDisplay* live = Activate(this, pane);
    if (live && !(live->m_flags & SCOPE_FLAG_NO_PROPERTIES) && live->m_panes.GetPane((UINT)pane))
        live->StartDrag(new (std::nothrow) CYRangeDrag(live, pane, x, y));
}

void CScopeDisplay::OnTraceNameButtonDown(BOOL doubleClick, int x, int y, int pane)
{
    const CTracePane* trace = pane >= 0 ? m_panes.GetPane((UINT)pane) : NULL;
    if (!trace)
        return;
    if (doubleClick) {
        // The action the name's context menu would offer first.
        const UINT EDIT_TRACE_PROTOCOL = 2224, LAB_BENCH = 2324;
        // Each command number is a base plus the pane index: pane 3 gives 2327 here, or 2227 for
        // the protocol.
        if (!(m_flags & SCOPE_FLAG_NO_LAB_BENCH) && !trace->IsFloat())
            OnCommand(LAB_BENCH + (UINT)pane);
        else if (m_flags & SCOPE_FLAG_NO_EDIT_PROTOCOL)
            SCOPE_PropertiesDialog(m_window, 3);
        else
            OnCommand(EDIT_TRACE_PROTOCOL + (UINT)pane);
        return;
    }
    // A lone visible pane has nowhere to go, and refusing the drag also keeps it from being hidden
    // by a drop outside the data.
    if (m_panes.GetVisibleCount() < 2)
        return;
    CScopeDisplay* live = Activate(this, pane);
    if (live && !(live->m_flags & SCOPE_FLAG_NO_PROPERTIES) && live->m_panes.GetPane((UINT)pane))
        live->StartDrag(new (std::nothrow) CTraceMoveDrag(live, pane, x, y));
}

void CScopeDisplay::OnThresholdButtonDown(BOOL doubleClick, int x, int y)
{
    int pane = PaneAt(m_panes, x, y);
    // The marker may be hit where no pane is found at that point; the event trace's pane then
    // stands in.
    if (pane < 0)
        pane = m_eventTrace;
    if (pane < 0)
        return;
    // Here activation comes before the double-click test, so the threshold dialog opens with the
    // pane already active.
    CScopeDisplay* live = Activate(this, pane);
    if (!live)
        return;
    if (doubleClick) {
        if (!(live->m_flags & SCOPE_FLAG_NO_PROPERTIES))
            live->RunThresholdDialog();
        return;
    }
    const CTracePane* target = live->m_panes.GetPane((UINT)pane);
    if (!target || !live->IsThresholdShown())
        return;
    // The pointer jumps onto the threshold's height.
    const int start = target->Axis().WorldToPixel(live->m_threshold);
    live->StartDrag(new (std::nothrow) CThresholdDrag(live, target->GetRect(), x, start));
}

void CScopeDisplay::OnPretriggerButtonDown(BOOL doubleClick, int, int y)
{
    if (AreCursorsShown()) {
        // The flags above the data lose their selected look.
        m_cursors.ClearSelection();
        RECT strip;
        GetClientRect(m_window, &strip);
        strip.bottom = GetTopStripHeight();
        InvalidateRect(m_window, &strip, FALSE);
    }
    if (doubleClick) {
        if (!(m_flags & SCOPE_FLAG_NO_PROPERTIES))
            RunPretriggerDialog();
        return;
    }
    const CTracePane* pane = m_eventTrace >= 0 ? m_panes.GetPane((UINT)m_eventTrace) : NULL;
    if (!pane || !pane->Mapper())
        return;
    // The line starts at the pretrigger's own pixel, not under the pointer. The conversion needs
    // the event trace's mapper, hence the test above.
    const int start = pane->Mapper()->SampleToPixel((float)m_pretrigger);
    StartDrag(new (std::nothrow) CPretriggerDrag(this, start, y));
}

void CScopeDisplay::OnCursorButtonDown(BOOL doubleClick, int, int y, int index, int position)
{
    if (doubleClick) {
        SCOPE_PropertiesDialog(m_window, 6);   // refused by the export without properties
        return;
    }
    ShowCursorStatus(index, position);
    CScopeDisplay* live = Live();
    const CTracePane* pane = live && live->m_eventTrace >= 0 ? live->m_panes.GetPane((UINT)live->m_eventTrace) : NULL;
    if (!pane || !pane->Mapper())
        return;
    const int pixel = pane->Mapper()->SampleToPixel((float)position);
    if (!live->m_cursors.Get(index).locked) {
        live->StartDrag(new (std::nothrow) CCursorDrag(live, index, pixel, y));
        return;
    }
    live->m_cursors.Select(index);
    int partner = 0, first = 0, last = 0;
    // The offset is the partner's distance in pixels, and first and last bound the partner's line:
    // with an offset of 40 and last at 500, x = 460 is still inside the range and 461 is not.
    const int offset = live->GetPartnerPixelOffset(index, pixel, &partner, &first, &last);
    live->StartDrag(new (std::nothrow) CCursorPairDrag(live, index, partner, offset, first, last, pixel, y));
}
