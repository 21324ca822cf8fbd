/*
 * Runs the modal options dialog and ties automatic mode switching to the life of its window.
 * DoModal builds the pages, picks the one to start on and blocks until the sheet closes;
 * OnInitDialog saves and turns off the switching, and WM_DESTROY puts it back. DestroyWindow has
 * to collect the quick-select paths while their edit boxes still exist, before DeletePages frees
 * the page objects.
 */
#include "sheets/OptionsSheet.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "sheets/AboutPage.h"
#include "sheets/AudioPage.h"
#include "sheets/AutoPage.h"
#include "sheets/GeneralPage.h"
#include "sheets/OptionsPageIds.h"
#include "sheets/QSlctPage.h"

COptionsSheet::COptionsSheet(CCorvaneApp* pApp, CWnd* pMainWnd)
    : CPropertySheet("Options", pMainWnd), m_pApp(pApp), m_pController(&pApp->GetController())
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
}

COptionsSheet::~COptionsSheet()
{
    if (m_hWnd)
        DestroyWindow();
    DeletePages();
}

int COptionsSheet::ReadMaxAudioGain()
{
    TSC_Range range = {};
    if (!m_pController->GetAudioGainRange(&range)) {
        m_pController->ShowError();
        return 0;
    }
    return range.nDacMax;
}

void COptionsSheet::CreatePages()
{
    m_pGeneral.reset(new CGeneralPage(m_pApp, this));
    AddPage(m_pGeneral.get());
    m_pAuto.reset(new CAutoPage(m_pApp, this));
    AddPage(m_pAuto.get());
    // The gain limit is read anew for each run; if that fails, the page is still built, with a
    // limit of 0.
    m_pAudio.reset(new CAudioPage(m_pApp, this, ReadMaxAudioGain()));
    AddPage(m_pAudio.get());
    m_pQuickSelect.reset(new CQSlctPage(m_pApp, this));
    AddPage(m_pQuickSelect.get());
    m_pAbout.reset(new CAboutPage(m_pApp, this));
    AddPage(m_pAbout.get());
}

INT_PTR COptionsSheet::DoModal()
{
    if (m_bPagesCreated)
        return 0;
    CreatePages();
    switch (m_nLastPage) {
    case IDD_AUDIO_PAGE:
        SetActivePage(m_pAudio.get());
        break;
    case IDD_QUICK_SELECT_PAGE:
        SetActivePage(m_pQuickSelect.get());
        break;
    case IDD_ABOUT_PAGE:
        SetActivePage(m_pAbout.get());
        break;
    case IDD_AUTO_PAGE:
        SetActivePage(m_pAuto.get());
        break;
    default:
        SetActivePage(m_pGeneral.get());
        break;
    }
    m_bPagesCreated = TRUE;
    EnableStackedTabs(TRUE);
    INT_PTR result = CPropertySheet::DoModal();
    // A sheet that could not be made leaves its pages behind.
    DeletePages();
    return result;
}

BOOL COptionsSheet::OnInitDialog()
{
    BOOL result = CPropertySheet::OnInitDialog();
    if (HWND ok = ::GetDlgItem(m_hWnd, IDOK))
        ::ShowWindow(ok, SW_HIDE);
    SetDlgItemText(IDCANCEL, "Close");
    SuspendAutoSwitching();
    return result;
}

void COptionsSheet::SuspendAutoSwitching()
{
    // The flag latches at the first failure: no later call reaches the controller, and one error
    // is shown at the end. On each channel the read must come before the write, which would
    // otherwise replace the setting being saved.
    BOOL ok = TRUE;
    for (UINT channel = 0; channel < 2; ++channel) {
        m_bSavedAutoEnable[channel] = FALSE;
        if (ok && !m_pController->GetAutoEnable(&m_bSavedAutoEnable[channel], channel))
            ok = FALSE;
        if (ok && !m_pController->SetAutoEnable(FALSE, channel))
            ok = FALSE;
    }
    if (!ok)
        m_pController->ShowError();
}

void COptionsSheet::RestoreAutoSwitching()
{
    BOOL ok = TRUE;
    for (UINT channel = 0; channel < 2; ++channel) {
        if (ok && !m_pController->SetAutoEnable(m_bSavedAutoEnable[channel], channel))
            ok = FALSE;
    }
    if (!ok)
        m_pController->ShowError();
}

LRESULT COptionsSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Done before the base class sees the message, whichever way the window came to be destroyed.
    if (message == WM_DESTROY)
        RestoreAutoSwitching();
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

BOOL COptionsSheet::DestroyWindow()
{
    // A page that was never shown has no window and no edit boxes to read, so the application's
    // entries stay as they are.
    if (m_pQuickSelect && m_pQuickSelect->m_hWnd)
        m_pQuickSelect->CommitEntries();
    // The pages' windows go with the sheet's; the page objects after them.
    BOOL result = m_hWnd ? CPropertySheet::DestroyWindow() : TRUE;
    DeletePages();
    return result;
}

void COptionsSheet::DeletePages()
{
    // Removal runs from the last index down, since removing a page shifts those after it. The
    // sheet must let go of the pages before their objects are freed. DestroyWindow and DoModal
    // both come here; a second call finds nothing left to do.
    for (int index = GetPageCount() - 1; index >= 0; --index)
        RemovePage(index);
    m_pAbout.reset();
    m_pQuickSelect.reset();
    m_pAudio.reset();
    m_pAuto.reset();
    m_pGeneral.reset();
    m_bPagesCreated = FALSE;
}
