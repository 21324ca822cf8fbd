#pragma once
// The amplifier page of the "Select Device" sheet: the demo or an amplifier by serial number,
// found by a scan on a driver handle of the page's own. Its OK saves and closes the open
// amplifier and has the application open the chosen one.
#include <windows.h>

#include "app/QMCmdLineInfo.h"
#include "controller/QM417Controller.h"
#include "Framework.h"

class CCorvaneApp;
class CSelectDeviceSheet;

class CSelectCorvanePage : public CPropertyPage
{
public:
    // Item data of the list's placeholder entry.
    enum { NO_DEVICE_ITEM = 13561 };

    CSelectCorvanePage(CCorvaneApp* pApp, CSelectDeviceSheet* pSheet);

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDemoMode();
    afx_msg void OnHardware();
    afx_msg void OnSerialChanged();
    afx_msg void OnScan();
    DECLARE_MESSAGE_MAP()

private:
    // Radios, enabling, OK and the connection text, from the demo choice and the list.
    void UpdateControls();
    BOOL ListHoldsDevice() const;
    // The serial numbers the scan controller finds; those unusable as a serial are left out.
    int ScanSerials();
    void AddSerial(const char* pszSerial, int nItemData);
    // "Demo", or the selected serial; FALSE when the list offers no amplifier.
    BOOL GetChoice(char* pszChoice, int nSize) const;

    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;
    CSelectDeviceSheet* m_pSheet;
    CQM417Controller m_scanController;
    BOOL m_bDemo = FALSE;
    char m_szCurrentSerial[SERIAL_NUMBER_SIZE] = "";
    int m_nRadio = -1;   // 0 Demo Mode, 1 Corvane Hardware
};
