/*
 * DoModal returns IDCANCEL at once and leaves the remembered page alone.
 */
#include "OptionsSheet.h"

COptionsSheet::COptionsSheet(CCorvaneApp* pApp, CWnd* pMainWnd)
    : CPropertySheet("Options", pMainWnd), m_pApp(pApp)
{
}

INT_PTR COptionsSheet::DoModal()
{
    return IDCANCEL;
}
