/*
 * Ties the controls of a voltage-clamp page to the controller. OnInitDialog sets the gliders'
 * ranges and notes which headstages are present; OnSetActive and OnUpdate then re-read values, and
 * UpdateControls sets checks and enabling from the property rules. Most settings go to the page's
 * own channel and mode, but pipette offset and capacitance neutralisation go through
 * kSharedChannel and kSharedMode. When the loop gain is re-read, the value shown before is kept
 * for ReportOscillation.
 */
#include "sheets/VClampPage.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "resource.h"

namespace {

// Filled by position: the order must match the fields of CModePage::SharedControls.
const CModePage::SharedControls kShared = {
    IDC_VC_HOLDING_CHECK, IDC_VC_HOLDING,    IDC_VC_SEAL_TEST_CHECK, IDC_VC_SEAL_TEST,
    IDC_VC_FREQUENCY,     IDC_VC_RATE_LABEL, IDC_VC_RATE,            IDC_VC_PULSE,
    IDC_VC_PULSE_DURATION, IDC_VC_OSC_CHECK, IDC_VC_OSC_MINIMUM,     IDC_VC_OSC_HALVE,
};

// Function numbers and the controls they stand for, searched by GetButtonControl.
const CModePage::Target<int> kButtons[] = {
    {112, IDC_VC_HOLDING_CHECK}, {114, IDC_VC_SEAL_TEST_CHECK}, {117, IDC_VC_CAPNEUT_CHECK},
    {118, IDC_VC_DC_RESTORE},    {120, IDC_VC_OSC_CHECK},       {121, IDC_VC_OSC_MINIMUM},
    {122, IDC_VC_OSC_HALVE},     {128, IDC_VC_PULSE},
};

// The voltage-clamp modes share channel 1's current-clamp pipette offset and neutralisation.
const UINT kSharedChannel = 0;
const UINT kSharedMode = TSC_MODE_ICLAMP;

}  // namespace

BEGIN_MESSAGE_MAP(CVClampPage, CModePage)
    ON_BN_CLICKED(IDC_VC_CAPNEUT_CHECK, OnCapNeut)
    ON_BN_CLICKED(IDC_VC_DC_RESTORE, OnDCRestore)
END_MESSAGE_MAP()

CVClampPage::CVClampPage(CCorvaneApp* pApp, CModeSheet* pSheet, UINT uCaptionId, int nChannel, int nMode)
    : CModePage(pApp, pSheet, IDD_VCLAMP_PAGE, uCaptionId, nChannel, nMode, kShared),
      m_holdingGlider(m_pController, nChannel, nMode),
      m_sealTestGlider(m_pController, nChannel, nMode),
      m_pipetteGlider(m_pController, kSharedChannel, kSharedMode),
      m_capNeutGlider(m_pController, kSharedChannel, kSharedMode),
      m_gainGlider(m_pController, nChannel, nMode),
      m_lagGlider(m_pController, nChannel, nMode),
      m_pulseAmplitudeGlider(m_pController, nChannel, nMode)
{
}

void CVClampPage::DoDataExchange(CDataExchange* dx)
{
    CModePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_VC_HOLDING, m_holdingGlider);
    DDX_Control(dx, IDC_VC_SEAL_TEST, m_sealTestGlider);
    DDX_Control(dx, IDC_VC_PIPETTE_OFFSET, m_pipetteGlider);
    DDX_Control(dx, IDC_VC_CAPNEUT_CHECK, m_capNeutCheck);
    DDX_Control(dx, IDC_VC_CAPNEUT, m_capNeutGlider);
    DDX_Control(dx, IDC_VC_GAIN, m_gainGlider);
    DDX_Control(dx, IDC_VC_LAG, m_lagGlider);
    DDX_Control(dx, IDC_VC_PULSE_AMPLITUDE, m_pulseAmplitudeGlider);
}

