/*
 * Runs a dialog around a linked list of control objects. The window procedure finds the dialog
 * object, and DialogProc turns each message into a virtual call, often passed on to the control
 * that owns the window concerned. Opening binds the listed controls to their windows; destruction
 * unbinds them but keeps the list. Deferred work, such as focus changes, applying and refreshing,
 * goes through posted private messages; those that concern one control carry a request ID that is
 * looked up again on arrival. Values are read back before they are validated, and validated before
 * they are applied.
 */
#include "Dialog.h"

#include "AppCommand.h"
#include "DlgLibrary.h"
#include "StrUtil.h"
#include "WindowUtil.h"

#include <string.h>

#include <new>

namespace {

const UINT_PTR kAutoApplyTimer = 1;
// The delay is tested once per tick, so it is rounded up to one. With a delay of 700 ms, a change
// at 100 ms is 400 ms old at the 500 ms tick and is applied at the 1000 ms tick.
const UINT kAutoApplyPeriod = 500;

// One message-filter hook for the process, shared by the dialogs that need it.
HHOOK g_filterHook = NULL;
// Counts the dialogs holding a share of the hook; the hook exists while this is above 0.
int g_filterCount = 0;

}  // namespace

// Request IDs start from a value mixed from the tick count and the object's address, so dialogs
// start at different numbers. The bit set by 0x10000 keeps the first ID from being 0 or small.
TDM_Dialog::TDM_Dialog()
    : m_nextRequestId(((UINT_PTR)GetTickCount() * 2654435761u ^ (UINT_PTR)this) | 0x10000)
{
}

TDM_Dialog::TDM_Dialog(HINSTANCE module, const char* templ, HWND parent) : TDM_Dialog()
{
    m_module = module;
    SetTemplate(templ);
    m_parentWindow = parent;
}

TDM_Dialog::~TDM_Dialog()
{
    delete[] m_helpTopic;
    // The share of the hook must be given back even if the window never reported its destruction,
    // or the count would stay too high.
    ReleaseFilter();
}

void TDM_Dialog::SetTemplate(const char* templ)
{
    // An integer resource ID is a number in pointer form and must not be read as a string, so it
    // is kept as it is. A real name is copied, which lets the caller's buffer go before the dialog
    // is opened.
    if (IS_INTRESOURCE(templ) || templ == NULL) {
        m_template = templ;
        return;
    }
    TSU_StrCopy(m_templateName, templ, sizeof m_templateName);
    m_template = m_templateName;
}

INT_PTR TDM_Dialog::DoModal()
{
    if (m_module == NULL || m_template == NULL)
        return 0;
    // The object travels as the WM_INITDIALOG parameter, which is how TDM_DlgProc first learns
    // which dialog it serves.
    return DialogBoxParamA(m_module, m_template, m_parentWindow, TDM_DlgProc, (LPARAM)this);
}

BOOL TDM_Dialog::Create()
{
    if (m_module == NULL || m_template == NULL)
        return FALSE;
    return CreateDialogParamA(m_module, m_template, m_parentWindow, TDM_DlgProc, (LPARAM)this) !=
           NULL;
}

INT_PTR TDM_Dialog::RunModal(HINSTANCE module, const char* templ, HWND parent)
{
    // Checked before anything is stored, so a refused call leaves the earlier module, template and
    // parent in place.
    if (module == NULL || templ == NULL)
        return 0;
    m_module = module;
    SetTemplate(templ);
    m_parentWindow = parent;
    return DoModal();
}

HWND TDM_Dialog::CreateModeless(HINSTANCE module, const char* templ, HWND parent)
{
    if (module == NULL || templ == NULL)
        return NULL;
    m_module = module;
    SetTemplate(templ);
    m_parentWindow = parent;
    return Create() ? GetWindow() : NULL;
}

// Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no object and get the
// default handling.
INT_PTR CALLBACK TDM_Dialog::TDM_DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* object = (TDM_Dialog*)lParam;
        TDM_SetDlgObject(dialog, object);
        if (object == NULL)
            return FALSE;
        // The window must be bound before DialogProc is called, which ignores messages while the
        // dialog has no window.
        object->Attach(dialog);
        return object->DialogProc(dialog, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The link is removed at the last message of the window, after WM_DESTROY has still
        // reached the object.
        TDM_RemoveDlgObject(dialog);
        return FALSE;
    }
    auto* object = (TDM_Dialog*)TDM_GetDlgObject(dialog);
    return object ? object->DialogProc(dialog, message, wParam, lParam) : FALSE;
}

