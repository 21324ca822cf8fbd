// Tool-tip texts of the main window's controls.
#include "CorvaneDlg.h"

BOOL CCorvaneDlg::OnToolTipText(UINT, NMHDR*, LRESULT*)
{
    return FALSE;
}
