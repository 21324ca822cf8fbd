/*
 * Keeps a step from 1 to STEPS and draws a white disc with its hand at that step; at step 0
 * nothing is drawn, until Step or Advance is called.
 */
#include "drawing/ActivityPie.h"

#include <math.h>

void CActivityPie::Place(int x, int y, int r)
{
    m_radius = r < 4 ? 3 : r;
    m_centre = {x, y};
    m_bounds = {x - r, y - r, x + r + 1, y + r + 1};
}

void CActivityPie::Step(HDC dc)
{
    m_step = m_step >= STEPS ? 1 : m_step + 1;
    Draw(dc);
}

void CActivityPie::Advance(ULONGLONG steps, HDC dc)
{
    if (steps == 0)
        return;
    // The shift by one keeps the result in 1 to 48, as repeated Step calls would: 47 plus 3 gives
    // 2.
    m_step = (int)(((ULONGLONG)m_step + steps - 1) % STEPS) + 1;
    Draw(dc);
}

void CActivityPie::Reset()
{
    if (m_step == 0)
        return;
    m_step = 0;
    if (m_window && IsWindow(m_window))
        InvalidateRect(m_window, &m_bounds, TRUE);
}

POINT CActivityPie::HandEnd() const
{
    const double angle = (m_step - 1) * 6.283185308 / STEPS;
    return {m_centre.x + (int)(sin(angle) * m_radius + 0.5), m_centre.y - (int)(cos(angle) * m_radius + 0.5)};
}

void CActivityPie::Draw(HDC dc) const
{
    if (m_step == 0 || !dc)
        return;
    const POINT end = HandEnd();
    HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // Equal start and end points make Pie draw the full disc with a single radius line.
    Pie(dc, m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom, end.x, end.y, end.x, end.y);
    SelectObject(dc, old);
}
