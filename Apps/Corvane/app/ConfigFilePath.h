#pragma once
// Configuration files are named by the user, by the command line or by a dropped file. The
// profile functions would look for a bare or relative name in the Windows folder, so every name
// is made a full path (from the current folder) before it is checked or used.
#include <windows.h>

// FALSE when the name is empty or its full path does not fit MAX_PATH.
inline BOOL GetConfigFilePath(const char* pszName, char (&szPath)[MAX_PATH])
{
    szPath[0] = '\0';
    if (pszName == NULL || pszName[0] == '\0')
        return FALSE;
    DWORD length = GetFullPathNameA(pszName, MAX_PATH, szPath, NULL);
    return length > 0 && length < MAX_PATH;
}
