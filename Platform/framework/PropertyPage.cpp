/*
 * Ties a page object to the window that the system's property sheet creates for it, and turns the
 * sheet's notifications into calls on the object. The constructor stores the object's address in
 * the page description, and PageProc reads it back at WM_INITDIALOG to attach the window. From
 * then on OnNotify answers activation, leaving, apply and cancel.
 */
#include "PropertySheet.h"

#include "WinApp.h"
#include "WndMaps.h"

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), m_psp(), m_activated(false)
{
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.pszTemplate = MAKEINTRESOURCEA(templateId);
    m_psp.pfnDlgProc = PageProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    // With no caption id, or a string that fails to load, the title stays the one in the dialog
    // template.
    if (captionId && m_caption.LoadString(captionId)) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = m_caption;
    }
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The sheet creates the page's window; it joins its object at WM_INITDIALOG, whose lParam
    // is the page's description with the object in its lParam.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* description = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
    auto* page = reinterpret_cast<CPropertyPage*>(description->lParam);
    if (!page || !page->SubclassWindow(window))
        return TRUE;
    // Cleared per window, so a page whose window is made anew counts its first activation again.
    page->m_activated = false;
    return fw::WindowProcedure(window, message, wParam, lParam);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation skips the transfer to the controls; each later one refreshes them from
    // the members.
    if (m_activated)
        UpdateData(FALSE);
    m_activated = true;
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // A failed transfer returns FALSE, which OnNotify turns into TRUE for PSN_KILLACTIVE, keeping
    // the user on the page.
    return UpdateData(TRUE);
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed)
{
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet)
        ::SendMessageA(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg)
{
    return CWnd::PreTranslateMessage(msg);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, result);
    switch (header->code) {
    case PSN_SETACTIVE:
        *result = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        *result = OnKillActive() ? FALSE : TRUE;
        break;
    case PSN_APPLY:
        OnOK();
        *result = PSNRET_NOERROR;
        break;
    case PSN_RESET:
        OnCancel();
        *result = 0;
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
    ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, *result);
    // The sheet reads the answer from DWLP_MSGRESULT, so it must be stored before TRUE is
    // returned.
    return TRUE;
}
