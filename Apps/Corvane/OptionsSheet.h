#pragma once
// The "Options" sheet of the main window. It remembers the page it was last left on. Until its
// pages exist it shows nothing and ends as closed.
#include <windows.h>

#include "Framework.h"

class CCorvaneApp;

class COptionsSheet : public CPropertySheet
{
public:
    COptionsSheet(CCorvaneApp* pApp, CWnd* pMainWnd);

    INT_PTR DoModal() override;
    void SetLastPage(UINT nDialogId) { m_nLastPage = nDialogId; }
    UINT GetLastPage() const { return m_nLastPage; }

private:
    CCorvaneApp* m_pApp;
    UINT m_nLastPage = 504;
};
