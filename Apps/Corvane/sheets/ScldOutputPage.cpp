/*
 * Keeps the controls of one scaled output in step with the amplifier. Everything shown is read for
 * the pair m_nOutput and m_nMode: the mode comes from the application when the dialog is
 * initialised and from hints afterwards, and SetMode passes it to the gliders. UpdateFilterLabel
 * covers the filter label and offset switch, which are not gliders, and copies them to the dialog.
 * OnUpdate refreshes just the controls that a given hint can affect.
 */
#include "sheets/ScldOutputPage.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "controls/WaitCursor.h"
#include "sheets/ScldOutputPageIds.h"

namespace {

// The lowpass filter types.
const UINT kBessel = 0;
const UINT kButterworth = 1;

// Dialbank button functions and the controls they press.
const CAmplifierPage::Target<int> kButtons[] = {
    {132, IDC_SO_ZERO},
    {133, IDC_SO_OFFSET_CHECK},
};

}  // namespace

BEGIN_MESSAGE_MAP(CScldOutputPage, CAmplifierPage)
    ON_BN_CLICKED(IDC_SO_ZERO, OnZero)
    ON_BN_CLICKED(IDC_SO_OFFSET_CHECK, OnOffsetCheck)
END_MESSAGE_MAP()

CScldOutputPage::CScldOutputPage(CCorvaneApp* pApp, UINT uCaptionId, int nOutput, int nMode)
    : CAmplifierPage(pApp, IDD_SCLD_OUTPUT_PAGE, uCaptionId), m_nOutput(nOutput), m_nMode(nMode),
      m_signalGlider(m_pController, nOutput, nMode),
      m_gainGlider(m_pController, nOutput, nMode),
      m_lowpassGlider(m_pController, nOutput, nMode),
      m_highpassGlider(m_pController, nOutput, nMode),
      m_offsetGlider(m_pController, nOutput, nMode)
{
}

void CScldOutputPage::DoDataExchange(CDataExchange* dx)
{
    CAmplifierPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SO_SIGNAL, m_signalGlider);
    DDX_Control(dx, IDC_SO_GAIN, m_gainGlider);
    DDX_Control(dx, IDC_SO_LOWPASS, m_lowpassGlider);
    DDX_Control(dx, IDC_SO_HIGHPASS, m_highpassGlider);
    DDX_Control(dx, IDC_SO_OFFSET, m_offsetGlider);
    DDX_Control(dx, IDC_SO_OFFSET_CHECK, m_offsetCheck);
    DDX_Check(dx, IDC_SO_OFFSET_CHECK, m_nOffsetOn);
    DDX_Text(dx, IDC_SO_LOWPASS_LABEL, m_filterLabel);
}

int CScldOutputPage::GetDialbankPage() const
{
    // With no active mode (-1) the answer is 1, as for a mode that is not current clamp. The sign
    // test comes first so that a negative mode is never cast to a huge unsigned one.
    int mode = m_pApp->GetActiveMode();
    return mode >= 0 && CQM417Controller::IsCurrentClampMode(static_cast<UINT>(mode)) ? 0 : 1;
}

/* ---- Initialisation, activation and refresh --------------------------------------------------- */

BOOL CScldOutputPage::OnInitDialog()
{
    CAmplifierPage::OnInitDialog();
    EnableToolTips(TRUE);
    CQMGlider* gliders[] = {&m_gainGlider, &m_lowpassGlider, &m_highpassGlider, &m_offsetGlider,
                            &m_signalGlider};
    // The base call has attached the gliders to their windows through DoDataExchange; their ranges
    // are set before RefreshAll loads any values.
    for (CQMGlider* glider : gliders)
        glider->SetupRange();
    m_offsetCheck.SetPartner(m_offsetGlider.m_hWnd);
    // Without an active mode the page keeps the mode given to its constructor, and the values wait
    // for OnSetActive.
    if (m_pApp->GetActiveMode() != -1) {
        m_nMode = m_pApp->GetActiveMode();
        RefreshAll();
    }
    return TRUE;
}

BOOL CScldOutputPage::OnSetActive()
{
    if (!CAmplifierPage::OnSetActive())
        return FALSE;
    RefreshAll();
    // Remembered in the application so that a rebuilt sheet opens on this output again.
    m_pApp->SetActiveScaledOutputChannel(m_nOutput);
    return TRUE;
}

void CScldOutputPage::RefreshAll()
{
    CQMGlider* gliders[] = {&m_signalGlider, &m_gainGlider, &m_lowpassGlider, &m_highpassGlider,
                            &m_offsetGlider};
    for (CQMGlider* glider : gliders)
        glider->SetMode(m_nMode);
    UpdateFilterLabel();
}

