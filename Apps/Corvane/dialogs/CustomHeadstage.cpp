/*
 * Edits a resistor and capacitor pair held in the caller's record. OnInitDialog converts ohms and
 * farads to megohms and picofarads and formats them as text, the data exchange moves that text to
 * and from the fields, and OnOK parses, checks and converts it back. The record is reached through
 * a stored pointer, so it must outlive the dialog.
 */
#include "dialogs/CustomHeadstage.h"

#include <stdlib.h>

#include "resource.h"

BEGIN_MESSAGE_MAP(CCustomHeadstage, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

const COLORREF kMessageColour = RGB(0, 0, 255);

// The letter M and the ohm sign, in the dialog's size.
NumberFormat MegohmFormat()
{
    NumberFormat format = {};
    format.lfNumber = NumberFont("MS Sans Serif", 80, FW_NORMAL);
    format.lfUnits = NumberFont("Symbol", 80, FW_NORMAL);
    format.lfUnits.lfCharSet = SYMBOL_CHARSET;  // its "W" is the omega
    format.nUnits = UNITS_OHM;
    format.bFixedPrefix = TRUE;
    format.fixedPrefix = SI_MEGA;
    return format;
}

// Two decimals are all that survive: 1.2345 megohms shows as 1.23, and OK then stores 1.23 even if
// nothing was typed.
CString FormatValue(double dValue)
{
    CString text;
    text.Format("%.2f", dValue);
    return text;
}

}  // namespace

CCustomHeadstage::CCustomHeadstage(CustomHeadstageValues* pValues, CWnd* pParent)
    : CDialog(IDD_CUSTOM_HEADSTAGE, pParent), m_pValues(pValues)
{
}

void CCustomHeadstage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HEADSTAGE_MESSAGE, m_message);
    DDX_Text(pDX, IDC_HEADSTAGE_RO, m_roText);
    DDX_Text(pDX, IDC_HEADSTAGE_CI, m_ciText);
    DDX_Control(pDX, IDC_HEADSTAGE_RO_UNITS, m_roUnits);
    DDX_Control(pDX, IDC_HEADSTAGE_TABLE_RO_UNITS, m_tableRoUnits);
}

BOOL CCustomHeadstage::OnInitDialog()
{
    const int channel = m_pValues->nChannel + 1;
    CString caption, format;
    caption.Format("Channel %d Custom Headstage", channel);
    format.LoadString(IDS_CUSTOM_HEADSTAGE_MESSAGE);
    m_message.Format(format, channel);
    // The texts must be ready before the base call, which copies them into the controls. The unit
    // windows are attached by that same exchange, so their formats can only be set after it.
    m_roText = FormatValue(m_pValues->dRo / 1e6);
    m_ciText = FormatValue(m_pValues->dCi / 1e-12);
    CDialog::OnInitDialog();
    SetWindowText(caption);
    m_roUnits.SetFormat(MegohmFormat());
    m_tableRoUnits.SetFormat(MegohmFormat());
    return TRUE;
}

HBRUSH CCustomHeadstage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd != NULL && pWnd->GetDlgCtrlID() == IDC_HEADSTAGE_MESSAGE) {
        pDC->SetTextColor(kMessageColour);
        pDC->SetBkMode(TRANSPARENT);
    }
    return brush;
}

void CCustomHeadstage::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // As atof reads them: text that does not begin with a number is 0.
    const double ro = atof(m_roText);
    // Text without a number is refused for Ro, as 0 is below 0.01, but accepted for Ci, whose
    // lowest value is 0.
    const double ci = atof(m_ciText);
    CString text, format;
    // One message at a time: Ci is checked only once Ro has passed. An empty text afterwards means
    // both are in range.
    if (ro > kMaxRoMOhms || ro < kMinRoMOhms) {
        format.LoadString(IDS_RO_OUT_OF_RANGE);
        text.Format(format, kMaxRoMOhms, kMinRoMOhms);
    } else if (ci > kMaxCiPF || ci < kMinCiPF) {
        format.LoadString(IDS_CI_OUT_OF_RANGE);
        text.Format(format, kMaxCiPF, kMinCiPF);
    }
    if (!text.IsEmpty()) {
        MessageBox(text, AfxGetAppName(), MB_OK | MB_ICONWARNING);
        return;
    }
    // The only place that changes the record, reached after both checks.
    m_pValues->dRo = ro * 1e6;
    m_pValues->dCi = ci * 1e-12;
    EndDialog(IDOK);
}
