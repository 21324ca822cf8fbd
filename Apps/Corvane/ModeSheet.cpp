/*
 * Refuses creation and mode selection alike, leaving m_bCreated as it was.
 */
#include "ModeSheet.h"

CModeSheet::CModeSheet(CCorvaneApp* pApp, CWnd* pMainWnd) : CPropertySheet("", pMainWnd), m_pApp(pApp) {}

BOOL CModeSheet::Create(CWnd*, DWORD, DWORD)
{
    return FALSE;
}

BOOL CModeSheet::SelectMode(int, int)
{
    return FALSE;
}
