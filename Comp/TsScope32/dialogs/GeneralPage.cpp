// The General page of the properties sheet.
#include "dialogs/GeneralPage.h"

#include "dialogs/ScopeDialogIds.h"

namespace {

// Maps checks and a radio group to the display's flag word and erase strategy. The constructor
// sets the checks from the working flags. Each handled event then stores them back into those
// flags before the preview and erase group are refreshed from them. The erase strategy has no
// working copy: it is read from the display at initialisation and written back by OnApply.
const int HELP_GENERAL = 10;

struct FlagCheck {
    int id;
    UINT bit;
    bool shownWhenClear;   // checked when the bit is clear
};

const FlagCheck CHECKS[CScopeGeneralPage::CHECK_COUNT] = {
    {IDC_GEN_HSCROLL, SCOPE_FLAG_NO_HSCROLL, true},
    {IDC_GEN_VSCROLL, SCOPE_FLAG_NO_VSCROLL, true},
    {IDC_GEN_NAME_UNITS, SCOPE_FLAG_NO_NAME_UNITS, true},
    {IDC_GEN_XAXIS, SCOPE_FLAG_NO_XAXIS, true},
    {IDC_GEN_YAXIS, SCOPE_FLAG_NO_YAXIS, true},
    {IDC_GEN_HGRID, SCOPE_FLAG_NO_HGRID, true},
    {IDC_GEN_VGRID, SCOPE_FLAG_NO_VGRID, true},
    {IDC_GEN_AVERAGE, SCOPE_FLAG_NO_AVERAGE, true},
    {IDC_GEN_OVERLAP, SCOPE_FLAG_OVERLAP, false},
    {IDC_GEN_CLIP, SCOPE_FLAG_CLIP, false},
    {IDC_GEN_FULL_SCREEN, SCOPE_FLAG_FULL_SCREEN_UPDATE, false},
    {IDC_GEN_ROLLING, SCOPE_FLAG_ROLLING, false},
    {IDC_GEN_PERSISTENT, SCOPE_FLAG_PERSISTENT, false},
    {IDC_GEN_AUTOZERO, SCOPE_FLAG_AUTOZERO, false},
    {IDC_GEN_PRINT_FILLED, SCOPE_FLAG_PRINT_WHEN_FILLED, false},
    {IDC_GEN_REDRAW_ACQ, SCOPE_FLAG_NO_REDRAW_DURING_ACQ, true},
};

// Buttons 0-3 of the erase group and the strategies they stand for.
const int ERASE_STRATEGIES[] = {0, 3, 2, 1};
// Selected when no button carries the display's strategy; its own value in the table is 1.
const int ERASE_OTHER_BUTTON = 3;

// Returns a reference into CHECKS, not a copy, because OnInitDialog subtracts the array's start to
// get the index into m_checks. An unknown id yields entry 0.
const FlagCheck& CheckOf(int id)
{
    for (const FlagCheck& c : CHECKS)
        if (c.id == id)
            return c;
    return CHECKS[0];
}

}  // namespace

CScopeGeneralPage::CScopeGeneralPage(CScopeSheetData& data)
    : CScopePropertyPage(data, IDD_PAGE_GENERAL, IDS_TAB_GENERAL, HELP_GENERAL)
{
    for (int i = 0; i < CHECK_COUNT; ++i) {
        AddControl(CHECKS[i].id, &m_checks[i]);
        const bool set = (data.flags & CHECKS[i].bit) != 0;
        // With shownWhenClear true, a set bit gives true != true, so unchecked; with it false, a
        // set bit gives a checked box. StoreFlags inverts this with the same comparison.
        m_checks[i].SetCheck(set != CHECKS[i].shownWhenClear ? BST_CHECKED : BST_UNCHECKED);
    }
    AddControl(IDC_TRACE_PREVIEW, &m_preview);
}

BOOL CScopeGeneralPage::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    m_erase.AttachRange(this, IDC_GEN_ERASE_FIRST, IDC_GEN_ERASE_LAST, 4, ERASE_STRATEGIES);
    if (!m_erase.SelectByUserValue(SCOPE_GetEraseStrategy(Scope())))
        m_erase.SetSelection(ERASE_OTHER_BUTTON);
    const BOOL result = CScopePropertyPage::OnInitDialog(dialog, wParam, lParam);
    auto check = [&](int id) -> TDM_CheckBox& { return m_checks[&CheckOf(id) - CHECKS]; };
    if (SCOPE_GetMode(Scope()) == SCOPE_MODE_SWEEP) {
        check(IDC_GEN_ROLLING).Enable(FALSE);
    } else {
        check(IDC_GEN_PERSISTENT).Enable(FALSE);
        // Only the display of the check changes: it is disabled next, so StoreFlags skips it and
        // the flag bit survives.
        check(IDC_GEN_HSCROLL).SetCheck(BST_UNCHECKED);
        check(IDC_GEN_HSCROLL).Enable(FALSE);
    }
    check(IDC_GEN_AUTOZERO).Enable(SCOPE_IsAutoZeroAllowed(Scope()));
    if (m_data.flags & SCOPE_FLAG_HIDE_PRINT_OPTION)
        check(IDC_GEN_PRINT_FILLED).Show(SW_HIDE);
    return result;
}

BOOL CScopeGeneralPage::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = CScopePropertyPage::OnControlEvent(source, itemId, event, data);
    if (event == 0 || event == TDM_EV_BUTTON_CLICKED) {
        // Flags come first, since OnUpdateControls reads them for the grids and the erase group.
        StoreFlags();
        OnUpdateControls();
    }
    return result;
}

void CScopeGeneralPage::StoreFlags()
{
    // Starting from the current flags keeps bits that have no check here, such as the Signals
    // page's SCOPE_FLAG_APPLY_TO_ALL.
    UINT flags = m_data.flags;
    for (int i = 0; i < CHECK_COUNT; ++i) {
        if (!m_checks[i].GetWindow() || !m_checks[i].IsWindowEnabled())
            continue;
        const bool checked = m_checks[i].GetCheck() == BST_CHECKED;
        const bool set = checked != CHECKS[i].shownWhenClear;
        flags = set ? (flags | CHECKS[i].bit) : (flags & ~CHECKS[i].bit);
    }
    m_data.flags = flags;
}

void CScopeGeneralPage::OnUpdateControls()
{
    StylePreview(m_preview);
    m_erase.Enable(!(m_data.flags & (SCOPE_FLAG_ROLLING | SCOPE_FLAG_PERSISTENT)));
}

void CScopeGeneralPage::OnApply()
{
    SCOPE_SetEraseStrategy(Scope(), m_erase.GetSelectedUserValue());
}
