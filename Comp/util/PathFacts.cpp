// Path texts and facts: separators, roots, volumes, letter case, relative paths and the split
// used by path compaction.
#include "FileUtil.h"

#include "StrUtil.h"

#include <ctype.h>
#include <shlobj.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

// Length of the "\\server\share" prefix of a UNC path; 0 when the server or the share is
// missing.
size_t ShareLength(const char* path)
{
    if (!TSU_IsUNCPath(path))
        return 0;
    // For "\\srv\pub\a" the server starts at 2, its end is at 5, the share starts at 6 and is 3
    // long, so the result is 9, without the backslash after the share.
    const char* server = path + 2;
    const char* serverEnd = strchr(server, '\\');
    // A third backslash straight after the first two means an empty server name.
    if (serverEnd == NULL || serverEnd == server)
        return 0;
    const char* share = serverEnd + 1;
    const char* shareEnd = strchr(share, '\\');
    size_t shareLength = shareEnd ? (size_t)(shareEnd - share) : strlen(share);
    if (shareLength == 0)
        return 0;
    return (size_t)(share - path) + shareLength;
}

// The documents folder without a trailing backslash; FALSE when it cannot be had.
BOOL GetDocumentsFolder(char* out)
{
    // out must hold MAX_PATH characters, as the shell function is given no size.
    if (FAILED(TSU_SHGetFolderPath(NULL, CSIDL_PERSONAL, NULL, 0, out)) || out[0] == '\0')
        return FALSE;
    size_t length = strlen(out);
    // A drive root such as "D:\" is 3 long and keeps its backslash.
    if (length > 3 && out[length - 1] == '\\')
        out[length - 1] = '\0';
    return TRUE;
}

// The documents folder's length when the path is that folder or lies inside it, else 0.
size_t DocumentsPrefix(const char* path, char* documents)
{
    if (!GetDocumentsFolder(documents))
        return 0;
    size_t length = strlen(documents);
    if (_strnicmp(path, documents, length) != 0)
        return 0;
    // The match must end at a component boundary: with "C:\Docs" as the folder, "C:\Docs\a" gives
    // 7 but "C:\Docs2" gives 0.
    if (path[length] != '\0' && path[length] != '\\')
        return 0;
    return length;
}

}  // namespace

BOOL TSU_IsPathSeparator(char c)
{
    return c == '\\' || c == '/';
}

BOOL TSU_IsUNCPath(const char* path)
{
    return path != NULL && path[0] == '\\' && path[1] == '\\';
}

