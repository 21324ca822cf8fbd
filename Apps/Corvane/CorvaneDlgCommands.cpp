// The main window's toolbar commands, the manual and dropped files.
#include "CorvaneDlg.h"

#include "CorvaneApp.h"
#include "resource.h"

BOOL CCorvaneDlg::AcceptsCommands() const
{
    // A disabled main window has a dialog of its own open: a command arriving now (from a
    // Dialbank button, an accelerator or another program) would run inside that dialog.
    return m_hWnd != NULL && IsWindowEnabled();
}

BOOL CCorvaneDlg::BeginCommand(int nButton)
{
    if (!AcceptsCommands())
        return FALSE;
    ::SetFocus(::GetDlgItem(m_hWnd, nButton));
    return TRUE;
}

void CCorvaneDlg::OnAlwaysOnTop()
{
    if (BeginCommand(IDC_ALWAYS_ON_TOP))
        SetAlwaysOnTop(!m_pApp->GetAlwaysOnTop());
}
void CCorvaneDlg::OnLoadConfig() {}
void CCorvaneDlg::OnSaveConfig() {}
void CCorvaneDlg::OnResetDefaults() {}
void CCorvaneDlg::OnSelectDevice() {}
void CCorvaneDlg::OnConfigDialbank() {}
void CCorvaneDlg::OnAudioOptions() {}
void CCorvaneDlg::OnOptions() {}
void CCorvaneDlg::OnQuickSelect(UINT) {}
void CCorvaneDlg::OnHelpManual() {}
void CCorvaneDlg::OnDropFiles(HDROP hDrop)
{
    ::DragFinish(hDrop);
}
LRESULT CCorvaneDlg::OnHelp(WPARAM, LPARAM)
{
    return TRUE;
}
void CCorvaneDlg::UpdateDialbankButton() {}
void CCorvaneDlg::UpdateQuickSelectButtons()
{
    for (int i = 0; i < 3; ++i)
        EnableItem(IDC_QUICK_SELECT_1 + i, !m_pApp->GetQuickSelectPath(i).IsEmpty());
}
