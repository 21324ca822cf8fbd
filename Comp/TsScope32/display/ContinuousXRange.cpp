// The continuous modes' X range: a screen always starts at sequence 0; its span is limited by the
// data width.
#include <math.h>

#include "display/DisplayModes.h"

namespace {

const double SPAN_PER_PIXEL = 200000.0;   // widest span per pixel of data width
const double SMALLEST_SPAN = 10.0;
const double LARGEST_SPAN = 4000000000.0;
const double TOLERANCE = 1.0 / 100000.0;
const double FULL_SCALE_MS = 2000.0;

}  // namespace

void CContinuousDisplay::ApplyTimebases(const SCOPE_Timebase* timebases, int)
{
    const SCOPE_Timebase& first = GetTimebase(0);
    if (timebases[0].interval == first.interval && timebases[0].count == first.count)
        return;
    // The span in sequences stays; its duration follows the new interval.
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    StoreTimebases(timebases, 1);
    SetDisplayLimits(xMin, xMax);
}

BOOL CContinuousDisplay::SetDisplayLimits(float xMin, float xMax)
{
    if (!isfinite(xMin) || !isfinite(xMax))
        return FALSE;
    // The span is the X range's width: sequences per screen - 1.
    double span = (double)xMax - xMin;
    const RECT& data = GetDataRect();
    double largest = (data.right - data.left) * SPAN_PER_PIXEL;
    if (largest < SMALLEST_SPAN)
        largest = SMALLEST_SPAN;
    // A screen's sequences are counted in 32 bits, also on a very wide display.
    if (largest > LARGEST_SPAN)
        largest = LARGEST_SPAN;
    const double current = GetSequencesPerScreen() - 1.0;
    if (span < SMALLEST_SPAN) {
        if (current <= SMALLEST_SPAN * (1.0 + TOLERANCE)) {
            SetLastError(SCOPE_ERROR_X_ZOOM_IN);
            return FALSE;
        }
        span = SMALLEST_SPAN;
    }
    if (span > largest) {
        if (current >= largest * (1.0 - TOLERANCE)) {
            SetLastError(SCOPE_ERROR_X_ZOOM_OUT);
            return FALSE;
        }
        span = largest;
    }
    float oldMax = 0.0f;
    GetDisplayLimits(NULL, &oldMax);
    const double sequences = floor(span + 0.5);
    SetSequencesPerScreen((UINT)sequences + 1);
    RecomputeFullScreen();
    Panes().SetXRange(0.0f, (float)sequences, 0);
    SetXAxisRange(0.0, SequencesToMS(sequences));
    if ((float)sequences != oldMax)
        Notify(SCOPE_NOTIFY_XSPAN_CHANGED, (LPARAM)GetWindow());
    return TRUE;
}

BOOL CContinuousDisplay::FullScaleXAxis()
{
    SetDisplayLimits(0.0f, (float)(FULL_SCALE_MS / GetTimebase(0).interval));
    Redraw();
    return TRUE;
}

void CContinuousDisplay::RecalcLayout()
{
    if (!RecalcBaseLayout())
        return;
    PlaceXAxis(0);
    PlaceXSpinner(FALSE);
}

BOOL CRollingDisplay::SetDisplayLimits(float xMin, float xMax)
{
    if (!CContinuousDisplay::SetDisplayLimits(xMin, xMax))
        return FALSE;
    UpdateSequencesPerColumn();
    return TRUE;
}

void CRollingDisplay::UpdateSequencesPerColumn()
{
    const RECT& data = GetDataRect();
    const int width = data.right - data.left;
    m_sequencesPerColumn = width > 0 ? GetSequencesPerScreen() / width + 1 : 1;
}
