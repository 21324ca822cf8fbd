// Exit code 0 when a scope monitor's main window shows its sweeps per second ("N/s"), 1 when
// none does yet: the demo takes its screenshot then.
#include <windows.h>

#include <ctype.h>

namespace {

BOOL CALLBACK FindCounting(HWND window, LPARAM found)
{
    char name[16] = "", text[32] = "";
    GetClassNameA(window, name, sizeof name);
    HWND count = GetDlgItem(window, 1015);
    if (lstrcmpA(name, "#32770") != 0 || count == NULL || GetDlgItem(window, 1000) == NULL)
        return TRUE;
    // Read without a message to the program, which may be busy.
    WCHAR wide[32] = L"";
    InternalGetWindowText(count, wide, 32);
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL);
    int length = lstrlenA(text);
    if (length >= 3 && isdigit((unsigned char)text[0]) && lstrcmpA(text + length - 2, "/s") == 0) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    bool found = false;
    EnumWindows(FindCounting, reinterpret_cast<LPARAM>(&found));
    return found ? 0 : 1;
}
