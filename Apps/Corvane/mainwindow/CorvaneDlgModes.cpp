// The channel mode controls of the main window: the mode buttons with the rules by which one
// channel's mode excludes modes of the other, External Mode (automatic mode switching), Total
// Resistance, the headstage groups, and the reaction to the controller's change hints.
#include "mainwindow/CorvaneDlg.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "resource.h"
#include "sheets/ModeSheet.h"

namespace {

// Controls shown only while the channel's main input has a headstage.
const int kGroupControls[2][13] = {
    {IDC_GROUP_FRAME_1, IDC_HEADSTAGE_LABEL_1, IDC_RO_1, IDC_SEPARATOR_1A, IDC_SEPARATOR_1B,
     IDC_SEPARATOR_1C, IDC_METER_0_LABEL, IDC_METER_0_UNITS, IDC_METER_0, IDC_TOTAL_RESISTANCE_1,
     IDC_METER_1_LABEL, IDC_METER_1_UNITS, IDC_METER_1},
    {IDC_GROUP_FRAME_2, IDC_HEADSTAGE_LABEL_2, IDC_RO_2, IDC_SEPARATOR_2A, IDC_SEPARATOR_2B,
     IDC_SEPARATOR_2C, IDC_METER_2_LABEL, IDC_METER_2_UNITS, IDC_METER_2, IDC_TOTAL_RESISTANCE_2,
     IDC_METER_3_LABEL, IDC_METER_3_UNITS, IDC_METER_3},
};
// The automatic switching box comes first, then the channel's four mode buttons. UpdateModeRadios
// shows or hides the whole row with the channel's headstage.
const int kModeControls[2][5] = {
    {IDC_EXTERNAL_MODE_1, IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, IDC_MODE_1_DSEVC},
    {IDC_EXTERNAL_MODE_2, IDC_MODE_2_IZERO, IDC_MODE_2_ICLAMP, IDC_MODE_2_HVIC, IDC_MODE_2_TEVC},
};

// The mode button of each channel's modes; 0 where the channel has no button for the mode.
int ModeButtonOf(int nChannel, UINT uMode)
{
    // Columns follow the numeric order of the TSC_MODE_ constants, so the two must change
    // together. The fourth column, for example, is HVIC: no button on channel 1, IDC_MODE_2_HVIC
    // on channel 2.
    static const int kButtons[2][TSC_MODE_COUNT] = {
        {IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, 0, IDC_MODE_1_DSEVC, 0},
        {IDC_MODE_2_IZERO, IDC_MODE_2_ICLAMP, 0, IDC_MODE_2_HVIC, 0, IDC_MODE_2_TEVC},
    };
    // The mode is checked against the table's width, but the channel is not: callers must pass 0
    // or 1.
    return uMode < TSC_MODE_COUNT ? kButtons[nChannel][uMode] : 0;
}

// In these two modes a channel leaves the other one free; UpdateModeAvailability sets the other
// channel's flags from this test.
bool IsOwnClampMode(UINT uMode)
{
    return uMode == TSC_MODE_IZERO || uMode == TSC_MODE_ICLAMP;
}

}  // namespace

void CCorvaneDlg::EnableItem(int nId, BOOL bEnable)
{
    ::EnableWindow(::GetDlgItem(m_hWnd, nId), bEnable);
}

void CCorvaneDlg::ShowItem(int nId, BOOL bShow)
{
    ::ShowWindow(::GetDlgItem(m_hWnd, nId), bShow ? SW_SHOW : SW_HIDE);
}

