#pragma once
// How every field of the library validates its value and shows a failure.
#include "Control.h"
#include "Value.h"

// Shows a failed validation's message in an error box ("Error", one OK button) owned by the
// control's owner window. The message is shown as it is, whatever it holds.
void TDM_ShowValidationText(TDM_Control* control, const char* message);

// Validates the value under the control's field name; on a failure, unless quiet, the control
// takes the focus and shows the message. The caller reads the window into the value first.
BOOL TDM_ValidateField(TDM_Control* control, TDM_Value& value, BOOL quiet);
