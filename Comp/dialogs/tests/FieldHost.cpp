/*
 * Hosts a template's controls in a visible modeless dialog and records the events and apply
 * messages that reach it. Typing posts characters and then pumps the queue, so their effects can
 * be read straight afterwards.
 */
#include "FieldHost.h"

FieldHost::FieldHost(int templateId)
{
    CreateModeless(GetModuleHandleA(NULL), MAKEINTRESOURCEA(templateId), NULL);
    ShowWindow(GetWindow(), SW_SHOW);
    Pump();
}

FieldHost::~FieldHost()
{
    ::DestroyWindow(GetWindow());
}

void FieldHost::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        // Messages that IsDialogMessageA handles must not be dispatched a second time.
        if (!IsDialogMessageA(GetWindow(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void FieldHost::Type(int id, const char* text)
{
    // The BYTE cast keeps characters of 128 and above from being sign-extended in the message
    // parameter.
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
    // Recorded before the base handles it, so events raised during that handling come later in the
    // list.
    events.push_back({source, id, event, data});
    return TDM_Dialog::OnControlEvent(source, id, event, data);
}

std::vector<int> FieldHost::EventCodes() const
{
    std::vector<int> codes;
    for (const RecordedEvent& e : events)
        codes.push_back(e.event);
    return codes;
}

INT_PTR FieldHost::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TDM_APPLYLATER)
        ++applyLater;
    if (message == WM_TDM_APPLYNOW)
        ++applyNow;
    return TDM_Dialog::DialogProc(dialog, message, wParam, lParam);
}