// A dialog procedure's own return value mostly says just whether the message was handled. The real
// answer has to be left in DWLP_MSGRESULT, and counts when the procedure then returns TRUE.
void TDM_Dialog::SetMessageResult(LRESULT result)
{
    if (GetWindow())
        SetWindowLongPtrA(GetWindow(), DWLP_MSGRESULT, result);
}

INT_PTR TDM_Dialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // OnDestroy clears the handle, so messages that come after it are left to the default
    // handling.
    if (GetWindow() == NULL)
        return FALSE;
    if (message == TDM_GetAppCommandMessage()) {
        OnAppCommand(wParam, lParam);
        return TRUE;
    }
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return FALSE;
    case WM_ACTIVATE:
        if (wParam)
            InstallFilter();
        else
            ReleaseFilter();
        return FALSE;
    case WM_CLOSE:
        OnClose();
        // FALSE lets the default handling go on, which turns the close into an IDCANCEL command.
        return FALSE;
    case WM_DRAWITEM:
        OnDrawItem(dialog, (DRAWITEMSTRUCT*)lParam);
        return TRUE;
    case WM_MEASUREITEM:
        OnMeasureItem(dialog, (MEASUREITEMSTRUCT*)lParam);
        return TRUE;
    case WM_DELETEITEM:
        OnDeleteItem(dialog, (DELETEITEMSTRUCT*)lParam);
        return TRUE;
    case WM_COMPAREITEM:
        // WM_COMPAREITEM, like the colour messages below, is answered by the return value itself
        // and not through DWLP_MSGRESULT.
        return OnCompareItem(dialog, (COMPAREITEMSTRUCT*)lParam);
    case WM_NOTIFY:
        SetMessageResult(OnNotify(dialog, (int)wParam, (NMHDR*)lParam));
        return TRUE;
    case WM_HELP:
        OnHelp((HELPINFO*)lParam);
        return TRUE;
    case WM_INITDIALOG:
        return OnInitDialog(dialog, wParam, lParam);
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam), (HWND)lParam, HIWORD(wParam));
        return FALSE;
    case WM_TIMER:
        return OnTimer(wParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The high word is a signed position: 0xFFFB becomes -5, not 65531.
        RouteScroll((HWND)lParam, LOWORD(wParam), (short)HIWORD(wParam));
        return FALSE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The colour messages are numbered consecutively in the order of the TDM_CTL kinds, so the
        // difference gives the kind: WM_CTLCOLOREDIT is one above WM_CTLCOLORMSGBOX and yields
        // TDM_CTL_EDIT. The enum must keep that order.
        return (INT_PTR)OnCtlColor(dialog, (HDC)wParam, (HWND)lParam,
                                   message - WM_CTLCOLORMSGBOX + TDM_CTL_MSGBOX);
    }
    // A private message reaches OnPrivateMessage only if its number lies between these two.
    if (message >= WM_TDM_FOCUSCONTROL && message <= WM_TDM_APPLYLATER) {
        INT_PTR result = 0;
        OnPrivateMessage(message, wParam, lParam, &result);
        return result;
    }
    return FALSE;
}

