// Library entry of TsScope32.dll: the display's start and end.
#include <windows.h>

#include "TsScope32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        DisableThreadLibraryCalls(instance);
        return SCOPE_Initialize(instance);
    case DLL_PROCESS_DETACH:
        SCOPE_Cleanup();
        return TRUE;
    }
    return TRUE;
}
