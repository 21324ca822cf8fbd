#pragma once
// "Set Threshold" and "Set Pretrigger Length": the user types the value instead of dragging its
// marker. Neither changes the display: what OK accepts the caller proposes to the host.
#include "dialogs/ScopeHelpDialog.h"
#include "SpinField.h"
#include "StaticFields.h"

class CThresholdDlg : public CScopeHelpDialog {
public:
    // The field takes values from `low` to `high` (the trace's full-scale limits).
    CThresholdDlg(HWND scope, const char* units, float threshold, float low, float high);

    // Whether OK accepted a changed value, and that value.
    BOOL IsAccepted() const { return m_accepted; }
    float GetAccepted() const { return m_value; }

    void OnApply() override;

private:
    TDM_FormattedStatic m_label;
    TDM_FloatField m_field;
    BOOL m_accepted = FALSE;
    float m_value = 0.0f;
};

class CPretriggerDlg : public CScopeHelpDialog {
public:
    // The field takes 0 to `maxMs` (one screen or sweep) in steps of 1 ms.
    CPretriggerDlg(HWND scope, float lengthMs, float maxMs);

    BOOL IsAccepted() const { return m_accepted; }
    // Samples of the accepted length.
    int GetAccepted() const { return m_samples; }

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnApply() override;

private:
    // The field's length in whole samples.
    int Samples();
    void ShowSamples();

    TDM_FloatSpinField m_field;
    TDM_Spinner m_spinner;
    TDM_FormattedStatic m_samplesText;
    BOOL m_accepted = FALSE;
    int m_samples = 0;
};
