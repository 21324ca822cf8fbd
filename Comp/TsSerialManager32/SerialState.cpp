#include "SerialState.h"

#include "StrUtil.h"

#include <string.h>

namespace tsser {

LibraryState g_state;

namespace {

CRITICAL_SECTION g_lock;

void ResetPortHandle(PortEntry& entry)
{
    entry.open = 0;
    entry.handle = INVALID_HANDLE_VALUE;
}

void ClosePortHandle(PortEntry& entry)
{
    if (entry.open)
        CloseHandle(entry.handle);
    ResetPortHandle(entry);
}

}  // namespace

CallLock::CallLock() { EnterCriticalSection(&g_lock); }
CallLock::~CallLock() { LeaveCriticalSection(&g_lock); }

void InitializeLibrary()
{
    InitializeCriticalSection(&g_lock);
    memset(&g_state, 0, sizeof g_state);
    for (PortEntry& entry : g_state.ports)
        ResetPortHandle(entry);
    for (ReferenceEntry& entry : g_state.references)
        entry.free = 1;
    g_state.availabilityStale = 1;
    g_state.active = true;
}

void ShutDownLibrary(bool processExit)
{
    // At process exit the other threads are gone, possibly inside a call that held the lock: the
    // ports are closed without it. A FreeLibrary takes it, so that no caller is cut off mid-call.
    if (processExit) {
        g_state.active = false;
        for (PortEntry& entry : g_state.ports)
            ClosePortHandle(entry);
        return;
    }
    {
        CallLock lock;
        g_state.active = false;
        // Leaving the handles open would keep the ports held until the process ends.
        for (PortEntry& entry : g_state.ports)
            ClosePortHandle(entry);
    }
    DeleteCriticalSection(&g_lock);
}

bool IsValidReference(int reference)
{
    return reference >= 0 && reference < kReferenceCount && !g_state.references[reference].free;
}

bool LockedByOther(int reference)
{
    const WORD port = g_state.references[reference].port;
    for (int i = 0; i < kReferenceCount; ++i) {
        const ReferenceEntry& other = g_state.references[i];
        if (i != reference && !other.free && other.port == port && other.locked)
            return true;
    }
    return false;
}

bool PortInUse(int port)
{
    for (const ReferenceEntry& entry : g_state.references)
        if (!entry.free && entry.port == port)
            return true;
    return false;
}

int CheckReference(int reference, unsigned checks)
{
    if ((checks & kCheckActive) && !g_state.active)
        return TSSER_INACTIVE;
    if (!IsValidReference(reference))
        return TSSER_INVALIDREF;
    if ((checks & kCheckLock) && LockedByOther(reference))
        return TSSER_ISLOCKED;
    const int port = g_state.references[reference].port;
    if ((checks & (kCheckPortNumber | kCheckPortOpen)) && !IsPortNumber(port))
        return TSSER_INVALIDPORT;
    if ((checks & kCheckPortOpen) && !Port(port).open)
        return TSSER_PORTNOTOPEN;
    return 0;
}

int OpenPort(int port)
{
    if (!IsPortNumber(port))
        return TSSER_INVALIDPORT;
    PortEntry& entry = Port(port);
    int code = 0;
    if (!entry.open) {
        // The saved settings stay: an activation applies them after this open.
        ResetPortHandle(entry);
        char path[16];
        TSU_StrPrintf(path, sizeof path, "\\\\.\\COM%d", port);
        HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (handle == INVALID_HANDLE_VALUE) {
            code = (int)GetLastError();
        } else {
            entry.handle = handle;
            entry.open = 1;
            // Reads return at once with what is queued; a write may take 100 ms plus 100 ms a byte.
            COMMTIMEOUTS timeouts = {MAXDWORD, 0, 0, 100, 100};
            SetCommTimeouts(handle, &timeouts);
        }
    }
    g_state.availabilityStale = 1;
    return code;
}

int ClosePort(int port)
{
    if (!IsPortNumber(port))
        return TSSER_INVALIDPORT;
    ClosePortHandle(Port(port));
    g_state.availabilityStale = 1;
    return 0;
}

int ReadSettings(int reference, DCB* settings)
{
    int code = CheckReference(reference, kPortOperation);
    if (code != 0)
        return code;
    if (settings == NULL)
        return ERROR_INVALID_PARAMETER;
    memset(settings, 0, sizeof *settings);
    settings->DCBlength = sizeof *settings;
    if (!GetCommState(Port(g_state.references[reference].port).handle, settings))
        return (int)GetLastError();
    return 0;
}

int WriteSettings(int reference, const DCB* settings)
{
    int code = CheckReference(reference, kPortOperation);
    if (code != 0)
        return code;
    if (settings == NULL)
        return ERROR_INVALID_PARAMETER;
    DCB copy = *settings;   // SetCommState takes a non-const record
    if (!SetCommState(Port(g_state.references[reference].port).handle, &copy))
        return (int)GetLastError();
    return 0;
}

}  // namespace tsser
