#pragma once
// The Signals page: one trace at a time, picked in a combo: dots, line width, colour and Y
// limits, and whether dots, width and colour go to every trace.
#include "Button.h"
#include "ColorCombo.h"
#include "dialogs/PropertyPage.h"
#include "SpinField.h"
#include "StaticFields.h"

class CSignalsPage : public CScopePropertyPage {
public:
    explicit CSignalsPage(CScopeSheetData& data);

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnUpdateControls() override;
    BOOL Validate(BOOL quiet, TDM_Control** failing) override;
    void OnApply() override;

private:
    SCOPE_Trace& Current() { return m_data.traces[(size_t)m_data.currentTrace]; }
    void LoadTrace();
    void StoreTrace();

    TDM_ComboBox m_trace;
    TDM_Static m_hidden;
    TDM_CheckBox m_dots;
    TDM_IntSpinField m_width;
    TDM_Spinner m_widthSpinner;
    TDM_ColorCombo m_color{TRUE};
    TDM_CheckBox m_applyToAll;
    TDM_FormattedStatic m_topLabel, m_bottomLabel, m_span;
    TDM_FloatField m_top, m_bottom;
    CTracePreview m_preview;
    // Until the first trace is loaded, and while one is: field events store nothing.
    BOOL m_loading = TRUE;
};
