/*
 * Displays a value as text in the window's number format. SetFormat stores the format and makes
 * the fonts, SetValue stores the value, and the text is built only at paint time: OnPaint calls
 * the virtual Draw, which gets the text from the virtual FormatNumber and passes it to
 * DrawNumberText. Derived windows change the display by overriding either or both.
 */
#include "controls/NumberWnd.h"

#include <string.h>

#include "controls/BufferedPaint.h"
#include "controls/ControlClass.h"
#include "controls/OhmSign.h"

const char* const CNumberWnd::kClassName = "NumberCtrl";

BEGIN_MESSAGE_MAP(CNumberWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_ENABLE, OnEnable)
END_MESSAGE_MAP()

LOGFONTA NumberFont(const char* face, int tenthsOfPoint, int weight)
{
    LOGFONTA font = {};
    font.lfHeight = tenthsOfPoint;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return font;
}

CNumberWnd::CNumberWnd()
{
    // An all-zero format has a prefix multiplier of 0, by which the value would be divided, and no
    // fonts exist yet, so SetFormat has to come before the first paint.
    memset(&m_format, 0, sizeof m_format);
    RegisterControlClass(kClassName, CS_GLOBALCLASS);
}

void CNumberWnd::SetFormat(const NumberFormat& format)
{
    m_format = format;
    CreatePointFontFrom(m_numberFont, m_format.lfNumber);
    CreatePointFontFrom(m_unitFont, m_format.lfUnits);
}

void CNumberWnd::SetFormatAndRedraw(const NumberFormat& format)
{
    m_format = format;
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

void CNumberWnd::GetFormat(NumberFormat* pFormat) const
{
    if (pFormat != NULL)
        *pFormat = m_format;
}

void CNumberWnd::SetValue(double dValue)
{
    m_dValue = dValue;
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

SIPrefix CNumberWnd::ChoosePrefix() const
{
    return m_format.bFixedPrefix ? m_format.fixedPrefix : ChooseSIPrefix(m_dValue, m_format.fixedPrefix);
}

// The value is kept in base units and scaled only here: 0.005 with the milli prefix is written as
// 5.
void CNumberWnd::FormatWithPrefix(CString& text, const SIPrefix& prefix)
{
    ::FormatNumber(m_dValue / prefix.dMultiplier, text, m_format.nSigDigits, m_format.uMaxDecimals,
                   m_format.nWidth, m_format.bFixedDecimals, m_format.bZeroPad, m_format.bKeepZeros);
}

void CNumberWnd::FormatNumber(CString& text)
{
    SIPrefix prefix = ChoosePrefix();
    FormatWithPrefix(text, prefix);
    AppendUnits(text, prefix, m_format.nUnits, TRUE);
}

int CNumberWnd::DrawNumberText(CDC& dc, const CRect& client, const CString& text, bool rightAligned)
{
    dc.SelectObject(&m_numberFont);
    int width = dc.GetTextExtent(text, text.GetLength()).cx;
    int ohmWidth = 0;
    if (m_format.nUnits == UNITS_OHM) {
        dc.SelectObject(&m_unitFont);
        // The sign is measured in the unit font it is drawn with; the number font then goes back
        // in for the text below.
        ohmWidth = OhmSignWidth(dc);
        dc.SelectObject(&m_numberFont);
    }
    CRect textRect = client;
    // Leaves room for the sign as well: with the right edge at 100, a text 40 wide and a sign 12
    // wide, the text starts at 48 and the sign at 88.
    if (rightAligned)
        textRect.left = client.right - width - ohmWidth;
    dc.DrawText(text, text.GetLength(), &textRect, 0);
    if (m_format.nUnits == UNITS_OHM) {
        CRect ohm = textRect;
        ohm.left += width;
        ohm.top -= 2;
        dc.SelectObject(&m_unitFont);
        DrawOhmSign(dc, &ohm, 0);
    }
    return width + ohmWidth;
}

void CNumberWnd::Draw()
{
    CBufferedPaint paint(this);
    paint.DC().SetTextColor(IsWindowEnabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    CString text;
    FormatNumber(text);
    DrawNumberText(paint.DC(), paint.Client(), text, false);
}

void CNumberWnd::OnPaint()
{
    Draw();
}

BOOL CNumberWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the paint covers the whole window
}

LRESULT CNumberWnd::OnEnable(WPARAM, LPARAM)
{
    LRESULT result = Default();
    Invalidate(FALSE);
    return result;
}

// The whole window is painted: a shorter text after a longer one leaves no stale pixels.
void CRfWnd::Draw()
{
    CBufferedPaint paint(this);
    paint.DC().SetTextColor(IsWindowEnabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    CString number;
    FormatNumber(number);
    CString text = "Ro: ";
    text += number;
    DrawNumberText(paint.DC(), paint.Client(), text, true);
}

void CMOhmsWnd::FormatNumber(CString& text)
{
    // The value plays no part here. The trim takes off any space in front of the unit, as no
    // number precedes it.
    text = "";
    AppendUnits(text, m_format.fixedPrefix, m_format.nUnits, TRUE);
    text.TrimLeft();
}
