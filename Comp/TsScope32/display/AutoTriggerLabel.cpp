/*
 * Draws a short red text, loaded from the module's strings, inside a stored rectangle. Layout
 * measures the text with the current font and sets that rectangle, which Draw clips to and
 * Invalidate repaints, so a new font needs another Layout. SetVisible repaints only when the state
 * really changes.
 */
#include "display/AutoTriggerLabel.h"

#include "DrawUtil.h"
#include "window/ScopeLibrary.h"

namespace {
const UINT IDS_AUTO = 17;
const COLORREF LABEL_COLOR = RGB(255, 0, 0);
}  // namespace

CAutoTriggerLabel::CAutoTriggerLabel()
{
    LoadStringA(ScopeModule(), IDS_AUTO, m_text, sizeof(m_text));
}

void CAutoTriggerLabel::Layout(int x, int y)
{
    int height = 0, width = 0;
    TSU_GetTextExtent(NULL, m_font.GetFont(), m_text, &height, &width);
    SetRect(&m_rect, x, y, x + width, y + height);
}

void CAutoTriggerLabel::Draw(HDC dc) const
{
    if (!m_visible)
        return;
    HGDIOBJ oldFont = m_font.GetFont() ? SelectObject(dc, m_font.GetFont()) : NULL;
    COLORREF oldColor = SetTextColor(dc, LABEL_COLOR);
    ExtTextOutA(dc, m_rect.left, m_rect.top, ETO_CLIPPED, &m_rect, m_text, lstrlenA(m_text), NULL);
    SetTextColor(dc, oldColor);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void CAutoTriggerLabel::Invalidate() const
{
    if (m_window)
        InvalidateRect(m_window, &m_rect, TRUE);
}

void CAutoTriggerLabel::SetVisible(BOOL visible)
{
    // Reduced to 0 or 1, so that two different nonzero values count as the same state.
    BYTE value = visible ? 1 : 0;
    if (value == m_visible)
        return;
    m_visible = value;
    Invalidate();
}