void CScldOutputPage::UpdateFilterLabel()
{
    const UINT output = static_cast<UINT>(m_nOutput);
    const UINT mode = static_cast<UINT>(m_nMode);
    UINT type = 0;
    BOOL ok = m_pController->GetScaledOutputLPFType(&type, output, mode);
    if (type == kBessel)
        m_filterLabel.LoadString(IDS_LOWPASS_BESSEL);
    else if (type == kButterworth)
        m_filterLabel.LoadString(IDS_LOWPASS_BUTTERWORTH);
    else
        return;
    BOOL on = FALSE;
    // The query stands before "&& ok" so that it runs even when the filter type could not be read;
    // both results then end in a single report.
    ok = m_pController->GetScaledOutputZeroEnable(&on, output, mode) && ok;
    m_nOffsetOn = on ? BST_CHECKED : BST_UNCHECKED;
    Report(ok);
    UpdateData(FALSE);
}

void CScldOutputPage::RebuildSignalList()
{
    if (!m_signalGlider.BuildSignalList(NULL))
        m_pController->ShowError();
}

/* ---- Hints ------------------------------------------------------------------------------------ */

void CScldOutputPage::OnUpdate(int nHint, int nChannel, int nMode)
{
    (void)nChannel;  // both outputs follow every hint
    // A property page gets its window when it is first shown. A hint that comes earlier can be
    // dropped, mode included, because OnInitDialog takes the active mode and OnSetActive re-reads
    // the values.
    if (!::IsWindow(m_hWnd))
        return;
    // Modes 0 to 5 are taken over. Another value, such as -1, leaves the page in its mode, but the
    // hint is still handled.
    if (nMode >= 0 && nMode <= 5)
        m_nMode = nMode;
    switch (nHint) {
    case HINT_MODE:
        // The list is rebuilt first, so that the signal glider's refresh works on the new one.
        RebuildSignalList();
        RefreshAll();
        break;
    case HINT_SCALED_OUTPUT_SIGNAL:
        m_gainGlider.SetMode(m_nMode);
        m_lowpassGlider.SetMode(m_nMode);
        m_highpassGlider.SetMode(m_nMode);
        m_offsetGlider.SetMode(m_nMode);
        UpdateFilterLabel();
        break;
    case HINT_LPF_TYPE:
        UpdateFilterLabel();
        m_lowpassGlider.SetMode(m_nMode);
        m_signalGlider.SetMode(m_nMode);
        m_offsetGlider.SetupRange();
        break;
    case HINT_GAIN:
        // The signal's text shows the gain; the offset's range follows it.
        m_signalGlider.SetMode(m_nMode);
        m_offsetGlider.SetupRange();
        break;
    case HINT_ADVANCED_SIGNALS:
        RebuildSignalList();
        m_signalGlider.SetMode(m_nMode);
        UpdateFilterLabel();
        break;
    case HINT_HEADSTAGE_TYPE: {
        // The output number doubles as the headstage channel here. A failed query or an absent
        // headstage leaves the controls as they were.
        BOOL present = FALSE;
        if (Report(m_pController->IsHeadstagePresent(&present, static_cast<UINT>(m_nOutput), FALSE)) && present) {
            m_signalGlider.SetMode(m_nMode);
            UpdateFilterLabel();
        }
        break;
    }
    default:
        break;
    }
}

/* ---- Commands --------------------------------------------------------------------------------- */

void CScldOutputPage::OnZero()
{
    CWaitCursor wait;
    // The zeroing runs while the arguments are evaluated, and RunAutomatic gets its result. Only
    // on success are the offset value and its switch read back from the amplifier.
    if (RunAutomatic(m_pController->AutoScaledOutputZero(m_nOutput, m_nMode), IDS_OUTPUT_ZERO_FAILED)) {
        m_offsetGlider.SetMode(m_nMode);
        UpdateFilterLabel();
    }
}

void CScldOutputPage::OnOffsetCheck()
{
    // Read from the control itself, because a click alone does not update m_nOffsetOn.
    BOOL on = IsDlgButtonChecked(IDC_SO_OFFSET_CHECK) == BST_CHECKED;
    Report(m_pController->SetScaledOutputZeroEnable(on, m_nOutput, m_nMode));
}

/* ---- Dialbank and tips ------------------------------------------------------------------------ */

CGlider* CScldOutputPage::GetKnobGlider(int nVariable)
{
    // Built on each call because it holds the addresses of this page's own gliders, while kButtons
    // holds plain control ids and can be shared by all pages.
    const Target<CGlider*> knobs[] = {
        {217, &m_signalGlider},   {218, &m_gainGlider},   {219, &m_lowpassGlider},
        {220, &m_highpassGlider}, {221, &m_offsetGlider},
    };
    return LookUp(knobs, nVariable, static_cast<CGlider*>(NULL));
}

int CScldOutputPage::GetButtonControl(int nFunction) const
{
    return LookUp(kButtons, nFunction, 0);
}

BOOL CScldOutputPage::GetToolTipIds(int nControl, UINT* puTip, UINT* puShortcut)
{
    // Only the zero button has a tip; for another control the output arguments are left unset.
    if (nControl != IDC_SO_ZERO)
        return FALSE;
    *puTip = IDS_TIP_OUTPUT_ZERO;
    *puShortcut = IDS_KEY_OUTPUT_ZERO;
    return TRUE;
}
