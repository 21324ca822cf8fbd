// A program with the crash report installed, for the tests that make it fault.
//   crash_host.exe <mode> <ready event name> <trace log file>
// wait:    waits to be made to fault from outside (a remote thread, a loaded DLL).
// throw:   throws a C++ exception that nothing catches.
// twice:   raises two exceptions that a filter installed before the report continues; the exit
//          code is the number of times that filter was asked.
// blocked: as twice with one exception, while folders stand where the report files would go.
#include <windows.h>

#include <stdexcept>
#include <string.h>

#include "app/CrashReport.h"
#include "Trace.h"

namespace {

LONG volatile g_previousCalls;

LONG WINAPI ContinuingFilter(EXCEPTION_POINTERS*)
{
    InterlockedIncrement(&g_previousCalls);
    return EXCEPTION_CONTINUE_EXECUTION;
}

// Folders named as the report of each of the coming seconds would be.
void BlockReportNames()
{
    char program[MAX_PATH];
    GetModuleFileNameA(NULL, program, sizeof program);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks;
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    for (int second = -1; second < 60; ++second) {
        ULARGE_INTEGER at;
        at.QuadPart = ticks.QuadPart + (LONGLONG)second * 10000000;
        FILETIME utc = {at.LowPart, at.HighPart}, local;
        SYSTEMTIME time;
        FileTimeToLocalFileTime(&utc, &local);
        FileTimeToSystemTime(&local, &time);
        char path[MAX_PATH + 8];
        CrashReportBaseName(program, time, path, MAX_PATH);
        strcat(path, ".log");
        CreateDirectoryA(path, NULL);
    }
}

void ThrowUncaught()
{
    throw std::runtime_error("nobody catches this");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const char* mode = argv[1];
    bool continued = strcmp(mode, "twice") == 0 || strcmp(mode, "blocked") == 0;
    if (continued)
        SetUnhandledExceptionFilter(ContinuingFilter);
    InstallCrashHandler();
    TSU_SetTraceLogFile(argv[3], TRUE);
    if (strcmp(mode, "blocked") == 0)
        BlockReportNames();

    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (ready != NULL) {
        SetEvent(ready);
        CloseHandle(ready);
    }

    if (strcmp(mode, "throw") == 0)
        ThrowUncaught();
    if (continued) {
        int exceptions = strcmp(mode, "twice") == 0 ? 2 : 1;
        for (int i = 0; i < exceptions; ++i)
            RaiseException(EXCEPTION_INT_DIVIDE_BY_ZERO, 0, 0, NULL);
        return (int)g_previousCalls;
    }
    // The test ends it long before; a host left behind goes by itself.
    Sleep(120000);
    return 3;
}
