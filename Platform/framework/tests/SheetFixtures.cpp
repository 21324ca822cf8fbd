/*
 * Builds property sheets from logging pages, once as a sheet of its own and once as a child inside
 * a host dialog. The page objects belong to the `pages` vectors while the sheets receive plain
 * pointers, so pages are taken out of a sheet before the vector is cleared. Pages also answer
 * tool-tip requests, and the child sheet's tabs draw themselves.
 */
#include "SheetFixtures.h"

#include <stdio.h>

BEGIN_MESSAGE_MAP(CLoggingPage, CPropertyPage)
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipText)
END_MESSAGE_MAP()

BOOL CLoggingPage::OnInitDialog()
{
    Log("init");
    CPropertyPage::OnInitDialog();
    if (!initText.IsEmpty())
        SetDlgItemText(IDC_EDIT, initText);
    if (toolTips)
        EnableToolTips();
    return TRUE;
}

BOOL CLoggingPage::OnToolTipText(UINT, NMHDR* header, LRESULT*)
{
    ++tipRequests;
    // The answer points into the buffer, so it is a member that outlives this call.
    return AnswerToolTip(header, m_tip, sizeof m_tip);
}

BOOL AnswerToolTip(NMHDR* header, char* buffer, int size)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    // Only with this flag does idFrom hold the window handle used below.
    if (!(info->uFlags & TTF_IDISHWND))
        return FALSE;
    int id = GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
    if (id != IDC_TIP_ENABLED && id != IDC_TIP_DISABLED)
        return FALSE;
    snprintf(buffer, size, "Tip of %d", id);
    info->lpszText = buffer;
    info->hinst = AfxGetResourceHandle();
    return TRUE;
}

void CThreePageSheet::BuildPages()
{
    const struct {
        UINT id;
        const char* name;
    } pageList[] = { {IDD_PAGE_A, "A"}, {IDD_PAGE_B, "B"}, {IDD_PAGE_C, "C"} };
    for (const auto& p : pageList) {
        pages.emplace_back(new CLoggingPage(p.id, p.name, &log));
        AddPage(pages.back().get());
    }
}

BOOL CThreePageSheet::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    if (hideOk) {
        GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
        SetDlgItemText(IDCANCEL, "Close");
    }
    return result;
}

BOOL CThreePageSheet::DestroyWindow()
{
    ++destroys;
    // Removing from the end keeps the remaining indexes valid; with three pages it removes 2, 1,
    // 0.
    while (GetPageCount() > 0)
        RemovePage(GetPageCount() - 1);
    pages.clear();
    return CPropertySheet::DestroyWindow();
}

COLORREF CSquareTabs::ColourOf(int item)
{
    static const COLORREF colours[] = { RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255) };
    // Colours repeat after three tabs: item 4 gets the colour of item 1.
    return colours[item % 3];
}

void CSquareTabs::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC dc(item->hDC);
    // An 8 by 8 square: a tab at left 10, top 2 is painted from (14, 5) to (22, 13).
    CRect square(item->rcItem.left + 4, item->rcItem.top + 3, item->rcItem.left + 12,
                 item->rcItem.top + 11);
    dc.FillSolidRect(&square, ColourOf(static_cast<int>(item->itemID)));
}

BOOL CChildSheet::OnInitDialog()
{
    // Lets the host dialog's Tab key move into the sheet's own controls.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    BOOL result = CPropertySheet::OnInitDialog();
    // Attaching the object lets the sheet's OnWndMsg find it and pass WM_DRAWITEM on.
    tabs.SubclassWindow(PropSheet_GetTabControl(m_hWnd));
    tabs.ModifyStyle(0, TCS_OWNERDRAWFIXED);
    return result;
}

BOOL CSheetHost::MakeSheet()
{
    pages.clear();
    const UINT ids[] = { IDD_PAGE_A, IDD_PAGE_B, IDD_PAGE_C };
    for (UINT id : ids) {
        pages.emplace_back(new CLoggingPage(id, "page", &log));
        pages.back()->toolTips = pageToolTips;
        sheet.AddPage(pages.back().get());
    }
    if (!sheet.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0))
        return FALSE;
    CRect place;
    GetDlgItem(IDC_SHEET_PLACE)->GetWindowRect(&place);
    // A child window is positioned in its parent's client coordinates.
    ScreenToClient(&place);
    sheet.SetWindowPos(NULL, place.left, place.top, place.Width(), place.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CSheetHost::DropSheet()
{
    while (sheet.GetPageCount() > 0)
        sheet.RemovePage(sheet.GetPageCount() - 1);
    sheet.DestroyWindow();
    pages.clear();
}

BOOL CSheetHost::OnInitDialog()
{
    CScriptDialog::OnInitDialog();
    MakeSheet();
    return TRUE;
}