void TDM_Dialog::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result)
{
    switch (message) {
    case WM_TDM_FOCUSCONTROL:
        // The request ID of a focus request is in lParam, unlike the apply requests. The focus
        // goes to the dialog first, so a control that already had it loses it and receives it
        // anew.
        if (TDM_Control* control = TakeRequest(message, (WPARAM)lParam)) {
            ::SetFocus(GetWindow());
            control->SetFocus();
        }
        break;
    case WM_TDM_SAVEBASELINE:
        for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl())
            c->SaveBaseline();
        break;
    case WM_TDM_UPDATECONTROLS:
        // Refreshing controls can send notifications that ask for another refresh. The flag stops
        // nesting, and because m_updateAllowed becomes TRUE only afterwards, PostUpdate ignores
        // such requests in the meantime instead of looping.
        if (!m_inUpdate) {
            m_inUpdate = TRUE;
            OnUpdateControls();
            m_inUpdate = FALSE;
        }
        m_updateAllowed = TRUE;
        break;
    case WM_TDM_ISCHARALLOWED:
    case WM_TDM_GETDLGCODE: {
        HWND item = GetDlgItem(GetWindow(), (int)lParam);
        // An unknown item ID leaves the answer 0, which for a character means refused.
        if (item == NULL)
            break;
        SetMessageResult(message == WM_TDM_ISCHARALLOWED ? IsCharAllowed(item, (UINT)wParam)
                                                         : GetDlgCode(item, 0));
        *result = TRUE;
        break;
    }
    case WM_TDM_APPLYNOW:
        if (TDM_Control* control = TakeRequest(message, wParam)) {
            if (m_autoApply) {
                // This apply covers the waiting change too, so the timer must not apply it a
                // second time.
                m_changeWaiting = FALSE;
                OnAutoApply(control, (int)lParam);
            }
        }
        break;
    case WM_TDM_APPLYLATER:
        // The request is taken before m_autoApply is tested, so its record is removed even when
        // automatic applying is off. Each new change restarts the delay, so a run of quick changes
        // is applied once, after the last.
        if (TakeRequest(message, wParam) && m_autoApply) {
            m_lastChangeTime = GetTickCount();
            m_changeWaiting = TRUE;
        }
        break;
    }
}

// The message carries an ID, not the control's address, so a control removed before the message
// arrives is not touched. The record is stored before posting, since TakeRequest accepts only
// recorded IDs.
void TDM_Dialog::PostApplyRequest(TDM_Control* control, UINT message, int event)
{
    if (GetWindow() == NULL || control == NULL)
        return;
    const UINT_PTR id = m_nextRequestId++;
    m_requests.push_back({id, message, control});
    PostMessageA(GetWindow(), message, id, event);
}

void TDM_Dialog::PostFocusRequest(TDM_Control* control)
{
    if (GetWindow() == NULL || control == NULL)
        return;
    const UINT_PTR id = m_nextRequestId++;
    m_requests.push_back({id, WM_TDM_FOCUSCONTROL, control});
    PostMessageA(GetWindow(), WM_TDM_FOCUSCONTROL, 0, (LPARAM)id);
}

// The control of a request this dialog recorded, still listed; NULL for anything else.
TDM_Control* TDM_Dialog::TakeRequest(UINT message, WPARAM id)
{
    for (auto it = m_requests.begin(); it != m_requests.end(); ++it) {
        if (it->id == id && it->message == message) {
            TDM_Control* control = it->control;
            // Erasing the record makes a request good for one use; a repeated message with the
            // same ID finds nothing.
            m_requests.erase(it);
            return ContainsControl(control) ? control : NULL;
        }
    }
    return NULL;
}

// NULL drops the requests of all controls. Erasing yields the position of the following record, so
// the loop advances only when it keeps one.
void TDM_Dialog::DropRequests(const TDM_Control* control)
{
    for (auto it = m_requests.begin(); it != m_requests.end();)
        it = (control == NULL || it->control == control) ? m_requests.erase(it) : it + 1;
}

BOOL TDM_Dialog::OnInitDialog(HWND dialog, WPARAM, LPARAM)
{
    // AddControl refuses an item ID that is already listed, so a control added earlier for IDOK or
    // IDCANCEL takes precedence over the built-in button.
    if (m_attachOK)
        AddControl(IDOK, &m_okButton);
    if (m_attachCancel)
        AddControl(IDCANCEL, &m_cancelButton);
    if (m_helpButtonId != -1)
        AddControl(m_helpButtonId, &m_helpButton);
    InstallFilter();
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl()) {
        // Controls added after the window existed were bound by AddControl and are not attached
        // twice.
        if (c->GetWindow() != NULL)
            continue;
        // A group has no window to look up, but attaching NULL still runs its UpdateControl.
        if (c->GetID() == TDM_NO_ITEM_ID) {
            c->SetOwnerWindow(NULL);
            c->Attach(NULL);
        } else {
            c->SetOwnerWindow(GetOwnerWindow());
            c->Attach(GetDlgItem(dialog, c->GetID()));
        }
    }
    if (m_helpButtonId != -1) {
        if (m_helpButton.GetWindow() == NULL)
            m_helpButton.Enable(FALSE);
        else
            m_helpButton.Enable(m_helpWindow ? TSU_AppIsHelpAvailable(m_helpWindow) : TRUE);
    }
    // If automatic applying was enabled before the window existed, only the settings were kept;
    // the timer can start now.
    if (m_autoApply && !m_timerRunning)
        EnableAutoApply(TRUE, m_autoApplyDelay);
    // The dialog is centred when no position memory is set or when it could not restore a
    // position.
    if (m_placeOnOpen && !(m_positionMemory && m_positionMemory->Restore(dialog)))
        TSU_CenterWindow(dialog);
    // Posting delays the baseline until initialisation has returned, so values that an override
    // sets after calling this method count as the starting state, not as changes.
    PostMessageA(dialog, WM_TDM_SAVEBASELINE, 0, 0);
    m_updateAllowed = TRUE;
    PostUpdate();
    return TRUE;
}

