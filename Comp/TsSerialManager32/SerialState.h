#pragma once
// The library's process-wide state: the port table, the reference table and the one lock that
// every exported call runs under.
#include "TsSerialManager32.h"

#include <windows.h>

namespace tsser {

constexpr int kPortCount = 16;        // COM1 to COM16
constexpr int kReferenceCount = 100;

struct PortEntry {
    BYTE available;   // result of the last availability probe
    BYTE open;
    BYTE reopen;      // open when the library was deactivated
    HANDLE handle;
    DCB saved;        // settings kept across a deactivation
};

struct ReferenceEntry {
    BYTE free;
    BYTE locked;      // this reference holds its port's logical lock
    WORD port;        // COM number, 0 when free
};
static_assert(sizeof(ReferenceEntry) == 4, "reference entry: two bytes and a 16-bit port number");
static_assert(sizeof(DCB) == 28, "DCB crosses the interface with the same layout on both builds");

struct LibraryState {
    bool active;
    PortEntry ports[kPortCount];
    BYTE availabilityStale;
    ReferenceEntry references[kReferenceCount];
};

extern LibraryState g_state;

// Called from DllMain only.
void InitializeLibrary();
void ShutDownLibrary(bool processExit);

// Re-entrant, process-wide: the host's thread and a poll thread never interleave inside the library.
class CallLock {
public:
    CallLock();
    ~CallLock();
    CallLock(const CallLock&) = delete;
    CallLock& operator=(const CallLock&) = delete;
};

// One exported call: holds the lock and writes the call's error code on the way out.
class Call {
public:
    explicit Call(int* error) : error_(error) {}
    ~Call()
    {
        if (error_)
            *error_ = code_;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    BOOL Fail(int code)
    {
        code_ = code;
        return FALSE;
    }
    BOOL Succeed(int code = 0)
    {
        code_ = code;
        return TRUE;
    }

private:
    CallLock lock_;
    int* error_;
    int code_ = 0;
};

inline bool IsPortNumber(int port) { return port >= 1 && port <= kPortCount; }
inline PortEntry& Port(int port) { return g_state.ports[port - 1]; }

// What a call on a reference checks before it runs, beyond the reference being valid.
enum ReferenceCheck : unsigned {
    kCheckActive = 1,      // the library is active
    kCheckLock = 2,        // no other reference of the port holds the lock
    kCheckPortNumber = 4,  // the reference's port number is 1 to 16
    kCheckPortOpen = 8,    // and that port is open
    kPortOperation = kCheckActive | kCheckLock | kCheckPortNumber | kCheckPortOpen,
};

// 0 when the reference passes the checks, else the first failing check's code.
int CheckReference(int reference, unsigned checks);
bool IsValidReference(int reference);
bool LockedByOther(int reference);
bool PortInUse(int port);   // some reference names the port

// Opens the port unless it is open already; 0 or the error code.
int OpenPort(int port);
// Closes the port if it is open; 0 or the error code.
int ClosePort(int port);

// The settings calls that the exports and TSSER_OpenComm share; 0 or the error code.
int ReadSettings(int reference, DCB* settings);
int WriteSettings(int reference, const DCB* settings);

}  // namespace tsser
