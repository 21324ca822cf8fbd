/*
 * Runs property sheets, both modal and as a child of a dialog, and checks their results, the order
 * in which pages start and finish, the movement of page data and the clean-up of windows. DoModal
 * blocks the test, so a separate step window, set up beforehand, drives the sheet from its timer:
 * it waits for the sheet's window, acts on it, posts the closing click and usually waits until the
 * window is gone. Pages write to one shared log, which gives the order. Child sheets are checked
 * inside a step of their host dialog.
 */
#include "SheetFixtures.h"
#include "TestApp.h"
#include "WndMaps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const UINT kThreadPing = WM_APP + 0x34;

// The sheet's own window of a standard button; NULL when it has none.
HWND Button(CPropertySheet& sheet, int id)
{
    return ::GetDlgItem(sheet.m_hWnd, id);
}

TEST(ModalSheet, EndsWithOkOrCancelAndAppliesOnlyTheShownPagesInOrder)
{
    // Four ways to end a sheet; the last three must all give IDCANCEL and the same log.
    enum Ending { kOkButton, kCancelButton, kEscape, kCloseBox };
    const struct {
        const char* name;
        Ending ending;
        INT_PTR result;
        // Page A is in none of the logs: the sheet opens on B and moves to C, and a page that was
        // never shown is neither initialised nor told of the end.
        std::vector<std::string> log;
    } cases[] = {
        {"OK", kOkButton, IDOK, {"init B", "init C", "ok B", "ok C"}},
        {"Cancel", kCancelButton, IDCANCEL, {"init B", "init C", "cancel B", "cancel C"}},
        {"Escape", kEscape, IDCANCEL, {"init B", "init C", "cancel B", "cancel C"}},
        {"close box", kCloseBox, IDCANCEL, {"init B", "init C", "cancel B", "cancel C"}},
    };
    // One sheet object serves all the rounds, so this also shows that a sheet can run again after
    // it has ended.
    CThreePageSheet sheet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sheet.log.clear();
        sheet.BuildPages();
        // The OK round needs the button to click it; the other rounds hide it and expect Cancel to
        // read "Close".
        sheet.hideOk = c.ending != kOkButton;
        sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
        // Called before the sheet has a window, this chooses the page it opens on.
        sheet.SetActivePage(1);
        // The counter runs on over the rounds, so each round compares with its own start.
        int destroysBefore = sheet.destroys;
        CStepWindow driver;
        bool okHidden = false, cancelRenamed = false;
        driver.steps = {
            [&] { return sheet.m_hWnd != NULL; },
            [&] {
                okHidden = !IsWindowVisible(Button(sheet, IDOK));
                char text[32] = "";
                GetWindowTextA(Button(sheet, IDCANCEL), text, sizeof text);
                cancelRenamed = lstrcmpA(text, "Close") == 0;
                EXPECT_EQ(1, sheet.GetActiveIndex());
                // Shows C for the first time, which adds "init C" to the log.
                sheet.SetActivePage(2);
                return true;
            },
            [&] {
                switch (c.ending) {
                case kOkButton:
                    // Posted, so that this step has returned before the sheet begins to close.
                    PostMessageA(Button(sheet, IDOK), BM_CLICK, 0, 0);
                    break;
                case kCancelButton:
                    PostMessageA(Button(sheet, IDCANCEL), BM_CLICK, 0, 0);
                    break;
                case kEscape:
                    // To the page itself: the focus is not ours while another program is in
                    // front.
                    PostMessageA(PropSheet_GetCurrentPageHwnd(sheet.m_hWnd), WM_KEYDOWN,
                                 VK_ESCAPE, 0x00010001);
                    break;
                case kCloseBox:
                    PostMessageA(sheet.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
                    break;
                }
                return true;
            },
            [&] { return sheet.m_hWnd == NULL; },   // a sheet that stays times out
        };
        EXPECT_EQ(c.result, sheet.DoModal());
        EXPECT_FALSE(driver.timedOut);
        EXPECT_EQ(c.log, sheet.log);
        EXPECT_EQ(destroysBefore + 1, sheet.destroys);
        EXPECT_EQ(NULL, sheet.m_hWnd);
        // The page list is empty after a run, so the next round has to build its pages again.
        EXPECT_EQ(0, sheet.GetPageCount());
        EXPECT_EQ(c.ending != kOkButton, okHidden);
        EXPECT_EQ(c.ending != kOkButton, cancelRenamed);
    }
}

