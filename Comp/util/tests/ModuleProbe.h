#pragma once
// A test DLL that links the utility library on its own, so tests can watch what is kept per
// module and what is shared by the process. util_module_a.dll and util_module_b.dll are two
// builds of it; each hands out its own copies of the library functions. util_module_fresh.dll is
// a third, loaded and freed by tests that need the state a module starts with.
#include <windows.h>

#include "FileUtil.h"
#include "Profile.h"
#include "Trace.h"

struct UtilModuleApi {
    HMODULE module;
    // Trace
    decltype(&TSU_SetTracePrefix) SetTracePrefix;
    decltype(&TSU_SetTracePrefixForModule) SetTracePrefixForModule;
    decltype(&TSU_TraceText) TraceText;
    decltype(&TSU_EnableAssertDialogs) EnableAssertDialogs;
    decltype(&TSU_AssertDialogsEnabled) AssertDialogsEnabled;
    // Profile
    decltype(&TSU_SetRegistryRoot) SetRegistryRoot;
    decltype(&TSU_SetDefaultRegistryRoot) SetDefaultRegistryRoot;
    decltype(&TSU_GetRegistryRoot) GetRegistryRoot;
    decltype(&TSU_SetUseIniFiles) SetUseIniFiles;
    decltype(&TSU_WriteProfileString) WriteProfileString;
    decltype(&TSU_GetProfileString) GetProfileString;
    decltype(&TSU_WriteProfileBinary) WriteProfileBinary;
    // Files
    decltype(&TSU_GetProgramFolder) GetProgramFolder;
};

typedef const UtilModuleApi* (*GetUtilModuleApiFn)();

// Loads one of the two test DLLs and returns its table (NULL when it cannot be loaded).
const UtilModuleApi* LoadUtilModule(const char* dllName);
