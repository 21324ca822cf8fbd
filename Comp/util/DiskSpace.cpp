// Free and total disk space, shares included, and the shell's folder lookup bound at call time.
#include "FileUtil.h"

#include "DynamicLibrary.h"
#include "StrUtil.h"

#include <winnetwk.h>

namespace {

using GetDiskFreeSpaceExFn = BOOL(WINAPI*)(const char*, ULARGE_INTEGER*, ULARGE_INTEGER*,
                                           ULARGE_INTEGER*);
using SHGetFolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, char*);
using WNetAddConnectionFn = DWORD(WINAPI*)(const char*, const char*, const char*);
using WNetCancelConnectionFn = DWORD(WINAPI*)(const char*, BOOL);

// Rounds down to whole KB and caps at 0x7FFFFFFF, just under 2 TB, so the result also stays
// positive in a signed int. A 3 TB disk reports 2147483647.
DWORD CapKB(ULONGLONG bytes)
{
    ULONGLONG kb = bytes / 1024;
    return kb > 0x7FFFFFFF ? 0x7FFFFFFF : (DWORD)kb;
}

// Free (or total) KB of the folder that holds the path.
DWORD DiskSpaceKB(const char* path, bool total)
{
    char folder[MAX_PATH];
    // The path itself need not exist, as the question is put to the existing folder found for it.
    // A result of 0 can mean a full disk or a failed query.
    if (!TSU_GetExistingFolder(path, folder, sizeof folder))
        return 0;
    ULARGE_INTEGER toCaller, all, allFree;
    // The free figure is the one for the caller, which respects disk quotas and can be lower than
    // the free space of the whole disk.
    if (TSU_GetDiskFreeSpaceEx(folder, &toCaller, &all, &allFree))
        return CapKB(total ? all.QuadPart : toCaller.QuadPart);
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    if (TSU_GetDiskFreeSpace(folder, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                             &totalClusters))
        return CapKB((ULONGLONG)bytesPerSector * sectorsPerCluster *
                     (total ? totalClusters : freeClusters));
    return 0;
}

}  // namespace

BOOL TSU_GetDiskFreeSpaceEx(const char* path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                            ULARGE_INTEGER* totalFree)
{
    // A library that cannot be loaded reads as 0, thus FALSE, and DiskSpaceKB then goes on to the
    // cluster counts.
    return TSU_CallLibraryFunction<GetDiskFreeSpaceExFn>("Kernel32.dll", "GetDiskFreeSpaceExA",
                                                         path, freeToCaller, total, totalFree);
}

// Asks for the root of the path. Only when that fails for a network share is the share connected
// to a drive letter for a second try.
BOOL TSU_GetDiskFreeSpace(const char* path, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                          DWORD* freeClusters, DWORD* totalClusters)
{
    char root[MAX_PATH];
    if (!TSU_GetPathRoot(path, root, sizeof root))
        return FALSE;
    if (GetDiskFreeSpaceA(root, sectorsPerCluster, bytesPerSector, freeClusters, totalClusters))
        return TRUE;
    if (!TSU_IsUNCPath(root))
        return FALSE;

    // Connect the share to a free letter for the question, from Z: downwards.
    char letter[3] = "Z:";
    DWORD a, b, c, d;
    // A letter that answers is in use, so the search moves down and takes the first that does not.
    // D: is the last one tried; the answers go to throwaway variables, so the caller's values stay
    // untouched.
    while (GetDiskFreeSpaceA(letter, &a, &b, &c, &d)) {
        if (--letter[0] == 'C')
            return FALSE;
    }
    root[strlen(root) - 1] = '\0';   // \\server\share without the backslash
    DWORD added = TSU_CallLibraryFunction<WNetAddConnectionFn>("mpr.dll", "WNetAddConnectionA",
                                                                (const char*)root, "",
                                                                (const char*)letter);
    // A missing mpr.dll reads as 0 here: the letter is then checked like any connection.
    if (added != NO_ERROR)
        return FALSE;
    char letterRoot[4] = {letter[0], ':', '\\', '\0'};
    BOOL result = GetDiskFreeSpaceA(letterRoot, sectorsPerCluster, bytesPerSector, freeClusters,
                                    totalClusters);
    // The connection is removed whether or not the query succeeded, and by force, so no letter
    // stays taken. The result was saved before this call.
    TSU_CallLibraryFunction<WNetCancelConnectionFn>("mpr.dll", "WNetCancelConnectionA",
                                                    (const char*)letter, TRUE);
    return result;
}

DWORD TSU_GetFreeDiskSpaceKB(const char* path)
{
    return DiskSpaceKB(path, false);
}

DWORD TSU_GetTotalDiskSpaceKB(const char* path)
{
    return DiskSpaceKB(path, true);
}

// Gives E_FAIL when the library or its export is missing, so callers need only test with FAILED.
HRESULT TSU_SHGetFolderPath(HWND window, int folder, HANDLE token, DWORD flags, char* out)
{
    CDynamicLibrary library("SHFolder.dll");
    FARPROC proc = library.GetProcAddress("SHGetFolderPathA");
    if (proc == NULL)
        return E_FAIL;
    // The library object must outlive this call, because the function's code lies in the loaded
    // module.
    return reinterpret_cast<SHGetFolderPathFn>(reinterpret_cast<void*>(proc))(window, folder,
                                                                                token, flags, out);
}
