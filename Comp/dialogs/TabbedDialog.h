#pragma once
// Dialogs with pages: a tab control and, inside its display area, one page at a time. Each
// page is a child dialog with its own template and controls. Leaving a page validates it; OK
// validates and applies every page; help goes to the current page.
#include "Dialog.h"
#include "PtrList.h"
#include "TabControl.h"

class TDM_TabbedSubDialog : public TDM_Dialog {
public:
    // The title is a text, or a string id of the module.
    TDM_TabbedSubDialog(HINSTANCE module, const char* templ, const char* title);

    HBRUSH OnCtlColor(HWND dialog, HDC dc, HWND control, int kind) override;
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void OnApply() override {}
    void OnAppCommand(WPARAM wParam, LPARAM lParam) override;

    virtual BOOL Activate();
    virtual BOOL CanDeactivate();

    void GetTitle(char* buffer, int size) const;
    void SetTitle(const char* title);
    // Makes the page window inside `parent` at the rectangle, unless it exists.
    void CreateInParent(HWND parent, const RECT& rect);

private:
    char m_title[64] = "";
};

class TDM_TabbedDialog : public TDM_Dialog {
public:
    TDM_TabbedDialog() = default;
    explicit TDM_TabbedDialog(int tabControlId) : m_tabControlId(tabControlId) {}
    TDM_TabbedDialog(HINSTANCE module, const char* templ, HWND parent, int tabControlId)
        : TDM_Dialog(module, templ, parent), m_tabControlId(tabControlId)
    {
    }

    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void OnUpdateControls() override;
    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnOK() override;
    void ShowHelp() override;
    void EndDialog(INT_PTR result) override;
    void UpdateValues() override;

    // Whole-dialog check before a page is left or the dialog applied: 0 with the page index
    // and control to show.
    virtual BOOL ValidatePages(int* pageIndex, TDM_Control** control);
    virtual void SelectPage(int index);
    virtual void OnPageSelected(int index);
    virtual void OnPageDeselected(int) {}
    virtual BOOL ApplyPages();

    BOOL AddPage(TDM_TabbedSubDialog* page, BOOL refresh);
    BOOL InsertPage(int index, TDM_TabbedSubDialog* page, BOOL refresh);
    BOOL RemovePage(TDM_TabbedSubDialog* page);
    void RebuildTabs();
    void CreatePages();
    void CreatePageWindow(int index);
    // FALSE: a page window is made only when the page is first shown, and a page never shown
    // is neither validated nor applied.
    void SetCreateAllPages(BOOL all) { m_createAllPages = all; }
    int GetCurrentPageIndex() const { return m_currentPageIndex; }
    TDM_TabbedSubDialog* GetPage(int index) const;
    TDM_TabControl& TabControl() { return m_tabControl; }

private:
    void ShowPageAfterChange();
    void MakeCurrent(int index);

    TDM_TabControl m_tabControl;
    int m_tabControlId = TDM_NO_ITEM_ID;
    TDM_PtrList m_pages;
    TDM_TabbedSubDialog* m_currentPage = NULL;
    int m_currentPageIndex = 0;
    BOOL m_createAllPages = TRUE;
};
