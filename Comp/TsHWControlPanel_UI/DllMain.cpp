#include <windows.h>

#include "DlgLibrary.h"

HINSTANCE g_module = NULL;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        g_module = instance;
        // Window classes only: nothing here may load a library under the loader lock.
        TDM_Initialize(instance);
    }
    return TRUE;
}
