// Plain reads and writes, port settings, queues and the logical lock of a reference.
#include "SerialState.h"

using namespace tsser;

namespace {

// The reference must have passed CheckReference: a free entry has port 0, which would index before
// the start of the port table.
HANDLE PortHandle(int reference) { return Port(g_state.references[reference].port).handle; }

// The logical lock: unlocking always succeeds; locking only while no reference of the port has it.
BOOL SetLock(int reference, bool lock, int* error)
{
    Call call(error);
    // While another reference of the port holds the lock, this check ends both locking and
    // unlocking with TSSER_ISLOCKED.
    int code = CheckReference(reference, kCheckActive | kCheckLock);
    if (code != 0)
        return call.Fail(code);
    ReferenceEntry& entry = g_state.references[reference];
    // The lock is a flag, not a count: locking twice succeeds and a single unlock releases it.
    if (entry.locked != lock && (!lock || !LockedByOther(reference)))
        entry.locked = lock;
    return call.Succeed();
}

}  // namespace

BOOL WINAPI TSSER_Write(int reference, const void* data, int length, int* error)
{
    Call call(error);
    int code = CheckReference(reference, kPortOperation);
    if (code != 0)
        return call.Fail(code);
    DWORD written = 0;
    // The call blocks until the bytes are written or the time-out set by OpenPort ends it: 10
    // bytes get 100 + 10 * 100 = 1100 ms.
    if (!WriteFile(PortHandle(reference), data, (DWORD)length, &written, NULL))
        return call.Fail((int)GetLastError());
    // A write that ran into its time-out has not delivered the command.
    if (written < (DWORD)length)
        return call.Fail(ERROR_TIMEOUT);
    return call.Succeed();
}

BOOL WINAPI TSSER_Read(int reference, void* buffer, int length, int* bytesRead, int* error)
{
    Call call(error);
    int code = CheckReference(reference, kPortOperation);
    if (code != 0)
        return call.Fail(code);
    if (bytesRead == NULL)
        return call.Fail(ERROR_INVALID_PARAMETER);
    DWORD got = 0;
    // With the port's usual time-outs this does not wait, so an empty queue is a success with 0
    // bytes. The count is stored even when the read fails.
    BOOL ok = ReadFile(PortHandle(reference), buffer, (DWORD)length, &got, NULL);
    *bytesRead = (int)got;
    return ok ? call.Succeed() : call.Fail((int)GetLastError());
}

BOOL WINAPI TSSER_LockComm(int reference, int* error) { return SetLock(reference, true, error); }

BOOL WINAPI TSSER_UnlockComm(int reference, int* error) { return SetLock(reference, false, error); }

BOOL WINAPI TSSER_IsPortLocked(int reference, BOOL* locked, int* error)
{
    Call call(error);
    // No checks beyond a valid reference, so the question can be asked while the library is
    // inactive or the port is locked. A lock held by this reference itself is reported as FALSE.
    int code = CheckReference(reference, 0);
    if (code != 0)
        return call.Fail(code);
    if (locked == NULL)
        return call.Fail(ERROR_INVALID_PARAMETER);
    *locked = LockedByOther(reference);
    return call.Succeed();
}

BOOL WINAPI TSSER_ConfigurePort(int reference, const DCB* settings, int* error)
{
    Call call(error);
    // WriteSettings makes the reference, lock and NULL checks, so none are repeated here.
    int code = WriteSettings(reference, settings);
    return code == 0 ? call.Succeed() : call.Fail(code);
}

BOOL WINAPI TSSER_GetConfiguration(int reference, DCB* settings, int* error)
{
    Call call(error);
    int code = ReadSettings(reference, settings);
    return code == 0 ? call.Succeed() : call.Fail(code);
}

BOOL WINAPI TSSER_BytesAvaliable(int reference, int* count, int* error)
{
    Call call(error);
    int code = CheckReference(reference, kPortOperation);
    if (code != 0)
        return call.Fail(code);
    if (count == NULL)
        return call.Fail(ERROR_INVALID_PARAMETER);
    DWORD lineErrors = 0;
    COMSTAT status = {};
    // ClearCommError also resets the port's error state; the line errors it returns are dropped.
    if (!ClearCommError(PortHandle(reference), &lineErrors, &status))
        return call.Fail((int)GetLastError());
    *count = (int)status.cbInQue;
    return call.Succeed();
}

BOOL WINAPI TSSER_FlushQueues(int reference, int* error)
{
    Call call(error);
    // kCheckPortOpen is left out, so a reference whose port is closed gets TSSER_COULDNOTPURGE
    // from the failing purge, not TSSER_PORTNOTOPEN.
    int code = CheckReference(reference, kCheckActive | kCheckLock | kCheckPortNumber);
    if (code != 0)
        return call.Fail(code);
    if (!PurgeComm(PortHandle(reference), PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        return call.Fail(TSSER_COULDNOTPURGE);
    return call.Succeed();
}
