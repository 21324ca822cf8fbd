#pragma once
// What the kit needs of a bus: devices that come and go, describe themselves and answer
// transfers. Each plug-in of a device is one instance with its own id; an instance that has
// left answers nothing but WD_DEVICE_GONE.
#include <windows.h>

#include <string>
#include <vector>

#include "TsUsbKit.h"

// A decoded setup packet.
struct UsbSetup {
    BYTE requestType;   // bit 7 set: device to host
    BYTE request;
    WORD value;
    WORD index;
    WORD length;
    bool IsIn() const { return (requestType & 0x80) != 0; }
};

// What an instance tells about itself when it arrives.
struct UsbDeviceFacts {
    WDU_DEVICE_DESCRIPTOR descriptor = {};
    BYTE interfaceClass = 0;
    BYTE interfaceSubClass = 0;
    BYTE interfaceProtocol = 0;
    std::vector<WDU_PIPE_INFO> pipes;   // of the active interface
    std::wstring description;           // registry property 0
    std::wstring manufacturer;          // registry property 8
    std::wstring keyName;               // registry property 11
};

// The kit's side: a bus reports its instances here. The calls only take the kit's own lock
// and never call back into the bus, so a bus may make them while holding its own locks.
class IUsbBusEvents {
public:
    virtual void DeviceArrived(UINT_PTR instance, const UsbDeviceFacts& facts) = 0;
    virtual void DeviceLeft(UINT_PTR instance) = 0;
    virtual void PowerChanged(UINT_PTR instance, DWORD powerState) = 0;

protected:
    ~IUsbBusEvents() = default;
};

class IUsbBus {
public:
    virtual ~IUsbBus() = default;
    // Starts reporting: the instances present arrive at once, later ones as they come.
    virtual void Open(IUsbBusEvents* events) = 0;
    // One control transfer on the default pipe; data holds setup.length bytes.
    virtual DWORD Control(UINT_PTR instance, const UsbSetup& setup, BYTE* data, DWORD* transferred,
                          DWORD timeoutMs) = 0;
    virtual DWORD Bulk(UINT_PTR instance, DWORD pipe, bool read, BYTE* data, DWORD size,
                       DWORD* transferred, DWORD timeoutMs) = 0;
    virtual DWORD SetInterface(UINT_PTR instance, DWORD interfaceNumber, DWORD alternateSetting) = 0;
    // Whether a new registration may be made: 0, or the status WDU_Init returns.
    virtual DWORD RegistrationStatus() { return WD_STATUS_SUCCESS; }
};

// The bus that a build of the kit is linked with; made once, on the kit's first use.
IUsbBus* CreateUsbBus();
