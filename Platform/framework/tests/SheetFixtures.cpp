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
    return AnswerToolTip(header, m_tip, sizeof m_tip);
}

BOOL AnswerToolTip(NMHDR* header, char* buffer, int size)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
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
    while (GetPageCount() > 0)
        RemovePage(GetPageCount() - 1);
    pages.clear();
    return CPropertySheet::DestroyWindow();
}
