// The sweep modes' X range: a part of one sweep of one or two time bases, moved inside the sweep,
// with the horizontal scroll bar over the whole sweep.
#include <math.h>

#include <algorithm>

#include "display/DisplayModes.h"
#include "drawing/PixelMath.h"

namespace {

// In sequences, the unit of the display limits; a sweep no longer than this is shown whole.
const float SMALLEST_SPAN = 10.0f;
const int SCROLL_UNITS = 20;              // per shown span
const UINT AUTOZERO_WAIT_PART = 64;       // of the sequences per sweep

int Round(double value)
{
    return ClampToInt(value + 0.5);
}

}  // namespace

void CSweepDisplay::ApplyTimebases(const SCOPE_Timebase* timebases, int count)
{
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    StoreTimebases(timebases, count);
    double duration = 0.0;
    UINT sequences = 0;
    for (int i = 0; i < count; ++i) {
        duration += timebases[i].count * timebases[i].interval;
        sequences += timebases[i].count;
    }
    m_sweepDuration = duration;
    // The comparison needs the old count, so it comes before the new one is set.
    if (sequences != GetSequencesPerScreen())
        DiscardStoredSweep();
    SetSequencesPerScreen(sequences);
    // At least one: 640 sequences give 10, fewer than 128 give 1.
    m_autozeroWait = std::max(1u, sequences / AUTOZERO_WAIT_PART);
    // Equal limits: nothing shown yet.
    if (xMin == xMax) {
        xMin = 0.0f;
        xMax = (float)sequences;
    }
    RecomputeFullScreen();
    // Limits from an earlier call are passed on as sequence numbers; SetDisplayLimits moves them
    // inside the new sweep when it is shorter.
    SetDisplayLimits(xMin, xMax);
}

BOOL CSweepDisplay::SetDisplayLimits(float xMin, float xMax)
{
    // Refused before anything changes; a NaN would make the comparisons below false and reach the
    // panes.
    if (!isfinite(xMin) || !isfinite(xMax))
        return FALSE;
    const float total = (float)GetSequencesPerScreen();
    if (xMin == xMax) {
        xMin = 0.0f;
        xMax = total;
    }
    if (xMax < xMin)
        std::swap(xMin, xMax);
    // The span is kept where possible and the range moved: in a sweep of 1000, a request for 950
    // to 1100 has span 150 and becomes 850 to 1000. A request wider than the sweep becomes the
    // whole sweep.
    float span = std::min(xMax - xMin, total);
    if (total <= SMALLEST_SPAN) {
        xMin = 0.0f;
        xMax = total;
        span = total;
    } else if (span < SMALLEST_SPAN) {
        span = SMALLEST_SPAN;
        // Growth goes to the right and the edge check below shifts it back: 995 to 998 of 1000
        // becomes 995 to 1005, then 990 to 1000.
        xMax = xMin + SMALLEST_SPAN;
    }
    if (xMin < 0.0f) {
        xMin = 0.0f;
        xMax = span;
    } else if (xMax > total) {
        xMax = total;
        xMin = total - span;
    }
    float oldMin = 0.0f, oldMax = 0.0f;
    GetDisplayLimits(&oldMin, &oldMax);
    // Each end is converted by itself: with two time bases the same number of sequences can last
    // different times.
    const double startMs = SequencesToMS(xMin);
    const double endMs = SequencesToMS(xMax);
    UpdateHScrollBar(startMs, endMs - startMs);
    SetXAxisRange(startMs, endMs);
    Panes().SetXRange(xMin, xMax, m_autozeroWait);
    if (m_stored)
        m_stored->SetXRange(xMin, xMax, m_autozeroWait);
    if (xMin != oldMin || xMax != oldMax)
        Notify(SCOPE_NOTIFY_XSPAN_CHANGED, (LPARAM)GetWindow());
    return TRUE;
}

void CSweepDisplay::UpdateHScrollBar(double startMs, double spanMs) const
{
    HWND bar = GetChild(ID_HSCROLL);
    const double unit = spanMs / SCROLL_UNITS;
    if (!IsWindow(bar) || !(unit > 0.0))
        return;
    SCROLLINFO info = {sizeof(info), SIF_ALL | SIF_DISABLENOSCROLL};
    info.nMin = 0;
    // nMax is inclusive, hence the 1 off. With 100 ms shown of 1000, a unit is 5 ms: nMax is 199,
    // nPage 20, and the last reachable position, 180, stands for 900 ms.
    info.nMax = std::max(0, Round(m_sweepDuration / unit) - 1);
    info.nPage = (UINT)Round(spanMs / unit);
    info.nPos = Round(startMs / unit);
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
}

BOOL CSweepDisplay::FullScaleXAxis()
{
    SetDisplayLimits(0.0f, (float)GetSequencesPerScreen());
    Redraw();
    return TRUE;
}

BOOL CSweepDisplay::IsPartialSweepShown() const
{
    double start = 0.0, end = 0.0;
    XAxis()->GetRange(&start, &end);
    return start > 0.0 || end < m_sweepDuration;
}

void CSweepDisplay::RecalcLayout()
{
    if (!RecalcBaseLayout())
        return;
    RECT client;
    GetClientRect(GetWindow(), &client);
    const RECT& data = GetDataRect();
    const int cyHScroll = GetSystemMetrics(SM_CYHSCROLL);
    const BOOL scrollShown = !(GetFlags() & SCOPE_FLAG_NO_HSCROLL);
    if (HWND bar = GetChild(ID_HSCROLL))
        SetWindowPos(bar, NULL, data.left, client.bottom - cyHScroll, data.right - data.left, cyHScroll,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceXAxis(scrollShown ? cyHScroll : 0);
    PlaceXSpinner(TRUE);
    HWND spinner = GetChild(ID_XSPINNER);
    int spinnerHeight = 0;
    // The style bit, unlike IsWindowVisible, stays set while a parent window is hidden, so the
    // layout comes out the same then.
    if (spinner && (GetWindowLongA(spinner, GWL_STYLE) & WS_VISIBLE)) {
        RECT r;
        GetWindowRect(spinner, &r);
        spinnerHeight = r.bottom - r.top;
    }
    int y = data.bottom + spinnerHeight + 1;
    if (y + GetCharHeight() > client.bottom)
        y = client.bottom;
    m_autoLabel.Layout(2, y);
    if (m_stored)
        m_stored->Layout(data, m_autozeroWait);
}