// nChannel is the channel whose mode is given, while the flags and buttons changed are those of
// the other channel. The flags outlast the call: RunModeButton and OnExternalMode test them, so a
// command that does not come from an enabled button is refused too.
void CCorvaneDlg::UpdateModeAvailability(int nChannel, int nMode, BOOL bPresent)
{
    const UINT uMode = static_cast<UINT>(nMode);
    if (nChannel == 0 && bPresent) {
        // Channel 1's DCC and dSEVC need channel 2 to itself.
        if (IsOwnClampMode(uMode) || uMode == TSC_MODE_DCC || uMode == TSC_MODE_DSEVC) {
            // If channel 1 goes to DCC, this is FALSE and channel 2 loses HVIC, TEVC and automatic
            // switching; back in I-Clamp it is TRUE and they return. Channel 2's I=0 and I-Clamp
            // have no flag and stay available.
            const BOOL bAllowed = IsOwnClampMode(uMode);
            m_bExternalMode2Allowed = m_bHVICAllowed = m_bTEVCAllowed = bAllowed;
        }
        EnableItem(IDC_MODE_2_HVIC, m_bHVICAllowed);
        EnableItem(IDC_MODE_2_TEVC, m_bTEVCAllowed);
        // The box also needs channel 1's automatic switching to be off, because at most one
        // channel may have it on.
        EnableItem(IDC_EXTERNAL_MODE_2, m_bExternalMode2Allowed && !m_bExternalMode1);
    } else if (nChannel == 0) {
        for (int nId : {IDC_EXTERNAL_MODE_2, IDC_MODE_2_IZERO, IDC_MODE_2_ICLAMP, IDC_MODE_2_HVIC})
            EnableItem(nId, TRUE);
        // Without a headstage on channel 1 the other buttons are enabled, but TEVC still follows
        // its flag. UpdateModeRadios clears that flag just before this call, so the TEVC button is
        // disabled.
        EnableItem(IDC_MODE_2_TEVC, m_bTEVCAllowed);
    } else if (bPresent) {
        // Channel 2's HVIC still lets channel 1 use I-Clamp; TEVC takes channel 1 entirely.
        if (IsOwnClampMode(uMode)) {
            m_bExternalMode1Allowed = m_bIClamp1Allowed = m_bDCCAllowed = m_bDSEVCAllowed = TRUE;
        } else if (uMode == TSC_MODE_HVIC || uMode == TSC_MODE_TEVC) {
            m_bExternalMode1Allowed = m_bDCCAllowed = m_bDSEVCAllowed = FALSE;
            // HVIC gives TRUE here and TEVC gives FALSE, so I-Clamp is the one flag in which the
            // two modes differ.
            m_bIClamp1Allowed = uMode == TSC_MODE_HVIC;
        }
        EnableItem(IDC_MODE_1_ICLAMP, m_bIClamp1Allowed);
        EnableItem(IDC_MODE_1_DCC, m_bDCCAllowed);
        EnableItem(IDC_MODE_1_DSEVC, m_bDSEVCAllowed);
        EnableItem(IDC_EXTERNAL_MODE_1, m_bExternalMode1Allowed && !m_bExternalMode2);
    } else {
        for (int nId : {IDC_EXTERNAL_MODE_1, IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC,
                        IDC_MODE_1_DSEVC})
            EnableItem(nId, TRUE);
    }
    UpdateData(FALSE);
}

// Reads headstages and modes from the controller and brings buttons, flags and visibility into
// line with them. Channel 1 goes first: its mode decides what channel 2 may do, and then channel
// 2's mode decides the same for channel 1.
void CCorvaneDlg::UpdateModeRadios()
{
    BOOL bPresent[2] = {FALSE, FALSE};
    BOOL bOk = m_pController->IsHeadstagePresent(&bPresent[0], 0, FALSE);
    // The call stands to the left of &&, so the second channel is asked even when the first query
    // failed. The other methods here collect their results in the same way and show a single
    // error.
    bOk = m_pController->IsHeadstagePresent(&bPresent[1], 1, FALSE) && bOk;
    if (!bOk)
        m_pController->ShowError();
    for (int nChannel = 0; nChannel < 2; ++nChannel)
        for (int nId : kModeControls[nChannel])
            ShowItem(nId, bPresent[nChannel]);

    if (bPresent[0]) {
        UINT uMode = 0;
        if (!m_pController->GetMode(0, &uMode)) {
            m_pController->ShowError();
            return;
        }
        // An earlier pass without a channel 1 headstage may have left this FALSE. It is set first
        // because the next call can clear it again for DCC or dSEVC.
        m_bTEVCAllowed = TRUE;
        UpdateModeAvailability(0, uMode, TRUE);
        const int nButton = ModeButtonOf(0, uMode);
        if (nButton == 0)
            return;
        // CheckRadioButton clears every button in the id range before checking one, so the ids
        // from I=0 to dSEVC must be consecutive, with no other control's id among them.
        CheckRadioButton(IDC_MODE_1_IZERO, IDC_MODE_1_DSEVC, nButton);
    } else {
        m_bTEVCAllowed = FALSE;
        UpdateModeAvailability(0, 0, FALSE);
    }

    if (!bPresent[1]) {
        UpdateModeAvailability(1, 0, FALSE);
        return;
    }
    UINT uMode = 0;
    if (!m_pController->GetMode(1, &uMode)) {
        m_pController->ShowError();
        return;
    }
    UpdateModeAvailability(1, uMode, TRUE);
    const int nButton = ModeButtonOf(1, uMode);
    if (nButton != 0)
        CheckRadioButton(IDC_MODE_2_IZERO, IDC_MODE_2_TEVC, nButton);
}