// Takes the dialog back to its unopened state. The controls stay listed with their item IDs, so
// the same object can be opened again.
void TDM_Dialog::OnDestroy()
{
    HWND dialog = GetWindow();
    if (m_timerRunning) {
        KillTimer(dialog, kAutoApplyTimer);
        m_timerRunning = FALSE;
    }
    if (m_positionMemory)
        m_positionMemory->Save(dialog);
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl()) {
        c->Attach(NULL);
        c->SetOwnerWindow(NULL);
    }
    DropRequests(NULL);
    ReleaseFilter();
    // Comes last because the steps above still need the window or its handle.
    SetWindowHandle(NULL);
}

void TDM_Dialog::InstallFilter()
{
    // This runs both at initialisation and on activation; the flag makes sure that a dialog is
    // counted once.
    if (!m_useMessageFilter || m_filterInstalled || GetWindow() == NULL)
        return;
    if (g_filterCount == 0) {
        g_filterHook = SetWindowsHookExA(WH_MSGFILTER, TDM_MsgFilterHook, NULL,
                                         GetWindowThreadProcessId(GetWindow(), NULL));
        // The count and the flag are untouched on failure, so the next activation tries again.
        if (g_filterHook == NULL)
            return;
    }
    ++g_filterCount;
    m_filterInstalled = TRUE;
}

void TDM_Dialog::ReleaseFilter()
{
    // Deactivation, destruction of the window and the destructor all come here; the flag lets only
    // the first of them lower the count.
    if (!m_filterInstalled)
        return;
    m_filterInstalled = FALSE;
    if (--g_filterCount == 0 && g_filterHook) {
        UnhookWindowsHookEx(g_filterHook);
        g_filterHook = NULL;
    }
}

LRESULT CALLBACK TDM_Dialog::TDM_MsgFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    const LRESULT next = CallNextHookEx(g_filterHook, code, wParam, lParam);
    if (code == MSGF_DIALOGBOX && lParam) {
        const MSG* msg = (const MSG*)lParam;
        auto* object = (TDM_Dialog*)TDM_GetDlgObject(msg->hwnd);
        // A nonzero result tells the dialog manager to drop the message.
        if (object && object->FilterMessage(msg))
            return 1;
    }
    return next;
}

// Shift+Tab is kept from the dialog manager: it would leave a field backwards without its
// value being checked on the way.
BOOL TDM_Dialog::FilterMessage(const MSG* msg)
{
    // GetKeyState is negative while the key is down. Both the press and the release of Tab are
    // held back.
    return (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) && msg->wParam == VK_TAB &&
           GetKeyState(VK_SHIFT) < 0;
}

// The list links the controls through themselves and does not own them: a control can be in one
// dialog's list at a time and must live until it is removed. New controls go to the end, so the
// order of adding is the order of updating and validating.
BOOL TDM_Dialog::AddControl(int itemId, TDM_Control* control)
{
    // TDM_NO_ITEM_ID never counts as taken, so several groups can be listed.
    if (control == NULL || ContainsControl(control) || HasControlID(itemId))
        return FALSE;
    HWND item = (GetWindow() && itemId != TDM_NO_ITEM_ID) ? GetDlgItem(GetWindow(), itemId) : NULL;
    control->SetOwnerWindow(GetOwnerWindow());
    // With a window the control is bound at once and takes its ID from it; otherwise the ID is
    // kept for OnInitDialog.
    if (item)
        control->Attach(item);
    else
        control->SetID(itemId);
    // A listener chosen by the caller is kept, and its events then do not pass through this
    // dialog.
    if (control->GetListener() == NULL)
        control->SetListener(this);
    control->SetNextControl(NULL);
    if (m_firstControl == NULL) {
        m_firstControl = control;
    } else {
        TDM_Control* last = m_firstControl;
        while (last->GetNextControl())
            last = last->GetNextControl();
        last->SetNextControl(control);
    }
    return TRUE;
}

