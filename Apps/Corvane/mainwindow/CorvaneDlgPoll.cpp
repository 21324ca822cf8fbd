// What the poll cycle asks of the main window, and the window's part of the scope-program link.
#include "mainwindow/CorvaneDlg.h"

#include "app/CorvaneApp.h"
#include "resource.h"

namespace {

// Mode buttons of each channel, in group order.
const int kModeButtons[2][4] = {
    {IDC_MODE_1_IZERO, IDC_MODE_1_ICLAMP, IDC_MODE_1_DCC, IDC_MODE_1_DSEVC},
    {IDC_MODE_2_IZERO, IDC_MODE_2_ICLAMP, IDC_MODE_2_HVIC, IDC_MODE_2_TEVC}};

}  // namespace

void CCorvaneDlg::OnTimer(UINT_PTR nId)
{
    if (!m_poll.OnTimer(nId))
        CDialog::OnTimer(nId);
}

void CCorvaneDlg::OnMonitorScope()
{
    if (!BeginCommand(IDC_MONITOR_SCOPE))
        return;
    // With Shift: channel 1's scaled output instead of the electrode voltage.
    LaunchScopeMonitor(GetKeyState(VK_SHIFT) < 0);
}

void CCorvaneDlg::LaunchScopeMonitor(BOOL bScaledOutput)
{
    // The launch waits for the scope to start: a tip shown now would stay on top of its window.
    if (CToolTipCtrl* pToolTips = GetToolTips())
        pToolTips->SendMessage(TTM_POP);
    m_pApp->LaunchScopeMonitor(bScaledOutput);
}

void CCorvaneDlg::CloseScopeMonitor()
{
    m_pApp->CloseScopeMonitor();
}

LRESULT CCorvaneDlg::OnScopeClosed(WPARAM, LPARAM)
{
    // Whoever sent it, the notice only makes the scope program count as not running.
    m_pApp->GetScopeLink().OnClientMessage(g_uScopeCloseMessage);
    return 0;
}

void CCorvaneDlg::EnableModeButtons(int nChannel, BOOL bEnable)
{
    const BOOL allowed[2][4] = {{TRUE, m_bIClamp1Allowed, m_bDCCAllowed, m_bDSEVCAllowed},
                                {TRUE, TRUE, m_bHVICAllowed, m_bTEVCAllowed}};
    // Called on every poll: the buttons are looked up once (each look-up lists the window's
    // children), and enabling a button as it is costs nothing.
    for (int i = 0; i < 4; ++i) {
        HWND& button = m_hModeButtons[nChannel][i];
        if (button == NULL || !::IsWindow(button))
            button = ::GetDlgItem(m_hWnd, kModeButtons[nChannel][i]);
        if (button != NULL)
            ::EnableWindow(button, bEnable && allowed[nChannel][i]);
    }
}

int CCorvaneDlg::GetSelectedModeButton(int nChannel)
{
    for (int id : kModeButtons[nChannel])
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}

void CCorvaneDlg::SelectModeButton(int nId)
{
    const int nChannel = nId >= IDC_MODE_2_IZERO ? 1 : 0;
    CheckRadioButton(kModeButtons[nChannel][0], kModeButtons[nChannel][3], nId);
    RunModeButton((UINT)nId);
}

BOOL CCorvaneDlg::CheckCustomHeadstage(int nChannel)
{
    return m_pApp->CheckCustomHeadstage(nChannel);
}

void CCorvaneDlg::RebuildForHeadstages()
{
    RebuildWindow(TRUE, FALSE);
}

void CCorvaneDlg::ShowNoHeadstage(BOOL bShow)
{
    if (m_noHeadstage.GetSafeHwnd() != NULL)
        m_noHeadstage.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CCorvaneDlg::ShowMeters()
{
    for (CMeterWnd* meter : m_meters)
        if (meter->GetSafeHwnd() != NULL)
            meter->Update();
    UpdateData(FALSE);
}
