/*
 * DoModal does not return while the sheet is open, so RunSheet sets a timer first, and its
 * callback runs the test's steps inside the modal loop and then presses Cancel. The other helpers
 * act on the sheet's window and current page, so they belong inside those steps.
 */
#include "OptionsSheetHost.h"

#include <commctrl.h>

#include "sheets/OptionsPage.h"

namespace {

// Globals, because a timer callback gets no pointer of the caller's.
std::function<void()>* g_steps = nullptr;
HWND g_sheet = NULL;

// The timer is killed before the steps run: they pump messages, and a live 10 ms timer would start
// them again.
void CALLBACK RunSteps(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(NULL, timer);
    if (g_steps != nullptr) {
        (*g_steps)();
        g_steps = nullptr;
    }
    // Steps that closed the sheet themselves leave no window to press a button on.
    if (::IsWindow(g_sheet))
        ::PostMessageA(g_sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

}  // namespace

void OptionsSheetTest::TearDown()
{
    // The sheet goes before the host dialog it was given as its parent.
    m_options.reset();
    ModeSheetTest::TearDown();
}

void OptionsSheetTest::OpenOptions(const SimAmplifierSetup& setup)
{
    Open(setup);
    m_options.reset(new COptionsSheet(&App(), m_host.get()));
}

INT_PTR OptionsSheetTest::RunSheet(const std::function<void()>& steps)
{
    std::function<void()> run = [&] {
        PumpUntil([this] { return SheetWindow() != NULL && ::IsWindowVisible(SheetWindow()); }, 5000);
        g_sheet = SheetWindow();
        steps();
    };
    g_steps = &run;
    g_sheet = NULL;
    UINT_PTR timer = ::SetTimer(NULL, 0, 10, RunSteps);
    INT_PTR result = m_options->DoModal();
    ::KillTimer(NULL, timer);
    // The pointer is to a local of this call, so it must not outlive it.
    g_steps = nullptr;
    return result;
}

HWND OptionsSheetTest::Item(int id)
{
    HWND page = SheetWindow() ? PropSheet_GetCurrentPageHwnd(SheetWindow()) : NULL;
    return page ? ::GetDlgItem(page, id) : NULL;
}

std::string OptionsSheetTest::Text(int id)
{
    char text[512] = "";
    ::GetWindowTextA(Item(id), text, sizeof text);
    return text;
}

void OptionsSheetTest::ShowPage(UINT dialogId)
{
    for (int index = 0; index < Options().GetPageCount(); ++index) {
        auto* page = dynamic_cast<COptionsPage*>(Options().GetPage(index));
        if (page && page->GetDialogId() == dialogId) {
            // The page's index serves as its tab's index, and the click lands in the middle: a tab
            // from 60 to 120 is hit at 90.
            HWND tabs = PropSheet_GetTabControl(SheetWindow());
            RECT tab;
            TabCtrl_GetItemRect(tabs, index, &tab);
            ::SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
            ::SendMessageA(tabs, WM_LBUTTONUP, 0, MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
            Pump(50);
            return;
        }
    }
    ADD_FAILURE() << "no page " << dialogId;
}

UINT OptionsSheetTest::ActivePageId()
{
    auto* page = dynamic_cast<COptionsPage*>(Options().GetActivePage());
    return page ? page->GetDialogId() : 0;
}

void OptionsSheetTest::Click(int id)
{
    ::SendMessageA(Item(id), BM_CLICK, 0, 0);
    Pump(30);
}

void OptionsSheetTest::Choose(int id, const char* text)
{
    HWND list = Item(id);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
    // sent by hand.
    LRESULT index = ::SendMessageA(list, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    ::SendMessageA(list, CB_SETCURSEL, index, 0);
    ::SendMessageA(::GetParent(list), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(list), CBN_SELCHANGE), (LPARAM)list);
    Pump(30);
}
