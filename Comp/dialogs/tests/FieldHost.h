#pragma once
// A modeless library dialog from a test template that records the events its controls raise and
// the apply requests they post, and runs its own message loop with IsDialogMessage, as a modal
// loop does. Declare the controls before the host: the host's window goes first.
#include "Dialog.h"

#include <string>
#include <vector>

struct RecordedEvent {
    TDM_Control* source;
    int id;
    int event;
    LPARAM data;
};

class FieldHost : public TDM_Dialog {
public:
    explicit FieldHost(int templateId);
    ~FieldHost() override;

    HWND Dialog() const { return GetWindow(); }
    HWND Item(int id) const { return GetDlgItem(GetWindow(), id); }
    // Adds the control to the dialog, which binds it at once.
    void Bind(int id, TDM_Control& control) { AddControl(id, &control); }
    // Dispatches queued messages through IsDialogMessage.
    void Pump();
    // Types the characters into the item, as posted WM_CHAR messages.
    void Type(int id, const char* text);
    std::string Text(int id) const;

    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    std::vector<RecordedEvent> events;
    std::vector<int> EventCodes() const;
    int applyLater = 0;   // WM_TDM_APPLYLATER requests
    int applyNow = 0;     // WM_TDM_APPLYNOW requests
};
