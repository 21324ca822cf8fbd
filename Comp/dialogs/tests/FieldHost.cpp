#include "FieldHost.h"

#include "DialogMessages.h"

#include <string>

FieldHost::FieldHost(int templateId)
{
    m_dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(templateId), NULL, Proc,
                                  (LPARAM)this);
    ShowWindow(m_dialog, SW_SHOW);
    Pump();
}

FieldHost::~FieldHost()
{
    for (TDM_Control* control : m_controls)
        control->Attach(NULL);
    ::DestroyWindow(m_dialog);
    Pump();
}

void FieldHost::Bind(int id, TDM_Control& control)
{
    m_controls.push_back(&control);
    control.SetOwnerWindow(m_dialog);
    if (control.GetListener() == nullptr)
        control.SetListener(this);
    control.Attach(Item(id));
}

void FieldHost::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(m_dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void FieldHost::Type(int id, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p)
        PostMessageA(Item(id), WM_CHAR, (BYTE)*p, 1);
    Pump();
}

std::string FieldHost::Text(int id) const
{
    char text[512];
    GetWindowTextA(Item(id), text, sizeof text);
    return text;
}

BOOL FieldHost::OnControlEvent(TDM_Control* source, int id, int event, LPARAM data)
{
    events.push_back({source, id, event, data});
    return TRUE;
}

std::vector<int> FieldHost::EventCodes() const
{
    std::vector<int> codes;
    for (const RecordedEvent& e : events)
        codes.push_back(e.event);
    return codes;
}

TDM_Control* FieldHost::ControlOf(HWND window) const
{
    for (TDM_Control* control : m_controls) {
        if (control->HasWindow(window))
            return control;
    }
    return nullptr;
}

TDM_Control* FieldHost::ControlOf(int id) const
{
    for (TDM_Control* control : m_controls) {
        if (control->GetID() == id)
            return control;
    }
    return nullptr;
}

INT_PTR CALLBACK FieldHost::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    FieldHost* host = (FieldHost*)GetWindowLongPtrA(dialog, DWLP_USER);
    INT_PTR result = 0;
    if (host != nullptr && host->Route(message, wParam, lParam, &result))
        return result;
    return FALSE;
}

bool FieldHost::Route(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result)
{
    auto answer = [&](LRESULT value) {
        SetWindowLongPtrA(m_dialog, DWLP_MSGRESULT, value);
        *result = TRUE;
        return true;
    };
    switch (message) {
    case WM_COMMAND:
        if (TDM_Control* control = ControlOf((HWND)lParam))
            control->OnCommand(m_dialog, LOWORD(wParam), (HWND)lParam, HIWORD(wParam));
        return true;
    case WM_VSCROLL:
    case WM_HSCROLL:
        if (TDM_Control* control = ControlOf((HWND)lParam)) {
            static const int kEvents[] = {TDM_EV_SCROLL_LINEUP, TDM_EV_SCROLL_LINEDOWN,
                                          TDM_EV_SCROLL_PAGEUP, TDM_EV_SCROLL_PAGEDOWN};
            int code = LOWORD(wParam);
            if (code <= SB_PAGEDOWN)
                control->OnControlEvent(control, control->GetID(), kEvents[code], 0);
            else if (code == SB_THUMBPOSITION)
                control->OnControlEvent(control, control->GetID(), TDM_EV_SCROLL_THUMBPOSITION,
                                        (short)HIWORD(wParam));
        }
        return true;
    case WM_TDM_ISCHARALLOWED: {
        TDM_Control* control = ControlOf((int)lParam);
        return answer(control ? control->IsCharAllowed(Item((int)lParam), (UINT)wParam) : 0);
    }
    case WM_TDM_GETDLGCODE: {
        TDM_Control* control = ControlOf((int)lParam);
        return answer(control ? control->GetDlgCode(Item((int)lParam), 0) : 0);
    }
    case WM_TDM_APPLYLATER:
        ++applyLater;
        return true;
    case WM_TDM_APPLYNOW:
        ++applyNow;
        return true;
    case WM_DRAWITEM:
        if (TDM_Control* control = ControlOf((int)wParam))
            control->OnDrawItem(m_dialog, (DRAWITEMSTRUCT*)lParam);
        *result = TRUE;
        return true;
    case WM_DELETEITEM:
        if (TDM_Control* control = ControlOf((int)wParam))
            control->OnDeleteItem(m_dialog, (DELETEITEMSTRUCT*)lParam);
        *result = TRUE;
        return true;
    case WM_CTLCOLORSTATIC:
        if (TDM_Control* control = ControlOf((HWND)lParam)) {
            *result = (INT_PTR)control->OnCtlColor(m_dialog, (HDC)wParam, (HWND)lParam,
                                                   TDM_CTL_STATIC);
            return *result != 0;
        }
        return false;
    }
    return false;
}
