/*
 * Draws one tab at a time; the selected tab gets its background filled and its caption set one
 * pixel lower.
 */
#include "sheets/ScldOutputTabCtrl.h"

COLORREF CScldOutputTabCtrl::GetTextColour(int nTab)
{
    return nTab == 0 ? RGB(0, 0, 128) : RGB(0, 80, 0);
}

void CScldOutputTabCtrl::DrawItem(LPDRAWITEMSTRUCT pItem)
{
    // A change of focus alone is skipped, since nothing drawn here depends on it.
    if (!(pItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    int index = static_cast<int>(pItem->itemID);
    HDC dc = pItem->hDC;
    RECT rect = pItem->rcItem;
    BOOL selected = (pItem->itemState & ODS_SELECTED) != 0;
    if (selected) {
        HBRUSH background = ::CreateSolidBrush(::GetBkColor(dc));
        ::FillRect(dc, &rect, background);
        ::DeleteObject(background);
    }
    DrawCaption(dc, rect.left + 6, rect.top + (selected ? 3 : 2), GetCaption(index), GetTextColour(index),
                selected);
}
