// The properties sheet and the export that runs it.
#include "dialogs/PropertySheet.h"

#include <algorithm>

#include "dialogs/ColorsFontsPage.h"
#include "dialogs/CursorsPage.h"
#include "dialogs/GeneralPage.h"
#include "dialogs/ScopeDialogIds.h"
#include "dialogs/ShowHidePage.h"
#include "dialogs/SignalsPage.h"
#include "dialogs/XAxisPage.h"
#include "window/ScopeLibrary.h"

// Runs the modal sheet over one set of working copies and writes the result to the display. Load
// must succeed before Run, because it fills the data that the page constructors read and then adds
// the pages. On acceptance ApplyPages makes sure that OnApply runs when something changed, and
// OnApply sends flags, then traces, then the active trace. The exported function at the end drives
// this sequence and remembers the last tab.
CScopePropertySheet::CScopePropertySheet(HWND display, HWND owner, int startTab)
    : TDM_TabbedDialog(IDC_SHEET_TAB), m_owner(owner), m_startTab(startTab)
{
    m_data.scope = display;
    SetCreateAllPages(FALSE);
    SetHelp(IDC_SCOPE_HELP, NULL, NULL, 0);
}

CScopePropertySheet::~CScopePropertySheet() = default;

BOOL CScopePropertySheet::Load()
{
    if (!m_data.Load(m_data.scope))
        return FALSE;
    // Each page with its tab number (1 General ... 6 Cursors), in tab order.
    AddSheetPage(new CScopeGeneralPage(m_data), 1);
    AddSheetPage(new CXAxisPage(m_data, SCOPE_GetMode(m_data.scope) == SCOPE_MODE_SWEEP), 2);
    AddSheetPage(new CSignalsPage(m_data), 3);
    AddSheetPage(new CShowHidePage(m_data), 4);
    AddSheetPage(new CColorsFontsPage(m_data), 5);
    AddSheetPage(new CCursorsPage(m_data), 6);
    return TRUE;
}

// The sheet owns the page through m_pages, while the library gets a plain pointer. Both vectors
// grow together, so a page index also finds its tab number.
void CScopePropertySheet::AddSheetPage(CScopePropertyPage* page, int tabNumber)
{
    m_pages.emplace_back(page);
    m_tabNumbers.push_back(tabNumber);
    AddPage(page, FALSE);
}

int CScopePropertySheet::GetCurrentTabNumber() const
{
    const int index = GetCurrentPageIndex();
    return index >= 0 && (size_t)index < m_tabNumbers.size() ? m_tabNumbers[(size_t)index] : 1;
}

INT_PTR CScopePropertySheet::Run()
{
    return RunModal(ScopeModule(), MAKEINTRESOURCEA(IDD_SCOPE_SHEET), m_owner);
}

BOOL CScopePropertySheet::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_TabbedDialog::OnInitDialog(dialog, wParam, lParam);
    HelpButton().Enable(SCOPE_IsHelpAvailable(m_data.scope));
    const auto start = std::find(m_tabNumbers.begin(), m_tabNumbers.end(), m_startTab);
    // Tab 6 is found at index 5; a number not in the list selects index 0.
    SelectPage(start == m_tabNumbers.end() ? 0 : (int)(start - m_tabNumbers.begin()));
    return result;
}

BOOL CScopePropertySheet::IsModified()
{
    if (TDM_TabbedDialog::IsModified() || m_data.flags != m_data.initialFlags)
        return TRUE;
    for (auto& page : m_pages)
        if (page->GetWindow() && page->IsModified())
            return TRUE;
    return FALSE;
}

// The library applies the sheet when its own controls changed; this sheet also applies when
// a page or the working flags did.
BOOL CScopePropertySheet::ApplyPages()
{
    m_applied = FALSE;
    // Taken before the base call, so that whatever applying does to the modified state cannot
    // alter the decision. m_applied then shows whether the base already ran OnApply, which keeps
    // the write from happening twice.
    const BOOL changed = IsModified();
    if (!TDM_TabbedDialog::ApplyPages())
        return FALSE;
    if (changed && !m_applied)
        OnApply();
    return TRUE;
}

void CScopePropertySheet::OnApply()
{
    m_applied = TRUE;
    HWND scope = m_data.scope;
    // A flag change may replace the display object; every step goes through the window.
    if (m_data.flags != m_data.initialFlags)
        SCOPE_SetFlags(scope, SCOPE_OP_SET, m_data.flags);
    if (!m_data.traces.empty()) {
        // The traces go in position order (and are renumbered so); the current one follows.
        const int currentPosition = m_data.traces[(size_t)m_data.currentTrace].position;
        std::stable_sort(m_data.traces.begin(), m_data.traces.end(),
                         [](const SCOPE_Trace& a, const SCOPE_Trace& b) { return a.position < b.position; });
        int current = 0;
        for (size_t i = 0; i < m_data.traces.size(); ++i)
            if (m_data.traces[i].position == currentPosition)
                current = (int)i;
        SCOPE_SetTraces(scope, m_data.traces.data(), (int)m_data.traces.size());
        SCOPE_SetActiveTrace(scope, current, TRUE);
    }
    SCOPE_SendNotification(scope, SCOPE_NOTIFY_SCALE_CHANGED, (LPARAM)scope);
}

int WINAPI SCOPE_PropertiesDialog(HWND scope, int tab)
{
    if (SCOPE_GetNumTraces(scope) <= 0 || (SCOPE_GetFlags(scope) & SCOPE_FLAG_NO_PROPERTIES))
        return -1;
    try {
        if (tab <= 0)
            tab = SCOPE_GetPropTab(scope);
        CScopePropertySheet sheet(scope, SCOPE_GetDlgParent(scope), tab);
        if (!sheet.Load())
            return -1;
        const INT_PTR result = sheet.Run();
        // A result of zero or less leaves the remembered tab unchanged.
        if (result <= 0)
            return -1;
        SCOPE_SetPropTab(scope, sheet.GetCurrentTabNumber());
        return (int)result;
    } catch (...) {
        return -1;
    }
}