BOOL TDM_Dialog::RemoveControl(TDM_Control* control)
{
    TDM_Control* previous = NULL;
    TDM_Control* c = m_firstControl;
    while (c && c != control) {
        previous = c;
        c = c->GetNextControl();
    }
    if (c == NULL)
        return FALSE;
    if (previous)
        previous->SetNextControl(c->GetNextControl());
    else
        m_firstControl = c->GetNextControl();
    c->SetNextControl(NULL);
    // Requests already posted for the control are forgotten, so their messages do nothing when
    // they arrive.
    DropRequests(c);
    c->Attach(NULL);
    c->SetOwnerWindow(NULL);
    return TRUE;
}

TDM_Control* TDM_Dialog::FindControlByID(int itemId) const
{
    // Groups share this value, so it identifies no single control.
    if (itemId == TDM_NO_ITEM_ID)
        return NULL;
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl())
        if (c->GetID() == itemId)
            return c;
    return NULL;
}

TDM_Control* TDM_Dialog::FindControlByWindow(HWND window) const
{
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl())
        if (c->HasWindow(window))
            return c;
    return NULL;
}

// Compares addresses without touching the control, so it can be asked about a pointer whose object
// is gone.
BOOL TDM_Dialog::ContainsControl(const TDM_Control* control) const
{
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl())
        if (c == control)
            return TRUE;
    return FALSE;
}

BOOL TDM_Dialog::HasControlID(int itemId) const
{
    return FindControlByID(itemId) != NULL;
}

void TDM_Dialog::SetModified(BOOL modified)
{
    m_modified = modified;
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl())
        c->SetModified(modified);
}

BOOL TDM_Dialog::IsModified()
{
    if (m_modified)
        return TRUE;
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl())
        if (c->IsModified())
            return TRUE;
    return FALSE;
}

// Stops at the first enabled control that refuses its value. `failing` is written only in that
// case, so callers set it to NULL beforehand.
BOOL TDM_Dialog::Validate(BOOL quiet, TDM_Control** failing)
{
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl()) {
        // A disabled control is passed over, whatever it contains.
        if (!c->IsEnabled() || c->Validate(quiet, NULL))
            continue;
        if (failing)
            *failing = c;
        if (!quiet)
            c->SetFocus();
        return FALSE;
    }
    return TRUE;
}

void TDM_Dialog::UpdateValues()
{
    for (TDM_Control* c = m_firstControl; c; c = c->GetNextControl())
        c->UpdateValue();
}

void TDM_Dialog::OnCommand(HWND, int itemId, HWND control, UINT code)
{
    // Menu and accelerator commands have no control window and skip this part, but can still
    // trigger OK or Cancel below.
    if (control) {
        if (TDM_Control* owner = FindControlByWindow(control))
            owner->OnCommand(GetWindow(), itemId, control, code);
        else if (code == 0)
            OnControlEvent(NULL, itemId, TDM_EV_BUTTON_CLICKED, 0);
    }
    if (code == 0) {
        if (itemId == IDOK)
            OnOK();
        else if (itemId == IDCANCEL)
            OnCancel();
    }
    PostUpdate();
}

LRESULT TDM_Dialog::OnNotify(HWND, int itemId, NMHDR* header)
{
    LRESULT result = 0;
    if (header->hwndFrom) {
        if (TDM_Control* owner = FindControlByWindow(header->hwndFrom))
            result = owner->OnNotify(GetWindow(), itemId, header);
        else if (header->code == 0)
            OnControlEvent(NULL, itemId, TDM_EV_BUTTON_CLICKED, 0);
    }
    // These notifications come with painting and mouse movement. Refreshing after a custom draw
    // could cause the next draw and so go on endlessly.
    if (header->code != (UINT)NM_CUSTOMDRAW && header->code != (UINT)NM_HOVER &&
        header->code != (UINT)NM_NCHITTEST)
        PostUpdate();
    return result;
}

