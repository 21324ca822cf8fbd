/*
 * Runs the current-clamp page of one channel: gliders and check boxes for holding, pipette offset,
 * bridge, capacitance neutralization, slow current injection, pulse and buzz. Handlers write a
 * change to the controller, and UpdateControls reads the states back and enables each control by
 * the mode's property rules. Hints arrive through OnUpdate, which refreshes what they touch and
 * raises the alarm when an oscillation has changed the neutralization. CModePage does the work
 * common to the mode pages, on the control ids handed to it in kShared.
 */
#include "sheets/IClampPage.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "controls/WaitCursor.h"
#include "resource.h"

namespace {

// Filled by position, so the ids must keep the order of the fields in CModePage::SharedControls.
const CModePage::SharedControls kShared = {
    IDC_IC_HOLDING_CHECK, IDC_IC_HOLDING, IDC_IC_TUNING_CHECK, IDC_IC_TUNING,
    IDC_IC_FREQUENCY,     IDC_IC_RATE_LABEL, IDC_IC_RATE,     IDC_IC_PULSE,
    IDC_IC_PULSE_DURATION, IDC_IC_OSC_CHECK, IDC_IC_OSC_DISABLE, IDC_IC_OSC_REDUCE,
};

// Dialbank button functions and the controls they press.
const CModePage::Target<int> kButtons[] = {
    {112, IDC_IC_HOLDING_CHECK}, {113, IDC_IC_TUNING_CHECK}, {115, IDC_IC_ZERO},
    {116, IDC_IC_PIPETTE_LOCK},  {117, IDC_IC_CAPNEUT_CHECK}, {119, IDC_IC_TRACK_CHECK},
    {120, IDC_IC_OSC_CHECK},     {121, IDC_IC_OSC_DISABLE},  {122, IDC_IC_OSC_REDUCE},
    {123, IDC_IC_BRIDGE_CHECK},  {124, IDC_IC_AUTO_BRIDGE},  {125, IDC_IC_BRIDGE_LOCK},
    {126, IDC_IC_CLEAR_PLUS},    {127, IDC_IC_CLEAR_MINUS},  {128, IDC_IC_PULSE},
    {129, IDC_IC_BUZZ},
};

// Text ids of a button's tip and its shortcut. A tip of 0 means that the control has no entry.
struct TipIds
{
    UINT tip;
    UINT shortcut;
};

// The two lock buttons are absent because their text depends on the lock's state; GetToolTipIds
// handles them itself.
const CModePage::Target<TipIds> kTips[] = {
    {IDC_IC_ZERO, {IDS_TIP_ZERO, IDS_KEY_ZERO}},
    {IDC_IC_BUZZ, {IDS_TIP_BUZZ, IDS_KEY_BUZZ}},
    {IDC_IC_PULSE, {IDS_TIP_PULSE, IDS_KEY_PULSE}},
    {IDC_IC_AUTO_BRIDGE, {IDS_TIP_AUTO_BRIDGE, IDS_KEY_AUTO_BRIDGE}},
    {IDC_IC_CLEAR_PLUS, {IDS_TIP_CLEAR_PLUS, IDS_KEY_CLEAR_PLUS}},
    {IDC_IC_CLEAR_MINUS, {IDS_TIP_CLEAR_MINUS, IDS_KEY_CLEAR_MINUS}},
};

}  // namespace

// Clicks on the holding, tuning, pulse and oscillation controls are not listed, and so pass to the
// map of CModePage.
BEGIN_MESSAGE_MAP(CIClampPage, CModePage)
    ON_BN_CLICKED(IDC_IC_PIPETTE_LOCK, OnPipetteLock)
    ON_BN_CLICKED(IDC_IC_ZERO, OnZero)
    ON_BN_CLICKED(IDC_IC_TRACK_CHECK, OnTrack)
    ON_BN_CLICKED(IDC_IC_CAPNEUT_CHECK, OnCapNeut)
    ON_BN_CLICKED(IDC_IC_BUZZ, OnBuzz)
    ON_BN_CLICKED(IDC_IC_BRIDGE_CHECK, OnBridge)
    ON_BN_CLICKED(IDC_IC_BRIDGE_LOCK, OnBridgeLock)
    ON_BN_CLICKED(IDC_IC_AUTO_BRIDGE, OnAutoBridge)
END_MESSAGE_MAP()

