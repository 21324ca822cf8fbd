/*
 * Turns mouse drags into changes of the display, one tracker object for each drag. A constructor
 * sets the rectangle the mouse is held to, Track follows the moves, and the destructor erases the
 * feedback and, unless the drag was abandoned, commits the result through the display. Destroying
 * a tracker is therefore what ends its drag. A commit can notify the host, which may replace the
 * display object, so later calls must go through Live() and not the stored pointer. The data-area
 * drag differs in that it updates a readout while it moves.
 */
#include "input/Drags.h"

#include <stdlib.h>

#include <algorithm>

#include "display/ScopeDisplay.h"
#include "DrawUtil.h"
#include "window/ScopeLibrary.h"

// The horizontal conversion serves heights as well. The Track methods and the zoom commits share
// this minimum, so the cursor for a short drag agrees with what the commit will refuse.
int MinimumZoomPixels()
{
    return TSU_MillimetresToPixelsX(3.0f);
}

namespace {

// The rectangle starts at zero, so a failed call yields an empty one instead of stray values.
RECT ClientRect(HWND window)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    return client;
}

// The strip below the data area, where the pretrigger and the cursors are dragged (only x counts).
RECT BelowData(const CScopeDisplay& display)
{
    const RECT& data = display.GetDataRect();
    return {data.left, data.bottom, data.right - 1, ClientRect(display.GetWindow()).bottom};
}

HCURSOR Arrow()
{
    return LoadCursor(NULL, IDC_ARROW);
}

// The window's object after a commit that notified the host; a redraw goes to the live one.
void RedrawLive(const CScopeDisplay* display)
{
    // With no live object left the redraw is simply dropped.
    if (CScopeDisplay* live = display->Live())
        live->Redraw();
}

}  // namespace

// A cursor that fails to load leaves NULL, which the destructor skips.
CDragCursor::CDragCursor(UINT id) : m_cursor(LoadCursorA(ScopeModule(), MAKEINTRESOURCEA(id))) {}

CDragCursor::~CDragCursor()
{
    if (m_cursor)
        DestroyCursor(m_cursor);
}

CXRangeDrag::CXRangeDrag(CScopeDisplay* display, int x, int y)
    : CVBandTracker(display->GetWindow(), x, y, NULL, display->GetDataRect().bottom + 1,
                    display->GetAverageCharWidth()),
      m_display(display),
      m_hover(display->GetHitCursor(CScopeDisplay::HIT_XAXIS)),
      m_short(113)
{
    const RECT clip = BelowData(*display);
    SetClipRect(&clip);
    // The travel is zero at the press, so the short-drag cursor is right before the first move.
    if (m_short.Get())
        ::SetCursor(m_short.Get());
}

BOOL CXRangeDrag::Track(int x, int y)
{
    // Clamping comes first, so that the cursor is chosen by the same point that the band is drawn
    // to.
    ClampToClip(&x, &y);
    SetCursor(abs(x - GetStart().x) < MinimumZoomPixels() && m_short.Get() ? m_short.Get() : m_hover);
    return CVBandTracker::Track(x, y);
}

CXRangeDrag::~CXRangeDrag()
{
    // The band has to be off the screen before the commit repaints what lies under it.
    Erase();
    if (!IsAbandoned()) {
        RECT r;
        GetDragRect(&r);
        RECT strip = *GetClipRect();
        if (m_display->ZoomXRange(&r)) {
            // The clip ends with the data area; the repaint runs on to the window's edge to catch
            // what the axis draws beyond it.
            strip.right = ClientRect(GetWindow()).right;
            InvalidateRect(GetWindow(), &strip, FALSE);
            RedrawLive(m_display);
        }
    }
    ::SetCursor(m_hover);
}

CYRangeDrag::CYRangeDrag(CScopeDisplay* display, int trace, int x, int y)
    : CHBandTracker(display->GetWindow(), x, y, NULL, display->GetYAxisWidth() - display->GetAverageCharWidth(),
                    display->GetAverageCharWidth() - 1),
      m_display(display),
      m_trace(trace),
      m_hover(display->GetHitCursor(CScopeDisplay::HIT_YAXIS)),
      m_short(114)
{
    // The trace must name an existing pane, as its rectangle is used unchecked. The mouse is held
    // to the strip left of that pane, so the drag cannot run into a neighbour's axis.
    const RECT& pane = display->Panes().GetPane((UINT)trace)->GetRect();
    const RECT clip = {0, pane.top, pane.left, pane.bottom};
    SetClipRect(&clip);
}

