/*
 * Reads window and item texts into fixed buffers, runs a modal dialog while a catcher acts on it
 * from inside its loop, and counts this thread's windows and this process's GDI objects.
 */
#include "CommonDlgTestSupport.h"

#include "DialogTestKit.h"
#include "GdiObjectCount.h"

std::string WindowText(HWND window)
{
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ItemText(HWND dialog, int itemId)
{
    return WindowText(GetDlgItem(dialog, itemId));
}

bool ItemVisible(HWND dialog, int itemId)
{
    // Tests the item's own style bit, so the answer holds even while the dialog itself is hidden;
    // IsWindowVisible would also ask the parents.
    return (GetWindowLongA(GetDlgItem(dialog, itemId), GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL WithModalDialog(const std::function<BOOL()>& show, const std::function<void(HWND)>& act)
{
    // Set before act runs: closing a box or returning to the dialog activates windows again, and
    // act must not be entered twice.
    bool acted = false;
    CActivationCatcher catcher([&](HWND window) {
        if (acted)
            return;
        acted = true;
        act(window);
    });
    return show();
}

static BOOL CALLBACK CountWindow(HWND, LPARAM counter)
{
    ++*(int*)counter;
    return TRUE;
}

int CountThreadWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, (LPARAM)&count);
    return count;
}

int CountGdiObjects()
{
    return CountProcessGdiObjects();
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder(path);
    // Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}
