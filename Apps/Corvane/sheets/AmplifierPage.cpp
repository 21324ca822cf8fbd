/*
 * Gives the amplifier pages their shared behaviour. A page is registered with the controller for
 * as long as it exists, and derived pages answer virtual lookups that tie gliders, buttons and tip
 * strings to Dialbank assignments and control ids. Tool-tip requests come in through the message
 * map, while Dialbank messages are picked out in WindowProc before the map is consulted. Report
 * and RunAutomatic turn failed controller calls into message boxes.
 */
#include "sheets/AmplifierPage.h"

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "controls/Glider.h"

// The EX form lets the handler return FALSE and so pass a request on. MFC's own tool-tip control
// sends its notifications under id 0.
BEGIN_MESSAGE_MAP(CAmplifierPage, CPropertyPage)
    ON_NOTIFY_EX(TTN_NEEDTEXTA, 0, OnToolTipText)
END_MESSAGE_MAP()

CAmplifierPage::CAmplifierPage(CCorvaneApp* pApp, UINT uTemplateId, UINT uCaptionId)
    : CPropertyPage(uTemplateId, uCaptionId), m_pApp(pApp), m_pController(&pApp->GetController())
{
    // Hints reach the page from its creation on; it ignores them until it has a window.
    m_pController->Attach(this);
}

CAmplifierPage::~CAmplifierPage()
{
    // Pairs with Attach in the constructor; without it the controller would be left with a pointer
    // to a destroyed page.
    m_pController->Detach(this);
}

BOOL CAmplifierPage::Report(BOOL bResult)
{
    if (!bResult)
        m_pController->ShowError();
    return bResult;
}

BOOL CAmplifierPage::RunAutomatic(BOOL bResult, UINT uFailureText)
{
    // Success and errors other than the failed trigger take the usual path through Report.
    if (bResult || m_pController->GetLastError() != TSC_ERROR_TRIGGER_FAILED)
        return Report(bResult);
    CString text;
    text.LoadString(uFailureText);
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    m_pController->SetLastError(0);
    return FALSE;
}

/* ---- Tool tips -------------------------------------------------------------------------------- */

BOOL CAmplifierPage::GetToolTipIds(int, UINT*, UINT*)
{
    return FALSE;
}

BOOL CAmplifierPage::OnToolTipText(UINT, NMHDR* pHeader, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pHeader);
    if (!(info->uFlags & TTF_IDISHWND))
        return FALSE;
    int control = ::GetDlgCtrlID(reinterpret_cast<HWND>(pHeader->idFrom));
    UINT tipId = 0, shortcutId = 0;
    if (!GetToolTipIds(control, &tipId, &shortcutId))
        return FALSE;
    CString tip, shortcut;
    tip.LoadString(tipId);
    // A shortcut id of 0, a missing string or an empty one leaves the tip without brackets.
    if (shortcutId && shortcut.LoadString(shortcutId) && !shortcut.IsEmpty())
        tip += CString("  (") + shortcut + ")";
    // The tool tip reads the text after the notification returns: it lives in the page.
    lstrcpynA(m_szToolTip, tip, sizeof m_szToolTip);
    info->lpszText = m_szToolTip;
    info->hinst = AfxGetResourceHandle();
    *pResult = 0;
    return TRUE;
}

/* ---- Dialbank --------------------------------------------------------------------------------- */

LRESULT CAmplifierPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message numbers are asked of the Dialbank object at run time, so they are compared here
    // and not listed as constants in the message map.
    const CQMDialbank& dialbank = m_pApp->GetDialbank();
    if (message == dialbank.GetKnobMessage())
        return OnDialbankKnob(wParam, lParam);
    if (message == dialbank.GetButtonMessage())
        return OnDialbankButton(wParam, lParam);
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

LRESULT CAmplifierPage::OnDialbankKnob(WPARAM wParam, LPARAM lParam)
{
    int variable = m_pApp->GetDialbank().GetKnobVariable(GetDialbankPage(), static_cast<int>(wParam));
    CGlider* glider = GetKnobGlider(variable);
    // A knob with no glider assigned, or whose glider has no window, is disabled or is hidden,
    // changes nothing.
    if (glider && glider->m_hWnd && glider->IsWindowEnabled() && glider->IsWindowVisible()) {
        glider->SetFocus();
        int turns = static_cast<int>(lParam);
        // An inverted glider gets the opposite sign, so 3 turns become -3. GetKeyState is negative
        // while the key is held down.
        glider->Step(glider->IsInverted() ? -turns : turns, ::GetKeyState(VK_SHIFT) < 0,
                     ::GetKeyState(VK_CONTROL) < 0);
    }
    return 1;
}

LRESULT CAmplifierPage::OnDialbankButton(WPARAM wParam, LPARAM lParam)
{
    int function = m_pApp->GetDialbank().GetButtonVariable(GetDialbankPage(), static_cast<int>(wParam));
    int id = GetButtonControl(function);
    HWND control = id ? ::GetDlgItem(m_hWnd, id) : NULL;
    // A standard button goes down on the Space key's press and clicks on its release, so the
    // Dialbank button ends in the control's ordinary click handling.
    if (control && ::IsWindowEnabled(control) && ::IsWindowVisible(control))
        ::SendMessageA(control, lParam ? WM_KEYDOWN : WM_KEYUP, VK_SPACE, 0);
    return 1;
}
