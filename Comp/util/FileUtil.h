#pragma once
// Files, folders and shortcuts: the program folder and per-application folders (below
// "Orrin Labs"), writable temporary folders, path roots and facts, disk space (shares too),
// folder trees, forced and silent deletion, moves across volumes, the folder browser, the
// letter case of a path as stored, relative and compacted paths, shortcuts, and a refresh of the
// desktop icons.
//
// Paths are ANSI texts of at most MAX_PATH characters; sizes are buffer sizes in characters,
// terminator included. Folders given back end with a backslash unless said otherwise. Failures
// give FALSE or 0 and leave an output empty where it was emptied first.
#include <windows.h>

// Program and application folders.
// The parent of the executable's folder (the executable's folder when that is a drive root),
// computed once; empty when it cannot be had.
const char* TSU_GetProgramFolder();
// Program folder + name + "\", created when missing; TRUE when the folder exists.
BOOL TSU_GetProgramSubfolder(const char* name, char* buffer, int size);
BOOL TSU_GetDataFolder(char* buffer, int size);
BOOL TSU_GetSearchParamsFolder(char* buffer, int size);
BOOL TSU_GetParamsFolder(char* buffer, int size);
BOOL TSU_GetScriptsFolder(char* buffer, int size);
// <common application data or documents>\Orrin Labs\<application>\, created when missing
// (the root of the program's drive stands in for a base folder that cannot be had). FALSE, with
// out empty, when the folder cannot be had or does not fit into out.
BOOL TSU_GetCommonAppDataFolder(char* out, int size, const char* application);
BOOL TSU_GetDocumentsAppFolder(char* out, int size, const char* application);
// Appends "\component\" to path (no doubled separators), bounded by size.
void TSU_AppendPathComponent(char* path, int size, const char* component);

// Temporary folder.
// Opens `name` with the disposition and writes 13 bytes; TRUE when all were written.
BOOL TSU_WriteTestFile(const char* name, DWORD disposition, BOOL deleteOnClose);
BOOL TSU_IsFolderWritable(const char* folder);
// The temporary folder, created when missing, when it is writable; else TMP and TEMP of the
// process are pointed at the root of a writable fixed drive. FALSE when there is none.
BOOL TSU_EnsureWritableTempFolder();
BOOL TSU_FindWritableFixedDrive(char* out, int size);
BOOL TSU_GetWritableTempPath(int size, char* out);
UINT TSU_GetTempFileName(const char* prefix, UINT unique, char* out);

// Paths and drives.
BOOL TSU_IsPathSeparator(char c);
BOOL TSU_IsUNCPath(const char* path);
BOOL TSU_IsDirectory(const char* path);
// "X:\" or "\\server\share\" of the full path.
BOOL TSU_GetPathRoot(const char* path, char* out, int size);
BOOL TSU_IsNetworkDrive(const char* path);
// The path when it is an existing directory, else its drive and folder part; TRUE when out is
// an existing directory.
BOOL TSU_GetExistingFolder(const char* path, char* out, int size);
// Whether two paths lie on different volumes (drive letters compared without regard to case;
// shares by their \\server\share prefix).
BOOL TSU_IsOtherVolume(const char* pathA, const char* pathB);
// The full path in the letter case stored on disk; its length, 0 on failure. UNC paths fail.
DWORD TSU_GetTrueCasePath(const char* path, DWORD size, char* out, char** filePart);
// The file relative to the folder ("..\x.txt", ".\x.txt"); FALSE on other drives.
BOOL TSU_MakeRelativePath(const char* folder, const char* file, char* out, int size);
// The part of a path inside the user's documents folder, from that folder's own name on.
BOOL TSU_GetDocumentsRelativePath(const char* path, char* out, int size);
// Head and rest of a path for compaction: "C:\dir" and "file..." (see TSU_CompactPath).
BOOL TSU_SplitPathHead(const char* path, char* head, int headSize, char* rest, int restSize);

// Disk space. Results in KB are capped at 2^31 - 1.
BOOL TSU_GetDiskFreeSpaceEx(const char* path, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* total,
                            ULARGE_INTEGER* totalFree);
// For a share that cannot be asked directly, it is connected to a free drive letter for the
// call.
BOOL TSU_GetDiskFreeSpace(const char* path, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                          DWORD* freeClusters, DWORD* totalClusters);
DWORD TSU_GetFreeDiskSpaceKB(const char* path);
DWORD TSU_GetTotalDiskSpaceKB(const char* path);
// SHGetFolderPathA of SHFolder.dll, bound at call time; E_FAIL when it cannot be had.
HRESULT TSU_SHGetFolderPath(HWND window, int folder, HANDLE token, DWORD flags, char* out);

// Creating, deleting, moving.
BOOL TSU_CreateFolderTree(const char* path);
// With force a read-only file is made writable first; when the delete fails the file keeps
// its attributes.
BOOL TSU_DeleteFile(const char* path, BOOL force);
// Deletes a file, or a folder with its contents, without any user interface. Only full paths
// without wildcards are taken.
BOOL TSU_DeletePathSilently(const char* path);
// MoveFileExA where the system has it; elsewhere a move, or a copy and delete that never loses
// an existing target.
BOOL TSU_MoveFileEx(const char* existing, const char* target, DWORD flags);

// Dialog and shell.
// The folder browser; with a start folder it opens there. Bit 26 of flags asks for the new
// dialog style; negative flags root the dialog at the desktop instead of My Computer.
BOOL TSU_BrowseForFolder(HWND owner, const char* title, const char* start, int flags, char* out,
                         int size);
BOOL TSU_BrowseForFolderFrom(HWND owner, const char* title, const char* start, char* out,
                             int size);
BOOL TSU_BrowseForFolderSimple(HWND owner, const char* title, char* out, int size);
BOOL TSU_IsShortcutPath(const char* path);
// The target of a ".lnk" (any other path as it is) into out; its length + 1, 0 on failure.
int TSU_ResolveShortcut(const char* path, char* out, int size);
BOOL TSU_RefreshDesktopIcons();
LRESULT TSU_BroadcastIniChange();

// Path compaction with "\...".
int TSU_CompactPath(const char* path, char* out, int size);
int TSU_CompactPathToWidth(HDC dc, const char* path, char* out, int size, int width);
BOOL TSU_SetWindowTextCompactPath(HWND window, const char* path);
BOOL TSU_TextFitsWidth(HDC dc, const char* text, int width);
