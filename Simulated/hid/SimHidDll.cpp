// Test-only hid.dll: answers the HID class-driver calls of the HID manager for the simulated
// devices. A device handle is a client end of the device's pipe; the device is found by the
// pipe's name.
#include <windows.h>

#include <string.h>
#include <wchar.h>

extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}

#include "SimHidTable.h"

namespace {

const GUID kHidClassGuid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
const DWORD kPreparsedMagic = 0x53494D48;   // "SIMH"

// What the opaque preparsed-data pointer leads to here. Callers just pass it back, and magic lets
// HidP_GetCaps and HidD_FreePreparsedData refuse a block that does not carry the mark.
struct SimPreparsedData
{
    DWORD magic;
    HIDP_CAPS caps;
};

// The table entry of the device whose pipe `device` is connected to.
bool FindDevice(HANDLE device, SimHidDeviceInfo& info)
{
    // FILE_NAME_INFO ends in a name of variable length, so room for MAX_PATH characters follows
    // it.
    BYTE buffer[sizeof(FILE_NAME_INFO) + MAX_PATH * sizeof(WCHAR)];
    auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer);
    ZeroMemory(buffer, sizeof buffer);
    // Windows does not terminate the name. The size given is one character short of the zeroed
    // buffer, so a zero always follows it and wcsrchr finds an end.
    if (!GetFileInformationByHandleEx(device, FileNameInfo, name, sizeof buffer - sizeof(WCHAR))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // "\<pipe name>"
    const WCHAR* last = wcsrchr(name->FileName, L'\\');
    const WCHAR* pipeName = last != NULL ? last + 1 : name->FileName;
    // The table is asked for again on every call, and info is written only on a match.
    for (const SimHidDeviceInfo& d : SimHid_ReadTable()) {
        WCHAR wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, d.name.c_str(), -1, wide, MAX_PATH);
        // Pipe names ignore case, so the comparison must too.
        if (_wcsicmp(wide, pipeName) == 0) {
            info = d;
            return true;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

// Copies a device string as a HID driver does: whole, terminated, or not at all.
BOOLEAN GetDeviceString(HANDLE device, std::string SimHidDeviceInfo::*field, PVOID buffer, ULONG length)
{
    SimHidDeviceInfo info;
    if (!FindDevice(device, info))
        return FALSE;
    // The field is a pointer to member: the serial, product and manufacturer calls share this code
    // and differ only in the string they name.
    const std::string& text = info.*field;
    // An empty entry stands for a device without that string, so the call fails instead of giving
    // an empty text.
    if (text.empty()) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    // The length counts bytes, and each character and the terminator take two: "ABC" needs 8, so a
    // buffer of 7 is refused and left untouched.
    if ((text.size() + 1) * sizeof(WCHAR) > length) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    // The -1 makes the conversion include the terminator; the last argument counts characters,
    // hence the division.
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, static_cast<WCHAR*>(buffer), length / sizeof(WCHAR));
    return TRUE;
}

} // namespace

extern "C" {

void NTAPI HidD_GetHidGuid(LPGUID guid)
{
    *guid = kHidClassGuid;
}

BOOLEAN NTAPI HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes)
{
    SimHidDeviceInfo info;
    if (!FindDevice(device, info))
        return FALSE;
    attributes->Size = sizeof *attributes;
    attributes->VendorID = info.vendorId;
    attributes->ProductID = info.productId;
    // The version does not come from the table: all simulated devices report the same one.
    attributes->VersionNumber = 0x0100;
    return TRUE;
}

BOOLEAN NTAPI HidD_GetSerialNumberString(HANDLE device, PVOID buffer, ULONG length)
{
    return GetDeviceString(device, &SimHidDeviceInfo::serial, buffer, length);
}

BOOLEAN NTAPI HidD_GetProductString(HANDLE device, PVOID buffer, ULONG length)
{
    return GetDeviceString(device, &SimHidDeviceInfo::product, buffer, length);
}

BOOLEAN NTAPI HidD_GetManufacturerString(HANDLE device, PVOID buffer, ULONG length)
{
    return GetDeviceString(device, &SimHidDeviceInfo::manufacturer, buffer, length);
}

BOOLEAN NTAPI HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsed)
{
    SimHidDeviceInfo info;
    if (!FindDevice(device, info))
        return FALSE;
    // Zeroed, so that capabilities not set below read as 0. The caller owns the block until it
    // hands it to HidD_FreePreparsedData, which returns it to this same heap.
    auto* data = static_cast<SimPreparsedData*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(SimPreparsedData)));
    if (data == NULL)
        return FALSE;
    data->magic = kPreparsedMagic;
    data->caps.InputReportByteLength = info.inputReportLength;
    data->caps.OutputReportByteLength = info.outputReportLength;
    *preparsed = reinterpret_cast<PHIDP_PREPARSED_DATA>(data);
    return TRUE;
}

BOOLEAN NTAPI HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsed)
{
    auto* data = reinterpret_cast<SimPreparsedData*>(preparsed);
    if (data == NULL || data->magic != kPreparsedMagic)
        return FALSE;
    // Wiped before the block goes back to the heap, so that freed memory does not keep the mark of
    // valid data.
    data->magic = 0;
    return HeapFree(GetProcessHeap(), 0, data);
}

NTSTATUS NTAPI HidP_GetCaps(PHIDP_PREPARSED_DATA preparsed, PHIDP_CAPS caps)
{
    auto* data = reinterpret_cast<SimPreparsedData*>(preparsed);
    // A null pointer or a block without the mark gives an error status, and caps is left as it
    // was.
    if (data == NULL || data->magic != kPreparsedMagic)
        return HIDP_STATUS_INVALID_PREPARSED_DATA;
    *caps = data->caps;
    return HIDP_STATUS_SUCCESS;
}

BOOLEAN NTAPI HidD_FlushQueue(HANDLE device)
{
    SimHidDeviceInfo info;
    // Nothing is flushed: reports waiting in the pipe stay there. The result tells only whether
    // the handle belongs to a device in the table.
    return FindDevice(device, info);
}

} // extern "C"
