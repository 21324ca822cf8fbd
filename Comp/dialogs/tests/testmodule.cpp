// A second module with its own copy of the dialog library, started with its own handle.
#include "DlgLibrary.h"
#include "SpinnerWnd.h"

namespace {
HINSTANCE g_module = NULL;
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = module;
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL ModuleInitialize()
{
    return TDM_Initialize(g_module);
}

extern "C" __declspec(dllexport) HINSTANCE ModuleLibraryModule()
{
    return TDM_GetLibraryModule();
}

extern "C" __declspec(dllexport) int ModuleSpinnerRepeatRate(HWND spinner)
{
    return TDM_SpinnerGetRepeatRate(spinner);
}
