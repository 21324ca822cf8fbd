/*
 * Creates dialogs as modeless windows and makes them modal by running the framework's own loop.
 * DoModal disables the owner, creates the window, loops until EndDialog sets m_endModal or the
 * window is gone, then restores the owner and destroys the window. While that loop is on,
 * EndDialog only records the result and leaves the teardown to DoModal. UpdateData fills the
 * controls in OnInitDialog and reads them back in OnOK.
 */
#include "Dialog.h"

#include "ModalLoop.h"
#include "WinApp.h"
#include "WndMaps.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() : CDialog(static_cast<const char*>(NULL), NULL) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : CDialog(MAKEINTRESOURCEA(templateId), parent)
{
}

CDialog::CDialog(const char* templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent), m_inModalLoop(false),
      m_endModal(false), m_nModalResult(-1)
{
}

BOOL CDialog::CreateFromTemplate(HWND parent)
{
    if (m_hWnd || !m_lpszTemplateName)
        return FALSE;
    // Must exist before the create call: m_hWnd has to be set by the time that call returns, or
    // the comparison below fails.
    fw::CreationHook hook(this);
    HWND window = ::CreateDialogParamA(AfxGetResourceHandle(), m_lpszTemplateName, parent,
                                       fw::DialogProcedure, 0);
    return window != NULL && m_hWnd == window;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    fw::DisabledOwner owner(fw::ModalOwnerOf(this, m_pParentWnd));

    m_nModalResult = -1;
    m_endModal = false;
    // Set before creation because OnInitDialog may already call EndDialog. The result is then
    // recorded, the window is not shown and the loop's end condition holds from the start.
    m_inModalLoop = true;
    bool ended = true;
    WPARAM quitCode = 0;
    if (CreateFromTemplate(owner.Window())) {
        if (!m_endModal)
            ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
        ended = fw::RunModalLoop([this] { return m_endModal || !m_hWnd; }, &quitCode);
    }
    m_inModalLoop = false;

    // The owner comes back before the dialog goes, so that it is the one activated.
    owner.Restore();
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        DestroyWindow();
    }
    // The outer message loop has to see WM_QUIT too, so it is posted again with its exit code.
    if (!ended) {
        ::PostQuitMessage(static_cast<int>(quitCode));
        return -1;
    }
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

BOOL CDialog::Create(const char* templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    m_pParentWnd = parent;
    return CreateFromTemplate(parent ? parent->m_hWnd : NULL);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (m_inModalLoop)
        m_endModal = true;
    else if (m_hWnd)
        ::EndDialog(m_hWnd, result);   // a modeless dialog is hidden, not destroyed
}

namespace {

bool IsInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // The result is dropped: the base class sees each message but cannot stop it here.
    CWnd::PreTranslateMessage(msg);
    // The dialog manager acts on keys and the mouse only; for any other message it would only
    // call the message filter, a trip through the window system on every timer tick and paint,
    // and dispatch the message as the loop does.
    if (!IsInputMessage(msg->message))
        return FALSE;
    // Messages of windows outside this dialog must not be taken as its navigation keys.
    if (!m_hWnd || !msg->hwnd || (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // Sent as a message rather than by SetFocus, so that the dialog manager also updates the
    // default button. TRUE says that wParam is a window handle.
    if (control)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}
