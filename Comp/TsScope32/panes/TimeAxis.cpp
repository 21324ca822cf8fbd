/*
 * Lays out and paints the X axis of the display in its two forms. The rectangle's left and right
 * become the pixel range, and the units text sets a factor; tick values stay in milliseconds and
 * only the printed text is divided by that factor. The sweep form writes a value at each labelled
 * tick and the units between the first two labels. The continuous form draws short ticks only and
 * measures one step with a marker, whose text and ticks come from FormatSpan and GetSpanTicks.
 */
#include <string.h>

#include "DrawScope.h"
#include "DrawUtil.h"
#include "NumberFormat.h"
#include "panes/Axis.h"
#include "panes/AxisDrawing.h"
#include "StrUtil.h"

namespace {

const int LABEL_SPACING_CHARS = 8;

// A black triangle with its tip at (x, y), its base `size` behind it.
void Arrowhead(HDC dc, int x, int y, int size, BOOL pointsRight)
{
    // At least 2 pixels, so a small font still gives a visible triangle.
    const int half = size / 4 > 2 ? size / 4 : 2;
    const int base = pointsRight ? x - size : x + size;
    const POINT corners[3] = {{x, y}, {base, y - half}, {base, y + half}};
    CSelection brush(dc, GetStockObject(BLACK_BRUSH));
    Polygon(dc, corners, 3);
}

}  // namespace

CTimeAxis::CTimeAxis() = default;

void CTimeAxis::SetRect(const RECT& rect)
{
    CRuler::SetRect(rect);
    // Left goes first, so values rise to the right when the range's end is above its start.
    SetPixelRange(rect.left, rect.right);
}

void CTimeAxis::SetRectVertical(const RECT& rect)
{
    SetRect(rect);
}

int CTimeAxis::GetLabelSpacing() const
{
    return LABEL_SPACING_CHARS * m_font.GetAverageCharWidth();
}

void CTimeAxis::SetUnits(const char* units)
{
    CAxis::SetUnits(units);
    // Axis values are milliseconds: "s" shows seconds, "us" microseconds, "ms" as they are.
    m_unitsFactor = 1.0f;
    // Tested on the stored copy, so the base call must come first. A multiplier of 0.001 for the
    // prefix gives a factor of 1, and plain "s" gives 1000, so 2500 ms reads 2.5.
    if (strlen(m_units) == 2 && m_units[1] == 's') {
        float multiplier = 1.0f;
        if (!TSU_GetSIPrefixMultiplier(m_units[0], &multiplier))
            multiplier = 1.0f;
        m_unitsFactor = multiplier * 1000.0f;
    } else if (strcmp(m_units, "s") == 0) {
        m_unitsFactor = 1000.0f;
    }
}

void CTimeAxis::FormatLabel(double value, char* text, int size) const
{
    FormatValue(value / m_unitsFactor, text, size);
}

BOOL CTimeAxis::Assign(const CTimeAxis& other)
{
    m_unitsFactor = other.m_unitsFactor;
    // The factor goes along with the units text; without it the copy would print the same ticks in
    // another scale.
    return CAxis::Assign(other);
}

void CTimeAxis::Draw(HDC dc) const
{
    if (IsRectEmpty(&m_rect))
        return;
    CTextAlign align(dc, TA_CENTER);
    CSelection font(dc, m_font.GetFont());
    const int t = m_rect.top;
    const int major = MajorTickLength(), minor = MinorTickLength();
    // Too little height for a line of text drops values and units, but the ticks are still drawn.
    const BOOL labelsFit = m_rect.bottom - (t + major) + 1 >= m_font.GetHeight();
    char text[AXIS_LABEL_SIZE];
    for (int j = 0; j < m_tickCount; ++j) {
        const TickEntry& tick = m_ticks[j];
        const BOOL labelled = IsTickLabelled(j);
        AxisLine(dc, tick.pixel, t, tick.pixel, t + (labelled ? major : minor));
        if (labelled && labelsFit) {
            FormatLabel(tick.value, text, sizeof text);
            TSU_DrawTextCenteredX(dc, tick.pixel, t + major, text, &m_rect);
        }
    }
    const int first = m_scale.firstLabelled, second = first + m_scale.labelInterval;
    if (labelsFit && second < m_tickCount) {
        char label[AXIS_UNIT_LABEL_SIZE];
        TSU_FormatUnitLabel(label, m_units, sizeof label);
        // Tick pixels can be as large as INT_MAX, so the sum is taken in 64 bits.
        const int x = (int)(((LONGLONG)m_ticks[first].pixel + m_ticks[second].pixel) / 2);
        TSU_DrawTextCenteredX(dc, x, t + major, label, &m_rect);
    }
}