TEST(ModalSheet, PagesMoveTheirDataOnActivationAndOnLeaving)
{
    CThreePageSheet sheet;
    sheet.BuildPages();
    CLoggingPage& a = *sheet.pages[0];
    CLoggingPage& b = *sheet.pages[1];
    a.text = "member A";
    // The edit is expected to show this on first display, and not the "member A" given just above.
    a.initText = "shown by init";
    CString firstShown, afterHidden;
    CStepWindow driver;
    driver.steps = {
        [&] { return sheet.m_hWnd != NULL; },
        [&] {
            a.GetDlgItemText(IDC_EDIT, firstShown);
            a.SetDlgItemText(IDC_EDIT, "typed in A");
            sheet.SetActivePage(1);
            return true;
        },
        [&] {
            EXPECT_STREQ("typed in A", a.text);   // stored when the page was left
            // The control still holds "typed in A". Only a fresh transfer from the member on the
            // next activation makes this text appear.
            a.text = "changed while hidden";
            b.SetDlgItemText(IDC_EDIT, "typed in B");
            sheet.SetActivePage(0);
            return true;
        },
        [&] {
            a.GetDlgItemText(IDC_EDIT, afterHidden);
            EXPECT_STREQ("typed in B", b.text);
            PostMessageA(Button(sheet, IDCANCEL), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return sheet.m_hWnd == NULL; },
    };
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_FALSE(driver.timedOut);
    EXPECT_STREQ("shown by init", firstShown);
    EXPECT_STREQ("changed while hidden", afterHidden);
}

TEST(ModalSheet, PagesAnswerTheSheetsActivationQuestions)
{
    CThreePageSheet sheet;
    sheet.BuildPages();
    CLoggingPage& page = *sheet.pages[0];
    struct {
        UINT code;
        bool refuse;
        bool missingControl;
        // For PSN_SETACTIVE, 0 accepts and -1 refuses; for PSN_KILLACTIVE, FALSE lets the page go
        // and TRUE keeps it.
        LRESULT answer;
    } cases[] = {
        {PSN_SETACTIVE, false, false, 0},
        {PSN_SETACTIVE, true, false, -1},      // refused
        {PSN_KILLACTIVE, false, false, FALSE},
        {PSN_KILLACTIVE, false, true, TRUE},   // its data did not store: the page stays
    };
    std::vector<LRESULT> answers;
    CStepWindow driver;
    driver.steps = {
        [&] { return sheet.m_hWnd != NULL; },
        [&] {
            for (const auto& c : cases) {
                page.refuse = c.refuse;
                // With another id the edit cannot be found, so storing the page's data fails. Only
                // the last case may do this, as the id is put back after the loop.
                if (c.missingControl)
                    page.GetDlgItem(IDC_EDIT)->SetDlgCtrlID(4242);
                // The notification is built by hand and sent to the page itself, so its answer can
                // be read without really switching pages.
                NMHDR header = { sheet.m_hWnd, 0, c.code };
                answers.push_back(page.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)));
            }
            page.refuse = false;
            // The page gets its control back before the sheet is closed.
            page.GetDlgItem(4242)->SetDlgCtrlID(IDC_EDIT);
            PostMessageA(Button(sheet, IDCANCEL), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return sheet.m_hWnd == NULL; },
    };
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // An assertion that ends the test, as the loop below uses the number of answers to index the
    // four cases.
    ASSERT_EQ(4u, answers.size());
    for (size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(cases[i].answer, answers[i]) << i;
}

// Pages A, one whose template is missing, and C.
void BuildPagesWithoutTemplate(CThreePageSheet& sheet)
{
    const UINT kNoSuchTemplate = 0x7A7A;
    const UINT ids[] = { IDD_PAGE_A, kNoSuchTemplate, IDD_PAGE_C };
    const char* names[] = { "A", "missing", "C" };
    for (int i = 0; i < 3; ++i) {
        // The vector owns the page and the sheet gets a plain pointer, so the page must stay in
        // the vector while the sheet uses it.
        sheet.pages.emplace_back(new CLoggingPage(ids[i], names[i], &sheet.log));
        sheet.AddPage(sheet.pages.back().get());
    }
}

TEST(ModalSheet, PageThatCannotBeMadeIsNeverShown)
{
    CThreePageSheet sheet;
    BuildPagesWithoutTemplate(sheet);
    // Starts as TRUE, so the check at the end fails if the switch was never tried.
    BOOL switched = TRUE;
    CStepWindow driver;
    driver.steps = {
        [&] { return sheet.m_hWnd != NULL; },
        [&] {
            switched = sheet.SetActivePage(1);
            EXPECT_EQ(0, sheet.GetActiveIndex());
            EXPECT_EQ(sheet.GetPage(0), sheet.GetActivePage());
            // A click on its tab (the tab control reports the change as for a click).
            TabCtrl_SetCurFocus(PropSheet_GetTabControl(sheet.m_hWnd), 1);
            return true;
        },
        [&] {
            EXPECT_EQ(0, sheet.GetActiveIndex());
            EXPECT_EQ(sheet.GetPage(0), sheet.GetActivePage());
            // The page cannot be shown, but its tab stays: the sheet still has three.
            EXPECT_EQ(3, TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet.m_hWnd)));
            // Ctrl+Tab goes on past it.
            BYTE keys[256];
            // SetKeyboardState replaces all 256 keys, so the current state is read first and only
            // Control is changed. The value 0x80 sets the high bit, which means the key is down.
            GetKeyboardState(keys);
            keys[VK_CONTROL] = 0x80;
            SetKeyboardState(keys);
            MSG key = { PropSheet_GetCurrentPageHwnd(sheet.m_hWnd), WM_KEYDOWN, VK_TAB, 0 };
            // Handed over directly instead of posted, so Control needs to be down only for this
            // call and is released before the step returns.
            EXPECT_TRUE(sheet.PreTranslateMessage(&key));
            keys[VK_CONTROL] = 0;
            SetKeyboardState(keys);
            return true;
        },
        [&] {
            // One Ctrl+Tab led from page 0 to page 2, past the page that could not be made.
            EXPECT_EQ(2, sheet.GetActiveIndex());
            EXPECT_EQ(sheet.GetPage(2), sheet.GetActivePage());
            PostMessageA(Button(sheet, IDOK), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return sheet.m_hWnd == NULL; },
    };
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_FALSE(driver.timedOut);
    EXPECT_FALSE(switched);
    // The page without a template logs neither a start nor an OK, and does not keep the others
    // from theirs.
    EXPECT_EQ((std::vector<std::string>{"init A", "init C", "ok A", "ok C"}), sheet.log);
}