// Shows each group with its headstage and then decides whether the total resistance may be shown.
// It runs again on mode and track changes, since both can rule it out.
void CCorvaneDlg::UpdateHeadstageGroups()
{
    BOOL bPresent[2] = {FALSE, FALSE};
    BOOL bOk = m_pController->IsHeadstagePresent(&bPresent[0], 0, FALSE);
    bOk = m_pController->IsHeadstagePresent(&bPresent[1], 1, FALSE) && bOk;
    for (int nChannel = 0; nChannel < 2; ++nChannel)
        for (int nId : kGroupControls[nChannel])
            ShowItem(nId, bPresent[nChannel]);

    for (int nChannel = 0; nChannel < 2; ++nChannel) {
        if (!bPresent[nChannel])
            continue;
        UINT uMode = 0;
        BOOL bTrack = FALSE;
        bOk = m_pController->GetMode(nChannel, &uMode) && bOk;
        // Track (slow current injection) is off in the modes that have none.
        TSC_PropertyRules rules = {};
        bOk = m_pController->GetPropertyRules(&rules, nChannel, uMode) && bOk;
        if (rules.bTrackEnable)
            bOk = m_pController->GetTrackEnable(&bTrack, nChannel, uMode) && bOk;
        // The total resistance needs current through the electrode.
        const BOOL bAllowed = uMode != TSC_MODE_IZERO && !bTrack;
        // Each channel owns two neighbouring meters: channel 1 has 0 and 1, channel 2 has 2 and 3.
        // Total resistance is for the first of the pair, and the second is switched off below.
        CMeterWnd& first = *m_meters[2 * nChannel];
        CMeterWnd& second = *m_meters[2 * nChannel + 1];
        // Total resistance can be kept here but not turned on. Going to I=0 makes this FALSE and
        // clears the meter's own state, so a return to I-Clamp finds it off and the user has to
        // check the box again.
        const BOOL bOn = bAllowed && first.IsTotalResistance();
        CButton& check = m_buttons[nChannel == 0 ? BUTTON_RT_1 : BUTTON_RT_2];
        check.SetCheck(bOn ? BST_CHECKED : BST_UNCHECKED);
        check.EnableWindow(bAllowed);
        first.SetTotalResistance(bOn);
        second.SetTotalResistance(FALSE);
        // This separator was already shown with the group above. The line must come after that
        // loop, because for channel 1 the separator also depends on channel 2 being standalone.
        if (nChannel == 0)
            ShowItem(IDC_SEPARATOR_1C, m_pController->IsChannelStandalone(1));
    }
    if (!bOk)
        m_pController->ShowError();
}

