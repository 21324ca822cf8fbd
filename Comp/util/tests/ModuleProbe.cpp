// The body of the two test DLLs.
#include "ModuleProbe.h"

// The linker puts this symbol at the start of the module being built, so its address is the
// HMODULE of whichever DLL holds this code.
extern "C" IMAGE_DOS_HEADER __ImageBase;

extern "C" __declspec(dllexport) const UtilModuleApi* GetUtilModuleApi()
{
    // Filled by position, so the order must match the fields of UtilModuleApi.
    static const UtilModuleApi api = {
        (HMODULE)&__ImageBase,
        &TSU_SetTracePrefix,
        &TSU_SetTracePrefixForModule,
        &TSU_TraceText,
        &TSU_EnableAssertDialogs,
        &TSU_AssertDialogsEnabled,
        &TSU_SetRegistryRoot,
        &TSU_SetDefaultRegistryRoot,
        &TSU_GetRegistryRoot,
        &TSU_SetUseIniFiles,
        &TSU_WriteProfileString,
        &TSU_GetProfileString,
        &TSU_WriteProfileBinary,
        &TSU_GetProgramFolder,
    };
    return &api;
}
