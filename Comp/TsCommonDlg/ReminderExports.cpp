// The update reminder's exports; each takes the calling program's name first, which names its
// profile and fills %0 of the dialog's texts.
#include "ShellEvents.h"
#include "UpdateReminder.h"

namespace {

const int kSecondsPerDay = 86400;

}  // namespace

extern "C" BOOL __cdecl REMD_GetReminderSettings(const char* program, int* enabled, int* days)
{
    if (program == NULL)
        return FALSE;
    TCD_ReminderSettings settings;
    const BOOL found = TCD_ReadReminderSettings(program, &settings);
    if (enabled != NULL)
        *enabled = settings.enabled;
    if (days != NULL)
        *days = settings.days;
    return found;
}

extern "C" BOOL __cdecl REMD_SetReminderSettings(const char* program, int enabled, int days)
{
    if (program == NULL)
        return FALSE;
    TCD_ReminderSettings settings;
    settings.enabled = enabled;
    settings.days = days;
    return TCD_WriteReminderSettings(program, settings);
}

extern "C" BOOL __cdecl REMD_GotoUpdatePage(const char* program, const char* url)
{
    if (program == NULL || url == NULL || !OpenUrl(url))
        return FALSE;
    TCD_WriteLastUpdate(program, TCD_Now());
    return TRUE;
}

extern "C" BOOL __cdecl REMD_CheckForUpdateReminder(HWND parent, const char* program, const char* url)
{
    if (program == NULL)
        return FALSE;
    TCD_ReminderSettings settings;
    TCD_ReadReminderSettings(program, &settings);
    // The difference is taken as unsigned: a time in the future (a clock set back) is due.
    const unsigned elapsed = (unsigned)(TCD_Now() - TCD_ReadLastUpdate(program));
    if (!settings.enabled || (int)(elapsed / kSecondsPerDay) < settings.days)
        return FALSE;
    CReminderDialog dialog(parent, program, settings);
    if (dialog.DoModal() != IDOK || !dialog.GoToPage())
        return FALSE;
    REMD_GotoUpdatePage(program, url);
    return TRUE;
}