void CCorvaneDlg::UpdateExternalModeCaption(int nChannel)
{
    BOOL bPresent = FALSE;
    if (!m_pController->IsHeadstagePresent(&bPresent, nChannel, FALSE) || !bPresent)
        return;
    UINT uSource = 0;
    const BOOL bOk = m_pController->GetAutoSource(&uSource, nChannel);
    const char* pszCaption = "Switch to dSEVC on ext input";
    // The source is an index into the caption table, so it is tested first. Channel 2 with source
    // 1, for example, gives "Switch to TEVC at threshold".
    if (uSource == 0 || uSource == 1) {
        static const char* const kCaptions[2][2] = {
            {"Switch to dSEVC on ext input", "Switch to dSEVC at threshold"},
            {"Switch to TEVC on ext input", "Switch to TEVC at threshold"},
        };
        pszCaption = kCaptions[nChannel][uSource];
    }
    SetDlgItemText(nChannel == 0 ? IDC_EXTERNAL_MODE_1 : IDC_EXTERNAL_MODE_2, pszCaption);
    if (!bOk)
        m_pController->ShowError();
}

void CCorvaneDlg::OnModeRadio(UINT nId)
{
    // The test sits here and not in RunModeButton, because the poll cycle calls that one directly
    // when the amplifier has changed mode by itself, and the window must follow even while a
    // dialog is open.
    if (!AcceptsCommands())
        return;
    RunModeButton(nId);
}

void CCorvaneDlg::RunModeButton(UINT nId)
{
    // What each button does beyond setting its mode.
    enum FollowUp
    {
        CLOSE_SCOPE,      // I=0 and IC of channel 1: no scope monitor needed
        NOTHING_MORE,     // I=0 and IC of channel 2
        LAUNCH_SCOPE,     // DCC and dSEVC: channel 2's automatic switching off, scope monitor on
        CLOSE_SCOPE_AUTO  // HVIC and TEVC: channel 1's automatic switching off, scope monitor off
    };
    // The table holds addresses of this object's flags, so it is built on each call and not
    // static. Through the pointers the test below sees the flags as they are now.
    const struct
    {
        UINT nId;
        int nChannel;
        UINT uMode;
        const BOOL* pbAllowed;  // NULL: always allowed
        FollowUp followUp;
    } kButtons[] = {
        {IDC_MODE_1_IZERO, 0, TSC_MODE_IZERO, NULL, CLOSE_SCOPE},
        {IDC_MODE_1_ICLAMP, 0, TSC_MODE_ICLAMP, &m_bIClamp1Allowed, CLOSE_SCOPE},
        {IDC_MODE_1_DCC, 0, TSC_MODE_DCC, &m_bDCCAllowed, LAUNCH_SCOPE},
        {IDC_MODE_1_DSEVC, 0, TSC_MODE_DSEVC, &m_bDSEVCAllowed, LAUNCH_SCOPE},
        {IDC_MODE_2_IZERO, 1, TSC_MODE_IZERO, NULL, NOTHING_MORE},
        {IDC_MODE_2_ICLAMP, 1, TSC_MODE_ICLAMP, NULL, NOTHING_MORE},
        {IDC_MODE_2_HVIC, 1, TSC_MODE_HVIC, &m_bHVICAllowed, CLOSE_SCOPE_AUTO},
        {IDC_MODE_2_TEVC, 1, TSC_MODE_TEVC, &m_bTEVCAllowed, CLOSE_SCOPE_AUTO},
    };
    for (const auto& button : kButtons) {
        if (button.nId != nId)
            continue;
        // A mode that the other channel rules out is refused before anything is sent to the
        // amplifier.
        if (button.pbAllowed != NULL && !*button.pbAllowed)
            return;
        BOOL bOk = m_pController->SetMode(button.nChannel, button.uMode);
        const bool bSimple = button.followUp == CLOSE_SCOPE || button.followUp == NOTHING_MORE;
        // The simple buttons report a failed SetMode at once. For the others the result is held
        // and joined with that of SetAutoEnable below, so that one message covers both.
        if (!bOk && bSimple)
            m_pController->ShowError();
        if (m_pModeSheet)
            m_pModeSheet->SelectMode(button.nChannel, button.uMode);
        UpdateModeAvailability(button.nChannel, button.uMode, TRUE);
        if (bSimple) {
            // With automatic launching off, mode changes leave the scope monitor as it is. Channel
            // 2's I=0 and I-Clamp do not close it in any case, because channel 1 may be in DCC or
            // dSEVC at the time, which use it.
            if (button.followUp == CLOSE_SCOPE && m_pApp->GetAutoLaunchMonitor())
                CloseScopeMonitor();
            return;
        }
        // Automatic switching stays on for at most one channel, never beside the other's
        // voltage clamp.
        const int nOther = 1 - button.nChannel;
        (nOther == 0 ? m_bExternalMode1 : m_bExternalMode2) = FALSE;
        // SetAutoEnable is called even when SetMode failed. Choosing dSEVC, for example, turns off
        // channel 2's automatic switching, and choosing TEVC turns off channel 1's.
        bOk = m_pController->SetAutoEnable(FALSE, nOther) && bOk;
        if (m_pApp->GetAutoLaunchMonitor()) {
            if (button.followUp == LAUNCH_SCOPE)
                LaunchScopeMonitor();
            else
                CloseScopeMonitor();
        }
        if (!bOk)
            m_pController->ShowError();
        return;
    }
}

