#pragma once
// The X Axis page: the display limits in the X axis's units ("s", "ms", or sequences), in a
// continuous variant (the span only) and a sweep variant (both limits within the sweep).
#include "dialogs/PropertyPage.h"
#include "NumberField.h"
#include "StaticFields.h"

class CXAxisPage : public CScopePropertyPage {
public:
    CXAxisPage(CScopeSheetData& data, BOOL sweep);

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnUpdateControls() override;
    BOOL Validate(BOOL quiet, TDM_Control** failing) override;
    void OnApply() override;

private:
    double ToUnits(double sequences) const;
    double ToSequences(double value) const;
    // The fields as whole sequences: the left limit floored, the right one ceiled.
    void GetSequenceLimits(double* first, double* last);

    BOOL m_sweep;
    char m_units[32] = "";
    TDM_FormattedStatic m_leftLabel, m_rightLabel, m_spanLabel, m_firstText, m_lastText, m_spanText, m_sweepText;
    TDM_FloatField m_left, m_right;
};
