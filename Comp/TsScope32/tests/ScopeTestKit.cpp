/*
 * Gives a test a real parent window around a scope control and records what the control sends to
 * it. The constructor builds either a plain popup or a dialog, and both window procedures find the
 * host object through a window property and pass messages to one shared handler. That handler
 * stores notifications, status texts and help requests for later inspection, and picks the value
 * the sender gets back.
 */
#include "ScopeTestKit.h"

#include <stdexcept>

#include "AppCommand.h"

namespace {

const char HOST_CLASS[] = "ScopeTestHost";
const char HOST_PROP[] = "ScopeTestHost";

UINT NotifyMessage()
{
    static UINT message = RegisterWindowMessageA(SCOPE_NOTIFY_MESSAGE);
    return message;
}

void RegisterHostClass(WNDPROC proc)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = HOST_CLASS;
    RegisterClassA(&wc);   // fails harmlessly when a previous host registered it
}

}  // namespace

// The given size is the client area: for 640 x 400, AdjustWindowRect moves the edges outwards, so
// right minus left is 640 plus the borders. A failed window creation throws, and then the
// destructor does not run.
CScopeHost::CScopeHost(Made made, void* createParameter, int width, int height)
{
    if (made == Made::CreateScope) {
        RegisterHostClass(WindowProc);
        RECT frame = {0, 0, width, height};
        AdjustWindowRect(&frame, WS_POPUP | WS_CAPTION, FALSE);
        m_host = CreateWindowExA(0, HOST_CLASS, "scope host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                                 frame.right - frame.left, frame.bottom - frame.top, NULL, NULL,
                                 GetModuleHandleA(NULL), this);
        if (!m_host)
            throw std::runtime_error("no host window");
        m_scope = SCOPE_CreateScope(m_host, WS_VISIBLE, NULL, IDC_SCOPE, createParameter);
    } else {
        m_host = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_SCOPE_HOST), NULL, DialogProc,
                                    (LPARAM)this);
        if (!m_host)
            throw std::runtime_error("no host dialog");
        SetWindowPos(m_host, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_scope = GetDlgItem(m_host, IDC_SCOPE);
    }
    PumpMessages();
}

// Messages sent during DestroyWindow still reach Handle, which works because the members outlive
// the destructor's body.
CScopeHost::~CScopeHost()
{
    if (m_host)
        DestroyWindow(m_host);
}

int CScopeHost::Count(int code) const
{
    int n = 0;
    for (const ScopeNotification& note : m_notifications)
        n += note.code == code;
    return n;
}

// Returns true when the message is consumed, with the sender's answer in *result; on false *result
// is untouched and default processing follows.
bool CScopeHost::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == NotifyMessage()) {
        ScopeNotification note = {};
        note.code = (int)wParam;
        note.value = lParam;
        // The pointed-to float or trace is copied during the call, so a test can read it later
        // without relying on the sender's memory; note.value keeps only the raw pointer.
        if (note.code == SCOPE_NOTIFY_THRESHOLD_SET && lParam)
            note.floatValue = *(const float*)lParam;
        if ((note.code == SCOPE_NOTIFY_ACTIVE_TRACE || note.code == SCOPE_NOTIFY_EDIT_PROTOCOL ||
             note.code == SCOPE_NOTIFY_LAB_BENCH) && lParam) {
            note.hasTrace = true;
            note.trace = *(const SCOPE_Trace*)lParam;
        }
        // Stored before the handler runs, so a handler that calls Count for its own code already
        // sees this notification.
        m_notifications.push_back(note);
        auto handler = m_handlers.find(note.code);
        if (handler != m_handlers.end()) {
            *result = handler->second(m_scope, note.code, lParam);
            return true;
        }
        // A handler takes precedence over a fixed answer; with neither, the sender gets 0.
        auto answer = m_answers.find(note.code);
        *result = answer != m_answers.end() ? answer->second : 0;
        return true;
    }
    if (message == TSU_GetAppCommandMessage()) {
        switch (wParam) {
        case TSU_APPCMD_STATUS_TEXT:
            m_statusTexts.push_back((const char*)lParam);
            *result = 1;
            return true;
        case TSU_APPCMD_HELP: {
            const TSU_AppHelpRecord* record = (const TSU_AppHelpRecord*)lParam;
            // strnlen bounds the read to the field when the topic fills it without a terminator.
            m_helpRequests.push_back({std::string(record->topic, strnlen(record->topic, sizeof(record->topic))),
                                      record->contextId});
            *result = 1;
            return true;
        }
        case TSU_APPCMD_HELP_AVAILABLE:
            *result = m_helpAvailable ? 1 : 0;
            return true;
        }
    }
    return false;
}

LRESULT CALLBACK CScopeHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetPropA(window, HOST_PROP, ((CREATESTRUCTA*)lParam)->lpCreateParams);
    // NULL for messages that arrive before WM_NCCREATE; those get default processing.
    CScopeHost* host = (CScopeHost*)GetPropA(window, HOST_PROP);
    LRESULT result = 0;
    if (host && host->Handle(message, wParam, lParam, &result))
        return result;
    if (message == WM_NCDESTROY)
        RemovePropA(window, HOST_PROP);
    return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK CScopeHost::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A dialog's controls are created before WM_INITDIALOG, so anything they send during creation
    // finds no property and is not recorded.
    if (message == WM_INITDIALOG) {
        SetPropA(window, HOST_PROP, (HANDLE)lParam);
        return TRUE;
    }
    CScopeHost* host = (CScopeHost*)GetPropA(window, HOST_PROP);
    LRESULT result = 0;
    if (host && host->Handle(message, wParam, lParam, &result)) {
        // A dialog procedure's return value only says that the message was handled; an answer of 5
        // reaches the sender through DWLP_MSGRESULT.
        SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
        return TRUE;
    }
    if (message == WM_NCDESTROY)
        RemovePropA(window, HOST_PROP);
    return FALSE;
}
