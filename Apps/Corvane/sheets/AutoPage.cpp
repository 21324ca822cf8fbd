/*
 * Edits the automatic mode switching of one channel at a time. The sheet remembers which channel
 * that is, and the page copies it to m_nChannel, which the controller calls and the three gliders
 * then use. Opening the page or choosing another target reads that channel's trigger, writes a
 * valid one back and refreshes the controls. A click on a trigger or return radio is written to
 * the controller at once.
 */
#include "sheets/AutoPage.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "sheets/OptionsPageIds.h"
#include "sheets/OptionsSheet.h"

namespace {

// Trigger radios in value order, with the driver's source (0 external input, 1 Vm threshold)
// and polarity (0 HIGH or upwards, 1 LOW or downwards).
const struct
{
    // The row number must equal source * 2 + polarity, because ReadTrigger computes it and
    // ApplyTrigger uses it as an index.
    int id;
    UINT source;
    UINT polarity;
} kTriggers[] = {
    {IDC_AUTO_INPUT_HIGH, 0, 0},
    {IDC_AUTO_INPUT_LOW, 0, 1},
    {IDC_AUTO_THRESHOLD_UP, 1, 0},
    {IDC_AUTO_THRESHOLD_DOWN, 1, 1},
};

// Return radios in value order, with the driver's return setting (0 manually, 1 external mode
// logic, 2 after the delay).
const struct
{
    // Radio order and setting values run in opposite directions, so ReadTrigger searches for the
    // setting: 2 is found in row 0, the first radio.
    int id;
    UINT setting;
} kReturns[] = {
    {IDC_AUTO_RETURN_AFTER, 2},
    {IDC_AUTO_RETURN_MODE_LOGIC, 1},
    {IDC_AUTO_RETURN_MANUALLY, 0},
};

// The index is the channel number: 0 for IDC_AUTO_DSEVC, 1 for IDC_AUTO_TEVC.
const int kTargets[] = {IDC_AUTO_DSEVC, IDC_AUTO_TEVC};

const int kAutoMode = HINT_MODE_AUTO_SWITCH;

}  // namespace

// The gliders start on channel 0 as a placeholder; BindGliders moves them to the channel in use
// once the dialog is initialised.
CAutoPage::CAutoPage(CCorvaneApp* pApp, COptionsSheet* pSheet)
    : COptionsPage(IDD_AUTO_PAGE, pApp, pSheet), m_vcDelay(m_pController, 0, kAutoMode),
      m_threshold(m_pController, 0, kAutoMode), m_icDelay(m_pController, 0, TSC_MODE_ICLAMP)
{
}

void CAutoPage::DoDataExchange(CDataExchange* dx)
{
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_AUTO_VC_DELAY, m_vcDelay);
    DDX_Control(dx, IDC_AUTO_THRESHOLD, m_threshold);
    DDX_Control(dx, IDC_AUTO_IC_DELAY, m_icDelay);
    DDX_Radio(dx, IDC_AUTO_DSEVC, m_nTarget);
    DDX_Radio(dx, IDC_AUTO_INPUT_HIGH, m_nTrigger);
    DDX_Radio(dx, IDC_AUTO_RETURN_AFTER, m_nReturn);
}

BOOL CAutoPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    EnableControl(IDC_AUTO_DSEVC, IsHeadstagePresent(0));
    EnableControl(IDC_AUTO_TEVC, IsHeadstagePresent(1));
    m_nChannel = m_pSheet->GetAutoSwitchChannel();
    // A remembered channel other than 0 or 1 leaves both target radios unselected.
    m_nTarget = m_nChannel == 0 || m_nChannel == 1 ? m_nChannel : -1;
    // The gliders must be on the chosen channel before their ranges are set up.
    BindGliders();
    m_threshold.SetupRange();
    m_vcDelay.SetupRange();
    m_icDelay.SetupRange();
    ReadTrigger();
    ApplyTrigger();
    UpdateControls();
    return result;
}

void CAutoPage::BindGliders()
{
    m_vcDelay.SetChannel(m_nChannel, TRUE);
    m_threshold.SetChannel(m_nChannel, TRUE);
    m_icDelay.SetChannel(m_nChannel, TRUE);
}

