// A real click on a notifying static: its notification reaches the static's own object, not
// the dialog's table.
#include "TestSupport.h"
#include "test_ids.h"

#include <gtest/gtest.h>

namespace {

class CClickLabel : public CStatic {
public:
    int clicks = 0;

protected:
    afx_msg void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickLabel, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CClickDialog : public CScriptDialog {
public:
    // Registers the panel class before DoModal, because a dialog cannot be created while the class
    // of one of its controls is unknown.
    CClickDialog() : CScriptDialog(IDD_CONTROLS) { TestPanelClass(); }
    CClickLabel label;
    int parentClicks = 0;

    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_NOTIFY_LABEL, label); }

protected:
    // The dialog's table has an entry for the same notification, so a click that went to the
    // parent would be counted here.
    afx_msg void OnLabel() { ++parentClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickDialog, CScriptDialog)
    ON_STN_CLICKED(IDC_NOTIFY_LABEL, OnLabel)
END_MESSAGE_MAP()

TEST(ReflectionInput, ARealClickOnANotifyingStaticReachesTheStatic)
{
    CClickDialog dlg;
    dlg.steps = {
        [&] {
            dlg.SetForegroundWindow();
            CRect r;
            dlg.label.GetWindowRect(&r);
            SendPointer(CPoint(r.left + 3, r.top + 3), {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP});
            return true;
        },
        [&] { return dlg.label.clicks > 0; },
        [&] {
            dlg.EndDialog(IDOK);
            return true;
        },
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.label.clicks);
    EXPECT_EQ(0, dlg.parentClicks);
}

}  // namespace
