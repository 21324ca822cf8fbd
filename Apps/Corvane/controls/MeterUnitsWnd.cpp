/*
 * Draws the text beside a meter: a label, a unit, or both as "label (unit)", on one line at the
 * bottom edge. Init picks the parts and makes the two fonts, so it has to run before the first
 * paint. After that the setters store what they are given and invalidate the window, and OnPaint
 * builds the text anew from the stored members.
 */
#include "controls/MeterUnitsWnd.h"

#include "controls/BufferedPaint.h"
#include "controls/ControlClass.h"
#include "controls/NumberWnd.h"
#include "controls/OhmSign.h"

const char* const CMeterUnitsWnd::kClassName = "MeterUnitsCtrl";

BEGIN_MESSAGE_MAP(CMeterUnitsWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_ENABLE, OnEnable)
END_MESSAGE_MAP()

CMeterUnitsWnd::CMeterUnitsWnd()
{
    RegisterControlClass(kClassName, CS_GLOBALCLASS);
}

void CMeterUnitsWnd::Init(BOOL bShowLabel, BOOL bShowUnits)
{
    m_bShowLabel = bShowLabel;
    m_bShowUnits = bShowUnits;
    // Only a lone label is centred. 0 is DT_LEFT, which the ohm sign needs because its place is
    // worked out as the left edge plus the text's width.
    m_uTextFormat = bShowLabel && !bShowUnits ? DT_CENTER : 0;
    CreatePointFontFrom(m_labelFont, NumberFont("Arial", 120, 300));
    CreatePointFontFrom(m_symbolFont, NumberFont("Symbol", 140, 300));
}

// The setters draw the window again only when what it shows changed: the meters set both on
// every poll.
void CMeterUnitsWnd::SetLabel(const char* pszLabel)
{
    if (m_label == pszLabel)
        return;
    m_label = pszLabel;
    if (m_bShowLabel && m_hWnd != NULL)
        Invalidate(FALSE);
}

void CMeterUnitsWnd::SetUnits(const SIPrefix& prefix, int nUnits, BOOL bOverload)
{
    const bool changed = prefix.dMultiplier != m_prefix.dMultiplier ||
                         prefix.nSymbol != m_prefix.nSymbol || nUnits != m_nUnits;
    m_prefix = prefix;
    m_nUnits = nUnits;
    m_bOverload = bOverload;  // kept; the drawing does not change with it
    if (changed && m_bShowUnits && m_hWnd != NULL)
        Invalidate(FALSE);
}

void CMeterUnitsWnd::OnPaint()
{
    ++m_nPaints;
    CBufferedPaint paint(this);
    CDC& dc = paint.DC();
    dc.SetTextColor(IsWindowEnabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    bool both = m_bShowLabel && m_bShowUnits;
    CString text;
    if (m_bShowLabel)
        text += m_label;
    if (both)
        text += " ";
    if (m_bShowUnits) {
        if (both)
            text += "(";
        AppendUnits(text, m_prefix, m_nUnits, FALSE);
        // With ohms the bracket stays open here: the sign needs the symbol font, so "R (M", the
        // sign and ")" are three separate drawings.
        if (both && m_nUnits != UNITS_OHM)
            text += ")";
    }
    // Single line, or DT_BOTTOM would be ignored and the text would not sit on the bottom edge.
    UINT format = m_uTextFormat | DT_BOTTOM | DT_SINGLELINE;
    dc.SelectObject(&m_labelFont);
    CRect rect = paint.Client();
    dc.DrawText(text, text.GetLength(), &rect, format);
    if (m_bShowUnits && m_nUnits == UNITS_OHM) {
        // The ohm sign, raised to the text's line.
        CRect ohm = paint.Client();
        ohm.left += dc.GetTextExtent(text, text.GetLength()).cx;
        ohm.OffsetRect(0, -3);
        dc.SelectObject(&m_symbolFont);
        DrawOhmSign(dc, &ohm, format);
        if (m_bShowLabel) {
            // Measured while the symbol font is still selected; after the switch back the width
            // would be that of a letter in the label font.
            ohm.left += OhmSignWidth(dc);
            dc.SelectObject(&m_labelFont);
            dc.DrawText(")", 1, &ohm, m_uTextFormat | DT_SINGLELINE | DT_BOTTOM);
        }
    }
}

BOOL CMeterUnitsWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

LRESULT CMeterUnitsWnd::OnEnable(WPARAM, LPARAM)
{
    LRESULT result = Default();
    // OnPaint picks black or grey by IsWindowEnabled, so a change of state needs a repaint.
    Invalidate(FALSE);
    return result;
}
