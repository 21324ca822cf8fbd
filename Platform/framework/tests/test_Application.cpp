/*
 * Runs the probe program as a process of its own, once per mode, and checks its exit code and the
 * lines it recorded. A separate process lets the tests see what happens up to the static
 * destructors. The mode and the output path reach it through environment variables, which are set
 * before the start and cleared once it has ended.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include "TestProcess.h"

namespace {

struct ProbeRun {
    DWORD exitCode;
    std::vector<std::string> lines;
};

// Runs the probe program in the given mode with the given arguments.
ProbeRun RunProbe(const char* mode, const std::string& arguments)
{
    char folder[MAX_PATH], out[MAX_PATH], exe[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    // With 0 as its number this call also creates the file, so there is one to read even if the
    // probe records nothing.
    GetTempFileNameA(folder, "fwp", 0, out);
    GetModuleFileNameA(NULL, exe, sizeof exe);
    std::string probe(exe);
    // Keeps the folder with its backslash: C:\t\tests.exe gives C:\t\framework_app_probe.exe.
    probe = probe.substr(0, probe.find_last_of('\\') + 1) + "framework_app_probe.exe";

    SetEnvironmentVariableA("FW_PROBE_MODE", mode);
    SetEnvironmentVariableA("FW_PROBE_OUT", out);
    std::string command = "\"" + probe + "\" " + arguments;
    STARTUPINFOA si = { sizeof si };
    PROCESS_INFORMATION pi = {};
    // The exit code stays 0xDEAD when the process cannot be started.
    ProbeRun run = { 0xDEAD, {} };
    if (CreateTestProcess(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, 60000);
        GetExitCodeProcess(pi.hProcess, &run.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    SetEnvironmentVariableA("FW_PROBE_MODE", NULL);
    SetEnvironmentVariableA("FW_PROBE_OUT", NULL);
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    // Closed first, as Windows does not delete a file that this stream still holds open.
    in.close();
    DeleteFileA(out);
    return run;
}

TEST(Application, WholeRunsEndAsTheStartUpSays)
{
    struct {
        const char* mode;
        const char* arguments;
        std::vector<std::string> lines;
    } cases[] = {
        // A dialog run from the start-up, which returns FALSE: no message loop, a clean exit.
        {"dialog", "", {"dialog 1", "static destructor"}},
        {"mainwindow", "", {"no quit", "static destructor"}},
        {"parse", "/tElectrode -D \"a b\"",
         {"tElectrode|flag|-", "D|flag|-", "a b|-|last", "static destructor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ProbeRun run = RunProbe(c.mode, c.arguments);
        EXPECT_EQ(0u, run.exitCode);
        // Compares the order as well, so "static destructor" has to be the last line.
        EXPECT_EQ(c.lines, run.lines);
    }
}

TEST(Application, AThrowingStartUpEndsWithAFailureCode)
{
    ProbeRun run = RunProbe("throw", "");
    EXPECT_NE(0u, run.exitCode);
    EXPECT_NE(5u, run.exitCode);   // not the crash of an unhandled exception
}

}  // namespace
