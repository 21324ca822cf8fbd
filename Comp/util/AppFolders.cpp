// The program folder, its data subfolders, the per-application folders below the maker's folder,
// and the search for a writable temporary folder.
#include "FileUtil.h"

#include "StrUtil.h"
#include "SystemInfo.h"

#include <shlobj.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char kMakerFolder[] = "Orrin Labs";
const char kWriteTestName[] = "_ORL_WriteTest_.tmp";
// The 12 characters and their terminating zero.
const char kWriteTestData[] = "ORLWriteTest";
static_assert(sizeof kWriteTestData == 13, "the write test writes 13 bytes");

// Filled once, completely, before any caller reads it.
char g_programFolder[MAX_PATH];
INIT_ONCE g_programFolderOnce = INIT_ONCE_STATIC_INIT;

// Leaves the folder above the executable's own, with its trailing backslash, or an empty string
// when the module path cannot be read or split.
void ComputeProgramFolder(char* folder, int size)
{
    folder[0] = '\0';
    char exe[MAX_PATH], drive[_MAX_DRIVE], dir[_MAX_DIR], root[MAX_PATH];
    // A length equal to the buffer size means that the path was cut, and a cut path would lead to
    // the wrong folder.
    DWORD length = GetModuleFileNameA(NULL, exe, sizeof exe);
    if (length == 0 || length >= sizeof exe)
        return;
    _splitpath(exe, drive, dir, NULL, NULL);
    if (dir[0] == '\0' || !TSU_GetPathRoot(exe, root, sizeof root))
        return;
    TSU_StrPrintf(folder, size, "%s%s", drive, dir);
    if (_stricmp(folder, root) == 0)
        return;   // the executable lies in a drive root
    // Up one level: ...\Suite\Bin\ gives ...\Suite\.
    size_t end = strlen(folder) - 1;
    while (end > 0 && folder[end - 1] != '\\')
        --end;
    folder[end] = '\0';
}

BOOL CALLBACK FillProgramFolder(INIT_ONCE*, void*, void**)
{
    ComputeProgramFolder(g_programFolder, sizeof g_programFolder);
    // TRUE even when the folder stayed empty: FALSE would make the next caller run the computation
    // again, while other threads may already be reading the buffer.
    return TRUE;
}

// Algorithm shared by the common and the documents application folders.
BOOL GetAppFolder(int csidl, BOOL available, char* out, int size, const char* application)
{
    // Cleared first, so that each FALSE below leaves the caller an empty string.
    if (out != NULL && size > 0)
        out[0] = '\0';
    char folder[2 * MAX_PATH] = "";
    char base[MAX_PATH] = "";
    // Without a folder from the shell, the root of the executable's drive becomes the base, and
    // the maker's folder is then placed directly below it.
    if (!available || FAILED(TSU_SHGetFolderPath(NULL, csidl, NULL, 0, base)) || !base[0]) {
        char exe[MAX_PATH];
        if (GetModuleFileNameA(NULL, exe, sizeof exe) == 0 ||
            !TSU_GetPathRoot(exe, base, sizeof base))
            return FALSE;
    }
    TSU_StrCopy(folder, base, sizeof folder);
    TSU_AppendPathComponent(folder, sizeof folder, kMakerFolder);
    if (application != NULL && application[0] != '\0')
        TSU_AppendPathComponent(folder, sizeof folder, application);
    // A folder that does not fit is no folder: a cut text would name another one.
    if (out == NULL || (int)strlen(folder) >= size)
        return FALSE;
    // Only a missing folder is created. A file that already has the name makes the call fail.
    if (GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES) {
        if (!TSU_CreateFolderTree(folder))
            return FALSE;
    } else if (!TSU_IsDirectory(folder)) {
        return FALSE;
    }
    TSU_StrCopy(out, folder, size);
    return TRUE;
}

// folder + the write-test name.
void WriteTestPath(const char* folder, char* out, int size)
{
    TSU_StrCopy(out, folder, size);
    size_t length = strlen(out);
    if (length > 0 && !TSU_IsPathSeparator(out[length - 1]))
        TSU_StrCat(out, "\\", size);
    TSU_StrCat(out, kWriteTestName, size);
}

}  // namespace

const char* TSU_GetProgramFolder()
{
    // The first caller computes the folder while any others wait; later calls return the same
    // buffer, which callers must not change or free.
    InitOnceExecuteOnce(&g_programFolderOnce, FillProgramFolder, NULL, NULL);
    return g_programFolder;
}

BOOL TSU_GetProgramSubfolder(const char* name, char* buffer, int size)
{
    if (buffer == NULL || size < 1)
        return FALSE;
    // A cut text names another folder: nothing is created for it.
    char folder[2 * MAX_PATH];
    TSU_StrPrintf(folder, sizeof folder, "%s%s", TSU_GetProgramFolder(), name ? name : "");
    int length = (int)strlen(folder);
    buffer[0] = '\0';
    if (length >= size || length >= MAX_PATH)
        return FALSE;
    // The closing backslash is added only where the buffer has room for it. C:\Suite\Data has 13
    // characters: a size of 15 gets the backslash, a size of 14 gets the path without it.
    if (length < size - 1 && (length == 0 || !TSU_IsPathSeparator(folder[length - 1])))
        TSU_StrCat(folder, "\\", sizeof folder);
    TSU_StrCopy(buffer, folder, size);
    TSU_CreateFolderTree(buffer);
    // The result of the creation is ignored because this test decides, so a folder that already
    // existed counts as success. On FALSE here the buffer still holds the path that was tried.
    return TSU_IsDirectory(buffer);
}

