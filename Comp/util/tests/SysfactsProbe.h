#pragma once
// Runs a copy of sysfacts_probe.exe under its own name, with Wine's per-program settings for that
// name, and returns the facts it reported.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

struct ProbeSetting {
    const char* subkey;   // "" for the program's own key, or e.g. "DllOverrides"
    const char* name;
    const char* value;
};

typedef std::map<std::string, std::string> ProbeFacts;

// folder: below the test program's folder ("" for the folder itself); exeName: the copy's name.
// Returns an empty string on success, else what went wrong.
std::string RunProbe(const char* folder, const char* exeName,
                     const std::vector<ProbeSetting>& settings, const char* mode, ProbeFacts* facts);
