// The display's measurement cursors: moves from a pixel column with the pair's order, the
// status text, the host's settings and the repaints they need. Drawing is the paint's.
#include "display/ScopeDisplay.h"

#include <limits.h>
#include <stdio.h>

#include "AppCommand.h"

namespace {

const char REGION_NAME[] = "Scope Region ";
const char BASELINE_NAME[] = "Scope Baseline ";

const CSampleMapper* EventMapper(const CScopeDisplay& display)
{
    const CTracePane* pane = display.GetEventPane();
    return pane ? pane->Mapper() : NULL;
}

// The sequence at column x (0.5 added, truncated), within 0 .. limit (the limit itself allowed).
int SequenceAtPixel(const CSampleMapper& mapper, int x, UINT limit)
{
    const double top = limit < (UINT)INT_MAX ? (double)limit : (double)INT_MAX;
    const double sequence = (double)mapper.PixelToSample(x) + 0.5;
    if (!(sequence > 0.0))   // NaN included
        return 0;
    return sequence >= top ? (int)top : (int)sequence;
}

}  // namespace

const CTracePane* CScopeDisplay::GetEventPane() const
{
    return m_eventTrace >= 0 ? m_panes.GetPane((UINT)m_eventTrace) : NULL;
}

// Where a cursor at `position` draws: its flag in the strip (a triangle x - c .. x + c with its
// label reaching c further left) and its line down to the data bottom. Grown by 2 as the
// markers' repaints are.
void CScopeDisplay::InvalidateCursorMark(int position) const
{
    const CSampleMapper* mapper = EventMapper(*this);
    if (!m_window || !mapper || !AreCursorsShown())
        return;
    const int x = mapper->SampleToPixel((float)position);
    if (x < m_dataRect.left || x > m_dataRect.right)
        return;
    const int c = MulDiv(GetTopStripHeight() - 1, 2, 4);
    RECT mark = {x - 2 * c, 0, x + c, m_dataRect.bottom};
    InflateRect(&mark, 2, 2);
    InvalidateRect(m_window, &mark, TRUE);
}

void CScopeDisplay::InvalidateCursorStrip() const
{
    if (!m_window || !AreCursorsShown())
        return;
    RECT client;
    GetClientRect(m_window, &client);
    const RECT strip = {0, 0, client.right, GetTopStripHeight()};
    InvalidateRect(m_window, &strip, TRUE);
}

void CScopeDisplay::SetCursorPixel(int x, int i)
{
    const CSampleMapper* mapper = EventMapper(*this);
    if (!mapper)
        return;
    const int position = SequenceAtPixel(*mapper, x, m_sequencesPerScreen);
    const int partner = CScopeCursorSet::Partner(i);
    // The old and new places of both lines (the pair order may swap the visible flags) and the
    // flags' labels (the selection's colour).
    InvalidateCursorMark(m_cursors.GetPosition(i));
    m_cursors.SetPosition(i, position);
    KeepPairOrder(i, position);
    InvalidateCursorMark(position);
    InvalidateCursorMark(m_cursors.GetPosition(partner));
    InvalidateCursorStrip();
    Notify(SCOPE_NOTIFY_CURSOR_MOVED + i, position);
}

void CScopeDisplay::KeepPairOrder(int i, int position)
{
    if (m_cursors.IsLocked(i))
        return;
    const int partner = CScopeCursorSet::Partner(i);
    const UINT mine = (UINT)position;
    const UINT theirs = (UINT)m_cursors.GetPosition(partner);
    const BOOL onItsSide = CScopeCursorSet::IsLeft(i) ? mine <= theirs : mine >= theirs;
    if (onItsSide) {
        m_cursors.Select(i);
        return;
    }
    // The positions stay as dropped: the one now on the other's side is selected, and the shown
    // one of the two stays on the side where it was.
    m_cursors.Select(partner);
    const BOOL visible = m_cursors.IsVisible(i);
    if (visible != m_cursors.IsVisible(partner)) {
        m_cursors.SetVisible(i, m_cursors.IsVisible(partner));
        m_cursors.SetVisible(partner, visible);
    }
}

void CScopeDisplay::ShowCursorStatus(int i, int position) const
{
    char name[64];
    if (CScopeCursorSet::PairOf(i) < CScopeCursorSet::BASELINE_PAIR)
        snprintf(name, sizeof(name), "%s %d", REGION_NAME, CScopeCursorSet::PairOf(i) + 1);
    else
        snprintf(name, sizeof(name), "%s", BASELINE_NAME);
    const char* side = CScopeCursorSet::IsLeft(i) ? "Left Cursor " : "Right Cursor";
    // Samples count from 1; a host's position of INT_MAX wraps rather than overflows.
    const int samples = (int)((UINT)position + 1u);
    TSU_AppShowStatusText(m_window ? GetParent(m_window) : NULL, "%s %s = %g ms (%d samples)", name, side,
                          SequencesToMS(position), samples);
}

int CScopeDisplay::GetPartnerPixelOffset(int i, int pixel, int* partner, int* first, int* last) const
{
    *partner = CScopeCursorSet::Partner(i);
    const CSampleMapper* mapper = EventMapper(*this);
    if (!mapper) {
        *first = *last = pixel;
        return 0;
    }
    float xMin = 0.0f, xMax = 0.0f;
    GetDisplayLimits(&xMin, &xMax);
    *first = mapper->SampleToPixel((float)(int)xMin);
    *last = mapper->SampleToPixel((float)(int)xMax);
    return mapper->SampleToPixel((float)m_cursors.GetPosition(*partner)) - pixel;
}

void CScopeDisplay::SetCursorPairColor(int pair, COLORREF color)
{
    m_cursors.SetPairColor(pair, color);
    InvalidateCursorMark(m_cursors.GetPosition(2 * pair));
    InvalidateCursorMark(m_cursors.GetPosition(2 * pair + 1));
}

void CScopeDisplay::RedrawCursors()
{
    // The lines cross every pane, and the sweep classes draw them into the bitmap.
    if (AreCursorsShown())
        InvalidateRegions(REGION_DATA);
    Redraw();
}

void CScopeDisplay::SetCursorVisible(int i, BOOL visible)
{
    m_cursors.SetVisible(i, visible);
    m_cursors.SetVisible(CScopeCursorSet::Partner(i), visible);
    RedrawCursors();
}

void CScopeDisplay::SetAllCursorsVisible(BOOL visible)
{
    m_cursors.SetAllVisible(visible);
    RedrawCursors();
}

void CScopeDisplay::SetScopeCursor(int ignored, int position, int i)
{
    m_scopeCursorArg = ignored;
    InvalidateCursorMark(m_cursors.GetPosition(i));
    m_cursors.SetPosition(i, position);
    InvalidateCursorMark(position);
}

void CScopeDisplay::SetCursorShowMask(UINT mask)
{
    m_cursors.SetVisibleMask(mask);
    if (AreCursorsShown())
        InvalidateRegions(REGION_DATA);
}

void CScopeDisplay::SetEnabledCursors(UINT mask)
{
    m_cursors.SetEnabledMask(mask);
    if (AreCursorsShown())
        InvalidateRegions(REGION_DATA);
}

void CScopeDisplay::SetActiveCursor(int i)
{
    m_cursors.Select(i);
    InvalidateCursorStrip();   // the selected cursor's label is red
}

BOOL CScopeDisplay::SetCursorRecords(const SCOPE_Cursor* records, int first, int count)
{
    if (!m_cursors.CopyIn(records, first, count))
        return FALSE;
    Relayout();
    Notify(SCOPE_NOTIFY_LAYOUT_CHANGED, 0);
    return TRUE;
}
