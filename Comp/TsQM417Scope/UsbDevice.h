#pragma once
// One attached USB device, seen through its default control pipe and its bulk pipes: the kit's
// handle, the device description, the key name that identifies the physical device across
// re-enumeration, and the last kit status. Every kit call's non-zero status is kept and makes
// the operation FALSE.
#include <windows.h>

#include "TsUsbKit.h"

class CUsbDevice {
public:
    CUsbDevice();
    ~CUsbDevice();   // not virtual: owners delete the class they made
    CUsbDevice(const CUsbDevice&) = delete;
    CUsbDevice& operator=(const CUsbDevice&) = delete;

    virtual BOOL Attach(WDU_DEVICE_HANDLE handle);
    virtual BOOL IsOpen() const { return m_handle != NULL; }
    virtual BOOL VendorWrite(BYTE request, WORD value, WORD index, DWORD timeoutMs, const void* data, WORD size);
    virtual BOOL VendorRead(BYTE request, WORD value, WORD index, DWORD timeoutMs, void* buffer, WORD size,
                            WORD* transferred = NULL);

    // The handle is forgotten; the description stays until the next attach.
    void ForgetHandle() { m_handle = NULL; }
    WDU_DEVICE_HANDLE GetHandle() const { return m_handle; }
    const WDU_DEVICE* GetDescription() const { return m_description; }
    const char* GetKeyName() const { return m_keyName; }
    DWORD GetStatus() const { return m_status; }
    void SetStatus(DWORD status) { m_status = status; }

    // Names: the string descriptor, else (product and manufacturer) the registry's text.
    BOOL GetProductName(char* buffer, int size);
    BOOL GetManufacturerName(char* buffer, int size);
    BOOL GetSerialText(char* buffer, int size);

    BOOL SetInterface(DWORD interfaceNumber, DWORD alternateSetting);
    // One bulk transfer that must move exactly bytes.
    BOOL BulkRead(DWORD pipe, void* buffer, DWORD bytes, DWORD* transferred = NULL);
    BOOL BulkWrite(DWORD pipe, const void* buffer, DWORD bytes, DWORD* transferred = NULL);
    BOOL GetDeviceStatus(WORD* status);

    // The kit's further operations, without callers here.
    BOOL GetDeviceAddress(ULONG* address);
    BOOL ResetPipe(DWORD pipe);
    BOOL ResetDevice();
    BOOL Wakeup(DWORD options);
    BOOL Transfer(DWORD pipe, BOOL read, void* buffer, DWORD size, DWORD* transferred, const BYTE* setup);
    BOOL HaltTransfer(DWORD pipe);
    BOOL TransferIsoch(DWORD pipe, BOOL read, void* buffer, DWORD size, DWORD* transferred);
    BOOL TransferInterrupt(DWORD pipe, BOOL read, void* buffer, DWORD size, DWORD* transferred);

protected:
    BOOL Keep(DWORD status);
    BOOL ControlTransfer(BYTE requestType, BYTE request, WORD value, WORD index, DWORD timeoutMs, void* data,
                         WORD size, WORD* transferred);
    // A string descriptor as text; its length is bounded by what was sent.
    BOOL ReadStringDescriptor(BYTE index, char* buffer, int size);
    BOOL ReadRegistryText(DWORD property, char* buffer, int size);
    BOOL FetchDescription();

private:
    BOOL NameFrom(BYTE index, DWORD property, char* buffer, int size);
    BOOL BulkTransfer(DWORD pipe, BOOL read, void* buffer, DWORD bytes, DWORD* transferred);

    WDU_DEVICE_HANDLE m_handle = NULL;
    WDU_DEVICE* m_description = NULL;
    char m_keyName[64] = {};
    WORD m_language = 0;
    DWORD m_interface = 0;
    DWORD m_alternate = 0;
    DWORD m_status = 0;
};
