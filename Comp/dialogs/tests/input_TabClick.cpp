// A real click on another tab while the current page holds a field that fails validation.
#include "TabbedDialog.h"

#include "BoxCapture.h"
#include "DialogFixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(TabClick, FailingPageKeepsItsTabAndTheFieldGetsTheFocus)
{
    StartDialogLibrary();
    TDM_TabbedDialog dialog(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_TABBED), NULL, IDC_TABBED_TAB);
    TestPage page1(IDD_PAGE1, "First", IDC_PAGE1_EDIT, NULL);
    TestPage page2(IDD_PAGE2, "Second", IDC_PAGE2_FIELD, NULL);
    dialog.AddPage(&page1, FALSE);
    dialog.AddPage(&page2, FALSE);
    HWND window = dialog.CreateModeless(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_TABBED), NULL);
    ASSERT_TRUE(window != NULL);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    PumpMessages();
    HWND tab = GetDlgItem(window, IDC_TABBED_TAB);
    RECT item;

    // The first click goes to tab 1 while page 2's field still passes, so the page that later
    // refuses to be left is the second one, not the page the dialog opened with.
    SendMessageA(tab, TCM_GETITEMRECT, 1, (LPARAM)&item);
    MouseClickAt(tab, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PumpMessages();
    ASSERT_EQ(1, dialog.GetCurrentPageIndex());

    page2.field.fail = true;
    SendMessageA(tab, TCM_GETITEMRECT, 0, (LPARAM)&item);
    const BoxCapture box = CaptureBox(
        [&] {
            MouseClickAt(tab, (item.left + item.right) / 2, (item.top + item.bottom) / 2);
            // The click reaches the tab control from the queue: the box shows from there.
            const DWORD start = GetTickCount();
            // The pumping has to happen inside this callback, so that the box comes up while
            // CaptureBox is watching. It ends after 500 ms; 2000 is the upper limit.
            PumpUntil([&] { return GetTickCount() - start >= 500; }, 2000);
            return 0;
        },
        [](HWND w) { PostMessageA(w, WM_COMMAND, IDCANCEL, 0); });
    PumpMessages();
    EXPECT_TRUE(box.shown);
    // The tab control's own selection and the dialog's page index are checked separately, because
    // a click could move the highlighted tab to 0 while page 1 stays open.
    EXPECT_EQ(1, SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    EXPECT_EQ(1, dialog.GetCurrentPageIndex());
    EXPECT_EQ(page2.field.GetWindow(), GetFocus());
    DestroyWindow(window);
}

}  // namespace