TEST(ModalSheet, StartPageThatCannotBeMadeFailsTheSheet)
{
    CThreePageSheet sheet;
    BuildPagesWithoutTemplate(sheet);
    sheet.SetActivePage(1);
    CStepWindow driver;   // ends a sheet that wrongly runs
    driver.steps = {
        [&] { return sheet.m_hWnd != NULL; },
        [&] { PostMessageA(Button(sheet, IDCANCEL), BM_CLICK, 0, 0); return true; },
    };
    // -1 differs from both IDOK and IDCANCEL, so a sheet that did run and was cancelled by the
    // driver does not pass.
    EXPECT_EQ(-1, sheet.DoModal());
    EXPECT_EQ(NULL, sheet.m_hWnd);
    // No other page is started in place of the missing one.
    EXPECT_TRUE(sheet.log.empty());
}

TEST(ModalSheet, OwnerTimerAndThreadMessagesRunAndApplyIsNotShown)
{
    CStepWindow owner;   // its timer drives the steps
    // The sheet is given no parent, and the checks below expect it to disable this main window
    // while it runs.
    theApp.m_pMainWnd = &owner;
    int pings = 0;
    theApp.onPreTranslate = [&](MSG* msg) {
        // The comparison adds 1 for the ping and 0 for everything else.
        pings += msg->hwnd == NULL && msg->message == kThreadPing;
        return FALSE;
    };
    CThreePageSheet sheet;
    sheet.BuildPages();
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // Both start with the value that fails, so a step that never ran is noticed.
    BOOL ownerEnabled = TRUE, applyVisible = TRUE;
    owner.steps = {
        [&] { return sheet.m_hWnd != NULL; },
        [&] {
            ownerEnabled = owner.IsWindowEnabled();
            HWND apply = Button(sheet, 0x3021);
            // A sheet without this button counts the same as one that hides it.
            applyVisible = apply && IsWindowVisible(apply);
            PostThreadMessageA(GetCurrentThreadId(), kThreadPing, 0, 0);
            return true;
        },
        [&] {
            PostMessageA(Button(sheet, IDCANCEL), BM_CLICK, 0, 0);
            return true;
        },
        [&] { return sheet.m_hWnd == NULL; },
    };
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    theApp.onPreTranslate = nullptr;
    // The owner is a local, so the application must not keep its address.
    theApp.m_pMainWnd = NULL;
    EXPECT_FALSE(owner.timedOut);   // its timer ticked through the sheet's run
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_FALSE(applyVisible);
    EXPECT_EQ(1, pings);
}

