#include "WaitIndicator.h"

#include "ScopeDlg.h"
#include "resource.h"

CWaitIndicator::CWaitIndicator(CScopeDlg& dialog) : m_dialog(dialog)
{
    dialog.SetDlgItemText(IDC_SWEEP_RATE, "please\nwait...");
    ::ShowWindow(::GetDlgItem(dialog.m_hWnd, IDC_SWEEP_RATE), SW_SHOW);
    dialog.m_waitAnimation.ShowWindow(SW_SHOW);
    dialog.m_waitAnimation.Play(0, 0xFFFF, static_cast<UINT>(-1));
    // The dialog gets no other chance to paint while the device is counted and opened.
    dialog.UpdateWindow();
}

CWaitIndicator::~CWaitIndicator()
{
    m_dialog.m_waitAnimation.Stop();
    m_dialog.m_waitAnimation.ShowWindow(SW_HIDE);
}
