#pragma once
// Property sheets and pages over comctl32's property sheet: modal (DoModal runs the framework's
// own loop) or as a child window of a dialog (Create with WS_CHILD).
#include "Controls.h"
#include "Dialog.h"

#include <prsht.h>

#include <vector>

class CPropertySheet;

// A page's window is made when the sheet first shows it; OnInitDialog then moves the members
// to the controls.
class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, UINT captionId = 0);

    // The first activation moves no data (OnInitDialog just did); later ones run
    // UpdateData(FALSE). FALSE refuses the page.
    virtual BOOL OnSetActive();
    // UpdateData(TRUE); FALSE keeps the page.
    virtual BOOL OnKillActive();
    // Called when the sheet applies its pages (OK), for pages whose window exists.
    void OnOK() override;
    // Called when the sheet is cancelled.
    void OnCancel() override;
    void SetModified(BOOL changed = TRUE);

    // Tool tips only: the sheet (or the dialog holding it) handles the dialog keys.
    BOOL PreTranslateMessage(MSG* msg) override;

    PROPSHEETPAGEA m_psp;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    friend class CPropertySheet;
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    CString m_caption;
    bool m_activated;
};

class CPropertySheet : public CWnd {
public:
    CPropertySheet();
    explicit CPropertySheet(UINT captionId, CWnd* parent = NULL, UINT selectPage = 0);
    explicit CPropertySheet(const char* caption, CWnd* parent = NULL, UINT selectPage = 0);

    // Runs the sheet modally: IDOK when it ended with OK, IDCANCEL otherwise, -1 when it could
    // not be made or WM_QUIT ended it (the quit message is then posted again). Every run ends
    // with the object's DestroyWindow; the owner is disabled while it runs.
    virtual INT_PTR DoModal();
    // A modeless sheet. With WS_CHILD in the style the sheet is a child of `parent`, its
    // standard buttons hidden and disabled and their strip taken off; the parent places it.
    virtual BOOL Create(CWnd* parent = NULL, DWORD style = static_cast<DWORD>(-1), DWORD exStyle = 0);
    // The system's initialisation of the sheet; an override may run code before and after it.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* msg) override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page);
    // The sheet's tab control: the object subclassed onto it, else a borrowed wrapper.
    CTabCtrl* GetTabControl() const;
    // Tabs in several rows (the default) or in one scrolling row.
    void EnableStackedTabs(BOOL stacked) { m_stacked = stacked != FALSE; }
    void SetTitle(const char* title);

    PROPSHEETHEADERA m_psh;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CWnd* m_pParentWnd;

private:
    BOOL CreateSheet(HWND parent);
    static int CALLBACK SheetCallback(HWND window, UINT message, LPARAM lParam);
    void AdjustTemplate(DLGTEMPLATE* dialogTemplate) const;
    void RemoveButtonStrip();
    // The index of the page the system's sheet shows.
    int CurrentIndex() const;
    // A page key that would land on a page that cannot be made switches past it.
    BOOL SwitchPastUnmadePages(const MSG* msg);

    std::vector<CPropertyPage*> m_pages;
    CString m_caption;
    DWORD m_style;
    DWORD m_exStyle;
    bool m_stacked;
    mutable CTabCtrl m_borrowedTabs;   // never in the handle map
};
