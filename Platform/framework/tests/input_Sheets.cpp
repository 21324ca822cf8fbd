// Keys in sheets, which need the keyboard focus and so the foreground: Ctrl+Tab between the
// pages of a modal sheet, Tab between a dialog and the page of its child sheet.
#include "SheetFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(SheetInput, CtrlTabSwitchesThePagesOfAModalSheet)
{
    CThreePageSheet sheet;
    sheet.BuildPages();
    // The driver must exist before DoModal blocks: its timer messages are dispatched by the
    // sheet's own modal loop, which is what runs the steps.
    CStepWindow driver;
    int before = -1;
    driver.steps = {
        [&] { return sheet.m_hWnd != NULL; },
        [&] {
            sheet.SetForegroundWindow();
            before = sheet.GetActiveIndex();
            SendKeys({VK_CONTROL, VK_TAB});
            return true;
        },
        [&] { return sheet.GetActiveIndex() != before; },
        [&] {
            // Posted, not sent, so that this step has returned before the sheet handles the click.
            PostMessageA(::GetDlgItem(sheet.m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return sheet.m_hWnd == NULL; },
    };
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_FALSE(driver.timedOut);
    // The value stays -1 if the step that sends the keys never ran.
    EXPECT_EQ(0, before);
}

TEST(ChildSheet, TabCrossesBetweenDialogAndPageAndEnterKeepsTheSheet)
{
    CSheetHost host;
    std::vector<std::string> focus;   // "page", "dialog" or "sheet" after each Tab
    // Posts the key to the focused window, so the dialog's message loop can treat it as
    // navigation. The focus moves only after this step, hence the separate record step.
    auto tab = [&] {
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageA(GetFocus(), WM_KEYUP, VK_TAB, 0xC00F0001);
        return true;
    };
    auto record = [&] {
        HWND now = GetFocus();
        HWND page = PropSheet_GetCurrentPageHwnd(host.sheet.m_hWnd);
        // The page is tested first, then direct children of the dialog. Whatever remains, even no
        // focus at all, counts as "sheet".
        focus.push_back(::IsChild(page, now) ? "page"
                        : ::GetParent(now) == host.m_hWnd ? "dialog" : "sheet");
        return true;
    };
    host.steps = {
        [&] {
            host.SetForegroundWindow();
            host.GetDlgItem(IDOK)->SetFocus();   // the dialog's last control before the sheet
            return true;
        },
    };
    // Six Tabs, each followed by its record, add twelve steps.
    for (int i = 0; i < 6; ++i) {
        host.steps.push_back(tab);
        host.steps.push_back(record);
    }
    HWND pageEdit = NULL;
    host.steps.push_back([&] {
        pageEdit = host.sheet.GetActivePage()->GetDlgItem(IDC_EDIT)->m_hWnd;
        ::SetFocus(pageEdit);
        PostMessageA(pageEdit, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        PostMessageA(pageEdit, WM_KEYUP, VK_RETURN, 0xC01C0001);
        return true;
    });
    host.steps.push_back([&] {
        EXPECT_TRUE(host.sheet.IsWindowVisible());
        EXPECT_NE(HWND(NULL), PropSheet_GetCurrentPageHwnd(host.sheet.m_hWnd));
        // Enter in the page's edit must not have run the page's OK handling, which would show in
        // the log.
        EXPECT_EQ(0u, std::count(host.log.begin(), host.log.end(), std::string("ok page")));
        host.EndDialog(IDOK);
        return true;
    });
    EXPECT_EQ(IDOK, host.DoModal());
    auto page = std::find(focus.begin(), focus.end(), "page");
    EXPECT_NE(focus.end(), page);
    // The search starts at the first "page", so dialog, page, dialog passes, while dialog, page,
    // page fails: the focus has to come back out of the sheet.
    EXPECT_NE(focus.end(), std::find(page, focus.end(), "dialog"));
}

}  // namespace