void TDM_Dialog::RouteScroll(HWND control, int code, int position)
{
    TDM_Control* owner = control ? FindControlByWindow(control) : NULL;
    // A scroll bar of the dialog window itself sends NULL and is ignored here.
    if (owner == NULL)
        return;
    static const struct {
        int code;
        int event;
    } kScrollEvents[] = {
        {SB_LINEUP, TDM_EV_SCROLL_LINEUP},     {SB_LINEDOWN, TDM_EV_SCROLL_LINEDOWN},
        {SB_PAGEUP, TDM_EV_SCROLL_PAGEUP},     {SB_PAGEDOWN, TDM_EV_SCROLL_PAGEDOWN},
        {SB_THUMBPOSITION, TDM_EV_SCROLL_THUMBPOSITION},
        {SB_TOP, TDM_EV_SCROLL_TOP},           {SB_BOTTOM, TDM_EV_SCROLL_BOTTOM},
        {SB_ENDSCROLL, TDM_EV_SCROLL_ENDSCROLL},
    };
    // Codes without a row, such as SB_THUMBTRACK during a drag, raise no event; the position is
    // passed on only for SB_THUMBPOSITION.
    for (const auto& entry : kScrollEvents) {
        if (entry.code == code) {
            const LPARAM data = code == SB_THUMBPOSITION ? (LPARAM)position : 0;
            owner->OnControlEvent(owner, owner->GetID(), entry.event, data);
        }
    }
}

BOOL TDM_Dialog::OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data)
{
    // The dialog's own listener is told before the help opens, and its answer is returned
    // unchanged.
    const BOOL result = TDM_Control::OnControlEvent(source, itemId, event, data);
    if (source == &m_helpButton)
        ShowHelp();
    return result;
}

BOOL TDM_Dialog::IsCharAllowed(HWND control, UINT character)
{
    // A window that no listed control claims accepts every character.
    TDM_Control* owner = FindControlByWindow(control);
    return owner ? owner->IsCharAllowed(control, character) : TRUE;
}

LRESULT TDM_Dialog::GetDlgCode(HWND control, LRESULT dialogCode)
{
    TDM_Control* owner = FindControlByWindow(control);
    return owner ? owner->GetDlgCode(control, dialogCode) : 0;
}

void TDM_Dialog::OnDrawItem(HWND dialog, DRAWITEMSTRUCT* item)
{
    if (TDM_Control* owner = FindControlByWindow(item->hwndItem))
        owner->OnDrawItem(dialog, item);
}

void TDM_Dialog::OnDeleteItem(HWND dialog, DELETEITEMSTRUCT* item)
{
    if (TDM_Control* owner = FindControlByWindow(item->hwndItem))
        owner->OnDeleteItem(dialog, item);
}

int TDM_Dialog::OnCompareItem(HWND dialog, COMPAREITEMSTRUCT* item)
{
    TDM_Control* owner = FindControlByWindow(item->hwndItem);
    return owner ? owner->OnCompareItem(dialog, item) : 0;
}

HBRUSH TDM_Dialog::OnCtlColor(HWND dialog, HDC dc, HWND control, int kind)
{
    TDM_Control* owner = control ? FindControlByWindow(control) : NULL;
    return owner ? owner->OnCtlColor(dialog, dc, control, kind) : NULL;
}

void TDM_Dialog::OnOK()
{
    // Validation judges the values held by the controls, so the input has to be read back first.
    // An unmodified dialog closes without applying; a refused value keeps it open.
    UpdateValues();
    TDM_Control* failing = NULL;
    if (Validate(FALSE, &failing)) {
        if (IsModified())
            OnApply();
        EndDialog(IDOK);
    } else if (failing) {
        failing->SetFocus();
    }
}

void TDM_Dialog::EndDialog(INT_PTR result)
{
    // The last moment to read the values while the controls surely exist, whatever the result of
    // the dialog.
    UpdateValues();
    ::EndDialog(GetWindow(), result);
}

void TDM_Dialog::ShowHelp()
{
    if (m_helpWindow && m_helpTopic)
        TSU_AppShowHelp(m_helpWindow, m_helpTopic, m_helpContext);
}

// The button is bound in OnInitDialog, so this has to be called before the dialog opens; -1 means
// no help button.
BOOL TDM_Dialog::SetHelp(int buttonId, HWND helpWindow, const char* topic, int contextId)
{
    delete[] m_helpTopic;
    m_helpTopic = NULL;
    m_helpButtonId = buttonId;
    // The old topic is already gone, so ShowHelp does nothing until another one is set.
    if (helpWindow == NULL)
        return TRUE;
    m_helpWindow = helpWindow;
    m_helpContext = contextId;
    if (topic == NULL)
        return TRUE;
    const size_t size = strlen(topic) + 1;
    m_helpTopic = new (std::nothrow) char[size];
    if (m_helpTopic == NULL)
        return FALSE;
    memcpy(m_helpTopic, topic, size);
    return TRUE;
}

