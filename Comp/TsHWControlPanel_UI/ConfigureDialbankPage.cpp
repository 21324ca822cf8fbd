/*
 * Shows one page of an assignment table as drop-down lists and indicator lights. Setup supplies
 * the table, variables and page index, and has to come before the dialog is created, because
 * OnInitDialog reads all three. From then on the lists hold the user's choices, and the table
 * changes only in OnApply. Meanwhile the page's window is registered as a monitor of the panel,
 * whose messages drive the lights through DialogProc.
 */
#include "ConfigureDialbankPage.h"

#include "TsHWControlPanel.h"
#include "resource.h"

extern HINSTANCE g_module;

namespace {

// Control ids by knob or button index.
const int kKnobIndicatorIds[DIALBANK_CONTROL_COUNT] = {1002, 1011, 1012, 1013, 1014, 1015, 1016, 1017};
// The ids have gaps (knob 0 is 1001, knob 1 is 1003), so they are looked up rather than computed.
const int kKnobListIds[DIALBANK_CONTROL_COUNT] = {1001, 1003, 1004, 1005, 1006, 1007, 1009, 1010};
// These ids do not rise with the index: button 1 is 1026 and button 2 is 1020. The position in the
// array is what ties a control to its button.
const int kButtonIndicatorIds[DIALBANK_CONTROL_COUNT] = {1018, 1026, 1020, 1028, 1022, 1030, 1024, 1032};
const int kButtonListIds[DIALBANK_CONTROL_COUNT] = {1019, 1027, 1021, 1029, 1023, 1031, 1025, 1033};

const DWORD kKnobFlashMs = 30;

struct PanelMessages {
    UINT knobs = RegisterWindowMessageA(TSHWCP_KNOBS_MESSAGE);
    UINT buttons = RegisterWindowMessageA(TSHWCP_BUTTONS_MESSAGE);
    UINT status = RegisterWindowMessageA(TSHWCP_STATUS_MESSAGE);
};

// Registered on first use rather than under the loader lock.
const PanelMessages& Messages()
{
    static const PanelMessages messages;
    return messages;
}

// Clears the selection when no line carries the id, so an earlier choice cannot remain on show. If
// the table holds 42 and no line has it, the list goes blank and OnApply later stores -1 through
// SelectedId.
void SelectId(TDM_ComboBox& list, int id)
{
    if (list.SelectItemData(0, id) < 0)
        list.SetCurSel(-1);
}

int SelectedId(TDM_ComboBox& list)
{
    const int line = list.GetCurSel();
    return line < 0 ? DIALBANK_NO_VARIABLE : (int)list.GetItemData(line);
}

}  // namespace

CConfigureDialbankPage::CConfigureDialbankPage()
    : TDM_TabbedSubDialog(g_module, MAKEINTRESOURCEA(IDD_DIALBANK_PAGE), "")
{
    Messages();
    for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j)
        AddControl(kKnobIndicatorIds[j], &m_knobIndicators[j]);
    for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j)
        AddControl(kKnobListIds[j], &m_knobLists[j]);
    for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j)
        AddControl(kButtonIndicatorIds[j], &m_buttonIndicators[j]);
    for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j)
        AddControl(kButtonListIds[j], &m_buttonLists[j]);
}

void CConfigureDialbankPage::Setup(DialbankAssignments* table, DialbankVariable* variables, int index)
{
    m_table = table;
    m_variables = variables;
    m_index = index;
    SetTitle(table->pages[index].name);
}

INT_PTR CConfigureDialbankPage::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sent from the driver's poll thread, which waits for the flash.
    if (message == Messages().knobs) {
        // The light is held for the flash by blocking this window procedure, so a longer flash
        // also delays the dialog's other messages.
        SetIndicator(m_knobIndicators, wParam, BST_CHECKED);
        Sleep(kKnobFlashMs);
        SetIndicator(m_knobIndicators, wParam, BST_UNCHECKED);
    } else if (message == Messages().buttons) {
        // lParam goes on as the check state: 1 (BST_CHECKED) lights the button's indicator, and it
        // stays lit until a message with 0.
        SetIndicator(m_buttonIndicators, wParam, (WPARAM)lParam);
    }
    return TDM_TabbedSubDialog::DialogProc(dialog, message, wParam, lParam);
}

void CConfigureDialbankPage::SetIndicator(TDM_Button* indicators, WPARAM index, WPARAM state)
{
    // WPARAM is unsigned, so a negative index arrives as a huge value and this one test rejects it
    // too.
    if (index < DIALBANK_CONTROL_COUNT)
        SendMessageA(indicators[index].GetWindow(), BM_SETCHECK, state, 0);
}

BOOL CConfigureDialbankPage::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_TabbedSubDialog::OnInitDialog(dialog, wParam, lParam);
    if (m_table->panel != NULL)
        TSHWCP_RegisterMonitor(m_table->panel, dialog, 0);
    const HICON knobIcon = LoadIconA(g_module, MAKEINTRESOURCEA(IDI_DIALBANK_KNOB));
    const HICON buttonIcon = LoadIconA(g_module, MAKEINTRESOURCEA(IDI_DIALBANK_BUTTON));
    for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j) {
        m_knobIndicators[j].SetIcon(knobIcon);
        m_buttonIndicators[j].SetIcon(buttonIcon);
    }
    // The lists must be filled before SelectAssignments, which finds its lines by the ids stored
    // here.
    FillLists(DIALBANK_KNOB_VARIABLE, m_knobLists);
    FillLists(DIALBANK_BUTTON_VARIABLE, m_buttonLists);
    SelectAssignments(m_table);
    return result;
}

void CConfigureDialbankPage::FillLists(int kind, TDM_ComboBox* lists)
{
    for (const DialbankVariable* v = m_variables; v != NULL; v = v->next) {
        if (v->kind != kind || v->page != m_index)
            continue;
        // A matching variable goes into all eight lists, so the same one can be chosen for several
        // controls.
        for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j) {
            const LRESULT line = lists[j].AddString(v->name);
            // The id is attached to the line that AddString returned, since a sorted list may
            // insert anywhere. A negative result means the string was not added.
            if (line >= 0)
                lists[j].SetItemData((int)line, v->id);
        }
    }
}

void CConfigureDialbankPage::SelectAssignments(const DialbankAssignments* table)
{
    const DialbankPage& page = table->pages[m_index];
    for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j) {
        SelectId(m_knobLists[j], page.knob[j]);
        SelectId(m_buttonLists[j], page.button[j]);
    }
}

void CConfigureDialbankPage::OnDestroy()
{
    const HWND window = GetWindow();   // the base lets go of it
    TDM_TabbedSubDialog::OnDestroy();
    // Withdraws the same window and panel that OnInitDialog registered.
    if (m_table->panel != NULL)
        TSHWCP_UnRegisterMonitor(m_table->panel, window, 0);
}

void CConfigureDialbankPage::OnApply()
{
    TDM_TabbedSubDialog::OnApply();
    DialbankPage& page = m_table->pages[m_index];
    for (int j = 0; j < DIALBANK_CONTROL_COUNT; ++j) {
        page.knob[j] = SelectedId(m_knobLists[j]);
        page.button[j] = SelectedId(m_buttonLists[j]);
    }
}