CIClampPage::CIClampPage(CCorvaneApp* pApp, CModeSheet* pSheet, UINT uCaptionId, int nChannel, int nMode)
    : CModePage(pApp, pSheet, IDD_ICLAMP_PAGE, uCaptionId, nChannel, nMode, kShared),
      m_holdingGlider(m_pController, nChannel, nMode),
      m_tuningGlider(m_pController, nChannel, nMode),
      m_pipetteGlider(m_pController, nChannel, nMode),
      m_capNeutGlider(m_pController, nChannel, TSC_MODE_ICLAMP),
      m_trackLevelGlider(m_pController, nChannel, nMode),
      m_trackSpeedGlider(m_pController, nChannel, nMode),
      m_bridgeGlider(m_pController, nChannel, nMode),
      m_clearPlus(m_pController, 1, nChannel, nMode),
      m_clearMinus(m_pController, 2, nChannel, nMode),
      m_pulseAmplitudeGlider(m_pController, nChannel, nMode),
      m_buzzDurationGlider(m_pController, nChannel, nMode)
{
}

void CIClampPage::DoDataExchange(CDataExchange* dx)
{
    CModePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_IC_HOLDING, m_holdingGlider);
    DDX_Control(dx, IDC_IC_TUNING, m_tuningGlider);
    DDX_Control(dx, IDC_IC_PIPETTE_OFFSET, m_pipetteGlider);
    DDX_Control(dx, IDC_IC_CAPNEUT_CHECK, m_capNeutCheck);
    DDX_Control(dx, IDC_IC_CAPNEUT, m_capNeutGlider);
    DDX_Control(dx, IDC_IC_TRACK_CHECK, m_trackCheck);
    DDX_Control(dx, IDC_IC_TRACK_LEVEL, m_trackLevelGlider);
    DDX_Control(dx, IDC_IC_TRACK_SPEED, m_trackSpeedGlider);
    DDX_Control(dx, IDC_IC_BRIDGE_CHECK, m_bridgeCheck);
    DDX_Control(dx, IDC_IC_BRIDGE, m_bridgeGlider);
    DDX_Control(dx, IDC_IC_CLEAR_PLUS, m_clearPlus);
    DDX_Control(dx, IDC_IC_CLEAR_MINUS, m_clearMinus);
    DDX_Control(dx, IDC_IC_PULSE_AMPLITUDE, m_pulseAmplitudeGlider);
    DDX_Control(dx, IDC_IC_BUZZ_DURATION, m_buzzDurationGlider);
}

BOOL CIClampPage::OnInitDialog()
{
    // Must come first: the base call runs the data exchange that attaches the gliders to their
    // windows, and the ranges and partner handles below need those windows.
    CModePage::OnInitDialog();
    CQMGlider* gliders[] = {&m_holdingGlider,        &m_tuningGlider,       &m_pipetteGlider,
                            &m_capNeutGlider,        &m_pulseAmplitudeGlider, &m_buzzDurationGlider,
                            &m_trackLevelGlider,     &m_trackSpeedGlider,   &m_bridgeGlider};
    for (CQMGlider* glider : gliders)
        glider->SetupRange();
    m_holdingCheck.SetPartner(m_holdingGlider.m_hWnd);
    m_testCheck.SetPartner(m_tuningGlider.m_hWnd);
    m_capNeutCheck.SetPartner(m_capNeutGlider.m_hWnd);
    m_trackCheck.SetPartner(m_trackLevelGlider.m_hWnd);
    m_bridgeCheck.SetPartner(m_bridgeGlider.m_hWnd);
    OpenAlarmClip();
    // The page is built for a mode, but the controller may be in another one of the same family.
    // The variable goes in as the page's mode and comes back as the one to use; on failure the
    // page keeps its own. This has to precede UpdateControls, which asks for the rules of m_nMode.
    UINT mode = static_cast<UINT>(m_nMode);
    if (m_pController->GetModeInFamily(m_nChannel, &mode))
        m_nMode = static_cast<int>(mode);
    UpdateControls();
    return TRUE;
}

BOOL CIClampPage::OnSetActive()
{
    if (!CModePage::OnSetActive())
        return FALSE;
    // Channel 1's voltage-clamp page changes these two as well.
    if (m_nChannel == 0) {
        m_pipetteGlider.Refresh();
        m_capNeutGlider.Refresh();
    }
    // UpdateControls sets the enabled states by the rules, so it is left out when the page has
    // been locked for automatic switching.
    if (!LockForAutoSwitching())
        UpdateControls();
    return TRUE;
}

