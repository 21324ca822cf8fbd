// Opening the amplifier at start-up, and the user's way out when it fails.
#include "app/CorvaneApp.h"

#include "app/ConfigFilePath.h"
#include "Stopwatch.h"
#include "StrUtil.h"
#include "Trace.h"
#include "resource.h"

CString CCorvaneApp::GetPlacementSection()
{
    char serial[SERIAL_NUMBER_SIZE] = "";
    if (!m_controller.GetSerialNumber(serial, sizeof serial)) {
        m_controller.ShowError();
        serial[0] = '\0';
    }
    return CString(serial) + "\\DIALOGFRAME";
}

BOOL CCorvaneApp::OpenAmplifier()
{
    CStopwatch stopwatch;
    m_controller.SetLastError(0);

    // The command line chooses the first amplifier only: later opens (Retry, the device
    // selection) take what the user chose since.
    if (!m_bCommandLineApplied) {
        m_bCommandLineApplied = TRUE;
        if (m_cmdInfo.m_bDemo)
            m_bDemo = TRUE;
        if (!m_cmdInfo.m_strSerialNumber.IsEmpty())
            SetSerialNumber(m_cmdInfo.m_strSerialNumber);
    }

    if (!m_controller.Open(m_szSerialNumber, m_bDemo))
        return FALSE;

    BOOL bPresent = FALSE;
    BOOL bResult = m_controller.IsAnyHeadstagePresent(&bPresent, FALSE);
    if (!bPresent)
        return FALSE;

    // Every open but one takes the settings kept for the amplifier: the first that gets here
    // takes the command line's configuration file, if it can be loaded. One that cannot falls
    // back on the kept settings too; the handle would otherwise hold values never set, and the
    // shut-down would keep them for the amplifier.
    if (!LoadCommandLineConfiguration()) {
        m_strLoadedConfigFile.Empty();
        LoadAmplifierSettings(m_szSerialNumber, FALSE);
    }

    CheckCustomHeadstage(0);
    CheckCustomHeadstage(1);

    UINT uCount = 0;
    double dMeanCommandMs = 0.0;
    bResult = m_controller.GetCommandCount(&uCount) && bResult;
    bResult = m_controller.GetMeanCommandTime(&dMeanCommandMs) && bResult;
    double dOverheadMs =
        uCount != 0 ? (double)(stopwatch.ElapsedMs() / uCount) - dMeanCommandMs : 0.0;
    TSU_Trace("\n");
    TSU_Trace("\nNumber of commands was    %d", (int)uCount);
    TSU_Trace("\nThe mean command time was %g ms", dMeanCommandMs);
    TSU_Trace("\nThe mean app overhead was %g ms", dOverheadMs);
    TSU_Trace("\nThe startup time was      %d ms\n\n", (int)stopwatch.ElapsedMs());

    if (!bResult)
        ShowControllerError();
    return bResult;
}

BOOL CCorvaneApp::LoadCommandLineConfiguration()
{
    if (m_cmdInfo.m_strConfigFile.IsEmpty() || m_bConfigFileTried)
        return FALSE;
    m_bConfigFileTried = TRUE;
    if (!LoadAmplifierSettings(m_cmdInfo.m_strConfigFile, TRUE))
        return FALSE;
    char path[MAX_PATH];
    if (GetConfigFilePath(m_cmdInfo.m_strConfigFile, path))
        m_strLoadedConfigFile = path;
    return TRUE;
}

BOOL CCorvaneApp::RetryOpen()
{
    // One box; Retry runs the device selection, which tries the open again. FALSE: give up.
    auto askAgain = [this](UINT uText, UINT uIcon) {
        return AfxMessageBox(uText, MB_RETRYCANCEL | uIcon) == IDRETRY &&
               RunDeviceSelection() == IDOK;
    };

    while (m_controller.GetLastError() == TSC_ERROR_DEVICE_ALREADY_OPEN) {
        m_controller.ShowError();  // silent for this code; clears it
        if (!askAgain(IDS_OPEN_HELD_BY_OTHER, MB_ICONWARNING))
            return FALSE;
    }
    while (m_controller.GetLastError() == TSC_ERROR_INVALID_HEADSTAGE) {
        if (!askAgain(IDS_OPEN_UNKNOWN_HEADSTAGE, MB_ICONERROR))
            return FALSE;
    }
    while (m_controller.GetLastError() == TSC_ERROR_RB_ON_MAIN_PORT) {
        if (!askAgain(IDS_OPEN_RB4_ON_MAIN_INPUT, MB_ICONERROR))
            return FALSE;
    }
    // Only a serial number given by hand may be wrong.
    while (!m_cmdInfo.m_strSerialNumber.IsEmpty() &&
           m_controller.GetLastError() >= TSC_ERROR_DEVICE_BASE) {
        if (!askAgain(IDS_OPEN_USB_PORT, MB_ICONERROR))
            return FALSE;
    }

    BOOL bPresent = FALSE, bOpen = FALSE;
    auto query = [&] {
        bPresent = bOpen = FALSE;
        m_controller.IsAnyHeadstagePresent(&bPresent, FALSE);
        m_controller.IsDeviceOpen(&bOpen);
    };
    query();
    while (bOpen && !bPresent) {
        if (!askAgain(IDS_OPEN_NO_HEADSTAGE, MB_ICONERROR))
            return FALSE;
        query();
    }
    while (!bOpen) {
        if (!askAgain(IDS_OPEN_NO_DEVICE, MB_ICONWARNING))
            return FALSE;
        query();
    }
    return bPresent && bOpen;
}

BOOL CCorvaneApp::CheckCustomHeadstage(int nChannel)
{
    double dRo = 0.0, dCi = 0.0;
    BOOL bEnabled = FALSE;
    int nType = HEADSTAGE_NONE;
    UINT uChannel = (UINT)nChannel;
    BOOL bResult = m_controller.GetCustomHeadstageValues(&dRo, &dCi, &bEnabled, uChannel);
    bResult = m_controller.ReadHeadstageType(&nType, uChannel, FALSE) && bResult;

    if (nType != HEADSTAGE_ADAPTER_CABLE)
        return m_controller.SetCustomHeadstageValues(dRo, dCi, FALSE, uChannel) && bResult;
    if (bEnabled)
        return bResult;

    m_splash.Close();
    // OK gives the typed values; any other way out keeps the previous ones. Either way the
    // cable's custom values are in use from now on.
    AskCustomHeadstageValues(nChannel, &dRo, &dCi);
    return m_controller.SetCustomHeadstageValues(dRo, dCi, TRUE, uChannel) && bResult;
}
