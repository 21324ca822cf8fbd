// The channel mode controls of the main window.
#include "CorvaneDlg.h"

#include "resource.h"

void CCorvaneDlg::OnExternalMode(UINT) {}
void CCorvaneDlg::OnModeRadio(UINT nId)
{
    RunModeButton(nId);
}
void CCorvaneDlg::RunModeButton(UINT) {}
void CCorvaneDlg::OnTotalResistance(UINT) {}
