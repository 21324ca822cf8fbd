#pragma once
// CreateProcessA for the tests' helper programs. Wine's CreateProcess fails with
// ERROR_INTERNAL_ERROR when the new process ends before its start is done, before any of its own
// code ran: with the address layout randomised, one start in some 7,000 could not map its shared
// user data (cmake/wine64.sh, which the tests run under, keeps the layout fixed). Such a start is
// tried again, and said in the test's output; every other failure is the caller's to see.
#include <windows.h>

#include <cstdio>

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
        SYSTEMTIME now;
        GetSystemTime(&now);
        std::fprintf(stderr,
                     "%02u:%02u:%02u.%03u UTC: starting %s failed with error 1359; tried again\n",
                     now.wHour, now.wMinute, now.wSecond, now.wMilliseconds,
                     commandLine != NULL ? commandLine : application);
        Sleep(100);
    }
}
