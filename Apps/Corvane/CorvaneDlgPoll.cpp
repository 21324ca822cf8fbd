// The poll cycle of the main window.
#include "CorvaneDlg.h"

#include "resource.h"

void CCorvaneDlg::OnTimer(UINT_PTR nId)
{
    if (nId != IDT_POLL)
        CDialog::OnTimer(nId);
}

void CCorvaneDlg::FollowAutoSwitch(int) {}

void CCorvaneDlg::CheckHeadstageChanges() {}

void CCorvaneDlg::PlayHeadstageSound(BOOL) {}
