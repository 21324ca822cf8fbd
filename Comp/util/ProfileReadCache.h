#pragma once
// The profile module's INI reader and writer consult the read cache of CProfileReadCache
// (Profile.h) through these.
#include <windows.h>

enum TSU_CachedRead { TSU_CACHE_NOT_HELD, TSU_CACHE_FOUND, TSU_CACHE_MISSING };

// The entry's text from memory when the file is cached: found (text set), missing, or not held.
TSU_CachedRead TSU_ReadCachedIniString(const char* section, const char* key, char* text, int size,
                                       const char* profile);
// A write to the file makes what was read of it stale.
void TSU_ForgetCachedIni(const char* profile);