BOOL CVClampPage::OnInitDialog()
{
    // The gliders need their windows before the ranges and partners are set below; DoDataExchange
    // attaches them.
    CModePage::OnInitDialog();
    CQMGlider* gliders[] = {&m_holdingGlider, &m_sealTestGlider, &m_gainGlider, &m_lagGlider,
                            &m_pulseAmplitudeGlider};
    for (CQMGlider* glider : gliders)
        glider->SetupRange();
    m_holdingCheck.SetPartner(m_holdingGlider.m_hWnd);
    m_testCheck.SetPartner(m_sealTestGlider.m_hWnd);
    m_capNeutCheck.SetPartner(m_capNeutGlider.m_hWnd);
    OpenAlarmClip();
    // If the first query fails the second is skipped and m_bPresent[1] stays FALSE. The answers
    // are kept for the page's life; OnSetActive and UpdateControls do not ask again.
    BOOL ok = m_pController->IsHeadstagePresent(&m_bPresent[0], 0, FALSE) &&
              m_pController->IsHeadstagePresent(&m_bPresent[1], 1, FALSE);
    // Without channel 1's headstage these two stay without a range and show "NA".
    if (m_bPresent[0]) {
        m_capNeutGlider.SetupRange();
        m_pipetteGlider.SetupRange();
        m_capNeutGlider.SetSensitivity(0);
    }
    Report(ok);
    UpdateControls();
    return TRUE;
}

BOOL CVClampPage::OnSetActive()
{
    if (!CModePage::OnSetActive())
        return FALSE;
    CQMGlider* gliders[] = {&m_holdingGlider, &m_sealTestGlider, &m_gainGlider, &m_lagGlider,
                            &m_pulseAmplitudeGlider};
    for (CQMGlider* glider : gliders)
        glider->Refresh();
    // Without channel 1's headstage these two were given no range, so there is nothing to refresh.
    if (m_bPresent[0]) {
        m_pipetteGlider.Refresh();
        m_capNeutGlider.Refresh();
    }
    // When LockForAutoSwitching returns TRUE the enabling is left alone, since UpdateControls
    // would set it anew from the rules.
    if (!LockForAutoSwitching())
        UpdateControls();
    return TRUE;
}

void CVClampPage::UpdateControls()
{
    // A property page gets its window when first shown, but updates can arrive before that.
    if (!::IsWindow(m_hWnd))
        return;
    CModePage::UpdateControls();
    // Both start zeroed: if the first query fails, the second is skipped and the controls that
    // depend on shared are disabled.
    TSC_PropertyRules rules = {}, shared = {};
    BOOL ok = m_pController->GetPropertyRules(&rules, m_nChannel, m_nMode) &&
              m_pController->GetPropertyRules(&shared, kSharedChannel, kSharedMode);
    // From here ok chains the calls: after a failure the later reads are skipped, and Report gets
    // the outcome at the end.
    if (ok && m_bPresent[0] && shared.bCapNeutEnable) {
        BOOL on = FALSE;
        ok = m_pController->GetCapNeutEnable(&on, kSharedChannel, kSharedMode);
        ReadCheck(IDC_VC_CAPNEUT_CHECK, on);
    }
    if (ok && rules.bLoopDCRestore) {
        BOOL on = FALSE;
        ok = m_pController->GetDCRestoreEnable(&on, m_nChannel, m_nMode);
        ReadCheck(IDC_VC_DC_RESTORE, on);
    }
    // Two-electrode clamp needs both headstages.
    if (m_nMode == TSC_MODE_TEVC && !(m_bPresent[0] && m_bPresent[1])) {
        // Disables the page's child windows directly and returns, because the enabling below
        // follows the rules alone and could turn some of them on again.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            ::EnableWindow(child, FALSE);
        Report(ok);
        return;
    }
    // Pipette offset and neutralisation follow the shared rules, the others those of the page's
    // own mode.
    EnableGlider(m_holdingGlider, rules.bHoldingLevel);
    EnableGlider(m_pipetteGlider, shared.bPipetteLevel);
    EnableGlider(m_gainGlider, rules.bLoopGain);
    EnableGlider(m_lagGlider, rules.bLoopLag);
    EnableControl(IDC_VC_DC_RESTORE, rules.bLoopDCRestore);
    EnableGlider(m_sealTestGlider, rules.bTestSignalAmplitude);
    EnableControl(IDC_VC_CAPNEUT_CHECK, shared.bCapNeutEnable);
    EnableGlider(m_capNeutGlider, shared.bCapNeutLevel);
    EnableGlider(m_pulseAmplitudeGlider, rules.bPulseAmplitude);
    Report(ok);
}

