/*
 * Drives a modal dialog from within its own thread. RunWithDialogScript parks the script in a
 * global and starts a thread timer; the modal loop dispatches that timer, RunScript finds the
 * visible dialog and hands it to the script, which has to close it. The readers and Choose and
 * Press talk to the controls with sent messages, so their effects are complete when they return.
 */
#include "ConfigureDialogProbe.h"

#include <commctrl.h>
#include <string.h>

#include <gtest/gtest.h>

// The ids have gaps, with 1002 and 1008 left out, so tests index this table by knob number instead
// of counting up from 1001.
const int kKnobLists[8] = {1001, 1003, 1004, 1005, 1006, 1007, 1009, 1010};
// Two id runs alternate here: even buttons use 1019 to 1025 and odd ones 1027 to 1033.
const int kButtonLists[8] = {1019, 1027, 1021, 1029, 1023, 1031, 1025, 1033};

namespace {

std::function<void(HWND)> g_script;

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM found)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (strcmp(name, "#32770") == 0 && IsWindowVisible(window)) {
        *(HWND*)found = window;
        return FALSE;
    }
    // TRUE goes on with the next window; the FALSE above ends the search at the first match.
    return TRUE;
}

void CALLBACK RunScript(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = FindDialog();
    if (dialog == NULL)
        return;
    // The timer ends before the script starts, because a script that pumps messages would
    // otherwise let the timer enter this function again.
    KillTimer(NULL, timer);
    std::function<void(HWND)> script;
    script.swap(g_script);
    script(dialog);
    // A script stopped by a failed assertion has not closed the dialog: cancel it, so that the
    // failure is reported instead of the modal loop waiting for ever.
    if (::testing::Test::HasFatalFailure() && IsWindow(dialog))
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

BOOL CALLBACK CollectFirstKnobLists(HWND window, LPARAM lists)
{
    // Matching one id that a page holds once yields one window per page.
    if (GetDlgCtrlID(window) == kKnobLists[0])
        ((std::vector<HWND>*)lists)->push_back(window);
    return TRUE;
}

}  // namespace

HWND FindDialog()
{
    HWND found = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, (LPARAM)&found);
    return found;
}

void RunWithDialogScript(const std::function<void()>& run, std::function<void(HWND)> script)
{
    g_script = std::move(script);
    const UINT_PTR timer = SetTimer(NULL, 0, 50, RunScript);
    run();
    // Still needed when run() returns without having shown a dialog: the timer has then never
    // ended itself.
    KillTimer(NULL, timer);
    g_script = nullptr;
}

BOOL Configure(CDialbankInterface& host, std::function<void(HWND)> script, int* error)
{
    BOOL result = FALSE;
    RunWithDialogScript([&] { result = host.Configure(error); }, std::move(script));
    return result;
}

std::string WindowText(HWND window)
{
    char text[128] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::vector<std::string> TabTitles(HWND dialog)
{
    return TabItemTexts(GetDlgItem(dialog, 1035));
}

std::vector<std::string> TabItemTexts(HWND tabs)
{
    std::vector<std::string> titles;
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, (LPARAM)&item);
        titles.push_back(text);
    }
    return titles;
}

// The page windows in tab order: the parents of the first knob lists.
std::vector<HWND> Pages(HWND dialog)
{
    std::vector<HWND> lists;
    EnumChildWindows(dialog, CollectFirstKnobLists, (LPARAM)&lists);
    std::vector<HWND> pages;
    for (HWND list : lists)
        pages.push_back(GetParent(list));
    return pages;
}

// "name=id" lines of a list, "*" before the selected one.
std::string ListText(HWND page, int id)
{
    HWND list = GetDlgItem(page, id);
    // Without a selection this is -1, which equals no line number, so no line gets the star.
    const int selected = (int)SendMessageA(list, CB_GETCURSEL, 0, 0);
    std::string text;
    const int count = (int)SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char name[64] = "";
        SendMessageA(list, CB_GETLBTEXT, i, (LPARAM)name);
        text += std::string(i == selected ? "*" : "") + name + "=" +
                std::to_string((int)SendMessageA(list, CB_GETITEMDATA, i, 0)) + " ";
    }
    return text;
}

int SelectedId(HWND page, int id)
{
    HWND list = GetDlgItem(page, id);
    const int line = (int)SendMessageA(list, CB_GETCURSEL, 0, 0);
    // -1 for no selection matches the mark for an empty place in the assignment tables, so tests
    // can compare the two directly.
    return line < 0 ? -1 : (int)SendMessageA(list, CB_GETITEMDATA, line, 0);
}

void Choose(HWND page, int id, int line)
{
    HWND list = GetDlgItem(page, id);
    SendMessageA(list, CB_SETCURSEL, line, 0);
    // CB_SETCURSEL does not notify the parent, so the notice that a user's choice would cause is
    // sent by hand.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)list);
}

void Press(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

std::vector<std::string> ListLines(HWND page, int id)
{
    HWND list = GetDlgItem(page, id);
    std::vector<std::string> lines;
    const int count = (int)SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char name[64] = "";
        SendMessageA(list, CB_GETLBTEXT, i, (LPARAM)name);
        lines.push_back(std::string(name) + "=" + std::to_string((int)SendMessageA(list, CB_GETITEMDATA, i, 0)));
    }
    return lines;
}