BOOL TSU_GetDataFolder(char* buffer, int size)
{
    return TSU_GetProgramSubfolder("Data", buffer, size);
}

BOOL TSU_GetSearchParamsFolder(char* buffer, int size)
{
    return TSU_GetProgramSubfolder("Search Params", buffer, size);
}

BOOL TSU_GetParamsFolder(char* buffer, int size)
{
    return TSU_GetProgramSubfolder("Params", buffer, size);
}

BOOL TSU_GetScriptsFolder(char* buffer, int size)
{
    return TSU_GetProgramSubfolder("Scripts", buffer, size);
}

BOOL TSU_GetCommonAppDataFolder(char* out, int size, const char* application)
{
    return GetAppFolder(CSIDL_COMMON_APPDATA, TSU_IsWin2000OrLater(), out, size, application);
}

BOOL TSU_GetDocumentsAppFolder(char* out, int size, const char* application)
{
    return GetAppFolder(CSIDL_PERSONAL, TRUE, out, size, application);
}

// Joins with exactly one backslash and ends the path with one: C:\A and \B give C:\A\B\. The size
// is that of the whole path buffer, and component must not be NULL.
void TSU_AppendPathComponent(char* path, int size, const char* component)
{
    size_t length = strlen(path);
    if (length > 0 && !TSU_IsPathSeparator(path[length - 1]))
        TSU_StrCat(path, "\\", size);
    while (TSU_IsPathSeparator(*component))
        ++component;
    TSU_StrCat(path, component, size);
    length = strlen(path);
    if (length == 0 || !TSU_IsPathSeparator(path[length - 1]))
        TSU_StrCat(path, "\\", size);
}

// Tries a real write instead of reading attributes or access rights. Success needs all 13 bytes
// written; with deleteOnClose the file is gone once the handle is closed.
BOOL TSU_WriteTestFile(const char* name, DWORD disposition, BOOL deleteOnClose)
{
    DWORD flags = FILE_ATTRIBUTE_NORMAL | (deleteOnClose ? FILE_FLAG_DELETE_ON_CLOSE : 0);
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
                              disposition, flags, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(file, kWriteTestData, 13, &written, NULL) && written == 13;
    CloseHandle(file);
    return ok;
}

BOOL TSU_IsFolderWritable(const char* folder)
{
    if (!TSU_IsDirectory(folder))
        return FALSE;
    char name[MAX_PATH];
    WriteTestPath(folder, name, sizeof name);
    // The first try creates the test file and removes it again. The second needs a file of that
    // name to be there already, for instance one that may be written but not deleted;
    // TRUNCATE_EXISTING never creates one, so a failed test leaves nothing new behind.
    return TSU_WriteTestFile(name, CREATE_ALWAYS, TRUE) ||
           TSU_WriteTestFile(name, TRUNCATE_EXISTING, FALSE);
}

BOOL TSU_EnsureWritableTempFolder()
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    if (length > 0 && length < sizeof temp) {
        // A temporary folder that is merely missing is created before it is judged.
        // TSU_GetWritableTempPath does not do this.
        if (!TSU_IsDirectory(temp))
            TSU_CreateFolderTree(temp);
        if (TSU_IsFolderWritable(temp))
            return TRUE;
    }
    // The same search as TSU_GetWritableTempPath: an unusable temporary folder is replaced.
    char root[8];
    if (!TSU_FindWritableFixedDrive(root, sizeof root))
        return FALSE;
    // GetTempPathA looks at TMP before TEMP, so both are set. The change holds for this process
    // and the children that inherit its environment.
    SetEnvironmentVariableA("TMP", root);
    SetEnvironmentVariableA("TEMP", root);
    return TRUE;
}

BOOL TSU_FindWritableFixedDrive(char* out, int size)
{
    char drives[256];
    DWORD length = GetLogicalDriveStringsA(sizeof drives, drives);
    if (length == 0 || length >= sizeof drives)
        return FALSE;
    for (const char* drive = drives; *drive; drive += strlen(drive) + 1) {
        if (GetDriveTypeA(drive) == DRIVE_FIXED && TSU_IsFolderWritable(drive) &&
            (int)strlen(drive) < size) {
            TSU_StrCopy(out, drive, size);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL TSU_GetWritableTempPath(int size, char* out)
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(sizeof temp, temp);
    // The length excludes the terminating zero, hence the strict comparison with size. A path too
    // long for the caller also leads to the drive search.
    if (length > 0 && length < sizeof temp && TSU_IsFolderWritable(temp) &&
        (int)length < size) {
        TSU_StrCopy(out, temp, size);
        return TRUE;
    }
    return TSU_FindWritableFixedDrive(out, size);
}

UINT TSU_GetTempFileName(const char* prefix, UINT unique, char* out)
{
    char folder[MAX_PATH];
    if (!TSU_GetWritableTempPath(sizeof folder, folder))
        return 0;
    // With unique 0 the system picks a number and creates the file; any other value only forms the
    // name, and the file may already exist. The out buffer must hold MAX_PATH characters.
    return GetTempFileNameA(folder, prefix, unique, out);
}