TEST(ChildSheet, LivesInTheDialogWithoutButtonsAndDrawsItsTabs)
{
    CSheetHost host;
    host.steps = {[&] {
        CChildSheet& sheet = host.sheet;
        EXPECT_EQ(host.m_hWnd, ::GetParent(sheet.m_hWnd));
        EXPECT_TRUE(sheet.GetStyle() & WS_CHILD);
        // As a child the sheet may lack these buttons or hide them; either is accepted.
        for (int id : {IDOK, IDCANCEL, IDHELP, 0x3021}) {
            HWND button = Button(sheet, id);
            EXPECT_FALSE(button && IsWindowVisible(button)) << id;
        }
        CRect place, placed;
        host.GetDlgItem(IDC_SHEET_PLACE)->GetWindowRect(&place);
        sheet.GetWindowRect(&placed);
        // Both rectangles are in screen coordinates, so equality means that the sheet covers its
        // placeholder exactly.
        EXPECT_EQ(place, placed);

        // Painting is forced now, as the pixels are counted in this same step, before the loop
        // could deliver a paint message.
        sheet.UpdateWindow();
        ::UpdateWindow(sheet.tabs.m_hWnd);
        // Each tab is looked for by its own colour, so a tab that was not drawn is told from its
        // neighbours.
        for (int item = 0; item < 3; ++item)
            EXPECT_GE(CountPixels(sheet.tabs, CSquareTabs::ColourOf(item)), 64) << item;

        EXPECT_TRUE(sheet.SetActivePage(2));
        EXPECT_EQ(2, sheet.GetActiveIndex());
        EXPECT_EQ(host.pages[2].get(), sheet.GetActivePage());
        // The sheet's own tab object must come back, and not another wrapper for the same window.
        EXPECT_EQ(sheet.GetTabControl(), &sheet.tabs);

        host.pages.emplace_back(new CLoggingPage(IDD_PAGE_A, "added", &host.log));
        sheet.AddPage(host.pages.back().get());
        EXPECT_EQ(4, sheet.GetPageCount());
        EXPECT_EQ(4, sheet.tabs.GetItemCount());
        EXPECT_TRUE(sheet.SetActivePage(3));
        EXPECT_EQ(host.pages[3].get(), sheet.GetActivePage());
        // This removes the page being shown. The object itself stays alive in host.pages; the
        // sheet's page count and the tabs both go from 4 back to 3.
        sheet.RemovePage(host.pages[3].get());
        EXPECT_EQ(3, sheet.GetPageCount());
        EXPECT_EQ(3, sheet.tabs.GetItemCount());
        host.EndDialog(IDOK);
        return true;
    }};
    EXPECT_EQ(IDOK, host.DoModal());
}

TEST(ChildSheet, RecreatingItLeavesNoMapEntries)
{
    CSheetHost host;
    size_t withoutSheet = 0, afterRounds = 0;
    host.steps = {[&] {
        host.DropSheet();
        // Counted with the dialog open but its sheet gone, which is the state after each round
        // too.
        withoutSheet = fw::PermanentCount();
        for (int round = 0; round < 5; ++round) {
            EXPECT_TRUE(host.MakeSheet());
            // Gives pages 0, 1, 2, 0, 1, so each page is active in at least one round.
            host.sheet.SetActivePage(round % 3);
            host.DropSheet();
        }
        afterRounds = fw::PermanentCount();
        host.EndDialog(IDOK);
        return true;
    }};
    size_t before = fw::PermanentCount();
    EXPECT_EQ(IDOK, host.DoModal());
    // An entry left behind in each round would make this five too many.
    EXPECT_EQ(withoutSheet, afterRounds);
    // The outer count was taken before the dialog opened, so this covers the dialog's own windows
    // as well.
    EXPECT_EQ(before, fw::PermanentCount());
}

}  // namespace
