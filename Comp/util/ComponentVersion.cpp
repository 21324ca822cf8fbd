// Versions of modules and of system components.
#include "SystemInfo.h"

#include "DynamicLibrary.h"
#include "FileVersionInfo.h"
#include "RegistryKey.h"
#include "StrUtil.h"

#include <shlwapi.h>
#include <stdlib.h>

static_assert(sizeof(DLLVERSIONINFO) == 20, "DllGetVersion takes a 20-byte record");

namespace {

// Either pointer may be NULL when the caller wants only the other half.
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

// A major version of 0 means not yet known, so a failed lookup is tried again on the next call,
// while a success is answered from the cache. Each DLL needs a cache of its own, since the name is
// not stored with it.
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
    // Cleared first, so that a failure reads as version 0.0.
    StoreVersion(major, minor, 0, 0);
    CFileVersionInfo info(module);
    DWORD mostSignificant;
    if (!info.GetFileVersion(&mostSignificant, NULL))
        return FALSE;
    // The high word is the major version and the low word the minor: 0x00040048 gives 4.72.
    StoreVersion(major, minor, HIWORD(mostSignificant), LOWORD(mostSignificant));
    return TRUE;
}

// Asks the DLL itself through DllGetVersion, and falls back to the version resource of its file
// when that export is missing or fails.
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
        // DllGetVersion reads cbSize to learn which record it was given, so it must be set before
        // the call.
        info.cbSize = sizeof info;
        if (SUCCEEDED(getVersion(&info))) {
            StoreVersion(major, minor, (WORD)info.dwMajorVersion, (WORD)info.dwMinorVersion);
            return TRUE;
        }
    }
    // The handle comes from library, which therefore has to stay in scope until this call is done.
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

namespace {

// The installed browser's "Build" value, written as text or as a number.
BOOL QueryNumber(CRegistryKey* key, const char* name, long* value)
{
    BYTE data[32] = {};
    // One byte less than the buffer is offered, so text stored without a terminating zero still
    // ends in one when atol reads it.
    DWORD type = 0, size = sizeof data - 1;
    if (!key->QueryValue(name, &type, data, &size))
        return FALSE;
    if (type == REG_DWORD && size == sizeof(DWORD))
        *value = *reinterpret_cast<const LONG*>(data);
    else
        *value = atol(reinterpret_cast<const char*>(data));
    return TRUE;
}

}  // namespace

BOOL TSU_GetInternetExplorerVersion(char* out, int size)
{
    if (out == NULL || size < 1)
        return FALSE;
    *out = '\0';
    CRegistryKey key;
    if (!key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", KEY_READ))
        return FALSE;
    if (key.QueryStringValue("Version", out, size))
        return TRUE;
    // Browsers too old to write "Version" only left their build number.
    long build;
    // Stays 1.0 when there is no build number either. Otherwise the build picks the version: 520
    // gives 2.0, 1158 gives 3.0 and 1300 gives 3.02. Once the key is open, the function therefore
    // returns TRUE.
    const char* version = "1.0";
    if (QueryNumber(&key, "Build", &build))
        version = build >= 1300 ? "3.02" : build <= 520 ? "2.0" : "3.0";
    TSU_StrCopy(out, version, size);
    return TRUE;
}

BOOL TSU_GetDCOMVersion(char* out, int size)
{
    if (out == NULL || size < 1)
        return FALSE;
    *out = '\0';
    CDynamicLibrary ole("OLE32.DLL");
    // The export CoCreateInstanceEx came with DCOM, so its absence means that there is no version
    // to report.
    if (ole.GetProcAddress("CoCreateInstanceEx") == NULL)
        return FALSE;
    // On NT the file version of OLE32 is the answer; on other systems it is the text stored in the
    // registry.
    if (TSU_IsWinNT()) {
        CFileVersionInfo info(ole.GetHandle());
        return info.GetFileVersionString(out, (unsigned)size) > 0;
    }
    CRegistryKey key;
    return key.Open(HKEY_CLASSES_ROOT,
                    "CLSID\\{bdc67890-4fc0-11d0-a805-00aa006d2ea4}\\InstalledVersion", KEY_READ)
           && key.QueryStringValue(NULL, out, size);
}