BOOL TSU_IsDirectory(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    // The failure value has every bit set, so the directory bit alone would take a missing path
    // for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL TSU_GetPathRoot(const char* path, char* out, int size)
{
    char full[MAX_PATH];
    // A relative path is resolved against the current directory, so its root is that of the
    // current drive or share.
    DWORD length = GetFullPathNameA(path, sizeof full, full, NULL);
    if (length == 0 || length >= sizeof full)
        return FALSE;
    if (TSU_IsUNCPath(full)) {
        size_t share = ShareLength(full);
        // The 2 is for the closing backslash and the terminator: "\\srv\pub" has 9 characters and
        // needs a size of 11.
        if (share == 0 || (int)share + 2 > size)
            return FALSE;
        memcpy(out, full, share);
        out[share] = '\\';
        out[share + 1] = '\0';
        return TRUE;
    }
    if (size <= 3)
        return FALSE;
    TSU_StrPrintf(out, size, "%c:\\", full[0]);
    return TRUE;
}

BOOL TSU_IsNetworkDrive(const char* path)
{
    char root[MAX_PATH];
    // GetDriveTypeA expects a root with its trailing backslash, which TSU_GetPathRoot supplies for
    // drives and shares alike.
    return TSU_GetPathRoot(path, root, sizeof root) && GetDriveTypeA(root) == DRIVE_REMOTE;
}

BOOL TSU_GetExistingFolder(const char* path, char* out, int size)
{
    if (out == NULL || size < 1)
        return FALSE;
    char folder[2 * MAX_PATH];
    if (TSU_IsDirectory(path)) {
        TSU_StrCopy(folder, path, sizeof folder);
    } else {
        char drive[_MAX_DRIVE], dir[_MAX_DIR];
        // A path that is not an existing folder loses its last component: "C:\a\b.txt" becomes
        // "C:\a\".
        _splitpath(path, drive, dir, NULL, NULL);
        TSU_StrPrintf(folder, sizeof folder, "%s%s", drive, dir);
    }
    // A cut folder could name another one that exists.
    out[0] = '\0';
    if ((int)strlen(folder) >= size)
        return FALSE;
    TSU_StrCopy(out, folder, size);
    // When this folder does not exist, the result is FALSE but out still holds its name.
    return TSU_IsDirectory(out);
}

BOOL TSU_IsOtherVolume(const char* pathA, const char* pathB)
{
    if (!TSU_IsUNCPath(pathA)) {
        // _splitpath gives an empty drive for a UNC path, so a pathA with a drive letter differs
        // from any UNC pathB.
        char driveA[_MAX_DRIVE], driveB[_MAX_DRIVE];
        _splitpath(pathA, driveA, NULL, NULL, NULL);
        _splitpath(pathB, driveB, NULL, NULL, NULL);
        // "c:\a" and "C:\b" are one volume.
        return toupper((unsigned char)driveA[0]) != toupper((unsigned char)driveB[0]);
    }
    if (!TSU_IsUNCPath(pathB))
        return TRUE;
    size_t shareA = ShareLength(pathA), shareB = ShareLength(pathB);
    if (shareA == 0 || shareB == 0)
        return TRUE;
    // Lengths are compared first, since "\\srv\pub" is also the beginning of "\\srv\public".
    return shareA != shareB || _strnicmp(pathA, pathB, shareA) != 0;
}

// Rebuilds the path one component at a time, replacing each with the name the file system reports
// for it. Returns the length of the result, or 0 when a component does not exist, the path is UNC
// or something does not fit.
DWORD TSU_GetTrueCasePath(const char* path, DWORD size, char* out, char** filePart)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path, sizeof full, full, NULL);
    if (length == 0 || length >= sizeof full || TSU_IsUNCPath(full))
        return 0;

    char built[MAX_PATH] = "";
    const char* next = full;
    if (isalpha((unsigned char)full[0]) && full[1] == ':' && full[2] == '\\') {
        memcpy(built, full, 3);   // the drive is not looked up
        built[3] = '\0';
        next = full + 3;
    }
    // A trailing backslash leaves nothing to look up, so the loop ends there and the backslash
    // stays in the result.
    while (*next != '\0') {
        const char* end = strchr(next, '\\');
        size_t componentLength = end ? (size_t)(end - next) : strlen(next);
        size_t builtLength = strlen(built);
        if (builtLength + componentLength + 1 >= sizeof built)
            return 0;
        memcpy(built + builtLength, next, componentLength);
        built[builtLength + componentLength] = '\0';

        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(built, &found);
        if (search == INVALID_HANDLE_VALUE)
            return 0;
        FindClose(search);
        // Cuts built back to the parent, so the reported name replaces the typed one. That name
        // can be longer, as when a short 8.3 name was given, hence the second length check.
        built[builtLength] = '\0';
        if (builtLength + strlen(found.cFileName) + 1 >= sizeof built)
            return 0;
        strcat(built, found.cFileName);
        if (end == NULL)
            break;
        strcat(built, "\\");
        next = end + 1;
    }
    // size is tested for 0 before size - 1, which would wrap around.
    if (out == NULL || size == 0 || strlen(built) > size - 1)
        return 0;
    // GetFullPathNameA gives the size it needs, not a length, when the path does not fit.
    DWORD result = GetFullPathNameA(built, size, out, filePart);
    return result < size ? result : 0;
}

