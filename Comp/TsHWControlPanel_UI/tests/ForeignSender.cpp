// A second program that sends the panel driver's disconnect notice to a window of another
// process, as any program on the desktop can:
//   dialbank_foreign_sender <window handle> <wParam>
// Exits with 0 when the window took the message.
#include <windows.h>

#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    HWND window = (HWND)(UINT_PTR)_strtoui64(argv[1], NULL, 0);
    WPARAM wParam = (WPARAM)_strtoui64(argv[2], NULL, 0);
    DWORD_PTR result = 0;
    UINT notice = RegisterWindowMessageA("TSHWCP_Disconnect");
    return SendMessageTimeoutA(window, notice, wParam, 0, SMTO_NORMAL, 10000, &result) ? 0 : 1;
}
