// What the start-up and shut-down ask of the configuration files and the small dialogs.
#include "app/CorvaneApp.h"

#include "dialogs/CustomHeadstage.h"

BOOL CCorvaneApp::LoadAmplifierSettings(const char* pszName, BOOL bFile)
{
    return LoadConfiguration(pszName, bFile);
}

BOOL CCorvaneApp::SaveAmplifierSettings(const char* pszSerial)
{
    return SaveConfiguration(pszSerial, FALSE);
}

BOOL CCorvaneApp::AskCustomHeadstageValues(int nChannel, double* pdRo, double* pdCi)
{
    CustomHeadstageValues values = {nChannel, *pdRo, *pdCi};
    CCustomHeadstage dialog(&values, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *pdRo = values.dRo;
    *pdCi = values.dCi;
    return TRUE;
}
