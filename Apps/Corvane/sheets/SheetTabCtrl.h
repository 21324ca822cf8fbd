#pragma once
// The common base of the tabs that the main window's sheets draw themselves: each tab's caption
// (its trailing blanks only widen the tab) in a colour of the sheet's choice, bold on the
// selected tab.
#include <windows.h>

#include "Framework.h"

class CSheetTabCtrl : public CTabCtrl
{
public:
    CSheetTabCtrl();
    ~CSheetTabCtrl() override;
    CSheetTabCtrl(const CSheetTabCtrl&) = delete;
    CSheetTabCtrl& operator=(const CSheetTabCtrl&) = delete;

protected:
    // A tab's text (at most 255 characters) without its trailing blanks.
    CString GetCaption(int nIndex) const;
    // The caption at (x, y) of the item's device context, in the bold font on the selected tab;
    // the context's colours and font are put back.
    void DrawCaption(HDC hDC, int x, int y, const CString& caption, COLORREF colour, BOOL bSelected) const;

private:
    HFONT m_hBoldFont = NULL;
};
