#pragma once
// Dialogs, pages and controls that record what the dialog base does with them.
#include "ControlTestRes.h"
#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"
#include "RecordingControl.h"
#include "TabbedDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A control with a value of its own that can be told to fail validation.
class TestField : public RecordingControl {
public:
    // Counts each call, quiet or not, but shows the error only when a failing field is not
    // validated quietly.
    BOOL Validate(BOOL quiet, TDM_Control**) override
    {
        ++validations;
        if (!fail)
            return TRUE;
        if (!quiet)
            ShowValidationError("Field is wrong");
        return FALSE;
    }
    void SaveBaseline() override { baseline = value; }
    // Value and baseline both start at 0, so the field is unchanged until a test sets, say, value
    // to 5; SaveBaseline then makes 5 the new baseline.
    BOOL IsChanged() override { return value != baseline; }
    void UpdateValue() override { ++valueReads; }

    bool fail = false;
    int value = 0, baseline = 0;
    int validations = 0, valueReads = 0;
};

class TestDialog : public TDM_Dialog {
public:
    TestDialog() : TDM_Dialog(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_BASE), NULL) {}
    using TDM_Dialog::SetUseMessageFilter;

    BOOL OnInitDialog(HWND dialog, WPARAM wParam, LPARAM lParam) override
    {
        // The base runs first, so the test's hook acts on a dialog the base has already
        // initialized.
        const BOOL result = TDM_Dialog::OnInitDialog(dialog, wParam, lParam);
        if (onInit)
            onInit();
        return result;
    }
    void OnUpdateControls() override { ++updates; }
    void OnApply() override
    {
        ++applies;
        applyTicks.push_back(GetTickCount());
        // Given the same log as the pages, this shows where the dialog's own apply falls among
        // theirs.
        if (log)
            log->push_back("dialog");
    }
    void OnOK() override
    {
        ++okCalls;
        TDM_Dialog::OnOK();
    }
    using TDM_Dialog::SetAttachDefaultButtons;

    std::function<void()> onInit;
    int updates = 0, applies = 0, okCalls = 0;
    std::vector<DWORD> applyTicks;
    std::vector<std::string>* log = nullptr;
};

class TestPage : public TDM_TabbedSubDialog {
public:
    TestPage(int templ, const char* title, int fieldId, std::vector<std::string>* log)
        : TDM_TabbedSubDialog(GetModuleHandleA(NULL), MAKEINTRESOURCEA(templ), title),
          m_log(log), m_name(title)
    {
        // The address of the member is registered, so the field has to stay in place while the
        // page uses it.
        AddControl(fieldId, &field);
    }
    void OnApply() override
    {
        if (m_log)
            m_log->push_back(m_name);
    }
    TestField field;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// Starts the library; Open runs the test dialog modeless.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { StartDialogLibrary(); }
    // The dialog object belongs to the caller and must outlive the modeless window.
    HWND Open(TestDialog& dialog)
    {
        HWND window =
            dialog.CreateModeless(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_BASE), NULL);
        PumpMessages();
        return window;
    }
};

inline void SendCommand(HWND dialog, int id, UINT code = BN_CLICKED)
{
    // Sent, not posted, so the dialog has handled the command when this returns. The ID goes in
    // the low word and the notification code in the high word.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), (LPARAM)GetDlgItem(dialog, id));
}
