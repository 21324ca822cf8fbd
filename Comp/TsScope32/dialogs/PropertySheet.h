#pragma once
// The "Window Properties" sheet of a display: pages made when first shown, edits kept in the
// sheet's working copies, and everything written back through the exports on OK.
#include <memory>
#include <vector>

#include "dialogs/PropertyPage.h"

class CScopePropertySheet : public TDM_TabbedDialog {
public:
    // startTab: 1 General, 2 X Axis, 3 Signals, 4 Show/Hide, 5 Colors/Fonts, 6 Cursors; another
    // opens the first page.
    CScopePropertySheet(HWND display, HWND owner, int startTab);
    ~CScopePropertySheet() override;

    // FALSE when the display's traces cannot be held.
    BOOL Load();
    INT_PTR Run();
    // The tab number of the page shown.
    int GetCurrentTabNumber() const;

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    // The sheet's flags, or any page shown, changed.
    BOOL IsModified() override;
    BOOL ApplyPages() override;
    void OnApply() override;

private:
    void AddSheetPage(CScopePropertyPage* page, int tabNumber);

    CScopeSheetData m_data;
    HWND m_owner;
    int m_startTab;
    BOOL m_applied = FALSE;
    std::vector<std::unique_ptr<CScopePropertyPage>> m_pages;
    std::vector<int> m_tabNumbers;
};
