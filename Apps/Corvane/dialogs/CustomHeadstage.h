#pragma once
// Asks for the resistor (Ro) and capacitor (Ci) of a headstage adapter cable. OK checks the
// ranges and writes the values back; any other way out leaves the record as it was.
#include <windows.h>

#include "controls/NumberWnd.h"
#include "Framework.h"

struct CustomHeadstageValues
{
    int nChannel;  // 0 or 1
    double dRo;    // ohms
    double dCi;    // farads
};

class CCustomHeadstage : public CDialog
{
public:
    CCustomHeadstage(CustomHeadstageValues* pValues, CWnd* pParent = NULL);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The ranges OK accepts, in the units typed.
    static constexpr double kMinRoMOhms = 0.01;
    static constexpr double kMaxRoMOhms = 100000.0;
    static constexpr double kMinCiPF = 0.0;
    static constexpr double kMaxCiPF = 1000.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CustomHeadstageValues* m_pValues;
    CString m_message;
    CString m_roText;
    CString m_ciText;
    CMOhmsWnd m_roUnits;       // after the Ro field
    CMOhmsWnd m_tableRoUnits;  // in the table's Ro heading
};
