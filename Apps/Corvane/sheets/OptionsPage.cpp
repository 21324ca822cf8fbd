/*
 * Connects each options page to the controller's change hints and gives it helpers for its
 * controls and for showing errors. The connection lasts as long as the object, not its window, so
 * a hint can arrive when there is no window.
 */
#include "sheets/OptionsPage.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "sheets/OptionsSheet.h"

COptionsPage::COptionsPage(UINT uTemplateId, CCorvaneApp* pApp, COptionsSheet* pSheet)
    : CPropertyPage(uTemplateId), m_pApp(pApp), m_pController(&pApp->GetController()),
      m_pSheet(pSheet), m_uDialogId(uTemplateId)
{
    m_pController->Attach(this);
}

COptionsPage::~COptionsPage()
{
    m_pController->Detach(this);
}

BOOL COptionsPage::Report(BOOL bResult)
{
    if (!bResult)
        m_pController->ShowError();
    return bResult;
}

void COptionsPage::ReadHeadstagePresence()
{
    for (int channel = 0; channel < 2; ++channel) {
        m_bHeadstagePresent[channel] = FALSE;
        if (!m_pController->IsHeadstagePresent(&m_bHeadstagePresent[channel], channel, FALSE)) {
            // Cleared again because a failed call may already have written to it.
            m_bHeadstagePresent[channel] = FALSE;
            Report(FALSE);
        }
    }
}

BOOL COptionsPage::OnInitDialog()
{
    BOOL result = CPropertyPage::OnInitDialog();
    // Read here, so a derived page can rely on the presence flags once this base call returns.
    ReadHeadstagePresence();
    return result;
}

BOOL COptionsPage::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Reached only when the activation was accepted, so a refused page is not remembered.
    m_pSheet->SetLastPage(m_uDialogId);
    return TRUE;
}

void COptionsPage::ShowControl(int nId, BOOL bShow)
{
    if (HWND control = ::GetDlgItem(m_hWnd, nId))
        ::ShowWindow(control, bShow ? SW_SHOW : SW_HIDE);
}

void COptionsPage::EnableControl(int nId, BOOL bEnable)
{
    if (HWND control = ::GetDlgItem(m_hWnd, nId))
        ::EnableWindow(control, bEnable);
}
