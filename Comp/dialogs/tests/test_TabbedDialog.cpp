/*
 * Drives a tabbed dialog with two pages through real windows and checks page creation, tab
 * changes, validation, applying on OK, page removal and a message forwarded to the host. The
 * fixture adds the pages first, and each test opens the dialog when its own preparations are done.
 * Pages and dialog write to one shared log when they are applied, which makes the order of
 * applying visible. Validation failures show a message box, so those steps run inside CaptureBox.
 */
#include "TabbedDialog.h"

#include "BoxCapture.h"
#include "DialogFixtures.h"
#include "DlgLibrary.h"

#include <gtest/gtest.h>

namespace {

class TestTabbed : public TDM_TabbedDialog {
public:
    TestTabbed() : TDM_TabbedDialog(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_TABBED), NULL, IDC_TABBED_TAB) {}
    // Writes to the same log as the pages, so its place among their names shows when the dialog
    // itself was applied.
    void OnApply() override { log.push_back("dialog"); }
    std::vector<std::string> log;
};

// A listener of the dialog with pages that refuses the tab change (event 803) while `refuse` is set.
class Refuser : public TDM_Control {
public:
    BOOL OnControlEvent(TDM_Control* source, int, int event, LPARAM) override
    {
        // The refusal goes through SetAllowChange on the tab control; the return value is TRUE in
        // both cases. The cast relies on this event coming from a tab control, so the event code
        // is tested first.
        if (event == TDM_EV_TAB_SELCHANGING && refuse)
            static_cast<TDM_TabControl*>(source)->SetAllowChange(FALSE);
        return TRUE;
    }
    bool refuse = false;
};

class Pages : public ::testing::Test {
protected:
    Pages()
        : page1(IDD_PAGE1, "Page1", IDC_PAGE1_EDIT, &dialog.log),
          page2(IDD_PAGE2, "Page2", IDC_PAGE2_FIELD, &dialog.log)
    {
        StartDialogLibrary();
        dialog.AddPage(&page1, FALSE);
        dialog.AddPage(&page2, FALSE);
    }
    ~Pages() override
    {
        // Some tests have already destroyed the window by this point, so the handle is checked
        // first.
        if (IsWindow(window))
            DestroyWindow(window);
    }
    // The ASSERT macro returns from the function on failure, so Open must return void and hands
    // over the window through the member.
    void Open(HWND parent = NULL)
    {
        window = dialog.CreateModeless(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_TABBED), parent);
        ASSERT_TRUE(window != NULL);
        ShowWindow(window, SW_SHOW);
        PumpMessages();
    }
    HWND Tab() const { return GetDlgItem(window, IDC_TABBED_TAB); }
    int CurSel() const { return (int)SendMessageA(Tab(), TCM_GETCURSEL, 0, 0); }
    // What a click on a tab does: TCN_SELCHANGING, and unless refused the new selection and
    // TCN_SELCHANGE.
    void ClickTab(int index)
    {
        NMHDR header = {Tab(), IDC_TABBED_TAB, (UINT)TCN_SELCHANGING};
        // A nonzero answer to TCN_SELCHANGING means the change is refused, so the selection is
        // left alone.
        if (SendMessageA(window, WM_NOTIFY, IDC_TABBED_TAB, (LPARAM)&header))
            return;
        // TCM_SETCURSEL sends no notifications of its own, which is why both are sent by hand
        // around it.
        SendMessageA(Tab(), TCM_SETCURSEL, index, 0);
        header.code = (UINT)TCN_SELCHANGE;
        SendMessageA(window, WM_NOTIFY, IDC_TABBED_TAB, (LPARAM)&header);
    }
    HWND Field2() const { return page2.field.GetWindow(); }

    // The pages take the address of the dialog's log, so the dialog is declared first: it is
    // constructed before them and destroyed after them.
    TestTabbed dialog;
    TestPage page1, page2;
    HWND window = NULL;
};

TEST_F(Pages, PagesLiveInTheTabControl)
{
    Open();
    EXPECT_EQ(2, SendMessageA(Tab(), TCM_GETITEMCOUNT, 0, 0));
    // Both pages have windows although only the first has been shown; by default they are all made
    // when the dialog opens.
    ASSERT_TRUE(page1.GetWindow() && page2.GetWindow());
    EXPECT_EQ(Tab(), GetParent(page1.GetWindow()));
    EXPECT_TRUE(IsWindowVisible(page1.GetWindow()));
    EXPECT_FALSE(IsWindowVisible(page2.GetWindow()));
    EXPECT_EQ(0, dialog.GetCurrentPageIndex());
    ClickTab(1);
    EXPECT_EQ(1, dialog.GetCurrentPageIndex());
    EXPECT_TRUE(IsWindowVisible(page2.GetWindow()));
    EXPECT_FALSE(IsWindowVisible(page1.GetWindow()));
}

TEST_F(Pages, LeavingAFailingPageKeepsItsTab)
{
    Open();
    ClickTab(1);
    page2.field.fail = true;
    const BoxCapture box = CaptureBox([&] {
        ClickTab(0);
        return 0;
    });
    EXPECT_TRUE(box.shown);
    EXPECT_EQ("Error", box.caption);
    EXPECT_EQ(1, CurSel());
    EXPECT_EQ(1, dialog.GetCurrentPageIndex());
    // The focus is read after the waiting messages are handled, since it may be moved by a posted
    // message.
    PumpMessages();
    EXPECT_EQ(Field2(), GetFocus());

    // The current tab again: nothing is validated.
    const int validations = page2.field.validations;
    ClickTab(1);
    EXPECT_EQ(validations, page2.field.validations);
}

