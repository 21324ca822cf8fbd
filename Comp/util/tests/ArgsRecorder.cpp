// A program that records how it was started: its arguments, one a line, in "recorded.txt"
// beside itself, and its working folder in "working-folder.txt". The tests start it as a
// quick-select program and as a shell handler (links, the manual).
#include <windows.h>

#include <string.h>

#include <string>

int main(int argc, char** argv)
{
    char self[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, self, sizeof self);
    std::string folder(self, length);
    folder.erase(folder.find_last_of('\\') + 1);
    char working[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof working, working);
    HANDLE cwd = CreateFileA((folder + "working-folder.txt").c_str(), GENERIC_WRITE, 0, NULL,
                             CREATE_ALWAYS, 0, NULL);
    if (cwd != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(cwd, working, (DWORD)strlen(working), &written, NULL);
        CloseHandle(cwd);
    }
    std::string text;
    for (int i = 0; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    // Written whole under another name first, so that a reader never sees half of it.
    const std::string partial = folder + "recording.tmp";
    HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, text.data(), (DWORD)text.size(), &written, NULL);
    CloseHandle(file);
    return MoveFileExA(partial.c_str(), (folder + "recorded.txt").c_str(), MOVEFILE_REPLACE_EXISTING)
               ? 0
               : 1;
}
