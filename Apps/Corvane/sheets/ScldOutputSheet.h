#pragma once
// The scaled-output sheet at the bottom of the main window, one page per scaled output, with its
// tabs drawn by CScldOutputTabCtrl and a size grip drawn in its corner (the main window does the
// resizing). It exists while any headstage is present; the main window rebuilds it.
#include <windows.h>

#include <memory>

#include "sheets/ChildSheet.h"
#include "sheets/ScldOutputPage.h"
#include "sheets/ScldOutputTabCtrl.h"

class CCorvaneApp;

class CScldOutputSheet : public CChildSheet
{
public:
    CScldOutputSheet(CCorvaneApp* pApp, CWnd* pMainWnd);
    ~CScldOutputSheet() override;

    // Builds the two pages and the sheet window, showing the page of the remembered output;
    // FALSE when the sheet exists already or no headstage is present on any input.
    BOOL Create(CWnd* pParent = NULL, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    BOOL ArePagesCreated() const { return m_bPagesCreated; }

    // The active page when it is one of the output pages, else NULL.
    CScldOutputPage* GetActiveOutputPage() const;
    // The page of output 0 or 1; NULL without pages.
    CScldOutputPage* GetOutputPage(int nOutput) const;
    // Shows the page of output 0 or 1; FALSE without pages or for another output.
    BOOL SelectOutputPage(int nOutput);
    CScldOutputTabCtrl& GetOutputTabs() { return m_tabs; }

protected:
    CSheetTabCtrl& SheetTabs() override { return m_tabs; }
    void DeletePages() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsAnyHeadstagePresent();

    CCorvaneApp* m_pApp;
    CScldOutputTabCtrl m_tabs;
    std::unique_ptr<CScldOutputPage> m_pages[2];
};
