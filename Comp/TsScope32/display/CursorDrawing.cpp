// The measurement cursors on the display: the strip above the data area, and for each enabled,
// visible cursor on the screen a line over the data and a flag in the strip, a triangle in the
// pair's colour pointing down at the line, labelled with the pair's number or "B".
#include "display/ScopeDisplay.h"
#include "DrawScope.h"
#include "DrawUtil.h"
#include "panes/AxisDrawing.h"

namespace {

const int CURSOR_STRIP_CHARS = 3;   // average character widths, the frame's row included
// Indices 0 to 15 are the eight numbered pairs; from 16 on, DrawCursorFlag uses the letter instead
// of a number.
const int BASELINE_CURSOR = 16;
const COLORREF LABEL_COLOUR = RGB(0, 0, 0);
const COLORREF SELECTED_LABEL_COLOUR = RGB(255, 0, 0);

}  // namespace

int CScopeDisplay::GetCursorStripHeight() const
{
    // One row less than GetTopStripHeight gives for the same state: at an average character width
    // of 7 the data area starts at row 21 and this strip is 20 high. DrawCursors takes 0 as
    // nothing to draw.
    return AreCursorsShown() ? CURSOR_STRIP_CHARS * GetAverageCharWidth() - 1 : 0;
}

BOOL CScopeDisplay::GetCursorPixel(int position, int* x) const
{
    if (!AreCursorsShown())
        return FALSE;
    // AreCursorsShown has already required a non-negative trace with an existing pane, so the pane
    // needs no null check here; its mapper does.
    const CSampleMapper* mapper = m_panes.GetPane((UINT)m_eventTrace)->Mapper();
    if (!mapper)
        return FALSE;
    *x = mapper->SampleToPixel((float)position);
    // Both edges count as on screen. The pixel is stored even when the answer is FALSE, so callers
    // must test the result before using it.
    return *x >= m_dataRect.left && *x <= m_dataRect.right;
}

BOOL CScopeDisplay::GetCursorFlagRect(int position, RECT* rect) const
{
    int x = 0;
    if (!GetCursorPixel(position, &x))
        return FALSE;
    const int h = GetCursorStripHeight();
    // Half the strip height, rounded to nearest by MulDiv: a height of 20 gives 10, a height of 21
    // gives 11. The flag is thus about as wide as it is high.
    const int c = MulDiv(h, 2, 4);
    *rect = {x - c, 0, x + c, h};
    return TRUE;
}

BOOL CScopeDisplay::GetCursorLineRect(int index, RECT* rect) const
{
    int x = 0;
    // The index is tested first because the cursor set is read in the same condition.
    if (index < 0 || index >= CScopeCursorSet::COUNT || !GetCursorPixel(m_cursors.Get(index).position, &x))
        return FALSE;
    *rect = {x - 2, GetCursorStripHeight(), x + 2, m_dataRect.bottom};
    return TRUE;
}

void CScopeDisplay::DrawCursors(HDC dc) const
{
    const int h = GetCursorStripHeight();
    if (h <= 0)
        return;
    RECT strip = {0, 0, 0, h};
    if (m_window)
        GetClientRect(m_window, &strip);
    strip.bottom = h;
    TSU_FillRectNearest(dc, &strip, m_colors[SCOPE_COLOR_AXIS_BACKGROUND]);
    const UINT enabled = m_cursors.GetEnabledMask();
    for (int i = 0; i < CScopeCursorSet::COUNT; ++i) {
        const SCOPE_Cursor& cursor = m_cursors.Get(i);
        int x = 0;
        // Enabled and visible are separate switches and a cursor needs both; bit i of the mask
        // belongs to cursor i.
        if (!((enabled >> i) & 1) || !cursor.visible || !GetCursorPixel(cursor.position, &x))
            continue;
        DrawCursorLine(dc, x, cursor.color);
        DrawCursorFlag(dc, cursor.color, cursor.position, i);
    }
}

void CScopeDisplay::DrawCursorLine(HDC dc, int x, COLORREF colour) const
{
    // The pen is declared before the selection and so is destroyed after it: GDI must not delete a
    // pen that is still selected into a device context.
    CGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
    CSelection selection(dc, pen.Get());
    AxisLine(dc, x, m_dataRect.top, x, m_dataRect.bottom);
}

void CScopeDisplay::DrawCursorFlag(HDC dc, COLORREF colour, int position, int index) const
{
    RECT flag;
    if (!GetCursorFlagRect(position, &flag))
        return;
    // Both cursors of a pair get the same character: indices 0 and 1 give '1', 14 and 15 give '8'.
    const char label[2] = {index >= BASELINE_CURSOR ? 'B' : (char)('1' + index / 2), '\0'};
    CSelection font(dc, GetNormalFont());
    {
        CSelection pen(dc, GetStockObject(BLACK_PEN));
        const POINT corners[3] = {{(flag.left + flag.right) / 2, flag.bottom}, {flag.left, flag.top},
                                  {flag.right, flag.top}};
        TSU_FillPolygonNearest(dc, corners, 3, colour);
    }
    const BOOL selected = m_cursors.IsSelected() && m_cursors.GetSelected() == index;
    CTextLook look(dc, selected ? SELECTED_LABEL_COLOUR : LABEL_COLOUR);
    CTextAlign align(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    RECT text = flag;
    // The text starts half a flag width left of the flag, at x - 20 for a flag from x - 10 to x +
    // 10. InvalidateCursorMark reckons with this reach, so the two must change together.
    text.left -= (flag.right - flag.left) / 2;
    ExtTextOutA(dc, text.left, text.top, ETO_CLIPPED, &text, label, 1, NULL);
}
