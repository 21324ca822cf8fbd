/*
 * Keeps the chosen port name in m_strSelected, apart from the combo box, whose entries carry
 * pointers to the names in m_portNames. OnInitDialog fills the list from the panel's present
 * state, OnScan refills it from the ports found, and SelectEntry copies the picked name out of the
 * list. UpdateStatus and OnOK work from that copy, so it has to be brought up to date after each
 * change of selection.
 */
#include "sheets/SelectDialbankPage.h"

#include <vector>

#include "app/CorvaneApp.h"
#include "controls/WaitCursor.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSelectDialbankPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_DIALBANK_PORT_LIST, OnPortChanged)
    ON_BN_CLICKED(IDC_DIALBANK_SCAN, OnScan)
END_MESSAGE_MAP()

CSelectDialbankPage::CSelectDialbankPage(CCorvaneApp* pApp)
    : CPropertyPage(IDD_SELECT_DIALBANK_PAGE), m_pApp(pApp), m_pDialbank(&pApp->GetDialbank()),
      m_strCurrentPort(CDialbankInterface::GetNoPortName()),
      m_strSelected(CDialbankInterface::GetNoPortName())
{
}

void CSelectDialbankPage::AddPortEntry(const char* pszPort)
{
    // The entry's item data is the address of this string. A std::list never moves its elements,
    // so earlier addresses stay good as names are added.
    m_portNames.push_back(*pszPort != '\0' ? pszPort : CDialbankInterface::GetNoPortName());
    const CString& name = m_portNames.back();
    LRESULT index = SendDlgItemMessage(IDC_DIALBANK_PORT_LIST, CB_ADDSTRING, 0,
                                       (LPARAM)name.GetString());
    if (index >= 0)
        SendDlgItemMessage(IDC_DIALBANK_PORT_LIST, CB_SETITEMDATA, (WPARAM)index, (LPARAM)&name);
}

void CSelectDialbankPage::ClearPorts()
{
    // The entries go before the strings their item data point to.
    SendDlgItemMessage(IDC_DIALBANK_PORT_LIST, CB_RESETCONTENT);
    m_portNames.clear();
}

void CSelectDialbankPage::UpdateStatus()
{
    CString status;
    if (m_strSelected != CDialbankInterface::GetNoPortName()) {
        CString format;
        format.LoadString(IDS_SELECT_DIALBANK_ACTIVE);
        status.Format(format, m_strSelected.GetString());
    } else {
        status.LoadString(IDS_SELECT_NO_DIALBANK);
    }
    SetDlgItemText(IDC_DIALBANK_STATUS, status);
    UpdateData(FALSE);
}

BOOL CSelectDialbankPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ClearPorts();
    // With an inactive panel m_strCurrentPort keeps the "(None)" from the constructor, and that is
    // the one entry listed.
    m_bWasActive = m_pDialbank->IsActive();
    if (m_bWasActive) {
        // One more than the name length, for the terminating zero.
        std::vector<char> port(CDialbankInterface::GetPortNameLength() + 1, '\0');
        m_pDialbank->GetPort(port.data(), (int)port.size());
        m_strCurrentPort = port.data();
        // "(None)" is added below in either case; this test keeps it from being listed twice.
        if (m_strCurrentPort != CDialbankInterface::GetNoPortName())
            AddPortEntry(m_strCurrentPort);
    }
    AddPortEntry("");

    m_strSelected = m_strCurrentPort;
    SendDlgItemMessage(IDC_DIALBANK_PORT_LIST, CB_SELECTSTRING, (WPARAM)-1,
                       (LPARAM)m_strSelected.GetString());
    SetDlgItemText(IDC_DIALBANK_SCAN_RESULT, "");
    UpdateStatus();
    return TRUE;
}

void CSelectDialbankPage::SelectEntry(int nIndex)
{
    // With no selection the index is -1 and the answer CB_ERR, so the previous choice stands.
    LRESULT data = SendDlgItemMessage(IDC_DIALBANK_PORT_LIST, CB_GETITEMDATA, nIndex);
    if (data != CB_ERR && data != 0)
        m_strSelected = *reinterpret_cast<const CString*>(data);
}

void CSelectDialbankPage::OnPortChanged()
{
    SelectEntry((int)SendDlgItemMessage(IDC_DIALBANK_PORT_LIST, CB_GETCURSEL));
    SetDlgItemText(IDC_DIALBANK_SCAN_RESULT, "");
    UpdateStatus();
}

void CSelectDialbankPage::OnScan()
{
    CWaitCursor wait;
    // m_strSelected is a copy and outlives the cleared list; it still names the earlier choice
    // when the panel is opened again below.
    ClearPorts();
    // The scan tries every port, the panel's own included: an open panel is closed for it.
    const BOOL bWasOpen = m_pDialbank->IsActive();
    int nError = 0;
    if (bWasOpen)
        m_pDialbank->Close(&nError);

    int nCount = 0;
    CString result;
    std::vector<char> port(CDialbankInterface::GetPortNameLength() + 1, '\0');
    for (m_pDialbank->ScanFirst(); m_pDialbank->ScanOk(); m_pDialbank->ScanNext()) {
        m_pDialbank->GetScanPort(port.data(), (int)port.size());
        AddPortEntry(port.data());
        ++nCount;
        CString format;
        // The text is made anew for each port, so the last one holds the total: three ports give
        // the singular text, then the plural with 2, then with 3. When none is found it stays
        // empty.
        format.LoadString(nCount == 1 ? IDS_SELECT_FOUND_DIALBANK : IDS_SELECT_FOUND_DIALBANKS);
        result.Format(format, nCount);
    }
    AddPortEntry("");
    SetDlgItemText(IDC_DIALBANK_SCAN_RESULT, result);

    if (bWasOpen)
        m_pDialbank->Open(&nError, m_strSelected);

    // Setting the selection by message sends no CBN_SELCHANGE, so OnPortChanged does not run and
    // the name and status are updated by hand. After a scan without a find, entry 0 is "(None)".
    SendDlgItemMessage(IDC_DIALBANK_PORT_LIST, CB_SETCURSEL, 0);
    SelectEntry(0);
    UpdateStatus();
}

void CSelectDialbankPage::OnOK()
{
    m_pApp->SetDialbankId(m_strSelected);
}
