/*
 * Initialises the driver once, at process attach, after turning off thread attach and detach
 * notifications.
 */
#include <windows.h>

#include "DriverModule.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        TSC_Initialize(instance);
    }
    return TRUE;
}
