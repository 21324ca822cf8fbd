// Kit threads: a Windows thread running a handler function.
#include <new>

#include "TsUsbKit.h"

namespace {

// Lives on the heap because ThreadStart may return before the new thread has read it.
struct ThreadStartup {
    HANDLER_FUNC function;
    PVOID data;
};

DWORD WINAPI ThreadEntry(LPVOID parameter)
{
    ThreadStartup startup = *(ThreadStartup*)parameter;
    // The running thread owns the block and frees it before the handler starts, using its local
    // copy from here on.
    delete (ThreadStartup*)parameter;
    startup.function(startup.data);
    return 0;
}

}  // namespace

extern "C" {

DWORD KITAPI ThreadStart(HANDLE* phThread, HANDLER_FUNC pFunc, PVOID pData)
{
    if (phThread == NULL || pFunc == NULL)
        return WD_INVALID_PARAMETER;
    *phThread = NULL;
    ThreadStartup* startup = new (std::nothrow) ThreadStartup{pFunc, pData};
    if (startup == NULL)
        return WD_INSUFFICIENT_RESOURCES;
    HANDLE thread = CreateThread(NULL, 0, ThreadEntry, startup, 0, NULL);
    if (thread == NULL) {
        // No thread came to take ownership, so the block is freed here.
        delete startup;
        return WD_INSUFFICIENT_RESOURCES;
    }
    *phThread = thread;
    return WD_STATUS_SUCCESS;
}

// Waits without limit and then closes the handle, which must not be used again.
void KITAPI ThreadWait(HANDLE hThread)
{
    if (hThread == NULL)
        return;
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
}

}  // extern "C"
