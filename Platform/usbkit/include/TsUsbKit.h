#pragma once
// The USB kit: registration for devices by vendor and product id with attach, detach and
// power-change callbacks on the kit's own threads, control and bulk transfers with time-outs,
// device descriptions and registry properties, kit threads and status texts.
//
// TsUsbKit.dll exports these functions in the standard Windows calling convention. The shipped
// library has no backend for real hardware: its bus is empty, so registrations succeed and no
// device ever attaches. The simulated scope device (Simulated/scope) is the same library over a
// simulated bus.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KITAPI WINAPI

// --- Statuses ----------------------------------------------------------------------------------
// 0 is success. No kit status has bit 0x1000000 or 0x2000000 set, which callers use for error
// classes of their own.
enum {
    WD_STATUS_SUCCESS = 0x00000000,
    WD_INVALID_HANDLE = 0x20000001,        // not a handle of this kit, or released
    WD_INVALID_PARAMETER = 0x20000002,
    WD_INSUFFICIENT_RESOURCES = 0x20000003,
    WD_NOT_SUPPORTED = 0x20000004,         // operation the kit does not offer
    WD_BUFFER_TOO_SMALL = 0x20000005,      // the needed size is returned
    WD_PIPE_NOT_FOUND = 0x20000006,        // no pipe of the requested number or kind
    WD_DEVICE_GONE = 0x20000007,           // the device was unplugged or re-enumerated
    WD_TIME_OUT_EXPIRED = 0x20000008,
    WD_OPERATION_FAILED = 0x20000009,      // the transfer failed without a stall
    WD_DEVICE_NOT_TAKEN = 0x2000000A,      // the handle's device belongs to no registration any more
    WD_SHORT_TRANSFER = 0x20000020,        // fewer bytes were moved than asked (set by callers)
    WD_USBD_STATUS_STALL_PID = 0xC0000004  // the device stalled the request
};

// Text of a status; unknown values get a fallback text. Never NULL.
const char* KITAPI Stat2Str(DWORD status);

// --- Registration ------------------------------------------------------------------------------
typedef void* WDU_DEVICE_HANDLE;
typedef void* WDU_REGISTER_DEVICES_HANDLE;

#pragma pack(push, 1)
// One match entry, 10 bytes: ids, then class fields where 0 matches any value.
typedef struct {
    WORD wVendorId;
    WORD wProductId;
    BYTE bDeviceClass;
    BYTE bDeviceSubClass;
    BYTE bInterfaceClass;
    BYTE bInterfaceSubClass;
    BYTE bInterfaceProtocol;
    BYTE bReserved;
} WDU_MATCH_TABLE;
#pragma pack(pop)

// Standard USB device descriptor, 18 bytes.
#pragma pack(push, 1)
typedef struct {
    BYTE bLength;
    BYTE bDescriptorType;
    WORD bcdUSB;
    BYTE bDeviceClass;
    BYTE bDeviceSubClass;
    BYTE bDeviceProtocol;
    BYTE bMaxPacketSize0;
    WORD idVendor;
    WORD idProduct;
    WORD bcdDevice;
    BYTE iManufacturer;
    BYTE iProduct;
    BYTE iSerialNumber;
    BYTE bNumConfigurations;
} WDU_DEVICE_DESCRIPTOR;
#pragma pack(pop)

enum { PIPE_TYPE_CONTROL = 0, PIPE_TYPE_ISOCHRONOUS = 1, PIPE_TYPE_BULK = 2, PIPE_TYPE_INTERRUPT = 3 };
enum { WDU_DIR_IN = 1, WDU_DIR_OUT = 2 };

typedef struct {
    DWORD dwNumber;             // endpoint address
    DWORD dwMaximumPacketSize;
    DWORD type;                 // PIPE_TYPE_*
    DWORD direction;            // WDU_DIR_IN or WDU_DIR_OUT
    DWORD dwInterval;
} WDU_PIPE_INFO;

// A device's description: its descriptor and the pipes of its active interface (without the
// default control pipe). Allocated by WDU_GetDeviceInfo, released by WDU_PutDeviceInfo.
typedef struct {
    WDU_DEVICE_DESCRIPTOR Descriptor;
    DWORD dwInterfaceNumber;
    DWORD dwAlternateSetting;
    BYTE bInterfaceClass;
    BYTE bInterfaceSubClass;
    BYTE bInterfaceProtocol;
    DWORD dwNumPipes;
    WDU_PIPE_INFO* pPipes;
} WDU_DEVICE;

// Callbacks run on a thread of the registration, one at a time.
typedef BOOL(KITAPI* WDU_ATTACH_CALLBACK)(WDU_DEVICE_HANDLE hDevice, WDU_DEVICE* pDeviceInfo, PVOID pUserData);
typedef void(KITAPI* WDU_DETACH_CALLBACK)(WDU_DEVICE_HANDLE hDevice, PVOID pUserData);
typedef BOOL(KITAPI* WDU_POWER_CHANGE_CALLBACK)(WDU_DEVICE_HANDLE hDevice, DWORD dwPowerState, PVOID pUserData);

typedef struct {
    WDU_ATTACH_CALLBACK pfDeviceAttach;
    WDU_DETACH_CALLBACK pfDeviceDetach;
    WDU_POWER_CHANGE_CALLBACK pfPowerChange;
    PVOID pUserData;
} WDU_EVENT_TABLE;

