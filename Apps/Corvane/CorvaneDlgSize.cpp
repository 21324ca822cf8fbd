// Size states, sizing and scrolling of the main window.
#include "CorvaneDlg.h"

void CCorvaneDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
}
void CCorvaneDlg::OnSizing(UINT, LPRECT) {}
void CCorvaneDlg::OnHScroll(UINT nCode, UINT nPos, CWnd* pBar)
{
    CDialog::OnHScroll(nCode, nPos, pBar);
}
void CCorvaneDlg::OnVScroll(UINT nCode, UINT nPos, CWnd* pBar)
{
    CDialog::OnVScroll(nCode, nPos, pBar);
}
