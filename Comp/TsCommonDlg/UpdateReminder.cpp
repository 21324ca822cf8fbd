/*
 * Keeps the reminder's settings and the time of the last update in the calling program's profile,
 * and runs the dialog that edits the settings. The time goes under the machine's base key first,
 * by switching the profile's base for the span of one block, with the user's key as the second
 * place. The dialog fills its controls from the settings given to its constructor, stamps the time
 * as it opens and saves in OnApply. EndDialog sets the flag that tells a click on the go button
 * whether OnOK closed the dialog.
 */
#include "UpdateReminder.h"

#include "CommonDlgLibrary.h"
#include "MessageFormat.h"
#include "Profile.h"
#include "resource.h"

#include <time.h>

#include <algorithm>

namespace {

const char kSection[] = "UpdateReminder";
const char kEnabledKey[] = "UpdateReminders";
const char kDaysKey[] = "ReminderDays";
const char kLastUpdateKey[] = "LastUpdate";
const int kLeastDays = 7, kMostDays = 365;

// Consulted only by TCD_WriteLastUpdate, where it sends the time straight to the user's key; INI
// mode ignores it.
bool g_refuseMachineWrites = false;

// The profile's base key switched to the machine's for one read or write, and back.
class CMachineBaseKey {
public:
    // The object's lifetime is the span of the switch: profile calls after its block use the
    // previous key again, even when the block is left by a return.
    CMachineBaseKey() : m_previous(TSU_GetRegistryBaseKey())
    {
        if (m_previous != NULL)
            TSU_SetRegistryBaseKey(HKEY_LOCAL_MACHINE);
    }
    ~CMachineBaseKey()
    {
        if (m_previous != NULL)
            TSU_SetRegistryBaseKey(m_previous);
    }
    // In INI mode there is one file, and no machine key.
    bool IsRegistry() const { return m_previous != NULL; }

private:
    HKEY m_previous;
};

}  // namespace

void TCD_RefuseMachineWrites(bool refuse)
{
    g_refuseMachineWrites = refuse;
}

int TCD_Now()
{
    return (int)time(NULL);
}

BOOL TCD_ReadReminderSettings(const char* program, TCD_ReminderSettings* settings)
{
    unsigned days = 30;
    TSU_GetProfileBool(kSection, kEnabledKey, TRUE, &settings->enabled, program);
    // The result speaks for the number of days alone; a missing enabled flag goes unreported.
    const BOOL found = TSU_GetProfileUInt(kSection, kDaysKey, 30, &days, program);
    settings->days = (int)days;
    return found;
}

BOOL TCD_WriteReminderSettings(const char* program, const TCD_ReminderSettings& settings)
{
    TSU_WriteProfileBool(kSection, kEnabledKey, settings.enabled, program);
    return TSU_WriteProfileInt(kSection, kDaysKey, settings.days, program);
}

int TCD_ReadLastUpdate(const char* program)
{
    int machine = 0, user = 0;
    {
        // The block ends the switch before the user's value is read below; without it both reads
        // would go to the machine's key. A missing value counts as 0, so a machine time of 1000
        // and no user time give 1000.
        CMachineBaseKey base;
        TSU_GetProfileInt(kSection, kLastUpdateKey, 0, &machine, program);
        if (!base.IsRegistry())
            return machine;
    }
    TSU_GetProfileInt(kSection, kLastUpdateKey, 0, &user, program);
    return std::max(machine, user);
}

BOOL TCD_WriteLastUpdate(const char* program, int when)
{
    {
        CMachineBaseKey base;
        if (!base.IsRegistry())
            return TSU_WriteProfileInt(kSection, kLastUpdateKey, when, program);
        if (!g_refuseMachineWrites && TSU_WriteProfileInt(kSection, kLastUpdateKey, when, program))
            return TRUE;
    }
    // A user who may not write the machine's key keeps the time in the user's own.
    return TSU_WriteProfileInt(kSection, kLastUpdateKey, when, program);
}

// The number of days is also kept as it was stored, because OnInitDialog has to recognise one
// outside 7 to 365.
CReminderDialog::CReminderDialog(HWND parent, const char* program, const TCD_ReminderSettings& settings)
    : TDM_Dialog(TCD_GetLibraryModule(), MAKEINTRESOURCEA(IDD_UPDATE_REMINDER), parent),
      m_program(program),
      m_storedDays(settings.days)
{
    m_enabled.SetCheckState(settings.enabled ? BST_CHECKED : BST_UNCHECKED);
    m_days.AttachSpinner(&m_spinner);
    m_days.SetRange(kLeastDays, kMostDays, 1);
    m_days.SetValue(settings.days);
    AddControl(IDC_REMINDER_UPDATED, &m_updated);
    AddControl(IDC_REMINDER_ADVICE, &m_advice);
    AddControl(IDC_REMINDER_ENABLED, &m_enabled);
    AddControl(IDC_REMINDER_DAYS, &m_days);
    AddControl(IDC_REMINDER_SPINNER, &m_spinner);
}

BOOL CReminderDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
    m_days.BindSpinnerEvents();
    // A stored number outside the range is shown as it is: the dialog's check refuses it.
    if (m_storedDays < kLeastDays || m_storedDays > kMostDays)
        SetDlgItemInt(dialog, IDC_REMINDER_DAYS, (UINT)m_storedDays, TRUE);
    char caption[512];
    GetWindowTextA(dialog, caption, sizeof caption);
    char filled[512];
    // The template's caption is itself a format string, with the program's name as its first
    // argument; the other arguments are zero.
    const UINT_PTR args[TSU_FORMAT_ARG_COUNT] = {(UINT_PTR)m_program.c_str()};
    TSU_FormatArgsArray(filled, sizeof filled, (UINT_PTR)caption, args);
    SetWindowTextA(dialog, filled);
    m_updated.SetArg(0, m_program.c_str());
    m_advice.SetArg(0, m_program.c_str());
    // Showing the reminder starts the count of days again, whatever the user chooses.
    TCD_WriteLastUpdate(m_program.c_str(), TCD_Now());
    return result;
}

void CReminderDialog::OnUpdateControls()
{
    TDM_Dialog::OnUpdateControls();
    // The number can be edited only while reminders are on, but OnApply saves it either way.
    const BOOL enabled = m_enabled.GetCheckState() == BST_CHECKED;
    m_days.Enable(enabled);
    m_spinner.Enable(enabled);
}

BOOL CReminderDialog::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    if (itemId == IDC_REMINDER_GO && event == TDM_EV_BUTTON_CLICKED) {
        // Set before OnOK, so that it already holds when the dialog ends.
        m_goToPage = TRUE;
        OnOK();
        // Refused by the check: the dialog stays, and a later "Check updates later" must not
        // open the page.
        if (!m_ended)
            m_goToPage = FALSE;
    }
    return TDM_Dialog::OnControlEvent(source, itemId, event, data);
}

void CReminderDialog::OnApply()
{
    TCD_ReminderSettings settings;
    settings.enabled = m_enabled.GetCheckState() == BST_CHECKED;
    settings.days = m_days.GetValue();
    TCD_WriteReminderSettings(m_program.c_str(), settings);
}

void CReminderDialog::EndDialog(INT_PTR result)
{
    // OnControlEvent reads this after OnOK to tell a closed dialog from a refused one.
    m_ended = TRUE;
    TDM_Dialog::EndDialog(result);
}