void CIClampPage::SetLockIcon(int nId, BOOL bLocked)
{
    // LoadIcon returns a shared icon, so neither this one nor the image it replaces is destroyed
    // here.
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bLocked ? IDI_LOCKED : IDI_UNLOCKED));
    SendDlgItemMessage(nId, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void CIClampPage::UpdateControls()
{
    if (!::IsWindow(m_hWnd))
        return;
    CModePage::UpdateControls();
    const UINT channel = static_cast<UINT>(m_nChannel);
    const UINT mode = static_cast<UINT>(m_nMode);
    // Zeroed, so that a rule the controller does not fill in counts as not allowed and its control
    // is disabled.
    TSC_PropertyRules rules = {};
    BOOL ok = m_pController->GetPropertyRules(&rules, channel, mode);

    // Slow current injection on channel 1 needs channel 2, which HVIC takes over.
    BOOL trackAllowed = TRUE;
    // Channel numbers start at 0: this is the page of channel 1, and GetMode(1) asks about channel
    // 2. On channel 2's page trackAllowed stays TRUE.
    if (ok && m_nChannel == 0) {
        UINT otherMode = 0;
        ok = m_pController->GetMode(1, &otherMode);
        trackAllowed = otherMode != TSC_MODE_HVIC;
    }
    BOOL pipetteLocked = FALSE, trackOn = FALSE, bridgeOn = FALSE, bridgeLocked = FALSE, capNeutOn = FALSE;
    // From here ok forms a chain: each state is read only if the rules allow it and no earlier
    // call failed. The first failure thus skips the remaining reads, and a single Report at the
    // end covers them all.
    if (ok && rules.bPipetteLock) {
        ok = m_pController->GetPipetteOffsetLock(&pipetteLocked, channel, mode);
        SetLockIcon(IDC_IC_PIPETTE_LOCK, pipetteLocked);
    }
    if (ok && rules.bTrackEnable) {
        ok = m_pController->GetTrackEnable(&trackOn, channel, mode);
        ReadCheck(IDC_IC_TRACK_CHECK, trackOn);
    }
    if (ok && rules.bBridgeEnable) {
        ok = m_pController->GetBridgeEnable(&bridgeOn, channel, mode);
        ReadCheck(IDC_IC_BRIDGE_CHECK, bridgeOn);
    }
    if (ok && rules.bBridgeLock) {
        ok = m_pController->GetBridgeLock(&bridgeLocked, channel, mode);
        SetLockIcon(IDC_IC_BRIDGE_LOCK, bridgeLocked);
    }
    if (ok && rules.bCapNeutEnable) {
        ok = m_pController->GetCapNeutEnable(&capNeutOn, channel, mode);
        ReadCheck(IDC_IC_CAPNEUT_CHECK, capNeutOn);
    }

    // Holding and slow current injection exclude each other: one is offered only while the
    // other is off.
    EnableControl(IDC_IC_HOLDING_CHECK, !trackOn && rules.bHoldingEnable);
    EnableGlider(m_holdingGlider, rules.bHoldingEnable);
    EnableGlider(m_tuningGlider, rules.bTestSignalAmplitude);
    // A locked offset blocks the automatic zeroing even where the rules permit it. The lock button
    // depends on its rule alone, so that the user can still unlock.
    EnableControl(IDC_IC_ZERO, rules.bPipetteAuto && !pipetteLocked);
    EnableControl(IDC_IC_PIPETTE_LOCK, rules.bPipetteLock);
    EnableGlider(m_pipetteGlider, rules.bPipetteLevel);
    // The other half of the exclusion. Holding is judged by its check box on the page, while the
    // holding box above is judged by the state read from the controller.
    EnableControl(IDC_IC_TRACK_CHECK, !IsChecked(IDC_IC_HOLDING_CHECK) && rules.bTrackEnable && trackAllowed);
    EnableGlider(m_trackLevelGlider, rules.bTrackLevel && trackAllowed);
    EnableGlider(m_trackSpeedGlider, rules.bTrackSpeed && trackAllowed);
    EnableControl(IDC_IC_TRACK_SPEED_LABEL, rules.bTrackSpeed && trackAllowed);
    EnableControl(IDC_IC_BRIDGE_CHECK, rules.bBridgeEnable);
    EnableControl(IDC_IC_BRIDGE_LOCK, rules.bBridgeLock);
    EnableControl(IDC_IC_AUTO_BRIDGE, rules.bBridgeAuto && !bridgeLocked);
    EnableGlider(m_bridgeGlider, rules.bBridgeLevel);
    EnableControl(IDC_IC_CAPNEUT_CHECK, rules.bCapNeutEnable);
    EnableGlider(m_capNeutGlider, rules.bCapNeutLevel);
    EnableControl(IDC_IC_CLEAR_PLUS, rules.bClear);
    EnableControl(IDC_IC_CLEAR_MINUS, rules.bClear);
    EnableGlider(m_pulseAmplitudeGlider, rules.bPulseAmplitude);
    EnableGlider(m_buzzDurationGlider, rules.bBuzzDuration);
    EnableControl(IDC_IC_BUZZ, rules.bBuzz);
    Report(ok);
}

void CIClampPage::OnUpdate(int nHint, int nChannel, int nMode)
{
    // The base class sees each hint before the filter below, including those for other channels
    // and modes.
    CModePage::OnUpdate(nHint, nChannel, nMode);
    if (!::IsWindow(m_hWnd) || !IsHintForPage(nChannel, nMode))
        return;
    switch (nHint) {
    // These three gliders get their ranges set up anew for the mode.
    case HINT_MODE:
        m_holdingGlider.SetupRange();
        m_tuningGlider.SetupRange();
        m_pulseAmplitudeGlider.SetupRange();
        break;
    case HINT_SCALED_OUTPUT_SIGNAL:
    case HINT_PIPETTE_OFFSET_LOCK:
    case HINT_CAPNEUT_ENABLE:
    case HINT_HOLDING_ENABLE:
    case HINT_TRACK_ENABLE:
        UpdateControls();
        break;
    case HINT_CAPNEUT_LEVEL:
        m_capNeutGlider.Refresh();
        break;
    // The enable state itself has changed here, so the check box and the glider are brought up to
    // date before the alarm.
    case HINT_CAPNEUT_KILLED:
        UpdateControls();
        RaiseOscillationAlarm();
        break;
    case HINT_CAPNEUT_LEVEL_REREAD:
        // Has to be saved before Refresh overwrites it, because ReportOscillation shows both
        // values. If the glider stood at 5.0 and the controller now has 3.5, the warning gets 5.0
        // as the old value and 3.5 as the new.
        m_dCapNeutBefore = m_capNeutGlider.GetDisplayValue();
        m_capNeutGlider.Refresh();
        RaiseOscillationAlarm();
        break;
    default:
        break;
    }
}

/* ---- Handlers --------------------------------------------------------------------------------- */

void CIClampPage::OnPipetteLock()
{
    // The new state is the opposite of what the controller reports, not of what the icon shows. If
    // the read fails nothing is written, and UpdateControls runs in either case.
    BOOL locked = FALSE;
    if (Report(m_pController->GetPipetteOffsetLock(&locked, m_nChannel, m_nMode)))
        Report(m_pController->SetPipetteOffsetLock(!locked, m_nChannel, m_nMode));
    UpdateControls();
}

void CIClampPage::OnZero()
{
    CWaitCursor wait;
    // The automatic run is the argument, so it has finished before RunAutomatic judges its result.
    // Only success moves the glider to the offset found; the wait cursor lasts until the function
    // returns.
    if (RunAutomatic(m_pController->AutoPipetteOffset(m_nChannel, m_nMode), IDS_ZERO_FAILED)) {
        m_pipetteGlider.Refresh();
        UpdateControls();
    }
}

void CIClampPage::OnAutoBridge()
{
    CWaitCursor wait;
    // Same pattern as OnZero: the bridge glider is read again only after a successful run.
    if (RunAutomatic(m_pController->AutoBridge(m_nChannel, m_nMode), IDS_AUTO_BRIDGE_FAILED)) {
        m_bridgeGlider.Refresh();
        UpdateControls();
    }
}

void CIClampPage::OnTrack()
{
    // Only writes the setting. The holding box, which depends on it, is adjusted when
    // UpdateControls runs, as it does for HINT_TRACK_ENABLE.
    Report(m_pController->SetTrackEnable(IsChecked(IDC_IC_TRACK_CHECK), m_nChannel, m_nMode));
}

void CIClampPage::OnCapNeut()
{
    // Written for TSC_MODE_ICLAMP whatever m_nMode holds, the same mode the neutralization glider
    // was constructed with.
    Report(m_pController->SetCapNeutEnable(IsChecked(IDC_IC_CAPNEUT_CHECK), m_nChannel, TSC_MODE_ICLAMP));
}

void CIClampPage::OnBuzz()
{
    CWaitCursor wait;
    Report(m_pController->Buzz(m_nChannel, m_nMode));
}

void CIClampPage::OnBridge()
{
    Report(m_pController->SetBridgeEnable(IsChecked(IDC_IC_BRIDGE_CHECK), m_nChannel, m_nMode));
}

void CIClampPage::OnBridgeLock()
{
    BOOL locked = FALSE;
    if (Report(m_pController->GetBridgeLock(&locked, m_nChannel, m_nMode)))
        Report(m_pController->SetBridgeLock(!locked, m_nChannel, m_nMode));
    UpdateControls();
}

/* ---- Dialbank, tips and the oscillation warning ----------------------------------------------- */

CGlider* CIClampPage::GetKnobGlider(int nVariable)
{
    // Built on each call because it holds the addresses of this page's own gliders. Variable 207,
    // for example, yields the neutralization glider, and a number not listed yields NULL.
    const Target<CGlider*> knobs[] = {
        {201, &m_holdingGlider},    {202, &m_tuningGlider},         {203, &m_frequencyGlider},
        {206, &m_pipetteGlider},    {207, &m_capNeutGlider},        {208, &m_rateGlider},
        {209, &m_trackLevelGlider}, {210, &m_trackSpeedGlider},     {213, &m_bridgeGlider},
        {214, &m_pulseAmplitudeGlider}, {215, &m_pulseDurationGlider}, {216, &m_buzzDurationGlider},
    };
    return LookUp(knobs, nVariable, static_cast<CGlider*>(NULL));
}

int CIClampPage::GetButtonControl(int nFunction) const
{
    // Function 117 gives the neutralization check box; 0 stands for a function without a button on
    // this page.
    return LookUp(kButtons, nFunction, 0);
}

BOOL CIClampPage::GetToolTipIds(int nControl, UINT* puTip, UINT* puShortcut)
{
    BOOL locked = FALSE;
    switch (nControl) {
    case IDC_IC_PIPETTE_LOCK:
        // Asked at the time of the tip, so the text matches the present lock. The result is not
        // checked: locked starts as FALSE, which selects the text for the open lock.
        m_pController->GetPipetteOffsetLock(&locked, m_nChannel, m_nMode);
        *puTip = locked ? IDS_TIP_PIPETTE_LOCK_ON : IDS_TIP_PIPETTE_LOCK_OFF;
        *puShortcut = IDS_KEY_PIPETTE_LOCK;
        break;
    case IDC_IC_BRIDGE_LOCK:
        m_pController->GetBridgeLock(&locked, m_nChannel, m_nMode);
        *puTip = locked ? IDS_TIP_BRIDGE_LOCK_ON : IDS_TIP_BRIDGE_LOCK_OFF;
        *puShortcut = IDS_KEY_BRIDGE_LOCK;
        break;
    default: {
        TipIds ids = LookUp(kTips, nControl, TipIds{0, 0});
        // Leaves both output ids untouched. No controller query was made on this path, so there is
        // no error to clear.
        if (!ids.tip)
            return FALSE;
        *puTip = ids.tip;
        *puShortcut = ids.shortcut;
    }
    }
    // The tool tips' queries show no error boxes.
    m_pController->SetLastError(0);
    return TRUE;
}

BOOL CIClampPage::ReportOscillation()
{
    // Method 0 means neutralization was switched off, 1 that it was reduced. For any other number,
    // or when there is nothing to report, no warning appears and the caller gets FALSE.
    UINT method = 0;
    if (!ReadMethodToReport(&method))
        return FALSE;
    CString format, text;
    if (method == 0) {
        format.LoadString(IDS_OSC_IC_DISABLED);
        // Channels count from 0 inside the program and from 1 in the text, so index 0 reads as
        // channel 1.
        text.Format(format, m_nChannel + 1);
    } else if (method == 1) {
        format.LoadString(IDS_OSC_IC_REDUCED);
        // The placeholders in the resource string must match these arguments in order and type:
        // the channel as an integer, then the old value, the present value and the old value once
        // more.
        text.Format(format, m_nChannel + 1, m_dCapNeutBefore, m_capNeutGlider.GetDisplayValue(),
                    m_dCapNeutBefore);
    } else {
        return FALSE;
    }
    ShowOscillationWarning(text);
    return TRUE;
}