void TDM_Dialog::OnHelp(HELPINFO* info)
{
    if (m_helpButtonId == -1) {
        HWND owner = GetOwnerWindow();
        // Sending to its own window would bring the same message back here without end.
        if (owner && owner != GetWindow())
            SendMessageA(owner, WM_HELP, 0, (LPARAM)info);
        return;
    }
    // The help key takes the same path as a click on the help button, so the listener hears of
    // both.
    OnControlEvent(&m_helpButton, m_helpButtonId, TDM_EV_BUTTON_CLICKED, 0);
    SetMessageResult(1);
}

void TDM_Dialog::OnAppCommand(WPARAM wParam, LPARAM lParam)
{
    // Without a chosen target the command goes to the parent of the owner window, and the answer
    // is handed back to the sender.
    HWND target = m_commandTarget ? m_commandTarget : ::GetParent(GetOwnerWindow());
    if (target && target != GetWindow())
        SetMessageResult(SendMessageA(target, TDM_GetAppCommandMessage(), wParam, lParam));
}

// Changing the setting discards a waiting change. The timer is not stopped when applying is
// switched off; OnTimer then finds nothing to do.
BOOL TDM_Dialog::EnableAutoApply(BOOL on, int delayMs)
{
    m_autoApply = on;
    m_autoApplyDelay = delayMs;
    m_changeWaiting = FALSE;
    if (!m_timerRunning && GetWindow()) {
        if (!SetTimer(GetWindow(), kAutoApplyTimer, kAutoApplyPeriod, NULL))
            return FALSE;
        m_timerRunning = TRUE;
    }
    return TRUE;
}

BOOL TDM_Dialog::OnTimer(UINT_PTR id)
{
    if (id != kAutoApplyTimer)
        return FALSE;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x000000F4
    // is 500 ms.
    if (m_autoApply && m_changeWaiting &&
        GetTickCount() - m_lastChangeTime >= (DWORD)m_autoApplyDelay) {
        m_changeWaiting = FALSE;
        OnAutoApply(NULL, 0);
    }
    return TRUE;
}

// The timer passes no source. Unlike OnOK, this applies without asking whether anything was
// modified, and the dialog stays open.
void TDM_Dialog::OnAutoApply(TDM_Control* source, int)
{
    if (source)
        source->SelectAllText();
    UpdateValues();
    TDM_Control* failing = NULL;
    if (Validate(FALSE, &failing))
        OnApply();
    else if (failing)
        failing->SetFocus();
}

// Calls must alternate. A second disabling call would find the first window already disabled,
// remember it as the limit, and the next enabling call would enable nothing.
void TDM_Dialog::EnableOwnerChain(BOOL enable)
{
    HWND start = GetWindow() ? ::GetParent(GetWindow()) : m_parentWindow;
    if (!enable) {
        for (HWND w = start; w; w = ::GetParent(w)) {
            // Someone else disabled this window. If the parent was enabled and the grandparent was
            // not, the parent alone is disabled now, and enabling later stops at the grandparent.
            if (!::IsWindowEnabled(w)) {
                m_disabledAncestor = w;
                break;
            }
            EnableWindow(w, FALSE);
        }
        return;
    }
    for (HWND w = start; w && w != m_disabledAncestor; w = ::GetParent(w))
        EnableWindow(w, TRUE);
    m_disabledAncestor = NULL;
}

void TDM_Dialog::UpdateParentChain()
{
    HWND start = GetWindow() ? ::GetParent(GetWindow()) : m_parentWindow;
    // UpdateWindow paints pending areas at once, without waiting for the message loop.
    for (HWND w = start; w; w = ::GetParent(w))
        UpdateWindow(w);
}

void TDM_Dialog::PostUpdate()
{
    // One refresh is outstanding at a time: three commands handled before it arrives post a single
    // message. Its handler sets the flag again.
    if (m_updateAllowed && GetWindow()) {
        PostMessageA(GetWindow(), WM_TDM_UPDATECONTROLS, 0, 0);
        m_updateAllowed = FALSE;
    }
}
