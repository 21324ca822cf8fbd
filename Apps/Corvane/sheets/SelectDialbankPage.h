#pragma once
// The Dialbank page of the "Select Device" sheet: the port of the Dialbank panel, from a scan of
// the ports. Its OK only hands the chosen name to the application; "(None)" stands for no panel.
#include <windows.h>

#include <list>

#include "Framework.h"

class CCorvaneApp;
class CDialbankInterface;

class CSelectDialbankPage : public CPropertyPage
{
public:
    explicit CSelectDialbankPage(CCorvaneApp* pApp);

    void OnOK() override;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnPortChanged();
    afx_msg void OnScan();
    DECLARE_MESSAGE_MAP()

private:
    // An entry of the list; the empty name stands for "(None)".
    void AddPortEntry(const char* pszPort);
    void ClearPorts();
    // The status line follows the selection, not the panel.
    void UpdateStatus();
    void SelectEntry(int nIndex);

    CCorvaneApp* m_pApp;
    CDialbankInterface* m_pDialbank;
    BOOL m_bWasActive = FALSE;
    std::list<CString> m_portNames;   // one copy per entry; the entries' item data point here
    CString m_strCurrentPort;
    CString m_strSelected;
};
