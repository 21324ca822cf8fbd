// The base of the display's dialogs.
#include "dialogs/ScopeHelpDialog.h"

#include "dialogs/ScopeDialogIds.h"
#include "TsScope32.h"
#include "window/ScopeLibrary.h"

const char SCOPE_HELP_FILE[] = "TSSCOPE32";

CScopeHelpDialog::CScopeHelpDialog(HWND scope, int helpTopic) : m_scope(scope), m_helpTopic(helpTopic)
{
    // No help window: the library leaves the button enabled, and the host's answer decides.
    SetHelp(IDC_SCOPE_HELP, NULL, NULL, 0);
}

INT_PTR CScopeHelpDialog::Run(int templateId)
{
    return RunModal(ScopeModule(), MAKEINTRESOURCEA(templateId), SCOPE_GetDlgParent(m_scope));
}

BOOL CScopeHelpDialog::OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    const BOOL result = TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
    HelpButton().Enable(SCOPE_IsHelpAvailable(m_scope));
    return result;
}

void CScopeHelpDialog::ShowHelp()
{
    SCOPE_GetContextHelp(m_scope, SCOPE_HELP_FILE, m_helpTopic);
}
