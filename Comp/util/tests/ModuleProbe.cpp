// The body of the two test DLLs.
#include "ModuleProbe.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

extern "C" __declspec(dllexport) const UtilModuleApi* GetUtilModuleApi()
{
    static const UtilModuleApi api = {
        (HMODULE)&__ImageBase,
        &TSU_SetTracePrefix,
        &TSU_SetTracePrefixForModule,
        &TSU_TraceText,
        &TSU_EnableAssertDialogs,
        &TSU_AssertDialogsEnabled,
    };
    return &api;
}
