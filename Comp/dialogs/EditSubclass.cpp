// Key filtering and arrow-key step commands of subclassed edits.
#include "EditSubclass.h"

#include "ControlSubclass.h"
#include "StrUtil.h"

#include <string.h>

namespace {

// The clock for spacing arrow steps; TDM_SetArrowKeyTickSource replaces it, and a null source
// brings GetTickCount back.
TDM_TickSource g_tickSource = GetTickCount;
// The tick of the last step command sent by any subclassed edit; 0 after a key release.
DWORD g_lastArrowKeyTick = 0;

bool IsArrowKey(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN;
}

// Built like an edit's own notification, with item ID and code in wParam and the window in lParam,
// so TDM_Edit::OnCommand can treat both alike.
void SendEditCommand(HWND edit, int code)
{
    SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), code), (LPARAM)edit);
}

void OnArrowKeyDown(HWND edit, WPARAM key)
{
    // Limits the steps while a key is held and repeats. With the last step at 0xFFFFFFF0 and now
    // at 0x10, the difference is 32.
    DWORD now = g_tickSource();
    // Unsigned difference: right also across the tick count's wrap.
    if (now - g_lastArrowKeyTick < TDM_ARROW_KEY_GAP_MS)
        return;
    // Only a step that is sent moves the mark; if dropped repeats moved it too, a fast repeat
    // could hold back every further step.
    g_lastArrowKeyTick = now;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    int code = key == VK_UP ? (shift ? TDM_EN_SHIFTARROWUP : TDM_EN_ARROWUP)
                            : (shift ? TDM_EN_SHIFTARROWDOWN : TDM_EN_ARROWDOWN);
    SendEditCommand(edit, code);
}

}  // namespace

TDM_TickSource TDM_SetArrowKeyTickSource(TDM_TickSource source)
{
    TDM_TickSource previous = g_tickSource;
    g_tickSource = source ? source : GetTickCount;
    return previous;
}

LRESULT CALLBACK TDM_EditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND dialog = GetParent(window);
    int id = GetDlgCtrlID(window);
    LRESULT result;
    if (TDM_HandleSubclassMessage(window, message, wParam, dialog, id, &result))
        return result;
    switch (message) {
    case WM_GETDLGCODE:
        return SendMessageA(dialog, WM_TDM_GETDLGCODE, 0, id);
    case WM_KEYDOWN:
        if (IsArrowKey(wParam)) {
            OnArrowKeyDown(window, wParam);
            // The edit never sees the arrow key, so its caret stays put.
            return 0;
        }
        break;
    case WM_KEYUP:
        if (IsArrowKey(wParam)) {
            SendEditCommand(window, TDM_EN_ARROWRELEASED);
            // Forgets the last step, so that a quick second press is not dropped as a repeat.
            g_lastArrowKeyTick = 0;
            return 0;
        }
        break;
    }
    return CallWindowProcA(TDM_GetOldWndProc(window), window, message, wParam, lParam);
}

BOOL TDM_IsCharInSet(char c, const char* set)
{
    // Characters that do not print, such as backspace, pass whatever the set; with a NULL set no
    // printable one does. Zero is excluded because strchr would find the set's terminator.
    return !TSU_IsPrint(c) || (c != '\0' && set != NULL && strchr(set, c) != NULL);
}
