/*
 * Shows the caller's message with a looping animation and hands the check box back through the
 * caller's record, which must stay alive while the dialog is open.
 */
#include "dialogs/OscKillerWarning.h"

#include "resource.h"

namespace {

const UINT kLastFrame = 43;

}  // namespace

COscKillerWarning::COscKillerWarning(OscKillerWarningInfo* pInfo, CWnd* pParent)
    : CDialog(IDD_OSC_KILLER_WARNING, pParent), m_pInfo(pInfo)
{
}

void COscKillerWarning::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OSC_WARNING_TEXT, m_message);
    DDX_Control(pDX, IDC_OSC_DONT_TELL_AGAIN, m_dontTellAgain);
    DDX_Control(pDX, IDC_OSC_ANIMATION, m_animation);
}

BOOL COscKillerWarning::OnInitDialog()
{
    CString caption;
    caption.Format("Oscillation detected on headstage %d", m_pInfo->nHeadstage + 1);
    // Copied before the base call, whose data exchange puts it on screen.
    m_message = m_pInfo->szText;
    CDialog::OnInitDialog();
    SetWindowText(caption);
    m_dontTellAgain.SetCheck(BST_UNCHECKED);
    m_animation.ShowWindow(SW_SHOW);
    m_animation.Open(IDR_OSC_ANIMATION);
    // A repeat count of -1 plays the frames over and over until the window goes.
    m_animation.Play(0, kLastFrame, (UINT)-1);
    return TRUE;
}

void COscKillerWarning::OnOK()
{
    UpdateData(TRUE);
    // Written at OK only; closing the dialog another way leaves the caller's value.
    m_pInfo->bDontTellAgain = m_dontTellAgain.GetCheck() == BST_CHECKED;
    EndDialog(IDOK);
}
