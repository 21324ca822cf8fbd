/*
 * Wraps the driver handle so that driver calls share one error slot, m_nLastError, which holds a
 * failure's code until ShowError or SetLastError replaces it. Most operations are stamped out by
 * the two macros below from the list in ControllerCalls.h; those that need extra steps are written
 * by hand. Setters that concern the views end in Changed, which passes the news first to the
 * attached clients and then to the telegraph subscribers. CreateHandle or Open has to come before
 * the forwarded calls, which pass m_hDriver on as it is.
 */
#include "controller/QM417Controller.h"

#include "app/CorvaneApp.h"
#include "Trace.h"

CQM417Controller::CQM417Controller() = default;

CQM417Controller::~CQM417Controller()
{
    DestroyHandle();
}

void CQM417Controller::DestroyHandle()
{
    if (m_hDriver != NULL)
        TSC_DestroyHandle(m_hDriver);
    m_hDriver = NULL;
}

BOOL CQM417Controller::CreateHandle(BOOL bDemo)
{
    // The old handle goes first, so a failed creation leaves the controller with no handle rather
    // than with the previous one.
    DestroyHandle();
    m_nLastError = 0;
    m_hDriver = TSC_CreateHandle(bDemo, &m_nLastError);
    return m_hDriver != NULL;
}

BOOL CQM417Controller::Open(const char* pszSerial, BOOL bDemo)
{
    return CreateHandle(bDemo) && TSC_OpenDevice(m_hDriver, pszSerial, TRUE, &m_nLastError);
}

BOOL CQM417Controller::SetLastError(int nError)
{
    m_nLastError = nError;
    return nError == 0;
}

BOOL CQM417Controller::ShowError()
{
    if (m_nLastError == 0)
        return TRUE;
    char text[256] = "";
    TSC_BuildErrorText(m_hDriver, m_nLastError, text, sizeof text);
    // An "already open" error is cleared without a box or a trace line.
    if (m_nLastError != TSC_ERROR_DEVICE_ALREADY_OPEN) {
        CWnd* mainWindow = AfxGetMainWnd();
        HWND main = mainWindow ? mainWindow->GetSafeHwnd() : NULL;
        // A box opened now could land behind a modal dialog of the main window; the trace keeps
        // the text instead.
        if (main == NULL || GetLastActivePopup(main) == main)
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        else
            TSU_Trace("Amplifier error while a dialog is open: %s\n", text);
    }
    // Cleared only after the box has closed: a timer tick run by the box's message loop may have
    // set the error again in the meantime.
    m_nLastError = 0;
    return FALSE;
}

void CQM417Controller::Changed(int nHint, int nHintChannel, int nHintMode, int nTelegraphChannel)
{
    // EnableNotify(false) silences the views only; the telegraph call below does not depend on it.
    if (nHint != NO_HINT)
        Notify(nHint, nHintChannel, nHintMode);
    if (nTelegraphChannel != NO_TELEGRAPH)
        TelegraphChanged(nTelegraphChannel);
}

/* ---- The forwarded driver functions ----------------------------------------------------------- */

#define CONTROLLER_CALL(name, ...)                                                              \
    BOOL CQM417Controller::name(CONTROLLER_PARAMETERS(__VA_ARGS__))                             \
    {                                                                                           \
        return TSC_##name(m_hDriver, __VA_OPT__(CONTROLLER_ARGUMENTS(__VA_ARGS__), ) &m_nLastError); \
    }
// The change is announced even when the driver refused the call. The result is saved beforehand,
// because clients may make driver calls of their own while they are being notified.
#define CONTROLLER_NOTIFYING_CALL(name, hint, hintChannel, hintMode, telegraph, ...)            \
    BOOL CQM417Controller::name(CONTROLLER_PARAMETERS(__VA_ARGS__))                             \
    {                                                                                           \
        BOOL ok = TSC_##name(m_hDriver, __VA_OPT__(CONTROLLER_ARGUMENTS(__VA_ARGS__), ) &m_nLastError); \
        Changed(hint, (int)(hintChannel), (int)(hintMode), (int)(telegraph));                  \
        return ok;                                                                              \
    }
#include "controller/ControllerCalls.h"
#undef CONTROLLER_CALL
#undef CONTROLLER_NOTIFYING_CALL

BOOL CQM417Controller::SetMeterSignal(UINT uMeter, UINT uSignal, UINT uChannel, UINT uMode)
{
    BOOL ok = TSC_SetMeterSignal(m_hDriver, uMeter, uSignal, uMode, &m_nLastError);
    Changed(HINT_METER_SIGNAL, (int)uChannel, (int)uMode, NO_TELEGRAPH);
    return ok;
}

BOOL CQM417Controller::GetMeterSignal(UINT uMeter, UINT* puSignal, UINT, UINT uMode)
{
    return TSC_GetMeterSignal(m_hDriver, uMeter, puSignal, uMode, &m_nLastError);
}

BOOL CQM417Controller::AcquireMeterData(TSC_MeterData* pData)
{
    // After a failure the copy takes whatever pData holds by then, which is why CPollCycle::Tick
    // passes a zeroed record.
    BOOL ok = TSC_AcquireMeterData(m_hDriver, pData, &m_nLastError);
    if (pData != NULL)
        m_meterData = *pData;
    return ok;
}

BOOL CQM417Controller::SetAutoSyncOutput(UINT uValue)
{
    if (!TSC_SetAutoSyncOutput(m_hDriver, uValue, &m_nLastError))
        return FALSE;
    // Switching the automatic mode off leaves the sync output where it was.
    if (uValue == 0)
        return TRUE;
    // Sync output 1 serves channel 2 in current clamp; everything else uses output 0.
    CCorvaneApp* app = GetCorvaneApp();
    // For example, uValue 1 with channel index 1 active in TSC_MODE_ICLAMP gives 1; the same
    // channel in TSC_MODE_TEVC, or no application object, gives 0.
    UINT sync = 0;
    if (uValue == 1 && app != nullptr && app->GetActiveChannel() == 1 &&
        !IsVoltageClampMode((UINT)app->GetActiveMode()))
        sync = 1;
    return TSC_SetSyncOutput(m_hDriver, sync, &m_nLastError);
}
