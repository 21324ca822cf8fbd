#pragma once
// The scaled-output sheet at the bottom of the main window, one page per scaled output. Until
// its pages exist the sheet cannot be created.
#include <windows.h>

#include "Framework.h"

class CCorvaneApp;

class CScldOutputSheet : public CPropertySheet
{
public:
    CScldOutputSheet(CCorvaneApp* pApp, CWnd* pMainWnd);

    BOOL Create(CWnd* pParent = NULL, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    BOOL ArePagesCreated() const { return m_bPagesCreated; }
    // The active page when it is one of the output pages, else NULL.
    CPropertyPage* GetActiveOutputPage() const;

private:
    CCorvaneApp* m_pApp;
    BOOL m_bPagesCreated = FALSE;
};
