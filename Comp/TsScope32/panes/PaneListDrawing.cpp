// The pane list's share of live drawing: every shown pane draws, grids and separators, and the
// columns the next data will touch.
#include "panes/TracePaneList.h"

#include <algorithm>
#include <climits>

// The panes draw one after another, so they can share the one point buffer; each leaves its own
// position in itself, not in the buffer.
void CTracePaneList::DrawShortData(const DrawSurface& surface, const short* data, UINT sequences, POINT* points,
                                   UINT capacity)
{
    for (UINT i = 0; i < m_visibleCount; ++i)
        m_panes[i]->DrawShort(surface, data, sequences, points, capacity);
}

void CTracePaneList::DrawFloatData(const DrawSurface& surface, const float* data, UINT sequences, POINT* points,
                                   UINT capacity)
{
    for (UINT i = 0; i < m_visibleCount; ++i)
        m_panes[i]->DrawFloat(surface, data, sequences, points, capacity);
}

void CTracePaneList::DrawHorizontalGrids(HDC dc, const RECT& rect) const
{
    // Overlapping panes share the same rows, so only the active pane's ticks give grid lines.
    if (m_flags & SCOPE_FLAG_OVERLAP) {
        if (CTracePane* pane = GetPane((UINT)m_active))
            pane->DrawHorizontalGrid(dc, rect);
        return;
    }
    for (UINT i = 0; i < m_visibleCount; ++i)
        m_panes[i]->DrawHorizontalGrid(dc, rect);
}

void CTracePaneList::DrawSeparators(HDC dc, const RECT& rect) const
{
    const COLORREF old = SetBkColor(dc, m_separatorColour);
    for (UINT i = 1; i < m_visibleCount; ++i) {
        const int top = m_panes[i]->GetRect().top;
        const RECT row = {rect.left, top - 1, rect.right, top};
        // With no text, ETO_OPAQUE just fills the row with the background colour, so no brush has
        // to be made.
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &row, NULL, 0, NULL);
    }
    SetBkColor(dc, old);
}

// Must run before the block is drawn, since it reads each pane's last point and count. It sets
// only left and right; the rows are the caller's.
void CTracePaneList::GetDrawExtents(UINT sequences, RECT* eraseRect, RECT* copyRect) const
{
    // The start values lose every comparison, so a right edge still at INT_MIN after the loop
    // means that no pane has a mapper.
    int eraseLeft = INT_MIN, trailing = INT_MAX, right = INT_MIN;
    for (UINT i = 0; i < m_visibleCount; ++i) {
        const CTracePane& pane = *m_panes[i];
        const CSampleMapper* mapper = pane.Mapper();
        if (!mapper)
            continue;
        const int half = std::max(1, pane.GetLineWidth()) / 2;
        const int lastX = pane.GetLastPoint().x;
        const UINT stride = pane.GetTrace().stride ? pane.GetTrace().stride : 1;
        const UINT samples = (UINT)((ULONGLONG)sequences * pane.GetSequenceLength() / stride);
        const UINT count = mapper->GetSampleCount();
        const BOOL started = count != 0;
        // The erase starts past what the furthest pane has drawn, while the copy starts at the
        // rearmost pane's line end. For one pane with width 3 and last x 100, half is 1: erase
        // from 102, copy from 99.
        eraseLeft = std::max(eraseLeft, started ? lastX + half + 1 : lastX);
        trailing = std::min(trailing, started ? lastX - half : lastX);
        // The index of the last sample after the draw; with no samples at all, subtracting 1 would
        // wrap.
        const UINT end = count + samples == 0 ? 0 : count + samples - 1;
        right = std::max(right, mapper->SampleToPixel((float)end) + half);
    }
    if (right == INT_MIN) {
        eraseRect->right = eraseRect->left;
        copyRect->right = copyRect->left;
        return;
    }
    eraseRect->left = eraseLeft;
    eraseRect->right = right + 1;
    copyRect->left = trailing;
    // Past the last column drawn, as the erase: the copy takes every column the draw changes.
    copyRect->right = right + 1;
}

void CTracePaneList::ResetAllMappers()
{
    // Hidden panes are reset too, unlike in the drawing loops, which stop at the visible count.
    for (auto& pane : m_panes)
        pane->ResetMapper();
}
