/*
 * Shows the progress of a task in a modeless dialog that appears only when the task proves slow.
 * CreateDialogWindow makes the window and sets the wait cursor; the task then calls Update, which
 * decides when to show it, and PumpMessages, which keeps the thread's windows answering once it is
 * visible. Cancelling sets a flag and notifies a window, but leaves the dialog open. Close ends
 * the object's life, so it must come from new and not be used afterwards; if a message handler is
 * still running, the deletion waits for it.
 */
#include "ProgressDialog.h"

#include "CommonDlgLibrary.h"
#include "TsCommonDlg.h"
#include "resource.h"

namespace {

const char kObjectProperty[] = "ProgressDlgObject";
// A task that ends within this time, or reports 80 % before it, never shows the dialog.
const DWORD kShowDelayMs = 1000;
const int kShowBelowPercent = 80;
const UINT kSetPosition = WM_USER + 2;   // the progress bar's position message

// Registration gives the same number to everyone who uses the same name, so the receiver can
// obtain it without sharing a constant; it is done once.
UINT CancelMessage()
{
    static UINT message = RegisterWindowMessageA(TPD_CANCEL_MESSAGE_NAME);
    return message;
}

}  // namespace

void CProgressText::UpdateControl()
{
    if (!m_fixed) {
        TDM_FormattedStatic::UpdateControl();
    } else if (m_asPath) {
        SetPathText(m_text);
    } else {
        SetDisplayText(m_text);
    }
}

void CProgressText::ShowFixed(const char* text, BOOL asPath)
{
    // The text is kept, cut to the buffer, so that a later UpdateControl shows it again instead of
    // the template's text.
    lstrcpynA(m_text, text, sizeof m_text);
    m_asPath = asPath;
    m_fixed = TRUE;
    UpdateControl();
}

CProgressDialog::CProgressDialog(HINSTANCE resources) : m_resources(resources)
{
    SetAttachDefaultButtons(FALSE, TRUE);
}

CProgressDialog::~CProgressDialog()
{
    // Destroyed here because virtual calls still reach this class's overrides; from the base
    // destructor they no longer would.
    if (GetWindow() != NULL)
        ::DestroyWindow(GetWindow());
    SetCursor(m_savedCursor);
}

CProgressDialog* CProgressDialog::FromWindow(HWND dialog)
{
    if (dialog == NULL || !IsWindow(dialog))
        return NULL;
    return (CProgressDialog*)GetPropA(dialog, kObjectProperty);
}

BOOL CProgressDialog::CreateDialogWindow(HWND parent, UINT flags, UINT templateId)
{
    m_disableParent = (flags & TPD_DISABLE_PARENT) != 0;
    m_pathText = (flags & TPD_PATH_TEXT) != 0;
    m_createdAt = TCD_GetTickCount();
    m_lastPercent = 0;
    m_savedCursor = SetCursor(LoadCursor(NULL, IDC_WAIT));
    AddControl(IDC_PROGRESS_TEXT, &m_text);
    // A caller's template is looked up in the caller's module, while id 0 selects the library's
    // own template and module together.
    const HINSTANCE module = templateId != 0 ? m_resources : TCD_GetLibraryModule();
    const UINT id = templateId != 0 ? templateId : IDD_PROGRESS;
    if (CreateModeless(module, MAKEINTRESOURCEA(id), parent) == NULL)
        return FALSE;
    ShowCancelButton((flags & TPD_SHOW_CANCEL) != 0);
    return TRUE;
}

BOOL CProgressDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    // Set before the base class initializes, so that FromWindow already finds the object during
    // that work.
    SetPropA(dialog, kObjectProperty, (HANDLE)this);
    return TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
}

void CProgressDialog::OnDestroy()
{
    RemovePropA(GetWindow(), kObjectProperty);
    TDM_Dialog::OnDestroy();
}

BOOL CProgressDialog::SetTitle(LPCSTR title)
{
    char text[TCD_TEXT_SIZE];
    if (!TCD_ResolveText(m_resources, title, text))
        return FALSE;
    return SetWindowTextA(GetWindow(), text);
}

