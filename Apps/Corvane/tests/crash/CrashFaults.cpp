// Loaded into a running program, faults on a thread of its own as the environment variable
// TS_CRASH_FAULT asks: read, write, divide, overflow, twothreads, badname (the thread's
// information block names an unreadable thread name), longname (a 200-character name).
#include <windows.h>

#include <string.h>

#include "app/CrashReport.h"

namespace {

char g_fault[32];
int volatile g_zero;
int volatile g_never;
HANDLE g_go;
char g_longName[201];

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char block[4096];
    block[0] = (char)depth;
    if (g_never)
        return 0;
    return Recurse(depth + 1) + block[0];
}

void WriteNull()
{
    *(int volatile*)(ULONG_PTR)g_zero = 1;
}

void SetThreadNamePointer(void* pointer)
{
    CurrentThreadTib()->ArbitraryUserPointer = pointer;
}

DWORD WINAPI FaultAtOnce(void*)
{
    WaitForSingleObject(g_go, INFINITE);
    WriteNull();
    return 0;
}

DWORD WINAPI Fault(void*)
{
    if (strcmp(g_fault, "read") == 0)
        return *(int volatile*)(ULONG_PTR)g_zero;
    if (strcmp(g_fault, "write") == 0)
        WriteNull();
    if (strcmp(g_fault, "divide") == 0)
        return 10 / g_zero;
    if (strcmp(g_fault, "overflow") == 0)
        return Recurse(0);
    if (strcmp(g_fault, "badname") == 0) {
        SetThreadNamePointer((void*)(ULONG_PTR)0x10);
        WriteNull();
    }
    if (strcmp(g_fault, "longname") == 0) {
        memset(g_longName, 'N', 200);
        SetThreadNamePointer(g_longName);
        WriteNull();
    }
    if (strcmp(g_fault, "twothreads") == 0) {
        g_go = CreateEventA(NULL, TRUE, FALSE, NULL);
        HANDLE threads[2];
        for (HANDLE& thread : threads)
            thread = CreateThread(NULL, 0, FaultAtOnce, NULL, 0, NULL);
        SetEvent(g_go);
        WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    }
    return 0;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    if (GetEnvironmentVariableA("TS_CRASH_FAULT", g_fault, sizeof g_fault) == 0)
        return TRUE;
    // Not under the loader lock: the thread starts once the load is done.
    HANDLE thread = CreateThread(NULL, 0, Fault, NULL, 0, NULL);
    if (thread != NULL)
        CloseHandle(thread);
    return TRUE;
}
