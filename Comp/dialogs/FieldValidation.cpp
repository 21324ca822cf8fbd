// Validation of fields and the error box.
#include "FieldValidation.h"

#include "MessageBox.h"

namespace {

// The message buffer every field gives its value.
const int kMessageSize = 260;

}  // namespace

void TDM_ShowValidationText(TDM_Control* control, const char* message)
{
    // An argument, not the template: a field name may hold "%1".
    TDM_ShowMessageBox(control->GetOwnerWindow(), NULL, "%0", MB_ICONERROR, message);
}

BOOL TDM_ValidateField(TDM_Control* control, TDM_Value& value, BOOL quiet)
{
    char message[kMessageSize];
    if (value.Validate(control->GetName(), message, sizeof message, nullptr))
        return TRUE;
    if (!quiet) {
        control->SetFocus();
        TDM_ShowValidationText(control, message);
    }
    return FALSE;
}
