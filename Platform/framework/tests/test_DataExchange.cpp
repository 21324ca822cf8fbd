/*
 * Checks that values survive the trip from a variable to a control and back. Each case opens the
 * controls dialog through InControlsDialog, sets the dialog's exchange function, writes with
 * UpdateData(FALSE), spoils the variable and reads it back with UpdateData(TRUE). The body runs as
 * a dialog step, so the controls exist by then.
 */
#include "TestSupport.h"
#include "test_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs `body` once inside the controls dialog, which is then closed.
void InControlsDialog(const std::function<void(CScriptDialog&)>& body)
{
    TestPanelClass();
    CScriptDialog dlg(IDD_CONTROLS);
    dlg.steps = {[&] {
        body(dlg);
        dlg.EndDialog(IDOK);
        return true;
    }};
    // A fatal failure here or in the body returns from that function alone; the calling test goes
    // on.
    ASSERT_EQ(IDOK, dlg.DoModal());
}

TEST(DataExchange, TextRoundTripsThroughEditsAndStatics)
{
    // Longer than a 256-byte buffer, so a fixed buffer of that size would cut it.
    const std::string longText(300, 'x');
    for (int id : {IDC_EDIT, IDC_LABEL}) {
        for (const std::string& text : {std::string(), longText, std::string("µV MΩ")}) {
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(text.size()));
            InControlsDialog([&](CScriptDialog& dlg) {
                CString value(text.c_str());
                dlg.exchange = [&](CDataExchange* dx) { DDX_Text(dx, id, value); };
                ASSERT_TRUE(dlg.UpdateData(FALSE));
                // Spoils the value, so the comparison passes only if the read really brings the
                // text back from the control.
                value = "changed";
                ASSERT_TRUE(dlg.UpdateData(TRUE));
                EXPECT_EQ(text, std::string(value));
            });
        }
    }
}

TEST(DataExchange, CheckStatesRoundTrip)
{
    for (int state : {BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE}) {
        SCOPED_TRACE(state);
        InControlsDialog([&](CScriptDialog& dlg) {
            int value = state;
            dlg.exchange = [&](CDataExchange* dx) { DDX_Check(dx, IDC_CHECK, value); };
            ASSERT_TRUE(dlg.UpdateData(FALSE));
            EXPECT_EQ(static_cast<UINT>(state), dlg.IsDlgButtonChecked(IDC_CHECK));
            // 99 is none of the three states, so a read that leaves the variable alone is noticed.
            value = 99;
            ASSERT_TRUE(dlg.UpdateData(TRUE));
            EXPECT_EQ(state, value);
        });
    }
}

TEST(DataExchange, RadioGroupIndexRoundTripsAndStopsAtTheNextGroup)
{
    for (int index : {-1, 0, 2}) {
        SCOPED_TRACE(index);
        InControlsDialog([&](CScriptDialog& dlg) {
            // Starts with the middle button checked: index -1 has to clear it, and 0 or 2 has to
            // move the check to the first or third button.
            dlg.CheckDlgButton(IDC_RADIO_B, BST_CHECKED);
            dlg.CheckDlgButton(IDC_AFTER_RADIOS, BST_CHECKED);   // another group
            int value = index;
            dlg.exchange = [&](CDataExchange* dx) { DDX_Radio(dx, IDC_RADIO_A, value); };
            ASSERT_TRUE(dlg.UpdateData(FALSE));
            int checked = 0;
            // Relies on the three radio ids being consecutive.
            for (int id = IDC_RADIO_A; id <= IDC_RADIO_C; ++id)
                checked += dlg.IsDlgButtonChecked(id) == BST_CHECKED;
            EXPECT_EQ(index < 0 ? 0 : 1, checked);
            // The button of the next group must keep its check, whatever index was written.
            EXPECT_EQ(static_cast<UINT>(BST_CHECKED), dlg.IsDlgButtonChecked(IDC_AFTER_RADIOS));
            value = 99;
            ASSERT_TRUE(dlg.UpdateData(TRUE));
            EXPECT_EQ(index, value);
        });
    }
}

TEST(DataExchange, ControlIsAttachedOnceOverRepeatedExchanges)
{
    InControlsDialog([](CScriptDialog& dlg) {
        CButton press;
        dlg.exchange = [&](CDataExchange* dx) { DDX_Control(dx, IDC_PRESS, press); };
        ASSERT_TRUE(dlg.UpdateData(FALSE));
        HWND first = press.m_hWnd;
        ASSERT_TRUE(dlg.UpdateData(TRUE));
        EXPECT_EQ(first, press.m_hWnd);
        // The handle must map to this very object, not to another wrapper for the same window.
        EXPECT_EQ(&press, CWnd::FromHandlePermanent(first));
        // The function refers to locals that end with this body, while the dialog lives on until
        // its loop ends.
        dlg.exchange = nullptr;
    });
}

TEST(DataExchange, AMissingControlFailsTheExchange)
{
    InControlsDialog([](CScriptDialog& dlg) {
        CString value;
        // No control has the id 4242, so UpdateData must report the failure.
        dlg.exchange = [&](CDataExchange* dx) { DDX_Text(dx, 4242, value); };
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        dlg.exchange = nullptr;
    });
}

}  // namespace