TEST_F(Pages, ListenerCanRefuseTheChange)
{
    Refuser refuser;
    dialog.SetListener(&refuser);   // the dialog passes its events on to it
    Open();
    refuser.refuse = true;
    ClickTab(1);
    EXPECT_EQ(0, CurSel());
    EXPECT_EQ(0, dialog.GetCurrentPageIndex());
    refuser.refuse = false;
    ClickTab(1);
    EXPECT_EQ(1, dialog.GetCurrentPageIndex());
}

TEST_F(Pages, OkShowsTheHiddenFailingPage)
{
    Open();
    page2.field.fail = true;
    // Page 1 has a valid change that could be applied. The empty log below shows that the failure
    // on page 2 stops OK before anything is applied.
    page1.field.value = 1;
    const BoxCapture box = CaptureBox([&] {
        SendCommand(window, IDOK);
        return 0;
    });
    EXPECT_TRUE(box.shown);
    EXPECT_EQ(1, CurSel());
    EXPECT_EQ(1, dialog.GetCurrentPageIndex());
    PumpMessages();
    EXPECT_EQ(Field2(), GetFocus());
    EXPECT_TRUE(dialog.log.empty());
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(Pages, OkAppliesChangedPagesInOrderThenTheDialog)
{
    Open();
    // The second page is changed first, so the expected order can only come from the order of the
    // pages.
    page2.field.value = 1;
    page1.field.value = 1;
    dialog.SetModified(TRUE);
    SendCommand(window, IDOK);
    EXPECT_EQ((std::vector<std::string>{"Page1", "Page2", "dialog"}), dialog.log);

    dialog.log.clear();
    dialog.SetModified(FALSE);
    // The current values become the reference, so neither page counts as changed until page 2 gets
    // its 7. With the dialog's own flag cleared as well, only Page2 is logged.
    page1.field.SaveBaseline();
    page2.field.SaveBaseline();
    page2.field.value = 7;
    SendCommand(window, IDOK);
    EXPECT_EQ((std::vector<std::string>{"Page2"}), dialog.log);
}

TEST_F(Pages, RemovingTheCurrentPageSelectsTheFirst)
{
    Open();
    ClickTab(1);
    EXPECT_TRUE(dialog.RemovePage(&page2));
    EXPECT_EQ(0, dialog.GetCurrentPageIndex());
    EXPECT_EQ(1, SendMessageA(Tab(), TCM_GETITEMCOUNT, 0, 0));
    EXPECT_TRUE(page2.GetWindow() == NULL);
    EXPECT_TRUE(IsWindowVisible(page1.GetWindow()));
    // The page is no longer in the dialog, so a second removal finds nothing and answers FALSE.
    EXPECT_FALSE(dialog.RemovePage(&page2));
}

TEST_F(Pages, UnopenedPagesAreNeitherValidatedNorApplied)
{
    // This has to be set before Open, which would otherwise create both pages.
    dialog.SetCreateAllPages(FALSE);
    Open();
    EXPECT_TRUE(page2.GetWindow() == NULL);
    // Page 2 would both fail and count as changed if it were looked at; having no window, it
    // neither blocks OK nor gets applied.
    page2.field.fail = true;
    page2.field.value = 3;
    page1.field.value = 1;
    SendCommand(window, IDOK);
    EXPECT_EQ(0, page2.field.validations);
    EXPECT_EQ((std::vector<std::string>{"Page1"}), dialog.log);
    ClickTab(1);
    EXPECT_TRUE(page2.GetWindow() != NULL);   // made when first shown
}

TEST_F(Pages, PageWithACaptionIsReported)
{
    TestPage wrong(IDD_PAGE_CAPTION, "Wrong", IDC_PAGE1_EDIT, &dialog.log);
    dialog.AddPage(&wrong, FALSE);
    const BoxCapture box = CaptureBox([&] {
        Open();
        return 0;
    });
    EXPECT_TRUE(box.shown);
    EXPECT_EQ("Unexpected Error", box.caption);
    EXPECT_TRUE(wrong.GetWindow() != NULL);   // the page still runs
    // The extra page is a local that ends before the fixture does, so the window is destroyed
    // while the page still exists.
    DestroyWindow(window);
}

TEST_F(Pages, AppCommandFromAPageReachesTheHost)
{
    std::vector<WPARAM> codes;
    TestWindow host(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                    [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
                        // Returning false leaves other messages to their normal handling; only the
                        // application command is recorded and answered.
                        if (message != TDM_GetAppCommandMessage())
                            return false;
                        codes.push_back(wParam);
                        *result = 42;
                        return true;
                    });
    Open(host);
    // The message is sent to the page, and the host's 42 must come back as its result, so both the
    // code 9 and the answer survive the way through the dialog.
    EXPECT_EQ(42, SendMessageA(page2.GetWindow(), TDM_GetAppCommandMessage(), 9, 0));
    EXPECT_EQ(std::vector<WPARAM>{9}, codes);
}

}  // namespace