void CContinuousTimeAxis::FormatSpan(char* text, int size) const
{
    // The step is negative on a falling axis, but a span is a length.
    const double step = m_scale.step < 0 ? -m_scale.step : m_scale.step;
    double value = step / m_unitsFactor;
    char unit[UNITS_SIZE];
    lstrcpynA(unit, m_units, UNITS_SIZE);
    // From one second on, a prefix "m" is dropped: a step of 2000 in "ms" gives "2 s", while 500
    // stays "500 ms".
    if (step >= 1000.0 && strlen(unit) == 2 && unit[0] == 'm') {
        unit[0] = unit[1];
        unit[1] = '\0';
        value /= 1000.0;
    }
    char number[AXIS_LABEL_SIZE];
    FormatValue(value, number, sizeof number);
    if (unit[0])
        TSU_StrPrintf(text, size, "%s %s", number, unit);
    else
        TSU_StrCopy(text, number, size);
}

BOOL CContinuousTimeAxis::GetSpanTicks(int* first, int* second) const
{
    if (m_tickCount < 2)
        return FALSE;
    // With more than three ticks the outermost one is skipped, which keeps the marker off the
    // axis's end. Falling values mirror the choice: of 6 ticks, 1 and 2 become 4 and 3, so the
    // marker stays at the low values.
    int i1 = m_tickCount > 3 ? 1 : 0, i2 = i1 + 1;
    if (m_ticks[0].value > m_ticks[1].value) {
        i1 = m_tickCount - 1 - i1;
        i2 = m_tickCount - 1 - i2;
    }
    *first = i1;
    *second = i2;
    return TRUE;
}

void CContinuousTimeAxis::Draw(HDC dc) const
{
    if (IsRectEmpty(&m_rect))
        return;
    const int t = m_rect.top;
    const int minor = MinorTickLength();
    for (int j = 0; j < m_tickCount; ++j)
        AxisLine(dc, m_ticks[j].pixel, t, m_ticks[j].pixel, t + minor);

    int i1, i2;
    // The ticks are already drawn at this point; only the marker is left out when there is no pair
    // or no room for the text.
    if (!GetSpanTicks(&i1, &i2) || m_rect.bottom - (t + minor) + 1 < m_font.GetHeight())
        return;
    CSelection font(dc, m_font.GetFont());
    char text[AXIS_LABEL_SIZE];
    FormatSpan(text, sizeof text);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, (int)strlen(text), &extent);
    const int tw = extent.cx;
    const int w = m_font.GetAverageCharWidth();
    int x1 = m_ticks[i1].pixel, x2 = m_ticks[i2].pixel;
    // On a falling scale the ticks run right to left, and everything below needs x1 on the left.
    if (x1 > x2) {
        const int x = x1;
        x1 = x2;
        x2 = x;
    }
    const int ym = m_font.GetHeight() / 2 + t + minor;
    const int bar = w / 4 > 2 ? w / 4 : 2;
    AxisLine(dc, x1, t + minor + 1, x1, ym + bar);
    AxisLine(dc, x2, t + minor + 1, x2, ym + bar);
    // The text needs a free column on each side: 30 pixels of text take 32 between the bars.
    if (x2 - x1 - 1 < tw + 2) {
        // Too narrow for the text: arrows inside the span, the text beside it.
        AxisLine(dc, x1, ym, x2, ym);
        Arrowhead(dc, x1, ym, w, FALSE);
        Arrowhead(dc, x2, ym, w, TRUE);
        CTextAlign align(dc, TA_LEFT);
        TextOutA(dc, x2 + w / 2, t + minor, text, (int)strlen(text));
        return;
    }
    const int centre = (x1 + x2) / 2;
    const int textLeft = centre - tw / 2, textRight = textLeft + tw;
    {
        CTextAlign align(dc, TA_CENTER);
        TextOutA(dc, centre, t + minor, text, (int)strlen(text));
    }
    // Both lines run outward from the text, and LineTo stops short of the bars, which are drawn
    // already.
    AxisLine(dc, textLeft - 1, ym, x1, ym);
    AxisLine(dc, textRight, ym, x2, ym);
    // A line long enough keeps its arrowhead inside the span; a short one gets it from outside.
    Arrowhead(dc, x1, ym, w, textLeft - 1 - x1 > w ? FALSE : TRUE);
    // Pointing right puts the base at x2 - w, inside the span, so the line must be longer than the
    // head; otherwise the head sits outside and points back at the bar.
    Arrowhead(dc, x2, ym, w, x2 - textRight > w ? TRUE : FALSE);
}
