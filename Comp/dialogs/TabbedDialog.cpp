/*
 * Runs a dialog whose tabs each stand for a child dialog. The list m_pages is in tab order, so one
 * index serves both a page and its tab. A selection event goes through OnControlEvent to
 * OnPageSelected, which checks the page being left before MakeCurrent creates and shows the next.
 * ApplyPages finishes its checks before it applies anything, and OnOK closes the dialog only if
 * that succeeds. Code that moves the tab selection itself must also switch the page, because the
 * control sends no notification for it.
 */
#include "TabbedDialog.h"

#include "DlgLibrary.h"
#include "MessageBox.h"
#include "StrUtil.h"
#include "VisualStyles.h"

// --- TDM_TabbedSubDialog

TDM_TabbedSubDialog::TDM_TabbedSubDialog(HINSTANCE module, const char* templ, const char* title)
    : TDM_Dialog(module, templ, NULL)
{
    // A string id travels in the pointer's low word. NULL counts as id 0 here, so it is never
    // copied as a text; a string that cannot be loaded leaves the title empty.
    if (!IS_INTRESOURCE(title))
        TSU_StrCopy(m_title, title, sizeof m_title);
    else if (LoadStringA(module, (UINT)(UINT_PTR)title, m_title, sizeof m_title) <= 0)
        m_title[0] = '\0';
    SetPlaceOnOpen(FALSE);
    SetUseMessageFilter(FALSE);
    SetAttachDefaultButtons(FALSE, FALSE);
}

// A static control's brush would hide the themed page background.
HBRUSH TDM_TabbedSubDialog::OnCtlColor(HWND dialog, HDC dc, HWND control, int kind)
{
    HBRUSH brush = TDM_Dialog::OnCtlColor(dialog, dc, control, kind);
    return kind == TDM_CTL_STATIC && TSU_IsAppThemed() ? NULL : brush;
}