// folder must end in a backslash; without one its last component could not be told from a file
// name.
BOOL TSU_MakeRelativePath(const char* folder, const char* file, char* out, int size)
{
    char fullFolder[MAX_PATH], fullFile[MAX_PATH];
    DWORD folderLength = GetFullPathNameA(folder, sizeof fullFolder, fullFolder, NULL);
    DWORD fileLength = GetFullPathNameA(file, sizeof fullFile, fullFile, NULL);
    if (folderLength == 0 || folderLength >= sizeof fullFolder || fileLength == 0 ||
        fileLength >= sizeof fullFile || fullFolder[folderLength - 1] != '\\')
        return FALSE;

    // Index of the last backslash up to which both paths agree. For "C:\a\b\" and "C:\a\c\f.txt"
    // it is 4, one folder level follows it, and the result is "..\c\f.txt".
    int common = -1;
    for (DWORD p = 0; p < folderLength && p < fileLength; ++p) {
        if (fullFolder[p] != '\\')
            continue;
        // Comparing only at backslashes makes whole components match, never parts of a name.
        if (fullFile[p] != '\\' || _strnicmp(fullFolder, fullFile, p) != 0)
            break;
        common = (int)p;
    }
    // Different drives leave -1, and UNC paths on different servers share only their two leading
    // backslashes, which gives 1. No relative path joins such a pair.
    if (common <= 1)
        return FALSE;

    std::string relative;
    for (DWORD p = common + 1; p < folderLength; ++p) {
        if (fullFolder[p] == '\\')
            relative += "..\\";
    }
    // The file lies in or below the folder: "C:\a\" and "C:\a\x.txt" give ".\x.txt".
    if (relative.empty())
        relative = ".\\";
    relative += fullFile + common + 1;
    // A cut relative path would name another file.
    if (out == NULL || size < 1)
        return FALSE;
    out[0] = '\0';
    if ((int)relative.size() >= size)
        return FALSE;
    TSU_StrCopy(out, relative.c_str(), size);
    return TRUE;
}

BOOL TSU_GetDocumentsRelativePath(const char* path, char* out, int size)
{
    char documents[MAX_PATH];
    size_t length = DocumentsPrefix(path, documents);
    if (length == 0)
        return FALSE;
    const char* name = strrchr(documents, '\\');
    // The result keeps the documents folder's own name: with "C:\Docs", from is 3 and
    // "C:\Docs\a.txt" gives "Docs\a.txt". The offset suits path too, because both begin with the
    // same text apart from letter case.
    size_t from = name ? (size_t)(name + 1 - documents) : 0;
    if (out == NULL || size < 1)
        return FALSE;
    out[0] = '\0';
    if (strlen(path + from) >= (size_t)size)
        return FALSE;   // cut, it would name another path
    TSU_StrCopy(out, path + from, size);
    return TRUE;
}

BOOL TSU_SplitPathHead(const char* path, char* head, int headSize, char* rest, int restSize)
{
    head[0] = '\0';
    rest[0] = '\0';
    char documents[MAX_PATH];
    size_t length = DocumentsPrefix(path, documents);
    if (length != 0) {
        const char* name = strrchr(documents, '\\');
        TSU_StrCopy(head, name ? name + 1 : documents, headSize);
        // Skips the backslash after the folder; the folder itself has an empty rest.
        TSU_StrCopy(rest, path[length] ? path + length + 1 : "", restSize);
        return TRUE;
    }

    const char* split = NULL;
    if (TSU_IsUNCPath(path))
        split = strchr(path + 2, '\\');
    else if (strlen(path) > 2 && path[2] == '\\')
        split = path + 2;
    if (split == NULL) {
        TSU_StrCopy(head, path, headSize);
        return TRUE;
    }
    // The head takes in one more component: "C:\a\b\c" splits into "C:\a" and "b\c", and
    // "\\srv\pub\a" into "\\srv\pub" and "a". With no further backslash, "C:\a.txt" splits into
    // "C:" and "a.txt".
    const char* next = strchr(split + 1, '\\');
    if (next != NULL)
        split = next;
    int headLength = (int)(split - path);
    // The size passed is what ends the copy at the split point; the 1 is for the terminator.
    TSU_StrCopy(head, path, headLength + 1 < headSize ? headLength + 1 : headSize);
    TSU_StrCopy(rest, split + 1, restSize);
    return TRUE;
}
