#include "CommonDlgTestSupport.h"

#include "DialogTestKit.h"

#include <winternl.h>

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
    return (GetWindowLongA(GetDlgItem(dialog, itemId), GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL WithModalDialog(const std::function<BOOL()>& show, const std::function<void(HWND)>& act)
{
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

// The used entries of the GDI handle table that the PEB points to (GetGuiResources reads 0
// here). An entry is 24 bytes: object, owner, unique, type, flags, user pointer; the table is
// the process's own.
int CountGdiObjects()
{
#ifdef _WIN64
    const BYTE* peb = (const BYTE*)NtCurrentTeb()->ProcessEnvironmentBlock;
    const BYTE* table = *(const BYTE* const*)(peb + 0xF8);
    if (table == NULL)
        return -1;
    int count = 0;
    for (int i = 0; i < 0x10000; ++i)
        count += table[i * 24 + 14] != 0;
    return count;
#else
    return -1;
#endif
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}
