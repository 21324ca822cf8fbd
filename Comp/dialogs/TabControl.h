#pragma once
// The tab control of a dialog with pages: its notifications become the library events 801
// (a tab was selected), 802 (raised first, for the tab being left) and 803 (about to change;
// a listener may refuse with SetAllowChange(FALSE)). Without a window every operation does
// nothing and answers 0.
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
    BOOL IsTextureApplied() const { return m_textureApplied; }

    // The tab control's own messages, one operation each, answering what the message answers.
    int GetItemCount() const;
    BOOL GetItem(int index, TCITEMA* item) const;
    BOOL SetItem(int index, TCITEMA* item);
    BOOL GetItemRect(int index, RECT* rect) const;
    int GetRowCount() const;
    int GetCurFocus() const;
    HWND GetToolTips() const;
    void SetToolTips(HWND toolTips);
    HIMAGELIST GetImageList() const;
    // Answers NULL, not the list it replaces: read that first with GetImageList.
    HIMAGELIST SetImageList(HIMAGELIST list);
    void RemoveImage(int image);
    BOOL DeleteAllItems();
    void AdjustRect(BOOL larger, RECT* rect) const;
    int HitTest(TCHITTESTINFO* info) const;
    // x in the low word of the message's lParam, y in the high word.
    void SetPadding(int x, int y);
    DWORD SetItemSize(int width, int height);   // the previous size, packed the same way

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;

    BOOL m_leaving = FALSE;
    int m_previousSelection = -1;
    BOOL m_allowChange = TRUE;
    BOOL m_textureApplied = FALSE;
};