// Option of WDU_Init: the attach callback's TRUE takes the device, FALSE offers it to the next
// registration. Without it the first matching registration takes every device it is offered.
enum { WD_ACKNOWLEDGE = 0x1 };

// Selects the kit's driver instance; only stored. Returns the name.
const char* KITAPI WD_DriverName(const char* sName);

// Registers for the devices that match any entry. Attach callbacks for the matching devices
// present and not taken by another registration follow on the registration's thread.
DWORD KITAPI WDU_Init(WDU_REGISTER_DEVICES_HANDLE* phRegister, WDU_MATCH_TABLE* pMatchTables,
                      DWORD dwNumMatchTables, WDU_EVENT_TABLE* pEventTable, DWORD dwOptions);
// Ends a registration and releases its devices. When it returns no callback of the
// registration runs and none starts afterwards; called from inside one of its own callbacks it
// returns at once, and that callback is the last.
void KITAPI WDU_Uninit(WDU_REGISTER_DEVICES_HANDLE hRegister);

// --- Devices -----------------------------------------------------------------------------------
DWORD KITAPI WDU_GetDeviceInfo(WDU_DEVICE_HANDLE hDevice, WDU_DEVICE** ppDeviceInfo);
void KITAPI WDU_PutDeviceInfo(WDU_DEVICE* pDeviceInfo);

// Registry properties as wide text: 0 device description, 8 manufacturer, 11 physical device
// object name. *pdwSize is the buffer's size in bytes; when it is too small, nothing is written,
// *pdwSize becomes the size needed and the result is WD_BUFFER_TOO_SMALL.
enum { WdDevicePropertyDeviceDescription = 0, WdDevicePropertyManufacturer = 8,
       WdDevicePropertyPhysicalDeviceObjectName = 11 };
DWORD KITAPI WDU_GetDeviceRegistryProperty(WDU_DEVICE_HANDLE hDevice, PVOID pBuffer, PDWORD pdwSize,
                                           DWORD property);

DWORD KITAPI WDU_SetInterface(WDU_DEVICE_HANDLE hDevice, DWORD dwInterfaceNum, DWORD dwAlternateSetting);

// Transfers. Time-outs are in milliseconds, 0 waiting without limit. The setup packet is the
// 8 bytes of USB: bmRequestType, bRequest, wValue, wIndex, wLength (little-endian); its data
// stage is wLength bytes of pBuffer. *pdwBytesTransferred is the true count.
DWORD KITAPI WDU_TransferDefaultPipe(WDU_DEVICE_HANDLE hDevice, DWORD fRead, DWORD dwOptions,
                                     PVOID pBuffer, DWORD dwBufferSize, PDWORD pdwBytesTransferred,
                                     const BYTE* pSetupPacket, DWORD dwTimeout);
DWORD KITAPI WDU_TransferBulk(WDU_DEVICE_HANDLE hDevice, DWORD dwPipeNum, DWORD fRead, DWORD dwOptions,
                              PVOID pBuffer, DWORD dwBufferSize, PDWORD pdwBytesTransferred,
                              DWORD dwTimeout);

// Offered by the kit's interface without support here: each returns WD_NOT_SUPPORTED.
DWORD KITAPI WDU_GetDeviceAddr(WDU_DEVICE_HANDLE hDevice, ULONG* pAddress);
DWORD KITAPI WDU_ResetPipe(WDU_DEVICE_HANDLE hDevice, DWORD dwPipeNum);
DWORD KITAPI WDU_ResetDevice(WDU_DEVICE_HANDLE hDevice, DWORD dwOptions);
DWORD KITAPI WDU_Wakeup(WDU_DEVICE_HANDLE hDevice, DWORD dwOptions);
DWORD KITAPI WDU_Transfer(WDU_DEVICE_HANDLE hDevice, DWORD dwPipeNum, DWORD fRead, DWORD dwOptions,
                          PVOID pBuffer, DWORD dwBufferSize, PDWORD pdwBytesTransferred,
                          const BYTE* pSetupPacket, DWORD dwTimeout);
DWORD KITAPI WDU_HaltTransfer(WDU_DEVICE_HANDLE hDevice, DWORD dwPipeNum);
DWORD KITAPI WDU_TransferIsoch(WDU_DEVICE_HANDLE hDevice, DWORD dwPipeNum, DWORD fRead, DWORD dwOptions,
                               PVOID pBuffer, DWORD dwBufferSize, PDWORD pdwBytesTransferred,
                               DWORD dwTimeout);
DWORD KITAPI WDU_TransferInterrupt(WDU_DEVICE_HANDLE hDevice, DWORD dwPipeNum, DWORD fRead, DWORD dwOptions,
                                   PVOID pBuffer, DWORD dwBufferSize, PDWORD pdwBytesTransferred,
                                   DWORD dwTimeout);

// --- Threads -----------------------------------------------------------------------------------
typedef void(KITAPI* HANDLER_FUNC)(PVOID pData);
// Starts a thread running func(data). *phThread is a Windows thread handle (SetThreadPriority
// takes it) until ThreadWait, which waits for the function to end and closes it.
DWORD KITAPI ThreadStart(HANDLE* phThread, HANDLER_FUNC pFunc, PVOID pData);
void KITAPI ThreadWait(HANDLE hThread);

#ifdef __cplusplus
}
#endif
