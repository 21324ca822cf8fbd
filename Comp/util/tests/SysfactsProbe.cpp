/*
 * Copies the probe program to the wanted name, stores registry settings under that name, runs the
 * copy and parses the "name=value" lines it leaves in a temporary file. RunProbe drives these
 * steps; ApplySettings must finish before the child starts, and the key is deleted only after the
 * child has ended. Calls with the same exeName share one registry key and one executable if the
 * folder is also the same, so they must not overlap.
 */
#include "SysfactsProbe.h"

#include <stdio.h>
#include <string.h>
#include "TestProcess.h"

namespace {

std::string ModuleFolder()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string s(path, n);
    // Drops the last backslash too: "C:\t\a.exe" gives "C:\t", so callers add their own separator.
    return s.substr(0, s.find_last_of('\\'));
}

std::string AppDefaultsKey(const char* exeName)
{
    return std::string("Software\\Wine\\AppDefaults\\") + exeName;
}

std::string ApplySettings(const char* exeName, const std::vector<ProbeSetting>& settings)
{
    std::string base = AppDefaultsKey(exeName);
    // Clears settings left by an earlier run, so only the given ones apply; with an empty list the
    // key stays absent.
    RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
    for (const ProbeSetting& s : settings) {
        std::string path = *s.subkey ? base + "\\" + s.subkey : base;
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL)
            != ERROR_SUCCESS)
            return "cannot create " + path;
        // The size of a REG_SZ value includes the terminator: "abc" is stored as 4 bytes.
        LONG rc = RegSetValueExA(key, s.name, 0, REG_SZ, (const BYTE*)s.value,
                                 (DWORD)strlen(s.value) + 1);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            return "cannot set " + path + "\\" + s.name;
    }
    return "";
}

}  // namespace

std::string RunProbe(const char* folder, const char* exeName,
                     const std::vector<ProbeSetting>& settings, const char* mode, ProbeFacts* facts)
{
    facts->clear();
    std::string dir = ModuleFolder();
    std::string source = dir + "\\sysfacts_probe.exe";
    // The source path is already built, so the probe is always taken from the test program's
    // folder even when the copy goes below it.
    if (*folder) {
        dir += "\\";
        dir += folder;
        CreateDirectoryA(dir.c_str(), NULL);
    }
    std::string exe = dir + "\\" + exeName;
    if (!CopyFileA(source.c_str(), exe.c_str(), FALSE))
        return "cannot copy the probe to " + exe;
    std::string error = ApplySettings(exeName, settings);
    if (!error.empty())
        return error;

    char tempDir[MAX_PATH], output[MAX_PATH];
    GetTempPathA(MAX_PATH, tempDir);
    // A zero number makes Windows pick an unused name and create the file, which reserves it.
    GetTempFileNameA(tempDir, "sfp", 0, output);
    std::string command = "\"" + exe + "\" " + mode + " \"" + output + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateTestProcess(exe.c_str(), line.data(), NULL, NULL, FALSE, 0, NULL, dir.c_str(), &startup,
                        &process))
        return "cannot start " + exe;
    // Stays 1 when the wait times out, so a killed child is reported as a failure.
    DWORD exitCode = 1;
    // Only a guard against a hung child, not a measure.
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    else
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    RegDeleteTreeA(HKEY_CURRENT_USER, AppDefaultsKey(exeName).c_str());

    if (FILE* in = fopen(output, "r")) {
        char text[512];
        while (fgets(text, sizeof text, in)) {
            text[strcspn(text, "\r\n")] = '\0';
            // Splits at the first '=': "a=b=c" stores "b=c" under "a". Lines without one are
            // skipped, and a repeated name keeps its last value.
            if (char* eq = strchr(text, '=')) {
                *eq = '\0';
                (*facts)[text] = eq + 1;
            }
        }
        fclose(in);
    }
    DeleteFileA(output);
    // Checked after parsing, so the caller has the facts written so far even when an error is
    // returned.
    if (exitCode != 0)
        return std::string(exeName) + " exited with " + std::to_string(exitCode);
    return "";
}
