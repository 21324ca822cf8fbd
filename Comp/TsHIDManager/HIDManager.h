#pragma once
// The library's HID manager: walks the present HID interfaces for a vendor and product id and
// holds the handle pair of the device found last until a device object takes it.
#include <windows.h>

#include "DeviceHandle.h"
#include "TsHIDManager.h"

struct CHidApi;

class CHIDManager : public TSHID_HIDManager
{
public:
    CHIDManager();
    ~CHIDManager() override {}

    bool SetDeviceIds(int vendorId, int productId) override;
    bool FindNextDevice(char* serial, int size) override;
    bool AttachDevice(TSHID_HIDDevice* device, unsigned* inputPayloadLength,
                      unsigned* outputPayloadLength) override;
    int GetLastError() override { return m_lastError; }

private:
    bool Matches(const CHidApi& hid, HANDLE device, char* serial, int size) const;

    int m_nextIndex;           // interface at which the next search begins
    int m_vendorId;            // 0: not set
    int m_productId;
    CDeviceHandle m_foundWrite;
    CDeviceHandle m_foundRead;
    int m_lastError;
};
