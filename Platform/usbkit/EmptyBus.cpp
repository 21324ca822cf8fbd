// The shipped kit's bus: no backend for real hardware is built here, so no device ever arrives.
#include "UsbBus.h"

namespace {

class CEmptyBus : public IUsbBus {
public:
    void Open(IUsbBusEvents*) override {}
    DWORD Control(UINT_PTR, const UsbSetup&, BYTE*, DWORD*, DWORD) override { return WD_DEVICE_GONE; }
    DWORD Bulk(UINT_PTR, DWORD, bool, BYTE*, DWORD, DWORD*, DWORD) override { return WD_DEVICE_GONE; }
    DWORD SetInterface(UINT_PTR, DWORD, DWORD) override { return WD_DEVICE_GONE; }
};

}  // namespace

IUsbBus* CreateUsbBus()
{
    return new CEmptyBus;
}
