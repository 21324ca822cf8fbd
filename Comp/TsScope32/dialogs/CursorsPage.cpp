// The Cursors page of the properties sheet.
#include "dialogs/CursorsPage.h"

#include <algorithm>

#include "dialogs/ScopeDialogIds.h"
#include "window/ScopeLibrary.h"

namespace {

const int HELP_CURSORS = 15;
const int PAIR_COUNT = SCOPE_CURSOR_COUNT / 2;

}  // namespace

CCursorsPage::CCursorsPage(CScopeSheetData& data) : CScopePropertyPage(data, IDD_PAGE_CURSORS, IDS_TAB_CURSORS, HELP_CURSORS)
{
    AddControl(IDC_CUR_PAIR, &m_pair);
    AddControl(IDC_CUR_COLOR, &m_color);
    AddControl(IDC_CUR_VISIBLE, &m_visible);
    AddControl(IDC_CUR_LOCK, &m_lock);
    AddControl(IDC_CUR_APPLY_ALL, &m_applyToAll);
}

BOOL CCursorsPage::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = CScopePropertyPage::OnInitDialog(dialog, wParam, lParam);
    // The page edits this copy of the records, and OnApply writes it back. It must be read before
    // LoadPair, which fills the controls from it.
    SCOPE_GetCursorProperties(Scope(), m_cursors, 0, SCOPE_CURSOR_COUNT);
    // Pairs 1 to 8, then the baseline pair.
    for (int pair = 0; pair < PAIR_COUNT - 1; ++pair)
        m_pair.AddInt(pair + 1);
    // The baseline is added last so that a line's position in the box equals its pair index.
    m_pair.AddResourceString(ScopeModule(), IDS_BASELINE);
    m_color.UpdateControl();
    const int active = SCOPE_GetActiveCursor(Scope());
    // Active cursor 5 selects pair index 2, shown as 3. An index outside the cursor range falls
    // back to the first pair.
    m_pair.SetCurSel(active >= 0 && active < SCOPE_CURSOR_COUNT ? active / 2 : 0);
    LoadPair();
    return result;
}

void CCursorsPage::LoadPair()
{
    // Setting the controls may raise events; without this flag StorePair could run halfway and
    // write the previous pair's settings into the new one.
    m_loading = TRUE;
    // The left cursor stands for the whole pair. With no selection, the negative index is raised
    // to 0.
    const SCOPE_Cursor& c = m_cursors[2 * std::max(m_pair.GetCurSel(), 0)];
    m_color.SelectColor(c.color);
    m_lock.SetCheck(c.locked ? BST_CHECKED : BST_UNCHECKED);
    m_visible.SetCheck(c.visible ? BST_CHECKED : BST_UNCHECKED);
    m_loading = FALSE;
}

void CCursorsPage::StorePair()
{
    const int pair = std::max(m_pair.GetCurSel(), 0);
    // Both partners get the same settings, for example records 6 and 7 for pair index 3. Their
    // other fields stay as read.
    for (int i = 2 * pair; i < 2 * pair + 2; ++i) {
        m_cursors[i].color = m_color.GetSelectedColor();
        m_cursors[i].locked = m_lock.GetCheck() == BST_CHECKED;
        m_cursors[i].visible = m_visible.GetCheck() == BST_CHECKED;
    }
}

BOOL CCursorsPage::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = CScopePropertyPage::OnControlEvent(source, itemId, event, data);
    if (m_loading)
        return result;
    // Switching pairs needs no store first, since each edit below is written to m_cursors at once.
    if (source == &m_pair && event == TDM_EV_COMBO_SELCHANGE)
        LoadPair();
    else if ((source == &m_color && event == TDM_EV_COMBO_SELCHANGE) ||
             ((source == &m_visible || source == &m_lock) && event == TDM_EV_BUTTON_CLICKED))
        StorePair();
    return result;
}

void CCursorsPage::OnApply()
{
    // With this box checked, the settings now shown replace those of all pairs, including edits
    // made to other pairs earlier. Positions are left alone.
    if (m_applyToAll.GetCheck() == BST_CHECKED) {
        for (SCOPE_Cursor& c : m_cursors) {
            c.color = m_color.GetSelectedColor();
            c.locked = m_lock.GetCheck() == BST_CHECKED;
            c.visible = m_visible.GetCheck() == BST_CHECKED;
        }
    }
    // All records go back in one call, so edits to pairs no longer shown are applied too.
    SCOPE_SetCursorProperties(Scope(), m_cursors, 0, SCOPE_CURSOR_COUNT);
}
