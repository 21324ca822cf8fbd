#pragma once
// CreateProcessA for the tests' helper programs. Under load Wine's process creation now and then
// fails with ERROR_INTERNAL_ERROR: the new process ended before its start was done, before any of
// its own code ran. Such a start is tried again; every other failure is the caller's to see.
#include <windows.h>

inline BOOL CreateTestProcess(LPCSTR application, LPSTR commandLine, LPSECURITY_ATTRIBUTES process,
                              LPSECURITY_ATTRIBUTES thread, BOOL inheritHandles, DWORD flags,
                              LPVOID environment, LPCSTR directory, LPSTARTUPINFOA startup,
                              LPPROCESS_INFORMATION information)
{
    const int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessA(application, commandLine, process, thread, inheritHandles, flags,
                           environment, directory, startup, information))
            return TRUE;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == kAttempts)
            return FALSE;
        Sleep(100);
    }
}
