/*
 * Lets the user pick demo mode or an amplifier found by a scan, and on OK moves the application
 * over to it. m_bDemo and the serial list hold the pending choice, from which UpdateControls
 * derives the state of the controls, while m_pController describes the amplifier in use and stays
 * unchanged until OnOK. m_scanController only searches. OnOK saves and closes a working amplifier
 * before it stores the new choice and opens it.
 */
#include "sheets/SelectCorvanePage.h"

#include <string.h>

#include "app/CorvaneApp.h"
#include "mainwindow/CorvaneDlg.h"
#include "sheets/SelectDeviceSheet.h"
#include "StrUtil.h"
#include "Trace.h"
#include "controls/WaitCursor.h"
#include "resource.h"

namespace {

const char kDemoSerial[] = "Demo";

CString LoadText(UINT uId)
{
    CString text;
    text.LoadString(uId);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectCorvanePage, CPropertyPage)
    ON_BN_CLICKED(IDC_SELECT_DEMO, OnDemoMode)
    ON_BN_CLICKED(IDC_SELECT_HARDWARE, OnHardware)
    ON_CBN_SELCHANGE(IDC_SELECT_SERIAL_LIST, OnSerialChanged)
    ON_BN_CLICKED(IDC_SELECT_SCAN, OnScan)
END_MESSAGE_MAP()

CSelectCorvanePage::CSelectCorvanePage(CCorvaneApp* pApp, CSelectDeviceSheet* pSheet)
    : CPropertyPage(IDD_SELECT_CORVANE_PAGE), m_pApp(pApp),
      m_pController(&pApp->GetController()), m_pSheet(pSheet)
{
}

void CSelectCorvanePage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SELECT_DEMO, m_nRadio);
}

BOOL CSelectCorvanePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    BOOL bOk = m_pController->IsDemo(&m_bDemo);
    // The scan has a hardware handle of its own, so that it never disturbs the open amplifier.
    m_scanController.CreateHandle(FALSE);
    BOOL bOpen = FALSE;
    bOk = m_pController->IsDeviceOpen(&bOpen) && bOk;
    // Kept for OnOK, which compares the choice with it and saves the old amplifier's configuration
    // under it.
    bOk = m_pController->GetSerialNumber(m_szCurrentSerial, sizeof m_szCurrentSerial) && bOk;
    // An open amplifier is listed without a scan, so OK is available at once. From demo mode the
    // list starts empty, and switching to hardware disables OK until a scan finds something.
    if (bOpen && !m_bDemo) {
        AddSerial(m_szCurrentSerial, 0);
        SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_SETCURSEL, 0);
    }
    SetDlgItemText(IDC_SELECT_SCAN_RESULT, "");
    if (!bOk)
        return m_pController->ShowError();
    UpdateControls();
    return TRUE;
}

void CSelectCorvanePage::AddSerial(const char* pszSerial, int nItemData)
{
    // The combo box returns the position it gave the string, or a negative value on failure, so
    // the item data goes to the right entry even if the list is sorted.
    LRESULT index = SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_ADDSTRING, 0, (LPARAM)pszSerial);
    if (index >= 0)
        SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_SETITEMDATA, (WPARAM)index, nItemData);
}

BOOL CSelectCorvanePage::ListHoldsDevice() const
{
    // Looking at item 0 is enough, because the "no device" text is added only to a list that is
    // otherwise empty. The count is tested first, as an empty list has no item data to compare.
    return SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_GETCOUNT) > 0 &&
           SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_GETITEMDATA, 0) != NO_DEVICE_ITEM;
}

void CSelectCorvanePage::UpdateControls()
{
    m_nRadio = m_bDemo ? 0 : 1;
    const BOOL bDevice = ListHoldsDevice();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SELECT_SERIAL_LABEL), !m_bDemo);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SELECT_SCAN), !m_bDemo);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SELECT_SERIAL_LIST), !m_bDemo && bDevice);
    if (HWND sheet = ::GetParent(m_hWnd))
        ::EnableWindow(::GetDlgItem(sheet, IDOK), m_bDemo || bDevice);

    // These describe the amplifier now open, not the pending choice in m_bDemo, so the connection
    // text stays the same while the user switches between the radio buttons.
    BOOL bDemoOpen = FALSE, bOpen = FALSE, bPresent = FALSE;
    BOOL bOk = m_pController->IsDemo(&bDemoOpen);
    bOk = m_pController->IsDeviceOpen(&bOpen) && bOk;
    if (bOpen)
        bOk = m_pController->IsAnyHeadstagePresent(&bPresent, FALSE) && bOk;
    CString connection;
    if (bOpen && bPresent && !bDemoOpen) {
        char serial[SERIAL_NUMBER_SIZE] = "";
        bOk = m_pController->GetSerialNumber(serial, sizeof serial) && bOk;
        connection.Format(LoadText(IDS_SELECT_CONNECTED), serial);
    }
    SetDlgItemText(IDC_SELECT_CONNECTION, connection);

    UpdateData(FALSE);
    SetModified();
    if (!bOk)
        m_pController->ShowError();
}

void CSelectCorvanePage::OnDemoMode()
{
    m_bDemo = TRUE;
    UpdateControls();
}

void CSelectCorvanePage::OnHardware()
{
    m_bDemo = FALSE;
    UpdateControls();
}

