// Activation, opening and closing references, and the availability probe.
#include "SerialState.h"

#include <string.h>

using namespace tsser;

namespace {

// Clears the table entry only. The port stays open, so the caller must then ask PortInUse and
// close the port if no reference is left.
void ReleaseReference(int reference)
{
    ReferenceEntry& entry = g_state.references[reference];
    entry.free = 1;
    entry.locked = 0;
    entry.port = 0;
}

// Every new reference sets the shared port to 9600 baud, 8 data bits, no parity, 1 stop bit,
// unless another reference holds the port's lock: then the port keeps its settings.
int SetDefaultSettings(int reference)
{
    DCB settings;
    // The current settings are read first so that the DCB fields not set below, such as flow
    // control, are written back unchanged.
    int code = ReadSettings(reference, &settings);
    if (code == 0) {
        settings.BaudRate = CBR_9600;
        settings.ByteSize = 8;
        settings.Parity = NOPARITY;
        settings.StopBits = ONESTOPBIT;
        code = WriteSettings(reference, &settings);
    }
    return code == TSSER_ISLOCKED ? 0 : code;
}

}  // namespace

BOOL WINAPI TSSER_Activate(int* error)
{
    Call call(error);
    if (g_state.active)
        return call.Succeed();
    for (int port = 1; port <= kPortCount; ++port) {
        PortEntry& entry = Port(port);
        if (!entry.reopen)
            continue;
        // Cleared before the attempt, so a port that fails to open here is not tried again by a
        // later activation, and the call still succeeds.
        entry.reopen = 0;
        if (OpenPort(port) == 0)
            SetCommState(entry.handle, &entry.saved);
    }
    g_state.active = true;
    return call.Succeed();
}

// The reference table is left alone, so references handed out earlier work again after
// TSSER_Activate if their ports reopen.
BOOL WINAPI TSSER_Deactivate(int* error)
{
    Call call(error);
    if (!g_state.active)
        return call.Succeed();
    for (int port = 1; port <= kPortCount; ++port) {
        PortEntry& entry = Port(port);
        entry.reopen = 0;
        if (!entry.open)
            continue;
        memset(&entry.saved, 0, sizeof entry.saved);
        entry.saved.DCBlength = sizeof entry.saved;
        // The settings must be read before ClosePort, which drops the handle.
        GetCommState(entry.handle, &entry.saved);
        entry.reopen = 1;
        ClosePort(port);
    }
    g_state.active = false;
    return call.Succeed();
}

BOOL WINAPI TSSER_OpenComm(int port, int* reference, int* error)
{
    Call call(error);
    if (!g_state.active)
        return call.Fail(TSSER_INACTIVE);
    if (reference == NULL)
        return call.Fail(ERROR_INVALID_PARAMETER);
    // A port that is already open gives 0 here, and the new reference shares its handle.
    int code = OpenPort(port);
    if (code != 0)
        return call.Fail(code);

    int slot = 0;
    while (slot < kReferenceCount && !g_state.references[slot].free)
        ++slot;
    // With all 100 slots taken, the port is closed again only if no reference names it; otherwise
    // it was open before this call and others still need it.
    if (slot == kReferenceCount) {
        if (!PortInUse(port))
            ClosePort(port);
        return call.Fail(TSSER_SLOTERROR);
    }
    // The entry must be filled in before SetDefaultSettings, whose checks reject a free slot and
    // look the port up through it.
    ReferenceEntry& entry = g_state.references[slot];
    entry.free = 0;
    entry.locked = 0;
    entry.port = (WORD)port;

    code = SetDefaultSettings(slot);
    if (code != 0) {
        // A port that cannot be configured is not usable: leave nothing behind.
        ReleaseReference(slot);
        if (!PortInUse(port))
            ClosePort(port);
        return call.Fail(code);
    }
    *reference = slot;
    return call.Succeed();
}

BOOL WINAPI TSSER_CloseComm(int reference, int* error)
{
    // Another reference's lock does not block a close, or this reference could never be freed.
    Call call(error);
    if (!g_state.active)
        return call.Fail(TSSER_INACTIVE);
    if (!IsValidReference(reference))
        return call.Fail(TSSER_INVALIDREF);
    // Copied first, because ReleaseReference sets the entry's port to 0.
    const int port = g_state.references[reference].port;
    ReleaseReference(reference);
    if (PortInUse(port))
        return call.Succeed();
    int code = ClosePort(port);
    return code == 0 ? call.Succeed() : call.Fail(code);
}

BOOL WINAPI TSSER_PortAvaliable(int port, BOOL* available, int* error)
{
    Call call(error);
    if (!g_state.active)
        return call.Fail(TSSER_INACTIVE);
    if (!IsPortNumber(port))
        return call.Fail(TSSER_INVALIDPORT);
    if (available == NULL)
        return call.Fail(ERROR_INVALID_PARAMETER);
    // One stale flag covers all 16 ports, so a single query probes every one of them, and later
    // queries use the stored results until a port is opened or closed.
    if (g_state.availabilityStale) {
        for (int probe = 1; probe <= kPortCount; ++probe) {
            PortEntry& entry = Port(probe);
            if (entry.open) {
                entry.available = 1;
            } else {
                // OpenPort asks for exclusive access, so a port held by another program counts as
                // unavailable.
                entry.available = OpenPort(probe) == 0;
                ClosePort(probe);
            }
        }
        // Cleared only after the loop, since each OpenPort and ClosePort in it sets the flag
        // again.
        g_state.availabilityStale = 0;
    }
    *available = Port(port).available;
    return call.Succeed();
}
