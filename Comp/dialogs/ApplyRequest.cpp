// Apply requests of the fields and list boxes.
#include "ApplyRequest.h"

#include "Dialog.h"
#include "DlgLibrary.h"

void TDM_RequestApply(TDM_Control* control, UINT message, int event)
{
    if (control == nullptr || control->GetWindow() == NULL)
        return;
    auto* dialog = (TDM_Dialog*)TDM_GetDlgObject(::GetParent(control->GetWindow()));
    if (dialog != nullptr)
        dialog->PostApplyRequest(control, message, event);
}
