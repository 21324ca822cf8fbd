// Creating folder trees, forced and silent deletion, and moves that survive systems without
// MoveFileExA.
#include "FileUtil.h"

#include "DynamicLibrary.h"
#include "StrUtil.h"
#include "SystemInfo.h"

#include <ctype.h>
#include <shellapi.h>
#include <stdlib.h>
#include <string.h>

namespace {

using MoveFileExFn = BOOL(WINAPI*)(const char*, const char*, DWORD);

bool IsFullPath(const char* path)
{
    if (TSU_IsUNCPath(path))
        return path[2] != '\0' && path[2] != '\\';
    return isalpha((unsigned char)path[0]) && path[1] == ':' && path[2] == '\\';
}

// A name for a new file in `folder`, free at the time of the call.
bool FreeNameBeside(const char* folder, const char* prefix, char* out)
{
    if (GetTempFileNameA(folder[0] ? folder : ".", prefix, 0, out) == 0)
        return false;
    DeleteFileA(out);
    return true;
}

// Copy and delete for systems without a working MoveFileExA. The data lives in a temporary file
// beside the target until the source is gone; an existing target is moved aside, not deleted,
// until the copy has taken its name, so a failure leaves the old target as it was.
BOOL CopyThenDelete(const char* existing, const char* target, DWORD flags)
{
    const bool hadTarget = GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES;
    if (hadTarget && !(flags & MOVEFILE_REPLACE_EXISTING))
        return FALSE;
    char drive[_MAX_DRIVE], dir[_MAX_DIR], folder[MAX_PATH], temporary[MAX_PATH], aside[MAX_PATH];
    _splitpath(target, drive, dir, NULL, NULL);
    TSU_StrPrintf(folder, sizeof folder, "%s%s", drive, dir);
    if (GetTempFileNameA(folder[0] ? folder : ".", "tsm", 0, temporary) == 0)
        return FALSE;
    if (!CopyFileA(existing, temporary, FALSE) || !TSU_DeleteFile(existing, TRUE)) {
        DeleteFileA(temporary);
        return FALSE;
    }
    if (!hadTarget || (FreeNameBeside(folder, "tso", aside) && MoveFileA(target, aside))) {
        if (MoveFileA(temporary, target)) {
            if (hadTarget)
                TSU_DeleteFile(aside, TRUE);
            return TRUE;
        }
        if (hadTarget)
            MoveFileA(aside, target);
    }
    // The target could not be replaced: the data goes back where it came from.
    MoveFileA(temporary, existing);
    return FALSE;
}

}  // namespace

BOOL TSU_CreateFolderTree(const char* path)
{
    if (path == NULL || path[0] == '\0')
        return TRUE;
    // A path cut to the working copy would name another folder.
    if (strlen(path) >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    if (CreateDirectoryA(path, NULL))
        return TRUE;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;

    char copy[MAX_PATH];
    TSU_StrCopy(copy, path, sizeof copy);
    size_t length = strlen(copy);
    if (length == 1)
        return FALSE;
    if (copy[length - 1] == '\\') {
        if (copy[length - 2] == ':' || copy[length - 2] == '\\')
            return FALSE;
        copy[length - 1] = '\0';
    }
    char drive[_MAX_DRIVE], dir[_MAX_DIR], parent[MAX_PATH];
    _splitpath(copy, drive, dir, NULL, NULL);
    TSU_StrPrintf(parent, sizeof parent, "%s%s", drive, dir);
    if (_stricmp(parent, copy) == 0)
        return FALSE;
    TSU_CreateFolderTree(parent);
    return CreateDirectoryA(copy, NULL);
}

BOOL TSU_DeleteFile(const char* path, BOOL force)
{
    if (!force)
        return DeleteFileA(path);
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    if ((attributes & FILE_ATTRIBUTE_READONLY) &&
        !SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY))
        return FALSE;
    if (DeleteFileA(path))
        return TRUE;
    SetFileAttributesA(path, attributes);
    return FALSE;
}

BOOL TSU_DeletePathSilently(const char* path)
{
    // The shell deletes whatever a relative or wildcard path matches: only one named full path.
    if (path == NULL || !IsFullPath(path) || strpbrk(path, "*?") != NULL)
        return FALSE;
    char list[520];
    memset(list, 0, sizeof list);
    if (strlen(path) > sizeof list - 2)
        return FALSE;
    strcpy(list, path);   // the list ends with two zeros
    SHFILEOPSTRUCTA operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list;
    operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    return SHFileOperationA(&operation) == 0;
}

BOOL TSU_MoveFileEx(const char* existing, const char* target, DWORD flags)
{
    CDynamicLibrary kernel("Kernel32.dll");
    if (kernel.GetHandle() == NULL)
        return FALSE;
    FARPROC proc = kernel.GetProcAddress("MoveFileExA");
    if (proc != NULL) {
        BOOL moved = reinterpret_cast<MoveFileExFn>(reinterpret_cast<void*>(proc))(existing,
                                                                                   target, flags);
        // A move that happened is done; only a failure off the NT family is tried again.
        if (moved || TSU_IsWinNT())
            return moved;
    }
    if (!(flags & MOVEFILE_COPY_ALLOWED) && TSU_IsOtherVolume(existing, target))
        return FALSE;
    if (MoveFileA(existing, target))
        return TRUE;
    return CopyThenDelete(existing, target, flags);
}
