/*
 * Shows the audio monitor's settings and writes a change as soon as a control is used. Refresh
 * reads the controller into the members and controls, and UpdateData(FALSE) then sets the radios.
 * The opposite transfer is not used here: OnCommand works from the clicked id, and volume changes
 * arrive separately as scroll messages. Failed writes go to Report.
 */
#include "sheets/AudioPage.h"

#include "controller/QM417Controller.h"
#include "sheets/OptionsPageIds.h"

namespace {

// The index is the signal code exchanged with the controller, and 2 * channel gives a channel's
// first radio, so the order must not change.
const int kSignalRadios[] = {IDC_AUDIO_I1, IDC_AUDIO_V1, IDC_AUDIO_I2, IDC_AUDIO_V2};

// Where each signal radio writes its code, in order: the channel and mode pairs.
const struct
{
    // Each row holds the same four pairs in an order of its own. Signal 2 goes to channel 1 mode
    // 1, channel 1 mode 5, channel 0 mode 4 and then channel 0 mode 1.
    UINT channel;
    UINT mode;
} kSignalTargets[4][4] = {
    {{0, 1}, {1, 5}, {1, 1}, {0, 4}},
    {{0, 4}, {1, 5}, {1, 1}, {0, 1}},
    {{1, 1}, {1, 5}, {0, 4}, {0, 1}},
    {{1, 5}, {1, 1}, {0, 4}, {0, 1}},
};

}  // namespace

BEGIN_MESSAGE_MAP(CAudioPage, CPropertyPage)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CAudioPage::CAudioPage(CCorvaneApp* pApp, COptionsSheet* pSheet, int nMaxGain)
    : COptionsPage(IDD_AUDIO_PAGE, pApp, pSheet), m_volume(nMaxGain)
{
}

void CAudioPage::DoDataExchange(CDataExchange* dx)
{
    COptionsPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_AUDIO_VOLUME, m_volume);
    DDX_Radio(dx, IDC_AUDIO_DIRECT, m_nMode);
    DDX_Radio(dx, IDC_AUDIO_I1, m_nSignal);
}

BOOL CAudioPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    m_volume.Setup();
    Refresh();
    return result;
}

void CAudioPage::Refresh()
{
    if (!::IsWindow(m_hWnd))
        return;
    if (!ReadSettings())
        m_pController->ShowError();
    // Runs after a failed read too: what was read before the failure is shown, and the later
    // members keep their earlier values.
    UpdateData(FALSE);
}

BOOL CAudioPage::ReadSettings()
{
    BOOL enabled = FALSE;
    if (!m_pController->GetAudioEnable(&enabled))
        return FALSE;
    // The box is the inverse of the setting: checked means that audio is disabled.
    CheckDlgButton(IDC_AUDIO_MUTE, enabled ? BST_UNCHECKED : BST_CHECKED);
    UINT gain = 0;
    if (!m_pController->GetAudioGain(&gain))
        return FALSE;
    m_volume.SetVolume(static_cast<int>(gain));
    UINT mode = 0;
    if (!m_pController->GetAudioMode(&mode))
        return FALSE;
    // A value without a radio becomes -1, which DDX_Radio shows as no selection.
    m_nMode = mode <= 1 ? static_cast<int>(mode) : -1;
    for (UINT channel = 0; channel < 2; ++channel) {
        BOOL present = FALSE;
        if (!m_pController->IsHeadstagePresent(&present, channel, FALSE))
            return FALSE;
        // Channel 1 covers entries 2 and 3, the radios IDC_AUDIO_I2 and IDC_AUDIO_V2.
        ShowControl(kSignalRadios[2 * channel], present);
        ShowControl(kSignalRadios[2 * channel + 1], present);
    }
    UINT signal = 0;
    if (!m_pController->GetAudioSignal(&signal, 0, 0))
        return FALSE;
    m_nSignal = signal <= 3 ? static_cast<int>(signal) : -1;
    return TRUE;
}

BOOL CAudioPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return COptionsPage::OnCommand(wParam, lParam);
    const int id = LOWORD(wParam);
    if (id == IDC_AUDIO_MUTE) {
        Report(m_pController->SetAudioEnable(!IsChecked(IDC_AUDIO_MUTE)));
        return TRUE;
    }
    if (id == IDC_AUDIO_DIRECT || id == IDC_AUDIO_VCO) {
        Report(m_pController->SetAudioMode(id == IDC_AUDIO_VCO ? 1 : 0));
        return TRUE;
    }
    for (int signal = 0; signal < 4; ++signal) {
        if (kSignalRadios[signal] == id) {
            OnSignal(signal);
            return TRUE;
        }
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

void CAudioPage::OnSignal(int nSignal)
{
    // The pairs are written independently: a failure is reported and the remaining pairs are still
    // tried.
    for (const auto& target : kSignalTargets[nSignal])
        Report(m_pController->SetAudioSignal(static_cast<UINT>(nSignal), target.channel, target.mode));
}

void CAudioPage::OnHScroll(UINT, UINT, CWnd* pScrollBar)
{
    // The pointer is NULL for the window's own scroll bar, and another control's scrolling must
    // not write the gain.
    if (pScrollBar && pScrollBar->m_hWnd == m_volume.m_hWnd)
        Report(m_pController->SetAudioGain(static_cast<UINT>(m_volume.GetVolume())));
    Default();
}
