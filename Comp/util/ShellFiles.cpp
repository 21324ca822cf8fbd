// The folder browser, shortcut resolution and the desktop-icon refresh.
#include "FileUtil.h"

#include "StrUtil.h"
#include "SystemInfo.h"

#include <objbase.h>
#include <shlobj.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Bit in the flags of TSU_BrowseForFolder that asks for the new dialog style.
const int kNewDialogStyleBit = 1 << 26;

// startGiven is the lParam that TSU_BrowseForFolder puts into BROWSEINFOA.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM startGiven)
{
    if (message == BFFM_INITIALIZED && startGiven) {
        // The start folder was made the current directory.
        char current[MAX_PATH];
        // Reading the directory back gives a full path even when the start folder was given as a
        // relative one.
        GetCurrentDirectoryA(sizeof current, current);
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, (LPARAM)current);
    } else if (message == BFFM_SELCHANGED) {
        // Starts empty so that an item without a file system path sends an empty text.
        char path[MAX_PATH] = "";
        SHGetPathFromIDListA((LPCITEMIDLIST)lParam, path);
        SendMessageA(dialog, BFFM_SETSTATUSTEXTA, 0, (LPARAM)path);
    }
    return 0;
}

// The shell allocated the list, so it must go back to the shell's allocator. NULL is accepted.
void FreeItemList(LPITEMIDLIST list)
{
    IMalloc* allocator = NULL;
    if (list != NULL && SUCCEEDED(SHGetMalloc(&allocator))) {
        allocator->Free(list);
        allocator->Release();
    }
}

// Accepts NULL and clears the pointer, so cleanup can run whichever step failed.
template <typename T>
void Release(T*& object)
{
    if (object != NULL)
        object->Release();
    object = NULL;
}

// The target of a shortcut into `target` (261 characters); COM is initialised by the caller.
BOOL ReadShortcut(const char* path, char* target)
{
    IShellLinkA* link = NULL;
    IPersistFile* file = NULL;
    BOOL ok = FALSE;
    wchar_t widePath[MAX_PATH];
    // Each step needs the one before it, and the first failure goes straight to the releases.
    // SLR_NO_UI keeps a missing target from opening a dialog. GetPath is compared with S_OK
    // because S_FALSE, which SUCCEEDED would accept, means that there is no path.
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   (void**)&link)) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&file)) &&
        MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH) > 0 &&
        SUCCEEDED(file->Load(widePath, STGM_READ)) &&
        SUCCEEDED(link->Resolve(NULL, SLR_NO_UI)))
        ok = link->GetPath(target, MAX_PATH + 1, NULL, 0) == S_OK;
    Release(file);
    Release(link);
    return ok;
}

}  // namespace

BOOL TSU_BrowseForFolder(HWND owner, const char* title, const char* start, int flags, char* out,
                         int size)
{
    char saved[MAX_PATH];
    // The current directory carries the start folder to BrowseCallback. It belongs to the whole
    // process, so each way out from here must restore it.
    GetCurrentDirectoryA(sizeof saved, saved);
    const bool startGiven = start != NULL && start[0] != '\0';
    if (startGiven)
        SetCurrentDirectoryA(start);

    LPITEMIDLIST root = NULL;
    // Zero or positive flags root the tree at the drives. Negative flags leave root NULL, which
    // makes the desktop the root.
    if (flags >= 0 && FAILED(SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &root))) {
        SetCurrentDirectoryA(saved);
        return FALSE;
    }
    WORD major = 0, minor = 0;
    UINT browseFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    // The new style needs shell32 version 5 or later; with an older one the request is ignored and
    // the plain dialog appears.
    if ((flags & kNewDialogStyleBit) && TSU_GetShell32Version(&major, &minor) && major > 4)
        browseFlags |= BIF_NEWDIALOGSTYLE;

    char displayName[MAX_PATH];
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.pszDisplayName = displayName;
    info.lpszTitle = title;
    info.ulFlags = browseFlags;
    info.lpfn = BrowseCallback;
    info.lParam = startGiven;
    // Returns once the dialog closes, with NULL after a cancel. The list it returns is ours to
    // free.
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);

    char path[MAX_PATH] = "";
    if (chosen != NULL)
        SHGetPathFromIDListA(chosen, path);
    FreeItemList(chosen);
    FreeItemList(root);
    // A chosen folder that does not fit into out is no result: cut, it names another folder.
    const BOOL found = chosen != NULL && path[0] != '\0' && (int)strlen(path) < size;
    if (found)
        TSU_StrCopy(out, path, size);
    SetCurrentDirectoryA(saved);
    return found;
}

