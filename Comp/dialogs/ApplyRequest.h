#pragma once
// How a control asks its dialog to apply a change: through the dialog's recorded requests, so
// that the dialog acts only on requests this process made for controls it still lists.
#include "Control.h"

// WM_TDM_APPLYNOW or WM_TDM_APPLYLATER for the control's event; nothing when the control has no
// window or its parent is no library dialog.
void TDM_RequestApply(TDM_Control* control, UINT message, int event);
