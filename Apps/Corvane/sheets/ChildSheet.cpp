/*
 * Turns a property sheet into a child window with owner-drawn tabs, and at the end destroys the
 * window before the pages, with m_bPagesCreated telling whether there are pages to delete.
 */
#include "sheets/ChildSheet.h"

CChildSheet::CChildSheet(CWnd* pMainWnd) : CPropertySheet("", pMainWnd)
{
}

BOOL CChildSheet::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    BOOL result = CPropertySheet::OnInitDialog();
    if (HWND tabs = PropSheet_GetTabControl(m_hWnd)) {
        CSheetTabCtrl& sheetTabs = SheetTabs();
        sheetTabs.SubclassWindow(tabs);
        sheetTabs.ModifyStyle(0, TCS_OWNERDRAWFIXED);
        sheetTabs.Invalidate();
    }
    return result;
}

BOOL CChildSheet::DestroyWindow()
{
    if (!m_bPagesCreated)
        return CPropertySheet::DestroyWindow();
    // The sheet's window takes the pages' windows with it; the pages then only leave the list.
    BOOL result = CPropertySheet::DestroyWindow();
    DeletePages();
    // Cleared so that another DestroyWindow call does not delete the pages again.
    m_bPagesCreated = FALSE;
    return result;
}

void CChildSheet::RemovePages()
{
    for (int index = GetPageCount() - 1; index >= 0; --index)
        RemovePage(index);
}
