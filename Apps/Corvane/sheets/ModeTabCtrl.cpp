/*
 * Paints the mode sheet's tabs from a channel and mode recorded for each one. SetTab stores the
 * pair; DrawItem combines it with the present modes read from the controller and asks
 * GetModeColour whether a square is due. The present mode is not kept here, so a change becomes
 * visible only when the tab is painted again.
 */
#include "sheets/ModeTabCtrl.h"

#include "controller/QM417Controller.h"

namespace {

const int kSquareSize = 11;
const int kTextWithSquare = 16;     // text start right of the offset, with and without a square
const int kTextWithoutSquare = 8;
const COLORREF kPink = RGB(238, 155, 160);
const COLORREF kGreen = RGB(0, 255, 0);

// Square colours by mode, per channel; 0 marks a mode the channel does not offer.
const COLORREF kModeColours[2][6] = {
    {kPink, kGreen, RGB(255, 255, 0), 0, RGB(255, 0, 0), 0},
    {kPink, kGreen, 0, RGB(117, 197, 240), 0, RGB(0, 0, 255)},
};

BOOL IsCurrentClamp(int nMode)
{
    // The sign is tested first because the cast would turn a negative mode into a huge one.
    return nMode >= 0 && CQM417Controller::IsCurrentClampMode(static_cast<UINT>(nMode));
}

}  // namespace

CModeTabCtrl::CModeTabCtrl(CQM417Controller* pController) : m_pController(pController)
{
}

void CModeTabCtrl::SetTab(int nChannel, int nMode, int nIndex)
{
    // The index writes into the arrays, so one outside 0 to 3 is ignored.
    if (nIndex < 0 || nIndex >= kTabCount)
        return;
    m_nChannel[nIndex] = nChannel;
    m_nMode[nIndex] = nMode;
}

int CModeTabCtrl::GetTabChannel(int nIndex) const
{
    return nIndex >= 0 && nIndex < kTabCount ? m_nChannel[nIndex] : -1;
}

int CModeTabCtrl::GetTabMode(int nIndex) const
{
    return nIndex >= 0 && nIndex < kTabCount ? m_nMode[nIndex] : -1;
}

BOOL CModeTabCtrl::GetModeColour(int nChannel, int nPresentMode, int nTabMode, COLORREF* pColour)
{
    if (nChannel < 0 || nChannel > 1 || nPresentMode < 0 || nPresentMode > 5)
        return FALSE;
    // Different current-clamp modes match each other, whereas a voltage-clamp mode matches only
    // itself. The colour is that of the present mode, not of the tab's.
    bool sameFamily = nPresentMode == nTabMode || (IsCurrentClamp(nPresentMode) && IsCurrentClamp(nTabMode));
    COLORREF colour = kModeColours[nChannel][nPresentMode];
    // Zero is also the value of black, so black cannot serve as a square colour. Channel 1 in mode
    // 4 finds 0 here and gets no square.
    if (!sameFamily || colour == 0)
        return FALSE;
    *pColour = colour;
    return TRUE;
}

COLORREF CModeTabCtrl::GetTextColour(int nChannel)
{
    return nChannel == 0 ? RGB(0, 0, 128) : RGB(0, 80, 0);
}

void CModeTabCtrl::DrawItem(LPDRAWITEMSTRUCT pItem)
{
    // A change of focus alone needs no repaint.
    if (!(pItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    int index = static_cast<int>(pItem->itemID);
    if (index < 0 || index >= kTabCount)
        return;

    CString caption = GetCaption(index);
    caption.TrimLeft();

    HDC dc = pItem->hDC;
    RECT rect = pItem->rcItem;
    bool selected = (pItem->itemState & ODS_SELECTED) != 0;
    COLORREF background = ::GetSysColor(COLOR_BTNFACE);
    int offsetX = 6;
    // The selected tab's content sits one pixel lower.
    int offsetY = selected ? 3 : 2;

    UINT presentMode[2] = {0, 0};
    m_pController->GetMode(0, &presentMode[0]);
    m_pController->GetMode(1, &presentMode[1]);

    HBRUSH backgroundBrush = ::CreateSolidBrush(background);
    ::FillRect(dc, &rect, backgroundBrush);
    ::DeleteObject(backgroundBrush);

    int channel = m_nChannel[index];
    // With rect.left at 10 the text starts at 24; with a square, the box spans 16 to 27 and the
    // text moves to 32.
    int textX = rect.left + offsetX + kTextWithoutSquare;
    COLORREF square = 0;
    // The channel is checked before it indexes presentMode.
    if ((channel == 0 || channel == 1) &&
        GetModeColour(channel, static_cast<int>(presentMode[channel]), m_nMode[index], &square)) {
        RECT box = {rect.left + offsetX, rect.top + offsetY + 1, 0, 0};
        box.right = box.left + kSquareSize;
        box.bottom = box.top + kSquareSize;
        HBRUSH fill = ::CreateSolidBrush(square);
        ::FillRect(dc, &box, fill);
        ::DeleteObject(fill);
        ::FrameRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        textX = rect.left + offsetX + kTextWithSquare;
    }

    DrawCaption(dc, textX, rect.top + offsetY, caption, GetTextColour(channel), selected);
}
