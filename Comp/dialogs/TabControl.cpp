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
        m_allowChange = TRUE;
        RaiseEvent(TDM_EV_TAB_SELCHANGING);
        return m_allowChange ? 0 : 1;
    }
    if (header->code == (UINT)TCN_SELCHANGE) {
        if (m_previousSelection != -1) {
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
