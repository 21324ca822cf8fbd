// The two test modules built beside util_tests.exe, loaded once for the whole run.
#pragma once
#include <windows.h>

#include <string>

#include "textres_ids.h"

// With a string table and a version resource.
inline HMODULE TextResModule()
{
    static HMODULE module = LoadLibraryA("util_textres.dll");
    return module;
}

// Without any resources.
inline HMODULE NoResModule()
{
    static HMODULE module = LoadLibraryA("util_nores.dll");
    return module;
}

inline std::string ModulePath(HMODULE module)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, length);
}

// The long strings of the table: 0123456789 repeated, cut to length.
inline std::string Digits(size_t length)
{
    std::string text;
    while (text.size() < length)
        text += "0123456789";
    return text.substr(0, length);
}
