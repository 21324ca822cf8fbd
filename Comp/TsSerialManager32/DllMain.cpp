/*
 * Sets up the serial library's state when the DLL loads and tears it down when it unloads.
 */
#include "SerialState.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        tsser::InitializeLibrary();
        break;
    case DLL_PROCESS_DETACH:
        // On a detach, reserved is non-NULL when the process is ending and NULL after a
        // FreeLibrary.
        tsser::ShutDownLibrary(reserved != NULL);
        break;
    }
    return TRUE;
}
