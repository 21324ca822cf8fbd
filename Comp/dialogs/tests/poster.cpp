// Posts messages to a window from a process of its own, as another program could:
//   dialogs_poster <window> <message> <wParam> <lParam> [<message> <wParam> <lParam>]...
// Numbers are decimal or 0x hexadecimal. The exit code is 0 when every post was queued.
#include <windows.h>

#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc < 5 || (argc - 2) % 3 != 0)
        return 2;
    HWND window = (HWND)(UINT_PTR)strtoull(argv[1], NULL, 0);
    for (int i = 2; i < argc; i += 3) {
        const UINT message = (UINT)strtoul(argv[i], NULL, 0);
        const WPARAM wParam = (WPARAM)strtoull(argv[i + 1], NULL, 0);
        const LPARAM lParam = (LPARAM)strtoll(argv[i + 2], NULL, 0);
        if (!PostMessageA(window, message, wParam, lParam))
            return 1;
    }
    return 0;
}
