/*
 * Checks the life of a dialog: attached controls, the disabled owner, Escape and Enter, a throwing
 * handler and a quit message. The tests act from steps that run on the dialog's timer inside
 * DoModal, and look at the result once it has returned. Objects that steps refer to are locals
 * declared before DoModal, so they outlive the loop.
 */
#include "TestSupport.h"
#include "WndMaps.h"
#include "test_ids.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class CPanel : public CWnd {
public:
    int paints = 0;
    int clicks = 0;

protected:
    afx_msg void OnPaint()
    {
        // Constructing the paint DC validates the update region; without it, Windows would keep
        // sending WM_PAINT.
        CPaintDC dc(this);
        ++paints;
    }
    afx_msg void OnLButtonDown(UINT, CPoint) { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPanel, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// The controls dialog with its controls attached and a press counter.
class CControlsDialog : public CScriptDialog {
public:
    CControlsDialog() : CScriptDialog(IDD_CONTROLS) { TestPanelClass(); }
    CButton press;
    CEdit edit;
    CPanel panel;
    int pressed = 0;
    int exchanges = 0;

    void DoDataExchange(CDataExchange* dx) override
    {
        // The exchange can run more than once for one dialog, so the DDX_Control calls below must
        // cope with controls that are already attached.
        ++exchanges;
        DDX_Control(dx, IDC_PRESS, press);
        DDX_Control(dx, IDC_EDIT, edit);
        DDX_Control(dx, IDC_PANEL, panel);
        CScriptDialog::DoDataExchange(dx);
    }

protected:
    afx_msg void OnPress() { ++pressed; }
    afx_msg LRESULT OnThrow(WPARAM, LPARAM) { throw std::runtime_error("dialog handler failed"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsDialog, CScriptDialog)
    ON_BN_CLICKED(IDC_PRESS, OnPress)
    ON_MESSAGE(WM_APP + 7, OnThrow)
END_MESSAGE_MAP()

TEST(Dialog, SubclassedControlsKeepTheirBehaviourAndGetTheirHandlers)
{
    CControlsDialog dlg;
    // Counted before any window exists, as the base for the counts during and after the dialog.
    size_t before = fw::PermanentCount();
    dlg.steps = {
        [&] {
            // Sent, so the press is handled before the next line; the counters are complete when
            // the step ends the dialog.
            dlg.press.SendMessage(BM_CLICK);
            dlg.panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            dlg.panel.Invalidate();
            dlg.panel.UpdateWindow();
            EXPECT_NE(nullptr, dynamic_cast<CButton*>(CWnd::FromHandlePermanent(dlg.press)));
            EXPECT_EQ(nullptr, dynamic_cast<CEdit*>(CWnd::FromHandlePermanent(dlg.press)));
            EXPECT_NE(nullptr, dynamic_cast<CEdit*>(CWnd::FromHandlePermanent(dlg.edit)));
            EXPECT_EQ(before + 4, fw::PermanentCount());   // the dialog and three controls
            dlg.EndDialog(IDOK);
            return true;
        },
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.pressed);
    EXPECT_EQ(1, dlg.panel.clicks);
    EXPECT_GE(dlg.panel.paints, 1);
    EXPECT_EQ(NULL, dlg.press.m_hWnd);
    // Closing must remove all four entries from the permanent map, or it would keep pointers to
    // objects that are gone.
    EXPECT_EQ(before, fw::PermanentCount());
}

TEST(Dialog, DoModalDisablesTheOwnerOnlyWhileItRuns)
{
    CControlsDialog owner;
    ASSERT_TRUE(owner.Create(IDD_PLAIN));
    CScriptDialog dlg(IDD_PLAIN, &owner);
    BOOL enabledDuring = TRUE;
    dlg.steps = {[&] {
        // Only recorded here and checked after DoModal, when the owner must be enabled again.
        enabledDuring = owner.IsWindowEnabled();
        dlg.EndDialog(7);
        return true;
    }};
    EXPECT_EQ(7, dlg.DoModal());
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST(Dialog, EscapeWithoutCancelButtonEndsWithCancel)
{
    CScriptDialog dlg(IDD_NO_CANCEL);
    dlg.steps = {[&] {
        HWND focus = GetFocus();
        // Goes to the focused control, as a real key would, or to the dialog if nothing has the
        // focus; the dialog's loop has to turn it into a cancel.
        PostMessageA(focus ? focus : dlg.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        return true;
    }};
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(Dialog, EnterWithAnEmptyOkHandlerKeepsTheDialogOpen)
{
    CScriptDialog dlg(IDD_NO_CANCEL);
    // Being set, it replaces CDialog::OnOK, so Enter sets okCalled but nothing ends the dialog.
    dlg.onOK = [] {};
    dlg.steps = {
        [&] {
            PostMessageA(dlg.GetDlgItem(IDC_EDIT)->m_hWnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
            return true;
        },
        [&] { return dlg.okCalled; },
        [&] {
            EXPECT_TRUE(dlg.IsWindowVisible());
            // IDABORT can only come from this step, so getting it from DoModal shows that Enter
            // did not close the dialog.
            dlg.EndDialog(IDABORT);
            return true;
        },
    };
    EXPECT_EQ(IDABORT, dlg.DoModal());
    EXPECT_TRUE(dlg.okCalled);
}

TEST(Dialog, AThrowingHandlerLeavesTheDialogRunning)
{
    CControlsDialog dlg;
    dlg.steps = {
        [&] {
            // This call returns normally only if the exception is caught before it gets back here.
            dlg.SendMessage(WM_APP + 7);
            return true;
        },
        [&] {
            EXPECT_TRUE(dlg.IsWindowVisible());
            // Runs at a later tick, which shows that the timer, the loop and the handlers still
            // work after the exception.
            dlg.press.SendMessage(BM_CLICK);
            dlg.EndDialog(IDOK);
            return true;
        },
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.pressed);
}

class CDestroyTracking : public CScriptDialog {
public:
    CDestroyTracking() : CScriptDialog(IDD_PLAIN) {}
    bool destroyed = false;

protected:
    afx_msg void OnDestroy()
    {
        // Records that WM_DESTROY really came, which an empty m_hWnd alone would not show.
        destroyed = true;
        CDialog::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDestroyTracking, CScriptDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(Dialog, QuitMessageDestroysTheDialogAndStaysQueued)
{
    CDestroyTracking dlg;
    dlg.steps = {[] {
        PostQuitMessage(0);
        return true;
    }};
    // The dialog ends with -1, although no step called EndDialog.
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(dlg.destroyed);
    EXPECT_EQ(NULL, dlg.m_hWnd);
    MSG msg;
    // Proves that the quit is still there for an outer loop, and removes it so that it cannot end
    // the next test's dialog.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, msg.wParam);
}

}  // namespace
