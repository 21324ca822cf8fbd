// The threshold and pretrigger dialogs are not built yet: every request is refused.
#include "EventDialogs.h"

BOOL RunThresholdDialog(HWND)
{
    return FALSE;
}

BOOL RunPretriggerDialog(HWND)
{
    return FALSE;
}
