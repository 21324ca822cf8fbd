// "Set Threshold" and "Set Pretrigger Length", and the display's operations that run them.
#include "dialogs/TriggerDialogs.h"

#include <algorithm>

#include "dialogs/ScopeDialogIds.h"
#include "display/ScopeDisplay.h"
#include "drawing/WholeCount.h"
#include "panes/TracePane.h"
#include "window/ScopeLibrary.h"

namespace {

const int HELP_THRESHOLD = 1;
const int HELP_PRETRIGGER = 2;
// Characters of the units text that the label can show. The buffer is one larger, for the
// terminator that lstrcpynA writes even when it cuts the text.
const int UNITS_SHOWN = 30;

}  // namespace

CThresholdDlg::CThresholdDlg(HWND scope, const char* units, float threshold, float low, float high)
    : CScopeHelpDialog(scope, HELP_THRESHOLD)
{
    char shown[UNITS_SHOWN + 1];
    lstrcpynA(shown, units, sizeof shown);
    m_label.SetArg(0, shown);
    // The full-scale limits may come in either order: 5 and -5 give the range -5 to 5.
    m_field.SetRange(std::min(low, high), std::max(low, high));
    m_field.SetValue(threshold);
    AddControl(IDC_THRESHOLD_LABEL, &m_label);
    AddControl(IDC_THRESHOLD_VALUE, &m_field);
}

void CThresholdDlg::OnApply()
{
    m_accepted = TRUE;
    m_value = m_field.GetValue();
}

CPretriggerDlg::CPretriggerDlg(HWND scope, float lengthMs, float maxMs)
    : CScopeHelpDialog(scope, HELP_PRETRIGGER)
{
    AddControl(IDC_PRETRIGGER_VALUE, &m_field);
    AddControl(IDC_PRETRIGGER_SPINNER, &m_spinner);
    AddControl(IDC_PRETRIGGER_SAMPLES, &m_samplesText);
    m_field.AttachSpinner(&m_spinner);
    // The field alone holds the value: the spinner and the samples text follow it.
    m_spinner.SetTrackChanges(FALSE);
    m_samplesText.SetTrackChanges(FALSE);
    // A negative maximum becomes 0, so the range never ends below its start. The last argument is
    // the spinner's step.
    m_field.SetRange(0.0f, std::max(maxMs, 0.0f), 1.0f);
    m_field.SetValue(lengthMs);
}

BOOL CPretriggerDlg::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = CScopeHelpDialog::OnInitDialog(dialog, wParam, lParam);
    m_field.BindSpinnerEvents();
    // No edit event has come yet, so the samples text gets its first content here; later changes
    // arrive through OnControlEvent.
    ShowSamples();
    return result;
}

BOOL CPretriggerDlg::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = CScopeHelpDialog::OnControlEvent(source, itemId, event, data);
    if (source == &m_field && event == TDM_EV_EDIT_CHANGE)
        ShowSamples();
    return result;
}

void CPretriggerDlg::OnApply()
{
    m_accepted = TRUE;
    // The conversion to samples is done while applying, so the caller can fetch the count after
    // the dialog has closed.
    m_samples = Samples();
}

int CPretriggerDlg::Samples()
{
    const double samples = WholeCount(SCOPE_MStoSequences(Scope(), m_field.GetValue()), WholeRounding::Truncate);
    // The limits are applied as doubles, because converting a double beyond int's range is
    // undefined. Negative lengths and NaN fail the comparison and give 0.
    return samples > 0.0 ? (int)std::min(samples, (double)INT_MAX) : 0;
}

void CPretriggerDlg::ShowSamples()
{
    const int samples = Samples();
    m_samplesText.SetArgInt(0, samples);
    // The singular is for exactly 1; 0 takes the plural.
    m_samplesText.SetArgResource(1, ScopeModule(), samples == 1 ? IDS_SAMPLE : IDS_SAMPLES);
}

int CScopeDisplay::RunThresholdDialog()
{
    const CTracePane* pane = GetEventPane();
    if (!pane || (m_flags & SCOPE_FLAG_NO_PROPERTIES))
        return 0;
    const SCOPE_Trace& trace = pane->GetTrace();
    HWND scope = m_window;
    CThresholdDlg dialog(scope, trace.units, m_threshold, trace.fullScaleMin, trace.fullScaleMax);
    // From here on this object may have been replaced: only the window is used.
    const int result = (int)dialog.Run(IDD_SCOPE_THRESHOLD);
    // OK alone is not enough: without a call of OnApply nothing is marked as accepted and the host
    // hears nothing.
    if (result == IDOK && dialog.IsAccepted()) {
        // The notification carries this local's address, so the pointer is good only until this
        // function returns.
        float value = dialog.GetAccepted();
        SCOPE_SendNotification(scope, SCOPE_NOTIFY_THRESHOLD_SET, (LPARAM)&value);
    }
    return result;
}

int CScopeDisplay::RunPretriggerDialog()
{
    if (m_panes.GetCount() == 0 || (m_flags & SCOPE_FLAG_NO_PROPERTIES))
        return 0;
    HWND scope = m_window;
    CPretriggerDlg dialog(scope, (float)SequencesToMS(m_pretrigger), (float)SequencesToMS(m_sequencesPerScreen));
    const int result = (int)dialog.Run(IDD_SCOPE_PRETRIGGER);
    if (result == 0)
        return 0;
    if (result == IDOK && dialog.IsAccepted())
        SCOPE_SendNotification(scope, SCOPE_NOTIFY_PRETRIGGER_SET, dialog.GetAccepted());
    // Every nonzero dialog result becomes 1, so Cancel and OK look alike to the caller;
    // RunThresholdDialog passes the result on unchanged.
    return 1;
}
