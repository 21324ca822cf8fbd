/*
 * Drives a tab control window through its messages and turns its selection notifications into
 * library events. The messages all pass through Send, which answers 0 while there is no window, so
 * most methods need no test of their own. A change of tab arrives in two steps: the first lets a
 * listener refuse it, the second raises the leaving event and then the selection event. By the
 * second step the control already reports the new tab, so m_previousSelection keeps the old one
 * for listeners.
 */
#include "TabControl.h"

#include "VisualStyles.h"

#ifndef ETDT_ENABLETAB
#define ETDT_ENABLETAB 6
#endif

LRESULT TDM_TabControl::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return GetWindow() ? SendMessageA(GetWindow(), message, wParam, lParam) : 0;
}

// The themed page background is asked for once, when the themes allow themed controls.
void TDM_TabControl::UpdateControl()
{
    if (GetWindow() && !m_textureApplied && (TSU_GetThemeAppProperties() & 2 /* controls */))
        TSU_EnableThemeDialogTexture(GetWindow(), ETDT_ENABLETAB);
    m_textureApplied = TRUE;
}

LRESULT TDM_TabControl::OnNotify(HWND, int, NMHDR* header)
{
    if (header->code == (UINT)TCN_SELCHANGING) {
        // Reset before each event, so a refusal given for one change does not carry over to the
        // next.
        m_allowChange = TRUE;
        RaiseEvent(TDM_EV_TAB_SELCHANGING);
        // For this notification a nonzero answer keeps the current tab and 0 lets the change go
        // on.
        return m_allowChange ? 0 : 1;
    }
    if (header->code == (UINT)TCN_SELCHANGE) {
        // Still -1 until a first change has been handled: there is no recorded tab to report as
        // left.
        if (m_previousSelection != -1) {
            // While the flag is set GetCurSel answers the recorded tab. After a change from tab 2
            // to tab 0, a listener reads 2 during the leaving event and 0 during the selection
            // event.
            m_leaving = TRUE;
            RaiseEvent(TDM_EV_TAB_LEAVING);
            m_leaving = FALSE;
        }
        RaiseEvent(TDM_EV_TAB_SELCHANGE);
        m_previousSelection = GetCurSel();
    }
    return 0;
}

int TDM_TabControl::InsertTab(int index, const char* text)
{
    if (GetWindow() == NULL)
        return 0;
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text);
    // With three tabs, -1 becomes 3, the place after the last.
    if (index < 0)
        index = GetItemCount();
    return (int)Send(TCM_INSERTITEMA, index, (LPARAM)&item);
}

BOOL TDM_TabControl::DeleteTab(int index)
{
    return GetItemCount() > 0 ? (BOOL)Send(TCM_DELETEITEM, index, 0) : FALSE;
}

void TDM_TabControl::DeleteAllTabs()
{
    // Tab 0 is deleted each time because the others move down. A failed delete must end the loop,
    // as the count would no longer fall.
    while (GetItemCount() > 0)
        if (!DeleteTab(0))
            break;
}

int TDM_TabControl::GetCurSel() const
{
    if (GetWindow() == NULL)
        return 0;
    return m_leaving ? m_previousSelection : (int)Send(TCM_GETCURSEL, 0, 0);
}

int TDM_TabControl::SetCurSel(int index)
{
    return (int)Send(TCM_SETCURSEL, index, 0);
}

BOOL TDM_TabControl::GetDisplayRect(RECT* rect) const
{
    if (GetWindow() == NULL)
        return FALSE;
    ::GetClientRect(GetWindow(), rect);
    // FALSE turns the client rectangle, in place, into the area left for a page below or beside
    // the tabs.
    Send(TCM_ADJUSTRECT, FALSE, (LPARAM)rect);
    return TRUE;
}

int TDM_TabControl::GetItemCount() const
{
    return (int)Send(TCM_GETITEMCOUNT, 0, 0);
}

BOOL TDM_TabControl::GetItemRect(int index, RECT* rect) const
{
    return (BOOL)Send(TCM_GETITEMRECT, index, (LPARAM)rect);
}

BOOL TDM_TabControl::GetItem(int index, TCITEMA* item) const
{
    return (BOOL)Send(TCM_GETITEMA, index, (LPARAM)item);
}

BOOL TDM_TabControl::SetItem(int index, TCITEMA* item)
{
    return (BOOL)Send(TCM_SETITEMA, index, (LPARAM)item);
}

int TDM_TabControl::GetRowCount() const
{
    return (int)Send(TCM_GETROWCOUNT, 0, 0);
}

int TDM_TabControl::GetCurFocus() const
{
    return (int)Send(TCM_GETCURFOCUS, 0, 0);
}

HWND TDM_TabControl::GetToolTips() const
{
    return (HWND)Send(TCM_GETTOOLTIPS, 0, 0);
}

void TDM_TabControl::SetToolTips(HWND toolTips)
{
    Send(TCM_SETTOOLTIPS, (WPARAM)toolTips, 0);
}

HIMAGELIST TDM_TabControl::GetImageList() const
{
    return (HIMAGELIST)Send(TCM_GETIMAGELIST, 0, 0);
}

HIMAGELIST TDM_TabControl::SetImageList(HIMAGELIST list)
{
    Send(TCM_SETIMAGELIST, 0, (LPARAM)list);
    return NULL;
}

void TDM_TabControl::RemoveImage(int image)
{
    Send(TCM_REMOVEIMAGE, image, 0);
}

BOOL TDM_TabControl::DeleteAllItems()
{
    return (BOOL)Send(TCM_DELETEALLITEMS, 0, 0);
}

void TDM_TabControl::AdjustRect(BOOL larger, RECT* rect) const
{
    Send(TCM_ADJUSTRECT, larger, (LPARAM)rect);
}

int TDM_TabControl::HitTest(TCHITTESTINFO* info) const
{
    return (int)Send(TCM_HITTEST, 0, (LPARAM)info);
}

void TDM_TabControl::SetPadding(int x, int y)
{
    Send(TCM_SETPADDING, 0, MAKELPARAM(x, y));
}

DWORD TDM_TabControl::SetItemSize(int width, int height)
{
    return (DWORD)Send(TCM_SETITEMSIZE, 0, MAKELPARAM(width, height));
}
