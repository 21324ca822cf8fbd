#include "ScldOutputSheet.h"

CScldOutputSheet::CScldOutputSheet(CCorvaneApp* pApp, CWnd* pMainWnd)
    : CPropertySheet("", pMainWnd), m_pApp(pApp)
{
}

BOOL CScldOutputSheet::Create(CWnd*, DWORD, DWORD)
{
    return FALSE;
}

CPropertyPage* CScldOutputSheet::GetActiveOutputPage() const
{
    // Flag and window handle are tested first, so GetActivePage is not called on a sheet without a
    // window.
    return m_bPagesCreated && m_hWnd != NULL ? GetActivePage() : NULL;
}
