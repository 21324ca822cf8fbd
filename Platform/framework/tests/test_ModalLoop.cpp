/*
 * Runs modal dialogs, message boxes and a popup menu, and checks what still gets through while
 * each one waits and which window owns what opens. A dialog's steps run one after another on its
 * timer; a step that returns false is tried again on a later tick. A step that opens something
 * modal blocks there, and the following steps carry on inside the new loop and close it. The hooks
 * in theApp are shared by the tests and refer to locals, so each test clears the ones it set.
 */
#include "TestApp.h"
#include "TestSupport.h"
#include "test_ids.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Posted to the thread without a window, so no window procedure gets it and only a loop's
// pre-translation can show that it arrived.
const UINT kThreadPing = WM_APP + 0x33;

// A visible top-level window standing in for the main window, counting its timer's ticks.
class CTickingMain : public CWnd {
public:
    int ticks = 0;
    std::function<void()> onTick;
    // Becomes the application's main window on construction, so a test only has to declare one
    // before it opens anything. The timer needs the window and is therefore set after CreateEx.
    CTickingMain()
    {
        CreateEx(0, TestPanelClass(), "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                 CRect(50, 50, 400, 300), NULL, 0);
        SetTimer(1, 10);
        theApp.m_pMainWnd = this;
    }
    // Later tests must not find a pointer to an object that is gone.
    ~CTickingMain() override { theApp.m_pMainWnd = NULL; }

protected:
    afx_msg void OnTimer(UINT_PTR)
    {
        // Ticks arrive only when the loop running at the time dispatches WM_TIMER, so a growing
        // count shows that the loop serves other windows too.
        ++ticks;
        if (onTick)
            onTick();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickingMain, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

HWND VisibleMenu()
{
    // #32768 is the system's window class for popup menus. Visibility is asked as well, as a menu
    // window that exists need not be showing.
    return FindWindowA("#32768", NULL) && IsWindowVisible(FindWindowA("#32768", NULL))
               ? FindWindowA("#32768", NULL) : NULL;
}

// Where each loop is: the main window's ticks there, the thread messages pre-translated there,
// and the filter codes of the key-downs seen there.
struct Observed {
    int ticksAtStart = 0;
    int ticksGained = 0;
    int pings = 0;
    std::map<UINT, int> keyCodes;   // filter code -> key-downs
};

TEST(ModalLoop, TimersThreadMessagesAndKeysPassTheDialogMessageBoxAndMenu)
{
    CTickingMain main;
    std::map<std::string, Observed> seen;
    std::string where = "dialog";
    theApp.onPreTranslate = [&](MSG* msg) {
        // The count goes to whatever place is current when the message is seen, so each ping has
        // to be taken before the steps move on.
        if (msg->hwnd == NULL && msg->message == kThreadPing)
            ++seen[where].pings;
        return FALSE;
    };
    theApp.onFilter = [&](int code, MSG* msg) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_SHIFT)
            ++seen[where].keyCodes[code];
        return FALSE;
    };
    auto enter = [&](const char* place) {
        where = place;
        // Keeps the count on entry, so that ticks from an earlier place do not help this one:
        // entered at 7, ticked() holds from 10.
        seen[where].ticksAtStart = main.ticks;
    };
    auto ticked = [&] { return main.ticks >= seen[where].ticksAtStart + 3; };
    auto ping = [] { PostThreadMessageA(GetCurrentThreadId(), kThreadPing, 0, 0); };

    CScriptDialog dlg(IDD_PLAIN);
    HWND box = NULL;
    dlg.steps = {
        [&] {
            enter("dialog");
            ping();
            PostMessageA(dlg.m_hWnd, WM_KEYDOWN, VK_SHIFT, 0);
            return true;
        },
        [&] { return ticked(); },
        [&] {
            enter("box");
            AfxMessageBox("In the box");   // the steps go on inside it
            // Reached only when the box has closed. Counts from here go to an entry of their own,
            // which is not checked.
            enter("after box");
            return true;
        },
        [&] { return (box = FindThreadWindow("#32770", dlg.m_hWnd)) != NULL; },
        [&] {
            ping();
            PostMessageA(box, WM_KEYDOWN, VK_SHIFT, 0);
            return true;
        },
        [&] { return ticked(); },
        [&] {
            // The same command the box's OK button would send; it lets AfxMessageBox in the
            // earlier step return.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] {
            enter("menu");
            HMENU menu = CreatePopupMenu();
            AppendMenuA(menu, MF_STRING, 1, "One");
            // Does not return until the menu closes, so the steps below run inside the menu's own
            // loop. TPM_RETURNCMD makes the choice a return value instead of a command sent to the
            // dialog.
            TrackPopupMenu(menu, TPM_RETURNCMD, 100, 100, 0, dlg.m_hWnd, NULL);
            DestroyMenu(menu);
            return true;
        },
        [&] { return VisibleMenu() != NULL; },
        [&] {
            ping();
            PostMessageA(VisibleMenu(), WM_KEYDOWN, VK_SHIFT, 0);
            return true;
        },
        [&] { return ticked(); },
        [&] {
            // Escape closes the menu without a choice, after which the blocked step goes on to
            // destroy it.
            PostMessageA(VisibleMenu(), WM_KEYDOWN, VK_ESCAPE, 0);
            return true;
        },
        [&] { return VisibleMenu() == NULL; },
        [&] {
            dlg.EndDialog(IDOK);
            return true;
        },
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    theApp.onPreTranslate = nullptr;
    theApp.onFilter = nullptr;

    for (const char* place : {"dialog", "box", "menu"}) {
        SCOPED_TRACE(place);
        // Exactly one: the message was neither lost in the inner loop nor pre-translated twice.
        EXPECT_EQ(1, seen[place].pings);
    }
    // The whole map is compared, so a key-down reported under a second filter code fails too. A
    // message box counts as a dialog here; only the menu has its own code.
    EXPECT_EQ((std::map<UINT, int>{{MSGF_DIALOGBOX, 1}}), seen["dialog"].keyCodes);
    EXPECT_EQ((std::map<UINT, int>{{MSGF_DIALOGBOX, 1}}), seen["box"].keyCodes);
    EXPECT_EQ((std::map<UINT, int>{{MSGF_MENU, 1}}), seen["menu"].keyCodes);
}

// A dialog's own input passes the dialog filter; its timer ticks do not, as the dialog manager
// has nothing to do with them.
TEST(ModalLoop, OnlyTheDialogsInputPassesTheDialogFilter)
{
    std::map<UINT, int> filtered;   // message -> calls of the filter for the dialog
    CScriptDialog dlg(IDD_PLAIN);
    theApp.onFilter = [&](int code, MSG* msg) {
        // Messages for the dialog's child controls are left out, as only those to the dialog
        // window itself are counted.
        if (code == MSGF_DIALOGBOX && msg->hwnd == dlg.m_hWnd)
            ++filtered[msg->message];
        return FALSE;
    };
    int ticks = 0;
    dlg.steps = {
        [&] {
            PostMessageA(dlg.m_hWnd, WM_KEYDOWN, VK_SHIFT, 0);
            PostMessageA(dlg.m_hWnd, WM_MOUSEMOVE, 0, 0);
            return true;
        },
        [&] { return ++ticks >= 3; },   // each step runs on a tick of the dialog's timer
        [&] {
            dlg.EndDialog(IDOK);
            return true;
        },
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    theApp.onFilter = nullptr;
    EXPECT_EQ(1, filtered[WM_KEYDOWN]);
    // Real mouse movement over the dialog can add to the posted message, so only a lower bound
    // holds.
    EXPECT_GE(filtered[WM_MOUSEMOVE], 1);
    // Looking up a message that was never counted creates its entry with 0, which is the value
    // wanted.
    EXPECT_EQ(0, filtered[WM_TIMER]);
}

TEST(ModalLoop, FilterReturningTrueSwallowsAKey)
{
    CScriptDialog dlg(IDD_NO_CANCEL);
    CString typed;
    theApp.onFilter = [](int, MSG* msg) {
        // Takes only the key-down of J. The character is made from the key-down, so without it
        // nothing is typed, although the key-up still goes through.
        return msg->message == WM_KEYDOWN && msg->wParam == 'J';
    };
    dlg.steps = {
        [&] {
            HWND edit = dlg.GetDlgItem(IDC_EDIT)->m_hWnd;
            ::SetFocus(edit);
            for (WPARAM key : {'J', 'K'}) {
                // The 1 in lParam is the repeat count; the key-up below also sets the two top
                // bits, for a key that was down and is being released.
                PostMessageA(edit, WM_KEYDOWN, key, 1);
                PostMessageA(edit, WM_KEYUP, key, 0xC0000001);
            }
            return true;
        },
        [&] {
            // Timer messages come only when no posted message is waiting, so by this step's tick
            // the keys have been handled.
            dlg.GetDlgItemText(IDC_EDIT, typed);
            dlg.EndDialog(IDOK);
            return true;
        },
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    theApp.onFilter = nullptr;
    // No Shift is held, so the K key gives a small k.
    EXPECT_STREQ("k", typed);
}

TEST(ModalLoop, MessageBoxIsOwnedByTheDialogOverTheMainWindowElseByTheMainWindow)
{
    CTickingMain main;
    HWND owner = NULL;
    // Dialogs and message boxes share the class #32770, so the dialog already open is passed as
    // the one to ignore. False means no box yet, which makes a step try again.
    auto closeBox = [&](HWND except) {
        HWND box = FindThreadWindow("#32770", except);
        if (!box)
            return false;
        owner = GetWindow(box, GW_OWNER);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        return true;
    };
    CScriptDialog dlg(IDD_PLAIN);
    HWND dialogWindow = NULL;
    dlg.steps = {
        [&] {
            dialogWindow = dlg.m_hWnd;
            AfxMessageBox("Over the dialog");
            return true;
        },
        [&] { return closeBox(dlg.m_hWnd); },
        [&] {
            dlg.EndDialog(IDOK);
            return true;
        },
    };
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(dialogWindow, owner);

    // Cleared so that the second half cannot pass on the owner found in the first.
    owner = NULL;
    // No dialog is running its steps now, so the main window's timer has to close the box, and
    // there is no dialog to ignore.
    main.onTick = [&] { closeBox(NULL); };
    AfxMessageBox("Over the main window");
    main.onTick = nullptr;
    EXPECT_EQ(main.m_hWnd, owner);
}

TEST(ModalLoop, DialogWithoutParentOverAnotherIsOwnedByTheOneOnTop)
{
    CTickingMain main;
    CScriptDialog outer(IDD_PLAIN), inner(IDD_PLAIN);
    HWND innerOwner = NULL, outerWindow = NULL;
    BOOL outerEnabled = TRUE, mainEnabled = TRUE;
    inner.steps = {
        [&] {
            // Owner and enabled states are read while both dialogs are up, since they change again
            // when the inner one ends.
            innerOwner = GetWindow(inner.m_hWnd, GW_OWNER);
            outerEnabled = IsWindowEnabled(outer.m_hWnd);
            mainEnabled = IsWindowEnabled(main.m_hWnd);
            inner.EndDialog(IDOK);
            return true;
        },
    };
    outer.steps = {
        [&] {
            outerWindow = outer.m_hWnd;
            // Runs the inner dialog from start to end within this one step of the outer dialog.
            EXPECT_EQ(IDOK, inner.DoModal());
            EXPECT_TRUE(IsWindowEnabled(outer.m_hWnd));   // enabled again afterwards
            outer.EndDialog(IDOK);
            return true;
        },
    };
    ASSERT_EQ(IDOK, outer.DoModal());
    EXPECT_EQ(outerWindow, innerOwner);
    EXPECT_FALSE(outerEnabled);   // the dialog underneath takes no clicks
    EXPECT_FALSE(mainEnabled);
    // Checked after both dialogs have ended: the main window takes input again.
    EXPECT_TRUE(IsWindowEnabled(main.m_hWnd));
}

// The system activates windows by its own rules: a dialog shown while another program has the
// foreground is never activated, and a late activation can fall on the main window under the
// dialog. What opens over the dialog then still goes over the dialog, not over the disabled
// window underneath it.
TEST(ModalLoop, WhatOpensOverADialogGoesOverItWhenTheMainWindowUnderItWasActivatedLast)
{
    enum class Opens { Box, Dialog };
    for (Opens opens : {Opens::Box, Opens::Dialog}) {
        SCOPED_TRACE(opens == Opens::Box ? "a box" : "a dialog with no parent");
        CTickingMain main;
        CScriptDialog dlg(IDD_PLAIN), inner(IDD_PLAIN);
        HWND dialogWindow = NULL, owner = NULL;
        inner.steps = {
            [&] {
                owner = GetWindow(inner.m_hWnd, GW_OWNER);
                inner.EndDialog(IDOK);
                return true;
            },
        };
        dlg.steps = {
            [&] {
                dialogWindow = dlg.m_hWnd;
                ::SetActiveWindow(main.m_hWnd);
                // With no owned popup active last, the system names the window itself. The owner
                // expected below therefore cannot come from this record, which points at the main
                // window.
                EXPECT_EQ(main.m_hWnd, GetLastActivePopup(main.m_hWnd)) << "the system's record";
                if (opens == Opens::Box)
                    AfxMessageBox("Over the dialog");
                else
                    inner.DoModal();
                return true;
            },
            [&] {
                dlg.EndDialog(IDOK);
                return true;
            },
        };
        // AfxMessageBox holds up the dialog's step, so the box is closed from the main window's
        // timer. The inner dialog ends itself in its own step.
        main.onTick = [&] {
            // A message box, once the dialog is up, has its text in static 0xFFFF.
            HWND box = dialogWindow ? FindThreadWindow("#32770", dialogWindow) : NULL;
            // A box found without that control yet is left for a later tick.
            if (box && GetDlgItem(box, 0xFFFF)) {
                owner = GetWindow(box, GW_OWNER);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
        };
        ASSERT_EQ(IDOK, dlg.DoModal());
        main.onTick = nullptr;
        EXPECT_EQ(dialogWindow, owner);
    }
}

}  // namespace
