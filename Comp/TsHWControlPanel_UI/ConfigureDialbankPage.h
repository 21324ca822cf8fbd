#pragma once
// One assignment page: a drop-down list of the page's variables for each knob and each button,
// and an indicator per knob and button that lights while the panel reports it.
#include "Button.h"
#include "DialbankInterface.h"
#include "ListControls.h"
#include "TabbedDialog.h"
#include "TsHWControlPanel_UI.h"

class CConfigureDialbankPage : public TDM_TabbedSubDialog {
public:
    CConfigureDialbankPage();
    // The page shows page `index` of the table, offering the listed variables of that page.
    void Setup(DialbankAssignments* table, DialbankVariable* variables, int index);

    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnApply() override;

    // Selects in every list the ids of page `index` of the table (none where no line has it).
    void SelectAssignments(const DialbankAssignments* table);

private:
    void FillLists(int kind, TDM_ComboBox* lists);
    void SetIndicator(TDM_Button* indicators, WPARAM index, WPARAM state);

    DialbankAssignments* m_table = NULL;
    DialbankVariable* m_variables = NULL;
    int m_index = 0;
    TDM_Button m_knobIndicators[DIALBANK_CONTROL_COUNT];
    TDM_Button m_buttonIndicators[DIALBANK_CONTROL_COUNT];
    TDM_ComboBox m_knobLists[DIALBANK_CONTROL_COUNT];
    TDM_ComboBox m_buttonLists[DIALBANK_CONTROL_COUNT];
};
