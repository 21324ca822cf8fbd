#pragma once
// A tag for the names that a test gives what outlives it or is shared across the run: named
// objects, temporary files, registry keys. Wine hands a process id out again within a session,
// so the id alone can name what an earlier program left behind, or what a child it left running
// still holds; with the process's start time it is this program's alone for the whole run.
#include <windows.h>

#include <stdio.h>

#include <string>

inline const std::string& RunUniqueTag()
{
    static const std::string tag = [] {
        FILETIME created = {}, unused = {};
        GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused);
        char text[48];
        snprintf(text, sizeof text, "%lu-%llx", GetCurrentProcessId(),
                 ((unsigned long long)created.dwHighDateTime << 32) | created.dwLowDateTime);
        return std::string(text);
    }();
    return tag;
}