BOOL TSU_BrowseForFolderFrom(HWND owner, const char* title, const char* start, char* out,
                             int size)
{
    // Flags of 0 mean the drives as root and the plain dialog style.
    return TSU_BrowseForFolder(owner, title, start, 0, out, size);
}

BOOL TSU_BrowseForFolderSimple(HWND owner, const char* title, char* out, int size)
{
    return TSU_BrowseForFolder(owner, title, NULL, 0, out, size);
}

BOOL TSU_IsShortcutPath(const char* path)
{
    char extension[_MAX_EXT];
    // The extension comes with its dot. Only the text of the path is examined, not the file.
    _splitpath(path, NULL, NULL, NULL, extension);
    return _stricmp(extension, ".lnk") == 0;
}

// Returns the length of the full path including its terminator, or 0 on failure, even when out
// received a cut copy. A NULL out therefore asks for the needed size. A path that is no shortcut
// is its own target.
int TSU_ResolveShortcut(const char* path, char* out, int size)
{
    if (!TSU_IsShortcutPath(path)) {
        // With out equal to path the text is already in place, and copying a buffer onto itself is
        // avoided.
        if (out != NULL && out != path)
            TSU_StrCopy(out, path, size);
        return (int)strlen(path) + 1;
    }
    // Also succeeds when the thread has COM running in the same mode; that call must be balanced
    // by CoUninitialize too.
    if (FAILED(CoInitialize(NULL)))
        return 0;
    char target[MAX_PATH + 1] = "";
    int result = 0;
    if (ReadShortcut(path, target)) {
        result = (int)strlen(target) + 1;
        if (out != NULL)
            TSU_StrCopy(out, target, size);
    }
    // ReadShortcut has released its interfaces by now, as they must be before COM shuts down.
    CoUninitialize();
    return result;
}

BOOL TSU_RefreshDesktopIcons()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop\\WindowMetrics", 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return FALSE;
    const char name[] = "Shell Icon Size";
    BYTE previous[258] = {};
    // One byte less than the buffer, so a text stored without its terminator still ends in a zero
    // for atoi.
    DWORD type = 0, size = 257;
    BOOL result = FALSE;
    if (RegQueryValueExA(key, name, NULL, &type, previous, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_DWORD)) {
        // The icon size lowered by one and then put back makes the shell redraw its icons.
        char text[16];
        DWORD number;
        const BYTE* lowered;
        DWORD loweredSize;
        if (type == REG_SZ) {
            // For example, "32" becomes "31".
            TSU_StrPrintf(text, sizeof text, "%d", atoi((const char*)previous) - 1);
            lowered = (const BYTE*)text;
            loweredSize = (DWORD)strlen(text) + 1;
        } else {
            memcpy(&number, previous, sizeof number);
            --number;
            lowered = (const BYTE*)&number;
            loweredSize = sizeof number;
        }
        if (RegSetValueExA(key, name, 0, type, lowered, loweredSize) == ERROR_SUCCESS) {
            TSU_BroadcastIniChange();
            // Writes back the original bytes with their type and size, so the setting ends exactly
            // as it was. The broadcast before it lets the shell notice the lowered size first.
            result = RegSetValueExA(key, name, 0, type, previous, size) == ERROR_SUCCESS;
            TSU_BroadcastIniChange();
        }
    }
    RegCloseKey(key);
    return result;
}

LRESULT TSU_BroadcastIniChange()
{
    DWORD_PTR answer = 0;
    // The 10000 ms limit applies to each window in turn, so the whole call can take longer. Hung
    // windows are not waited for.
    return SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 42, 0, SMTO_ABORTIFHUNG, 10000,
                               &answer);
}
