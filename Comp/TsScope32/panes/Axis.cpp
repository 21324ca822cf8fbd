/*
 * Keeps an axis's scale and its tick array in step: a new pixel span, value range or font
 * recalculates the ticks at once. Repainting is separate and deferred, as changes to the rectangle
 * only set flags that InvalidateIfPending later turns into one invalidation. Readers of the ticks
 * see what the last completed recalculation left.
 */
#include "panes/Axis.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "NumberFormat.h"
#include "StrUtil.h"

void CRuler::SetRect(const RECT& rect)
{
    m_rect = rect;
    MarkDirty(TRUE);
}

void CRuler::MarkDirty(BOOL erase)
{
    m_pending = 1;
    // An erase request sticks until the next invalidation; a later mark without erase does not
    // cancel it.
    if (erase)
        m_erase = 1;
}

void CRuler::InvalidateIfPending(HWND window)
{
    if (!m_pending)
        return;
    InvalidateRect(window, &m_rect, m_erase);
    m_pending = 0;
    m_erase = 0;
}

CAxis::CAxis()
{
    m_scale.Init();
    lstrcpynA(m_units, "ms", UNITS_SIZE);
}

CAxis::~CAxis() = default;

void CAxis::SetRect(const RECT& rect)
{
    CRuler::SetRect(rect);
}

void CAxis::SetPixelRange(int start, int end)
{
    m_scale.pixelStart = start;
    m_scale.pixelEnd = end;
    Recalc();
}

void CAxis::Recalc()
{
    // Spans under 3 pixels keep the previous ticks: 100 to 102 is skipped, 100 to 103 is not. The
    // 64-bit difference cannot overflow, and its absolute value allows an end below the start.
    if (llabs((LONGLONG)m_scale.pixelEnd - m_scale.pixelStart) < 3)
        return;
    m_scale.labelSpacing = GetLabelSpacing();
    m_scale.ComputeTicks();
    const int n = m_scale.tickCount > 0 ? m_scale.tickCount : 0;
    if (!HoldTicks(n) || n == 0)
        return;
    ZeroMemory(m_ticks.get(), n * sizeof(TickEntry));
    m_scale.PlaceTicks(0, m_ticks.get(), n);
}

// Growing discards the old entries, so the caller must fill the array again. If memory runs out,
// count and capacity both become 0 and the result is FALSE.
BOOL CAxis::HoldTicks(int count)
{
    // The array only grows: a zoom sequence recomputes without allocating.
    if (count > m_tickCapacity) {
        m_ticks.reset(new (std::nothrow) TickEntry[count]);
        m_tickCapacity = m_ticks ? count : 0;
    }
    m_tickCount = count <= m_tickCapacity ? count : 0;
    return m_tickCount == count;
}

void CAxis::SetUnits(const char* units)
{
    lstrcpynA(m_units, units ? units : "", UNITS_SIZE);
}

void CAxis::SetRange(double start, double end)
{
    m_scale.valueStart = start;
    m_scale.valueEnd = end;
    Recalc();
}

void CAxis::GetRange(double* start, double* end) const
{
    *start = m_scale.valueStart;
    *end = m_scale.valueEnd;
}

void CAxis::SetFont(HFONT font)
{
    m_font.SetFont(font);
    Recalc();
}

void CAxis::GetScale(double* scale, double* offset) const
{
    *scale = m_scale.scale;
    *offset = m_scale.offset;
}

const TickEntry* CAxis::GetTicks(int* count) const
{
    *count = m_tickCount;
    return m_ticks.get();
}

BOOL CAxis::IsTickLabelled(int index) const
{
    if (index < 0 || index >= m_tickCount)
        return FALSE;
    if (m_ticks[index].value == 0.0)
        return TRUE;
    // With few ticks only the two ends are labelled, besides a zero: at an interval of 5, six
    // ticks label 0 and 5, while seven use the stored marks.
    if (m_tickCount > m_scale.labelInterval + 1)
        return m_ticks[index].labelled != 0;
    return index == 0 || index == m_tickCount - 1;
}

int CAxis::MajorTickLength() const
{
    return m_font.GetAverageCharWidth() - 1;
}

int CAxis::MinorTickLength() const
{
    // An average character width of 7 gives a major tick of 6 and a minor one of 3.
    return MulDiv(m_font.GetAverageCharWidth() - 1, 2, 3) - 1;
}

BOOL CAxis::Assign(const CAxis& other)
{
    CRuler::operator=(other);
    m_scale = other.m_scale;
    m_font = other.m_font;
    lstrcpynA(m_units, other.m_units, UNITS_SIZE);
    m_tickWidth = other.m_tickWidth;
    // On failure the scale, font and units are already copied, but the axis is left without ticks.
    if (!HoldTicks(other.m_tickCount))
        return FALSE;
    if (m_tickCount > 0)   // an axis without ticks holds no array to copy from
        CopyMemory(m_ticks.get(), other.m_ticks.get(), m_tickCount * sizeof(TickEntry));
    return TRUE;
}

void CAxis::FormatValue(double value, char* text, int size)
{
    TSU_DoubleToText(value, text, size, TSU_FORMAT_SIGNIFICANT, 0, 6, NULL);
}