BOOL CYRangeDrag::Track(int x, int y)
{
    ClampToClip(&x, &y);
    // Only the vertical travel counts here, matching the height that ZoomYRange tests.
    SetCursor(abs(y - GetStart().y) < MinimumZoomPixels() && m_short.Get() ? m_short.Get() : m_hover);
    return CHBandTracker::Track(x, y);
}

CYRangeDrag::~CYRangeDrag()
{
    Erase();
    if (!IsAbandoned()) {
        RECT r;
        GetDragRect(&r);
        const RECT strip = *GetClipRect();
        if (m_display->ZoomYRange(m_trace, &r)) {
            InvalidateRect(GetWindow(), &strip, TRUE);
            RedrawLive(m_display);
        }
    }
    ::SetCursor(m_hover);
}

CZoomAreaDrag::CZoomAreaDrag(CScopeDisplay* display, int trace, int x, int y)
    : CBoxTracker(display->GetWindow(), x, y, NULL),
      m_display(display),
      m_trace(trace),
      m_zoom(ScopeCursor(103)),
      m_short(112)
{
    RECT clip = display->Panes().GetPane((UINT)trace)->GetRect();
    // One row more than the pane, taken off again for the axis strip in the destructor.
    clip.bottom += 1;
    SetClipRect(&clip);
}

BOOL CZoomAreaDrag::Track(int x, int y)
{
    ClampToClip(&x, &y);
    const int minimum = MinimumZoomPixels();
    // Short only when both directions are: each axis is zoomed on its own, so a box 40 wide and 2
    // high still zooms X.
    const BOOL small = abs(x - GetStart().x) < minimum && abs(y - GetStart().y) < minimum;
    SetCursor(small && m_short.Get() ? m_short.Get() : m_zoom);
    return CBoxTracker::Track(x, y);
}

// Zooms Y first, then X, each with its own minimum and its own notification; either may fail
// without stopping the other.
CZoomAreaDrag::~CZoomAreaDrag()
{
    Erase();
    if (!IsAbandoned()) {
        RECT r;
        GetDragRect(&r);
        const RECT pane = *GetClipRect();
        const RECT axisStrip = {0, pane.top, pane.left, pane.bottom - 1};
        const BOOL zoomedY = m_display->ZoomYRange(m_trace, &r);
        if (zoomedY)
            InvalidateRect(GetWindow(), &axisStrip, TRUE);
        // The host may have replaced the object when told of the Y zoom.
        CScopeDisplay* live = m_display->Live();
        // ZoomYRange has normalized and enlarged r, so the drag's rectangle is fetched again for
        // X.
        GetDragRect(&r);
        const BOOL zoomedX = live && live->ZoomXRange(&r);
        if (zoomedX)
            InvalidateRect(GetWindow(), NULL, TRUE);
        // Asked once more, because the X zoom notifies the host too. With neither axis zoomed the
        // host only hears of a layout change and nothing is redrawn.
        if (CScopeDisplay* now = m_display->Live()) {
            if (zoomedX || zoomedY)
                now->Redraw();
            else
                now->Notify(SCOPE_NOTIFY_LAYOUT_CHANGED, 0);
        }
    }
    if (m_zoom)
        ::SetCursor(m_zoom);
}

CDataAreaDrag::CDataAreaDrag(CScopeDisplay* display, int x, int y)
    : CTracker(display->GetWindow(), x, y, NULL), m_display(display)
{
    SetClipRect(&display->GetDataRect());
    // Shows the readout at the press, without waiting for a move. The clip rectangle must be set
    // before, since Track clamps to it.
    Track(x, y);
}

BOOL CDataAreaDrag::Track(int x, int y)
{
    ClampToClip(&x, &y);
    if (CScopeDisplay* live = m_display->Live())
        live->ShowPositionReadout(x, y);
    return CTracker::Track(x, y);
}

CPaneSeparatorDrag::CPaneSeparatorDrag(CScopeDisplay* display, int pane, int x, int y, int right)
    : CClamped<CHLineTracker>(display->GetWindow(), x, y, display->GetHitCursor(CScopeDisplay::HIT_SEPARATOR), 0,
                              right),
      m_display(display),
      m_pane(pane),
      m_right(right),
      m_minimum(CTracePaneList::MinPaneHeight())
{
    const CTracePane* above = display->Panes().GetPane((UINT)pane);
    const CTracePane* below = display->Panes().GetPane((UINT)pane + 1);
    // Keeps both neighbours at the minimum height or more: with panes from 20 to 120 and 120 to
    // 220 and a minimum of 30, the line moves between 50 and 190. Pane index + 1 must exist.
    const RECT clip = {0, above->GetRect().top + m_minimum, right, below->GetRect().bottom - m_minimum};
    SetClipRect(&clip);
}