void CSelectCorvanePage::OnSerialChanged()
{
    SetDlgItemText(IDC_SELECT_SCAN_RESULT, "");
    UpdateControls();
}

void CSelectCorvanePage::OnScan()
{
    if (m_bDemo)
        return;
    CWaitCursor wait;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SELECT_SERIAL_LIST), FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SELECT_SCAN), FALSE);
    SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_RESETCONTENT);

    // The list was emptied above, so the count returned matches the entries in it.
    const int nCount = ScanSerials();
    CString result;
    if (nCount > 0)
        result.Format(LoadText(nCount < 2 ? IDS_SELECT_FOUND_CORVANE : IDS_SELECT_FOUND_CORVANES),
                      nCount);
    SetDlgItemText(IDC_SELECT_SCAN_RESULT, result);
    // The placeholder's item data makes ListHoldsDevice fail, which keeps the list and OK disabled
    // in hardware mode and stops GetChoice from returning the text as a serial number.
    if (nCount == 0)
        AddSerial(LoadText(IDS_SELECT_NO_DEVICE), NO_DEVICE_ITEM);

    SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_SETCURSEL, 0);
    // Enables the Scan button again, which has to happen before the focus can return to it.
    UpdateControls();
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_SELECT_SCAN));
    // The scan controller's errors are not shown: an empty list says it all.
    m_scanController.SetLastError(0);
}

int CSelectCorvanePage::ScanSerials()
{
    // A serial number comes from the device and becomes a profile section and the driver's
    // mutex name: one that cannot be either is not offered.
    int nCount = 0;
    char serial[SERIAL_NUMBER_SIZE] = "";
    for (BOOL bFound = m_scanController.FindFirstDevice(serial, sizeof serial); bFound;
         bFound = m_scanController.FindNextDevice(serial, sizeof serial)) {
        if (serial[0] == '\0' || !IsUsableSerialNumber(serial)) {
            TSU_Trace("Scan: left out an amplifier whose serial number \"%.40s\" is not usable\n",
                      serial);
            continue;
        }
        // The count moves on only for serials that are listed: with three amplifiers found and the
        // second left out, the items carry 0 and 1 and the result is 2.
        AddSerial(serial, nCount++);
    }
    return nCount;
}

BOOL CSelectCorvanePage::GetChoice(char* pszChoice, int nSize) const
{
    if (m_bDemo) {
        TSU_StrCopy(pszChoice, kDemoSerial, nSize);
        return TRUE;
    }
    LRESULT selected = SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_GETCURSEL);
    if (selected < 0 || !ListHoldsDevice())
        return FALSE;
    LRESULT length = SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_GETLBTEXTLEN, selected);
    // CB_GETLBTEXT takes no buffer size, so the length is checked beforehand. It excludes the
    // terminator: a buffer of 16 takes at most 15 characters.
    if (length < 0 || length >= nSize)
        return FALSE;
    SendDlgItemMessage(IDC_SELECT_SERIAL_LIST, CB_GETLBTEXT, selected, (LPARAM)pszChoice);
    return TRUE;
}

void CSelectCorvanePage::OnOK()
{
    UpdateData(TRUE);
    BOOL bOpen = FALSE, bDemoOpen = FALSE;
    BOOL bOk = m_pController->IsDeviceOpen(&bOpen);
    bOk = m_pController->IsDemo(&bDemoOpen) && bOk;

    // The window layout is saved while the current amplifier is still open, before anything is
    // switched.
    if (bOpen && m_pApp->IsMainWindowRunning()) {
        if (CCorvaneDlg* pMain = dynamic_cast<CCorvaneDlg*>(AfxGetMainWnd()))
            pMain->SaveLayout();
    }

    char choice[SERIAL_NUMBER_SIZE] = "";
    // Without a usable choice the method ends here, and the open amplifier and the application's
    // settings stay as they are.
    if (!GetChoice(choice, sizeof choice)) {
        if (!bOk)
            m_pController->ShowError();
        return;
    }

    BOOL bPresent = FALSE;
    bOk = m_pController->IsAnyHeadstagePresent(&bPresent, FALSE) && bOk;
    // Healthy means that a headstage is present, each query so far succeeded and the controller
    // holds no error. Choosing the same serial number again when this is not so goes on to
    // OpenAmplifier instead of returning early.
    const BOOL bHealthy = bPresent && bOk && m_pController->GetLastError() == 0;
    if (bHealthy && strncmp(choice, m_szCurrentSerial, SERIAL_NUMBER_SIZE) == 0)
        return;   // the open amplifier stays open, untouched

    // Saving comes before closing and uses the old serial number, so the settings are not filed
    // under the new choice.
    if (bOpen && bHealthy) {
        // What shut-down saves: the amplifier's properties and its Dialbank assignments.
        m_pApp->SaveConfiguration(m_szCurrentSerial, FALSE);
        bOk = m_pController->CloseDevice() && bOk;
    }
    // Shown before the open: the open's own error is left for the caller to examine.
    if (!bOk)
        m_pController->ShowError();
    CWaitCursor wait;
    // OpenAmplifier takes no arguments, so the mode and serial number must be in the application
    // before it is called.
    m_pApp->SetDemo(m_bDemo);
    m_pApp->SetSerialNumber(choice);
    m_pApp->OpenAmplifier();
}
