#pragma once
// The update reminder: its settings in the calling program's profile, section "UpdateReminder",
// and its dialog. "LastUpdate" (seconds since 1970) lives under the machine's base key, or, for
// a user who may not write there, under the user's; the later of the two counts.
#include "Dialog.h"
#include "SpinField.h"
#include "StaticFields.h"

#include <string>

struct TCD_ReminderSettings {
    BOOL enabled = TRUE;
    int days = 30;
};

// FALSE when "ReminderDays" was missing and its default was taken.
BOOL TCD_ReadReminderSettings(const char* program, TCD_ReminderSettings* settings);
BOOL TCD_WriteReminderSettings(const char* program, const TCD_ReminderSettings& settings);
int TCD_ReadLastUpdate(const char* program);
BOOL TCD_WriteLastUpdate(const char* program, int when);
int TCD_Now();
// Tests: writes under the machine's key fail, as they do for a user without the right.
void TCD_RefuseMachineWrites(bool refuse);

class CReminderDialog : public TDM_Dialog {
public:
    CReminderDialog(HWND parent, const char* program, const TCD_ReminderSettings& settings);

    // Whether the dialog ended through "Go to Update Page".
    BOOL GoToPage() const { return m_goToPage; }

    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnUpdateControls() override;
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void OnApply() override;
    void EndDialog(INT_PTR result) override;

private:
    std::string m_program;
    int m_storedDays;
    TDM_FormattedStatic m_updated, m_advice;
    TDM_CheckBox m_enabled;
    TDM_IntSpinField m_days;
    TDM_Spinner m_spinner;
    BOOL m_goToPage = FALSE;
    BOOL m_ended = FALSE;
};
