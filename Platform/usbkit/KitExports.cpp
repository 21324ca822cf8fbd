// The kit's exported functions: thin calls into the core.
#include "TsUsbKit.h"
#include "UsbKit.h"

namespace {

char g_driverName[64];

// The handle is a number that CUsbKit looks up in its table, not a pointer to follow, so a stale
// value gives a status instead of a bad access.
UINT_PTR HandleValue(WDU_DEVICE_HANDLE device)
{
    return (UINT_PTR)device;
}

}  // namespace

extern "C" {

// NULL only reads the name. A longer name is cut to 63 characters plus the terminator. The result
// points to the shared buffer, so a later call with a name changes the text seen through it.
const char* KITAPI WD_DriverName(const char* sName)
{
    if (sName != NULL)
        lstrcpynA(g_driverName, sName, sizeof(g_driverName));
    return g_driverName;
}

// Both tables are copied, so they need not outlive the call, but what pUserData points to must.
// Attach callbacks come on the registration's own thread and may start before this function
// returns.
DWORD KITAPI WDU_Init(WDU_REGISTER_DEVICES_HANDLE* phRegister, WDU_MATCH_TABLE* pMatchTables,
                      DWORD dwNumMatchTables, WDU_EVENT_TABLE* pEventTable, DWORD dwOptions)
{
    return CUsbKit::Get().Register(pMatchTables, dwNumMatchTables, pEventTable, dwOptions, phRegister);
}

void KITAPI WDU_Uninit(WDU_REGISTER_DEVICES_HANDLE hRegister)
{
    CUsbKit::Get().Unregister(hRegister);
}

// On success the caller owns the returned block and gives it back through WDU_PutDeviceInfo.
DWORD KITAPI WDU_GetDeviceInfo(WDU_DEVICE_HANDLE hDevice, WDU_DEVICE** ppDeviceInfo)
{
    return CUsbKit::Get().GetDeviceInfo(HandleValue(hDevice), ppDeviceInfo);
}

void KITAPI WDU_PutDeviceInfo(WDU_DEVICE* pDeviceInfo)
{
    CUsbKit::PutDeviceInfo(pDeviceInfo);
}

// On entry pdwSize holds the buffer's capacity in bytes; on success or WD_BUFFER_TOO_SMALL it
// holds the size of the text.
DWORD KITAPI WDU_GetDeviceRegistryProperty(WDU_DEVICE_HANDLE hDevice, PVOID pBuffer, PDWORD pdwSize,
                                           DWORD property)
{
    return CUsbKit::Get().GetRegistryProperty(HandleValue(hDevice), pBuffer, pdwSize, property);
}

DWORD KITAPI WDU_SetInterface(WDU_DEVICE_HANDLE hDevice, DWORD dwInterfaceNum, DWORD dwAlternateSetting)
{
    return CUsbKit::Get().SetInterface(HandleValue(hDevice), dwInterfaceNum, dwAlternateSetting);
}

// fRead must agree with the direction bit of the setup packet, or the call fails before reaching
// the bus.
DWORD KITAPI WDU_TransferDefaultPipe(WDU_DEVICE_HANDLE hDevice, DWORD fRead, DWORD dwOptions,
                                     PVOID pBuffer, DWORD dwBufferSize, PDWORD pdwBytesTransferred,
                                     const BYTE* pSetupPacket, DWORD dwTimeout)
{
    (void)dwOptions;
    return CUsbKit::Get().Control(HandleValue(hDevice), fRead != 0, (BYTE*)pBuffer, dwBufferSize,
                                  pdwBytesTransferred, pSetupPacket, dwTimeout);
}

DWORD KITAPI WDU_TransferBulk(WDU_DEVICE_HANDLE hDevice, DWORD dwPipeNum, DWORD fRead, DWORD dwOptions,
                              PVOID pBuffer, DWORD dwBufferSize, PDWORD pdwBytesTransferred,
                              DWORD dwTimeout)
{
    (void)dwOptions;
    return CUsbKit::Get().Bulk(HandleValue(hDevice), dwPipeNum, fRead != 0, (BYTE*)pBuffer, dwBufferSize,
                               pdwBytesTransferred, dwTimeout);
}

// Fails without looking at the handle and leaves the address unwritten; the calls below do the
// same with their outputs.
DWORD KITAPI WDU_GetDeviceAddr(WDU_DEVICE_HANDLE, ULONG*)
{
    return WD_NOT_SUPPORTED;
}

DWORD KITAPI WDU_ResetPipe(WDU_DEVICE_HANDLE, DWORD)
{
    return WD_NOT_SUPPORTED;
}

DWORD KITAPI WDU_ResetDevice(WDU_DEVICE_HANDLE, DWORD)
{
    return WD_NOT_SUPPORTED;
}

DWORD KITAPI WDU_Wakeup(WDU_DEVICE_HANDLE, DWORD)
{
    return WD_NOT_SUPPORTED;
}

DWORD KITAPI WDU_Transfer(WDU_DEVICE_HANDLE, DWORD, DWORD, DWORD, PVOID, DWORD, PDWORD, const BYTE*, DWORD)
{
    return WD_NOT_SUPPORTED;
}

DWORD KITAPI WDU_HaltTransfer(WDU_DEVICE_HANDLE, DWORD)
{
    return WD_NOT_SUPPORTED;
}

DWORD KITAPI WDU_TransferIsoch(WDU_DEVICE_HANDLE, DWORD, DWORD, DWORD, PVOID, DWORD, PDWORD, DWORD)
{
    return WD_NOT_SUPPORTED;
}

DWORD KITAPI WDU_TransferInterrupt(WDU_DEVICE_HANDLE, DWORD, DWORD, DWORD, PVOID, DWORD, PDWORD, DWORD)
{
    return WD_NOT_SUPPORTED;
}

}  // extern "C"
