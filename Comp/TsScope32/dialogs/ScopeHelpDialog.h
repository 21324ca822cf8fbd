#pragma once
// The base of the display's dialogs: owned by the display's dialog parent, with a "&Help"
// button that is enabled when the host offers help and asks the host for a topic of the
// display's help file. The dialog keeps the display's window, never its object: the object may
// be replaced while the dialog runs.
#include "Dialog.h"

extern const char SCOPE_HELP_FILE[];   // "TSSCOPE32"

class CScopeHelpDialog : public TDM_Dialog {
public:
    CScopeHelpDialog(HWND scope, int helpTopic);

    HWND Scope() const { return m_scope; }
    // The modal result; 0 when the dialog cannot run.
    INT_PTR Run(int templateId);

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override;
    void ShowHelp() override;

private:
    HWND m_scope;
    int m_helpTopic;
};
