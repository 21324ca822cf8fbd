// Drops a file on a window of the process it is loaded into, as the shell does: a drop list in
// this process's global memory, posted with WM_DROPFILES (a list made in another process is no
// drop list here). The request lies beside the library in drop-request.txt: the window handle in
// hexadecimal on the first line, the file's path on the second. The library then declines to stay
// loaded, so that the next load drops again.
#include <windows.h>
#include <shlobj.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

void DropRequested(HMODULE self)
{
    char request[MAX_PATH];
    GetModuleFileNameA(self, request, sizeof request);
    char* slash = strrchr(request, '\\');
    lstrcpyA(slash ? slash + 1 : request, "drop-request.txt");
    FILE* file = fopen(request, "r");
    if (file == NULL)
        return;
    char line[2 * MAX_PATH] = "", path[2 * MAX_PATH] = "";
    bool read = fgets(line, sizeof line, file) && fgets(path, sizeof path, file);
    fclose(file);
    if (!read)
        return;
    path[strcspn(path, "\r\n")] = '\0';
    HWND window = (HWND)(ULONG_PTR)_strtoui64(line, NULL, 16);

    const size_t size = sizeof(DROPFILES) + strlen(path) + 2;
    HGLOBAL list = GlobalAlloc(GHND, size);
    DROPFILES* header = list ? (DROPFILES*)GlobalLock(list) : NULL;
    if (header == NULL)
        return;
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    lstrcpyA((char*)(header + 1), path);
    GlobalUnlock(list);
    if (!PostMessageA(window, WM_DROPFILES, (WPARAM)list, 0))
        GlobalFree(list);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    DropRequested(instance);
    return FALSE;
}
