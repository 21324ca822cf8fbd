// The owner-drawn item base.
#include "OwnerDrawItem.h"

#include "DrawScope.h"

void TDM_OwnerDrawItem::Draw(HWND, DRAWITEMSTRUCT* draw)
{
    if (draw == nullptr)
        return;
    // Noted before Paint, so an override can rely on it; a request from another kind of control
    // sets it back to 0.
    m_isListItem = draw->CtlType == ODT_LISTBOX;
    const RECT& r = draw->rcItem;
    UINT state = draw->itemState;
    // The flags are masked bits, not 0 or 1: ODS_CHECKED arrives as 8, so Paint must test for
    // nonzero.
    Paint(draw->hDC, r.left, r.top, r.right, r.bottom, state & ODS_CHECKED, state & ODS_DISABLED,
          state & ODS_FOCUS, state & ODS_GRAYED, state & ODS_SELECTED);
}

void TDM_OwnerDrawItem::OnDelete(HWND, DELETEITEMSTRUCT*) {}

void TDM_OwnerDrawItem::Paint(HDC, int, int, int, int, BOOL, BOOL, BOOL, BOOL, BOOL) {}

void TDM_OwnerDrawItem::DrawSelectionFrame(HDC dc, const RECT* rect)
{
    CGdiObject<HBRUSH> brush(CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT)));
    if (brush.Get() == NULL)
        return;
    RECT frame = *rect;
    FrameRect(dc, &frame, brush.Get());
    // One pixel inwards, so the second frame lies directly inside the first.
    InflateRect(&frame, -1, -1);
    FrameRect(dc, &frame, brush.Get());
}