CPaneSeparatorDrag::~CPaneSeparatorDrag()
{
    Erase();
    if (IsAbandoned())
        return;
    RECT r;
    GetDragRect(&r);
    // Adding the minimum back gives the outer edges of the two panes, 20 and 220 in the same
    // example, so just these are repainted.
    const RECT area = {0, GetClipRect()->top - m_minimum, m_right, GetClipRect()->bottom + m_minimum};
    if (m_display->MovePaneSeparator(m_pane, &r)) {
        InvalidateRect(GetWindow(), &area, TRUE);
        RedrawLive(m_display);
    }
}

CYAxisWidthDrag::CYAxisWidthDrag(CScopeDisplay* display, int x, int y)
    : CClamped<CVLineTracker>(display->GetWindow(), x, y, display->GetHitCursor(CScopeDisplay::HIT_YAXIS_WIDTH),
                    display->GetDataRect().top, display->GetDataRect().bottom),
      m_display(display)
{
    const RECT& data = display->GetDataRect();
    RECT clip = {display->GetMinYAxisWidth(), data.top, data.right, data.bottom};
    // Room is left for the scroll bar and a little data.
    const int reserve = 2 * GetSystemMetrics(SM_CXVSCROLL);
    // In a narrow window the reserve is given up so that the rectangle does not turn inside out:
    // with a minimum width of 40 and a reserve of 34, a right edge of 400 becomes 366 but one of
    // 70 stays.
    if (clip.right - reserve > clip.left)
        clip.right -= reserve;
    SetClipRect(&clip);
}

CYAxisWidthDrag::~CYAxisWidthDrag()
{
    Erase();
    if (IsAbandoned())
        return;
    // The axis begins at client column 0, so the mouse column is the width itself.
    m_display->SetYAxisWidth(GetCurrent().x);
    if (CScopeDisplay* live = m_display->Live())
        live->Notify(SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)GetWindow());
}

CTraceMoveDrag::CTraceMoveDrag(CScopeDisplay* display, int trace, int x, int y)
    : CTracker(display->GetWindow(), x, y, Arrow()), m_display(display), m_trace(trace), m_arrow(Arrow()),
      m_move(ScopeCursor(111))
{
    // Marks the nearest boundary at once, before the mouse has moved.
    Draw(x, y);
}

// Yields the boundary's pixel row, not its index. FALSE outside the stack of visible panes, where
// Draw then shows no band.
BOOL CTraceMoveDrag::NearestBoundary(int y, int* boundary) const
{
    const CTracePaneList& panes = m_display->Panes();
    const UINT count = panes.GetVisibleCount();
    if (count == 0)
        return FALSE;
    const int first = panes.GetPane(0)->GetRect().top;
    const int last = panes.GetPane(count - 1)->GetRect().bottom;
    if (y < first || y > last)
        return FALSE;
    // Boundary 0 is the first pane's top, boundary i the bottom of pane i - 1; ties keep the
    // upper one.
    int best = first;
    for (UINT i = 0; i < count; ++i) {
        const int b = panes.GetPane(i)->GetRect().bottom;
        if (abs(b - y) < abs(best - y))
            best = b;
    }
    *boundary = best;
    return TRUE;
}

void CTraceMoveDrag::Draw(int, int y)
{
    int b = 0;
    if (!NearestBoundary(y, &b))
        return;
    // Four rows centred on the boundary. The band depends only on y and the pane layout, so
    // repeating a call for the same y meets the same pixels.
    const RECT band = {0, b - 2, m_display->GetDataRect().right, b + 2};
    InvertHalftone(GetWindow(), band, NULL);
}

BOOL CTraceMoveDrag::Track(int x, int y)
{
    // Only a change of height counts as moving; sideways travel keeps the arrow.
    SetCursor(GetCurrent().y != GetStart().y && m_move ? m_move : m_arrow);
    return CTracker::Track(x, y);
}

CTraceMoveDrag::~CTraceMoveDrag()
{
    Erase();
    // The point may lie outside the panes: DropTrace reads that as hiding the trace.
    if (!IsAbandoned())
        m_display->DropTrace(m_trace, GetCurrent().x, GetCurrent().y);
}

