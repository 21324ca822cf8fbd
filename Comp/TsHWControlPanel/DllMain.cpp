#include <windows.h>

HINSTANCE g_module = NULL;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // The poll threads need no attach and detach calls.
        DisableThreadLibraryCalls(instance);
        g_module = instance;
    }
    return TRUE;
}
