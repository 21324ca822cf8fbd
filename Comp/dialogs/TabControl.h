#pragma once
// The tab control of a dialog with pages: its notifications become the library events 801
// (a tab was selected), 802 (raised first, for the tab being left) and 803 (about to change;
// a listener may refuse with SetAllowChange(FALSE)).
#include "Control.h"

class TDM_TabControl : public TDM_Control {
public:
    void UpdateControl() override;
    void OnCommand(HWND, int, HWND, UINT) override {}
    LRESULT OnNotify(HWND dialog, int itemId, NMHDR* header) override;

    int InsertTab(int index, const char* text);   // -1: after the last
    BOOL DeleteTab(int index);
    void DeleteAllTabs();
    int GetCurSel() const;   // while event 802 is raised: the tab being left
    int SetCurSel(int index);
    BOOL GetDisplayRect(RECT* rect) const;
    void SetAllowChange(BOOL allow) { m_allowChange = allow; }
    int GetItemCount() const;
    BOOL GetItemRect(int index, RECT* rect) const;
    BOOL IsTextureApplied() const { return m_textureApplied; }

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;

    BOOL m_leaving = FALSE;
    int m_previousSelection = -1;
    BOOL m_allowChange = TRUE;
    BOOL m_textureApplied = FALSE;
};
