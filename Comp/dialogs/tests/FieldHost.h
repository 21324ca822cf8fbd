#pragma once
// A dialog from a test template that routes its controls' messages to bound control objects the
// way a library dialog does (commands, character tests, dialog codes, owner drawing, colours),
// records the events they raise and the apply requests they post, and runs its own message loop
// with IsDialogMessage, as a modal loop does.
#include "Control.h"

#include <functional>
#include <string>
#include <vector>

struct RecordedEvent {
    TDM_Control* source;
    int id;
    int event;
    LPARAM data;
};

class FieldHost : public TDM_Control {
public:
    explicit FieldHost(int templateId);
    ~FieldHost() override;

    HWND Dialog() const { return m_dialog; }
    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }
    // Binds the control to the item, with this host as owner window and listener.
    void Bind(int id, TDM_Control& control);
    // Dispatches queued messages through IsDialogMessage.
    void Pump();
    // Types the characters into the item, as posted WM_CHAR messages.
    void Type(int id, const char* text);
    std::string Text(int id) const;

    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;
    std::vector<RecordedEvent> events;
    std::vector<int> EventCodes() const;
    int applyLater = 0;   // WM_TDM_APPLYLATER requests
    int applyNow = 0;     // WM_TDM_APPLYNOW requests

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    bool Route(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result);
    TDM_Control* ControlOf(HWND window) const;
    TDM_Control* ControlOf(int id) const;

    HWND m_dialog = NULL;
    std::vector<TDM_Control*> m_controls;
};
