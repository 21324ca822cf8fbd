/*
 * Draws a trace's ruler: tick lines ending at the right edge of its rectangle, value labels beside
 * them and, on request, the units between two labels. Recalc picks the row for the units from the
 * ticks the base class has just laid out, and Draw only reads the result, so a changed range or
 * rectangle must go through Recalc before painting.
 */
#include <stdlib.h>

#include "DrawScope.h"
#include "DrawUtil.h"
#include "NumberFormat.h"
#include "panes/Axis.h"
#include "panes/AxisDrawing.h"

CTraceAxis::CTraceAxis() = default;

void CTraceAxis::SetRect(const RECT& rect)
{
    CRuler::SetRect(rect);
    SetPixelRange(rect.left, rect.right);
}

// Bottom comes first, so the low end of the value range lies at the lower edge.
void CTraceAxis::SetRectVertical(const RECT& rect)
{
    CRuler::SetRect(rect);
    SetPixelRange(rect.bottom, rect.top);
}

int CTraceAxis::GetLabelSpacing() const
{
    return m_font.GetHeight();
}

void CTraceAxis::SetUnits(const char* units)
{
    CAxis::SetUnits(units);
}

void CTraceAxis::Recalc()
{
    CAxis::Recalc();
    const int interval = m_scale.labelInterval;
    if (interval <= 0 || interval >= m_tickCount)
        return;
    // The labelled pair whose middle lies nearest the axis's middle (two pixels up).
    const LONGLONG middle = ((LONGLONG)m_rect.top + m_rect.bottom) / 2;
    int best = 0;
    LONGLONG bestDistance = -1;
    for (int i = m_scale.firstLabelled; i >= 0 && i < m_tickCount - interval; i += interval) {
        const LONGLONG mid = ((LONGLONG)m_ticks[i].pixel + m_ticks[i + interval].pixel) / 2;
        // With the middle at 50, pairs centred on 40 and 60 score 8 and 12, so the upper one wins.
        const LONGLONG distance = llabs(mid - middle + 2);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    m_unitsLabelY = (int)(((LONGLONG)m_ticks[best].pixel + m_ticks[best + interval].pixel) / 2);
}

BOOL CTraceAxis::Assign(const CTraceAxis& other)
{
    m_zeroLabel = other.m_zeroLabel;
    m_unitsOnAxis = other.m_unitsOnAxis;
    m_unitsLabelY = other.m_unitsLabelY;
    return CAxis::Assign(other);
}

void CTraceAxis::Draw(HDC dc) const
{
    if (IsRectEmpty(&m_rect))
        return;
    CTextAlign align(dc, TA_RIGHT);
    CSelection font(dc, m_font.GetFont());
    const int w = m_font.GetAverageCharWidth();
    const int x0 = m_rect.right - w;
    // For w = 7 a labelled tick is 7 pixels long and a plain one 4.
    const int x1 = m_rect.right - MulDiv(w - 1, 2, 3);
    const BOOL labelsFit = w / 2 < x0 - m_rect.left - 1;
    const RECT clip = {m_rect.left, m_rect.top - 1, m_rect.right, m_rect.bottom + 1};
    char text[AXIS_LABEL_SIZE];
    for (int j = 0; j < m_tickCount; ++j) {
        const TickEntry& tick = m_ticks[j];
        const BOOL labelled = IsTickLabelled(j);
        AxisLine(dc, m_rect.right, tick.pixel, labelled ? x0 : x1, tick.pixel);
        if (!labelled || !labelsFit)
            continue;
        if (tick.value == 0.0 && m_zeroLabel)
            lstrcpynA(text, "[0]", sizeof text);
        else
            FormatValue(tick.value, text, sizeof text);
        TSU_DrawTextCenteredY(dc, x0, tick.pixel, text, &clip);
    }
    // With fewer than two labelled ticks Recalc leaves m_unitsLabelY at its earlier value, so
    // nothing is drawn from it.
    if (m_unitsOnAxis && m_units[0] && labelsFit && m_scale.labelInterval < m_tickCount) {
        char label[AXIS_UNIT_LABEL_SIZE];
        TSU_FormatUnitLabel(label, m_units, sizeof label);
        TSU_DrawTextCenteredY(dc, x0, m_unitsLabelY, label, &m_rect);
    }
}
