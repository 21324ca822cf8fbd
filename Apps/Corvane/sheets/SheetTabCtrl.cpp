/*
 * Gives derived tab controls a trimmed caption and a way to draw it that leaves the device context
 * as it was.
 */
#include "sheets/SheetTabCtrl.h"

CSheetTabCtrl::CSheetTabCtrl()
{
    // The bold font is the stock GUI font with its weight changed; unlike the stock font it
    // belongs to this object, whose destructor deletes it.
    LOGFONTA font = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    m_hBoldFont = ::CreateFontIndirectA(&font);
}

CSheetTabCtrl::~CSheetTabCtrl()
{
    if (m_hBoldFont)
        ::DeleteObject(m_hBoldFont);
}

CString CSheetTabCtrl::GetCaption(int nIndex) const
{
    char text[256] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!GetItem(nIndex, &item))
        return CString();
    // Read through item.pszText because the control may point it at its own text instead of
    // filling the buffer.
    CString caption(item.pszText);
    caption.TrimRight();
    return caption;
}

void CSheetTabCtrl::DrawCaption(HDC hDC, int x, int y, const CString& caption, COLORREF colour,
                                BOOL bSelected) const
{
    COLORREF oldText = ::SetTextColor(hDC, colour);
    int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    // NULL means the context's own font is used: the tab is not selected or the bold font could
    // not be made.
    HGDIOBJ oldFont = bSelected && m_hBoldFont ? ::SelectObject(hDC, m_hBoldFont) : NULL;
    ::TextOutA(hDC, x, y, caption, caption.GetLength());
    if (oldFont)
        ::SelectObject(hDC, oldFont);
    ::SetBkMode(hDC, oldMode);
    ::SetTextColor(hDC, oldText);
}
