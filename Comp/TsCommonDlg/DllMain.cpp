// Library start of TsCommonDlg.dll.
#include <windows.h>

#include "CommonDlgLibrary.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // DllMain acts on process attach alone, so the calls for threads are switched off.
        DisableThreadLibraryCalls(instance);
        TCD_StartLibrary(instance);
    }
    return TRUE;
}
