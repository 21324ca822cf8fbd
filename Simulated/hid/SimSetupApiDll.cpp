// Test-only setupapi.dll: enumerates the simulated HID devices as present HID interfaces whose
// device paths are their pipes. Each device information set is a snapshot of the table.
#include <windows.h>

#include <stddef.h>
#include <string.h>

#include <new>

#define _SETUPAPI_   // defines, rather than imports, the functions below
#include <setupapi.h>

#include "SimHidTable.h"

namespace {

const GUID kHidClassGuid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
const DWORD kSetMagic = 0x53494D53;   // "SIMS"

struct SimDeviceSet
{
    DWORD magic = kSetMagic;
    std::vector<SimHidDeviceInfo> devices;
};

// Gives the set behind a handle, or NULL with ERROR_INVALID_HANDLE set, so that callers need only
// return FALSE. INVALID_HANDLE_VALUE and NULL must be ruled out before the magic is read, as
// neither points to an object.
SimDeviceSet* FromHandle(HDEVINFO set)
{
    auto* devices = static_cast<SimDeviceSet*>(set);
    if (set == INVALID_HANDLE_VALUE || devices == NULL || devices->magic != kSetMagic) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    return devices;
}

} // namespace

extern "C" {

// Both flags and the HID class are required; other flags, the enumerator and the window are
// ignored. Failure is INVALID_HANDLE_VALUE, not NULL. The caller owns the set and ends it with
// SetupDiDestroyDeviceInfoList.
HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID* classGuid, PCSTR, HWND, DWORD flags)
{
    const DWORD wanted = DIGCF_PRESENT | DIGCF_DEVICEINTERFACE;
    if (classGuid == NULL || !IsEqualGUID(*classGuid, kHidClassGuid) || (flags & wanted) != wanted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* set = new (std::nothrow) SimDeviceSet;
    if (set == NULL) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    // Read once per set, so an index keeps its device even when a new table is published during
    // the enumeration.
    set->devices = SimHid_ReadTable();
    return set;
}

BOOL WINAPI SetupDiEnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA, const GUID* classGuid, DWORD index,
                                        PSP_DEVICE_INTERFACE_DATA data)
{
    SimDeviceSet* devices = FromHandle(set);
    if (devices == NULL)
        return FALSE;
    if (classGuid == NULL || data == NULL || data->cbSize != sizeof *data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // With two devices, indexes 0 and 1 succeed and 2 gives ERROR_NO_MORE_ITEMS, which tells the
    // caller's loop to stop.
    if (index >= devices->devices.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    data->InterfaceClassGuid = *classGuid;
    data->Flags = SPINT_ACTIVE;
    // Carries the index to SetupDiGetDeviceInterfaceDetailA, which finds the device by it; the
    // caller must pass the record on unchanged and with the same set.
    data->Reserved = index;
    return TRUE;
}

BOOL WINAPI SetupDiGetDeviceInterfaceDetailA(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA data,
                                             PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                             PDWORD requiredSize, PSP_DEVINFO_DATA)
{
    SimDeviceSet* devices = FromHandle(set);
    if (devices == NULL)
        return FALSE;
    if (data == NULL || data->Reserved >= devices->devices.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (devices->devices[data->Reserved].detailUnreadable) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    const std::string path = SimHid_DevicePath(devices->devices[data->Reserved].name);
    // The fixed part before the path, the path and its null. For the name "ab" the path has 11
    // characters, so with DevicePath at offset 4 this is 4 + 11 + 1 = 16.
    const DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) + path.size() + 1);
    if (requiredSize != NULL)
        *requiredSize = needed;
    // A caller first passes no buffer to learn the size, so requiredSize is filled before this
    // failure.
    if (detail == NULL || detailSize < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // As the system does: the record's size field holds the size of its fixed part.
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO set)
{
    SimDeviceSet* devices = FromHandle(set);
    if (devices == NULL)
        return FALSE;
    devices->magic = 0;
    delete devices;
    return TRUE;
}

} // extern "C"
