// The main window's toolbar commands, the manual and dropped files.
#include "CorvaneDlg.h"

#include "CorvaneApp.h"
#include "resource.h"

void CCorvaneDlg::OnResizeWindow() {}
void CCorvaneDlg::OnAlwaysOnTop() {}
void CCorvaneDlg::OnLoadConfig() {}
void CCorvaneDlg::OnSaveConfig() {}
void CCorvaneDlg::OnResetDefaults() {}
void CCorvaneDlg::OnSelectDevice() {}
void CCorvaneDlg::OnConfigDialbank() {}
void CCorvaneDlg::OnAudioOptions() {}
void CCorvaneDlg::OnOptions() {}
void CCorvaneDlg::OnMonitorScope() {}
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
void CCorvaneDlg::UpdateQuickSelectButtons() {}