BOOL TDM_TabbedSubDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
    const LONG style = GetWindowLongA(dialog, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(dialog, GWL_EXSTYLE);
    // A page has to start hidden and without a frame, since Activate shows it later inside the tab
    // area. The message only reports a wrong template: the page still opens and the result is
    // unchanged.
    if ((style & (WS_POPUP | WS_VISIBLE | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) ||
        (exStyle & WS_EX_DLGMODALFRAME) || IsWindowVisible(dialog)) {
        TDM_ShowMessageBox(dialog, (HINSTANCE)NULL,
                           "Internal Error\r\n\r\nTabbed sub dialogs should only have the "
                           "WS_CHILD flag set",
                           TDM_MB_UNEXPECTED);
    }
    return result;
}

void TDM_TabbedSubDialog::OnAppCommand(WPARAM wParam, LPARAM lParam)
{
    // The command target comes before the owner, which CreatePageWindow sets to the tabbed dialog.
    // The page's own window is left out, since the message would only come back to it.
    HWND target = GetCommandTarget() ? GetCommandTarget() : GetOwnerWindow();
    if (target && target != GetWindow())
        SetMessageResult(SendMessageA(target, TDM_GetAppCommandMessage(), wParam, lParam));
}

BOOL TDM_TabbedSubDialog::Activate()
{
    Show(SW_SHOWNORMAL);
    Enable(TRUE);
    if (GetWindow())
        ::SetFocus(GetWindow());
    return TRUE;
}

BOOL TDM_TabbedSubDialog::CanDeactivate()
{
    return Validate(TRUE, NULL);
}

void TDM_TabbedSubDialog::GetTitle(char* buffer, int size) const
{
    TSU_StrCopy(buffer, m_title, size);
}

void TDM_TabbedSubDialog::SetTitle(const char* title)
{
    TSU_StrCopy(m_title, title ? title : "", sizeof m_title);
}

void TDM_TabbedSubDialog::CreateInParent(HWND parent, const RECT& rect)
{
    if (GetWindow())
        return;
    // The parent must be known before Create makes the window. The rectangle, in the parent's
    // client coordinates, then replaces the position given by the template.
    SetParentWindow(parent);
    if (Create())
        MoveWindow(GetWindow(), rect.left, rect.top, rect.right - rect.left,
                   rect.bottom - rect.top, FALSE);
}

// --- TDM_TabbedDialog

TDM_TabbedSubDialog* TDM_TabbedDialog::GetPage(int index) const
{
    // The cast holds because InsertPage, the one place that fills the list, takes only this type.
    return static_cast<TDM_TabbedSubDialog*>(m_pages.Get(index));
}

BOOL TDM_TabbedDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
    // The tab control is attached before the tabs are built, since InsertTab and CreatePageWindow
    // do nothing without its window.
    if (m_tabControlId != TDM_NO_ITEM_ID)
        AddControl(m_tabControlId, &m_tabControl);
    // The pages are children of the tab control, not of the dialog. This style lets the dialog's
    // keyboard navigation go down into them.
    if (HWND tab = m_tabControl.GetWindow())
        SetWindowLongA(tab, GWL_EXSTYLE, GetWindowLongA(tab, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    RebuildTabs();
    if (m_createAllPages)
        CreatePages();
    // With no current page, the selection below neither validates a page nor takes the short way
    // for a page already shown.
    m_currentPage = NULL;
    OnPageSelected(0);
    return TRUE;
}

void TDM_TabbedDialog::RebuildTabs()
{
    // The titles are read afresh from the pages, so a title changed with SetTitle reaches its tab
    // at the next rebuild.
    m_tabControl.DeleteAllTabs();
    for (int i = 0; i < m_pages.GetCount(); ++i) {
        char title[64];
        GetPage(i)->GetTitle(title, sizeof title);
        m_tabControl.InsertTab(i, title);
    }
    m_tabControl.Invalidate();
    m_tabControl.Update();
}

void TDM_TabbedDialog::CreatePages()
{
    // May run again after pages are added, as existing windows are kept. It hides the current page
    // too, so callers must show a page afterwards.
    for (int i = 0; i < m_pages.GetCount(); ++i) {
        CreatePageWindow(i);
        GetPage(i)->Show(SW_HIDE);
    }
}

void TDM_TabbedDialog::CreatePageWindow(int index)
{
    TDM_TabbedSubDialog* page = GetPage(index);
    if (page == NULL || page->GetWindow() || m_tabControl.GetWindow() == NULL)
        return;
    // The owner is the dialog although the window's parent is the tab control, so commands passed
    // on by the page reach the dialog.
    page->SetOwnerWindow(GetWindow());
    RECT rect;
    m_tabControl.GetDisplayRect(&rect);
    page->CreateInParent(m_tabControl.GetWindow(), rect);
}

void TDM_TabbedDialog::MakeCurrent(int index)
{
    // Neither checks nor hides the previous page: callers do that first. The window must exist
    // before Activate shows it and gives it the focus.
    CreatePageWindow(index);
    TDM_TabbedSubDialog* page = GetPage(index);
    if (page)
        page->Activate();
    m_currentPage = page;
    m_currentPageIndex = index;
}

void TDM_TabbedDialog::OnPageSelected(int index)
{
    if (m_pages.GetCount() == 0) {
        m_currentPage = NULL;
        return;
    }
    // Selecting the current page again only activates it, without validating it.
    if (GetPage(index) == m_currentPage && m_currentPage) {
        m_currentPage->Activate();
        return;
    }
    if (m_currentPage) {
        // The control has already moved to the new tab, so a refusal must move it back. If page 0
        // refuses when tab 2 is clicked, m_currentPageIndex is still 0 and tab 0 is selected
        // again. The second Validate call is there to find the control that gets the focus.
        if (!m_currentPage->CanDeactivate()) {
            m_tabControl.SetCurSel(m_currentPageIndex);
            TDM_Control* failing = NULL;
            m_currentPage->Validate(FALSE, &failing);
            if (failing)
                m_currentPage->PostFocusRequest(failing);
            return;
        }
        int pageIndex = 0;
        TDM_Control* control = NULL;
        // The page named here may be neither the old nor the requested one. An override that
        // answers FALSE without filling the outputs leads to page 0 and no focus request.
        if (!ValidatePages(&pageIndex, &control)) {
            m_currentPage->Show(SW_HIDE);
            m_tabControl.SetCurSel(pageIndex);
            MakeCurrent(pageIndex);
            if (control && m_currentPage)
                m_currentPage->PostFocusRequest(control);
            return;
        }
        m_currentPage->Show(SW_HIDE);
    }
    MakeCurrent(index);
}

BOOL TDM_TabbedDialog::ValidatePages(int*, TDM_Control**)
{
    return TRUE;
}

void TDM_TabbedDialog::SelectPage(int index)
{
    // Setting the selection by message raises no event, so the page is switched by a direct call.
    m_tabControl.SetCurSel(index);
    OnPageSelected(index);
}

BOOL TDM_TabbedDialog::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    const BOOL result = TDM_Dialog::OnControlEvent(source, itemId, event, data);
    if (source == &m_tabControl) {
        if (event == TDM_EV_TAB_SELCHANGE)
            OnPageSelected(m_tabControl.GetCurSel());
        else if (event == TDM_EV_TAB_LEAVING)
            OnPageDeselected(m_tabControl.GetCurSel());
    }
    return result;
}

BOOL TDM_TabbedDialog::ApplyPages()
{
    UpdateValues();
    TDM_Control* failing = NULL;
    if (!TDM_Dialog::Validate(FALSE, &failing))
        return FALSE;
    if (m_pages.GetCount() == 0) {
        if (IsModified())
            OnApply();
        return TRUE;
    }
    int failingPage = -1;
    failing = NULL;
    // Stops at the first page that fails. If page 1 of three fails, page 2 is not checked and
    // ValidatePages is not asked.
    for (int i = 0; i < m_pages.GetCount() && failingPage < 0; ++i) {
        TDM_TabbedSubDialog* page = GetPage(i);
        if (page->GetWindow() == NULL)
            continue;
        page->UpdateValues();
        if (!page->Validate(FALSE, &failing))
            failingPage = i;
    }
    if (failingPage < 0) {
        int named = -1;
        TDM_Control* control = NULL;
        // An override that answers FALSE must also set the page index, because a value below 0
        // counts as no failure in the test that follows.
        if (!ValidatePages(&named, &control)) {
            failingPage = named;
            failing = control;
        }
    }
    if (failingPage >= 0) {
        // The current page is hidden even if it is the failing one; MakeCurrent shows it again.
        if (m_currentPage)
            m_currentPage->Show(SW_HIDE);
        m_tabControl.SetCurSel(failingPage);
        MakeCurrent(failingPage);
        if (failing && m_currentPage)
            m_currentPage->PostFocusRequest(failing);
        return FALSE;
    }
    // Reached only after all checks have passed, so a failing page never leaves earlier pages
    // already applied.
    for (int i = 0; i < m_pages.GetCount(); ++i) {
        TDM_TabbedSubDialog* page = GetPage(i);
        if (page->GetWindow() && page->IsModified())
            page->OnApply();
    }
    if (TDM_Dialog::IsModified())
        OnApply();
    return TRUE;
}

void TDM_TabbedDialog::OnOK()
{
    if (ApplyPages())
        EndDialog(IDOK);
}

void TDM_TabbedDialog::EndDialog(INT_PTR result)
{
    ::EndDialog(GetWindow(), result);
}

void TDM_TabbedDialog::OnUpdateControls()
{
    if (m_currentPage)
        m_currentPage->OnUpdateControls();
}

void TDM_TabbedDialog::ShowHelp()
{
    if (m_currentPage)
        m_currentPage->ShowHelp();
}

void TDM_TabbedDialog::OnDestroy()
{
    // Only the windows go; the page objects stay in the list. Clearing m_currentPage makes later
    // help and update calls do nothing.
    for (int i = 0; i < m_pages.GetCount(); ++i)
        if (HWND page = GetPage(i)->GetWindow())
            ::DestroyWindow(page);
    m_currentPage = NULL;
    TDM_Dialog::OnDestroy();
}

void TDM_TabbedDialog::UpdateValues()
{
    for (int i = 0; i < m_pages.GetCount(); ++i)
        GetPage(i)->UpdateValues();
    TDM_Dialog::UpdateValues();
}

void TDM_TabbedDialog::ShowPageAfterChange()
{
    // Brings back the page that CreatePages has hidden. Without a current page, as after its
    // removal, page 0 is selected.
    if (m_currentPage)
        m_currentPage->Show(SW_SHOWNORMAL);
    else
        SelectPage(0);
}

BOOL TDM_TabbedDialog::AddPage(TDM_TabbedSubDialog* page, BOOL refresh)
{
    return InsertPage(m_pages.GetCount(), page, refresh);
}

BOOL TDM_TabbedDialog::InsertPage(int index, TDM_TabbedSubDialog* page, BOOL refresh)
{
    if (page == NULL || !m_pages.Insert(index, page))
        return FALSE;
    // Before the dialog opens only the list changes, and OnInitDialog builds the tabs from it.
    // Passing FALSE for refresh lets several pages be added and the tabs rebuilt once, with the
    // last.
    if (GetWindow() && refresh) {
        RebuildTabs();
        if (m_createAllPages)
            CreatePages();
        ShowPageAfterChange();
    }
    return TRUE;
}

BOOL TDM_TabbedDialog::RemovePage(TDM_TabbedSubDialog* page)
{
    // Cleared first, so that nothing uses the removed page and ShowPageAfterChange picks another.
    if (page == m_currentPage)
        m_currentPage = NULL;
    if (!m_pages.Remove(page))
        return FALSE;
    if (page->GetWindow())
        ::DestroyWindow(page->GetWindow());
    if (GetWindow()) {
        if (m_createAllPages)
            CreatePages();
        RebuildTabs();
        ShowPageAfterChange();
    }
    return TRUE;
}