CThresholdDrag::CThresholdDrag(CScopeDisplay* display, const RECT& pane, int x, int y)
    : CClamped<CHLineTracker>(display->GetWindow(), x, y, display->GetHitCursor(CScopeDisplay::HIT_THRESHOLD),
                    display->GetDataRect().left, display->GetDataRect().right),
      m_display(display)
{
    // The line is drawn across the data area, while the mouse stays in the axis strip beside the
    // pane, which bounds the height that can be chosen.
    const RECT clip = {0, pane.top, pane.left, pane.bottom};
    SetClipRect(&clip);
}

CThresholdDrag::~CThresholdDrag()
{
    Erase();
    if (!IsAbandoned())
        m_display->OnThresholdDragged(GetCurrent().y);
}

CPretriggerDrag::CPretriggerDrag(CScopeDisplay* display, int x, int y)
    : CClamped<CVLineTracker>(display->GetWindow(), x, y, display->GetHitCursor(CScopeDisplay::HIT_PRETRIGGER),
                    display->GetDataRect().top, display->GetDataRect().bottom),
      m_display(display)
{
    const RECT clip = BelowData(*display);
    SetClipRect(&clip);
}

CPretriggerDrag::~CPretriggerDrag()
{
    Erase();
    // The commit only proposes a position to the host, so nothing is repainted here.
    if (!IsAbandoned())
        m_display->OnPretriggerDragged(GetCurrent().x);
}

CCursorDrag::CCursorDrag(CScopeDisplay* display, int cursor, int x, int y)
    : CClamped<CVLineTracker>(display->GetWindow(), x, y, display->GetHitCursor(CScopeDisplay::HIT_CURSOR),
                    display->GetDataRect().top, display->GetDataRect().bottom),
      m_display(display),
      m_cursor(cursor)
{
    const RECT clip = BelowData(*display);
    SetClipRect(&clip);
}

CCursorDrag::~CCursorDrag()
{
    Erase();
    if (IsAbandoned())
        return;
    // The display is not touched after this call; the repaint needs only the window, which
    // outlasts a replaced object.
    m_display->SetCursorPixel(GetCurrent().x, m_cursor);
    InvalidateRect(GetWindow(), NULL, TRUE);
}

CCursorPairDrag::CCursorPairDrag(CScopeDisplay* display, int cursor, int partner, int offset, int first, int last,
                                 int x, int y)
    : CLinePairTracker(display->GetWindow(), x, y, display->GetHitCursor(CScopeDisplay::HIT_CURSOR),
                       display->GetDataRect().top, display->GetDataRect().bottom, offset),
      m_display(display),
      m_cursor(cursor),
      m_partner(partner),
      m_first(first),
      m_last(last)
{
    const RECT clip = BelowData(*display);
    SetClipRect(&clip);
}

BOOL CCursorPairDrag::Track(int x, int y)
{
    // x + offset is the partner's column, so outside the range the clip is applied to the
    // partner's line. The second test looks at the clamped column afresh and does not depend on
    // whether the offset was added before.
    if (OutsideRange(x))
        x += GetOffset();
    ClampToClip(&x, &y);
    if (OutsideRange(x))
        x -= GetOffset();
    return CLinePairTracker::Track(x, y);
}

CCursorPairDrag::~CCursorPairDrag()
{
    Erase();
    if (IsAbandoned())
        return;
    // Position and offset are read once, so that all four moves below use the same pair of
    // columns.
    const int x = GetCurrent().x;
    const int offset = GetOffset();
    // Each move notifies the host, which may replace the object: every one goes to the live one.
    auto move = [&](int pixel, int index) {
        if (CScopeDisplay* live = m_display->Live())
            live->SetCursorPixel(pixel, index);
    };
    move(x + offset, m_partner);
    move(x, m_cursor);
    // Once more, the one moving away from the other first, so that the pair's order holds.
    if (x < GetStart().x + offset) {
        // The test compares with the partner's old column: from 100 with offset 50 to 120, the
        // partner goes to 170 first and the cursor to 120 after it.
        move(x + offset, m_partner);
        move(x, m_cursor);
    } else {
        // From 100 with offset -50 to 80, which is not left of the old 50, the cursor goes first
        // and the partner follows to 30.
        move(x, m_cursor);
        move(x + offset, m_partner);
    }
    InvalidateRect(GetWindow(), NULL, TRUE);
}
