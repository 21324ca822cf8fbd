// A library that the drop tests load into the running control program (CreateRemoteThread with
// LoadLibraryA): it drops files on the program's main window as the shell does, with a drop list
// built in the program's own memory. The names come from "drop-request.txt" beside the library,
// one a line; "drop-posted.txt" is written beside it once the drop is posted.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

HMODULE g_module;

std::string OwnFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(g_module, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::vector<std::string> RequestedNames()
{
    std::vector<std::string> names;
    HANDLE file = CreateFileA((OwnFolder() + "drop-request.txt").c_str(), GENERIC_READ,
                              FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return names;
    char text[4096];
    DWORD read = 0;
    ReadFile(file, text, sizeof text - 1, &read, NULL);
    CloseHandle(file);
    std::string all(text, read), line;
    for (char c : all) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            if (!line.empty())
                names.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        names.push_back(line);
    return names;
}

BOOL CALLBACK FindMainWindow(HWND window, LPARAM found)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The main window holds the mode buttons (1181: channel 1's I=0).
    if (processId == GetCurrentProcessId() && GetDlgItem(window, 1181) != NULL) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI Drop(void*)
{
    HWND main = NULL;
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&main));
    const std::vector<std::string> names = RequestedNames();
    SIZE_T size = sizeof(DROPFILES) + 1;
    for (const std::string& name : names)
        size += name.size() + 1;
    HGLOBAL drop = GlobalAlloc(GHND, size);
    if (main == NULL || drop == NULL)
        return 1;
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(drop));
    DROPFILES* header = reinterpret_cast<DROPFILES*>(bytes);
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* next = reinterpret_cast<char*>(bytes + sizeof(DROPFILES));
    for (const std::string& name : names) {
        lstrcpyA(next, name.c_str());
        next += name.size() + 1;
    }
    GlobalUnlock(drop);
    // The window takes the list and frees it (DragFinish).
    if (!PostMessageA(main, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        GlobalFree(drop);
        return 1;
    }
    HANDLE posted = CreateFileA((OwnFolder() + "drop-posted.txt").c_str(), GENERIC_WRITE, 0, NULL,
                                CREATE_ALWAYS, 0, NULL);
    if (posted != INVALID_HANDLE_VALUE)
        CloseHandle(posted);
    return 0;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        // Nothing that waits may run under the loader lock: the drop is posted from a thread.
        HANDLE thread = CreateThread(NULL, 0, Drop, NULL, 0, NULL);
        if (thread != NULL)
            CloseHandle(thread);
    }
    return TRUE;
}