void CCorvaneDlg::OnExternalMode(UINT nId)
{
    if (!AcceptsCommands())
        return;
    const int nChannel = nId == IDC_EXTERNAL_MODE_1 ? 0 : 1;
    if (!(nChannel == 0 ? m_bExternalMode1Allowed : m_bExternalMode2Allowed))
        return;
    // References let one piece of code serve both boxes: bThis is the member of the box clicked,
    // bOther that of the other channel.
    BOOL& bThis = nChannel == 0 ? m_bExternalMode1 : m_bExternalMode2;
    BOOL& bOther = nChannel == 0 ? m_bExternalMode2 : m_bExternalMode1;
    BOOL bEnabled = FALSE;
    // The new state is the opposite of what the controller reports, not of what the box shows, so
    // a box that has fallen behind does not send the wrong value.
    BOOL bOk = m_pController->GetAutoEnable(&bEnabled, nChannel);
    bThis = !bEnabled;
    bOk = m_pController->SetAutoEnable(bThis, nChannel) && bOk;
    // Turning one channel on turns the other off in the member and in the amplifier. Turning it
    // off leaves the other channel untouched.
    if (bThis) {
        bOther = FALSE;
        bOk = m_pController->SetAutoEnable(FALSE, 1 - nChannel) && bOk;
    }
    if (!bOk)
        m_pController->ShowError();
    UpdateData(FALSE);
}

void CCorvaneDlg::OnTotalResistance(UINT nId)
{
    if (!AcceptsCommands())
        return;
    // The shortcuts reach a box that is hidden or disabled: Rt is not allowed then (I=0, track
    // on, no headstage), as the box shows.
    HWND hCheck = ::GetDlgItem(m_hWnd, (int)nId);
    if (hCheck == NULL || !::IsWindowVisible(hCheck) || !::IsWindowEnabled(hCheck))
        return;
    const int nChannel = nId == IDC_TOTAL_RESISTANCE_1 ? 0 : 1;
    CMeterWnd& meter = *m_meters[2 * nChannel];
    // The meter's own state is what gets toggled, and the check box is then set to match, so the
    // two agree however the command came. UpdateHeadstageGroups may switch it off again on a later
    // mode or track change.
    const BOOL bOn = !meter.IsTotalResistance();
    meter.SetTotalResistance(bOn);
    m_buttons[nChannel == 0 ? BUTTON_RT_1 : BUTTON_RT_2].SetCheck(bOn ? BST_CHECKED : BST_UNCHECKED);
    UpdateData(FALSE);
}

// The controller's change hints arrive here, and each leads to a fresh read from the controller.
void CCorvaneDlg::OnUpdate(int nHint, int nChannel, int)
{
    switch (nHint) {
    case HINT_MODE:
    case HINT_AUTO_ENABLE:
        // Both channels are refreshed whichever one the hint names, because a change in one alters
        // what the other allows.
        UpdateModeRadios();
        UpdateHeadstageGroups();
        break;
    case HINT_TRACK_ENABLE:
        UpdateHeadstageGroups();
        break;
    case HINT_AUTO_SOURCE:
        // The channel is used as an index into two-row tables and to choose the box, so a hint for
        // any other channel is ignored.
        if (nChannel == 0 || nChannel == 1)
            UpdateExternalModeCaption(nChannel);
        break;
    default:
        break;
    }
}

