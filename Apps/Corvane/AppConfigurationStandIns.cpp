// Stand-ins until the configuration files and the custom-headstage dialog are written.
#include "CorvaneApp.h"

// Until the configuration files and the custom-headstage dialog are written: the driver's
// properties alone, and no question asked.
BOOL CCorvaneApp::LoadAmplifierSettings(const char* pszName, BOOL bFile)
{
    if (m_controller.LoadProperties(pszName, GetAppKey(), bFile))
        return TRUE;
    ShowControllerError();
    return FALSE;
}

BOOL CCorvaneApp::SaveAmplifierSettings(const char* pszSerial)
{
    if (m_controller.SaveProperties(pszSerial, GetAppKey(), FALSE))
        return TRUE;
    ShowControllerError();
    return FALSE;
}

BOOL CCorvaneApp::AskCustomHeadstageValues(int, double*, double*)
{
    return FALSE;
}
