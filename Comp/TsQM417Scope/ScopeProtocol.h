#pragma once
// The scope acquisition device's USB protocol: vendor requests, the firmware information record
// and the device's error record.
#include <windows.h>

#include "TsUsbKit.h"

enum ScopeVendorRequest : BYTE {
    VR_FW_INFO = 0x20,         // IN, 64 bytes FW_INFO
    VR_FPGA_BLOCK = 0x21,      // OUT, wValue 0 first block, 1 further blocks
    VR_LAST_ERROR = 0x22,      // IN, 8 bytes DEVICE_ERROR_RECORD
    VR_SEND_CONTROL = 0x23,    // OUT, no data
    VR_SET_VALUE = 0x24,       // OUT, a u32
    VR_SETTINGS = 0x40,        // OUT, 6 bytes: divider, long-sweep flag, free-run flag
    VR_ACQUISITION = 0x41,     // OUT, wIndex: ACQ_*
    VR_STATUS = 0x42,          // IN, 2 bytes
    VR_FIRMWARE_LOAD = 0xA0,   // OUT, RAM address in wValue (answered by the USB controller)
    VR_EEPROM = 0xA2,
    VR_RENUMERATE = 0xA8,      // OUT, after a download to a device that named a manufacturer
};

enum ScopeAcquisitionAction : WORD { ACQ_START = 0, ACQ_STOP = 1, ACQ_ARM = 2 };

const WORD CPUCS_ADDRESS = 0xE600;        // controller CPU control: 1 hold, 0 run
const DWORD VENDOR_TIMEOUT_MS = 1000;
const DWORD BULK_TIMEOUT_MS = 1000;
const DWORD STRING_BUFFER_BYTES = 252;

// Statuses the transport relies on.
const DWORD USB_STATUS_STALL = WD_USBD_STATUS_STALL_PID;   // exactly 0xC0000004
const DWORD USB_STATUS_NO_PIPE = WD_PIPE_NOT_FOUND;        // 0x20000006
const DWORD USB_STATUS_SHORT = WD_SHORT_TRANSFER;          // 0x20000020
const DWORD DEVICE_ERROR_FLAG = 0x3000000;                 // OR the device's wLastError

#pragma pack(push, 1)
struct FW_INFO {
    BYTE byRevision;
    BYTE byMinor;
    BYTE byMajor;
    BYTE chPrefix;
    DWORD uSerialNumber;
    DWORD uFlags;
    DWORD dwReserved1;
    DWORD uFpgaSize;
    BYTE reserved2[12];
    DWORD uBufferBytes;
    WORD wClockKHz;
    WORD wMinDivider;
    WORD wMaxDivider;
    BYTE reserved3[22];
};
struct DEVICE_ERROR_RECORD {
    WORD wLastError;
    WORD wDeviceID;
    BYTE byVrCode;
    BYTE reserved[3];
};
#pragma pack(pop)
static_assert(sizeof(FW_INFO) == 64, "FW_INFO is 64 bytes");
static_assert(sizeof(DEVICE_ERROR_RECORD) == 8, "the device error record is 8 bytes");

const DWORD FW_INFO_FPGA_LOADED_FLAG = 0x4;
