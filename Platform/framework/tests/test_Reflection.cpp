/*
 * Checks that messages a control sends to its parent are offered to the control itself first. A
 * modal dialog binds three controls to classes that colour, draw or count clicks for themselves,
 * while the dialog's own competing handlers count what reaches it. The test paints, reads pixels
 * back, sends a click, ends the dialog and then compares the counters.
 */
#include "TestSupport.h"
#include "test_ids.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);

class CBlueLabel : public CStatic {
public:
    int clicks = 0;

protected:
    afx_msg HBRUSH CtlColor(CDC* dc, UINT)
    {
        dc->SetTextColor(kBlue);
        dc->SetBkMode(TRANSPARENT);
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    afx_msg void OnClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBlueLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CRedButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override
    {
        CDC dc(item->hDC);
        dc.FillSolidRect(&item->rcItem, kRed);
    }
};

class CReflectingDialog : public CScriptDialog {
public:
    CReflectingDialog() : CScriptDialog(IDD_CONTROLS) { TestPanelClass(); }
    CBlueLabel label;
    CBlueLabel notifying;
    CRedButton drawn;
    int parentClicks = 0;
    int parentColours = 0;

    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_LABEL, label);
        DDX_Control(dx, IDC_NOTIFY_LABEL, notifying);
        DDX_Control(dx, IDC_OWNER_DRAWN, drawn);
    }

protected:
    afx_msg void OnNotifyLabel() { ++parentClicks; }
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd* control, UINT)
    {
        // Adds 1 only for label, so colour requests from other controls, such as the button, do
        // not affect the expected zero.
        parentColours += control == &label;
        return reinterpret_cast<HBRUSH>(Default());
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingDialog, CScriptDialog)
    ON_STN_CLICKED(IDC_NOTIFY_LABEL, OnNotifyLabel)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(Reflection, ControlsColourAndDrawThemselvesAndGetTheirNotifications)
{
    CReflectingDialog dlg;
    dlg.steps = {[&] {
        // Paints now, so that the controls have drawn before their pixels are counted.
        dlg.UpdateWindow();
        EXPECT_GT(CountPixels(dlg.label, kBlue), 10);
        RECT r;
        dlg.drawn.GetClientRect(&r);
        // A client rectangle starts at 0,0, so right times bottom is its area: 50 by 14 must give
        // 700 red pixels.
        EXPECT_EQ(r.right * r.bottom, CountPixels(dlg.drawn, kRed));
        // The static's own click notification, as its mouse handling sends it.
        dlg.notifying.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        dlg.notifying.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        dlg.EndDialog(IDOK);
        return true;
    }};
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(0, dlg.parentColours);
    EXPECT_EQ(1, dlg.notifying.clicks);
    // The dialog maps the same click, so zero shows that the label's reflected handler took it.
    EXPECT_EQ(0, dlg.parentClicks);
}

}  // namespace
