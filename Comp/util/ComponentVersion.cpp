// Versions of modules and of system components.
#include "SystemInfo.h"

#include "DynamicLibrary.h"
#include "FileVersionInfo.h"

#include <shlwapi.h>

static_assert(sizeof(DLLVERSIONINFO) == 20, "DllGetVersion takes a 20-byte record");

namespace {

void StoreVersion(WORD* major, WORD* minor, WORD majorValue, WORD minorValue)
{
    if (major)
        *major = majorValue;
    if (minor)
        *minor = minorValue;
}

// Cached while the major version is known (not 0).
struct CachedVersion {
    WORD major, minor;
};

BOOL GetCachedDllVersion(const char* name, CachedVersion* cache, WORD* major, WORD* minor)
{
    BOOL ok = TRUE;
    if (cache->major == 0)
        ok = TSU_GetDllVersion(name, &cache->major, &cache->minor);
    StoreVersion(major, minor, cache->major, cache->minor);
    return ok;
}

}  // namespace

BOOL TSU_GetModuleFileVersion(HMODULE module, WORD* major, WORD* minor)
{
    StoreVersion(major, minor, 0, 0);
    CFileVersionInfo info(module);
    DWORD mostSignificant;
    if (!info.GetFileVersion(&mostSignificant, NULL))
        return FALSE;
    StoreVersion(major, minor, HIWORD(mostSignificant), LOWORD(mostSignificant));
    return TRUE;
}

BOOL TSU_GetDllVersion(const char* name, WORD* major, WORD* minor)
{
    StoreVersion(major, minor, 0, 0);
    CDynamicLibrary library;
    if (!library.Load(name))
        return FALSE;
    auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(library.GetProcAddress("DllGetVersion")));
    if (getVersion != NULL) {
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof info;
        if (SUCCEEDED(getVersion(&info))) {
            StoreVersion(major, minor, (WORD)info.dwMajorVersion, (WORD)info.dwMinorVersion);
            return TRUE;
        }
    }
    return TSU_GetModuleFileVersion(library.GetHandle(), major, minor);
}

BOOL TSU_GetComCtl32Version(WORD* major, WORD* minor)
{
    static CachedVersion s_version = {0, 0};
    return GetCachedDllVersion("ComCtl32.dll", &s_version, major, minor);
}

BOOL TSU_GetShell32Version(WORD* major, WORD* minor)
{
    static CachedVersion s_version = {0, 0};
    return GetCachedDllVersion("Shell32.dll", &s_version, major, minor);
}