BOOL CProgressDialog::SetStaticText(LPCSTR value)
{
    char text[TCD_TEXT_SIZE];
    if (!TCD_ResolveText(m_resources, value, text))
        return FALSE;
    if (m_pathText) {
        m_text.ShowFixed(text, TRUE);
        return TRUE;
    }
    m_text.DropFixed();
    m_text.UpdateControl();   // the control's template is taken from its window first
    return m_text.SetTemplate(text);
}

BOOL CProgressDialog::SetStaticTextItem(int index, LPCSTR value)
{
    char text[TCD_TEXT_SIZE];
    if (index < 0 || index >= TDM_FORMAT_ARGS || !TCD_ResolveText(m_resources, value, text))
        return FALSE;
    if (!m_pathText)
        m_text.DropFixed();
    return m_text.SetArg(index, text);
}

void CProgressDialog::ShowExpandedText(const char* text)
{
    m_text.ShowFixed(text, FALSE);
}

// With creation at tick 0xFFFFFF00 and the clock now at 0x300, the unsigned difference is 0x400,
// or 1024 ms, so a task at 50 % gets its dialog.
void CProgressDialog::Update(int percent)
{
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // Time elapsed since creation, so that the tick count's wrap changes nothing.
    if (!IsWindowVisible(GetWindow()) && percent < kShowBelowPercent &&
        TCD_GetTickCount() - m_createdAt > kShowDelayMs)
        Show();
    // Zero is sent even when unchanged, because m_lastPercent starts at 0 and the first report of
    // 0 would otherwise never reach the bar.
    if (percent != m_lastPercent || percent == 0) {
        SendDlgItemMessageA(GetWindow(), IDC_PROGRESS_BAR, kSetPosition, (WPARAM)percent, 0);
        m_lastPercent = percent;
    }
}

void CProgressDialog::Show()
{
    HWND dialog = GetWindow();
    ShowWindow(dialog, SW_SHOWNORMAL);
    ::SetFocus(dialog);
    SetCursor(m_savedCursor);
    // The owners are disabled only once the dialog is visible, so a quick task never locks them;
    // the flag lets Close undo exactly what was done here.
    if (m_disableParent && !m_parentDisabled) {
        EnableOwnerChain(FALSE);
        m_parentDisabled = TRUE;
    }
}

void CProgressDialog::PumpMessages()
{
    HWND dialog = GetWindow();
    if (dialog == NULL || !IsWindowVisible(dialog))
        return;
    MSG msg;
    // No window filter: the caller's own windows on this thread are served too. A dispatched
    // message may close the dialog and delete this object, so the loop works with the local handle
    // and no members.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the caller's own loop, which must still end.
            PostQuitMessage((int)msg.wParam);
            return;
        }
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void CProgressDialog::ShowCancelButton(BOOL show)
{
    HWND button = GetDlgItem(GetWindow(), IDCANCEL);
    if (button == NULL)
        return;
    // Hiding alone would leave the button enabled and open to the keyboard.
    ShowWindow(button, show ? SW_SHOW : SW_HIDE);
    EnableWindow(button, show);
}

void CProgressDialog::OnCancel()
{
    // Set before the message goes out, so the receiver already sees the cancel. SendMessageA
    // returns only when the receiver is done, and the receiver may call Close meanwhile.
    m_cancelled = TRUE;
    HWND target = m_notify != NULL ? m_notify : GetParentWindow();
    if (target != NULL)
        SendMessageA(target, CancelMessage(), 1, (LPARAM)GetWindow());
}

INT_PTR CProgressDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counts nested handlers, since a handler can cause further messages to this dialog. Only the
    // outermost one deletes a closed object, and the result is held in a local because no member
    // may be read after that.
    ++m_handlerDepth;
    const INT_PTR result = TDM_Dialog::DialogProc(dialog, message, wParam, lParam);
    if (--m_handlerDepth == 0 && m_closed)
        delete this;
    return result;
}

void CProgressDialog::Close()
{
    // The owners are enabled before the window goes; otherwise Windows would find them disabled
    // and activate some other window.
    if (m_parentDisabled) {
        EnableOwnerChain(TRUE);
        m_parentDisabled = FALSE;
    }
    if (GetWindow() != NULL)
        ::DestroyWindow(GetWindow());
    // m_closed is set only after DestroyWindow, whose own messages can bring the depth back to 0;
    // set earlier, it would let DialogProc delete the object before this line does.
    if (m_handlerDepth > 0)
        m_closed = TRUE;
    else
        delete this;
}
