// The display's layout: the data rectangle, the minimum window size, the places of the child
// controls and the regions repainted after a change.
#include "display/ScopeDisplay.h"

#include <algorithm>

namespace {

const int X_SPINNER_MIN_SCROLLS = 4; // scroll-bar widths of data area at the minimum size
// The threshold marker belongs to modes 2 and 3, so mode 3 shows it together with the cursors.
const int FIRST_CURSOR_EVENT_MODE = 3;
const int LAST_CURSOR_EVENT_MODE = 5;

int Metric(int index)
{
    return GetSystemMetrics(index);
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

}  // namespace

// Only stores the state: the caller must lay out again, as SetEventDisplay does, because the data
// rectangle depends on it.
void CScopeDisplay::SetEventDisplayState(int mode, int trace)
{
    m_eventMode = mode;
    m_eventTrace = trace;
}

BOOL CScopeDisplay::AreCursorsShown() const
{
    // The trace is tested before the cast to unsigned. Code that relies on this test uses the pane
    // without a null check of its own.
    return m_eventMode >= FIRST_CURSOR_EVENT_MODE && m_eventMode <= LAST_CURSOR_EVENT_MODE &&
           m_eventTrace >= 0 && m_panes.GetPane((UINT)m_eventTrace) != NULL;
}

int CScopeDisplay::GetTopStripHeight() const
{
    return AreCursorsShown() ? CURSOR_STRIP_CHARS * GetAverageCharWidth() : GetCharHeight();
}

int CScopeDisplay::GetXAxisStripHeight() const
{
    // With a border of 1, characters 16 high and 7 wide and a scroll bar of 17, the strip is 41 in
    // a sweep mode with both parts on and 24 without the scroll bar.
    int strip = Metric(SM_CYBORDER);
    if (!(m_flags & SCOPE_FLAG_NO_XAXIS))
        strip += GetCharHeight() + GetAverageCharWidth();
    if (IsSweepMode() && !(m_flags & SCOPE_FLAG_NO_HSCROLL))
        strip += Metric(SM_CYHSCROLL);
    return strip;
}

SIZE CScopeDisplay::GetMinimumSize() const
{
    // One less than the scroll bar's width, the same allowance as in ComputeDataRect; the two must
    // agree or the minimum would not match the layout.
    const int scrollAllowance = (m_flags & SCOPE_FLAG_NO_VSCROLL) ? 0 : Metric(SM_CXVSCROLL) - 1;
    SIZE size;
    size.cx = GetYAxisWidth() + scrollAllowance + X_SPINNER_MIN_SCROLLS * Metric(SM_CXVSCROLL) +
              2 * Metric(SM_CXBORDER);
    size.cy = (int)m_panes.GetCount() * CTracePaneList::MinPaneHeight() + GetXAxisStripHeight() +
              GetTopStripHeight() + 2 * Metric(SM_CYBORDER);
    return size;
}

void CScopeDisplay::ComputeDataRect(const RECT& client)
{
    RECT data = client;
    if (AreCursorsShown())
        data.top = CURSOR_STRIP_CHARS * GetAverageCharWidth();
    data.right -= (m_flags & SCOPE_FLAG_NO_VSCROLL) ? 0 : Metric(SM_CXVSCROLL) - 1;
    data.bottom -= GetXAxisStripHeight();
    data.left = GetYAxisWidth();
    // At least one pixel remains each way, so a tiny window gives no empty or inverted data
    // rectangle.
    if (data.right < data.left + 1)
        data.right = data.left + 1;
    if (data.bottom < data.top + 1)
        data.bottom = data.top + 1;
    m_dataRect = data;
}

// FALSE means that there is no window or that it was resized instead of laid out; overrides must
// then not place their own parts, as CContinuousDisplay::RecalcLayout shows.
BOOL CScopeDisplay::RecalcBaseLayout()
{
    if (!m_window)
        return FALSE;
    RECT client;
    GetClientRect(m_window, &client);
    ComputeDataRect(client);

    RECT frame;
    GetWindowRect(m_window, &frame);
    const SIZE minimum = GetMinimumSize();
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // With a minimum of 200 by 150, a window of 180 by 400 becomes 202 by 402.
    if ((width < minimum.cx || height < minimum.cy) && !m_state.growing) {
        // Both directions grow by 2, also one that was large enough; the WM_SIZE of the move
        // lays the window out again, once: a size the system will not give is laid out as is.
        MapWindowPoints(NULL, GetParent(m_window), (POINT*)&frame, 2);
        // MoveWindow sends the size message before it returns, so the flag has to be up during the
        // call and down after it.
        m_state.growing = 1;
        MoveWindow(m_window, frame.left, frame.top, std::max(width, (int)minimum.cx) + 2,
                   std::max(height, (int)minimum.cy) + 2, TRUE);
        m_state.growing = 0;
        return FALSE;
    }
    // Everything from here on uses m_dataRect, so ComputeDataRect must have run.
    PlaceChildren(client);
    m_panes.Layout(m_dataRect);
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    // The same limits are applied again because what is allowed can depend on the data width: the
    // continuous modes cut the span to fit a narrower area.
    SetDisplayLimits(xMin, xMax);
    ResizeBitmaps();
    return TRUE;
}

void CScopeDisplay::PlaceChildren(const RECT& client)
{
    const RECT& data = m_dataRect;
    const int cxVScroll = Metric(SM_CXVSCROLL);
    const int cyHScroll = Metric(SM_CYHSCROLL);
    const UINT how = SWP_NOZORDER | SWP_NOACTIVATE;
    // The bar is its full width while the data area gave up one pixel less, so they share a
    // column; the extra row does the same at the bottom.
    if (m_vScroll)
        SetWindowPos(m_vScroll, NULL, client.right - cxVScroll, data.top, cxVScroll, Height(data) + 1, how);
    if (m_chooseButton) {
        // Stays zero without a Y spinner, which then takes no height in the test below.
        RECT spinner = {0, 0, 0, 0};
        if (m_ySpinner)
            GetWindowRect(m_ySpinner, &spinner);
        // The button needs the overlap flag, a Y axis at least a scroll bar wide and two
        // scroll-bar heights left beside the spinner.
        const BOOL show = (m_flags & SCOPE_FLAG_OVERLAP) && data.left >= cxVScroll &&
                          Height(data) - Height(spinner) >= 2 * cyHScroll;
        if (show)
            SetWindowPos(m_chooseButton, NULL, 0, data.top, 0, 0, how | SWP_NOSIZE);
        ShowWindow(m_chooseButton, show ? SW_SHOWNA : SW_HIDE);
    }
    // A scroll bar 17 wide gives radius 7, with the centre 7 left of the client's right edge and 9
    // below the data bottom.
    m_indicatorRadius = cxVScroll / 2 - 1;
    m_indicatorCentre.x = client.right - m_indicatorRadius;
    m_indicatorCentre.y = data.bottom + m_indicatorRadius + 2;
    m_pie.Place(m_indicatorCentre.x, m_indicatorCentre.y, m_indicatorRadius);
}

void CScopeDisplay::PlaceXSpinner(BOOL needWidthFit) const
{
    if (!m_xSpinner || !m_window)
        return;
    RECT client, spinner;
    GetClientRect(m_window, &client);
    GetWindowRect(m_xSpinner, &spinner);
    const int below = client.bottom - (m_dataRect.bottom + 1);
    // The spinner must be strictly lower than the space under the data area, otherwise it is
    // hidden rather than cut off.
    BOOL show = !(m_flags & (SCOPE_FLAG_NO_XAXIS | SCOPE_FLAG_NO_XSPINNER)) && Height(spinner) < below;
    if (needWidthFit)
        show = show && spinner.right - spinner.left < m_dataRect.left;
    if (show)
        SetWindowPos(m_xSpinner, NULL, 0, m_dataRect.bottom + 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(m_xSpinner, show ? SW_SHOWNA : SW_HIDE);
}

void CScopeDisplay::PlaceXAxis(int reserved)
{
    if (!m_xAxis)
        return;
    const RECT& data = m_dataRect;
    // The reserved rows come off the bottom: a strip height of 41 with 17 reserved ends at the
    // data bottom + 23.
    const RECT strip = {data.left, data.bottom + 1, data.right - 1,
                        data.bottom + GetXAxisStripHeight() - 1 - reserved};
    m_xAxis->SetRect(strip);
}

void CScopeDisplay::RecalcLayout()
{
    RecalcBaseLayout();
}

void CScopeDisplay::InvalidateRegions(int regions) const
{
    if (!m_window)
        return;
    // Tested before the single regions, since -1 has every bit set and would pass each of those
    // tests.
    if (regions == -1) {
        InvalidateRect(m_window, NULL, FALSE);
        return;
    }
    RECT client;
    GetClientRect(m_window, &client);
    const int w = GetAverageCharWidth();
    if ((regions & REGION_XAXIS) && m_xAxis) {
        RECT strip = m_xAxis->GetRect();
        InflateRect(&strip, w, 0);
        strip.right = client.right;
        InvalidateRect(m_window, &strip, TRUE);
    }
    if (regions & REGION_YAXIS) {
        const RECT strip = {0, client.top - w, m_dataRect.left, client.bottom + w};
        InvalidateRect(m_window, &strip, TRUE);
    }
    // Repainted without erasing the background, unlike the axis strips.
    if (regions & REGION_DATA)
        InvalidateRect(m_window, &m_dataRect, FALSE);
    // The cursor flags stand above the data but follow its X positions, so the top strip is
    // repainted with either region.
    if (regions & (REGION_XAXIS | REGION_DATA)) {
        const RECT top = {0, 0, client.right, GetTopStripHeight()};
        InvalidateRect(m_window, &top, FALSE);
    }
}
