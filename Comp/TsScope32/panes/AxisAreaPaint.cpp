// The Y-axis area left of the data area, painted pane by pane: the background of the name strip
// and of the axis (the active pane marked by its colour), the name and units reading upward,
// the axis, and the rows between the panes.
#include "DrawScope.h"
#include "DrawUtil.h"
#include "NumberFormat.h"
#include "panes/AxisDrawing.h"
#include "panes/TracePaneList.h"
#include "StrUtil.h"

namespace {

const int ONE_LINE_SIZE = 67;     // the name with its units on one line: 66 characters
const int UNIT_LABEL_SIZE = 34;   // the units on a line of their own: 33 characters

// Text reading upward from x, centred on the pane's rows, kept inside the strip.
void DrawUpward(HDC dc, int x, const RECT& pane, const RECT& strip, const char* text)
{
    const int y = (pane.top + pane.bottom) / 2 + TSU_GetTextWidth(dc, text) / 2;
    ExtTextOutA(dc, x, y, ETO_CLIPPED, &strip, text, lstrlenA(text), NULL);
}

}  // namespace

void CTracePane::PaintAxisBackground(HDC dc, COLORREF nameColour, COLORREF axisColour) const
{
    const int strip = GetNameStripWidth();
    if (strip > 0) {
        const RECT name = {0, m_rect.top, strip, m_rect.bottom};
        const RECT axis = {strip, m_rect.top, m_rect.left - 1, m_rect.bottom};
        TSU_FillRectNearest(dc, &name, nameColour);
        TSU_FillRectNearest(dc, &axis, axisColour);
    } else {
        const RECT area = {0, m_rect.top, m_rect.left - 1, m_rect.bottom};
        TSU_FillRectNearest(dc, &area, nameColour);
    }
}

void CTracePane::DrawNameAndAxis(HDC dc) const
{
    if (!(m_flags & SCOPE_FLAG_NO_NAME_UNITS) && m_trace.name[0]) {
        CSelection font(dc, m_nameFont.GetFont());
        CTextAlign align(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        const RECT strip = {0, m_rect.top, GetNameStripWidth(), m_rect.bottom};
        if (m_flags & SCOPE_FLAG_ONE_LINE_NAME) {
            char label[ONE_LINE_SIZE];
            char text[ONE_LINE_SIZE];
            TSU_FormatUnitLabel(label, m_trace.units, sizeof label);
            if (label[0])
                TSU_StrPrintf(text, sizeof text, "%s %s", m_trace.name, label);
            // A name that does not fit with its units goes alone.
            if (!label[0] || TSU_GetTextWidth(dc, text) > m_rect.bottom - m_rect.top)
                TSU_StrCopy(text, m_trace.name, sizeof text);
            DrawUpward(dc, 0, m_rect, strip, text);
        } else {
            DrawUpward(dc, 0, m_rect, strip, m_trace.name);
            char label[UNIT_LABEL_SIZE];
            TSU_FormatUnitLabel(label, m_trace.units, sizeof label);
            if (label[0])
                DrawUpward(dc, m_nameFont.GetHeight(), m_rect, strip, label);
        }
    }
    m_axis.Draw(dc);
}

void CTracePaneList::DrawAxisAreas(HDC dc, BOOL onScreen) const
{
    if (m_visibleCount == 0)
        return;
    const RECT& first = m_panes[0]->GetRect();
    const RECT& last = m_panes[m_visibleCount - 1]->GetRect();
    const int right = first.left - 1;   // the frame's column stays
    // The axes draw their ticks with the DC's pen.
    CSelection pen(dc, GetStockObject(BLACK_PEN));
    AxisLine(dc, 0, first.top - 1, right, first.top - 1);
    AxisLine(dc, 0, last.bottom, right, last.bottom);
    const COLORREF active = onScreen ? m_activeColour : m_backgroundColour;
    const COLORREF inactive = onScreen ? m_axisColour : m_backgroundColour;
    if (m_flags & SCOPE_FLAG_OVERLAP) {
        if (const CTracePane* pane = GetPane((UINT)m_active)) {
            pane->PaintAxisBackground(dc, active, inactive);
            pane->DrawNameAndAxis(dc);
        }
        return;
    }
    for (UINT i = 0; i < m_visibleCount; ++i) {
        const CTracePane& pane = *m_panes[i];
        pane.PaintAxisBackground(dc, (int)i == m_active ? active : inactive, inactive);
        pane.DrawNameAndAxis(dc);
    }
    DrawSeparators(dc, {0, first.top, right, last.bottom});
}