void CAutoPage::ReadTrigger()
{
    UINT polarity = 0, source = 0, icReturn = 0;
    BOOL ok = m_pController->GetAutoPolarity(&polarity, m_nChannel) &&
              m_pController->GetAutoSource(&source, m_nChannel);
    m_nTrigger = -1;
    // Source 1 with polarity 1 gives 3, the row of IDC_AUTO_THRESHOLD_DOWN. Values above 1 leave
    // -1, so they can never index outside the table.
    if (ok && source <= 1 && polarity <= 1)
        m_nTrigger = static_cast<int>(source * 2 + polarity);
    ok = ok && m_pController->GetAutoICReturn(&icReturn, m_nChannel);
    m_nReturn = -1;
    // After a failed read the loop is skipped, and a setting not in the table matches no row; both
    // leave -1, no radio selected.
    for (int index = 0; ok && index < 3; ++index) {
        if (kReturns[index].setting == icReturn)
            m_nReturn = index;
    }
    Report(ok);
}

BOOL CAutoPage::WriteTrigger(UINT uSource, UINT uPolarity)
{
    // The source goes first, and if that fails the polarity is not written.
    return Report(m_pController->SetAutoSource(uSource, m_nChannel) &&
                  m_pController->SetAutoPolarity(uPolarity, m_nChannel));
}

void CAutoPage::ApplyTrigger()
{
    // Without a valid trigger the channel gets the external input going HIGH.
    const int trigger = m_nTrigger >= 0 && m_nTrigger < 4 ? m_nTrigger : 0;
    // Stored back so that the radio shown by the next UpdateData(FALSE) agrees with the trigger
    // written here.
    m_nTrigger = trigger;
    WriteTrigger(kTriggers[trigger].source, kTriggers[trigger].polarity);
}

void CAutoPage::UpdateControls()
{
    if (!::IsWindow(m_hWnd))
        return;
    BindGliders();
    UINT polarity = 0, source = 0;
    BOOL ok = m_pController->GetAutoPolarity(&polarity, m_nChannel) &&
              m_pController->GetAutoSource(&source, m_nChannel);
    // Switched in when the input goes HIGH, the channel returns when the mode logic goes LOW.
    CString text;
    // Source 0 with polarity 0 gives the LOW text. Any other combination, or a failed read, gives
    // the HIGH text.
    text.LoadString(ok && source == 0 && polarity == 0 ? IDS_RETURN_MODE_LOGIC_LOW : IDS_RETURN_MODE_LOGIC_HIGH);
    SetDlgItemText(IDC_AUTO_RETURN_MODE_LOGIC, text);
    Report(ok);
    UpdateData(FALSE);
}

BOOL CAutoPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return COptionsPage::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    for (int channel = 0; channel < 2; ++channel) {
        if (kTargets[channel] == id) {
            OnTarget(channel);
            return TRUE;
        }
    }
    for (int trigger = 0; trigger < 4; ++trigger) {
        if (kTriggers[trigger].id == id) {
            OnTrigger(trigger);
            return TRUE;
        }
    }
    for (const auto& row : kReturns) {
        if (row.id == id) {
            OnReturn(row.setting);
            return TRUE;
        }
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

void CAutoPage::OnTarget(int nChannel)
{
    // Must come before ReadTrigger: done later, it would overwrite the new channel's trigger and
    // return with the radios still showing the old channel's.
    UpdateData(TRUE);
    m_nChannel = nChannel;
    ReadTrigger();
    ApplyTrigger();
    m_pSheet->SetAutoSwitchChannel(nChannel);
    UpdateControls();
}

void CAutoPage::OnTrigger(int nTrigger)
{
    UpdateData(TRUE);
    // The clicked row is written directly, and the refresh follows even if the write fails, since
    // the mode-logic text depends on the values the controller then returns.
    WriteTrigger(kTriggers[nTrigger].source, kTriggers[nTrigger].polarity);
    UpdateControls();
}

void CAutoPage::OnReturn(UINT uReturn)
{
    UpdateData(TRUE);
    // After a failed write the error is reported and the controls are not refreshed.
    if (Report(m_pController->SetAutoICReturn(uReturn, m_nChannel)))
        UpdateControls();
}
