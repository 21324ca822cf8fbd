#pragma once
// The common base of the property sheets that live as child windows of the main window (the mode
// sheet and the scaled-output sheet): their tabs are drawn by the program, and their pages are
// built with the sheet's window and removed and deleted with it.
#include <windows.h>

#include "Framework.h"
#include "sheets/SheetTabCtrl.h"

class CChildSheet : public CPropertySheet
{
public:
    // Destroys the window, then removes and deletes the pages.
    BOOL DestroyWindow() override;

protected:
    explicit CChildSheet(CWnd* pMainWnd);

    // A child that takes part in the main window's dialog navigation, its tabs owner-drawn by
    // the sheet's tab object.
    BOOL OnInitDialog() override;
    virtual CSheetTabCtrl& SheetTabs() = 0;
    // Removes every page from the sheet, last first; the derived sheet then deletes its pages.
    void RemovePages();
    virtual void DeletePages() = 0;

    BOOL m_bPagesCreated = FALSE;
};