void CVClampPage::OnUpdate(int nHint, int nChannel, int nMode)
{
    CModePage::OnUpdate(nHint, nChannel, nMode);
    if (!::IsWindow(m_hWnd) || !IsHintForPage(nChannel, nMode))
        return;
    switch (nHint) {
    case HINT_CAPNEUT_LEVEL:
    case HINT_CAPNEUT_LEVEL_REREAD:
        m_capNeutGlider.Refresh();
        break;
    case HINT_CAPNEUT_ENABLE:
    case HINT_CAPNEUT_KILLED:
        // UpdateControls reads the enable state back, so the check box also follows a change made
        // elsewhere.
        UpdateControls();
        break;
    case HINT_LOOP_GAIN_REREAD:
        // The displayed gain must be saved before Refresh overwrites it. If 2000 was shown and the
        // gain is now 1000, m_dGainBefore holds 2000 and the glider 1000 by the time the alarm is
        // raised.
        m_dGainBefore = m_gainGlider.GetDisplayValue();
        m_gainGlider.Refresh();
        RaiseOscillationAlarm();
        break;
    default:
        break;
    }
}

void CVClampPage::OnCapNeut()
{
    // This changes channel 1's current-clamp setting too, even when clicked on channel 2's page.
    Report(m_pController->SetCapNeutEnable(IsChecked(IDC_VC_CAPNEUT_CHECK), kSharedChannel, kSharedMode));
}

void CVClampPage::OnDCRestore()
{
    Report(m_pController->SetDCRestoreEnable(IsChecked(IDC_VC_DC_RESTORE), m_nChannel, m_nMode));
}

CGlider* CVClampPage::GetKnobGlider(int nVariable)
{
    // Built on each call because it holds addresses of this page's members. Number 211 gives the
    // gain glider; a number not listed gives NULL.
    const Target<CGlider*> knobs[] = {
        {201, &m_holdingGlider}, {204, &m_sealTestGlider},      {205, &m_frequencyGlider},
        {206, &m_pipetteGlider}, {207, &m_capNeutGlider},       {208, &m_rateGlider},
        {211, &m_gainGlider},    {212, &m_lagGlider},           {214, &m_pulseAmplitudeGlider},
        {215, &m_pulseDurationGlider},
    };
    return LookUp(knobs, nVariable, static_cast<CGlider*>(NULL));
}

int CVClampPage::GetButtonControl(int nFunction) const
{
    return LookUp(kButtons, nFunction, 0);
}

BOOL CVClampPage::GetToolTipIds(int nControl, UINT* puTip, UINT* puShortcut)
{
    // For other controls the result is FALSE and the two outputs are left untouched.
    if (nControl != IDC_VC_PULSE)
        return FALSE;
    *puTip = IDS_TIP_PULSE;
    *puShortcut = IDS_KEY_PULSE;
    return TRUE;
}

BOOL CVClampPage::ReportOscillation()
{
    UINT method = 0;
    if (!ReadMethodToReport(&method))
        return FALSE;
    CString format, text;
    // Method 0 has a text for each mode, method 1 just for dSEVC and TEVC; anything else returns
    // FALSE and shows nothing. Channels count from 0 here and from 1 in the text.
    if (method == 0) {
        format.LoadString(IDS_OSC_VC_MINIMUM);
        text.Format(format, m_nChannel + 1);
    } else if (method == 1 && (m_nMode == TSC_MODE_DSEVC || m_nMode == TSC_MODE_TEVC)) {
        format.LoadString(m_nMode == TSC_MODE_DSEVC ? IDS_OSC_DSEVC_HALVED : IDS_OSC_TEVC_HALVED);
        // The format takes the channel, the gain before, the gain now and the gain before once
        // more, so both strings need their placeholders in that order.
        text.Format(format, m_nChannel + 1, m_dGainBefore, m_gainGlider.GetDisplayValue(), m_dGainBefore);
    } else {
        return FALSE;
    }
    ShowOscillationWarning(text);
    return TRUE;
}
